#pragma once
// One cell of a table view: a node the data source fills. Its index is set
// by the table. A cell with a selection colour shows that colour over its
// content while it is pressed (highlighted).
// Main thread only.
#include "engine/Node.h"

namespace eng {

class LayerColor;

constexpr unsigned kInvalidCellIndex = static_cast<unsigned>(-1);

class TableViewCell : public Node {
public:
    ENG_CREATE_FUNC(TableViewCell)
    ~TableViewCell() override;

    unsigned getIdx() const { return m_idx; }
    void setIdx(unsigned idx) { m_idx = idx; }
    // Back to no index (when the table recycles it).
    void reset() { m_idx = kInvalidCellIndex; }

    // The colour drawn over the cell while it is pressed; alpha 0: none.
    void setSelectionColor(const Color4B& color);
    const Color4B& getSelectionColor() const { return m_selectionColor; }
    void setHighlighted(bool on);
    bool isHighlighted() const { return m_highlighted; }
    // The colour layer shown while pressed, or null.
    LayerColor* getSelectionLayer() const { return m_selectionLayer; }
    void setContentSize(const Size& size) override;
    std::string describe() const override;

private:
    unsigned m_idx = kInvalidCellIndex;
    Color4B m_selectionColor{0, 0, 0, 0};
    bool m_highlighted = false;
    LayerColor* m_selectionLayer = nullptr;  // a child while the cell has a selection colour
};

}  // namespace eng
