// Room settings read from a configuration section.
#include <gtest/gtest.h>

#include <string>

#include "Classes/GConfig.h"
#include "core/config/GameConfig.h"
#include "core/config/XmlUtil.h"

namespace {

xmlutil::Doc parse(const std::string& xml) { return xmlutil::parse(xml.data(), xml.size()); }

TEST(GConfigTest, ReadsGameChildrenInOrder) {
    // The "other" element is passed over, and the second entry for scene 3 is kept, which makes
    // three entries.
    auto doc = parse(
        "<gameinfos>"
        "<game sceneid='3' coins1='100' coins2='200' coins3='300' coins4='400' compair='5'"
        " minChangeCoins='50' changeSceneid='4'/>"
        "<other sceneid='9'/>"
        "<game sceneid='7' coins1='x' coins2='-2'/>"
        "<game sceneid='3' coins1='1'/>"
        "</gameinfos>");
    ASSERT_TRUE(doc);
    GConfig cfg;
    cfg.parseGConfig(xmlDocGetRootElement(doc.get()));
    auto all = cfg.getGameInfoCoing();
    ASSERT_EQ(3u, all.size());
    const GameInfoConfig& a = all[0];
    EXPECT_EQ(3, a.sceneid);
    EXPECT_EQ(100, a.coins1);
    EXPECT_EQ(200, a.coins2);
    EXPECT_EQ(300, a.coins3);
    EXPECT_EQ(400, a.coins4);
    EXPECT_EQ(5, a.compair);
    EXPECT_EQ(50, a.minChangeCoins);
    EXPECT_EQ(4, a.changeSceneid);
    // Missing and unreadable attributes read -1.
    EXPECT_EQ(7, all[1].sceneid);
    // The "x" cannot be read and gives -1, while "-2" is a proper number and stays -2. A stored -1
    // therefore does not tell whether the attribute was missing or unreadable.
    EXPECT_EQ(-1, all[1].coins1);
    EXPECT_EQ(-2, all[1].coins2);
    EXPECT_EQ(-1, all[1].changeSceneid);

    // The first match wins: coins1 is 100, not the 1 of the later entry. Scene 9 is not found
    // because it stands in an element that is not a game.
    const GameInfoConfig* first3 = cfg.getGameInfoCoing(3);
    ASSERT_NE(nullptr, first3);
    EXPECT_EQ(100, first3->coins1);
    EXPECT_EQ(nullptr, cfg.getGameInfoCoing(9));
}

TEST(GConfigTest, InitReadsTheNamedSectionOfTheDownloadedConfiguration) {
    GConfig cfg;
    cfg.init("gameinfos");  // no configuration at all: empty
    EXPECT_TRUE(cfg.getGameInfoCoing().empty());

    GameConfig config;
    const std::string xml =
        "<config><scenes/><gameinfos><game sceneid='2' coins1='10' coins2='20' coins3='30' coins4='40'"
        " compair='1' minChangeCoins='5' changeSceneid='3'/></gameinfos></config>";
    ASSERT_TRUE(config.parseGameConfig(xml.data(), xml.size()));
    // The global points at a local object for a while. It is put back before the next ASSERT, so
    // an early return cannot leave it dangling.
    GameConfig* saved = g_pGameConfig;
    g_pGameConfig = &config;
    // Neither an unknown section nor a null node adds an entry.
    cfg.init("no_such_section");
    cfg.parseGConfig(nullptr);
    EXPECT_TRUE(cfg.getGameInfoCoing().empty());
    cfg.init("gameinfos");
    g_pGameConfig = saved;
    ASSERT_EQ(1u, cfg.getGameInfoCoing().size());
    ASSERT_NE(nullptr, cfg.getGameInfoCoing(2));
    EXPECT_EQ(3, cfg.getGameInfoCoing(2)->changeSceneid);
    EXPECT_EQ(nullptr, cfg.getGameInfoCoing(1));
}

}  // namespace
