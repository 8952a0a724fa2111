#include "tests/peers/client_host/HostTable.h"

#include "Classes/CGameLogic.h"
#include "Classes/CPokerLogic.h"
#include "Trandeck.pb.h"
#include "core/app/Game.h"
#include "core/app/ResFolders.h"
#include "core/manager/ITable.h"
#include "Classes/GameLayer/CompairLayer.h"
#include "Classes/GameLayer/DN_clock.h"
#include "Classes/GameLayer/GameOverItemLayer.h"
#include "Classes/GameLayer/GameOverLayer.h"
#include "Classes/GameLayer/QLHoldPokerLayer.h"
#include "Classes/GameLayer/QLPoker.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/Testing.h"
#include "tests/peers/demo/DemoRules.h"

std::function<void(const std::string&)> HostTable::s_trail;
int HostTable::s_hands = 1;
int HostTable::s_handsDone = 0;

namespace {

std::string rowsText(const std::vector<int>& eight) {
    return "[" + demo::cardsText({eight.begin(), eight.begin() + 2}) + "] [" +
           demo::cardsText({eight.begin() + 2, eight.begin() + 5}) + "] [" +
           demo::cardsText({eight.begin() + 5, eight.end()}) + "]";
}

}  // namespace

ScenePreload HostTable::getPreLoad() {
    ScenePreload preload = GameLayer::getPreLoad();
    preload.creator = &HostTable::preLoad;
    return preload;
}

eng::Node* HostTable::preLoad() { return GameLayer::readScene<HostTable>(); }

void HostTable::getTableInfo(Trandeck::Ans_OnEnterGame& snapshot) {
    s_trail("table snapshot: status " + std::to_string(snapshot.tablestatus()) + ", " +
            std::to_string(snapshot.infolist_size()) + " seats");
}

void HostTable::onGameStart() {
    s_trail("hand " + std::to_string(s_handsDone + 1) + " starts");
    GameLayer::onGameStart();
}

void HostTable::PlaySendPokerAnim(std::vector<PlayerPoker> deal) {
    for (const PlayerPoker& p : deal)
        if (p.viewSeat == 0) m_hand = p.cards;
    s_trail("cards dealt: " + demo::cardsText(m_hand));
    GameLayer::PlaySendPokerAnim(deal);
}

void HostTable::SendPokerAminEnd(eng::Node* sender) {
    GameLayer::SendPokerAminEnd(sender);
    std::vector<int> laidOut;
    QLHoldPokerLayer* hand = getHoldPokerLayer();
    for (int i = 0; i < hand->getHoldPokerCount(); ++i) laidOut.push_back(hand->getSlot(i)->getValue());
    s_trail("deal shown; own hand laid out: " + demo::cardsText(laidOut));
    if (m_clock && m_clock->isVisible())
        s_trail("clock runs from " + std::to_string(m_clock->getRemaining()) + " s");
}

void HostTable::onSaveNotiCutPocker(Trandeck::Ans_SeatCutPoker patterns) {
    CGameLogic* logic = g_game.getGameLogic();
    if (!logic || m_hand.size() != 8) return;
    std::vector<int> suggestion;
    for (const auto& s : patterns.pattren()) {
        if (s.seatid() != logic->getMySeatid()) continue;
        if (s.type() > 0) {
            s_trail("special hand " + std::to_string(s.type()) + ", nothing to arrange");
            return;
        }
        if (s.pokebetpattern_size() > 0)
            suggestion.assign(s.pokebetpattern(0).pockers().begin(), s.pokebetpattern(0).pockers().end());
    }
    std::vector<int> rows = demo::chooseRows(m_hand, suggestion);
    const CPokerLogic& rules = *CPokerLogic::Instance();
    GPockerInfo info;
    info.dun1 = rules.check_poker({rows.begin(), rows.begin() + 2});
    info.dun2 = rules.check_poker({rows.begin() + 2, rows.begin() + 5});
    info.dun3 = rules.check_poker({rows.begin() + 5, rows.end()});
    info.cards = rows;
    logic->setCutPoker(info);
    s_trail("rows submitted: " + rowsText(rows));
}

namespace {

// The signed number a result node shows, read back from its pictures.
std::string shownNumber(eng::Node* node) {
    if (!node || node->getChildren().empty()) return "none";
    std::string text;
    for (eng::Node* n : node->getChildren().front()->getChildren()) {
        auto* sprite = dynamic_cast<eng::Sprite*>(n);
        std::string file = sprite ? sprite->getPictureFile() : "";
        size_t us = file.rfind('_'), dot = file.rfind('.');
        if (us == std::string::npos || dot == std::string::npos || dot < us) continue;
        int d = std::atoi(file.substr(us + 1, dot - us - 1).c_str());
        text += d == 10 ? "+" : d == 11 ? "-" : std::to_string(d);
    }
    return text;
}

}  // namespace

void HostTable::onUserCutOver(int seat, int type) {
    GameLayer::onUserCutOver(seat, type);
    if (type < 0) s_trail("seat " + std::to_string(seat) + " finished arranging");
}

void HostTable::onCompairendCallBack(eng::Node* sender) {
    int shots = 0;
    const Trandeck::Ans_Result* r = m_pPockerLayer ? &m_pPockerLayer->getResult() : nullptr;
    if (r)
        for (const auto& s : r->shoot()) shots += s.shoot_size();
    if (r)
        s_trail("comparison ended: " + std::to_string(r->poker_size()) + " rows, " + std::to_string(shots) +
                " shots, shoot-all seat " + std::to_string(r->shootallseatid().seatid()) + ", " +
                std::to_string(r->speciainfo_size()) + " special hands");
    GameLayer::onCompairendCallBack(sender);
    if (!m_Overlayer || !m_Overlayer->isVisible()) {
        s_trail("no result panel (watching)");
        handEnded();
        return;
    }
    for (int i = 0; i < 4; ++i) {
        GameOverItemLayer* line = m_GameOverLayer ? m_GameOverLayer->getItem(i) : nullptr;
        if (!line || !line->isVisible()) continue;
        std::string nick = line->m_pNickname ? line->m_pNickname->getString() : "?";
        s_trail("result line " + std::to_string(i) + ": " + nick + (line->m_selfBg->isVisible() ? " (own)" : "") +
                ", " + std::to_string(line->getCards().size()) + " cards, rows " + shownNumber(line->m_pNode0) +
                ", extra " + shownNumber(line->m_pNode1) + ", total " + shownNumber(line->m_pNode2) +
                (line->m_pSpePockerBg->isVisible() ? ", special hand" : ""));
    }
    // The player looks at the panel for a second, then taps next.
    scheduleOnce(schedule_selector(HostTable::tapNext), 1.5f);
}

void HostTable::tapNext(float) {
    std::string shown = m_GameOverLayer && m_GameOverLayer->m_pTime ? m_GameOverLayer->m_pTime->getString() : "?";
    eng::MenuItem* next = eng::testing::findMenuItemByHandler(m_GameOverLayer, "onNextClick");
    s_trail("result panel counts down at " + shown + " s; next tapped");
    eng::testing::TapResult tapped = eng::testing::tapNode(next);
    if (tapped) return;
    s_trail("next not tapped: " + tapped.error());
    onNextCallBack(this);
}

void HostTable::onNextCallBack(eng::Ref* sender) {
    bool shown = m_Overlayer && m_Overlayer->isVisible();
    GameLayer::onNextCallBack(sender);
    if (shown) {
        s_trail("result panel closed");
        handEnded();
    }
}

void HostTable::handEnded() {
    if (++s_handsDone >= s_hands) {
        CGameLogic* logic = g_game.getGameLogic();
        if (logic && logic->getTable()) logic->getTable()->reqLeaveTable();
        s_trail("leaving the table");
    }
}
