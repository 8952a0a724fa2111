#include "tests/peers/client_host/HostTable.h"
#include "tests/peers/client_host/FrameStats.h"

#include "Classes/CGameLogic.h"
#include "Classes/CPokerLogic.h"
#include "Trandeck.pb.h"
#include "core/app/Game.h"
#include "core/app/ResFolders.h"
#include "core/manager/ITable.h"
#include "Classes/GameLayer/DN_clock.h"
#include "Classes/GameLayer/QLHoldPokerLayer.h"
#include "Classes/GameLayer/QLPoker.h"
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
    framestats::mark("hand start");
    s_trail("hand " + std::to_string(s_handsDone + 1) + " starts");
    GameLayer::onGameStart();
}

void HostTable::PlaySendPokerAnim(std::vector<PlayerPoker> deal) {
    framestats::mark("deal");
    for (const PlayerPoker& p : deal)
        if (p.viewSeat == 0) m_hand = p.cards;
    s_trail("cards dealt: " + demo::cardsText(m_hand));
    GameLayer::PlaySendPokerAnim(deal);
}

void HostTable::SendPokerAminEnd(eng::Node* sender) {
    framestats::mark("deal end");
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

void HostTable::onUserCutOver(int seat, int) { s_trail("seat " + std::to_string(seat) + " finished arranging"); }

void HostTable::showResult(const std::string& result) {
    GameLayer::showResult(result);
    setShowingResult(false);
    Trandeck::Ans_Result r;
    if (!r.ParseFromString(result)) {
        s_trail("result does not parse");
        return;
    }
    for (const auto& i : r.resultinfo())
        s_trail("result: seat " + std::to_string(i.seatid()) + " total " + std::to_string(i.totalwin()));
    if (++s_handsDone >= s_hands) {
        CGameLogic* logic = g_game.getGameLogic();
        if (logic && logic->getTable()) logic->getTable()->reqLeaveTable();
        s_trail("leaving the table");
    }
}
