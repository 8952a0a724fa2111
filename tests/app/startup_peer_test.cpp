// Start-up as a whole, on a real JVM with the Java stand-in: the app
// launches, the init screen fetches the configuration from the web peer,
// the platform login comes back from Java, the manager logs in at
// the game-server peer and the login screen (scene 1) is shown, with the
// day counted.
#include <fstream>
#include <memory>

#include "User.pb.h"
#include "app_fixture.h"
#include "Classes/CGameLogic.h"
#include "core/config/GameInfoSave.h"
#include "core/manager/GameSDK.h"
#include "core/platform/GamePlatAndroid.h"
#include "platform/java/JavaPlatform.h"
#include "platform/java/JvmHost.h"
#include "tests/peers/GsPeer.h"
#include "tests/peers/WebPeer.h"

namespace {

using gspeer::Step;

class StartUpPeers : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_NE(JvmHost::start(), nullptr);
        JavaPlatform::reset();
        // The app package's files with the configuration pointing at the web peer.
        res = writable + "res/";
        std::string cmd = "mkdir -p '" + res + "' && cp -r '" QC_RES_DIR "'. '" + res + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
        WebPeer::Options o;
        o.dataDir = writable + "web";
        eng::FileUtils::createDirectories(o.dataDir + "/config");
        web.reset(new WebPeer(o));
        ASSERT_GT(web->start(), 0);
        std::ofstream(res + "game_config.xml")
            << "<config><game gameid=\"1\" confversion=\"1\"/><webs>"
            << "<web webkey=\"recommondurl\" weburl=\"" << web->base() << "/recommond\"/>"
            << "<web webkey=\"gameconfigurl\" weburl=\"" << web->base() << "/config/\"/>"
            << "<web webkey=\"activeconfurl\" weburl=\"" << web->base() << "/active\"/>"
            << "</webs></config>";
        eng::FileUtils::getInstance()->setResourceRoot(res);
    }
    void TearDown() override {
        EXPECT_TRUE(JavaPlatform::awaitIdle(5000));
        AppTest::TearDown();
        web.reset();
    }
    void writeWeb(const std::string& name, const std::string& text) {
        std::ofstream(writable + "web/" + name, std::ios::binary) << text;
    }
    static std::string loginReply(int ret, int time) {
        test::Ans_Login m;
        m.set_ret(ret);
        m.set_retmsg(ret == 0 ? "ok" : "refused");
        m.set_time(time);
        return gspeer::frame(100, 0, m.SerializeAsString());
    }

    std::string res;
    std::unique_ptr<WebPeer> web;
};

TEST_F(StartUpPeers, TheLoginScreenIsReachedThroughThePeers) {
    gspeer::GsPeer gs;
    const int serverTime = 1700000000;
    std::string downloaded = "<config><regions><region senceid=\"1\" sencetype=\"1\"/></regions><servers>"
                             "<server serverid=\"7\" servername=\"S7\" serverip=\"127.0.0.1\" serverport=\"" +
                             std::to_string(gs.port()) + "\"/></servers></config>";
    writeWeb("config/1_V1.xml", downloaded);
    writeWeb("recommond.json", R"({"ret":1,"data":[{"senceid":1,"serverlist":[{"serverid":7}]}]})");
    gs.runScript({Step(Step::Expect, 100), Step(Step::Send, 0, loginReply(0, serverTime))});
    GameInfoSave::instance()->setIntegerForKey("logintimes", 4);  // yesterday's count

    // The platform login, answered from a Java thread.
    JavaPlatform::setLoginResult(1, std::string(R"({"userId":"42","icon":"3","accountName":"nick42","key":"cert"})"), 5);
    installScreens();
    eng::Director* d = eng::Director::getInstance();
    d->setApplicationDelegate(&delegate);
    ASSERT_TRUE(d->launch());
    ASSERT_NE(dynamic_cast<GamePlatAndroid*>(g_lobby.getGamePlat()), nullptr);
    ASSERT_TRUE(showsScreen("InitLayer"));
    // The start screen downloads the configuration from the web peer, then
    // initialises the platform and starts its login.
    ASSERT_TRUE(pumpUntil([&] { return !web->requests().empty(); }));
    EXPECT_EQ(web->requests()[0].path, "/config/1_V1.xml");

    ASSERT_TRUE(showsScreen("LoginLayer"));
    EXPECT_TRUE(gs.waitScript());
    EXPECT_TRUE(g_lobby.m_loggedIn);
    EXPECT_TRUE(g_lobby.m_firstLogin);
    EXPECT_EQ(SceneControl::instance()->getStores(), std::vector<int>({0, 1}));
    EXPECT_EQ(g_game.getGameSDK()->getGameManager()->getUserId(), 42);
    // The table logic takes its own user from the manager.
    PlayerInfo me;
    me.userId = 42;
    me.seatId = 2;
    g_game.getGameLogic()->onPlayerEnter(true, me);
    EXPECT_EQ(g_game.getGameLogic()->getMePlayerInfo().seatId, 2);
    EXPECT_EQ(JavaPlatform::callLog().front(), "action(25,)") << "the game type asked first";
    // The first login of the day counts 1, and the day is the server's.
    EXPECT_EQ(g_lobby.m_loadTimes, 1);
    EXPECT_EQ(GameInfoSave::instance()->getIntegerForKey("logintimes", 0), 1);
    EXPECT_EQ(GameInfoSave::instance()->getIntegerForKey("lastlogintime", 0), serverTime / 86400);
}

}  // namespace
