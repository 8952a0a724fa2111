// The table scene's road from a queued result to the result panel: the
// comparison, the panel's lines, the panel with its countdown and next.
#include <cstdlib>

#include "Classes/CGameLogic.h"
#include "Classes/GameLayer/CompairLayer.h"
#include "Classes/GameLayer/DN_clock.h"
#include "Classes/GameLayer/GameEndResult.h"
#include "Classes/GameLayer/GameLayer.h"
#include "Classes/GameLayer/GameOverLayer.h"
#include "Classes/GameLayer/QDealPokerAnim.h"
#include "Classes/GameLayer/QLHoldPokerLayer.h"
#include "core/app/Game.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace {

// An own state with this value keeps the result panel closed.
constexpr int kStanding = 2;
constexpr float kPanelSeconds = 10.f;

// The decimal number a head picture text starts with; 0 without one.
int headIndexOf(const std::string& head) { return std::atoi(head.c_str()); }

// One panel line from the result's entry of a player at seat (the
// player's seat now, or the entry's own when he has left).
GameEndResult lineOf(const Trandeck::Ans_Result& result, const Trandeck::ResultSeatInfo& entry, int seat,
                     const PlayerInfo& player) {
    // Gathers the line in passes over the whole result. The name and total come from the entry and
    // the player, while rows and points are matched by seat, so a wrong seat yields someone else's
    // cards.
    GameEndResult line;
    line.userId = entry.userid();
    line.total = entry.totalwin();
    line.nickname = player.nickName;
    line.headIndex = headIndexOf(player.headUrl);
    for (const Trandeck::PokerResult& row : result.poker()) {
        if (row.seatid() != seat) continue;
        line.cards.insert(line.cards.end(), row.pockers().begin(), row.pockers().end());
        line.rowPoints += row.winpoint();
    }
    // A special hand replaces the row cards collected above instead of adding to them, so this
    // pass must run after the row loop.
    for (const Trandeck::SpeciaPokeType& special : result.speciainfo())
        if (special.seatid() == seat) line.cards.assign(special.pockers().begin(), special.pockers().end());
    // A shot counts for both sides: one worth 3 adds 3 to the shooter's extraPoints and takes 3
    // from the player at the seat shot at. Shots between two other players change nothing here.
    auto shots = [&](const Trandeck::ShootResult& shooter) {
        for (const Trandeck::ShootInfo& shot : shooter.shoot()) {
            if (shooter.userid() == entry.userid()) line.extraPoints += shot.winpoint();
            else if (shot.shootseatid() == seat) line.extraPoints -= shot.winpoint();
        }
    };
    for (const Trandeck::ShootResult& shooter : result.shoot()) shots(shooter);
    // The shoot-all entry has the same message type and counts on top of the single shots. When
    // the field is unset it holds no shots and adds nothing.
    shots(result.shootallseatid());
    // Special points follow the same signs. If a special hand lists 3 points for each of three
    // seats, its owner gets 9 and each of the three loses 3.
    for (const Trandeck::SpeciaPokeType& special : result.speciainfo()) {
        if (special.seatid() == seat) {
            line.specialType = special.type();
            for (const Trandeck::SpeciaWinPoints& p : special.id()) line.extraPoints += p.winpoint();
        } else {
            for (const Trandeck::SpeciaWinPoints& p : special.id())
                if (p.seatid() == seat) line.extraPoints -= p.winpoint();
        }
    }
    return line;
}

}  // namespace

// Marks a result as being shown before it is parsed and takes the mark back only if parsing fails.
// After true the mark stays until onCompairendCallBack opens the panel or getTableInfo starts
// over.
bool GameLayer::takeResult(const std::string& data) {
    m_showingResult = true;
    Trandeck::Ans_Result result;
    if (!result.ParseFromString(data)) {
        ENG_LOG_ERROR("hand result of %zu bytes does not parse: dropped", data.size());
        m_showingResult = false;
        return false;
    }
    gameOver(result);
    return true;
}

// Clears the finished hand from the table, hides the old panel, hands the result to the comparison
// and fills the new panel's lines. It does not show the panel; onCompairendCallBack does.
void GameLayer::gameOver(const Trandeck::Ans_Result& result) {
    if (m_pCutPockerLayer)
        for (int tag = 345; tag <= 349; ++tag) m_pCutPockerLayer->removeChildByTag(tag);
    for (int i = 0; i < 3; ++i)
        if (m_pPockerSelect[i]) m_pPockerSelect[i]->setVisible(false);
    m_dealAnim->cleanup();
    m_dealAnim->Reset();
    m_dealAnim->setVisible(false);
    m_holdPoker->setHoldPoker(nullptr, 0);
    clearOtherBacks();
    showCutLayer(false);
    if (m_pCutPockerLayer) m_pCutPockerLayer->setVisible(false);
    m_hand.clear();
    m_leftCards.clear();

    displayCoinNickName();
    showWaitNextTurn(false);
    if (m_clock) m_clock->stopClick();
    // A panel still up from an earlier result goes first, with its countdown.
    if (m_Overlayer) m_Overlayer->setVisible(false);
    if (m_GameOverLayer) {
        m_GameOverLayer->stopTime();
        m_GameOverLayer->resetData();
    }
    if (m_pPockerLayer) m_pPockerLayer->Compair(result);

    CGameLogic* logic = g_game.getGameLogic();
    for (int i = 0; i < result.resultinfo_size(); ++i) {
        const Trandeck::ResultSeatInfo& entry = result.resultinfo(i);
        // The seat the player holds now wins over the one in the entry; -1 stands for no seat
        // found, or no logic to ask.
        int seat = logic ? logic->getSeatIDByUserID(entry.userid()) : -1;
        if (seat == -1) seat = entry.seatid();  // he has left: his seat of the hand
        PlayerInfo player = logic ? logic->getPlayerByUserId(entry.userid()) : PlayerInfo();
        GameEndResult line = lineOf(result, entry, seat, player);
        for (const Trandeck::SpeciaPokeType& special : result.speciainfo()) onUserCutOver(special.seatid(), special.type());
        if (m_GameOverLayer) m_GameOverLayer->setItemInfo(i, line);
    }
}

void GameLayer::onCompairendCallBack(eng::Node*) {
    CGameLogic* logic = g_game.getGameLogic();
    // Watching: no panel, and the flag stays set until the next hand.
    if (!m_Overlayer || (logic && logic->getMyState() == kStanding)) return;
    m_Overlayer->setVisible(true);
    if (m_pPockerLayer) m_pPockerLayer->resetData();
    if (m_pColorLayer) m_pColorLayer->setVisible(false);
    if (m_GameOverLayer) m_GameOverLayer->updateTime(kPanelSeconds);
    // Cleared only here on the way through the panel, so the early return for a watching player
    // leaves it set.
    m_showingResult = false;
    // State 5 counts as no hand in updateGiftTime, which then hides the gift countdown and stops
    // counting it down.
    m_gameState = 5;
}

// Empties and hides the panel only; the result flag and the game state were already settled when
// the panel opened.
void GameLayer::onNextCallBack(eng::Ref*) {
    if (!m_Overlayer) return;
    if (m_GameOverLayer) m_GameOverLayer->resetData();
    m_Overlayer->setVisible(false);
}

