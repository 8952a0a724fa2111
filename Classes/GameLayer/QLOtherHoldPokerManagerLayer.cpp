#include "Classes/GameLayer/QLOtherHoldPokerManagerLayer.h"

#include "Classes/GameLayer/QLOtherHoldPokerLayer.h"
#include "engine/Director.h"

bool QLOtherHoldPokerManagerLayer::init() {
    if (!eng::Layer::init()) return false;
    // Each other seat's fan of a deal, made with the scene rather than in
    // the frame of the first deal's end.
    for (int seat = 1; seat <= 3; ++seat) {
        QLOtherHoldPokerLayer* fan = QLOtherHoldPokerLayer::create(kDealtBacks, seat);
        if (!fan) continue;
        fan->setVisible(false);
        addChild(fan);
        m_spares[std::make_pair(seat, kDealtBacks)] = fan;
    }
    return true;
}

QLOtherHoldPokerManagerLayer::~QLOtherHoldPokerManagerLayer() = default;

void QLOtherHoldPokerManagerLayer::updateOtherHoldPoker(int count, int viewSeat) {
    // A fan of as many backs, shown or put away before, is set up anew
    // rather than made again (every deal does this for every seat).
    QLOtherHoldPokerLayer* fan = nullptr;
    auto live = m_fans.find(viewSeat);
    if (live != m_fans.end() && static_cast<int>(live->second->backs().size()) == count) {
        fan = live->second;
    } else {
        deleteOtherHoldPoker(viewSeat);
        auto spare = m_spares.find(std::make_pair(viewSeat, count));
        if (spare != m_spares.end()) {
            fan = spare->second;
            m_spares.erase(spare);
        }
    }
    if (fan) {
        fan->restack();
    } else {
        fan = QLOtherHoldPokerLayer::create(count, viewSeat);
    }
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
    if (fan->getParent() != this) addChild(fan);
    m_fans[viewSeat] = fan;
}

void QLOtherHoldPokerManagerLayer::deleteOtherHoldPoker(int viewSeat) {
    auto it = m_fans.find(viewSeat);
    if (it == m_fans.end()) return;
    QLOtherHoldPokerLayer* fan = it->second;
    m_fans.erase(it);
    // Kept for the seat's next fan of as many backs: a child still, hidden
    // and stopped (leaving the tree and entering it again cost the deal's
    // frames more than the rest of their work).
    const std::pair<int, int> key(viewSeat, static_cast<int>(fan->backs().size()));
    auto spare = m_spares.find(key);
    if (spare != m_spares.end()) {
        spare->second->removeFromParent();
        m_spares.erase(spare);
    }
    fan->putAway();
    m_spares[key] = fan;
}

QLOtherHoldPokerLayer* QLOtherHoldPokerManagerLayer::GetOtherHoldPokerLayer(int viewSeat) const {
    auto it = m_fans.find(viewSeat);
    return it == m_fans.end() ? nullptr : it->second;
}
