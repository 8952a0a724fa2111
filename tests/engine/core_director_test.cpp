/*
 * Runs the Director frame by frame and checks the order of work inside a step, when scene changes
 * take effect, and what stopping, looping and resetting do. NamedScene and StepProbe write short
 * words into the fixture's log, and the tests compare that list whole, so an extra call fails like
 * a missing one. Replacing, pushing and popping are only requests until the next step, hence the
 * pattern of asking, calling et::frame() and then looking. A plain et::frame() adds no time to the
 * test clock; et::advance() and et::frame(seconds) do.
 */
#include <atomic>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Scheduler.h"
#include "engine/TaskQueue.h"
#include "engine/Transition.h"
#include "tests/engine/core_fixture.h"

using namespace eng;

namespace {

// A scene that notes its lifecycle into a shared list.
class NamedScene : public Scene {
public:
    ENG_CREATE_FUNC(NamedScene)
    std::vector<std::string>* log = nullptr;
    std::string name;
    // create() takes no arguments, so log and name are filled in afterwards. Both must be set
    // before the scene is entered, because note() uses log without a null check.
    static NamedScene* make(std::vector<std::string>* log, const std::string& name) {
        NamedScene* s = create();
        s->log = log;
        s->name = name;
        return s;
    }
    void note(const std::string& w) { log->push_back(name + ":" + w); }
    // Enter notes follow the base call and exit notes come before it. As the base call reaches the
    // children, a scene's own note comes after theirs on the way in and ahead of theirs on the way
    // out.
    void onEnter() override { Scene::onEnter(); note("enter"); }
    void onEnterTransitionDidFinish() override { Scene::onEnterTransitionDidFinish(); note("enterDone"); }
    void onExitTransitionDidStart() override { note("exitStart"); Scene::onExitTransitionDidStart(); }
    void onExit() override { note("exit"); Scene::onExit(); }
};

class StepProbe : public Node {
public:
    ENG_CREATE_FUNC(StepProbe)
    std::vector<std::string>* log = nullptr;
    // Static so that it can be read after the object is gone. It keeps its value between tests, so
    // a test sets it to 0 first.
    static int destroyed;
    ~StepProbe() override { ++destroyed; }
    void update(float) override { log->push_back("update"); }
    void timer(float) { log->push_back("timer"); }
    void action() { log->push_back("action"); }
};
int StepProbe::destroyed = 0;

// Records the delegate calls and ties the animation to them: going to the background stops it,
// coming back starts it.
class App : public ApplicationDelegate {
public:
    std::vector<std::string> calls;
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        return true;
    }
    void applicationDidEnterBackground() override {
        calls.push_back("background");
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        calls.push_back("foreground");
        Director::getInstance()->startAnimation();
    }
};

}  // namespace

// The tasks are posted last but logged first, so the order comes from the step itself and not from
// the order of the set-up calls.
TEST_F(CoreTest, StepRunsTasksUpdatesTimersActionsThenDrains) {

    Scene* scene = runScene();
    StepProbe::destroyed = 0;
    StepProbe* p = StepProbe::create();
    p->log = &log;
    scene->addChild(p);
    p->scheduleUpdate();
    // A delay of 0 makes the one-shot timer due in the very first step, the same one that runs
    // update and the action.
    p->scheduleOnce(schedule_selector(StepProbe::timer), 0);
    p->runAction(CallFunc::create(p, callfunc_selector(StepProbe::action)));
    MainThreadQueue::post([&] { log.push_back("task"); });
    // An object autoreleased during the frame dies at the frame's end.
    MainThreadQueue::post([&] {
        StepProbe::create();
        log.push_back(StepProbe::destroyed == 0 ? "alive" : "dead");
    });
    Director::getInstance()->stepMicros(16667);
    EXPECT_EQ(log, (std::vector<std::string>{"task", "alive", "update", "timer", "action"}));
    // The one destroyed is the probe made inside the task, which nobody retained. p lives on
    // because the scene holds it.
    EXPECT_EQ(StepProbe::destroyed, 1);
    EXPECT_EQ(sinceEpoch(), 16667);
}

TEST_F(CoreTest, ReplacePushPopOrderWithoutTransition) {

    Director* d = Director::getInstance();
    // The first scene is entered at once, without a step, unlike the changes asked for below.
    d->runWithScene(NamedScene::make(&log, "a"));
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:enterDone"}));

    log.clear();
    d->replaceScene(NamedScene::make(&log, "b"));
    EXPECT_TRUE(log.empty());  // takes effect in the next step
    et::frame();
    // Without a transition the old scene has left completely before the new one is entered.
    EXPECT_EQ(log, (std::vector<std::string>{"a:exitStart", "a:exit", "b:enter", "b:enterDone"}));

    log.clear();
    d->pushScene(NamedScene::make(&log, "c"));
    et::frame();
    // b has been exited but stays on the stack under c, so two scenes are counted and the pop can
    // enter b again.
    EXPECT_EQ(d->getSceneCount(), 2u);
    d->popScene();
    et::frame();
    EXPECT_EQ(log, (std::vector<std::string>{"b:exitStart", "b:exit", "c:enter", "c:enterDone", "c:exitStart",
                                             "c:exit", "b:enter", "b:enterDone"}));
    EXPECT_EQ(static_cast<NamedScene*>(d->getRunningScene())->name, "b");

}

// Two back presses in one frame over a pushed scene: the first pop acts, the
// second would pop the last scene and is refused; the run goes on.
TEST_F(CoreTest, PopOfTheLastSceneIsRefused) {
    Director* d = Director::getInstance();
    d->runWithScene(NamedScene::make(&log, "a"));
    d->pushScene(NamedScene::make(&log, "b"));
    et::frame();
    log.clear();
    et::LogCapture cap;
    d->popScene();
    // Both pops are asked for before any step. The first takes the stack from two scenes to one,
    // which leaves the second nothing it may remove.
    d->popScene();
    et::frame();
    EXPECT_EQ(log, (std::vector<std::string>{"b:exitStart", "b:exit", "a:enter", "a:enterDone"}));
    EXPECT_EQ(d->getSceneCount(), 1u);
    EXPECT_EQ(static_cast<NamedScene*>(d->getRunningScene())->name, "a");
    EXPECT_TRUE(cap.containsAt(LogPriority::Error, "the last scene is not popped"));
    // One more step shows that the refused pop left nothing waiting that would end the scene
    // later.
    et::frame();
    EXPECT_TRUE(d->getRunningScene()->isRunning());
}

TEST_F(CoreTest, PopSeveralAndPopToRootSkipTheScenesBetween) {
    Director* d = Director::getInstance();
    d->runWithScene(NamedScene::make(&log, "a"));
    for (const char* n : {"b", "c", "d"}) {
        d->pushScene(NamedScene::make(&log, n));
        // A step after each push lets every scene really enter, so the stack is a, b, c, d before
        // the pops.
        et::frame();
    }
    log.clear();
    d->popScenes(2);
    et::frame();
    // c is not entered on the way down.
    EXPECT_EQ(log, (std::vector<std::string>{"d:exitStart", "d:exit", "b:enter", "b:enterDone"}));
    EXPECT_EQ(d->getSceneCount(), 2u);

    d->pushScene(NamedScene::make(&log, "e"));
    et::frame();
    log.clear();
    // The stack is a, b, e here. b is dropped without a note, since it was already exited when e
    // was pushed over it.
    d->popToRootScene();
    et::frame();
    EXPECT_EQ(log, (std::vector<std::string>{"e:exitStart", "e:exit", "a:enter", "a:enterDone"}));
    EXPECT_EQ(d->getSceneCount(), 1u);

    // More than there are: down to the first scene, with a warning.
    d->pushScene(NamedScene::make(&log, "f"));
    et::frame();
    et::LogCapture cap;
    // The stack is a, f, so only one scene lies above the first and the 5 is cut down to 1.
    d->popScenes(5);
    d->popToRootScene();  // already at the root: nothing, quietly
    et::frame();
    EXPECT_EQ(d->getSceneCount(), 1u);
    EXPECT_EQ(static_cast<NamedScene*>(d->getRunningScene())->name, "a");
    EXPECT_TRUE(cap.contains("5 asked, 1 above the first scene"));
    EXPECT_FALSE(cap.contains("the last scene is not popped"));
}

TEST_F(CoreTest, PushedOverSceneKeepsItsTimersPausedUntilPopped) {
    Director* d = Director::getInstance();
    Scene* base = runScene();
    Recorder* r = Recorder::create();
    base->addChild(r);
    r->schedule(schedule_selector(Recorder::tick), 0.1f);
    d->pushScene(Scene::create());
    et::frame();
    // Five intervals of 0.1 s pass under the pushed scene without a tick.
    et::advance(0.5f, 0.1f);
    EXPECT_TRUE(r->ticks.empty());
    d->popScene();
    et::frame();
    et::advance(0.1f, 0.1f);
    // One tick and not six: the time spent covered is not made up after the pop.
    EXPECT_EQ(r->ticks.size(), 1u);
}

TEST_F(CoreTest, TransitionEnterExitOrderAndDuration) {

    Director* d = Director::getInstance();
    d->runWithScene(NamedScene::make(&log, "a"));
    log.clear();
    NamedScene* b = NamedScene::make(&log, "b");
    d->replaceScene(TransitionMoveInL::create(0.3f, b));
    et::frame(0.1f);
    // Both scenes are entered while the transition runs. a has only been told that its exit began,
    // and its onExit waits for the end.
    EXPECT_EQ(log, (std::vector<std::string>{"a:exitStart", "b:enter"}));
    EXPECT_EQ(b->getPosition(), Point(-960, 0));  // starts off the left side
    et::advance(0.2f, 0.1f);
    EXPECT_EQ(log.size(), 2u);
    // The first frame only placed b at -960, so 0.2 s of the 0.3 s have run: -960 + 960 * 2/3 =
    // -320.
    EXPECT_EQ(b->getPositionX(), -320.f);
    et::frame(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:exitStart", "b:enter", "a:exit", "b:enterDone"}));
    EXPECT_EQ(d->getRunningScene(), b);
    EXPECT_EQ(b->getPosition(), Point(0, 0));
    EXPECT_EQ(d->getSceneCount(), 1u);

    // A change asked for during a transition waits for its end.
    log.clear();
    NamedScene* c = NamedScene::make(&log, "c");
    d->replaceScene(TransitionMoveInB::create(0.2f, c));
    // Asked for before the transition to c has even started. c is still not skipped: it gets its
    // full enter and enterDone, and then e replaces it.
    d->replaceScene(NamedScene::make(&log, "e"));
    et::advance(0.5f, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"b:exitStart", "c:enter", "b:exit", "c:enterDone", "c:exitStart",
                                             "c:exit", "e:enter", "e:enterDone"}));
}

TEST_F(CoreTest, StoppedAnimationOnlyMovesTheClock) {
    App app;
    Director* d = Director::getInstance();
    d->setApplicationDelegate(&app);
    EXPECT_TRUE(d->launch());
    Scene* scene = runScene();
    Recorder* r = Recorder::create();
    scene->addChild(r);
    r->schedule(schedule_selector(Recorder::tick), 0.1f);
    d->enterBackground();
    d->enterBackground();  // a second one is ignored
    // Ten steps run while stopped. The clock gains the full 1000000 us, but the 0.1 s timer stays
    // still.
    et::advance(1.f, 0.1f);
    EXPECT_TRUE(r->ticks.empty());
    EXPECT_EQ(sinceEpoch(), 1000000);
    d->enterForeground();
    et::advance(0.1f, 0.1f);
    // The single tick falls one interval after the return, at 1000000 + 100000 us, so the missed
    // second is not caught up.
    EXPECT_EQ(r->ticks, (std::vector<int64_t>{1100000}));
    EXPECT_EQ(app.calls, (std::vector<std::string>{"launch", "background", "foreground"}));
}

TEST_F(CoreTest, ViewSettingsAndScreenToDesignConversion) {
    Director* d = Director::getInstance();
    EXPECT_EQ(d->getWinSize(), Size(960, 576));
    EXPECT_EQ(d->getResolutionPolicy(), ResolutionPolicy::ExactFit);
    d->setFrameSize(Size(1920, 1080));
    // Exact fit stretches each axis; screen y runs down.
    EXPECT_EQ(d->convertToGL(Point(1920, 0)), Point(960, 576));
    EXPECT_EQ(d->convertToGL(Point(960, 1080)), Point(480, 0));
    EXPECT_EQ(d->convertToUI(Point(480, 0)), Point(960, 1080));
    d->setAnimationInterval(1.0 / 60);
    EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 60);
    d->setAnimationInterval(0);  // refused
    EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 60);
}

TEST_F(CoreTest, MainLoopStepsWithRealTimeUntilBoundOrStop) {
    Director* d = Director::getInstance();
    d->setAnimationInterval(0.005);
    int64_t before = Clock::nowMicros();
    EXPECT_EQ(d->mainLoop(3, nullptr), 3u);
    // Three steps at 5000 us each have to take at least 15000 us.
    EXPECT_GE(Clock::nowMicros() - before, 15000);
    std::atomic<bool> stop{false};
    MainThreadQueue::post([&] { stop = true; });
    // With 0 as the bound only the flag ends the loop. The task sets it during the first step, so
    // exactly one step is counted.
    EXPECT_EQ(d->mainLoop(0, &stop), 1u);
}

TEST_F(CoreTest, ResetCoreEndsScenesAndRestoresTheClock) {

    Director::getInstance()->runWithScene(NamedScene::make(&log, "a"));
    et::advance(1.f);
    et::resetCore();
    EXPECT_EQ(log.back(), "a:exit");
    // peekInstance() does not create a Director, so it has to be checked before getInstance()
    // below makes a new one.
    EXPECT_EQ(Director::peekInstance(), nullptr);
    EXPECT_EQ(sinceEpoch(), 0);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
}

TEST_F(CoreTest, HarnessFindsNodesAndDumpsTheTree) {
    Scene* scene = runScene();
    Node* panel = Node::create();
    scene->addChild(panel, 0, 3);
    Node* button = Node::create();
    button->setVisible(false);
    panel->addChild(button, 2, 7);
    // A null root stands for the running scene. The path goes down one tag per level, and the
    // hidden button is still found.
    EXPECT_EQ(et::findByTagPath(nullptr, "3/7"), button);
    EXPECT_EQ(et::findByTagPath(nullptr, std::vector<int>{3, 8}), nullptr);
    EXPECT_EQ(et::findByTagPath(nullptr, "3/x"), nullptr);
    // Unlike the path, a single tag is searched for below the first level too: the button is a
    // grandchild of the scene.
    EXPECT_EQ(et::findByTag(nullptr, 7), button);
    // The dump indents two spaces per level, shows -1 for a tag not set, and adds "hidden" only to
    // the invisible node.
    EXPECT_EQ(et::dumpTree(),
              "Scene tag=-1 z=0 pos=(0,0) size=(960,576)\n"
              "  Node tag=3 z=0 pos=(0,0) size=(0,0)\n"
              "    Node tag=7 z=2 pos=(0,0) size=(0,0) hidden\n");
    et::LogCapture logs;
    ENG_LOG_ERROR("boom %d", 1);
    EXPECT_TRUE(logs.containsAt(LogPriority::Error, "boom 1"));
}
