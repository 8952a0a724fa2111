/*
 * Runs timed actions on nodes against a clock the tests move by hand, and checks where nodes
 * stand, when callbacks fire and when actions stop counting as running. A test usually puts an
 * Actor in a running scene, gives it actions, advances time in chosen steps and then compares
 * positions and counts. The step sizes matter as much as the totals: many do not divide the
 * durations, so leftover time has to pass correctly from one action to the next. Later tests cover
 * pausing off the scene, running a kept action again, and making and releasing actions across
 * threads.
 */
#include <thread>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionManager.h"
#include "tests/engine/core_fixture.h"

using namespace eng;

namespace {

// A node that notes the clock and its own position at each done() call, so a test can check the
// state inside a frame and not just after it.
class Actor : public Recorder {
public:
    ENG_CREATE_FUNC(Actor)
    std::vector<int64_t> doneAt;
    std::vector<Point> posAtDone;
    Node* gotNode = nullptr;
    // Shared by all tests in the process and never reset by the class, so a test that reads it
    // must zero it first.
    static int destroyed;
    ~Actor() override { ++destroyed; }
    void done() {
        // Times are kept relative to the test epoch, which lets tests compare them with plain
        // offsets such as 300000.
        doneAt.push_back(Clock::nowMicros() - et::kTestEpochMicros);
        posAtDone.push_back(getPosition());
    }
    void doneN(Node* n) { gotNode = n; }
    void stopAll() { stopAllActions(); }
};
int Actor::destroyed = 0;

}  // namespace

// The parameter is the frame step in microseconds.
class SequenceSteps : public CoreTest, public ::testing::WithParamInterface<int64_t> {};

// Whatever the step, the sequence ends in the frame that reaches 0.5 s and
// each move lands exactly on its end point.
TEST_P(SequenceSteps, SequenceLandsExactlyOnItsEndTime) {
    Scene* scene = runScene();
    Actor* a = Actor::create();
    scene->addChild(a);
    a->setPosition(0, 0);
    a->runAction(Sequence::create(MoveTo::create(0.3f, Point(30, 0)),
                                  CallFunc::create(a, callfunc_selector(Actor::done)),
                                  MoveBy::create(0.2f, Point(0, 20)),
                                  CallFunc::create(a, callfunc_selector(Actor::done)), nullptr));
    const int64_t step = GetParam();
    int64_t t = 0;
    // The limit of 2 s of stepped time makes a sequence that never finishes fail at the size check
    // below instead of looping forever.
    while (a->doneAt.size() < 2 && t < 2000000) {
        Director::getInstance()->stepMicros(step);
        t += step;
    }
    ASSERT_EQ(a->doneAt.size(), 2u);
    // Rounds up to a whole number of steps. With a step of 70000, 300000 becomes 5 steps, 350000,
    // and 500000 becomes 8 steps, 560000.
    auto frameAtOrAfter = [&](int64_t when) { return (when + step - 1) / step * step; };
    EXPECT_EQ(a->doneAt[0], frameAtOrAfter(300000));
    EXPECT_EQ(a->doneAt[1], frameAtOrAfter(500000));
    // At the 600000 step both calls fall in one frame, so the first move must be set to its end
    // before the call runs, even though the second move follows at once.
    EXPECT_EQ(a->posAtDone[0], Point(30, 0));
    EXPECT_EQ(a->getPosition(), Point(30, 20));
    EXPECT_EQ(a->numberOfRunningActions(), 0u);
}

// 100000 hits both end times exactly, 16667, 70000 and 130000 overshoot them, and 600000 passes
// the whole sequence in a single frame.
INSTANTIATE_TEST_SUITE_P(Steps, SequenceSteps, ::testing::Values(16667, 70000, 100000, 130000, 600000));

TEST_F(CoreTest, SurplusOfOneChildCarriesIntoTheNext) {
    Scene* scene = runScene();
    Actor* a = Actor::create();
    scene->addChild(a);
    a->runAction(Sequence::create(MoveBy::create(0.1f, Point(10, 0)), MoveBy::create(1.f, Point(100, 0)), nullptr));
    // One 0.35 s step: the first move ends, the second is 0.25 s along.
    Director::getInstance()->stepMicros(350000);
    // 10 from the finished move plus 0.25 of 100 from the second gives 35. Dropping the surplus
    // would leave it at 10.
    EXPECT_NEAR(a->getPositionX(), 35.f, 1e-4);
}

TEST_F(CoreTest, RepeatSpawnAndForever) {
    Scene* scene = runScene();
    Actor* a = Actor::create();
    scene->addChild(a);
    a->runAction(Repeat::create(Sequence::create(MoveBy::create(0.1f, Point(1, 0)),
                                                 CallFunc::create(a, callfunc_selector(Actor::done)), nullptr),
                                3));
    // The two parts differ in length: scaling ends at 0.2 s and must hold its value while the
    // rotation goes on to 0.4 s.
    a->runAction(Spawn::create(ScaleTo::create(0.2f, 2.f), RotateBy::create(0.4f, 90.f), nullptr));
    Node* spinner = Node::create();
    scene->addChild(spinner);
    spinner->runAction(RepeatForever::create(RotateBy::create(0.1f, 10.f)));

    et::advanceMicros(1000000, 70000);
    // Rounds end at 0.1, 0.2 and 0.3 s, seen in the 70 ms frames at 140, 210 and 350. If each
    // round dropped its surplus, the second would only show at 280.
    EXPECT_EQ(a->doneAt, (std::vector<int64_t>{140000, 210000, 350000}));
    EXPECT_EQ(a->getPositionX(), 3.f);
    EXPECT_EQ(a->getScale(), 2.f);
    EXPECT_EQ(a->getRotation(), 90.f);
    EXPECT_EQ(a->numberOfRunningActions(), 0u);
    // Ten rounds of 10 degrees in 1 s. The angle keeps growing across rounds, and the action still
    // counts as running.
    EXPECT_NEAR(spinner->getRotation(), 100.f, 1e-3);
    EXPECT_EQ(spinner->numberOfRunningActions(), 1u);
}

TEST_F(CoreTest, StopByTagStopAllAndCounts) {
    Scene* scene = runScene();
    Actor* a = Actor::create();
    scene->addChild(a);
    Action* move = MoveBy::create(1.f, Point(100, 0));
    move->setTag(7);
    a->runAction(move);
    a->runAction(FadeOut::create(1.f));
    EXPECT_EQ(a->numberOfRunningActions(), 2u);
    EXPECT_EQ(a->getActionByTag(7), move);
    et::advance(0.5f, 0.1f);
    a->stopActionByTag(7);
    EXPECT_EQ(a->numberOfRunningActions(), 1u);
    et::advance(0.5f, 0.1f);
    EXPECT_NEAR(a->getPositionX(), 50.f, 1e-3);  // stopped where it was
    // The untagged fade was left alone by the stop and used its full second.
    EXPECT_EQ(a->getOpacity(), 0);
    EXPECT_EQ(a->numberOfRunningActions(), 0u);

    // Stopping everything from inside a call of the same sequence.
    a->runAction(Sequence::create(CallFunc::create(a, callfunc_selector(Actor::stopAll)),
                                  CallFunc::create(a, callfunc_selector(Actor::done)), nullptr));
    // A second, unrelated action, so that the stop has to reach beyond the sequence that is making
    // the call.
    a->runAction(MoveBy::create(1.f, Point(1, 0)));
    et::advance(0.2f, 0.1f);
    EXPECT_TRUE(a->doneAt.empty());
    EXPECT_EQ(a->numberOfRunningActions(), 0u);
}

TEST_F(CoreTest, RemoveSelfInASequenceFreesTheNodeSafely) {
    Scene* scene = runScene();
    Actor::destroyed = 0;
    Actor* a = Actor::create();
    scene->addChild(a);
    a->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                  CallFunc::create(a, callfunc_selector(Actor::done)), nullptr));
    et::advance(0.3f, 0.05f);
    // The node may be gone by now, so the checks go through the scene and the static counter and
    // never through the actor pointer.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(Actor::destroyed, 1);
}

TEST_F(CoreTest, ActionsPauseOffSceneAndResumeOnEnter) {
    Actor* a = Actor::create();
    // No parent holds the node before it is added or after it is removed, so this reference keeps
    // it alive until the release at the end.
    a->retain();
    a->runAction(MoveBy::create(1.f, Point(100, 0)));
    et::advance(0.5f, 0.1f);
    EXPECT_EQ(a->getPositionX(), 0.f);
    Scene* scene = runScene();
    scene->addChild(a);
    et::advance(0.5f, 0.1f);
    EXPECT_NEAR(a->getPositionX(), 50.f, 1e-3);
    a->removeFromParentAndCleanup(false);
    et::advance(0.5f, 0.1f);
    EXPECT_NEAR(a->getPositionX(), 50.f, 1e-3);
    a->release();
}

TEST_F(CoreTest, InstantActionsAndReverses) {
    Scene* scene = runScene();
    Actor* a = Actor::create();
    scene->addChild(a);
    a->setOpacity(0);
    a->runAction(Sequence::create(Hide::create(), Place::create(Point(5, 6)),
                                  CallFuncN::create(a, callfuncN_selector(Actor::doneN)), nullptr));
    // Instant actions take no time, so one short frame runs all three.
    et::frame(0.01f);
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(a->getPosition(), Point(5, 6));
    EXPECT_EQ(a->gotNode, a);

    auto* fadeIn = FadeIn::create(0.2f);
    auto* back = dynamic_cast<FadeOut*>(fadeIn->reverse());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getDuration(), 0.2f);
    a->runAction(Sequence::create(Show::create(), fadeIn, back, nullptr));
    et::advance(0.2f, 0.05f);
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->getOpacity(), 255);
    et::advance(0.2f, 0.05f);
    EXPECT_EQ(a->getOpacity(), 0);
    // An absolute move does not know where it started, so it has no reverse and callers must
    // expect null.
    EXPECT_EQ(MoveTo::create(1.f, Point())->reverse(), nullptr);
}

TEST_F(CoreTest, RotateToTakesTheShortWay) {
    Scene* scene = runScene();
    Actor* a = Actor::create();
    scene->addChild(a);
    a->setRotation(350.f);
    a->runAction(RotateTo::create(1.f, 10.f));
    et::advance(0.5f, 0.1f);
    // From 350 to 10 the plain difference is -340; the short way is +20, so halfway is 360. The
    // end is then stored as 10, not 370.
    EXPECT_NEAR(a->getRotation(), 360.f, 1e-3);
    et::advance(0.5f, 0.1f);
    EXPECT_EQ(a->getRotation(), 10.f);
}

TEST_F(CoreTest, CatmullRomPassesThroughItsPointsAndEndsOnTheLast) {
    Scene* scene = runScene();
    Actor* a = Actor::create();
    scene->addChild(a);
    PointArray* pts = PointArray::create(4);
    pts->addControlPoint(Point(0, 0));
    pts->addControlPoint(Point(100, 0));
    pts->addControlPoint(Point(100, 100));
    pts->addControlPoint(Point(0, 100));
    a->runAction(CatmullRomTo::create(0.9f, pts));
    // Four points make three stretches of 0.3 s each in 0.9 s.
    et::advance(0.3f, 0.1f);  // t = 1/3: the second point
    EXPECT_NEAR(a->getPositionX(), 100.f, 1e-3);
    EXPECT_NEAR(a->getPositionY(), 0.f, 1e-3);
    et::advance(0.15f, 0.15f);  // between points: off the straight line
    // Halfway between (100, 0) and (100, 100) the outer points, both at x 0, bend the curve
    // outwards past 100.
    EXPECT_GT(a->getPositionX(), 100.f);
    // Brings the total to 1.15 s, past the 0.9 s duration, yet the node must stop exactly on the
    // last point.
    et::advance(0.7f, 0.35f);
    EXPECT_EQ(a->getPosition(), Point(0, 100));

    // The relative form starts from the node's position.
    PointArray* rel = PointArray::create(2);
    rel->addControlPoint(Point(0, 0));
    rel->addControlPoint(Point(0, 100));
    a->setPosition(10, 10);
    a->runAction(CatmullRomBy::create(0.9f, rel));
    et::advance(1.f, 0.25f);
    EXPECT_EQ(a->getPosition(), Point(10, 110));
}

// A kept action run again, after it ended or after it was stopped half way,
// starts from its target's state as a new one would.
TEST_F(CoreTest, AKeptSequenceRunAgainStartsAfresh) {
    Scene* scene = runScene();
    Actor* a = Actor::create();
    Actor* b = Actor::create();
    scene->addChild(a);
    scene->addChild(b);
    int calls = 0;
    MoveTo* move = MoveTo::create(0.2f, Point(100, 0));
    Sequence* seq = Sequence::create(DelayTime::create(0.1f), move, CallFuncN::create([&](Node*) { ++calls; }));
    // Keeps the sequence, and the move inside it, usable between runs. The matching release closes
    // the test.
    seq->retain();

    a->runAction(seq);
    et::advance(0.4f, 0.1f);
    EXPECT_EQ(a->getPosition(), Point(100, 0));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seq->getTarget(), nullptr);

    // On another node, from where that node stands, to a new end.
    b->setPosition(50, 50);
    // Changes the end point while the move sits inside the idle sequence. The duration stays 0.2
    // s, so the sequence's own timing still holds.
    move->initWithDuration(0.2f, Point(50, 150));
    b->runAction(seq);
    et::advance(0.2f, 0.1f);  // the delay, then half the move
    EXPECT_NEAR(b->getPositionY(), 100.f, 1e-3);
    b->stopAllActions();
    EXPECT_EQ(seq->getTarget(), nullptr);
    // Stopped halfway through the move, so the callback at the end was not reached.
    EXPECT_EQ(calls, 1);

    b->runAction(seq);
    et::advance(0.1f, 0.1f);
    // The new run starts from y 100, where the stop left the node, and the remaining 0.2 s then
    // cover 100 to 150.
    EXPECT_NEAR(b->getPositionY(), 100.f, 1e-3);  // the delay again: no move yet
    et::advance(0.3f, 0.1f);
    EXPECT_EQ(b->getPosition(), Point(50, 150));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(a->numberOfRunningActions(), 0u);
    seq->release();
}

// A node whose actions all ended gets new ones as a node that never had
// any: paused off the scene, counted, stopped by tag; entries left by
// others do not leak into it.
TEST_F(CoreTest, ANodeWhoseActionsEndedTakesNewOnesAsAFreshNode) {
    Scene* scene = runScene();
    std::vector<Actor*> actors;
    for (int i = 0; i < 8; ++i) {
        actors.push_back(Actor::create());
        scene->addChild(actors.back());
        actors.back()->runAction(MoveBy::create(0.1f, Point(10, 0)));
    }
    et::advance(0.2f, 0.1f);
    for (Actor* a : actors) EXPECT_EQ(a->numberOfRunningActions(), 0u);

    Actor* off = actors[3];
    off->retain();
    off->removeFromParentAndCleanup(false);
    Action* tagged = MoveBy::create(1.f, Point(0, 100));
    tagged->setTag(7);
    off->runAction(tagged);
    // A second, longer action, so that stopping the tagged one leaves the node with one still
    // running.
    off->runAction(DelayTime::create(5.f));
    EXPECT_EQ(off->numberOfRunningActions(), 2u);
    EXPECT_EQ(off->getActionByTag(7), tagged);
    et::advance(0.5f, 0.1f);
    EXPECT_EQ(off->getPositionY(), 0.f);  // off the scene: paused
    scene->addChild(off);
    et::advance(0.5f, 0.1f);
    EXPECT_NEAR(off->getPositionY(), 50.f, 1e-3);
    off->stopActionByTag(7);
    EXPECT_EQ(off->numberOfRunningActions(), 1u);
    EXPECT_EQ(off->getActionByTag(7), nullptr);
    // The other seven actors must still count zero, which shows that the new actions were entered
    // for this node alone.
    for (Actor* a : actors) EXPECT_EQ(a->numberOfRunningActions(), a == off ? 1u : 0u);
    off->release();
}

// Actions made on one thread may die on another; each thread's kept memory
// serves its own later actions.
TEST_F(CoreTest, ActionsMadeAndFreedOnOtherThreads) {
    std::vector<Action*> made;
    for (int i = 0; i < 200; ++i) {
        Action* a = i % 2 ? static_cast<Action*>(DelayTime::create(1.f)) : MoveBy::create(1.f, Point(1, 1));
        a->retain();
        made.push_back(a);
    }
    std::thread other([&] {
        for (Action* a : made) a->release();
        // Kept here now: more made and freed on this thread.
        for (int round = 0; round < 3; ++round) {
            std::vector<Action*> mine;
            // Made with new and not create, so the release below drops the one reference and frees
            // the action on this thread.
            for (int i = 0; i < 300; ++i) mine.push_back(new DelayTime());
            for (Action* a : mine) a->release();
        }
    });
    // Nothing on the main thread touches the actions until the other thread has finished with
    // them.
    other.join();
    made.clear();
    AutoreleasePool::drain();
    // And the main thread's own lists still serve.
    Sequence* s = Sequence::create(DelayTime::create(0.1f), Hide::create());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->size(), 2u);
}
