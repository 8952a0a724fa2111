/*
 * Checks the node tree: when nodes are freed, how children are ordered, which adds are refused,
 * how enter and exit pass through a subtree, and how points convert between node and world space.
 * Counted and FailingInit keep their counts in statics, so lifetimes can be checked after the
 * objects are gone. Tests of structure and geometry use loose nodes, while those about timers,
 * actions or lifecycle put them under a running scene, which is what enters them.
 */
#include <cmath>

#include "engine/ActionInterval.h"
#include "engine/Scheduler.h"
#include "tests/engine/core_fixture.h"

using namespace eng;

namespace {

class Counted : public Node {
public:
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};
int Counted::alive = 0;

// Its init() fails, which lets a test see what create() does with an object that is already
// constructed.
class FailingInit : public Node {
public:
    static int destroyed;
    ~FailingInit() override { ++destroyed; }
    bool init() override { return false; }
    ENG_CREATE_FUNC(FailingInit)
};
int FailingInit::destroyed = 0;

// Lists the children's tags in stored order, so a whole ordering can be compared at once.
std::vector<int> tagsOf(const Node* n) {
    std::vector<int> v;
    for (const Node* c : n->getChildren()) v.push_back(c->getTag());
    return v;
}

}  // namespace

TEST_F(CoreTest, CreateAutoreleasesAndPoolDrainFrees) {
    Counted::alive = 0;
    Counted* kept = createWithInit<Counted>();
    Counted* dropped = createWithInit<Counted>();
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(AutoreleasePool::contains(kept));
    // Must come before the frame: the pool gives up its reference there, and without this one kept
    // would be freed just like dropped.
    kept->retain();
    EXPECT_EQ(Counted::alive, 2);
    et::frame();  // drains the pool
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    (void)dropped;
    kept->release();
    EXPECT_EQ(Counted::alive, 0);

    FailingInit::destroyed = 0;
    EXPECT_EQ(FailingInit::create(), nullptr);
    // The failed object is destroyed inside create(), without waiting for a frame to drain the
    // pool.
    EXPECT_EQ(FailingInit::destroyed, 1);
}

TEST_F(CoreTest, ChildrenOrderedByZThenArrival) {
    Node* root = Node::create();
    root->addChild(Node::create(), 1, 10);
    root->addChild(Node::create(), 0, 20);
    root->addChild(Node::create(), 1, 30);
    root->addChild(Node::create(), -1, 40);
    // The z values are 1, 0, 1, -1 in order of adding. 10 and 30 share z 1 and keep their order of
    // arrival.
    EXPECT_EQ(tagsOf(root), (std::vector<int>{40, 20, 10, 30}));

    // Reordering to an existing z puts the child after the ones already there.
    root->reorderChild(root->getChildByTag(40), 1);
    EXPECT_EQ(tagsOf(root), (std::vector<int>{20, 10, 30, 40}));
    // Changing z on the child itself re-sorts the parent's list too: 30 leaves z 1 and lands
    // behind 20, which was already at 0.
    root->getChildByTag(30)->setZOrder(0);
    EXPECT_EQ(tagsOf(root), (std::vector<int>{20, 30, 10, 40}));
    EXPECT_EQ(root->getChildByTag(99), nullptr);
}

TEST_F(CoreTest, AddingAChildTwiceIsRefused) {
    et::LogCapture logs;
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    // The child stays with its first parent; it is not moved over.
    b->addChild(child);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    a->addChild(nullptr);
    EXPECT_EQ(logs.count("addChild"), 2u);
}

// A node under its own child would loop the tree walks and never be freed.
TEST_F(CoreTest, AddingAnAncestorAsAChildIsRefused) {
    et::LogCapture logs;
    Node* top = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    top->addChild(mid);
    mid->addChild(leaf);
    // top has no parent, so the rule against adding a child twice cannot be what stops this; it
    // takes a look up the ancestors.
    leaf->addChild(top);
    mid->addChild(mid);
    EXPECT_EQ(top->getParent(), nullptr);
    EXPECT_EQ(leaf->getChildrenCount(), 0u);
    EXPECT_EQ(mid->getChildrenCount(), 1u);
    EXPECT_EQ(logs.count("addChild"), 2u);
}

TEST_F(CoreTest, RemoveWithAndWithoutCleanup) {
    Scene* scene = runScene();
    Recorder* child = Recorder::create();
    scene->addChild(child, 0, 5);
    // Keeps the child alive while it has no parent; the release at the end of the test matches it.
    child->retain();
    child->schedule(schedule_selector(Recorder::tick), 0.1f);
    child->runAction(MoveBy::create(1.f, Point(10, 0)));

    // Without cleanup: timers and actions survive and resume on re-adding.
    child->removeFromParentAndCleanup(false);
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->numberOfRunningActions(), 1u);
    et::advance(0.5f, 0.1f);
    EXPECT_TRUE(child->ticks.empty());
    // Added without a tag, the child keeps its old tag 5, which the removal by tag below depends
    // on.
    scene->addChild(child);
    et::advance(0.1f, 0.1f);
    EXPECT_EQ(child->ticks.size(), 1u);

    // With cleanup: both are gone.
    scene->removeChildByTag(5, true);
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled(schedule_selector(Recorder::tick)));
    // The references of the scene and the pool are gone, so only the test's own is left.
    EXPECT_EQ(child->getReferenceCount(), 1u);
    child->release();
}

TEST_F(CoreTest, EnterAndExitReachTheWholeSubtree) {

    Recorder* parent = Recorder::create();
    Recorder* kid = Recorder::create();
    parent->log = kid->log = &log;
    parent->name = "p";
    kid->name = "k";
    parent->addChild(kid);
    Scene* scene = runScene();
    // The scene is already running, so adding the parent enters the whole subtree at once, without
    // a frame.
    scene->addChild(parent);
    EXPECT_TRUE(kid->isRunning());
    scene->removeAllChildren();
    EXPECT_FALSE(kid->isRunning());
    // Recorder notes after the base call on the way in and before it on the way out.
    EXPECT_EQ(log, (std::vector<std::string>{"k:enter", "p:enter", "k:enterDone", "p:enterDone", "p:exitStart",
                                             "k:exitStart", "p:exit", "k:exit"}));
}

TEST_F(CoreTest, SpaceConversionsFollowTheTransforms) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2.f);
    Node* child = Node::create();
    child->setContentSize(Size(40, 20));
    child->setAnchorPoint(Point(0.5f, 0.5f));
    child->setPosition(10, 10);
    parent->addChild(child);

    // The child's centre sits at its position inside the parent.
    Point world = child->convertToWorldSpace(Point(20, 10));
    // The child's centre is at (10, 10) in the parent, which doubles and shifts it: 100 + 2 * 10 =
    // 120 and 50 + 2 * 10 = 70.
    EXPECT_FLOAT_EQ(world.x, 120.f);
    EXPECT_FLOAT_EQ(world.y, 70.f);
    Point back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 20.f, 1e-4);
    EXPECT_NEAR(back.y, 10.f, 1e-4);
    // The AR form measures from the anchor point, here the centre, so the same world point comes
    // out as (0, 0).
    EXPECT_EQ(child->convertToNodeSpaceAR(world), Point(0, 0));
    // The box is in the parent's space, before the parent's scale: 10 - 40/2 = -10 and 10 - 20/2 =
    // 0.
    EXPECT_EQ(child->boundingBox(), Rect(-10, 0, 40, 20));

    // Rotation is clockwise in degrees.
    child->setRotation(90.f);
    // A quarter turn clockwise takes (10, 0) to (0, -10). That is (10, 0) in the parent and (120,
    // 50) in the world.
    Point r = child->convertToWorldSpaceAR(Point(10, 0));
    EXPECT_NEAR(r.x, 120.f, 1e-3);
    EXPECT_NEAR(r.y, 50.f, 1e-3);
    Rect box = child->boundingBox();
    EXPECT_NEAR(box.size.width, 20.f, 1e-3);
    EXPECT_NEAR(box.size.height, 40.f, 1e-3);
}

TEST_F(CoreTest, RectAndTransformHelpers) {
    Rect r(0, 0, 10, 10);
    // Edges count as inside, so rectangles that only share a corner intersect as well.
    EXPECT_TRUE(r.containsPoint(Point(10, 10)));
    EXPECT_FALSE(r.containsPoint(Point(10.1f, 5)));
    EXPECT_TRUE(r.intersectsRect(Rect(10, 10, 5, 5)));
    EXPECT_FALSE(r.intersectsRect(Rect(11, 0, 5, 5)));
    // The step added last acts on the point first: (1, 1) scales to (2, 3) and then moves to (7,
    // 3). The other order would give (12, 3).
    AffineTransform t = AffineTransformScale(AffineTransformTranslate(AffineTransform::IDENTITY, 5, 0), 2, 3);
    Point p = PointApplyAffineTransform(Point(1, 1), t);
    EXPECT_EQ(p, Point(7, 3));
    EXPECT_EQ(PointApplyAffineTransform(p, AffineTransformInvert(t)), Point(1, 1));
    // A singular transform inverts to the identity rather than to infinities.
    EXPECT_TRUE(AffineTransformEqualToTransform(AffineTransformInvert(AffineTransformScale(t, 0, 1)),
                                                AffineTransform::IDENTITY));
}
