/*
 * Runs the start-up sequence: entering the screen requests the configuration, event 208 reports
 * the outcome, and on success the goods go to the platform and its login begins. Events do no work
 * themselves but schedule a callback for it. The flag m_configReceived, set by 208, decides both
 * how the configuration step continues and where a retry starts. A failed configuration and a
 * failed login each open a dialog that offers another try or leaving.
 */
#include "lobbylayer/login/InitLayer.h"

#include "core/app/ScreenTable.h"
#include "core/app/Lobby.h"
#include "core/app/ResFolders.h"
#include "core/config/GameConfig.h"
#include "core/config/GameInfoSave.h"
#include "core/config/GameSoundEff.h"
#include "core/manager/GameSDK.h"
#include "core/platform/BaseGamePlat.h"
#include "core/platform/ItemInfo.h"
#include "core/res/GameResDown.h"
#include "engine/Log.h"
#include "lobbylayer/common/AlertDialogLayer.h"
#include "lobbylayer/common/ScreenLoader.h"
#include "lobbylayer/common/ScreenServices.h"
#include "lobbylayer/common/Tips.h"

ScenePreload InitLayer::getPreLoad() {
    ScenePreload preload;
    preload.pictures = ScreenTable::picturesOf(0);
    preload.creator = &InitLayer::preLoad;
    return preload;
}

eng::Node* InitLayer::preLoad() { return readScreen<InitLayer>("InitLayer", g_strHallCcb + "InitLayer.ccbi"); }

InitLayer::~InitLayer() = default;

// The volumes fall back to 0.5 when nothing is stored and are set before the music starts. Without
// a configuration object the game id is 0, and the music path is built for that id.
void InitLayer::onEnter() {
    BaseLayer::onEnter();
    addLoading("");
    requestConfig();
    GameSoundEff* sound = GameSoundEff::Instance();
    GameInfoSave* save = GameInfoSave::instance();
    sound->setEffectsVolume(save->getFloatForKey("EffectsVol", 0.5f));
    sound->setBackgroundMusicVolume(save->getFloatForKey("BGMusicVol", 0.5f));
    const int gameId = g_pGameConfig ? g_pGameConfig->getGameID() : 0;
    sound->playBgMusic(GameResDown::getResPath(gameId) + "sound/hall_bg.mp3", true);
}

// Serves the first request and the retries alike. The answer arrives later as event 208, not as a
// return value.
void InitLayer::requestConfig() {
    const std::string version = platAction(9);
    const std::string channel = platAction(11);
    if (GameSDK* sdk = g_lobby.getGameSDK()) sdk->getGameManager()->reqConfigInfo(channel, version);
}

void InitLayer::onKeyBack() {
    if (BaseGamePlat* plat = screenPlat()) plat->exitGame(false);
}

void InitLayer::onGameEvent(int key, int eventId, void* data) {
    switch (eventId) {
    case 208:
        // Only the presence of data is kept. The scheduled callback reads this flag and so does
        // not depend on how long the pointer stays valid.
        m_configReceived = data != nullptr;
        scheduleOnce(schedule_selector(InitLayer::onGetonfig), 0);
        break;
    case 108:
    case 302:
        scheduleOnce(schedule_selector(InitLayer::onLoginFair), 0.1f);
        break;
    // 301 counts as a failure only without data, whereas 108 and 302 count as one whatever they
    // carry.
    case 301:
        if (!data) scheduleOnce(schedule_selector(InitLayer::onLoginFair), 0.1f);
        break;
    default:
        break;
    }
    BaseLayer::onGameEvent(key, eventId, data);
}

namespace {

// This record has a single amount, so goodmoney fills both price and preprice; the MysShop
// overload has a value for each.
ItemInfo itemOf(const GoodInfo& g) {
    ItemInfo item;
    item.id = g.goodid;
    item.price = g.goodmoney;
    item.preprice = g.goodmoney;
    item.name = g.goodname;
    item.desc = g.gooddesc;
    item.file = g.goodpic;
    item.coin = g.coin;
    item.goodtype = g.goodtype;
    item.flag = g.flag;
    return item;
}

ItemInfo itemOf(const MysShop& g) {
    ItemInfo item;
    item.id = g.goodid;
    item.price = g.price;
    item.preprice = g.preprice;
    item.name = g.goodname;
    item.desc = g.desc;
    item.file = g.goodpic;
    item.coin = g.coin;
    item.goodtype = g.goodtype;
    item.flag = g.flag;
    return item;
}

}  // namespace

// On success the loading display stays up while the login runs; only the failure branch removes it
// here. An id found in both goods lists is passed to the platform twice, the MysShop entry last.
void InitLayer::onGetonfig(float) {
    BaseGamePlat* plat = screenPlat();
    if (!m_configReceived) {
        removeLoading();
        AlertDialogLayer* d = openDialog(eng::kInvalidTag, kDialogZ, 0, tipText("GET_CONGIF_FAIL"));
        if (d)
            d->setTarget(this, menu_selector(InitLayer::OnRefrushGetConfig),
                         menu_selector(InitLayer::OnExitGameCallBack));
        return;
    }
    if (plat && g_pGameConfig) {
        const std::string channel = platAction(11);
        for (const GoodInfo& g : g_pGameConfig->getGoodsInfo(channel)) plat->setItemInfo(g.goodid, itemOf(g));
        for (const MysShop& g : g_pGameConfig->getMysShop(channel)) plat->setItemInfo(g.goodid, itemOf(g));
    }
    if (!plat) return;
    platAction(14, g_pGameConfig ? g_pGameConfig->getVerUpdateUrl() : std::string());
    platformLogin();
}

// Hands over the game id and login address through init before login, so nothing starts without a
// configuration object.
void InitLayer::platformLogin() {
    BaseGamePlat* plat = screenPlat();
    if (!plat || !g_pGameConfig) return;
    plat->init(g_pGameConfig->getGameID(), g_pGameConfig->getPlatLoginUrl());
    plat->login(true);
}

void InitLayer::OnRefrushGetConfig(eng::Ref*) {
    addLoading("");
    requestConfig();
}

// Failure events can follow one another closely: the loading display is removed each time, but no
// second dialog opens while m_netDialog holds one.
void InitLayer::onLoginFair(float) {
    removeLoading();
    if (m_netDialog.isOpen()) return;
    m_netDialog.hold(openDialog(eng::kInvalidTag, kDialogZ, 0, tipText("NETWORK_ERROR")));
    if (AlertDialogLayer* d = m_netDialog.get())
        d->setTarget(this, menu_selector(InitLayer::OnReLogin), menu_selector(InitLayer::OnExitGameCallBack));
}

// Empties the slot first, because onLoginFair opens nothing while the slot counts as open.
void InitLayer::OnReLogin(eng::Ref*) {
    m_netDialog.forget();
    addLoading("");
    // Without a configuration the login has nothing to start from: fetch it again.
    if (!m_configReceived) {
        requestConfig();
        return;
    }
    platformLogin();
}

void InitLayer::OnExitGameCallBack(eng::Ref*) {
    if (BaseGamePlat* plat = screenPlat()) plat->exitGame(true);
}
