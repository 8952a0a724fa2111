// The base screen's share of the UI events, delivered through the real
// manager and platform queues by the per-frame pump.
#include "app_fixture.h"
#include "core/config/GameInfoSave.h"
#include "core/manager/GameSDK.h"
#include "core/util/Util.h"

namespace {

// Starts each test on the init screen after a real launch, with plat as the bridge that platform
// messages are pushed through.
class BaseLayerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        installScreens();
        plat = launch();
        ASSERT_TRUE(showsScreen("InitLayer"));
    }
    // Queues the message as the manager would and steps one frame, in which the pump delivers it.
    // Tests that look at the state between two frames use this directly instead of deliver.
    void fromManager(ManagerMessage msg) {
        g_game.getGameSDK()->manager().pushManagerMsg(std::move(msg));
        et::frame();
    }
    // The init screen's own configuration request may answer in between:
    // one more frame for it.
    void deliver(ManagerMessage msg) {
        fromManager(std::move(msg));
        et::frame();
    }
    TablePlat* plat = nullptr;
};

TEST_F(BaseLayerTest, ASuccessfulLoginCountsTheDayAndShowsTheLoginScreenOneFrameLater) {
    // A stored count of 4 makes the step to 5 visible, which a count starting from nothing would
    // not tell from a plain reset to 1.
    GameInfoSave::instance()->setIntegerForKey("logintimes", 4);
    fromManager(ManagerMessage::ofInt(102, 0, 0));
    EXPECT_TRUE(g_lobby.m_firstLogin);
    EXPECT_EQ(g_lobby.getLoginTime(), gettime());
    EXPECT_EQ(GameInfoSave::instance()->getIntegerForKey("logintimes", 0), 5);
    EXPECT_FALSE(g_lobby.m_loggedIn) << "marked on the next frame";
    et::frame();
    EXPECT_TRUE(g_lobby.m_loggedIn);
    EXPECT_EQ(SceneControl::instance()->getCurrentLayer(), 1);
    EXPECT_TRUE(showsScreen("LoginLayer"));
}

TEST_F(BaseLayerTest, AFailedLoginStaysLoggedOutOnTheScreen) {
    // Set beforehand, so that the false below must come from the failed login, whose result is 5
    // where a success has 0.
    g_lobby.m_loggedIn = true;
    fromManager(ManagerMessage::ofInt(102, 0, 5));
    et::advance(0.2f);
    EXPECT_FALSE(g_lobby.m_loggedIn);
    EXPECT_FALSE(g_lobby.m_firstLogin);
    EXPECT_EQ(shown(), "InitLayer");
}

TEST_F(BaseLayerTest, StoredEvents) {
    // The text sent along is not what gets stored: the language entry for reason 3 replaces it.
    // The check for an empty text rules out that both sides match only because the entry is
    // missing.
    deliver(ManagerMessage::ofObject(122, 0, new KickedMsg{3, "server text"}));
    EXPECT_EQ(g_lobby.getKicked().reason, 3);
    EXPECT_EQ(g_lobby.getKicked().text, g_pLangUtil->getStr("KICKED_REASON_3"));
    EXPECT_FALSE(g_lobby.getKicked().text.empty());

    deliver(ManagerMessage::ofObject(124, 0, new int(17)));
    EXPECT_EQ(g_lobby.m_myFare, 17);

    deliver(ManagerMessage::none(114, 0));
    EXPECT_TRUE(g_lobby.m_newerGiftPending);
    deliver(ManagerMessage::none(203, 0));
    EXPECT_TRUE(g_lobby.m_sevenDayGiftPending);

    // Only the second of the two entries gets a name, so the checks cover the size and the order
    // of the list.
    auto* list = new ActiveConfigList(2);
    (*list)[1].activename = "spring";
    deliver(ManagerMessage::ofObject(210, 0, list));
    ASSERT_EQ(g_lobby.m_activities.size(), 2u);
    EXPECT_EQ(g_lobby.m_activities[1].activename, "spring");
    EXPECT_TRUE(g_lobby.m_activityReady);
}

TEST_F(BaseLayerTest, APlatformLoginWithoutAnAccountLogsOut) {
    g_lobby.m_loggedIn = true;
    PlatMessageStruct msg;
    msg.eventId = 301;
    msg.kind = 3;
    // Platform messages get two frames before the check, where fromManager steps one.
    plat->pushMessage(std::move(msg));
    et::frame();
    et::frame();
    EXPECT_FALSE(g_lobby.m_loggedIn);
}

// Sends the same event twice, first with the screen in the scene and then with it taken out, and
// compares what happens to m_loggedIn.
TEST_F(BaseLayerTest, TheScreenHearsThePlatformOnlyWhileInTheScene) {
    g_lobby.m_loggedIn = true;
    SceneControl::instance()->changeScene({SCENE_REPLACE, 7, ACTION_NONE});  // no screen: stays
    et::frame();
    plat->pushMessage(PlatMessageStruct::text(302, "x"));
    et::frame();
    et::frame();
    EXPECT_FALSE(g_lobby.m_loggedIn) << "the init screen is still in the scene";

    SceneControl::instance()->changeScene({SCENE_REPLACE, 1, ACTION_NONE});
    ASSERT_TRUE(showsScreen("LoginLayer"));
    eng::Node* login = eng::Director::getInstance()->getRunningScene()->getChildren().front();
    // Removing the screen drops its parent's reference; this one keeps the object alive until the
    // release at the end, so the test covers a screen that exists but is out of the scene.
    login->retain();
    login->removeFromParent();
    // The first half left this false. It is set again, and the same two frames are stepped, so a
    // flag still true means the event was not heard and not that it was still on its way.
    g_lobby.m_loggedIn = true;
    plat->pushMessage(PlatMessageStruct::text(302, "y"));
    et::frame();
    et::frame();
    EXPECT_TRUE(g_lobby.m_loggedIn) << "a screen out of the scene does not hear the platform";
    login->release();
}

}  // namespace
