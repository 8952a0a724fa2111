// The page links: exact texts, signatures against a test key, encoding.
#include <gtest/gtest.h>

#include "engine/Testing.h"
#include "tests/platform/PlatFixture.h"
#include "tests/platform/ScriptedPlat.h"

namespace {
// A key of the expected shape, for tests only.
const char* const kTestKey = "Kq7#pL2!vX9@mN4$tR8%wZ1^yB6&cD3*eF";
}  // namespace

// Builds each link from scripted answers, so the expected texts are fixed down to the last
// character. The game id is 5, the channel is c1 and the version is 12.
class Links : public ::testing::Test {
protected:
    void SetUp() override {
        // Keyed by action number. They must be set before init, which already asks some of them.
        // "d 2" has a space so that the encoding shows in the game help link.
        plat.answers = {{10, "imei"}, {11, "c1"}, {18, "0"}, {9, "12"}, {20, "d1"}, {100, "d 2"}, {21, "d3"}};
        plat.init(5, "http://login");
        plat.setSignKey(kTestKey);
    }
    SettingsDir settings;
    ScriptedPlat plat;
};

TEST_F(Links, NoticeAndMoreGamesBeforeAndAfterLogin) {
    // Before a login the uid is -1, and an empty type still leaves "type=" in the link.
    EXPECT_EQ(plat.getNoticeUrl("http://n/notice", ""),
              "http://n/notice?gameid=5&channelid=c1&version=12&uid=-1&type=");
    plat.loginAs(100, 0);
    EXPECT_EQ(plat.getNoticeUrl("http://n/notice", ""),
              "http://n/notice?gameid=5&channelid=c1&version=12&uid=100&type=");
    EXPECT_EQ(plat.getMoreGameUrl("http://m", "t"), "http://m?gameid=5&channelid=c1&version=12&uid=100&type=t");
}

TEST_F(Links, SignedLinks) {
    // The second argument is the login time. The activation link expires an hour later: 1400000000
    // + 3600 = 1400003600.
    plat.loginAs(100, 1400000000);
    EXPECT_EQ(plat.getActivityUrl("http://a", {2}),
              "http://a?gameId=5&channel=c1&userId=100&version=12&isshow=2&sign=1eeeaa8e4bc905cb06c7a47418dcbb17");
    // Several values are joined with commas in one parameter. An empty list, as below, keeps the
    // parameter with no value and is signed all the same.
    EXPECT_EQ(plat.getActivityUrl("http://a", {1, 3}),
              "http://a?gameId=5&channel=c1&userId=100&version=12&isshow=1,3&sign=d6ab04ba751cf3f5d2445259e2045b69");
    EXPECT_EQ(plat.getActivityUrl("http://a", {}),
              "http://a?gameId=5&channel=c1&userId=100&version=12&isshow=&sign=a9bb2b91a8fb4f5c48872f04df0ae158");
    EXPECT_EQ(plat.getActivationUrl("http://v", ""),
              "http://v?gameId=5&userId=100&channel=c1&expireTime=1400003600&sign=baef4bae75727d97f7317c5c89c42b31"
              "&version=12&type=");
    // mobileInfo is "d1|d 2|d3|5|12|c1" after encoding, with each bar as %7C and the space as %20:
    // the answers to actions 20, 100 and 21, then game id, version and channel.
    EXPECT_EQ(plat.getGameHelpUrl("http://h", "q"),
              "http://h?uid=100&mobileInfo=d1%7Cd%202%7Cd3%7C5%7C12%7Cc1&sign=07bf653b9a89429101be35508be86ce7"
              "&type=q");
    EXPECT_EQ(plat.getExchangeFareUrl("http://f", ""),
              "http://f?gameid=5&uid=100&sign=6135a42b30c5279f2d2226c49f652e90&version=12&channelid=c1&type=");
}

TEST_F(Links, BeforeLoginTheExpiryIsAnHourFromZero) {
    // Without a login the time counts as 0, so the expiry is 0 + 3600.
    EXPECT_EQ(plat.getActivationUrl("http://v", ""),
              "http://v?gameId=5&userId=-1&channel=c1&expireTime=3600&sign=08bd113e44ee488498db4c585740400c"
              "&version=12&type=");
}

TEST_F(Links, ValuesAreEncodedAndSignedRaw) {
    // Changed after init and still found in the links, so the channel isn't fixed at init.
    // Unencoded, its "&" would start a new parameter.
    plat.answers[11] = "c 1&x";
    plat.loginAs(100, 1400000000);
    EXPECT_EQ(plat.getActivationUrl("http://v", "a b"),
              "http://v?gameId=5&userId=100&channel=c%201%26x&expireTime=1400003600"
              "&sign=9955fdb82508eb4abc256db4748c054d&version=12&type=a%20b");
    // 9 + 400 = 409 characters, to show that a long base is not cut short.
    std::string longBase = "http://n/" + std::string(400, 'p');
    EXPECT_EQ(plat.getNoticeUrl(longBase, ""), longBase + "?gameid=5&channelid=c%201%26x&version=12&uid=100&type=");
}

TEST_F(Links, OpenersUseTheirActions) {
    plat.showNotice("http://n", "");
    plat.activation("http://v", "");
    plat.activity("http://a", 7, {2});
    plat.gameHelp("http://h", 7, "");
    plat.exchangeFare("http://f", 7, "");
    plat.moreGame("http://m", "");
    // Five of the six openers use action 2, in the order called. Only moreGame goes out as action
    // 12.
    auto opened = plat.sent(2);
    ASSERT_EQ(opened.size(), 5u);
    EXPECT_EQ(opened[0].rfind("http://n?", 0), 0u);
    EXPECT_EQ(opened[1].rfind("http://v?", 0), 0u);
    EXPECT_EQ(opened[2].rfind("http://a?", 0), 0u);
    EXPECT_EQ(opened[3].rfind("http://h?", 0), 0u);
    EXPECT_EQ(opened[4].rfind("http://f?", 0), 0u);
    EXPECT_EQ(plat.sent(12), std::vector<std::string>{"http://m?gameid=5&channelid=c1&version=12&uid=-1&type="});
}

TEST_F(Links, WithoutAKeyNothingIsSignedOrOpened) {
    plat.setSignKey("");
    eng::testing::LogCapture log;
    // The four signed links come back empty rather than without a signature, and the openers below
    // then send no action at all.
    EXPECT_EQ(plat.getActivationUrl("http://v", ""), "");
    EXPECT_EQ(plat.getActivityUrl("http://a", {}), "");
    EXPECT_EQ(plat.getGameHelpUrl("http://h", ""), "");
    EXPECT_EQ(plat.getExchangeFareUrl("http://f", ""), "");
    plat.activation("http://v", "");
    plat.exchangeFare("http://f", 1, "");
    EXPECT_TRUE(plat.sent(2).empty());
    EXPECT_TRUE(log.containsAt(eng::LogPriority::Error, "no link-signing key"));
    // The unsigned ones still work.
    EXPECT_FALSE(plat.getNoticeUrl("http://n", "").empty());
}

TEST_F(Links, LogsCarryNeitherKeyNorSignature) {
    eng::testing::LogCapture log;
    plat.loginAs(100, 1400000000);
    plat.activation("http://v", "");
    plat.exchangeFare("http://f", 1, "");
    // The link is still logged for diagnosis, with its signature masked.
    EXPECT_TRUE(log.contains("http://v?gameId=5&userId=100&channel=c1&expireTime=1400003600&sign=***"));
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find(kTestKey), std::string::npos) << line;
        // These are the first eight digits of the activation and exchange signatures that
        // SignedLinks expects for the same login. If those change, these must follow, or the two
        // checks can no longer fail.
        EXPECT_EQ(line.find("baef4bae"), std::string::npos) << line;
        EXPECT_EQ(line.find("6135a42b"), std::string::npos) << line;
    }
}
