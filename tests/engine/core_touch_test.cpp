/*
 * Checks how touches and the back key reach layers: priority order, swallowing, claiming, and
 * handlers that join, leave or move while a touch is being handed out. A Pad appends each touch
 * call it gets to a log, and a test compares that log with the expected sequence. Pads register on
 * entering the running scene, so a test sets them up, adds them to the scene from runScene and
 * then sends input through the et helpers. ViewPad keeps touch positions instead of a log, and
 * Mover changes its own priority in the middle of a touch.
 */
#include "engine/TouchDispatcher.h"
#include "engine/Transition.h"
#include "tests/engine/core_fixture.h"

using namespace eng;

namespace {

// A layer that notes every touch call as "<name>:<phase>".
class Pad : public Layer {
public:
    ENG_CREATE_FUNC(Pad)
    std::vector<std::string>* log = nullptr;
    std::string name;
    // The answer ccTouchBegan gives; a pad that answers false hears nothing more of that touch,
    // even if it is set to swallow.
    bool claim = true;
    bool removeSelfOnBegan = false;
    bool removeFromTreeOnEnded = false;
    Pad* removeOnBegan = nullptr;
    Pad* addOnBegan = nullptr;
    int backs = 0;
    // Shared by all pads in the program, so a test that checks it must set it to zero first.
    static int destroyed;
    ~Pad() override { ++destroyed; }

    // Fills in the log before touches are enabled, because note() writes through that pointer
    // unchecked. A pad made with plain create() has a null log and must not receive a touch until
    // one is set.
    static Pad* make(std::vector<std::string>* log, const std::string& name, int prio, bool swallow) {
        Pad* p = Pad::create();
        p->log = log;
        p->name = name;
        p->setTouchPriority(prio);
        p->setSwallowsTouches(swallow);
        p->setTouchEnabled(true);
        return p;
    }
    void note(const char* what) { log->push_back(name + ":" + what); }
    // Notes the call first, then changes the dispatcher's list, and gives the claim last. A pad
    // that removes itself therefore still claims, for a registration that is already gone.
    bool ccTouchBegan(Touch*, Event*) override {
        note("began");
        TouchDispatcher* td = Director::getInstance()->getTouchDispatcher();
        if (removeSelfOnBegan) td->removeDelegate(this);
        if (removeOnBegan) td->removeDelegate(removeOnBegan);
        // A priority of -1000 puts the added pad ahead of the others from the next touch on.
        if (addOnBegan) td->addTargetedDelegate(addOnBegan, -1000, true);
        return claim;
    }
    void ccTouchMoved(Touch*, Event*) override { note("moved"); }
    void ccTouchEnded(Touch*, Event*) override {
        note("ended");
        if (removeFromTreeOnEnded) {
            removeFromParent();
            // Still alive here: the dispatcher holds it during the call.
            note("after-remove");
        }
    }
    void ccTouchCancelled(Touch*, Event*) override { note("cancelled"); }
    void keyBackClicked() override { ++backs; }
};
int Pad::destroyed = 0;

}  // namespace

// The pads are added out of order to show that priority decides: top (-100) claims without
// swallowing, mid (0) claims and swallows, so low (100) hears nothing.
TEST_F(CoreTest, LowerPriorityFirstAndSwallowStopsTheRest) {

    Scene* scene = runScene();
    scene->addChild(Pad::make(&log, "mid", 0, true));
    scene->addChild(Pad::make(&log, "top", -100, false));  // claims, passes on
    scene->addChild(Pad::make(&log, "low", 100, true));
    et::tap(Point(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"top:began", "mid:began", "top:ended", "mid:ended"}));
}

TEST_F(CoreTest, OnlyClaimersGetMovedAndEnded) {

    Scene* scene = runScene();
    Pad* a = Pad::make(&log, "a", -10, true);
    // This pad swallows but does not claim, and b still gets the touch: swallowing takes effect
    // only together with a claim.
    a->claim = false;
    scene->addChild(a);
    scene->addChild(Pad::make(&log, "b", 0, true));
    et::drag(Point(0, 0), Point(50, 0), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "b:began", "b:moved", "b:moved", "b:ended"}));
    // A move or end without a began is dropped.
    log.clear();
    et::touchMove(Point(1, 1), 5);
    et::touchUp(Point(1, 1), 5);
    EXPECT_TRUE(log.empty());
}

TEST_F(CoreTest, EqualPrioritiesGoInRegistrationOrder) {

    Scene* scene = runScene();
    scene->addChild(Pad::make(&log, "first", 0, true));
    scene->addChild(Pad::make(&log, "second", 0, true));
    et::tap(Point());
    EXPECT_EQ(log.front(), "first:began");
}

TEST_F(CoreTest, HandlersChangedDuringDispatchAreHandledSafely) {

    Scene* scene = runScene();
    Pad* quitter = Pad::make(&log, "quitter", -10, false);
    quitter->removeSelfOnBegan = true;
    Pad* victim = Pad::make(&log, "victim", 10, false);
    Pad* remover = Pad::make(&log, "remover", 0, false);
    remover->removeOnBegan = victim;
    Pad* late = Pad::make(&log, "late", 0, false);
    // Undoes the enabling done in make(), so that entering the scene does not register this pad.
    // Its one registration then comes from the remover, in the middle of the first tap.
    late->setTouchEnabled(false);
    remover->addOnBegan = late;
    for (Pad* p : {quitter, victim, remover, late}) scene->addChild(p);

    et::tap(Point());
    // The quitter claimed before leaving, but gets no end; the victim is
    // skipped; the added handler waits for the next touch.
    EXPECT_EQ(log, (std::vector<std::string>{"quitter:began", "remover:began", "remover:ended"}));
    log.clear();
    // Otherwise the remover could add the same pad a second time.
    remover->addOnBegan = nullptr;
    et::tap(Point());
    EXPECT_EQ(log.front(), "late:began");
}

TEST_F(CoreTest, HandlerRemovingItselfFromTheTreeStaysAliveForItsCall) {

    Scene* scene = runScene();
    Pad::destroyed = 0;
    Pad* p = Pad::make(&log, "p", 0, true);
    p->removeFromTreeOnEnded = true;
    scene->addChild(p);
    et::frame();  // drain: the scene holds the only reference
    et::tap(Point());
    EXPECT_EQ(log, (std::vector<std::string>{"p:began", "p:ended", "p:after-remove"}));
    // The pad is gone as soon as the tap returns, so the dispatcher's hold ends with the call and
    // leaves no registration behind.
    EXPECT_EQ(Pad::destroyed, 1);
    EXPECT_EQ(Director::getInstance()->getTouchDispatcher()->delegateCount(), 0u);
}

TEST_F(CoreTest, LayersRegisterOnlyWhileInTheRunningScene) {

    TouchDispatcher* td = Director::getInstance()->getTouchDispatcher();
    Pad* p = Pad::make(&log, "p", -5, true);
    // Touches are already enabled here, yet the pad is not registered, because it has not entered
    // the running scene.
    EXPECT_FALSE(td->isRegistered(p));
    Scene* scene = runScene();
    scene->addChild(p);
    EXPECT_EQ(td->getPriority(p), -5);
    p->setTouchPriority(-7);
    EXPECT_EQ(td->getPriority(p), -7);
    p->removeFromParent();
    EXPECT_FALSE(td->isRegistered(p));
    EXPECT_EQ(td->getPriority(p), TouchDispatcher::kNotRegistered);
}

// Both layers have the keypad enabled; the popup, which entered later, takes the key alone. Once
// it is removed the key falls back to the screen, and with no keypad layer left pressBack returns
// false.
TEST_F(CoreTest, BackKeyGoesToTheLatestKeypadLayerOnly) {
    Scene* scene = runScene();
    Pad* screen = Pad::create();
    screen->setKeypadEnabled(true);
    scene->addChild(screen);
    Pad* popup = Pad::create();
    popup->setKeypadEnabled(true);
    screen->addChild(popup);
    EXPECT_TRUE(et::pressBack());
    EXPECT_EQ(popup->backs, 1);
    EXPECT_EQ(screen->backs, 0);
    popup->removeFromParent();
    EXPECT_TRUE(et::pressBack());
    EXPECT_EQ(screen->backs, 1);
    screen->setKeypadEnabled(false);
    EXPECT_FALSE(et::pressBack());
}

TEST_F(CoreTest, TouchesAreOffDuringATransition) {

    runScene();
    Scene* next = Scene::create();
    next->addChild(Pad::make(&log, "next", 0, true));
    Director::getInstance()->replaceScene(TransitionMoveInR::create(0.3f, next));
    et::frame(0.1f);
    // The transition lasts 0.3 s and only 0.1 s has passed, so this tap is dropped. The second one
    // comes after 0.4 s, when the scene has been replaced.
    et::tap(Point());
    EXPECT_TRUE(log.empty());
    et::advance(0.3f, 0.1f);
    et::tap(Point());
    EXPECT_EQ(log.front(), "next:began");
}

namespace {

// Notes where its touch was, in window coordinates.
class ViewPad : public Layer {
public:
    ENG_CREATE_FUNC(ViewPad)
    Point began, startAtEnd, previousAtEnd;
    bool ccTouchBegan(Touch* t, Event*) override {
        began = t->getLocationInView();
        return true;
    }
    void ccTouchEnded(Touch* t, Event*) override {
        startAtEnd = t->getStartLocationInView();
        previousAtEnd = t->getPreviousLocationInView();
    }
};

}  // namespace

TEST_F(CoreTest, TouchPointsInWindowCoordinates) {
    Director::getInstance()->setFrameSize(Size(1920, 1152));
    Scene* scene = runScene();
    ViewPad* pad = ViewPad::create();
    pad->setTouchEnabled(true);
    scene->addChild(pad);
    et::touchDown(Point(100, 76));   // design points, y up
    et::touchMove(Point(200, 176));
    et::touchUp(Point(300, 276));
    // Twice the design size; y runs down from the top.
    EXPECT_EQ(pad->began, Point(200, 1000));
    EXPECT_EQ(pad->startAtEnd, Point(200, 1000));
    // The previous point at the end is that of the move, not of the release: design (200, 176) in
    // a 960 by 576 design gives x = 2 * 200 = 400 and y = 2 * (576 - 176) = 800.
    EXPECT_EQ(pad->previousAtEnd, Point(400, 800));
}

namespace {

// Moves itself to another priority while it claims a touch.
class Mover : public Pad {
public:
    ENG_CREATE_FUNC(Mover)
    bool ccTouchBegan(Touch* t, Event* e) override {
        // Moves the pad from 0 to -10 while the dispatcher is still calling it, before the claim
        // is returned.
        setTouchPriority(getTouchPriority() - 10);
        return Pad::ccTouchBegan(t, e);
    }
};

}  // namespace

TEST_F(CoreTest, ClaimerThatChangesItsPriorityStillGetsItsTouch) {
    Scene* scene = runScene();
    Mover* m = Mover::create();
    m->log = &log;
    m->name = "m";
    m->setTouchEnabled(true);
    scene->addChild(m);
    et::touchDown(Point(1, 1));
    et::touchMove(Point(2, 2));
    et::touchUp(Point(3, 3));
    // A single "began" shows that the pad is not called again at its new place, and the later
    // calls show that its claim survived the move.
    EXPECT_EQ(log, (std::vector<std::string>{"m:began", "m:moved", "m:ended"}));
    EXPECT_EQ(Director::getInstance()->getTouchDispatcher()->getPriority(m), -10);
}
