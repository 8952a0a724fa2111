#include "engine/Scheduler.h"
#include "tests/engine/core_fixture.h"

using namespace eng;

namespace {

// A timer target that is not a node.
class Pump : public Ref {
public:
    std::vector<int64_t> calls;
    std::vector<float> dts;
    void tick(float dt) {
        calls.push_back(Clock::nowMicros() - et::kTestEpochMicros);
        dts.push_back(dt);
    }
};

class Ticker : public Recorder {
public:
    ENG_CREATE_FUNC(Ticker)
    int aCalls = 0, bCalls = 0, onceCalls = 0;
    int64_t onceAt = -1;
    void a(float) {
        ++aCalls;
        unschedule(schedule_selector(Ticker::a));
        unschedule(schedule_selector(Ticker::b));
    }
    void b(float) { ++bCalls; }
    void once(float) {
        ++onceCalls;
        onceAt = Clock::nowMicros() - et::kTestEpochMicros;
    }
    void schedulesOnce(float) {
        scheduleOnce(schedule_selector(Ticker::once), 0);
    }
    void reschedulesItself(float) {
        ++aCalls;
        schedule(schedule_selector(Ticker::reschedulesItself), 0.5f);
    }
    int prio = 0;
    void update(float) override { if (log) log->push_back("u" + std::to_string(prio)); }
};

}  // namespace

TEST_F(CoreTest, IntervalTimerStaysOnItsGridUnderUnevenSteps) {
    Scene* scene = runScene();
    Ticker* t = Ticker::create();
    scene->addChild(t);
    t->schedule(schedule_selector(Ticker::tick), 0.25f);
    // Steps of 70 ms, 130 ms, 10 ms, ... : calls land in the first frame at
    // or after each multiple of 250 ms, never drifting.
    const int64_t steps[] = {70000, 130000, 10000, 90000, 200000, 30000, 250000, 20000};
    for (int64_t s : steps) Director::getInstance()->stepMicros(s);
    // Totals: 70,200,210,300,500,530,780,800 ms.
    EXPECT_EQ(t->ticks, (std::vector<int64_t>{300000, 500000, 780000}));
}

TEST_F(CoreTest, DelayAndRepeatCountCalls) {
    Scene* scene = runScene();
    Ticker* t = Ticker::create();
    scene->addChild(t);
    // First call after 0.5 s, then two repeats every 0.2 s.
    t->schedule(schedule_selector(Ticker::tick), 0.2f, 2, 0.5f);
    et::advance(2.f, 0.05f);
    EXPECT_EQ(t->ticks, (std::vector<int64_t>{500000, 700000, 900000}));
    EXPECT_FALSE(t->isScheduled(schedule_selector(Ticker::tick)));
}

TEST_F(CoreTest, ScheduleOnceZeroRunsNextFrameNotInTheCurrentOne) {
    Scene* scene = runScene();
    Ticker* t = Ticker::create();
    scene->addChild(t);
    // From outside a frame (an event handler): the next frame.
    t->scheduleOnce(schedule_selector(Ticker::once), 0);
    EXPECT_EQ(t->onceCalls, 0);
    et::frame(0.016f);
    EXPECT_EQ(t->onceCalls, 1);
    EXPECT_EQ(t->onceAt, 16000);
    // From inside a timer call: not in the same pass, but in the next frame.
    t->scheduleOnce(schedule_selector(Ticker::schedulesOnce), 0);
    et::frame(0.016f);
    EXPECT_EQ(t->onceCalls, 1);
    et::frame(0.016f);
    EXPECT_EQ(t->onceCalls, 2);
    et::advance(1.f);
    EXPECT_EQ(t->onceCalls, 2);
}

TEST_F(CoreTest, UnscheduleFromInsideACallback) {
    Scene* scene = runScene();
    Ticker* t = Ticker::create();
    scene->addChild(t);
    // a unschedules itself and b, which comes later in the same pass.
    t->schedule(schedule_selector(Ticker::a), 0.1f);
    t->schedule(schedule_selector(Ticker::b), 0.1f);
    et::advance(1.f, 0.1f);
    EXPECT_EQ(t->aCalls, 1);
    EXPECT_EQ(t->bCalls, 0);
    EXPECT_EQ(Director::getInstance()->getScheduler()->timerCount(t), 0u);
}

TEST_F(CoreTest, SchedulingAgainUpdatesInsteadOfDoubling) {
    Scene* scene = runScene();
    Ticker* t = Ticker::create();
    scene->addChild(t);
    t->schedule(schedule_selector(Ticker::tick), 0.1f);
    t->schedule(schedule_selector(Ticker::tick), 0.5f);
    et::advance(1.f, 0.1f);
    EXPECT_EQ(t->ticks, (std::vector<int64_t>{500000, 1000000}));
    EXPECT_EQ(Director::getInstance()->getScheduler()->timerCount(t), 1u);

    // Rescheduling from inside its own call keeps one live timer.
    t->schedule(schedule_selector(Ticker::reschedulesItself), 0.5f);
    et::advance(1.5f, 0.1f);
    EXPECT_EQ(t->aCalls, 3);
}

TEST_F(CoreTest, NodeTimersPauseOffSceneAndResumeOnEnter) {
    Ticker* t = Ticker::create();
    t->retain();
    t->schedule(schedule_selector(Ticker::tick), 0.1f);
    et::advance(0.5f, 0.1f);
    EXPECT_TRUE(t->ticks.empty());  // never entered: paused
    Scene* scene = runScene();
    scene->addChild(t);
    et::advance(0.2f, 0.1f);
    EXPECT_EQ(t->ticks, (std::vector<int64_t>{600000, 700000}));
    t->removeFromParentAndCleanup(false);
    et::advance(0.5f, 0.1f);
    EXPECT_EQ(t->ticks.size(), 2u);
    t->release();
}

TEST_F(CoreTest, NonNodeTargetTimersRunUnpausedAndGetElapsedTime) {
    Pump pump;
    Scheduler* s = Director::getInstance()->getScheduler();
    s->scheduleSelector(schedule_selector(Pump::tick), &pump, 0.f, false);
    et::advanceMicros(50000, 20000);
    EXPECT_EQ(pump.calls, (std::vector<int64_t>{20000, 40000, 50000}));
    EXPECT_FLOAT_EQ(pump.dts.back(), 0.01f);
    s->unscheduleAllForTarget(&pump);
    et::advance(0.1f);
    EXPECT_EQ(pump.calls.size(), 3u);
    EXPECT_EQ(pump.getReferenceCount(), 1u);
}

TEST_F(CoreTest, UpdatesRunByPriorityBeforeTimers) {

    Scene* scene = runScene();
    Ticker* late = Ticker::create();
    Ticker* early = Ticker::create();
    Ticker* mid = Ticker::create();
    late->prio = 5;
    early->prio = -3;
    mid->prio = 0;
    for (Ticker* t : {late, early, mid}) {
        t->log = &log;
        scene->addChild(t);
        t->scheduleUpdateWithPriority(t->prio);
    }
    log.clear();
    et::frame(0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"u-3", "u0", "u5"}));
    late->unscheduleUpdate();
    log.clear();
    et::frame(0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"u-3", "u0"}));
}

TEST_F(CoreTest, TimerTargetMayRemoveItselfDuringItsCall) {
    // The node removes itself with cleanup from its own timer; the
    // scheduler keeps it alive until the call returns.
    class SelfRemover : public Node {
    public:
        ENG_CREATE_FUNC(SelfRemover)
        void go(float) { removeFromParent(); }
    };
    Scene* scene = runScene();
    auto* n = SelfRemover::create();
    scene->addChild(n);
    n->scheduleOnce(schedule_selector(SelfRemover::go), 0.1f);
    et::advance(0.3f, 0.1f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// ---- the pause marks' set ----------------------------------------------------

#include <random>
#include <set>

#include "engine/PtrSet.h"

// Against std::set over random inserts and erases of pointers that collide
// in the table (aligned, close together), across growth and wrap-around.
TEST(PtrSetTest, MatchesAModelSet) {
    std::vector<char> pool(4096);
    std::mt19937 rng(7);
    PtrSet set;
    std::set<const void*> model;
    for (int round = 0; round < 20000; ++round) {
        const void* p = pool.data() + 8 * (rng() % (round < 10000 ? 64 : 512));
        if (rng() % 3 == 0) {
            EXPECT_EQ(set.erase(p), model.erase(p) == 1);
        } else {
            EXPECT_EQ(set.insert(p), model.insert(p).second);
        }
        ASSERT_EQ(set.size(), model.size());
        if (round % 97 == 0)
            for (int i = 0; i < 512; ++i) {
                const void* q = pool.data() + 8 * i;
                ASSERT_EQ(set.contains(q), model.count(q) == 1) << "round " << round << " slot " << i;
            }
    }
    EXPECT_FALSE(set.insert(nullptr));
    EXPECT_FALSE(set.contains(nullptr));
    set.clear();
    EXPECT_TRUE(set.empty());
    EXPECT_FALSE(set.contains(pool.data()));
}
