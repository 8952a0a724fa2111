/*
 * Builds one seat's row of face-down cards and lets it be used again. The backs are created once,
 * as children, in the list belonging to the view seat; backs() finds that same list again for
 * restack() and putAway(). A fan that was put away has to go through restack() before it is shown.
 */
#include "Classes/GameLayer/QLOtherHoldPokerLayer.h"

#include "Classes/GameLayer/QLPoker.h"

QLOtherHoldPokerLayer* QLOtherHoldPokerLayer::create(int count, int viewSeat) {
    QLOtherHoldPokerLayer* l = new QLOtherHoldPokerLayer();
    if (!l->initWithCount(count, viewSeat)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool QLOtherHoldPokerLayer::initWithCount(int count, int viewSeat) {
    if (!eng::Layer::init()) return false;
    m_viewSeat = viewSeat;
    // Any seat other than 1 to 3 uses m_none, matching the default case of backs().
    std::vector<QLPoker*>* list = viewSeat == 1 ? &m_backs1 : viewSeat == 2 ? &m_backs2 : viewSeat == 3 ? &m_backs3 : &m_none;
    float w = 0;
    for (int i = 0; i < count; ++i) {
        QLPoker* back = QLPoker::create(0);
        if (!back) return false;
        w = back->getWidth();
        m_height = back->getHeight();
        back->setPosition(i * w * 0.5f, 0);
        addChild(back, i);
        list->push_back(back);
    }
    // Eight backs 100 wide give 7 * 50 + 100 = 450; no backs give 0.
    m_width = count > 0 ? (count - 1) * w * 0.5f + w : 0;
    return true;
}

const std::vector<QLPoker*>& QLOtherHoldPokerLayer::backs() const {
    switch (m_viewSeat) {
    case 1:
        return m_backs1;
    case 2:
        return m_backs2;
    case 3:
        return m_backs3;
    default:
        return m_none;
    }
}

void QLOtherHoldPokerLayer::restack() {
    stopAllActions();
    setVisible(true);
    const std::vector<QLPoker*>& list = backs();
    for (size_t i = 0; i < list.size(); ++i) {
        QLPoker* back = list[i];
        back->stopAllActions();
        back->setPosition(i * back->getWidth() * 0.5f, 0);
        back->setVisible(true);
    }
}

// The backs keep their positions and their own visibility; restack() resets both.
void QLOtherHoldPokerLayer::putAway() {
    stopAllActions();
    setVisible(false);
    for (QLPoker* back : backs()) back->stopAllActions();
}
