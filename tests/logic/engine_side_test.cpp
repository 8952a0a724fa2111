// The logic on the engine: its per-frame drain on the director's scheduler
// and the seat-to-seat move.
#include <gtest/gtest.h>

#include <vector>

#include "Classes/CGameLogic.h"
#include "LogicEnv.h"
#include "LogicFixture.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace {

class LogicEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.reset();
        eng::Director::getInstance()->runWithScene(eng::Scene::create());
        logic = new CGameLogic();
        // The own id is 1001, so players 5 and 6 in the tests are other people.
        logic->setUserIdSource([] { return 1001; });
        logic->setGameInter(&scene);
    }
    void TearDown() override {
        // Stopping the loop takes the logic off the director's scheduler, which has to happen
        // before the logic is released and the director destroyed.
        logic->SetLoop(false);
        logic->release();
        eng::Director::destroyInstance();
    }
    LogicEnv env;
    RecordingInter scene;
    CGameLogic* logic = nullptr;
};

TEST_F(LogicEngineTest, LoopDrainsOnceEachFrameWhileOn) {
    logic->onPlayerEnter(true, makePlayer(5, 1));
    logic->onPlayerEnter(true, makePlayer(6, 2));
    eng::Director* d = eng::Director::getInstance();
    d->step(1.0f / 60);
    EXPECT_TRUE(scene.calls.empty());  // loop off: records wait

    logic->SetLoop(true);
    d->step(1.0f / 60);
    // One frame handles one record. Player 5's entry makes both of these calls, and player 6 waits
    // for the next frame with the loop on, which brings the count to 4.
    EXPECT_EQ((std::vector<std::string>{"SetPlayerInfo(2,5)", "onPlayerState(6,5)"}), scene.calls);
    logic->SetLoop(false);
    d->step(1.0f / 60);
    EXPECT_EQ(2u, scene.calls.size());
    logic->SetLoop(true);
    d->step(1.0f / 60);
    EXPECT_EQ(4u, scene.calls.size());
}

TEST_F(LogicEngineTest, MoveActionPaths) {
    // Four seats on the corners of a square, so the half-way position reveals the way taken.
    const std::vector<eng::Point> pts{eng::Point(0, 0), eng::Point(100, 0), eng::Point(100, 100),
                                      eng::Point(0, 100)};
    eng::Node* parent = eng::Director::getInstance()->getRunningScene();
    ASSERT_NE(nullptr, parent);
    struct Case {
        int from, to;
        eng::Point mid, end;
    } cases[] = {
        {0, 3, eng::Point(0, 50), eng::Point(0, 100)},   // backwards: 0 then 3
        {3, 0, eng::Point(0, 50), eng::Point(0, 0)},     // 3 then 4 (= 0)
        {0, 2, eng::Point(100, 0), eng::Point(100, 100)},  // forwards through 1
        {1, 1, eng::Point(100, 0), eng::Point(100, 0)},  // one point
    };
    for (const Case& c : cases) {
        eng::Node* node = eng::Node::create();
        parent->addChild(node);
        eng::ActionInterval* move = logic->getMoveAction(c.from, c.to, pts);
        ASSERT_NE(nullptr, move);
        EXPECT_FLOAT_EQ(1.0f, move->getDuration());
        node->runAction(move);
        // A step of zero starts the action, so the following half second is measured from its
        // beginning.
        eng::Director::getInstance()->step(0.0f);
        eng::Director::getInstance()->step(0.5f);
        // The tolerance leaves room for a path that is not exactly linear, yet still tells
        // directions apart: going from 0 to 3 through 1 and 2 would be near (100, 50) at half
        // time, not (0, 50).
        EXPECT_NEAR(c.mid.x, node->getPosition().x, 15) << c.from << "->" << c.to;
        EXPECT_NEAR(c.mid.y, node->getPosition().y, 15) << c.from << "->" << c.to;
        // 0.5 + 0.6 passes the duration of 1 second, so the end point must be met exactly.
        eng::Director::getInstance()->step(0.6f);
        EXPECT_FLOAT_EQ(c.end.x, node->getPosition().x);
        EXPECT_FLOAT_EQ(c.end.y, node->getPosition().y);
        node->removeFromParent();
    }
    // No action comes back for a seat below 0, for seat 4 when there are four points, or for a
    // list of three points.
    EXPECT_EQ(nullptr, logic->getMoveAction(-1, 2, pts));
    EXPECT_EQ(nullptr, logic->getMoveAction(0, 4, pts));
    EXPECT_EQ(nullptr, logic->getMoveAction(0, 1, std::vector<eng::Point>(3)));
}

}  // namespace
