#pragma once
// A table view: a scroll view whose container holds cells that a data
// source makes, one per index, only while they are in the view. Cells that
// leave the view go to a reuse queue (dequeueCell).
//
// - Fill order: bottom-up by default (cell 0 lowest); top-down puts cell 0
//   at the top. reloadData asks for the count and sizes again, recycles
//   every cell and puts the list at its start: top-down shows cell 0 at the
//   view's top (offset (0, viewHeight - contentHeight)), bottom-up the
//   content's bottom at the view's bottom (offset (0, 0)). Horizontal
//   tables run left to right from offset (0, 0).
// - Touches: like its scroll view (priority 0, not swallowing), but it
//   claims a touch that begins over a cell also when it cannot scroll. The
//   pressed cell is highlighted (its selection colour shows; the delegate's
//   tableCellHighlight) until the touch ends, is cancelled or moves more
//   than kCellPressSlop points; a touch that ends over the same cell while
//   it is still pressed is a tableCellTouched.
// Main thread only.
#include <vector>

#include "engine/ScrollView.h"
#include "engine/TableViewCell.h"

namespace eng {

class TableView;

enum class TableViewVerticalFillOrder { TOP_DOWN, BOTTOM_UP };

constexpr float kCellPressSlop = 10.f;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual unsigned numberOfCellsInTableView(TableView* table) = 0;
    // Every cell's size, unless tableCellSizeForIndex says otherwise.
    virtual Size cellSizeForTable(TableView*) { return Size(); }
    virtual Size tableCellSizeForIndex(TableView* table, unsigned) { return cellSizeForTable(table); }
    // A cell for the index: one from dequeueCell or a new one.
    virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableView*, TableViewCell*) {}
    virtual void tableCellUnhighlight(TableView*, TableViewCell*) {}
    virtual void tableCellWillRecycle(TableView*, TableViewCell*) {}
};

class TableView : public ScrollView {
public:
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    ~TableView() override;
    bool init() override;
    bool initWithViewSize(const Size& viewSize, Node* container);

    void setDataSource(TableViewDataSource* source) { m_dataSource = source; }
    TableViewDataSource* getDataSource() const { return m_dataSource; }
    // The table's delegate (also its scroll view's).
    void setDelegate(TableViewDelegate* d);
    TableViewDelegate* getTableDelegate() const { return m_tableDelegate; }
    void setVerticalFillOrder(TableViewVerticalFillOrder order);
    TableViewVerticalFillOrder getVerticalFillOrder() const { return m_fillOrder; }

    void reloadData();
    // A recycled cell (autoreleased, in no parent), or null.
    TableViewCell* dequeueCell();
    // The cell shown for the index, or null.
    TableViewCell* cellAtIndex(unsigned idx) const;
    unsigned numberOfCells() const { return static_cast<unsigned>(m_positions.size()); }
    // Where a cell stands in the container (its bottom-left corner).
    Point offsetFromIndex(unsigned idx) const;
    // The cell index at a point of the container, or kInvalidCellIndex.
    unsigned indexFromOffset(const Point& inContainer) const;
    const std::vector<TableViewCell*>& visibleCells() const { return m_used; }

    bool ccTouchBegan(Touch* touch, Event* event) override;
    void ccTouchMoved(Touch* touch, Event* event) override;
    void ccTouchEnded(Touch* touch, Event* event) override;
    void ccTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;

protected:
    Point startOffset() const override;
    void offsetChanged() override;

private:
    bool vertical() const { return m_direction != ScrollViewDirection::HORIZONTAL; }
    void recycle(TableViewCell* cell);
    void showCell(unsigned idx);
    void layoutCells();
    void endPress(bool touched);

    TableViewDataSource* m_dataSource = nullptr;  // not owned
    TableViewDelegate* m_tableDelegate = nullptr;  // not owned
    TableViewVerticalFillOrder m_fillOrder = TableViewVerticalFillOrder::BOTTOM_UP;
    std::vector<float> m_positions;  // start of each cell along the axis, from the content's start
    std::vector<Size> m_sizes;
    float m_length = 0.f;
    std::vector<TableViewCell*> m_used;   // children of the container, by index order of showing
    std::vector<TableViewCell*> m_freed;  // retained, in no parent
    TableViewCell* m_pressed = nullptr;   // retained while pressed
    bool m_ownTouch = false;              // a touch claimed (also when the view cannot scroll)
    int m_pressId = -1;
    Point m_pressStart;
    bool m_inLayout = false;
};

}  // namespace eng
