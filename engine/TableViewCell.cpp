/*
 * Keeps a cell's pressed look in step with its state through one colour layer, made when a colour
 * with non-zero alpha is first set. The layer is a child and also retained by the cell, so the
 * pointer stays valid until the cell releases it. Colour, highlight and size changes each update
 * the layer if there is one.
 */
#include "engine/TableViewCell.h"

#include <cstdio>

#include "engine/Scene.h"

namespace eng {

namespace {
// Above any content a data source adds.
constexpr int kSelectionZ = 0x7fffffff;
}  // namespace

TableViewCell::~TableViewCell() { ENG_SAFE_RELEASE(m_selectionLayer); }

void TableViewCell::setSelectionColor(const Color4B& color) {
    m_selectionColor = color;
    if (color.a == 0) {
        if (m_selectionLayer) {
            // The child is removed before the cell's own reference goes, so the pointer is valid
            // during the removal.
            removeChild(m_selectionLayer, true);
            ENG_SAFE_RELEASE_NULL(m_selectionLayer);
        }
        return;
    }
    if (!m_selectionLayer) {
        m_selectionLayer = LayerColor::create(color, m_contentSize.width, m_contentSize.height);
        m_selectionLayer->retain();
        m_selectionLayer->setPosition(Point());
        addChild(m_selectionLayer, kSelectionZ);
    }
    // Also needed for a layer that already existed. Visibility follows m_highlighted, so a colour
    // set in mid-press shows at once.
    m_selectionLayer->setColor(Color3B(color.r, color.g, color.b));
    m_selectionLayer->setOpacity(color.a);
    m_selectionLayer->setVisible(m_highlighted);
}

void TableViewCell::setHighlighted(bool on) {
    m_highlighted = on;
    if (m_selectionLayer) m_selectionLayer->setVisible(on);
}

void TableViewCell::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // The layer has its own size and would otherwise keep covering the old area.
    if (m_selectionLayer) m_selectionLayer->setContentSize(size);
}

std::string TableViewCell::describe() const {
    char buf[48];
    if (m_idx == kInvalidCellIndex) std::snprintf(buf, sizeof buf, "idx=none%s", m_highlighted ? " pressed" : "");
    else std::snprintf(buf, sizeof buf, "idx=%u%s", m_idx, m_highlighted ? " pressed" : "");
    return buf;
}

}  // namespace eng
