#include "tests/peers/client_host/HostTable.h"

#include <chrono>

#include "Classes/CGameLogic.h"
#include "Classes/CPokerLogic.h"
#include "Trandeck.pb.h"
#include "core/app/Game.h"
#include "core/app/ResFolders.h"
#include "core/manager/ITable.h"
#include "Classes/GameLayer/DN_clock.h"
#include "Classes/GameLayer/QLHoldPokerLayer.h"
#include "Classes/GameLayer/QLPoker.h"
#include "core/config/GameConfig.h"
#include "tests/peers/client_host/HostTrail.h"
#include "tests/peers/demo/DemoRules.h"

std::function<void(const std::string&)> HostTable::s_trail;
int HostTable::s_hands = 1;
int HostTable::s_handsDone = 0;
HostTable::HandCoins HostTable::s_coins;
std::string HostTable::s_failure;

namespace {

int64_t steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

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
    CGameLogic* logic = g_game.getGameLogic();
    ITable* table = logic ? logic->getTable() : nullptr;
    EnterTableInfo info = table ? table->getTableInfo() : EnterTableInfo();
    const TableConfig* rules = g_pGameConfig ? g_pGameConfig->getTableConfig(info.senceId) : nullptr;
    int seats = 0;
    for (int seat = 0; seat < 4; ++seat) seats += logic && logic->getPlayerBySeatId(seat).userId != 0 ? 1 : 0;
    s_coins = HandCoins();
    s_coins.before = logic ? logic->getMePlayerInfo().coin : 0;
    s_coins.fee = rules ? rules->ticket : 0;
    s_trail(hosttrail::handStart(s_handsDone + 1, logic ? logic->getMySeatid() : -1, info.tableId, info.tableName,
                                 seats));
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

void HostTable::onUserCutOver(int seat, int) { s_trail("seat " + std::to_string(seat) + " finished arranging"); }

void HostTable::showResult(const std::string& result) {
    GameLayer::showResult(result);
    setShowingResult(false);
    Trandeck::Ans_Result r;
    if (!r.ParseFromString(result)) {
        s_failure = "the hand's result does not parse";
        s_trail(s_failure);
        return;
    }
    CGameLogic* logic = g_game.getGameLogic();
    for (const std::string& line : hosttrail::resultLines(r, logic ? logic->getMySeatid() : -1, [logic](int seat) {
             return logic ? logic->getPlayerBySeatId(seat).nickName : std::string();
         }))
        s_trail(line);
    ++s_handsDone;
    s_coins.waiting = true;
    s_coins.atResult = logic ? logic->getMePlayerInfo().coin : 0;
    s_coins.waitUntilMs = steadyMs() + 1000;
}

void HostTable::frame() {
    if (!s_coins.waiting) return;
    CGameLogic* logic = g_game.getGameLogic();
    if (!logic) return;
    // The server's coins come with the player's update after the result (the
    // scene took the fee off at the start); when they came with the result
    // itself, or nothing changed, the coins shown a second later.
    const int now = logic->getMePlayerInfo().coin;
    if (now == s_coins.atResult && steadyMs() < s_coins.waitUntilMs) return;
    s_coins.waiting = false;
    s_trail(hosttrail::coinsLine(s_coins.before, now, s_coins.fee));
    if (s_handsDone >= s_hands) {
        if (logic->getTable()) logic->getTable()->reqLeaveTable();
        s_trail("leaving the table");
    }
}
