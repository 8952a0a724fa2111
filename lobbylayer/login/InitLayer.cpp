#include "lobbylayer/login/InitLayer.h"

#include "core/app/ResFolders.h"
#include "engine/Log.h"
#include "lobbylayer/common/ScreenLoader.h"

ScenePreload InitLayer::getPreLoad() {
    ScenePreload preload;
    preload.pictures.push_back(g_strHallCommon + "game_bg.png");
    preload.creator = &InitLayer::preLoad;
    return preload;
}

eng::Node* InitLayer::preLoad() { return readScreen<InitLayer>("InitLayer", g_strHallCcb + "InitLayer.ccbi"); }

void InitLayer::onKeyBack() { ENG_LOG("%s enter", "InitLayer::onKeyBack"); }
