// The table scene's road through a hand's start and the deal: the fee, the
// deal animation, the own hand and the arranging panel with its clock.
#include "Classes/GameLayer/GameLayer.h"

#include <algorithm>

#include "Classes/CGameLogic.h"
#include "Classes/CPokerLogic.h"
#include "Classes/GameLayer/ChatShowLayer.h"
#include "Classes/GameLayer/CompairLayer.h"
#include "Classes/GameLayer/DN_clock.h"
#include "Classes/GameLayer/QDealPokerAnim.h"
#include "Classes/GameLayer/QLHoldPokerLayer.h"
#include "Classes/GameLayer/QLOtherHoldPokerManagerLayer.h"
#include "Classes/GameLayer/UserInfoLayer.h"
#include "core/app/Game.h"
#include "core/app/Lobby.h"
#include "core/config/GameConfig.h"
#include "core/config/GameInfoSave.h"
#include "core/config/GameSoundEff.h"
#include "core/manager/ITable.h"
#include "core/platform/BaseGamePlat.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/MenuItem.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace {

constexpr int kClockSeconds = 20;
constexpr int kClockSound = 1;
constexpr int kPlatVibrate = 3;
constexpr int kStanding = 2;

}  // namespace

bool GameLayer::isLooker() const {
    CGameLogic* logic = g_game.getGameLogic();
    if (!logic) return true;
    int seat = logic->getMySeatid();
    return seat < 0 || seat > 3 || logic->getMyState() == kStanding;
}

void GameLayer::onGameStart() { handStart(true); }

// The fee is taken once per hand, at the hand's start; the deal runs the
// other steps again without it.
void GameLayer::handStart(bool takeFee) {
    if (m_pBtnOkItem && m_pBtnokText) {
        m_pBtnOkItem->setVisible(false);
        m_pBtnokText->setVisible(false);
    }
    showWaitNextTurn(false);
    removeGroups();
    // This hand's suggestions and special hands are still to come: the
    // last hand's must not be read at the deal's end.
    m_savedPatterns.Clear();
    m_showingResult = false;
    m_gameState = 2;
    if (m_pPockerLayer) m_pPockerLayer->resetData();
    if (m_Overlayer) m_Overlayer->setVisible(false);
    m_latestCoin = 0;
    if (m_allPlayer) m_allPlayer->onGameStart();
    if (!takeFee) return;
    // Once a hand: the deal runs these steps again.
    m_taskLightArmed = true;
    CGameLogic* logic = g_game.getGameLogic();
    ITable* table = logic ? logic->getTable() : nullptr;
    const TableConfig* config =
        (g_pGameConfig && table) ? g_pGameConfig->getTableConfig(table->getTableInfo().senceId) : nullptr;
    if (config && config->ticket != 0) logic->changeMeCoin(-config->ticket);
}

void GameLayer::showWaitNextTurn(bool show) {
    if (!m_pNextTurnLayer) return;
    m_pNextTurnLayer->setVisible(show);
    if (!show) return;
    m_pNextTurnLayer->stopAllActions();
    m_pNextTurnLayer->runAction(eng::FadeOut::create(0.6f));
}

void GameLayer::clearOtherBacks() {
    for (int seat = 1; seat <= 3; ++seat) m_otherHoldPoker->deleteOtherHoldPoker(seat);
}

void GameLayer::ShowHoldPoker(bool show) {
    m_holdPoker->setVisible(show);
    m_otherHoldPoker->setVisible(show);
}

void GameLayer::PlaySendPokerAnim(std::vector<PlayerPoker> dealt) {
    if (m_Overlayer) m_Overlayer->setVisible(false);
    handStart(false);
    m_hand.clear();
    m_leftCards.clear();
    setFirst(true);
    setSecond(true);
    setThird(true);
    // Whether the own player watches is settled once for the hand: sitting
    // down during the deal gives no hand, panel or clock until the next one.
    m_handLooker = isLooker();
    for (PlayerPoker& seat : dealt) {
        if (seat.viewSeat != 0) continue;
        // A looker's view seat 0 is another player's place: dealt face down.
        if (m_handLooker) {
            std::fill(seat.cards.begin(), seat.cards.end(), 0);
            continue;
        }
        if (seat.cards.size() > 8) seat.cards.resize(8);
        CPokerLogic::Instance()->SortCardList(seat.cards, static_cast<int>(seat.cards.size()), false);
        m_hand = seat.cards;
        m_leftCards = seat.cards;
    }
    m_dealt = std::move(dealt);
    // Reset stops what the deal runs; its kept cards are not walked.
    m_dealAnim->Reset();
    m_dealAnim->setVisible(true);
    m_holdPoker->setHoldPoker(nullptr, 0);
    clearOtherBacks();
    m_dealAnim->setEndBack(this, eng::SEL_CallFuncN(&GameLayer::SendPokerAminEnd));
    m_dealAnim->SendPocker(m_dealt);
    // The hints of this hand, in the next frame: the deal's has no time.
    m_tipsDue = true;
    scheduleOnce(schedule_selector(GameLayer::tipsAfterDeal), 0);
}

void GameLayer::tipsAfterDeal(float) { dueTips(); }

void GameLayer::dueTips() {
    if (!m_tipsDue) return;
    m_tipsDue = false;
    unschedule(schedule_selector(GameLayer::tipsAfterDeal));
    onPockerTips();
}

void GameLayer::SendPokerAminEnd(eng::Node*) {
    dueTips();
    GameSoundEff::Instance()->stopAllSoundEff();
    m_dealAnim->setVisible(false);
    for (const PlayerPoker& seat : m_dealt) {
        if (seat.viewSeat == 0 && m_handLooker) continue;
        char cards[8];
        int n = static_cast<int>(std::min<size_t>(seat.cards.size(), 8));
        for (int i = 0; i < n; ++i) cards[i] = static_cast<char>(seat.cards[i]);
        SetHoldPoker(cards, n, seat.viewSeat, false);
    }
    showCutLayer(true);
}

void GameLayer::SetHoldPoker(char* cards, int count, int viewSeat, bool) {
    if (viewSeat == 0) {
        m_holdPoker->setVisible(true);
        m_holdPoker->setHoldPoker(reinterpret_cast<uint8_t*>(cards), count);
        m_holdPoker->setUnSelectAll();
        m_holdPoker->setPosition(0, 40);
        return;
    }
    m_otherHoldPoker->setVisible(true);
    m_otherHoldPoker->updateOtherHoldPoker(count, viewSeat);
}

void GameLayer::showCutLayer(bool show) {
    if (m_pCutPockerLayer && m_pCutPockerBg && !m_handLooker) {
        eng::Size win = eng::Director::getInstance()->getWinSize();
        if (show) {
            if (m_pChatShowLayer) m_pChatShowLayer->setZOrder(1);
            if (m_clock) {
                GameSoundEff::Instance()->playSoundEff(kClockSound);
                m_clock->setClockNum(kClockSeconds);
                m_clock->setZOrder(500);
                m_clock->setPosition(win.width * 0.5f, win.height * 0.5f);
                m_clock->runAction(eng::MoveTo::create(0.5f, eng::Point(win.width * 0.83f, win.height * 0.2f)));
            }
        } else {
            removeGroups();
            if (m_clock) m_clock->runAction(eng::MoveTo::create(0.5f, eng::Point(win.width * 0.5f, win.height * 0.5f)));
        }
        m_otherHoldPoker->setVisible(show);
        m_pCutPockerLayer->setZOrder(499);
        m_pCutPockerBg->setVisible(show);
        m_pCutPockerLayer->setVisible(show);
    }
    // Special hands are not arranged: their seats are done at once.
    CGameLogic* logic = g_game.getGameLogic();
    for (int i = 0; show && logic && i < m_savedPatterns.pattren_size(); ++i) {
        const Trandeck::SeatPokerPattern& pattern = m_savedPatterns.pattren(i);
        if (pattern.type() <= 0) continue;
        m_dealAnim->setVisible(false);
        if (pattern.seatid() != logic->getMySeatid() || m_handLooker) {
            int view = logic->SwitchViewSeatId(pattern.seatid());
            if (view >= 0) m_otherHoldPoker->updateOtherHoldPoker(0, view);
        } else {
            emptyArrangement();
            if (m_pCutPockerBg) m_pCutPockerBg->setVisible(false);
            if (m_pCutPockerLayer) m_pCutPockerLayer->setVisible(false);
            m_holdPoker->setHoldPoker(nullptr, 0);
        }
        onUserCutOver(pattern.seatid(), pattern.type());
    }
    m_otherHoldPoker->setVisible(true);
    BaseGamePlat* plat = g_lobby.getGamePlat();
    if (m_pCutPockerLayer && m_pCutPockerLayer->isVisible() && plat && GameInfoSave::instance()->getGameShock())
        plat->doAction(kPlatVibrate, "");
}
