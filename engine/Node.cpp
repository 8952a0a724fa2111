/*
 * Keeps a tree of nodes in which a parent holds one reference to each child in a list sorted by z,
 * and carries the enter, exit and cleanup calls down that tree. addChild and detachChild are the
 * two ends of a child's stay: they pair the retain with the release and, under a running parent,
 * the enter calls with the exit calls. m_running also decides whether new timers and actions start
 * paused; onEnter and onExit then resume and pause them through the director's scheduler and
 * action manager. Transforms are built afresh from the stored properties on each call.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/LayoutReader.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/TouchDispatcher.h"

namespace eng {

namespace {
// One counter for all parents, raised before use, so 0 is left to nodes that were never inserted.
uint64_t g_arrival = 0;

Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager* actions() { return Director::getInstance()->getActionManager(); }

// Calls f on each child as the list stands now, each kept alive through the
// walk: the calls may add or remove children.
template <typename F>
void forEachChildRetained(const std::vector<Node*>& children, F f) {
    if (children.empty()) return;
    // A few children are copied on the stack: entering and leaving the tree
    // walks every node, and most have no more.
    constexpr size_t kOnStack = 8;
    Node* few[kOnStack];
    std::vector<Node*> many;
    Node** kids = few;
    const size_t n = children.size();
    if (n <= kOnStack) {
        std::copy(children.begin(), children.end(), few);
    } else {
        many = children;
        kids = many.data();
    }
    // All are retained before the first call: a callback may remove a sibling that comes later in
    // the copy, and its pointer must still be valid when its turn comes.
    for (size_t i = 0; i < n; ++i) kids[i]->retain();
    for (size_t i = 0; i < n; ++i) f(kids[i]);
    for (size_t i = 0; i < n; ++i) kids[i]->release();
}
}  // namespace

Node::Node() = default;

Node::~Node() {
    // The director may already be gone when the last nodes die.
    if (Director* d = Director::peekInstance()) {
        d->getScheduler()->unscheduleAllForTarget(this);
        d->getActionManager()->removeAllActionsFromTarget(this);
    }
    for (Node* child : m_children) {
        // A child that someone else retains outlives this node and must not keep a pointer to it.
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
    ENG_SAFE_RELEASE(m_userObject);
    LayoutReader::forgetMemberName(this);
}

bool Node::init() { return true; }

// --- tree --------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->m_zOrder : 0, child ? child->m_tag : kInvalidTag); }

void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->m_tag : kInvalidTag); }

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        ENG_LOG_ERROR("addChild: null child");
        return;
    }
    if (child->m_parent) {
        ENG_LOG_ERROR("addChild: child already has a parent");
        return;
    }
    // Walks from this node up to the root, which catches both the node itself and an ancestor. A
    // loop in the tree would make the walks along m_parent run for ever.
    for (const Node* n = this; n; n = n->m_parent) {
        if (n == child) {
            ENG_LOG_ERROR("addChild: a node cannot go under itself");
            return;
        }
    }
    child->retain();
    child->m_tag = tag;
    insertChild(child, zOrder);
    // Set before the enter calls, so the child's callbacks can already reach their parent. Under a
    // parent that is not running nothing is called here; that parent's own onEnter enters the
    // child later.
    child->m_parent = this;
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// upper_bound finds the first child with a greater z, so the new one lands behind its equals: z 1
// put into 0, 1, 1, 2 goes to index 3. The list must already be sorted. Reference count and
// m_parent are left to the caller.
void Node::insertChild(Node* child, int z) {
    child->m_zOrder = z;
    child->m_orderOfArrival = ++g_arrival;
    auto pos = std::upper_bound(m_children.begin(), m_children.end(), z,
                                [](int zz, const Node* n) { return zz < n->m_zOrder; });
    m_children.insert(pos, child);
}

void Node::sortChildren() {
    std::stable_sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_zOrder != b->m_zOrder) return a->m_zOrder < b->m_zOrder;
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
}

Node* Node::getChildByTag(int tag) const {
    // Untagged children all carry kInvalidTag, so a search for it would return an arbitrary one of
    // them.
    if (tag == kInvalidTag) return nullptr;
    for (Node* c : m_children)
        if (c->m_tag == tag) return c;
    return nullptr;
}

void Node::detachChild(Node* child, bool cleanup) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    // Keep it alive through its own exit callbacks.
    RefGuard keep(child);
    // The exit calls come before the erase, while the child still has its parent and its place in
    // the list.
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // onExit may have changed the list.
    it = std::find(m_children.begin(), m_children.end(), child);
    // If a callback already removed the child, that inner call dropped the list's reference, and a
    // second release here would be one too many.
    if (it != m_children.end()) {
        m_children.erase(it);
        child->m_parent = nullptr;
        child->release();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->m_parent != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (!child) {
        ENG_LOG("removeChildByTag: no child with tag %d", tag);
        return;
    }
    removeChild(child, cleanup);
}

// Looks at the list again each round, so children added by exit callbacks go too. It calls
// detachChild directly, so an override of removeChild is not run.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!m_children.empty()) detachChild(m_children.back(), cleanup);
}

// The parent may hold the last reference, in which case this node is destroyed before the call
// returns. A caller that goes on using it must retain it first.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

// The list's reference moves with the pointer, so there is no retain, release, enter or exit. The
// child gets a new arrival number even at the same z: with A, B, C all at 0, reordering A to 0
// gives B, C, A.
void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->m_parent != this) return;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    m_children.erase(it);
    insertChild(child, zOrder);
}

// --- properties ----------------------------------------------------------------

void Node::setPosition(const Point& pos) { m_position = pos; }
void Node::setAnchorPoint(const Point& anchor) { m_anchorPoint = anchor; }
Point Node::getAnchorPointInPoints() const {
    return Point(m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height);
}
void Node::ignoreAnchorPointForPosition(bool ignore) { m_ignoreAnchor = ignore; }
void Node::setContentSize(const Size& size) { m_contentSize = size; }
// Writes both fields itself, so overrides of setScaleX and setScaleY are not called.
void Node::setScale(float s) { m_scaleX = m_scaleY = s; }
void Node::setScaleX(float s) { m_scaleX = s; }
void Node::setScaleY(float s) { m_scaleY = s; }
void Node::setRotation(float degrees) { m_rotation = degrees; }
void Node::setVisible(bool visible) { m_visible = visible; }
bool Node::isVisible() const { return m_visible; }
void Node::setOpacity(GLubyte opacity) { m_opacity = opacity; }
GLubyte Node::getOpacity() const { return m_opacity; }
void Node::setColor(const Color3B& color) { m_color = color; }
const Color3B& Node::getColor() const { return m_color; }
void Node::setFlipX(bool) {}
bool Node::isFlipX() const { return false; }
void Node::setFlipY(bool) {}
bool Node::isFlipY() const { return false; }

// The parent's list must stay sorted, so an attached node is moved by its parent. Without a parent
// the value is just kept, and addChild without a z uses it later.
void Node::setZOrder(int z) {
    if (m_parent) m_parent->reorderChild(this, z);
    else m_zOrder = z;
}

void Node::setUserObject(Ref* obj) {
    if (obj == m_userObject) return;
    // The new object is retained first because the old one may hold the last reference to it.
    ENG_SAFE_RETAIN(obj);
    ENG_SAFE_RELEASE(m_userObject);
    m_userObject = obj;
}

// --- geometry ------------------------------------------------------------------

AffineTransform Node::nodeToParentTransform() const {
    // A point is taken through these steps from last to first: moved by minus the anchor, scaled,
    // rotated, then placed. With position (300, 200), anchor (100, 50) in points and scale 2, the
    // node's corner lands at (100, 100); with m_ignoreAnchor set it lands at (200, 150).
    AffineTransform t = AffineTransformTranslate(AffineTransform::IDENTITY, m_position.x, m_position.y);
    Point anchor = getAnchorPointInPoints();
    if (m_ignoreAnchor) {
        // The position places the corner; rotation and scale still turn about the anchor.
        t = AffineTransformTranslate(t, anchor.x, anchor.y);
    }
    // The stored angle is in degrees clockwise, while the rotation takes radians
    // counter-clockwise, hence the minus: 90 becomes -pi/2.
    if (m_rotation != 0.f) t = AffineTransformRotate(t, -m_rotation * static_cast<float>(M_PI) / 180.f);
    if (m_scaleX != 1.f || m_scaleY != 1.f) t = AffineTransformScale(t, m_scaleX, m_scaleY);
    return AffineTransformTranslate(t, -anchor.x, -anchor.y);
}

AffineTransform Node::parentToNodeTransform() const { return AffineTransformInvert(nodeToParentTransform()); }

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // The node's own transform applies first, then that of each ancestor up to the root.
    for (const Node* p = m_parent; p; p = p->m_parent) t = AffineTransformConcat(t, p->nodeToParentTransform());
    return t;
}

// Needs a nonzero scale on the node and its ancestors: a transform that flattens an axis has no
// inverse.
AffineTransform Node::worldToNodeTransform() const { return AffineTransformInvert(nodeToWorldTransform()); }

Rect Node::boundingBox() const {
    return RectApplyAffineTransform(Rect(0, 0, m_contentSize.width, m_contentSize.height), nodeToParentTransform());
}

Point Node::convertToNodeSpace(const Point& p) const { return PointApplyAffineTransform(p, worldToNodeTransform()); }
Point Node::convertToWorldSpace(const Point& p) const { return PointApplyAffineTransform(p, nodeToWorldTransform()); }
// The anchor is taken off after the conversion, in the node's own units; convertToWorldSpaceAR
// adds it before converting, which makes the two inverse to each other.
Point Node::convertToNodeSpaceAR(const Point& p) const { return convertToNodeSpace(p) - getAnchorPointInPoints(); }
Point Node::convertToWorldSpaceAR(const Point& p) const { return convertToWorldSpace(p + getAnchorPointInPoints()); }

Point Node::convertTouchToNodeSpace(Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Point::ZERO;
}
Point Node::convertTouchToNodeSpaceAR(Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Point::ZERO;
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->m_parent)
        if (!n->isVisible()) return false;
    return true;
}

// --- lifecycle -----------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are entered, so a child added by a callback during the walk is
    // entered at once by addChild. The test on m_running below then keeps a child that was removed
    // and added again from entering twice.
    m_running = true;
    resumeSchedulerAndActions();
    forEachChildRetained(m_children, [this](Node* c) {
        if (c->m_parent == this && !c->m_running) c->onEnter();
    });
}

void Node::onEnterTransitionDidFinish() {
    forEachChildRetained(m_children, [this](Node* c) {
        if (c->m_parent == this) c->onEnterTransitionDidFinish();
    });
}

void Node::onExitTransitionDidStart() {
    forEachChildRetained(m_children, [this](Node* c) {
        if (c->m_parent == this) c->onExitTransitionDidStart();
    });
}

void Node::onExit() {
    pauseSchedulerAndActions();
    forEachChildRetained(m_children, [this](Node* c) {
        if (c->m_parent == this && c->m_running) c->onExit();
    });
    // Cleared after the walk, so a child that a callback removes before its turn still gets its
    // exit calls from detachChild; the walk then skips it, as its parent is gone.
    m_running = false;
}

// Removes timers and actions where onExit only pauses them. A child removed without cleanup
// therefore picks them up again when it is added back.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    forEachChildRetained(m_children, [](Node* c) { c->cleanup(); });
}

// --- timers --------------------------------------------------------------------

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    scheduler()->scheduleUpdateForTarget(this, priority, !m_running);
    // Lets a node schedule before it is in the scene: its target stays paused until onEnter
    // resumes it.
    if (!m_running) scheduler()->pauseTarget(this);
}

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdateForTarget(this); }

void Node::update(float) {}

void Node::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.f, kRepeatForever, 0.f); }

void Node::schedule(SEL_SCHEDULE selector, float interval) { schedule(selector, interval, kRepeatForever, 0.f); }

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay) {
    scheduler()->scheduleSelector(selector, this, interval, repeat, delay, !m_running);
    if (!m_running) scheduler()->pauseTarget(this);
}

// Repeat 0 means no calls after the first, so the interval does not matter.
void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.f, 0, delay); }

void Node::unschedule(SEL_SCHEDULE selector) { scheduler()->unscheduleSelector(selector, this); }

void Node::unscheduleAllSelectors() { scheduler()->unscheduleCallbacksForTarget(this); }

bool Node::isScheduled(SEL_SCHEDULE selector) const { return scheduler()->isScheduled(selector, this); }

void Node::pauseSchedulerAndActions() {
    scheduler()->pauseTarget(this);
    actions()->pauseTarget(this);
}

// onEnter calls this without asking whether a caller had paused the node by hand.
void Node::resumeSchedulerAndActions() {
    scheduler()->resumeTarget(this);
    actions()->resumeTarget(this);
}

// --- actions -------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        ENG_LOG_ERROR("runAction: null action");
        return nullptr;
    }
    actions()->addAction(action, this, !m_running);
    return action;
}

// No target is passed, so unlike the calls by tag this is not tied to the node's own actions.
void Node::stopAction(Action* action) { actions()->removeAction(action); }
void Node::stopActionByTag(int tag) { actions()->removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actions()->getActionByTag(tag, this); }
void Node::stopAllActions() { actions()->removeAllActionsFromTarget(this); }
unsigned Node::numberOfRunningActions() const { return actions()->numberOfRunningActionsInTarget(this); }

}  // namespace eng
