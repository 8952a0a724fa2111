/*
 * Keeps the player's cards in a fixed set of slots and turns each touch into a selection or a
 * drag. New hands, the selection setters and a finished sweep all go through layout(), which works
 * out a common start and step, places the cards and then calls the target's layout selector. A
 * slot with its lead mark set is out of use: it takes no place in the row and is passed over by
 * selection and value lookup. A touch starts as a sweep; once the finger rises above the cards it
 * is a drag until it ends. The drop selector gets no row argument, so m_nDropRow is set before
 * each call.
 */
#include "Classes/GameLayer/QLHoldPokerLayer.h"

#include <algorithm>
#include <cmath>

#include "Classes/GameLayer/QLPoker.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/TouchDispatcher.h"

namespace {

// Drop-row bounds: 0.71, 0.6 and 0.39 of the 576-high design space. They
// are measured in the scene's space, where the rows' slots lie, not in the
// layer's own (the scene lifts the hand by 40).
constexpr float kRow1Bottom = 408.96f;
constexpr float kRow2Bottom = 345.6f;
constexpr float kRow3Bottom = 224.64f;

}  // namespace

QLHoldPokerLayer* QLHoldPokerLayer::create(const eng::Point& origin, const eng::Point&) {
    QLHoldPokerLayer* l = new QLHoldPokerLayer();
    if (!l->initWithOrigin(origin)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

// The slots are made once and stay children; setHoldPoker only shows, hides and revalues them. The
// first card's size stands for all of them. A card that cannot be made gives false, on which
// create() deletes the layer.
bool QLHoldPokerLayer::initWithOrigin(const eng::Point& origin) {
    if (!eng::Layer::init()) return false;
    m_origin = origin;
    for (int i = 0; i < kSlots; ++i) {
        QLPoker* card = QLPoker::create(0);
        if (!card) return false;
        m_slots[i] = card;
        if (i == 0) {
            m_cardW = card->getWidth();
            m_cardH = card->getHeight();
        }
        card->setPosition(origin.x + i * m_cardW * 0.5f, origin.y);
        card->setLeadMark(false);
        card->getTopPoint();  // the points made now, not in the first deal's end
        addChild(card, i);
    }
    m_maxStep = m_cardW * 0.5f;
    setTouchPriority(-127);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

// The target is kept as a plain pointer and not retained, so it has to stay valid while it is set
// here: even onExit calls the layout selector through it.
void QLHoldPokerLayer::setTarget(eng::Ref* target, eng::SEL_CallFuncN layout, eng::SEL_CallFuncN drop) {
    m_target = target;
    m_layoutSel = layout;
    m_dropSel = drop;
}

void QLHoldPokerLayer::setHoldPoker(const uint8_t* values, int n) {
    n = std::max(0, std::min(n, kSlots));
    if (!values) n = 0;
    m_nholdpokercount = n;
    // Every slot is put out of use before the first n are taken back, so a shorter hand keeps
    // nothing of a longer one: going from 8 cards to 5 leaves slots 5 to 7 hidden and marked.
    for (QLPoker* card : m_slots) {
        card->setVisible(false);
        card->setLeadMark(true);
    }
    for (int i = 0; i < n; ++i) {
        m_slots[i]->setVisible(true);
        m_slots[i]->setLeadMark(false);
        m_slots[i]->setValue(values[i]);
    }
    layout(true);
}

int QLHoldPokerLayer::getSelectedPoker(uint8_t* buffer, int capacity) const {
    int count = 0;
    for (int i = 0; i < m_nholdpokercount && count < capacity; ++i) {
        QLPoker* card = m_slots[i];
        if (!card->getLeadMark() && card->getSelectMark() && card->getValue() != 0) buffer[count++] = card->getValue();
    }
    return count;
}

std::vector<uint8_t> QLHoldPokerLayer::getSelectedPoker() const {
    uint8_t buffer[kSlots];
    int n = getSelectedPoker(buffer, kSlots);
    return std::vector<uint8_t>(buffer, buffer + n);
}

// Ordinary cards are matched by exact value, wild ones only by number: for 0x23, 0xF1, 0xF2 the
// card 0x23 is selected and then the first two in-use cards whose high four bits are 0xF, whatever
// their low bits.
void QLHoldPokerLayer::setSelectedPoker(const uint8_t* values, int n) {
    // This puts the whole hand down at once, so the layout(false) at the end animates just the
    // newly selected cards upwards.
    setUnSelectAll();
    int wild = 0;
    for (int v = 0; values && v < n; ++v) {
        if (values[v] >= 0xF0) {
            ++wild;
            continue;
        }
        if (QLPoker* card = GetPokerByValue(values[v])) card->setSelectMark(true);
    }
    for (int i = 0; i < m_nholdpokercount && wild > 0; ++i) {
        QLPoker* card = m_slots[i];
        if (card->getLeadMark() || (card->getValue() >> 4) != 0xF) continue;
        card->setSelectMark(true);
        --wild;
    }
    layout(false);
}

void QLHoldPokerLayer::setUnSelectAll() {
    for (QLPoker* card : m_slots) card->setSelectMark(false);
    layout(true);
}

int QLHoldPokerLayer::inUseCount() const {
    int n = 0;
    for (int i = 0; i < m_nholdpokercount; ++i)
        if (!m_slots[i]->getLeadMark()) ++n;
    return n;
}

// Fits the in-use cards between 0 and the window width less the origin's x. With cards 160 wide
// and 960 available, eight cards take the full half-card step of 80, span 720 and start at 120.
// With only 560 available the step shrinks to 400 / 7, about 57, and the start is 0. An empty hand
// leaves the former start and step as they were.
void QLHoldPokerLayer::calculatePos() {
    int n = inUseCount();
    float w = m_cardW;
    float width = eng::Director::getInstance()->getWinSize().width;
    if (n == 1) {
        m_step = 0;
        m_startX = width * 0.5f - w * 0.5f;
    } else if (n >= 2) {
        float avail = width - m_origin.x;
        m_step = std::min((avail - w) / (n - 1), m_maxStep);
        m_startX = (avail - (w + (n - 1) * m_step)) * 0.5f;
    }
}

// Places are counted with k over the in-use cards, not with the slot index, so a slot out of use
// leaves no gap. Selected cards stand a sixth of their height higher.
void QLHoldPokerLayer::updatePosition(bool immediate) {
    for (int i = 0; i < m_nholdpokercount; ++i)
        if (!m_slots[i]->getLeadMark()) m_slots[i]->setVisible(false);
    float lifted = m_cardH / 6.f;
    int k = 0;
    for (int i = 0; i < m_nholdpokercount; ++i) {
        QLPoker* card = m_slots[i];
        if (card->getLeadMark()) continue;
        card->setVisible(true);
        float x = m_startX + k * m_step;
        ++k;
        bool selected = card->getSelectMark();
        float y = selected ? lifted : 0.f;
        if (immediate) {
            card->stopAllActions();
            card->setPosition(x, y);
            continue;
        }
        // Without immediate, only a change of height starts a move; a card already at its height,
        // or still moving, is left alone, x included.
        if (card->getPositionY() == y || card->numberOfRunningActions() > 0) continue;
        card->stopAllActions();
        card->runAction(eng::MoveTo::create(selected ? 0.15f : 0.2f, eng::Point(x, y)));
    }
    if (m_target && m_layoutSel) (m_target->*m_layoutSel)(this);
}

void QLHoldPokerLayer::layout(bool immediate) {
    calculatePos();
    updatePosition(immediate);
}

// Each card answers for one step of width and the last for its whole face: with step 80 and eight
// cards, dx 700 gives 8, which is cut to 7. A step below 1, as with a single card, would not
// divide usefully, so the fallback is returned. With no card in use the result is -1, which
// callers test for.
int QLHoldPokerLayer::indexAt(float x, int fallback) const {
    float dx = x - m_startX;
    int index = static_cast<int>(m_step) != 0 ? static_cast<int>(dx / m_step) : fallback;
    index = std::min(index, m_nholdpokercount - 1);
    return std::min(index, inUseCount() - 1);
}

bool QLHoldPokerLayer::outsideHand(float dx) const {
    return dx < 0 || dx > (inUseCount() - 1) * m_step + m_cardW;
}

void QLHoldPokerLayer::removeAllCovers() {
    for (QLPoker* card : m_slots) card->setUnSelectTount();
}

QLPoker* QLHoldPokerLayer::GetPokerByValue(uint8_t value) const {
    for (int i = 0; i < m_nholdpokercount; ++i)
        if (!m_slots[i]->getLeadMark() && m_slots[i]->getValue() == value) return m_slots[i];
    return nullptr;
}

// The bounds themselves belong to the row below: 400 gives 2, 300 gives 3, and 224.64 or less
// gives -1.
int QLHoldPokerLayer::dropCode(float y) {
    if (y > kRow1Bottom) return 1;
    if (y > kRow2Bottom) return 2;
    if (y > kRow3Bottom) return 3;
    return -1;
}

float QLHoldPokerLayer::sceneY(eng::Touch* touch) const {
    eng::Node* parent = getParent();
    return parent ? parent->convertToNodeSpace(touch->getLocation()).y : touch->getLocation().y;
}

void QLHoldPokerLayer::callDrop() {
    if (m_target && m_dropSel) (m_target->*m_dropSel)(this);
}

// A touch above or below the cards clears the selection but is not claimed; one beside them is
// refused without any change. A card still moving refuses the touch as well.
bool QLHoldPokerLayer::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    int n = inUseCount();
    if (m_nholdpokercount == 0 || n == 0) return false;
    eng::Point p = convertTouchToNodeSpace(touch);
    if (p.y < 0 || p.y > m_cardH) {
        setUnSelectAll();
        return false;
    }
    if (outsideHand(p.x - m_startX)) return false;
    m_beganIndex = indexAt(p.x, 0);
    if (m_beganIndex < 0) return false;
    QLPoker* card = m_slots[m_beganIndex];
    card->setSelectTouch();
    if (card->numberOfRunningActions() > 0) return false;
    m_sweepMode = true;
    return true;
}

void QLHoldPokerLayer::ccTouchMoved(eng::Touch* touch, eng::Event*) {
    if (m_beganIndex < 0) return;
    eng::Point p = convertTouchToNodeSpace(touch);
    float h = m_cardH;
    if (p.y > h + 5 || !m_sweepMode) {
        m_nDropRow = -1;
        m_sweepMode = false;
        // The sweep becomes a drag here: the cards swept so far turn into selected ones, so they
        // can be carried along by the same touch.
        for (QLPoker* card : m_slots) {
            if (!card->getSweptMark()) continue;
            card->setSweptMark(false);
            card->setSelectMark(true);
        }
        if (!m_slots[m_beganIndex]->getSelectMark()) return;
        std::vector<uint8_t> selected = getSelectedPoker();
        if (p.y <= h + 5) return;
        int m = static_cast<int>(selected.size());
        for (int i = 0; i < m; ++i) {
            // The selected cards are spread at the normal step and centred on the finger: three
            // cards 160 wide at step 80 span 320, so their left edges lie at p.x - 160, p.x - 80
            // and p.x.
            if (QLPoker* card = GetPokerByValue(selected[i]))
                card->setPosition(p.x - (m_cardW + m_step * (m - 1)) * 0.5f + m_step * i, p.y - h * 0.5f);
            int row = dropCode(sceneY(touch));
            // Adding 3 tells hovering from dropping: over row 2 the target reads 5 here, and 2 on
            // release.
            m_nDropRow = row > 0 ? row + 3 : -1;
            callDrop();
        }
        removeAllCovers();
        return;
    }
    m_nDropRow = -1;
    if (outsideHand(p.x - m_startX)) return;
    int index = indexAt(p.x, m_beganIndex);
    int lo = std::min(index, m_beganIndex);
    int hi = std::max(index, m_beganIndex);
    callDrop();
    if (lo < 0) return;
    // The covers are laid anew on each move, so they shrink again when the finger turns back
    // towards the card it began on.
    removeAllCovers();
    for (int i = lo; i <= hi; ++i) {
        m_slots[i]->setSelectTouch();
        m_slots[i]->setSweptMark(true);
    }
}

void QLHoldPokerLayer::ccTouchEnded(eng::Touch* touch, eng::Event*) {
    if (m_beganIndex < 0) return;
    eng::Point p = convertTouchToNodeSpace(touch);
    removeAllCovers();
    m_nDropRow = -1;
    if (m_slots[m_beganIndex]->getSelectMark() && !m_sweepMode && p.y > m_cardH + 10) {
        m_nDropRow = dropCode(sceneY(touch));
        // The selector runs while the cards are still marked, so the target can read the dropped
        // ones with getSelectedPoker(); the marks are cleared only afterwards.
        callDrop();
        for (int i = 0; i < kSlots; ++i) {
            QLPoker* card = m_slots[i];
            if (!card->getSelectMark()) continue;
            card->stopAllActions();
            card->runAction(eng::MoveTo::create(0.5f, eng::Point(m_startX + i * m_step, 0)));
            card->setSelectMark(false);
        }
        return;
    }
    // A release beyond either end of the row counts as one on its first or last card.
    float dx = std::max(0.f, std::min(p.x - m_startX, (inUseCount() - 1) * m_step + m_cardW));
    m_endIndex = std::fabs(m_step) <= 0.001f ? m_beganIndex : static_cast<int>(dx / m_step);
    m_endIndex = std::min(std::min(m_endIndex, m_nholdpokercount - 1), inUseCount() - 1);
    int lo = std::min(m_endIndex, m_beganIndex);
    int hi = std::max(m_endIndex, m_beganIndex);
    if (lo < 0) return;
    // The range is flipped, not set: beginning on card 2 and ending on 5 changes 2 to 5, and a
    // plain tap (both ends the same) selects a card or puts it back.
    for (int i = lo; i <= hi; ++i) {
        m_slots[i]->setSelectMark(!m_slots[i]->getSelectMark());
        m_slots[i]->setSweptMark(false);
    }
    callDrop();
    layout(false);
}

void QLHoldPokerLayer::onExit() {
    removeAllCovers();
    for (QLPoker* card : m_slots) card->setSweptMark(false);
    m_sweepMode = false;
    m_beganIndex = -1;
    m_nDropRow = -1;
    // Snapping rather than animating leaves no card halfway; selected cards stay selected and
    // return to their raised places.
    layout(true);
    eng::Layer::onExit();
}

void QLHoldPokerLayer::ccTouchCancelled(eng::Touch* touch, eng::Event* event) {
    ccTouchEnded(touch, event);
}
