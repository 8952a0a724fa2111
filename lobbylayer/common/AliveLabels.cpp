/*
 * Builds a row of digit labels inside a scroll view that serves only as a clipping window, and
 * sends new digits to them by position. The labels belong to the container node; the map just
 * finds them.
 */
#include "lobbylayer/common/AliveLabels.h"

#include <algorithm>

#include "engine/Director.h"

bool AliveLabels::init() {
    if (!Layer::init()) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    m_viewSize = eng::Size(win.width * 0.1354f, win.height * 0.05382f);
    m_container = eng::Layer::create();
    m_container->setAnchorPoint(eng::Point(0, 0));
    m_container->setPosition(eng::Point(0, 0));
    for (int i = 0; i < kDigits; ++i) {
        ScrollLabel* label = ScrollLabel::create();
        label->setAnchorPoint(eng::Point(0, 0));
        // Position 0 gets the largest offset: in a window 1000 wide it sits at x = 118.8 and
        // position 6 at 0.
        label->setPosition(eng::Point(win.width * 0.0198f * (kDigits - 1 - i), 0));
        label->setNumber(0, false);
        m_container->addChild(label);
        m_labels[i] = label;
    }
    m_scroll = eng::ScrollView::create(m_viewSize, m_container);
    m_scroll->setDirection(eng::ScrollViewDirection::NONE);
    m_scroll->setAnchorPoint(eng::Point(0, 0));
    m_scroll->setPosition(eng::Point(0, 0));
    m_scroll->setContentSize(m_viewSize);
    m_scroll->setDelegate(this);
    addChild(m_scroll, 10);
    return true;
}

void AliveLabels::setViewSize(const eng::Size& size) {
    // init sets a size of its own, so a different one has to be given after it.
    m_viewSize = size;
    if (m_scroll) {
        m_scroll->setViewSize(size);
        m_scroll->setContentSize(size);
    }
}

void AliveLabels::setDate(const std::vector<int>& digits) {
    m_digits = digits;
    // Positions beyond the given digits are skipped. Going from 1000 to {9, 9, 9} leaves the 1 at
    // position 3 and shows 1999, so a caller pads with zeros. Digits past position 6 find no
    // label.
    const int top = std::max(static_cast<int>(digits.size()) - 1, kDigits - 1);
    for (int i = top; i >= 0; --i) {
        ScrollLabel* label = labelAt(i);
        if (label && i < static_cast<int>(digits.size())) label->setNumber(digits[i], true);
    }
}

ScrollLabel* AliveLabels::labelAt(int position) const {
    auto it = m_labels.find(position);
    return it == m_labels.end() ? nullptr : it->second;
}
