// The hall's configuration sections: fresh reads, kept lists, the
// secret-shop roll and what a missing attribute reads.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "core/config/GameConfig.h"
#include "lobbylayer/common/LConfig.h"

namespace {

// Runs LConfig against configuration text written inside the tests. Each test starts with a new
// GameConfig; configure() wraps some sections in a root element and parses them, init(name) then
// reads one section into its list, and the getters show the result, so the calls must come in that
// order. The two global objects are deleted and nulled after each test, so neither a parsed
// document nor a pay list leaks into the next one.
class LConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        delete g_pGameConfig;
        g_pGameConfig = new GameConfig();
    }
    void TearDown() override {
        delete g_pGameConfig;
        g_pGameConfig = nullptr;
        delete g_pPayConfig;
        g_pPayConfig = nullptr;
    }
    // Parses a whole new document each time. A failed ASSERT here leaves only this helper, and the
    // calling test runs on.
    static void configure(const std::string& body) {
        const std::string doc = "<root><regions/>" + body + "</root>";
        ASSERT_TRUE(g_pGameConfig->parseGameConfig(doc.data(), doc.size()));
    }
    static std::string shops(const std::string& rules) { return "<secretshops>" + rules + "</secretshops>"; }
};

// Three paysence elements and one foreign element, with payid 1 used twice: the list has 3
// entries, and looking up 1 must find goodid 2001, not 7.
const char* kPays = R"(<paysences><paysence payid="1" goodid="2001" goodcount="2"/><other payid="9"/>
  <paysence payid="4" goodid="2002" goodcount="1"/><paysence payid="1" goodid="7" goodcount="7"/></paysences>)";

TEST_F(LConfigTest, EachInitReadsTheSectionAfreshAndAMissingSectionKeepsTheList) {
    configure(kPays);
    LConfig* c = payConfig();
    EXPECT_EQ(payConfig(), c) << "one instance";
    c->init("paysences");
    c->init("paysences");
    ASSERT_EQ(c->getPayConfig().size(), 3u) << "one copy, other elements skipped";
    ASSERT_NE(c->getPayCoing(1), nullptr);
    EXPECT_EQ(c->getPayCoing(1)->goodid, 2001) << "the first of its purpose";
    EXPECT_EQ(c->getPayCoing(1)->goodcount, 2);
    EXPECT_EQ(c->getPayCoing(5), nullptr);

    configure("<newgives><newgive fare=\"5\" coins=\"2000\"/></newgives>");
    c->init("paysences");
    EXPECT_EQ(c->getPayConfig().size(), 3u) << "no section: the list stays";
    c->init("newgives");
    ASSERT_EQ(c->getNewGiveConfig().size(), 1u);
    EXPECT_EQ(c->getNewGiveConfig()[0].coins, 2000);
    // No check follows: an unknown section name just has to return.
    c->init("nosuchsection");
}

TEST_F(LConfigTest, AMissingAttributeReadsMinusOneAndTextThatIsNoNumberZero) {
    // The keeplogin has no coins attribute and a fare that is not a number, which gives -1 and 0.
    // The missing usedtime is a text field and stays empty.
    configure(R"(<keeplogins><keeplogin day="3" fare="x"/></keeplogins>
      <matchinfos><matchinfo matchid="8"/></matchinfos><keepCons><keepCon fareNum="10" fareIcon="2"/></keepCons>)");
    LConfig c;
    c.init("keeplogins");
    c.init("matchinfos");
    c.init("keepCons");
    ASSERT_EQ(c.getKeepLoginConfig().size(), 1u);
    EXPECT_EQ(c.getKeepLoginConfig()[0].day, 3);
    EXPECT_EQ(c.getKeepLoginConfig()[0].coins, -1);
    EXPECT_EQ(c.getKeepLoginConfig()[0].fare, 0);
    ASSERT_EQ(c.getMatchInfo().size(), 1u);
    EXPECT_EQ(c.getMatchInfo()[0].matchid, 8);
    EXPECT_EQ(c.getMatchInfo()[0].usedtime, "");
    ASSERT_EQ(c.getKeepConFareConfig().size(), 1u);
    EXPECT_EQ(c.getKeepConFareConfig()[0].fareIcon, 2);
}

TEST_F(LConfigTest, TheSecretShopRoll) {
    LConfig c;
    EXPECT_FALSE(c.showSecretshop(0, 0, 1)) << "empty list";
    configure(shops(R"(<secretshop isvip="0" type="0" condition="1" rand="0"/>
                       <secretshop isvip="1" type="0" condition="1" rand="100"/>
                       <secretshop isvip="0" type="0" condition="2" rand="50"/>
                       <secretshop isvip="0" type="0" condition="2" rand="50"/>)"));
    c.init("secretshops");
    // A fixed seed makes the draws from this generator repeat on every run.
    srand48(7);
    int never = 0, always = 0, twoHalves = 0, other = 0;
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        never += c.showSecretshop(0, 0, 1);
        always += c.showSecretshop(1, 0, 1);
        twoHalves += c.showSecretshop(0, 0, 2);
        other += c.showSecretshop(1, 1, 2);
    }
    EXPECT_EQ(never, 0);
    EXPECT_EQ(always, n);
    EXPECT_EQ(other, 0);
    // Two rules match, each with a chance of 50: 1 - 0.5 * 0.5 = 0.75. Over 4000 rolls the
    // standard deviation is about 0.007, so 0.03 leaves ample room.
    EXPECT_NEAR(twoHalves / double(n), 0.75, 0.03) << "two chances of a half";
}

}  // namespace
