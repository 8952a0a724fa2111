#include "lobbylayer/common/BaseLayer.h"

#include <cstdint>
#include <string>

#include "core/app/Lobby.h"
#include "core/config/GameConfig.h"
#include "core/config/GameInfoSave.h"
#include "core/config/LangUtil.h"
#include "core/manager/GameSDK.h"
#include "core/manager/PlatUserInfo.h"
#include "core/platform/BaseGamePlat.h"
#include "core/res/GameResDown.h"
#include "core/ui/SceneControl.h"
#include "core/util/Util.h"
#include "engine/Log.h"

namespace {

constexpr int kTableScene = 100;
constexpr int kOtherTableScene = 101;
constexpr int kOtherPlayType = 3;

int asInt(void* data) { return static_cast<int>(reinterpret_cast<intptr_t>(data)); }

void replaceTo(int sceneId, int action) {
    SceneChange change;
    change.type = SCENE_REPLACE;
    change.layerId = sceneId;
    change.action = action;
    SceneControl::instance()->changeScene(change);
}

}  // namespace

BaseLayer::BaseLayer() {
    if (GameSDK* sdk = g_lobby.getGameSDK()) sdk->addListener(this);
}

BaseLayer::~BaseLayer() {
    if (GameSDK* sdk = g_lobby.getGameSDK()) sdk->removeListener(this);
}

void BaseLayer::onEnter() {
    Layer::onEnter();
    setKeypadEnabled(true);
    GameResDown::instance()->addListener(this);
    if (BaseGamePlat* plat = g_lobby.getGamePlat()) plat->addListener(this);
}

void BaseLayer::onExit() {
    Layer::onExit();
    setKeypadEnabled(false);
    GameResDown::instance()->removeListener(this);
    if (BaseGamePlat* plat = g_lobby.getGamePlat()) plat->removeListener(this);
}

void BaseLayer::onGameEvent(int, int eventId, void* data) {
    ENG_LOG("BaseLayer event:%d", eventId);
    switch (eventId) {
    case 102:
        if (asInt(data) == 0) {
            g_lobby.setLoadTimes(GameInfoSave::instance()->getIntegerForKey("logintimes", 0));
            g_lobby.setLoginTime(gettime());
            g_lobby.setFirstLogin(true);
            scheduleOnce(schedule_selector(BaseLayer::loginSucess), 0);
        } else {
            g_lobby.m_loggedIn = false;
        }
        break;
    case 106:
        changeToGame(0);
        break;
    case 114:
        g_lobby.m_newerGiftPending = true;
        break;
    case 122:
        if (auto* kicked = static_cast<KickedMsg*>(data)) {
            KickedMsg notice;
            notice.reason = kicked->reason;
            if (g_pLangUtil) notice.text = g_pLangUtil->getStr("KICKED_REASON_" + std::to_string(kicked->reason));
            g_lobby.setKicked(notice);
        }
        break;
    case 124:
        if (data) g_lobby.setMyFare(*static_cast<int*>(data));
        break;
    case 203:
        g_lobby.m_sevenDayGiftPending = true;
        break;
    case 210:
        if (data) {
            g_lobby.m_activities = *static_cast<ActiveConfigList*>(data);
            g_lobby.m_activityReady = true;
        }
        break;
    case 301:
        if (data && g_lobby.getGameSDK() && g_pGameConfig) {
            g_lobby.getGameSDK()->init(g_pGameConfig->getGameID(), static_cast<PlatUserInfo*>(data));
        } else {
            g_lobby.m_loggedIn = false;
            scheduleOnce(schedule_selector(BaseLayer::onPlatAuthFailed), 0);
        }
        break;
    case 302:
        scheduleOnce(schedule_selector(BaseLayer::onPlatAuthFailed), 0);
        break;
    default:
        break;
    }
}

int BaseLayer::tableSceneFor(int sceneId) {
    const RegionInfo* region = g_pGameConfig ? g_pGameConfig->getRegionInfo(sceneId) : nullptr;
    if (!region) {
        ENG_LOG("no region for scene %d: the table scene", sceneId);
        return kTableScene;
    }
    return region->sencetype == kOtherPlayType ? kOtherTableScene : kTableScene;
}

void BaseLayer::changeToGame(float) {
    GameSDK* sdk = g_lobby.getGameSDK();
    if (!sdk) return;
    int target = tableSceneFor(sdk->getGameManager()->getEnterTableInfo().senceId);
    SceneControl* sc = SceneControl::instance();
    if (!sc->isRegistered(target)) {
        ENG_LOG("scene %d is not registered: the table stays in the hall", target);
        return;
    }
    // The replies wait in their queues until the table scene enters and
    // switches the pump on again; a change that is refused leaves it on.
    g_lobby.setUpdateGameSDK(false);
    replaceTo(target, ACTION_RIGHT);
    if (sc->getCurrentLayer() != target) g_lobby.setUpdateGameSDK(true);
}

void BaseLayer::loginSucess(float) {
    g_lobby.m_loggedIn = true;
    replaceTo(1, ACTION_NONE);
}

void BaseLayer::onPlatAuthFailed(float) { g_lobby.m_loggedIn = false; }
