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
#include "Classes/GameLayer/UserDetailLayer.h"
#include "Classes/GameLayer/UserHeadBase.h"
#include "Classes/GameLayer/UserInfoLayer.h"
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
    if (m_detail == kNoResultYet) m_detail = kTapHead;
    if (++s_handsDone >= s_hands) {
        if (m_detail == kDetailDone)
            leaveTable();
        else
            m_leaveWhenDone = true;
    }
}

void HostTable::leaveTable() {
    CGameLogic* logic = g_game.getGameLogic();
    if (logic && logic->getTable()) logic->getTable()->reqLeaveTable();
    s_trail("leaving the table");
}

std::string HostTable::headsText() const {
    std::string line;
    for (int seat = 0; seat < 4; ++seat) {
        UserHeadBase* head = m_allPlayer ? m_allPlayer->getUserHead(seat) : nullptr;
        if (!head) continue;
        std::string what = !head->isEmpty() ? (head->m_pLabNickname ? head->m_pLabNickname->getString() : "?")
                           : head->m_pSeatLayer && head->m_pSeatLayer->isVisible() ? "free seat"
                                                                                  : "empty";
        line += (line.empty() ? "" : ", ") + std::string("seat ") + std::to_string(seat) + " " + what;
    }
    return line;
}

void HostTable::update(float dt) {
    GameLayer::update(dt);
    if (!m_labelsTrailed && m_fate && !m_fate->getString().empty()) {
        m_labelsTrailed = true;
        s_trail("table snapshot: labels " + m_fate->getString() + ", " + (m_fate1 ? m_fate1->getString() : "") +
                ", " + (m_LabelSceneName ? m_LabelSceneName->getString() : ""));
    }
    std::string heads = headsText();
    if (heads != m_headsLine) {
        m_headsLine = heads;
        s_trail("heads: " + heads);
    }
    CGameLogic* logic = g_game.getGameLogic();
    if (!m_ownTurnTrailed && logic && m_allPlayer && m_allPlayer->getNumberOfRunningActions() == 0) {
        UserHeadBase* own = m_allPlayer->getUserHead(logic->getMySeatid());
        if (own && !own->isEmpty() && own->getViewSeat() == 0 && own->getNumberOfRunningActions() == 0 &&
            own->getPosition() == m_allPlayer->getHomes()[0]) {
            m_ownTurnTrailed = true;
            s_trail("own head at view seat 0: seat " + std::to_string(own->getSeatId()) + " " +
                    own->m_pLabNickname->getString());
        }
    }
    stepDetail();
}

// After the first result panel's next (or the comparison's end while
// watching), once the arranging panel is closed: a tap on a robot's head,
// the detail trailed, a tap outside it.
void HostTable::stepDetail() {
    auto detail = [this]() -> UserDetailLayer* {
        for (eng::Node* n : getChildren())
            if (auto* d = dynamic_cast<UserDetailLayer*>(n)) return d;
        return nullptr;
    };
    switch (m_detail) {
    case kTapHead: {
        // The arranging panel takes every touch while it is open.
        if (m_pCutPockerLayer && m_pCutPockerLayer->isVisible() && ++m_detailFrames < 600) return;
        CGameLogic* logic = g_game.getGameLogic();
        UserHeadBase* robot = nullptr;
        for (int seat = 0; seat < 4 && !robot; ++seat) {
            UserHeadBase* head = m_allPlayer ? m_allPlayer->getUserHead(seat) : nullptr;
            if (head && !head->isEmpty() && logic && seat != logic->getMySeatid()) robot = head;
        }
        eng::testing::TapResult tapped = robot ? eng::testing::tapNodeHandledBy(robot->m_pSpHeadIcon, robot)
                                               : eng::testing::TapResult::fail("no robot seated");
        s_trail(tapped ? "tapped the head of seat " + std::to_string(robot->getSeatId())
                       : "no head tapped: " + tapped.error());
        m_detail = kDetailOpen;
        return;
    }
    case kDetailOpen:
        if (UserDetailLayer* d = detail()) {
            s_trail("popup: nickname " + (d->m_pLabNickname ? d->m_pLabNickname->getString() : "?") + ", coins " +
                    (d->m_pCoin ? d->m_pCoin->getString() : "?") + ", win rate " +
                    (d->m_pLabWinRate ? d->m_pLabWinRate->getString() : "?"));
            eng::testing::tap(eng::Point(20, 20));
            s_trail(detail() ? "popup still open" : "popup closed by a tap outside it");
        } else {
            s_trail("no popup opened");
        }
        m_detail = kDetailDone;
        if (m_leaveWhenDone) leaveTable();
        return;
    default:
        return;
    }
}
