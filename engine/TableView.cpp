/*
 * Keeps cells only for the part of a scrolling list inside the view and turns touches on them into
 * presses. reloadData caches each index's size and start, and the geometry lookups work from
 * these. Offset changes reach layoutCells, which recycles cells that left the view before it asks
 * the data source for new ones. A cell is held by the container while shown and by the reuse
 * queue's own reference afterwards. m_inLayout stops offset changes made during a layout from
 * starting another, and endPress is the single way a press finishes.
 */
#include "engine/TableView.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace eng {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    TableView* t = createAndInit<TableView>([&](TableView* v) { return v->initWithViewSize(viewSize, nullptr); });
    if (t) {
        // The source must be set first, since reloadData takes the cell count from it and treats
        // null as an empty table.
        t->setDataSource(dataSource);
        t->reloadData();
    }
    return t;
}

TableView::~TableView() {
    // Only queued and pressed cells carry a reference of the table's own; shown cells belong to
    // the container.
    for (TableViewCell* c : m_freed) c->release();
    ENG_SAFE_RELEASE(m_pressed);
}

bool TableView::init() { return initWithViewSize(Size(200, 200), nullptr); }

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!ScrollView::initWithViewSize(viewSize, container)) return false;
    setDirection(ScrollViewDirection::VERTICAL);
    return true;
}

void TableView::setDelegate(TableViewDelegate* d) {
    m_tableDelegate = d;
    ScrollView::setDelegate(d);
}

void TableView::setVerticalFillOrder(TableViewVerticalFillOrder order) {
    if (order == m_fillOrder) return;
    m_fillOrder = order;
    reloadData();
}

Point TableView::startOffset() const {
    if (vertical() && m_fillOrder == TableViewVerticalFillOrder::TOP_DOWN) return Point(0, minContainerOffset().y);
    return Point();
}

void TableView::reloadData() {
    // The press ends while its cell still has an index and a parent. m_used is then emptied by the
    // swap, so delegate calls made during recycling find no shown cells.
    endPress(false);
    std::vector<TableViewCell*> used;
    used.swap(m_used);
    for (TableViewCell* c : used) recycle(c);
    const unsigned n = m_dataSource ? m_dataSource->numberOfCellsInTableView(this) : 0;
    m_positions.assign(n, 0.f);
    m_sizes.assign(n, Size());
    m_length = 0.f;
    for (unsigned i = 0; i < n; ++i) {
        Size s = m_dataSource->tableCellSizeForIndex(this, i);
        if (!(s.width >= 0.f) || !(s.height >= 0.f)) s = Size();  // also NaN
        m_sizes[i] = s;
        // Running sum along the scroll axis: heights 40, 60 and 50 give positions 0, 40 and 100
        // and a length of 150.
        m_positions[i] = m_length;
        m_length += vertical() ? s.height : s.width;
    }
    // A layout here would use the old offset with the new sizes, so it is held back until the
    // start offset is set below.
    m_inLayout = true;
    ScrollView::setContentSize(vertical() ? Size(m_viewSize.width, m_length) : Size(m_length, m_viewSize.height));
    m_inLayout = false;
    setContentOffset(startOffset());
}

Point TableView::offsetFromIndex(unsigned idx) const {
    if (idx >= m_positions.size()) return Point();
    if (!vertical()) return Point(m_positions[idx], 0);
    if (m_fillOrder == TableViewVerticalFillOrder::BOTTOM_UP) return Point(0, m_positions[idx]);
    // Positions count from the list's start, but y grows upward, so top-down mirrors them. With
    // length 150, a first cell of height 40 stands at 150 - 0 - 40 = 110, and a last one at 100 of
    // height 50 stands at 0.
    return Point(0, m_length - m_positions[idx] - m_sizes[idx].height);
}

unsigned TableView::indexFromOffset(const Point& p) const {
    // A linear scan, so the lowest index wins where rectangles share a point.
    for (unsigned i = 0; i < m_positions.size(); ++i)
        if (Rect(offsetFromIndex(i), m_sizes[i]).containsPoint(p)) return i;
    return kInvalidCellIndex;
}

TableViewCell* TableView::cellAtIndex(unsigned idx) const {
    for (TableViewCell* c : m_used)
        if (c->getIdx() == idx) return c;
    return nullptr;
}

TableViewCell* TableView::dequeueCell() {
    if (m_freed.empty()) return nullptr;
    TableViewCell* c = m_freed.front();
    m_freed.erase(m_freed.begin());
    // The caller must add or retain the cell before the autorelease pool drains.
    c->autorelease();  // the queue's reference
    return c;
}

void TableView::recycle(TableViewCell* cell) {
    if (cell == m_pressed) endPress(false);
    // The delegate is told before the cell loses its index and parent. The retain comes before the
    // removal because the parent may hold the last reference; it then becomes the queue's. Callers
    // take the cell out of m_used themselves.
    if (m_tableDelegate) m_tableDelegate->tableCellWillRecycle(this, cell);
    cell->retain();
    if (cell->getParent()) cell->removeFromParentAndCleanup(true);
    cell->reset();
    m_freed.push_back(cell);
}

void TableView::showCell(unsigned idx) {
    TableViewCell* cell = m_dataSource->tableCellAtIndex(this, idx);
    if (!cell) {
        ENG_LOG_ERROR("table view: no cell for index %u", idx);
        return;
    }
    // Keeps the cell alive while the queue's and the old parent's references are dropped.
    RefGuard keep(cell);
    auto freed = std::find(m_freed.begin(), m_freed.end(), cell);
    if (freed != m_freed.end()) {  // handed back without dequeueCell
        m_freed.erase(freed);
        cell->release();
    }
    // A source may return a cell that is already shown; it then moves to this index instead of
    // being listed twice.
    m_used.erase(std::remove(m_used.begin(), m_used.end(), cell), m_used.end());
    if (cell->getParent()) cell->removeFromParentAndCleanup(false);
    cell->setIdx(idx);
    cell->setContentSize(m_sizes[idx]);
    cell->setPosition(offsetFromIndex(idx));
    m_container->addChild(cell);
    m_used.push_back(cell);
}

void TableView::layoutCells() {
    if (!m_dataSource || !m_container) return;
    m_inLayout = true;
    // The part of the container inside the view.
    Point o = getContentOffset();
    // An offset of (0,-300) with a 200 by 200 view gives a window from y 300 to 500. The
    // comparisons are strict, so a cell starting at exactly 500 is not shown.
    Rect window(-o.x, -o.y, m_viewSize.width, m_viewSize.height);
    auto visible = [&](unsigned i) {
        Rect r(offsetFromIndex(i), m_sizes[i]);
        return r.getMinX() < window.getMaxX() && r.getMaxX() > window.getMinX() && r.getMinY() < window.getMaxY() &&
               r.getMaxY() > window.getMinY();
    };
    // A copy, because the loop erases from m_used.
    std::vector<TableViewCell*> used = m_used;
    for (TableViewCell* c : used) {
        if (c->getIdx() < numberOfCells() && visible(c->getIdx())) continue;
        m_used.erase(std::remove(m_used.begin(), m_used.end(), c), m_used.end());
        recycle(c);
    }
    // Runs after the recycling so the source can dequeue those cells at once. An index whose cell
    // was null is asked for again on the next layout.
    for (unsigned i = 0; i < numberOfCells(); ++i)
        if (visible(i) && !cellAtIndex(i)) showCell(i);
    m_inLayout = false;
}

void TableView::offsetChanged() {
    if (!m_inLayout) layoutCells();
}

void TableView::endPress(bool touched) {
    TableViewCell* cell = m_pressed;
    if (!cell) return;
    // Cleared before the callbacks, so a nested endPress returns at once. The local pointer still
    // owns the press's reference, and keepSelf covers a delegate that drops the table.
    m_pressed = nullptr;
    RefGuard keepSelf(this);
    cell->setHighlighted(false);
    if (m_tableDelegate) m_tableDelegate->tableCellUnhighlight(this, cell);
    if (touched && m_tableDelegate) m_tableDelegate->tableCellTouched(this, cell);
    cell->release();
}

bool TableView::ccTouchBegan(Touch* touch, Event* event) {
    if (m_ownTouch || !isVisibleInTree() || !containsWorldPoint(touch->getLocation())) return false;
    const bool scrolls = ScrollView::ccTouchBegan(touch, event);
    TableViewCell* cell = cellAtIndex(indexFromOffset(m_container->convertToNodeSpace(touch->getLocation())));
    if (cell) {
        cell->retain();
        m_pressed = cell;
        m_pressStart = touch->getLocation();
        cell->setHighlighted(true);
        if (m_tableDelegate) m_tableDelegate->tableCellHighlight(this, cell);
    }
    // One touch at a time: while this is set, further touches are refused.
    m_ownTouch = scrolls || cell;
    if (m_ownTouch) m_pressId = touch->getID();
    return m_ownTouch;
}

void TableView::ccTouchMoved(Touch* touch, Event* event) {
    if (!m_ownTouch || touch->getID() != m_pressId) return;
    if (m_pressed) {
        Point d = touch->getLocation() - m_pressStart;
        // Each axis is tested alone: a move of (8,8) keeps the press, (11,0) ends it.
        if (std::fabs(d.x) > kCellPressSlop || std::fabs(d.y) > kCellPressSlop) endPress(false);
    }
    ScrollView::ccTouchMoved(touch, event);
}

void TableView::ccTouchEnded(Touch* touch, Event* event) {
    if (!m_ownTouch || touch->getID() != m_pressId) return;
    m_ownTouch = false;
    ScrollView::ccTouchEnded(touch, event);
    if (m_pressed) {
        // Looked up after the scroll view has handled the end, so it uses the container's position
        // at that moment.
        unsigned idx = indexFromOffset(m_container->convertToNodeSpace(touch->getLocation()));
        endPress(idx == m_pressed->getIdx());
    }
}

void TableView::ccTouchCancelled(Touch* touch, Event* event) {
    if (!m_ownTouch || touch->getID() != m_pressId) return;
    m_ownTouch = false;
    ScrollView::ccTouchCancelled(touch, event);
    endPress(false);
}

void TableView::onExit() {
    // No touch end may arrive after leaving the scene, so the press and the claim are dropped
    // here.
    endPress(false);
    m_ownTouch = false;
    ScrollView::onExit();
}

}  // namespace eng
