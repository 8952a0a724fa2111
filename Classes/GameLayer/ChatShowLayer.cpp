/*
 * Routes each chat message to the bubble of the seat that sent it and keeps the bubbles in step
 * when the seats turn. Items are looked up by seat id, a key that stays fixed, while each item
 * carries the view seat where it now stands. onEnter has to run before messages come, since it
 * fills that lookup and records the four places; onSelfSitDown picks its targets from those
 * places. Texts for the item at view seat 0 go to a sprite and a label built in init.
 */
#include "Classes/GameLayer/ChatShowLayer.h"

#include <cstdlib>

#include "Classes/CGameLogic.h"
#include "core/app/Game.h"
#include "core/app/ResFolders.h"
#include "core/util/Util.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "lobbylayer/common/Tips.h"

bool ChatShowLayer::init() {
    if (!Layer::init()) return false;
    setAnchorPoint(eng::Point(0, 0));
    const float w = eng::Director::getInstance()->getWinSize().width;
    m_ownBubble = eng::Sprite::create(g_strCommonality + "game_chat_popo.png");
    // An empty sprite takes the place of a missing picture, so showChatMsg can use the bubble
    // without a null check.
    if (!m_ownBubble) m_ownBubble = eng::Sprite::create();
    m_ownBubble->setPosition(eng::Point(-0.5f * w + 0.3f * w, 0.1f * w));
    m_ownBubble->setVisible(false);
    addChild(m_ownBubble, 10);
    m_ownLabel = eng::Label::create("", "", 22, eng::Size(230, 130), eng::TextHAlignment::CENTER,
                                    eng::TextVAlignment::CENTER);
    m_ownLabel->setColor(eng::Color3B(0, 0, 0));
    m_ownLabel->setPosition(eng::Point(-0.5f * w + 0.3f * w, 0.13f * w));
    m_ownLabel->setVisible(false);
    addChild(m_ownLabel, 20);
    return true;
}

bool ChatShowLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pItem0", ChatShowItemLayer*, m_pItem[0]);
    BIND_MEMBER(this, "m_pItem1", ChatShowItemLayer*, m_pItem[1]);
    BIND_MEMBER(this, "m_pItem2", ChatShowItemLayer*, m_pItem[2]);
    BIND_MEMBER(this, "m_pItem3", ChatShowItemLayer*, m_pItem[3]);
    return false;
}

void ChatShowLayer::onEnter() {
    Layer::onEnter();
    m_items.clear();
    for (int k = 0; k < 4; ++k) {
        if (!m_pItem[k]) continue;
        m_seatPoints[k] = m_pItem[k]->getPosition();
        m_targets[k] = m_seatPoints[k];
        // On entering, seat id and view seat are the same number; only onSelfSitDown makes them
        // differ.
        m_pItem[k]->setViewSeat(k);
        m_items[k] = m_pItem[k];
    }
}

ChatShowItemLayer* ChatShowLayer::getItem(int seat) const {
    auto it = m_items.find(seat);
    return it == m_items.end() ? nullptr : it->second;
}

void ChatShowLayer::showChatMsg(int seat, const std::string& text) {
    ChatShowItemLayer* item = getItem(seat);
    if (!item) return;
    const std::string shown = lowToUpper(text);
    // An empty marker (a missing key) marks nothing.
    const std::string marker = tipText("STR_CHAT_FACE");
    const size_t at = marker.empty() ? std::string::npos : shown.find(marker);
    if (at != std::string::npos) {
        // With fewer than two characters after the marker the message is dropped, not shown as
        // text. Otherwise "07" gives face 7 and "12" gives face 12, and whatever follows the two
        // characters is ignored.
        const size_t digits = at + marker.size();
        if (shown.size() < digits + 2) return;
        std::string number = shown.substr(digits, 2);
        if (number[0] == '0') number.erase(0, 1);
        item->showChatFace(std::atoi(number.c_str()));
        return;
    }
    if (item->getViewSeat() != 0) {
        item->setChatVisiable(true, false);
        item->showChatMsg(shown);
        return;
    }
    // The own seat: an earlier pending hide is left to run.
    m_ownBubble->setVisible(true);
    m_ownLabel->setVisible(true);
    m_ownLabel->setString(shown);
    eng::Sprite* bubble = m_ownBubble;
    eng::Label* label = m_ownLabel;
    runAction(eng::Sequence::create(eng::DelayTime::create(kOwnBubbleSeconds), eng::CallFunc::create([bubble, label] {
                                        bubble->setVisible(false);
                                        label->setVisible(false);
                                    })));
}

void ChatShowLayer::ChatFaceShow(int seat, int face) {
    if (ChatShowItemLayer* item = getItem(seat)) item->showChatFace(face);
}

void ChatShowLayer::onSelfSitDown(int seatId) {
    CGameLogic* logic = g_game.getGameLogic();
    if (!logic) return;
    for (int seat = 0; seat < 4; ++seat) {
        ChatShowItemLayer* item = getItem(seat);
        if (!item) continue;
        const int to = logic->SwitchViewSeatId(seat);
        if (to < 0 || to > 3) continue;
        const int from = item->getViewSeat();
        // The target is stored even for an item that stays put, because the final placing below
        // reads a target for every item.
        m_targets[seat] = m_seatPoints[to];
        item->setViewSeat(to);
        if (from == to) continue;
        item->setVisible(true);
        if (eng::ActionInterval* move = logic->getMoveAction(from, to, m_seatPoints)) {
            // A move still under way is stopped first, so that two moves never shift the item
            // together.
            item->stopAllActions();
            item->runAction(move);
        }
    }
    if (seatId == 0) return;
    // The placing after 1 s sets the positions outright, so the items end on their targets even
    // where a move was cut short or getMoveAction gave none.
    runAction(eng::Sequence::create(eng::DelayTime::create(1.f), eng::CallFunc::create([this] {
                                        for (auto& kv : m_items) kv.second->setPosition(m_targets[kv.first]);
                                    })));
}
