// The table scene's people: the seat heads filled from the snapshot and the
// player events, the own sit-down and stand-up, the sit request on a free
// seat, the own and the table's labels, and the edges of a hand: the table
// snapshot and the way out when the own player has left the table.
#include "Classes/GameLayer/GameLayer.h"

#include <cstdio>

#include "Classes/CGameLogic.h"
#include "Classes/GameLayer/ChatShowLayer.h"
#include "Classes/GameLayer/DN_ScoreChange.h"
#include "Classes/GameLayer/QLOtherHoldPokerManagerLayer.h"
#include "Classes/GameLayer/UserInfoLayer.h"
#include "core/app/Game.h"
#include "core/app/Lobby.h"
#include "core/app/ResFolders.h"
#include "core/config/GameConfig.h"
#include "core/config/GameInfoSave.h"
#include "core/config/LangUtil.h"
#include "core/manager/IGameManager.h"
#include "core/manager/ITable.h"
#include "core/ui/SceneControl.h"
#include "core/util/Util.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace {

// Compared with the logic's own state; a player in this state sends no new sit request.
constexpr int kSeated = 1;
// This and the next value are compared with a seat's status in the snapshot, not with the own
// state.
constexpr int kSeatArranging = 4;
constexpr int kSeatFinished = 5;
// The one kick reason that leads to the higher-table dialog; ownPlayerLeft answers the others by
// going back to the hall.
constexpr int kKickHigherTable = 4;

std::string font() { return g_pLangUtil ? g_pLangUtil->getStr("HD_STR_FONT") : std::string(); }
std::string text(const char* key) { return g_pLangUtil ? g_pLangUtil->getStr(key) : std::string(); }

// The configuration record of the entered table's scene, or null (no
// configuration, no table, or a scene the configuration does not list).
const TableConfig* enteredSceneConfig() {
    CGameLogic* logic = g_game.getGameLogic();
    ITable* table = logic ? logic->getTable() : nullptr;
    if (!g_pGameConfig || !table) return nullptr;
    return g_pGameConfig->getTableConfig(table->getTableInfo().senceId);
}

}  // namespace

// Rebuilds the scene from the server's snapshot. A table status of 0 skips the seat list, and the
// table's labels are refreshed either way.
void GameLayer::getTableInfo(Trandeck::Ans_OnEnterGame& snapshot) {
    // The flag can still be set from a result whose panel never opened, as happens to a watching
    // player, so the snapshot clears it.
    m_showingResult = false;
    m_droppingResults = false;
    setAllVisiableFalse();
    showWaitNextTurn(true);
    if (snapshot.tablestatus() != 0) {
        CGameLogic* logic = g_game.getGameLogic();
        int mySeat = logic ? logic->getMySeatid() : -1;
        for (const Trandeck::Ans_SeatInfo& seat : snapshot.infolist()) {
            if (seat.status() == kSeatFinished) {
                // The snapshot names no special type, so -1 goes where gameOver passes the type of
                // a special hand.
                onUserCutOver(seat.seatid(), -1);
            } else if (seat.status() == kSeatArranging && seat.seatid() != mySeat && logic) {
                // The server's seat number is turned into the seat as drawn on this screen; a
                // negative answer means there is no place to draw, and the seat is skipped.
                int view = logic->SwitchViewSeatId(seat.seatid());
                if (view >= 0) m_otherHoldPoker->updateOtherHoldPoker(8, view);
            }
        }
    }
    displayGameInfo();
}

// The second list is not used. With nobody seated, the loop does not run and the heads keep the
// visibility they had.
void GameLayer::setUserInfo(std::vector<PlayerInfo> seated, std::vector<PlayerInfo>) {
    if (!m_allPlayer) return;
    for (const PlayerInfo& player : seated) {
        m_allPlayer->setVisible(true);
        m_allPlayer->setPlayerInfo(player);
    }
}

void GameLayer::SetPlayerInfo(int viewSeat, PlayerInfo& info) {
    IGameManager* mgr = manager();
    // The coin label belongs to the own player, so another player's update must not reach it.
    if (mgr && info.userId == mgr->getUserId() && m_pPlayerCoins) m_pPlayerCoins->setString(std::to_string(info.coin));
    if (m_allPlayer) m_allPlayer->setPlayerInfo(info);
    // View seat 0 decides the own seat number, without a check of the user id.
    if (viewSeat == 0) m_mySeatId = info.seatId;
}

// Ends the wait begun by onUserSitCallBack, lets results through again and tells the heads, score
// changes and chat about the own player's seat.
void GameLayer::onSelfSitDown(PlayerInfo info) {
    m_droppingResults = false;
    removeLoading();
    if (m_allPlayer) m_allPlayer->onSelfSitDown(info);
    if (m_scoreChange) m_scoreChange->onSelfSitDown(info.seatId);
    if (m_pChatShowLayer) m_pChatShowLayer->onSelfSitDown(info.seatId);
    displayCoinNickName();
}

// Also takes down the loading sign, and hides a result panel that is still up. State 5 stops the
// gift countdown as well.
void GameLayer::onSelfStandup(PlayerInfo info) {
    removeLoading();
    m_gameState = 5;
    if (m_Overlayer) m_Overlayer->setVisible(false);
    if (m_allPlayer) m_allPlayer->onSelfStandup(info);
}

void GameLayer::onPlayerState(PlayerGeneralAction action) {
    if (m_allPlayer) m_allPlayer->onPlayerState(action);
}

// A leaving player's head is cleared by onPlayerState's kind 7.
void GameLayer::ClearPlayerInfo(int) {}

// Checks the own state, then the coins, then the seat, and only after that sends the request. The
// loading sign put up here is removed by onSelfSitDown or onSelfStandup.
void GameLayer::onUserSitCallBack(eng::Node*) {
    if (!m_allPlayer) return;
    CGameLogic* logic = g_game.getGameLogic();
    if (!logic || logic->getMyState() == kSeated) return;
    m_requestedSeat = m_allPlayer->getClickedSeat();
    // Without a record for the scene the server alone decides on the coins.
    if (const TableConfig* config = enteredSceneConfig()) {
        IGameManager* mgr = manager();
        int coins = mgr ? mgr->getUserInfo().gameInfo.coin : 0;
        // Holding exactly the limit is not enough: with pointlower 1000, a player with 1000 coins
        // gets the pay offer and one with 1001 goes on. Without a manager the coins count as 0.
        if (coins <= config->pointlower) {
            onPay(config->goodid, config->goodcount, "");
            return;
        }
    }
    ITable* table = logic->getTable();
    // The cast lets one comparison reject both ends: seats 0 to 3 pass, 4 fails, and -1 becomes a
    // huge unsigned number and fails too.
    if (static_cast<unsigned>(m_requestedSeat) < 4u && logic->getMyState() != kSeated && table) {
        addLoading("");
        table->reqSitdown(m_requestedSeat);
    }
}

// Without a manager the name is looked up for user -1 and the coins read 0. The font is set along
// with the text each time.
void GameLayer::displayCoinNickName() {
    IGameManager* mgr = manager();
    if (m_pPlayerNickNameLabel) {
        int userId = mgr ? mgr->getUserId() : -1;
        m_pPlayerNickNameLabel->setString(splitHeadString(GameInfoSave::instance()->getNickName(userId).c_str(), 6, ".."));
        m_pPlayerNickNameLabel->setFontName(font());
    }
    if (m_pPlayerCoins) {
        m_pPlayerCoins->setString(std::to_string(mgr ? mgr->getUserInfo().gameInfo.coin : 0));
        m_pPlayerCoins->setFontName(font());
    }
}

// Shows the amount left in m_timerCoin, so that field must be filled before this callback runs.
void GameLayer::updataUserInfo(float) {
    if (m_pPlayerCoins) m_pPlayerCoins->setString(std::to_string(m_timerCoin));
    showVipLevel();
}

void GameLayer::showVipLevel() {
    if (!m_pSpriteVIP) return;
    IGameManager* mgr = manager();
    if (!mgr) return;
    int level = mgr->getUserInfo().gameInfo.vipLv;
    // The badge needs a level of at least 1 and a configured activity address; otherwise the
    // sprite is left as it is.
    if (level < 1 || !g_pGameConfig || g_pGameConfig->getWebUrl("activityurl").empty()) return;
    m_pSpriteVIP->setVisible(true);
    char name[48];
    // Levels above 9 share the last picture: level 12 loads VIP9.png. If the picture does not
    // load, the sprite keeps its present texture.
    snprintf(name, sizeof(name), "Hall/common/VIP%d.png", level > 9 ? 9 : level);
    if (eng::Texture2D* t = eng::TextureCache::getInstance()->addImage(name)) m_pSpriteVIP->setTexture(t);
}

void GameLayer::displayGameInfo() {
    const TableConfig* config = enteredSceneConfig();
    // Without a record for the scene the labels keep their old text.
    if (!config) return;
    if (m_fate) {
        // With skin 100 the label reads the DIZHU text, then "100/", then the STR_DUN text.
        m_fate->setString(text("DIZHU") + std::to_string(config->skin) + "/" + text("STR_DUN"));
        m_fate->setFontName(font());
    }
    if (m_fate1) {
        m_fate1->setString(text("TICKET") + std::to_string(config->ticket));
        m_fate1->setFontName(font());
    }
    if (m_LabelSceneName) {
        m_LabelSceneName->setString(config->desc);
        m_LabelSceneName->setFontName(font());
    }
}

void GameLayer::leaveAfterExit() {
    // The logic is reached through g_game and not through this scene, so it is cleared here before
    // the scene goes.
    if (CGameLogic* logic = g_game.getGameLogic()) logic->ClearInfo();
    SceneControl::instance()->popScene(SCENE_REPLACE, ACTION_LEFT);
}

AlertDialogLayer* GameLayer::getDialog() const { return m_dialog.get(); }

// Closes the dialog held before, so a new one takes its place even when both use different tags.
// If the layout cannot be read, the old dialog is gone already and the result is null.
AlertDialogLayer* GameLayer::openDialog(int z, int tag) {
    m_dialog.close();
    AlertDialogLayer* d = AlertDialogLayer::read(g_strHallCcb + "AlertDialog.ccbi");
    if (!d) return nullptr;
    d->setAnchorPoint(eng::Point(0, 0));
    d->setPosition(eng::Point(0, 0));
    addChild(d, z, tag);
    m_dialog.hold(d);
    return d;
}

// Decides what follows the own player's exit: the hall for an ordinary reason, or a dialog
// offering the higher table, whose two buttons lead to OnSelfGotoHighRoom and
// onSelfChangeHighCancel.
void GameLayer::ownPlayerLeft() {
    KickedMsg kicked = g_lobby.getKicked();
    if (kicked.reason != kKickHigherTable) {
        backToHall();
        return;
    }
    // The stored reason is used up here, so that a later exit does not bring the same offer again.
    g_lobby.setKicked(KickedMsg{0, std::string()});
    AlertDialogLayer* d = openDialog(kHighTableDialogZ, kHighTableDialogTag);
    if (!d) return;
    d->setTarget(this, menu_selector(GameLayer::OnSelfGotoHighRoom), menu_selector(GameLayer::onSelfChangeHighCancel));
    d->setType(0);
    d->setMessage(text("STR_CHANGE_HIGHTABLE"));
}
