#pragma once
// The own hand: eight card slots across the bottom of the table, in the
// scene's 960 x 576 design space. Touches select cards (tap, sweep) and drag
// the selected ones up onto one of the three rows; the drop callback learns
// the row from m_nDropRow. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/Scene.h"
#include "engine/Selectors.h"

class QLPoker;

class QLHoldPokerLayer : public eng::Layer {
public:
    static constexpr int kSlots = 8;

    // Only the origin's x enters the layout.
    static QLHoldPokerLayer* create(const eng::Point& origin, const eng::Point& second);
    bool initWithOrigin(const eng::Point& origin);

    // Both callbacks are called with the layer.
    void setTarget(eng::Ref* target, eng::SEL_CallFuncN layout, eng::SEL_CallFuncN drop);

    // Shows the first n (at most 8) values; the other slots hide.
    void setHoldPoker(const uint8_t* values, int n);
    void setHoldPoker(const std::vector<uint8_t>& values) {
        setHoldPoker(values.data(), static_cast<int>(values.size()));
    }
    // The selected in-use non-zero cards in slot order; returns how many.
    int getSelectedPoker(uint8_t* buffer, int capacity) const;
    std::vector<uint8_t> getSelectedPoker() const;
    // Selects the given cards; a value of 0xF0 or more selects a wild card.
    void setSelectedPoker(const uint8_t* values, int n);
    void setUnSelectAll();

    QLPoker* getSlot(int i) const { return (i >= 0 && i < kSlots) ? m_slots[i] : nullptr; }
    int getHoldPokerCount() const { return m_nholdpokercount; }
    float getCardWidth() const { return m_cardW; }
    float getCardHeight() const { return m_cardH; }
    float getStartX() const { return m_startX; }
    float getStep() const { return m_step; }

    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void ccTouchCancelled(eng::Touch* touch, eng::Event* event) override;
    // A touch under way ends with the layer's leaving: covers and swept
    // marks go, dragged cards return to their places.
    void onExit() override;

    // -1 nothing; 1..3 dropped on row 1..3; 4..6 dragged over row 1..3.
    int m_nDropRow = -1;

private:
    void calculatePos();
    void updatePosition(bool immediate);
    void layout(bool immediate);
    int inUseCount() const;
    int indexAt(float x, int fallback) const;
    bool outsideHand(float dx) const;
    void removeAllCovers();
    QLPoker* GetPokerByValue(uint8_t value) const;
    static int dropCode(float y);
    float sceneY(eng::Touch* touch) const;
    void callDrop();

    QLPoker* m_slots[kSlots] = {};
    int m_nholdpokercount = 0;
    eng::Point m_origin;
    float m_cardW = 0;
    float m_cardH = 0;
    float m_maxStep = 0;
    float m_startX = 0;
    float m_step = 0;
    int m_beganIndex = -1;
    int m_endIndex = -1;
    bool m_sweepMode = false;
    eng::Ref* m_target = nullptr;
    eng::SEL_CallFuncN m_layoutSel = nullptr;
    eng::SEL_CallFuncN m_dropSel = nullptr;
};
