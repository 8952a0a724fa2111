#include "lobbylayer/login/LoginLayer.h"

#include "core/app/ResFolders.h"
#include "engine/Log.h"
#include "lobbylayer/common/ScreenLoader.h"

ScenePreload LoginLayer::getPreLoad() {
    ScenePreload preload;
    preload.pictures.push_back("Hall/login/login.png");
    preload.creator = &LoginLayer::preLoad;
    return preload;
}

eng::Node* LoginLayer::preLoad() { return readScreen<LoginLayer>("LoginLayer", g_strHallCcb + "Login.ccbi"); }

void LoginLayer::onKeyBack() { ENG_LOG("%s enter", "LoginLayer::onKeyBack"); }
