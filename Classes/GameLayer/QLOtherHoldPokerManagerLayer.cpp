#include "Classes/GameLayer/QLOtherHoldPokerManagerLayer.h"

#include "Classes/GameLayer/QLOtherHoldPokerLayer.h"
#include "engine/Director.h"

void QLOtherHoldPokerManagerLayer::updateOtherHoldPoker(int count, int viewSeat) {
    deleteOtherHoldPoker(viewSeat);
    QLOtherHoldPokerLayer* fan = QLOtherHoldPokerLayer::create(count, viewSeat);
    if (!fan) return;
    eng::Size win = eng::Director::getInstance()->getWinSize();
    float s = fan->getWidth() * kFanScale * 0.5f;
    eng::Point pos;
    switch (viewSeat) {
    case 1:
        pos = eng::Point(0.74f * win.width - s, 0.45f * win.height);
        break;
    case 2:
        pos = eng::Point(0.58f * win.width - s, 0.7f * win.height);
        break;
    case 3:
        pos = eng::Point(0.18f * win.width, 0.45f * win.height);
        break;
    default:
        break;
    }
    fan->setScale(kFanScale);
    fan->setAnchorPoint(eng::Point(0, 0));
    fan->setPosition(pos);
    addChild(fan);
    m_fans[viewSeat] = fan;
}

void QLOtherHoldPokerManagerLayer::deleteOtherHoldPoker(int viewSeat) {
    auto it = m_fans.find(viewSeat);
    if (it == m_fans.end()) return;
    it->second->removeFromParent();
    m_fans.erase(it);
}

QLOtherHoldPokerLayer* QLOtherHoldPokerManagerLayer::GetOtherHoldPokerLayer(int viewSeat) const {
    auto it = m_fans.find(viewSeat);
    return it == m_fans.end() ? nullptr : it->second;
}
