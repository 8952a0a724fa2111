// The hall state object: picture paths, the VIP check and the logins-today count.
#include <climits>

#include "app_fixture.h"
#include "Classes/CGameLogic.h"
#include "core/config/GameInfoSave.h"
#include "core/manager/GameSDK.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace {

TEST_F(AppTest, HeadAndActivityPicturePaths) {
    launch();
    struct Case {
        int index;
        const char* path;
    };
    for (Case c : {Case{3, "Hall/common/head/head_3.png"}, Case{19, "Hall/common/head/head_19.png"},
                   Case{20, "Hall/common/head/head_0.png"}, Case{-1, "Hall/common/head/head_0.png"}}) {
        EXPECT_EQ(g_lobby.getHeadPath(c.index), c.path) << c.index;
    }
    EXPECT_EQ(g_lobby.getActivePath("spring"), "Hall/common/activemoren.png");

    // Downloaded versions of the modules move both under the game's resource folder.
    const char* xml = R"(<config><resources>
        <resource module="head" resversion="2"/><resource module="active" resversion="1"/>
      </resources></config>)";
    ASSERT_TRUE(g_pGameConfig->parseGameConfig(xml, strlen(xml)));
    ASSERT_EQ(g_pGameConfig->getResVersion("head"), 2);
    EXPECT_EQ(g_lobby.getHeadPath(25), writable + "V1/head/head_0.png");
    EXPECT_EQ(g_lobby.getActivePath("spring"), writable + "V1/active/spring.png");

    // The table logic takes its head pictures from here.
    const std::string head5 = writable + "V1/head/head_5.png";
    eng::FileUtils::createDirectories(writable + "V1/head");
    ASSERT_TRUE(eng::testing::writePng(head5, 4, 4));
    eng::Sprite* head = eng::Sprite::create();
    g_game.getGameLogic()->setHeadImg(head, 5);
    ASSERT_NE(head->getTexture(), nullptr);
    EXPECT_EQ(head->getTexture()->getPath(), head5);
}

TEST_F(AppTest, NotVipWithoutALevel) {
    launch();
    EXPECT_FALSE(g_lobby.isVip()) << "no profile yet: level 0";
}

// A level alone is not enough: the activity page must be configured.
TEST_F(AppTest, VipNeedsALevelAndTheActivityPage) {
    launch();
    UserInfo vip;
    vip.gameInfo.vipLv = 2;
    g_game.getGameSDK()->manager().onUserGameInfo(0, vip);
    EXPECT_FALSE(g_lobby.isVip()) << "no \"activityurl\" configured";
    const char* xml = R"(<config><webs><web webkey="activityurl" weburl="http://127.0.0.1:1/a"/></webs></config>)";
    ASSERT_TRUE(g_pGameConfig->parseGameConfig(xml, strlen(xml)));
    EXPECT_TRUE(g_lobby.isVip());
}

TEST(LoginDays, ServerDayCarriesTheLoginForwardOnlyForItsOwnLogin) {
    const long day = 20000;
    const long login = day * 86400 + 3600;  // server time of the login
    struct Case {
        long serverTime, pairedServerTime, loginTime, now, expected;
    };
    const Case cases[] = {
        // First login of the run: no local time paired yet; not counted twice.
        {login, 0, 0, 1700000000, day},
        // A later check of the same login: the local hours since then count.
        {login, login, 1700000000, 1700000000 + 23 * 3600, day + 1},
        {login, login, 1700000000, 1700000000 + 3600, day},
        // A new login while the old local time is still stored: the new one is now.
        {login + 86400, login, 1700000000, 1700000000 + 10, day + 1},
        // A clock that went back does not subtract.
        {login, login, 1700000000, 1699990000, day},
        {0, 0, 0, 1700000000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.serverTime << " " << c.loginTime << " " << c.now);
        EXPECT_EQ(Lobby::serverDay(c.serverTime, c.pairedServerTime, c.loginTime, c.now), c.expected);
    }
}

TEST(LoginDays, NewDayAgainstTheSavedDay) {
    EXPECT_TRUE(Lobby::isNewDay(20000, 0));
    EXPECT_TRUE(Lobby::isNewDay(20000, 19999));
    EXPECT_FALSE(Lobby::isNewDay(20000, 20000));
    EXPECT_TRUE(Lobby::isNewDay(20000, 20100)) << "a saved day later than today is stale";
    EXPECT_FALSE(Lobby::isNewDay(0, 0));
}

TEST_F(AppTest, SetLoadTimesWithoutANewDayCountsOnAndSaves) {
    launch();
    // No login reply yet: day 0, so no new day.
    g_lobby.setLoadTimes(5);
    EXPECT_EQ(g_lobby.m_loadTimes, 6);
    EXPECT_EQ(GameInfoSave::instance()->getIntegerForKey("logintimes", 0), 6);
    // A saved count at the top stays there instead of wrapping round.
    g_lobby.setLoadTimes(INT_MAX);
    EXPECT_EQ(g_lobby.m_loadTimes, INT_MAX);
    EXPECT_EQ(GameInfoSave::instance()->getIntegerForKey("logintimes", 0), INT_MAX);
    g_lobby.setGameSDK(nullptr);
    EXPECT_FALSE(g_lobby.loadtimesupdate());
}

}  // namespace
