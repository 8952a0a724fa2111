#include "Classes/GameLayer/GameLayer.h"

#include "Classes/CGameLogic.h"
#include "Classes/GConfig.h"
#include "core/app/Game.h"
#include "core/app/Lobby.h"
#include "core/app/ResFolders.h"
#include "core/ui/SceneControl.h"
#include "engine/Log.h"
#include "lobbylayer/common/ScreenLoader.h"

GameLayer::GameLayer() {
    if (CGameLogic* logic = g_game.getGameLogic()) logic->setGameInter(this);
}

GameLayer::~GameLayer() {
    CGameLogic* logic = g_game.getGameLogic();
    if (logic && logic->getGameInter() == this) logic->setGameInter(nullptr);
}

ScenePreload GameLayer::getPreLoad() {
    ENG_LOG("%s enter", "getPreLoad");
    ScenePreload preload;
    preload.pictures.push_back("game/game_game.png");
    preload.creator = &GameLayer::preLoad;
    return preload;
}

eng::Node* GameLayer::preLoad() { return readScreen<GameLayer>("GameLayer", g_strCcb + "DN_newGame.ccbi"); }

void GameLayer::onEnter() {
    BaseLayer::onEnter();
    g_lobby.setUpdateGameSDK(true);
    if (CGameLogic* logic = g_game.getGameLogic()) {
        logic->setGameInter(this);
        logic->SetLoop(true);
    }
    if (!g_pGameInfoConfig) g_pGameInfoConfig = new GConfig();
    scheduleUpdate();
}

void GameLayer::onExit() {
    BaseLayer::onExit();
    unscheduleUpdate();
    if (CGameLogic* logic = g_game.getGameLogic()) {
        logic->SetLoop(false);
        if (logic->getGameInter() == this) logic->setGameInter(nullptr);
    }
}

void GameLayer::onReadySave(MoveAction action) {
    if (m_exitRequested) {
        if (CGameLogic* logic = g_game.getGameLogic()) logic->ClearInfo();
        backToHall();
        return;
    }
    m_moves.push_back(action);
}

void GameLayer::update(float) {
    if (m_moves.empty()) return;
    MoveAction& next = m_moves.front();
    if (next.kind == kMoveResult && m_showingResult) return;
    MoveAction action = next;
    m_moves.pop_front();
    if (action.kind == kMoveResult) showResult(action.data);
    else if (action.kind == kMoveBackToHall) backToHall();
}

void GameLayer::showResult(const std::string& result) {
    ENG_LOG("hand result of %zu bytes", result.size());
}

void GameLayer::backToHall() {
    SceneChange change;
    change.type = SCENE_REPLACE;
    change.layerId = 2;
    change.action = ACTION_LEFT;
    SceneControl::instance()->changeScene(change);
}

void GameLayer::onKeyBack() { ENG_LOG("%s enter", "GameLayer::onKeyBack"); }
