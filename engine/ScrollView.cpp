/*
 * Shows part of a container node through a fixed-size window by writing the container's position.
 * Changing the view size, container, content size or direction ends in resetOffset, which hands
 * startOffset's result to setContentOffset. Drags end there too, after clamping, so the position
 * write, the offsetChanged hook and the delegate call stay in one place and in that order. A drag
 * belongs to one touch, held in m_tracking and m_touchId from ccTouchBegan until that touch ends
 * or the node exits.
 */
#include "engine/ScrollView.h"

#include <algorithm>
#include <cstdio>

#include "engine/Log.h"

namespace eng {

namespace {
float clampTo(float v, float lo, float hi) { return std::max(lo, std::min(hi, v)); }
}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return createAndInit<ScrollView>([&](ScrollView* s) { return s->initWithViewSize(viewSize, container); });
}

bool ScrollView::init() { return initWithViewSize(Size(200, 200), nullptr); }

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    m_touchPriority = kScrollViewPriority;
    m_swallowsTouches = false;
    m_touchEnabled = true;
    if (!container) container = Layer::create();
    // The offset set here still uses the old view size; setViewSize below resets it with the real
    // one.
    setContainer(container);
    setViewSize(viewSize);
    return true;
}

void ScrollView::setViewSize(const Size& size) {
    m_viewSize = size;
    // Calls Node's version by name: this class's own setContentSize would resize the container
    // instead.
    Node::setContentSize(size);
    resetOffset();
}

void ScrollView::setContainer(Node* container) {
    // Passing the current container again must stop here, or it would be removed with cleanup
    // before being added back.
    if (!container || container == m_container) return;
    if (m_container) removeChild(m_container, true);
    m_container = container;
    m_container->ignoreAnchorPointForPosition(false);
    // With a zero anchor the container's position is its bottom-left corner, which the offset
    // arithmetic relies on.
    m_container->setAnchorPoint(Point());
    addChild(m_container);
    resetOffset();
}

void ScrollView::setContentSize(const Size& size) {
    // Layer::init sets the design size before there is a container.
    if (!m_container) return;
    m_container->setContentSize(size);
    resetOffset();
}

const Size& ScrollView::getContentSize() const {
    return m_container ? m_container->getContentSize() : Node::getContentSize();
}

void ScrollView::setDirection(ScrollViewDirection d) {
    m_direction = d;
    resetOffset();
}

// For a view 200 high, content 500 high starts at y = 200 - 500 = -300, and content 120 high at y
// = 80; both put the top edges together.
Point ScrollView::startOffset() const {
    if (m_direction == ScrollViewDirection::VERTICAL || m_direction == ScrollViewDirection::BOTH)
        return Point(0, minContainerOffset().y);
    return Point();
}

void ScrollView::resetOffset() {
    if (m_container) setContentOffset(startOffset());
}

void ScrollView::setContentOffset(const Point& offset) {
    if (!m_container) return;
    m_container->setPosition(offset);
    offsetChanged();
    if (m_delegate) {
        // The handler may drop the last other reference to this view, so one is held until the
        // call returns.
        RefGuard keep(this);
        m_delegate->scrollViewDidScroll(this);
    }
}

Point ScrollView::getContentOffset() const { return m_container ? m_container->getPosition() : Point(); }

Point ScrollView::minContainerOffset() const {
    if (!m_container) return Point();
    const Size& c = m_container->getContentSize();
    // Uses the scaled size: a view 200 wide over content 300 wide at scale 2 gives 200 - 600 =
    // -400.
    return Point(m_viewSize.width - c.width * m_container->getScaleX(),
                 m_viewSize.height - c.height * m_container->getScaleY());
}

Point ScrollView::maxContainerOffset() const { return Point(); }

bool ScrollView::canScroll() const {
    if (!m_container || m_direction == ScrollViewDirection::NONE) return false;
    Point lo = minContainerOffset();
    bool h = m_direction != ScrollViewDirection::VERTICAL && lo.x < 0;
    bool v = m_direction != ScrollViewDirection::HORIZONTAL && lo.y < 0;
    return h || v;
}

bool ScrollView::containsWorldPoint(const Point& world) const {
    return Rect(Point(), m_viewSize).containsPoint(convertToNodeSpace(world));
}

bool ScrollView::clipsOutTouch(const Point& world) const { return !isVisibleInTree() || !containsWorldPoint(world); }

bool ScrollView::ccTouchBegan(Touch* touch, Event*) {
    // A second finger is refused while one is tracked, so two touches cannot both move the
    // content.
    if (m_tracking || !canScroll() || !isVisibleInTree() || !containsWorldPoint(touch->getLocation())) return false;
    m_tracking = true;
    m_touchId = touch->getID();
    return true;
}

void ScrollView::ccTouchMoved(Touch* touch, Event*) {
    if (!m_tracking || touch->getID() != m_touchId) return;
    // The finger's movement in the view's own space (through its scale).
    Point delta = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    if (m_direction == ScrollViewDirection::HORIZONTAL) delta.y = 0;
    if (m_direction == ScrollViewDirection::VERTICAL) delta.x = 0;
    // With y bounds -300..0 and the content at -280, a drag of -50 stops at -300 and a drag of +50
    // reaches -230.
    Point lo = minContainerOffset();
    Point hi = maxContainerOffset();
    Point now = getContentOffset();
    // Content that fits keeps its start on that axis.
    Point next(lo.x < hi.x ? clampTo(now.x + delta.x, lo.x, hi.x) : now.x,
               lo.y < hi.y ? clampTo(now.y + delta.y, lo.y, hi.y) : now.y);
    // Pushing against a bound leaves the offset as it is and sends the delegate nothing.
    if (next != now) setContentOffset(next);
}

void ScrollView::ccTouchEnded(Touch* touch, Event*) {
    if (touch->getID() == m_touchId) m_tracking = false;
}

void ScrollView::ccTouchCancelled(Touch* touch, Event* event) { ccTouchEnded(touch, event); }

void ScrollView::onExit() {
    // If the view leaves the scene during a drag, a flag left set would make ccTouchBegan refuse
    // later touches.
    m_tracking = false;
    Layer::onExit();
}

std::string ScrollView::describe() const {
    char buf[96];
    Point o = getContentOffset();
    std::snprintf(buf, sizeof buf, "view=(%g,%g) offset=(%g,%g)", m_viewSize.width, m_viewSize.height, o.x, o.y);
    return buf;
}

}  // namespace eng
