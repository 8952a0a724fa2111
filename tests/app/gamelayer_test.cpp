// The table scene's share of start-up: the logic's scene interface, its
// drain while the scene is shown, and what the logic hands over.
#include "Classes/CGameLogic.h"
#include "Classes/GConfig.h"
#include "Classes/GameLayer/GameLayer.h"
#include "app_fixture.h"

namespace {

// Brings up the table scene straight from the init screen and leaves table pointing at it, with
// the move-in finished so that the running scene is the table's own.
class GameLayerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        installScreens();
        launch();
        ASSERT_TRUE(showsScreen("InitLayer"));
        // Removed on purpose, so that a test can see that entering the table scene makes it anew.
        delete g_pGameInfoConfig;
        g_pGameInfoConfig = nullptr;
        SceneControl::instance()->changeScene({SCENE_REPLACE, 100, ACTION_RIGHT});
        ASSERT_TRUE(showsScreen("GameLayer"));
        et::advance(0.4f);  // the move-in ends
        table = dynamic_cast<GameLayer*>(eng::Director::getInstance()->getRunningScene()->getChildren().front());
        ASSERT_NE(table, nullptr);
    }
    CGameLogic* logic() { return g_game.getGameLogic(); }
    GameLayer* table = nullptr;
};

TEST_F(GameLayerTest, EnteringRegistersTheSceneAndStartsTheDrainLeavingStopsIt) {
    // The cast matters for the comparison: the logic holds the GameInter part of the object, whose
    // address may differ from that of the GameLayer.
    EXPECT_EQ(logic()->getGameInter(), static_cast<GameInter*>(table));
    EXPECT_TRUE(logic()->isLoopOn());
    EXPECT_NE(g_pGameInfoConfig, nullptr);

    SceneControl::instance()->changeScene({SCENE_REPLACE, 2, ACTION_NONE});
    ASSERT_TRUE(showsScreen("TableLayer"));
    EXPECT_FALSE(logic()->isLoopOn());
    EXPECT_EQ(logic()->getGameInter(), nullptr);
}

// The moves form a queue worked off from the front, one per frame. While a result is shown, the
// new result blocks the queue and the way back waits behind it; once the flag is cleared, the
// count goes from 2 to 1, and the next frame changes to scene 2.
TEST_F(GameLayerTest, HandedOverMovesWaitForTheScenesOwnStep) {
    MoveAction result;
    result.kind = GameLayer::kMoveResult;
    result.data = "r";
    table->setShowingResult(true);
    table->onReadySave(result);
    MoveAction back;
    back.kind = GameLayer::kMoveBackToHall;
    table->onReadySave(back);
    et::advance(0.1f);
    EXPECT_EQ(table->pendingMoves(), 2u) << "a result waits while one is shown, and what follows it";
    table->setShowingResult(false);
    et::frame(1.f / 60.f);
    EXPECT_EQ(table->pendingMoves(), 1u);
    et::frame(1.f / 60.f);
    EXPECT_EQ(SceneControl::instance()->getCurrentLayer(), 2);
    EXPECT_TRUE(showsScreen("TableLayer"));
}

TEST_F(GameLayerTest, AfterAnExitRequestTheSceneGoesBackToTheSceneBeforeIt) {
    // Entered from the hall: the scene store holds the hall before the table.
    SceneControl::instance()->changeScene({SCENE_REPLACE, 2, ACTION_NONE});
    ASSERT_TRUE(showsScreen("TableLayer"));
    SceneControl::instance()->changeScene({SCENE_REPLACE, 100, ACTION_NONE});
    ASSERT_TRUE(showsScreen("GameLayer"));
    // The pointer from SetUp belongs to the table scene that was replaced, so the new one is
    // fetched.
    table = et::shownScreenAs<GameLayer>();
    ASSERT_NE(table, nullptr);
    PlayerInfo someone;
    someone.userId = 7;
    someone.seatId = 1;
    // Seats user 7, so that the -1 found later shows the seat was cleared and not that it had been
    // empty from the start.
    logic()->addPlayer(someone);
    table->setExitRequested(true);
    MoveAction result;
    result.kind = GameLayer::kMoveResult;
    table->onReadySave(result);
    // No frame is stepped since onReadySave: with an exit requested, the result is not queued, and
    // the logic is cleared and the scene changed within the call.
    EXPECT_EQ(table->pendingMoves(), 0u);
    EXPECT_EQ(logic()->getSeatIDByUserID(7), -1) << "the logic is cleared";
    EXPECT_EQ(SceneControl::instance()->getCurrentLayer(), 2);
    EXPECT_TRUE(showsScreen("TableLayer"));
}

}  // namespace
