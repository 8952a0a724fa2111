#pragma once
// One card drawn from its card byte: a plain node without a size of its own,
// its position the card's lower-left corner. Main thread only.
#include <cstdint>

#include "engine/Node.h"

namespace eng {
class Sprite;
}

class QLPoker : public eng::Node {
public:
    static QLPoker* create(uint8_t value);
    // Loads the sheets of backs and points now rather than with the first
    // card shown (a deal's frame has no time for a picture load).
    static void loadSheets();
    bool init() override;

    // Stores the byte and draws its face (a missing sheet is logged and
    // leaves that part undrawn).
    void setValue(uint8_t value);
    uint8_t getValue() const { return m_value; }
    float getWidth() const { return m_width; }
    float getHeight() const { return m_height; }

    // In the hand: the slot holds no card.
    void setLeadMark(bool on) { m_leadMark = on; }
    bool getLeadMark() const { return m_leadMark; }
    void setSelectMark(bool on) { m_selectMark = on; }
    bool getSelectMark() const { return m_selectMark; }
    // The card lies in the sweep of the current touch.
    void setSweptMark(bool on) { m_sweptMark = on; }
    bool getSweptMark() const { return m_sweptMark; }

    // Shows the touch cover over the card (once).
    void setSelectTouch();
    // Removes the touch cover, if any.
    void setUnSelectTount();
    bool hasCover() const { return m_cover != nullptr; }

    eng::Sprite* getBackground() const { return m_bg; }
    // The point corners; a card that never showed a point gets them here.
    eng::Sprite* getTopPoint() const;
    eng::Sprite* getBottomPoint() const;

private:
    uint8_t m_value = 0;
    float m_width = 0;
    float m_height = 0;
    bool m_leadMark = false;
    bool m_selectMark = false;
    bool m_sweptMark = false;
    // Children of this node (the parent keeps them alive).
    eng::Sprite* m_cover = nullptr;
    eng::Sprite* m_bg = nullptr;
    // Made with the first point shown: most cards in play are backs, and
    // every node costs when the deal puts its cards on the table.
    mutable eng::Sprite* m_top = nullptr;
    mutable eng::Sprite* m_bottom = nullptr;
    // Makes the corners, hidden, where setValue places them.
    void ensurePoints() const;
};
