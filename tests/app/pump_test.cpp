// The per-frame pump: its order and pacing, switching it off and on, and
// entering a table from the hall.
#include <vector>

#include "Classes/CGameLogic.h"
#include "Classes/GameLayer/GameLayer.h"
#include "app_fixture.h"
#include "core/manager/GameSDK.h"

namespace {

// Two queues are filled here: the platform's through pushMessage and the manager's through
// pushManagerMsg. One recorder listens to both, so the order of its ids is the order of delivery
// across the queues.
TEST_F(AppTest, ThePumpHandsOverOneItemPerQueuePerFramePlatformFirst) {
    TablePlat* plat = launch();
    Recorder rec;
    plat->addListener(&rec);
    g_game.getGameSDK()->addListener(&rec);
    plat->pushMessage(PlatMessageStruct::text(305, "http://a"));
    plat->pushMessage(PlatMessageStruct::text(305, "http://b"));
    plat->pushMessage(PlatMessageStruct::text(302, "c"));
    GameManager& manager = g_game.getGameSDK()->manager();
    manager.pushManagerMsg(ManagerMessage::none(209, 0));
    manager.pushManagerMsg(ManagerMessage::none(203, 0));

    // Three platform messages meet two manager messages. Frame one gives 305 and 209, frame two
    // gives 305 and 203, frame three has just 302 left, and frame four adds nothing, so the list
    // stays at five.
    et::frame();
    EXPECT_EQ(rec.ids, std::vector<int>({305, 209}));
    et::frame();
    EXPECT_EQ(rec.ids, std::vector<int>({305, 209, 305, 203}));
    et::frame();
    et::frame();
    EXPECT_EQ(rec.ids, std::vector<int>({305, 209, 305, 203, 302}));

    // Off means held back, not dropped: "d" is queued in this state and arrives in the first frame
    // after the pump is on again.
    g_lobby.setUpdateGameSDK(false);
    plat->pushMessage(PlatMessageStruct::text(302, "d"));
    et::frame();
    EXPECT_EQ(rec.ids.size(), 5u) << "waits in its queue while the pump is off";
    g_lobby.setUpdateGameSDK(true);
    et::frame();
    EXPECT_EQ(rec.ids.size(), 6u);
    // The recorder lives on this test's stack, so both senders must let go of its address before
    // the test returns.
    plat->removeListener(&rec);
    g_game.getGameSDK()->removeListener(&rec);
}

// The same call is tried on two screens. On the init screen it turns the pump off; with scene 100
// current it has no effect, so the table keeps getting its messages.
TEST_F(AppTest, SwitchingThePumpOffLeavesItRunningWhileTheTableSceneIsCurrent) {
    installScreens();
    launch();
    ASSERT_TRUE(showsScreen("InitLayer"));
    g_lobby.setUpdateGameSDK(false);
    EXPECT_FALSE(g_lobby.isUpdateGameSDK());
    g_lobby.setUpdateGameSDK(true);

    SceneControl::instance()->changeScene({SCENE_REPLACE, 100, ACTION_NONE});
    ASSERT_TRUE(showsScreen("GameLayer"));
    g_lobby.setUpdateGameSDK(false);
    EXPECT_TRUE(g_lobby.isUpdateGameSDK());
}

// Starts each test on the init screen with two regions configured, then enters tables by calling
// the manager's handler directly, with no server involved.
class EnterTableTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        installScreens();
        launch();
        ASSERT_TRUE(showsScreen("InitLayer"));
        // Scene 5 is a plain play type, scene 6 leads to the other table scene (101).
        const char* xml = R"(<config><regions>
            <region senceid="5" sencetype="1"/><region senceid="6" sencetype="3"/>
          </regions></config>)";
        // The regions are parsed after launch, when g_pGameConfig exists.
        ASSERT_TRUE(g_pGameConfig->parseGameConfig(xml, strlen(xml)));
    }
    void enter(int sceneId) {
        EnterTable table;
        table.senceId = sceneId;
        g_game.getGameSDK()->manager().onEnterTable(table);
    }
};

TEST_F(EnterTableTest, ThePumpWaitsOffUntilTheTableSceneEnters) {
    enter(5);
    // The current layer is already 100 before the screen is shown, so this number alone does not
    // prove that the scene is up; showsScreen does the waiting.
    EXPECT_EQ(SceneControl::instance()->getCurrentLayer(), 100);
    EXPECT_FALSE(g_lobby.isUpdateGameSDK()) << "replies wait while the table scene loads";
    ASSERT_TRUE(showsScreen("GameLayer"));
    EXPECT_TRUE(g_lobby.isUpdateGameSDK());
    EXPECT_NE(g_game.getGameLogic()->getGameInter(), nullptr);

    enter(5);  // again inside the table scene: nothing switches, the pump stays on
    EXPECT_TRUE(g_lobby.isUpdateGameSDK());
    EXPECT_EQ(SceneControl::instance()->getCurrentLayer(), 100);
}

TEST_F(EnterTableTest, ATableForTheUnregisteredScene101LeavesThePumpOn) {
    et::LogCapture log;
    // Region type 3 leads to scene 101, which has no registration. The request must fail before
    // the pump is turned off, since no scene would enter to turn it on again.
    enter(6);
    EXPECT_TRUE(log.contains("scene 101 is not registered"));
    EXPECT_TRUE(g_lobby.isUpdateGameSDK());
    EXPECT_EQ(SceneControl::instance()->getCurrentLayer(), 0);
    et::advance(0.5f);
    EXPECT_EQ(shown(), "InitLayer");
}

TEST_F(EnterTableTest, ATableWithoutARegionGoesToTheTableScene) {
    et::LogCapture log;
    enter(42);
    EXPECT_TRUE(log.contains("no region for scene 42"));
    EXPECT_TRUE(showsScreen("GameLayer"));
    EXPECT_TRUE(g_lobby.isUpdateGameSDK());
}

TEST_F(EnterTableTest, ATableSceneThatCannotBeBuiltSwitchesThePumpBackOn) {
    ScreenTable::clear();
    // The picture list stays valid but the creator returns null, so the change starts normally and
    // fails only when the scene is to be built.
    SceneControl::instance()->registScene(100, {{"game/game_game.png"}, [] { return static_cast<eng::Node*>(nullptr); }});
    enter(5);
    EXPECT_FALSE(g_lobby.isUpdateGameSDK());
    ASSERT_TRUE(pumpUntil([] { return SceneControl::instance()->getCurrentLayer() == 0; }));
    EXPECT_TRUE(g_lobby.isUpdateGameSDK());
    EXPECT_EQ(SceneControl::instance()->getCurrentLayer(), 0);
    EXPECT_EQ(shown(), "InitLayer");
}

TEST_F(EnterTableTest, ATableChangeSupersededBeforeItsPicturesLoadLeavesThePumpOn) {
    enter(5);
    EXPECT_FALSE(g_lobby.isUpdateGameSDK());
    // A lost connection sends the player back before the table scene's picture is in.
    SceneControl::instance()->changeScene({SCENE_REPLACE, 0, ACTION_LEFT});
    // The picture loads finish after the second change was requested, so a late result for scene
    // 100 must not bring the table up.
    ASSERT_TRUE(et::pumpPictureLoads());
    et::advance(0.5f);
    EXPECT_EQ(SceneControl::instance()->getCurrentLayer(), 0);
    EXPECT_EQ(shown(), "InitLayer");
    EXPECT_TRUE(g_lobby.isUpdateGameSDK()) << "the manager's replies must reach the init screen";
    // The pump delivers again.
    Recorder rec;
    // The flag alone could be right while delivery is stuck, so a real message is sent through.
    g_game.getGameSDK()->addListener(&rec);
    g_game.getGameSDK()->manager().pushManagerMsg(ManagerMessage::none(209, 0));
    et::frame();
    EXPECT_EQ(rec.ids, std::vector<int>{209});
    g_game.getGameSDK()->removeListener(&rec);
}

}  // namespace
