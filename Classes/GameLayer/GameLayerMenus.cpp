// The table's menus and the way out: leave, change table, stand up, the
// options overlay, the bag, the back key and the higher-table offer.
#include "Classes/CGameLogic.h"
#include "Classes/GameLayer/GameLayer.h"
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
#include "engine/Scene.h"
#include "engine/Log.h"
#include "lobbylayer/common/AlertDialogLayer.h"
#include "lobbylayer/gameset/OptionLayer.h"

namespace {

ITable* currentTable() {
    CGameLogic* logic = g_game.getGameLogic();
    return logic ? logic->getTable() : nullptr;
}

void clearLogic() {
    if (CGameLogic* logic = g_game.getGameLogic()) logic->ClearInfo();
}

void popToHall() { SceneControl::instance()->popScene(SCENE_REPLACE, ACTION_LEFT); }

std::string text(const std::string& key) { return g_pLangUtil ? g_pLangUtil->getStr(key) : std::string(); }

}  // namespace

int GameLayer::ownCoin() {
    IGameManager* m = manager();
    // Without a manager the balance counts as 0, so any scene with a positive lower limit is out
    // of reach.
    return m ? m->getUserInfo().gameInfo.coin : 0;
}

void GameLayer::CloseOption() {
    if (!m_optionOpen) return;
    // Cleared here as well as in moveOptionLayer, which returns early when there is no panel to
    // move.
    m_optionOpen = false;
    moveOptionLayer(0, 0);
}

// Asks before acting only while a hand is on. In states 0 and 5 the handler runs at once without a
// dialog; handStart sets state 2, so from then on the player is asked.
void GameLayer::confirm(int z, int type, eng::SEL_MenuHandler ok, const std::string& key) {
    CloseOption();
    if (m_gameState == 0 || m_gameState == 5) {
        if (ok) (this->*ok)(nullptr);
        return;
    }
    AlertDialogLayer* d = openDialog(z, kConfirmDialogTag);
    // If no dialog could be opened, nothing is done: the action is not run unasked.
    if (!d) return;
    d->setTarget(this, ok, nullptr);
    d->setType(type);
    d->setMessage(text(key));
}

void GameLayer::OnExitTable(eng::Ref*) {
    confirm(kLeaveDialogZ, 0, menu_selector(GameLayer::OnExitTableCallBack), "STR_ALERT_LEAVE");
}

void GameLayer::onChangeTableClick(eng::Ref*) {
    confirm(kChangeDialogZ, 0, menu_selector(GameLayer::OnChangeTableCallBack), "STR_ALERT_LEAVE");
}

void GameLayer::onStandUpClick(eng::Ref*) {
    // Decided here and not left to confirm, because the call below passes no handler. During a
    // hand the dialog is a mere notice and pressing its button does not stand the player up.
    if (m_gameState == 0 || m_gameState == 5) {
        CloseOption();
        OnStandupCallBack(nullptr);
        return;
    }
    confirm(kChangeDialogZ, 1, nullptr, "STR_ALERT_STANDUP");
}

void GameLayer::OnExitTableCallBack(eng::Ref*) {
    // Set before the request goes out, so that the flag is already there when the departure notice
    // comes.
    m_exitRequested = true;
    if (CGameLogic* logic = g_game.getGameLogic()) logic->reqLeaveTable();
}

void GameLayer::OnStandupCallBack(eng::Ref*) {
    addLoading("");
    if (ITable* table = currentTable()) table->reqStandup();
}

void GameLayer::OnChangeTableCallBack(eng::Ref*) {
    addLoading("");
    clearLogic();
    m_task = QueryMyTask();
    if (m_pColorLayer) m_pColorLayer->setVisible(false);
    // Set before either way out below, so it holds both when the player changes table and when too
    // few coins make them leave.
    m_droppingResults = true;
    if (m_allPlayer) {
        m_allPlayer->setAllWinnerDisable();
        m_allPlayer->clearAllInfo();
        m_allPlayer->clearBanker();
    }
    m_moves.clear();
    ITable* table = currentTable();
    // Without the scene's record the change goes without the coin check.
    const TableConfig* config =
        table && g_pGameConfig ? g_pGameConfig->getTableConfig(table->getTableInfo().senceId) : nullptr;
    // The limit itself is enough: with goldlower 1000, 1000 coins change the table and 999 leave
    // it.
    if (config && ownCoin() < config->goldlower) {
        // Too few coins for this scene: leave. The departure notice comes
        // while results are dropped, so the exit flag takes it back.
        m_exitRequested = true;
        if (CGameLogic* logic = g_game.getGameLogic()) logic->reqLeaveTable();
        return;
    }
    CleanAllInfo();
    if (m_allPlayer) {
        m_allPlayer->setAllWinnerDisable();
        m_allPlayer->clearAllInfo();
    }
    clearLogic();
    // No particular scene is asked for with -1, whereas OnSelfGotoHighRoom passes the scene it
    // picked.
    if (table) table->reqChangeTable(-1);
}

void GameLayer::OnSelfGotoHighRoom(eng::Ref* sender) {
    if (!sender) return;
    ITable* table = currentTable();
    const RegionInfo* own =
        table && g_pGameConfig ? g_pGameConfig->getRegionInfo(table->getTableInfo().senceId) : nullptr;
    const TableConfig* found = nullptr;
    // Declared outside the block below because found points into it and is read until the end of
    // the method; the list must not be changed once found is set.
    std::vector<TableConfig> tables;
    if (own) {
        // Without the entered scene's play type no scene fits: the hall.
        tables = g_pGameConfig->getTableConfigs();
        const int coins = ownCoin();
        // Walked from the back, so the last fitting entry in the configuration's order wins.
        // Moving entries in the configuration changes which table is offered.
        for (auto it = tables.rbegin(); it != tables.rend(); ++it) {
            const RegionInfo* region = g_pGameConfig->getRegionInfo(it->scenetype);
            if (!region || region->sencetype != own->sencetype) continue;
            // Both limits are inclusive and a goldup of -1 means no upper limit. With 5000 coins,
            // a scene from 1000 to 5000 fits; with 5001 it does not, unless its goldup is -1.
            if (it->goldlower <= coins && (it->goldup == -1 || it->goldup >= coins)) {
                found = &*it;
                break;
            }
        }
    }
    // Also reached when the current table or its region is unknown, since the search is then
    // skipped.
    if (!found) {
        ENG_LOG("higher table: no scene fits, back to the hall");
        popToHall();
        return;
    }
    CleanAllInfo();
    if (m_allPlayer) {
        m_allPlayer->setAllWinnerDisable();
        m_allPlayer->clearAllInfo();
    }
    clearLogic();
    if (table) table->reqChangeTable(found->scenetype);
    GameInfoSave::instance()->setIntegerForKey("game_scene_id", found->scenetype);
}

void GameLayer::onSelfChangeHighCancel(eng::Ref*) {
    clearLogic();
    popToHall();
}

void GameLayer::onGameSetClick(eng::Ref*) {
    CloseOption();
    OptionLayer* options = OptionLayer::read();
    if (!options) return;
    options->setAnchorPoint(eng::Point(0, 0));
    options->setPosition(eng::Point(0, 0));
    addChild(options, kOptionsZ, kOptionsTag);
}

void GameLayer::onMyBack(eng::Ref*) {
    CloseOption();
    toastKey("MODEL_NOTOPEN");
}

// One press closes one layer, the first found in this order, and the rest wait for further
// presses. With none open the key acts as the leave button, including its question during a hand.
void GameLayer::onKeyBack() {
    if (eng::Node* n = getChildByTag(103)) {
        removeChild(n, true);
    } else if (eng::Node* d = getChildByTag(kConfirmDialogTag)) {
        removeChild(d, true);
        // The dialog was removed directly as a child, so m_dialog has to let go of it too.
        m_dialog.forget();
    } else if (eng::Node* o = getChildByTag(kOptionsTag)) {
        removeChild(o, true);
    } else if (eng::Node* c = getChildByTag(101)) {
        removeChild(c, true);
    } else if (eng::Node* t = getChildByTag(105)) {
        removeChild(t, true);
    } else if (eng::Node* h = getChildByTag(kHighTableDialogTag)) {
        // Holds the dialog across popToHall, so the pointer is still valid for removeChild
        // afterwards. Back on this offer means going to the hall, not just closing it.
        eng::RefPtr<eng::Node> keep(h);
        popToHall();
        removeChild(h, true);
    } else {
        OnExitTable(nullptr);
    }
}
