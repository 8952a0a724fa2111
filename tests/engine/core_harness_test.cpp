// The test helpers and the touch faults the screens' tests lean on.
#include "engine/ActionInterval.h"
#include "engine/Menu.h"
#include "engine/Scheduler.h"
#include "engine/Transition.h"
#include "tests/engine/core_fixture.h"

using namespace eng;

namespace {

// Counts its menu clicks.
class Clicks : public Node {
public:
    ENG_CREATE_FUNC(Clicks)
    void onClick(Ref*) { ++count; }
    int count = 0;
};

// A menu of one 40x20 item centred on the menu's origin.
Menu* menuWithItem(Clicks* target, MenuItem** out = nullptr) {
    MenuItem* item = MenuItem::create(target, menu_selector(Clicks::onClick));
    item->setContentSize(Size(40, 20));
    item->setAnchorPoint(Point(0.5f, 0.5f));
    Menu* m = Menu::create(item);
    if (out) *out = item;
    return m;
}

// A layer that claims every touch at a priority, swallowing or not.
class Catcher : public Layer {
public:
    ENG_CREATE_FUNC(Catcher)
    static Catcher* make(int prio, bool swallow) {
        Catcher* c = create();
        c->setTouchPriority(prio);
        c->setSwallowsTouches(swallow);
        c->setTouchEnabled(true);
        return c;
    }
    bool ccTouchBegan(Touch*, Event*) override { return ++began, true; }
    int began = 0;
};

}  // namespace

TEST_F(CoreTest, TapNodeHitsTheCentreAndFailsWhenHiddenOrCovered) {
    Scene* s = runScene();
    Clicks* c = Clicks::create();
    s->addChild(c);
    MenuItem* item = nullptr;
    Menu* m = menuWithItem(c, &item);
    m->setPosition(Point(300, 200));
    s->addChild(m);
    et::frame();
    ASSERT_TRUE(et::tapNode(item));
    EXPECT_EQ(c->count, 1);

    m->setVisible(false);
    et::TapResult hidden = et::tapNode(item);
    EXPECT_FALSE(hidden);
    EXPECT_NE(hidden.error().find("hidden"), std::string::npos);
    m->setVisible(true);

    // A swallowing popup served before the menu covers it; the menu gets nothing.
    Catcher* popup = Catcher::make(-500, true);
    s->addChild(popup);
    et::TapResult covered = et::tapNode(item);
    EXPECT_FALSE(covered);
    EXPECT_NE(covered.error().find("covered by"), std::string::npos) << covered.error();
    EXPECT_EQ(c->count, 1);
    // A claimer that does not swallow (a scroll view) does not cover.
    popup->setSwallowsTouches(false);
    EXPECT_TRUE(et::tapNode(item));
    EXPECT_EQ(c->count, 2);

    Node* plain = Node::create();
    plain->setContentSize(Size(10, 10));
    s->addChild(plain);
    popup->removeFromParent();
    EXPECT_FALSE(et::tapNode(plain)) << "nothing of its branch takes touches";
    EXPECT_FALSE(et::tapNode(nullptr));
    EXPECT_FALSE(et::tapNode(Node::create())) << "not in the scene";
}

// Only the node tapped counts: not a swallowing ancestor, not another item of
// the same menu, not a layer around a plain node unless it is named.
TEST_F(CoreTest, TapNodeSucceedsOnlyWhenTheNodeTappedHandlesTheTouch) {
    Scene* s = runScene();
    Clicks* a = Clicks::create();
    Clicks* b = Clicks::create();
    s->addChild(a);
    s->addChild(b);
    Catcher* screen = Catcher::make(-310, true);
    s->addChild(screen);
    MenuItem* under = nullptr;
    Menu* m = menuWithItem(a, &under);
    m->setPosition(Point(300, 200));
    screen->addChild(m);
    et::frame();
    et::TapResult r = et::tapNode(under);
    EXPECT_FALSE(r) << "its own layer at -310 swallows before the menu";
    EXPECT_NE(r.error().find("covered by"), std::string::npos) << r.error();
    EXPECT_EQ(a->count, 0);
    EXPECT_EQ(screen->began, 1);

    // Two overlapping items: the one added later is hit.
    screen->removeFromParent();
    MenuItem* first = MenuItem::create(a, menu_selector(Clicks::onClick));
    MenuItem* second = MenuItem::create(b, menu_selector(Clicks::onClick));
    for (MenuItem* i : {first, second}) {
        i->setContentSize(Size(40, 20));
        i->setAnchorPoint(Point(0.5f, 0.5f));
    }
    second->setPosition(Point(10, 0));
    Menu* pair = Menu::createWithItems({first, second});
    pair->setPosition(Point(600, 400));
    s->addChild(pair);
    et::frame();
    ASSERT_EQ(pair->itemForTouch(et::centreOf(first)), second);
    r = et::tapNode(first);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error().find("would fire instead"), std::string::npos) << r.error();
    EXPECT_EQ(a->count + b->count, 0) << "the touch was cancelled";
    EXPECT_TRUE(et::tapNode(second));
    EXPECT_EQ(b->count, 1);

    // A sprite inside a layer that watches it: only with the layer named.
    Catcher* row = Catcher::make(-20, true);
    s->addChild(row);
    Node* card = Node::create();
    card->setContentSize(Size(30, 40));
    card->setPosition(Point(100, 450));
    row->addChild(card);
    et::frame();
    EXPECT_FALSE(et::tapNode(card));
    EXPECT_TRUE(et::tapNodeHandledBy(card, row));
    Catcher* cover = Catcher::make(-400, true);
    s->addChild(cover);
    EXPECT_FALSE(et::tapNodeHandledBy(card, row));
    EXPECT_EQ(row->began, 1);
}

// Items under scaled and rotated parents are hit where they are drawn.
TEST_F(CoreTest, MenuHitTestingThroughScaledAndRotatedParents) {
    Scene* s = runScene();
    Clicks* c = Clicks::create();
    s->addChild(c);
    Node* holder = Node::create();
    holder->setPosition(Point(480, 288));
    holder->setScale(2.f);
    holder->setRotation(90.f);  // clockwise
    s->addChild(holder);
    MenuItem* item = nullptr;
    Menu* m = menuWithItem(c, &item);
    m->setPosition(Point(30, 0));  // 60 points right before the turn, so 60 below after it
    holder->addChild(m);
    et::frame();
    EXPECT_EQ(et::centreOf(item), Point(480, 228));
    // The 40x20 item becomes 40 wide and 80 high on the screen.
    struct Case {
        Point p;
        bool hit;
    } cases[] = {{{480, 228}, true}, {{495, 190}, true}, {{495, 266}, true}, {{505, 228}, false},
                 {{480, 185}, false}, {{540, 288}, false}};
    int expected = 0;
    for (const Case& k : cases) {
        et::tap(k.p);
        expected += k.hit ? 1 : 0;
        EXPECT_EQ(c->count, expected) << k.p.x << "," << k.p.y;
    }
    EXPECT_TRUE(et::tapNode(item));
}

TEST_F(CoreTest, AMenuDisabledDuringAPressDoesNotFire) {
    Scene* s = runScene();
    Clicks* c = Clicks::create();
    s->addChild(c);
    MenuItem* item = nullptr;
    Menu* m = menuWithItem(c, &item);
    m->setPosition(Point(100, 100));
    s->addChild(m);
    et::frame();
    et::touchDown(Point(100, 100));
    EXPECT_TRUE(item->isSelected());
    m->setEnabled(false);
    EXPECT_FALSE(item->isSelected());
    et::touchUp(Point(100, 100));
    EXPECT_EQ(c->count, 0);
    m->setEnabled(true);
    et::tap(Point(100, 100));
    EXPECT_EQ(c->count, 1);
    // A cancelled press fires nothing either.
    et::touchDown(Point(100, 100));
    et::touchCancel(Point(100, 100));
    et::touchUp(Point(100, 100));
    EXPECT_EQ(c->count, 1);
}

TEST_F(CoreTest, OneActionInstanceRunsOnOneNodeOnly) {
    Scene* s = runScene();
    Node* a = Node::create();
    Node* b = Node::create();
    s->addChild(a);
    s->addChild(b);
    Action* move = MoveBy::create(1.f, Point(100, 0));
    RefGuard keep(move);
    a->runAction(move);
    et::LogCapture cap;
    b->runAction(move);
    EXPECT_TRUE(cap.containsAt(LogPriority::Error, "already running on another node"));
    EXPECT_EQ(b->numberOfRunningActions(), 0u);
    et::advance(1.f, 0.1f);
    EXPECT_EQ(a->getPositionX(), 100.f);
    EXPECT_EQ(b->getPositionX(), 0.f);
    b->runAction(move);  // free again once done
    EXPECT_EQ(b->numberOfRunningActions(), 1u);
}

TEST_F(CoreTest, ShownSceneIsTheIncomingOneDuringAMoveIn) {
    Director* d = Director::getInstance();
    Scene* a = runScene();
    EXPECT_EQ(et::shownScene(), a);
    EXPECT_EQ(et::shownScreen(), nullptr);
    Scene* b = Scene::create();
    Layer* screen = Layer::create();
    b->addChild(screen);
    d->replaceScene(TransitionMoveInR::create(0.3f, b));
    et::frame(0.1f);
    EXPECT_NE(d->getRunningScene(), b);
    EXPECT_EQ(et::shownScene(), b);
    EXPECT_EQ(et::shownScreenAs<Layer>(), screen);
    EXPECT_FALSE(et::tapNode(screen)) << "touches are off during the move";
    et::advance(0.3f, 0.1f);
    EXPECT_EQ(d->getRunningScene(), b);
    EXPECT_EQ(et::shownScene(), b);
}

TEST_F(CoreTest, AdvanceRefusesAStepLongerThanATimersInterval) {
    Scene* s = runScene();
    Recorder* r = Recorder::create();
    s->addChild(r);
    r->schedule(schedule_selector(Recorder::tick), 0.5f);
    et::frame();
    et::LogCapture cap;
    EXPECT_FALSE(et::advance(2.f, 1.f));
    EXPECT_TRUE(cap.containsAt(LogPriority::Error, "longer than a running timer's interval of 500000 us"));
    EXPECT_EQ(sinceEpoch(), 0) << "no time passed";
    EXPECT_TRUE(et::advance(2.f, 0.5f));
    EXPECT_EQ(r->ticks.size(), 4u);
    // A one-shot timer loses nothing to a long step.
    r->unschedule(schedule_selector(Recorder::tick));
    r->scheduleOnce(schedule_selector(Recorder::tick), 0.5f);
    EXPECT_TRUE(et::advance(2.f, 1.f));
    EXPECT_EQ(r->ticks.size(), 5u);
}
