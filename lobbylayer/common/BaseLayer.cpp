/*
 * Gives screens their shared behaviour: it turns numbered events into scene changes, toasts,
 * queued messages and lobby state, picks tables for the player's coins, and looks after the
 * loading overlay and the back key. onGameEvent stores what an event brings and leaves much of the
 * work to handlers scheduled for a later tick. A screen listens from its construction, falls
 * silent when another scene takes over and listens again in onEnter. The live screens stand in one
 * static list, through which onSceneSwitch reaches those still running.
 */
#include "lobbylayer/common/BaseLayer.h"

#include <cstdint>
#include <cstdlib>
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
#include "lobbylayer/common/Addresses.h"
#include "lobbylayer/common/AlertDialogLayer.h"
#include "lobbylayer/common/LoadingLayer.h"
#include "lobbylayer/common/ScreenServices.h"
#include "lobbylayer/common/Tips.h"

// Shared by all screens, so a quick second press is also ignored when the first one has just
// changed the screen.
int64_t BaseLayer::s_lastBackMs = 0;

namespace {

// Scene ids for SceneControl: tableSceneFor picks 101 when a region's sencetype is 3, and 100 for
// other or unknown regions.
constexpr int kTableScene = 100;
constexpr int kOtherTableScene = 101;
constexpr int kOtherPlayType = 3;
// The sencetype a region must have for quickStart and suggestedScene to consider it.
constexpr int kQuickStartType = 1;

// For events that carry a number in the pointer itself: such data is no address and must not be
// dereferenced. Null reads as 0.
int asInt(void* data) { return static_cast<int>(reinterpret_cast<intptr_t>(data)); }

const char* asText(void* data) { return data ? static_cast<const char*>(data) : ""; }

void replaceTo(int sceneId, int action) {
    SceneChange change;
    change.type = SCENE_REPLACE;
    change.layerId = sceneId;
    change.action = action;
    SceneControl::instance()->changeScene(change);
}

}  // namespace

// Null as long as there is no SDK; callers have to check.
IGameManager* BaseLayer::manager() {
    GameSDK* sdk = g_lobby.getGameSDK();
    return sdk ? sdk->getGameManager() : nullptr;
}

BaseLayer::BaseLayer() {
    // Registered before the screen is in the scene, so it hears SDK events that arrive between
    // construction and onEnter. The download and platform listeners are added only in onEnter.
    screens().push_back(this);
    SceneControl::instance()->setSwitchHandler(&BaseLayer::onSceneSwitch);
    if (GameSDK* sdk = g_lobby.getGameSDK()) sdk->addListener(this);
}

BaseLayer::~BaseLayer() {
    // The list and the SDK hold plain pointers to the screen; both have to forget it before it is
    // gone.
    std::vector<BaseLayer*>& all = screens();
    for (auto it = all.begin(); it != all.end(); ++it)
        if (*it == this) {
            all.erase(it);
            break;
        }
    if (GameSDK* sdk = g_lobby.getGameSDK()) sdk->removeListener(this);
}

std::vector<BaseLayer*>& BaseLayer::screens() {
    static std::vector<BaseLayer*> all;
    return all;
}

void BaseLayer::onSceneSwitch(int layerId) {
    // The new screen is built but not in the scene yet: every running one
    // is on its way out and must not act on events of the next screen's.
    const std::vector<BaseLayer*> all = screens();
    // Runs over a copy, so a change to the list meanwhile does not upset the loop.
    for (BaseLayer* b : all)
        if (b->isRunning() && b->m_listening) {
            ENG_LOG("scene %d replaces a screen: it stops listening", layerId);
            b->stopListening();
        }
}

void BaseLayer::stopListening() {
    // Cleared first and set again in onEnter; onExitTransitionDidStart reads it to see whether the
    // listeners are already gone.
    m_listening = false;
    if (GameSDK* sdk = g_lobby.getGameSDK()) sdk->removeListener(this);
    GameResDown::instance()->removeListener(this);
    if (BaseGamePlat* plat = screenPlat()) plat->removeListener(this);
}

void BaseLayer::toast(const std::string& text) { platAction(4, text); }

void BaseLayer::toastKey(const std::string& key) { toast(tipText(key)); }

void BaseLayer::toastError(int eventId) {
    // Without the language texts the toast is empty.
    toast(g_pLangUtil ? g_pLangUtil->getStr("STR_ERROR_CODE", "%d", eventId) : std::string());
}

void BaseLayer::onEnter() {
    Layer::onEnter();
    setKeypadEnabled(true);
    initSysGongGao();
    scheduleUpdate();
    // Back in the scene (a pushed screen popped off it): listening again.
    m_listening = true;
    if (GameSDK* sdk = g_lobby.getGameSDK()) sdk->addListener(this);
    GameResDown::instance()->addListener(this);
    if (BaseGamePlat* plat = screenPlat()) plat->addListener(this);
    schedule(schedule_selector(BaseLayer::updateDialog), kPumpInterval);
    schedule(schedule_selector(BaseLayer::updateNotify), kPumpInterval);
    schedule(schedule_selector(BaseLayer::updateSysGongGao), kPumpInterval);
}

void BaseLayer::onExit() {
    Layer::onExit();
    setKeypadEnabled(false);
    // The SDK listener is not dropped here but in stopListening or the destructor.
    GameResDown::instance()->removeListener(this);
    if (BaseGamePlat* plat = screenPlat()) plat->removeListener(this);
    unscheduleUpdate();
    unschedule(schedule_selector(BaseLayer::updateSysGongGao));
}

void BaseLayer::onExitTransitionDidStart() {
    Layer::onExitTransitionDidStart();
    // When onSceneSwitch has already silenced the screen, there is nothing left to remove.
    if (m_listening) stopListening();
}

void BaseLayer::onGameEvent(int, int eventId, void* data) {
    ENG_LOG("BaseLayer event:%d", eventId);
    // The event id alone decides how data is read: 102, 107 and 111 carry a number in the pointer,
    // 0 and 305 a C string, and 105, 115, 122, 124, 210 and 301 the address of an object. A new
    // case has to match its sender's form. Texts a scheduled handler needs are copied into members
    // first, because it runs after this call has returned.
    switch (eventId) {
    case 0:
        m_failedGoodsId = asText(data);
        scheduleOnce(schedule_selector(BaseLayer::onJidiBuy), 0);
        break;
    case 102:
        // 0 means success. Login count and time are stored right away, but m_loggedIn turns true
        // only when loginSucess runs on a later tick.
        if (asInt(data) == 0) {
            g_lobby.setLoadTimes(GameInfoSave::instance()->getIntegerForKey("logintimes", 0));
            g_lobby.setLoginTime(gettime());
            g_lobby.setFirstLogin(true);
            scheduleOnce(schedule_selector(BaseLayer::loginSucess), 0);
        } else {
            g_lobby.m_loggedIn = false;
            toastError(102);
        }
        break;
    case 105:
        if (data) m_pushQueue.push_back(*static_cast<PushMsg*>(data));
        break;
    case 106:
        // Called directly and not scheduled: the table scene is requested while the event is still
        // being handled.
        changeToGame(0);
        break;
    case 107:
        ENG_LOG("errorcode:%d", asInt(data));
        scheduleOnce(schedule_selector(BaseLayer::onEventError), 0);
        break;
    case 108:
        // The toast with the code comes at once; the handler adds its own toast and returns to
        // screen 0 later.
        scheduleOnce(schedule_selector(BaseLayer::onNetError), 0);
        toastError(108);
        break;
    case 111: {
        // Made here and not received: it joins the same queue as the messages of event 105, with
        // type 1000 to tell it apart. The number from the event is put into its text.
        PushMsg rain;
        rain.type = 1000;
        if (g_pLangUtil) rain.content = g_pLangUtil->getStr("KEEP_LOGIN_ARARD", "%d", asInt(data));
        m_pushQueue.push_back(rain);
        break;
    }
    case 114:
        g_lobby.m_newerGiftPending = true;
        break;
    case 115:
        if (auto* notice = static_cast<NotifyStru*>(data)) {
            // Every notice is saved, whatever its type; type 2 also joins the ticker queue and
            // type 4 also opens the system dialog.
            saveNotify(*notice);
            if (notice->type == 2) m_tickerQueue.push_back(notice->msg);
            if (notice->type == 4) {
                m_sysDialogText = notice->msg;
                scheduleOnce(schedule_selector(BaseLayer::onShowSysDialog), 0);
            }
        }
        break;
    case 120:
        scheduleOnce(schedule_selector(BaseLayer::loginOtherPlace), 0);
        break;
    case 121:
        scheduleOnce(schedule_selector(BaseLayer::onConfigError), 0);
        toastError(121);
        break;
    case 122:
        if (auto* kicked = static_cast<KickedMsg*>(data)) {
            KickedMsg notice;
            notice.reason = kicked->reason;
            // The reason becomes part of the text key: reason 3 reads "KICKED_REASON_3". The
            // notice is left in the lobby object, where it outlives this screen.
            notice.text = tipText("KICKED_REASON_" + std::to_string(kicked->reason));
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
        // Platform login succeeded only if user data came with the event. Missing data, SDK or
        // configuration is treated as a failed login.
        if (data && g_lobby.getGameSDK() && g_pGameConfig) {
            g_lobby.getGameSDK()->init(g_pGameConfig->getGameID(), static_cast<PlatUserInfo*>(data));
        } else {
            scheduleOnce(schedule_selector(BaseLayer::onPlatAuthFailed), 0);
            g_lobby.m_loggedIn = false;
            toastError(301);
        }
        break;
    case 302:
        scheduleOnce(schedule_selector(BaseLayer::onPlatAuthFailed), 0);
        break;
    case 305:
        m_pageAddress = asText(data);
        scheduleOnce(schedule_selector(BaseLayer::onOpenWeb), 0);
        break;
    case 306:
        scheduleOnce(schedule_selector(BaseLayer::onEnterTable), 0);
        break;
    case 403:
        scheduleOnce(schedule_selector(BaseLayer::onLoadSound), 0);
        break;
    default:
        break;
    }
}

// ---- deferred handlers

void BaseLayer::loginSucess(float) {
    // The overlay goes and the login flag is set before the change to screen 1, so that the new
    // screen already finds the player logged in.
    removeLoading();
    g_lobby.m_loggedIn = true;
    if (IGameManager* m = manager()) m->reqMyFare();
    checkActivation();
    replaceTo(1, ACTION_NONE);
}

void BaseLayer::checkActivation() {
    IGameManager* m = manager();
    if (!screenPlat() || !m) return;
    const std::string channel = platAction(11);
    int version = 0;
    // A version text that is not a whole number counts as 0: "105" gives 105, "1.2" gives 0.
    if (!parseWholeNumber(platAction(9), version)) version = 0;
    m->reqActiveConf(channel, version);
}

void BaseLayer::onPlatAuthFailed(float) {
    g_lobby.m_loggedIn = false;
    removeLoading();
}

void BaseLayer::onEventError(float) {
    removeLoading();
    ENG_LOG("event error");
}

void BaseLayer::onNetError(float) {
    // Overlay and toast are dealt with before the scene change, because that change ends this
    // screen's turn.
    removeLoading();
    toastKey("NETWORK_ERROR");
    replaceTo(0, ACTION_LEFT);
}

void BaseLayer::loginOtherPlace(float) {
    removeLoading();
    g_lobby.m_loggedIn = false;
    toastKey("OTHER_PLACE_LOGIN");
    replaceTo(0, ACTION_LEFT);
}

void BaseLayer::onConfigError(float) {
    removeLoading();
    toastKey("GET_CONFIG_ERROR");
}

void BaseLayer::onLoadSound(float) { g_lobby.initSound(); }

void BaseLayer::onOpenWeb(float) {
    // The address comes from outside: only web pages are opened.
    if (!isWebAddress(m_pageAddress)) {
        ENG_LOG("page address refused: not http or https");
        return;
    }
    if (BaseGamePlat* plat = screenPlat()) plat->activation(m_pageAddress, "");
}

void BaseLayer::onEnterTable(float) { quickStart(); }

// ---- entering a table, quick start, coin shortage

int BaseLayer::tableSceneFor(int sceneId) {
    const RegionInfo* region = g_pGameConfig ? g_pGameConfig->getRegionInfo(sceneId) : nullptr;
    if (!region) {
        ENG_LOG("no region for scene %d: the table scene", sceneId);
        return kTableScene;
    }
    return region->sencetype == kOtherPlayType ? kOtherTableScene : kTableScene;
}

void BaseLayer::changeToGame(float) {
    IGameManager* m = manager();
    if (!m) return;
    // The scene comes from the table the manager is entering, not from the one last saved by
    // quickStart.
    const int target = tableSceneFor(m->getEnterTableInfo().senceId);
    SceneControl* sc = SceneControl::instance();
    if (!sc->isRegistered(target)) {
        // Nothing shows such a table: stay, with the pump running.
        ENG_LOG("scene %d is not registered: the table stays in the hall", target);
        removeLoading();
        toastKey("GET_CONFIG_ERROR");
        return;
    }
    // The replies wait in their queues until the table scene enters and
    // switches the pump on again; a change that is refused leaves it on.
    g_lobby.setUpdateGameSDK(false);
    replaceTo(target, ACTION_RIGHT);
    if (sc->getCurrentLayer() != target) g_lobby.setUpdateGameSDK(true);
}

bool BaseLayer::admits(const TableConfig& table, int coins) {
    // Both limits are included, and -1 as the upper one means no limit: with 1000 and 5000, coins
    // of 1000 and 5000 pass and 5001 does not.
    return table.goldlower <= coins && (table.goldup == -1 || coins <= table.goldup);
}

const TableConfig* BaseLayer::suggestedScene(int coins) {
    if (!g_pGameConfig) return nullptr;
    const std::vector<RegionInfo> regions = g_pGameConfig->getRegionInfos();
    // Searched from the end, so of several fitting tables the last in the configuration's order
    // wins. The regions are a copy, but the table returned comes from the configuration itself.
    for (auto it = regions.rbegin(); it != regions.rend(); ++it) {
        if (it->sencetype != kQuickStartType) continue;
        const TableConfig* t = g_pGameConfig->getTableConfig(it->senceid);
        if (t && admits(*t, coins)) return t;
    }
    return nullptr;
}

AlertDialogLayer* BaseLayer::openKickNotice(const KickedMsg& kicked, int coins, int tag, int z,
                                            eng::SEL_MenuHandler ok) {
    AlertDialogLayer* d = nullptr;
    // Reasons 1 and 4 open a two-button dialog whose OK calls the given handler on this screen; 3
    // and -103015 open a single-button notice without a handler. The result is null for other
    // reasons, and for reason 1 when the player has fewer coins than the protection limit lowcoin.
    switch (kicked.reason) {
    case 1:
        if (g_pGameConfig && coins >= g_pGameConfig->getProptectInfo().lowcoin)
            d = openDialog(tag, z, 0, tipText("KICKED_REASON"));
        break;
    case 3:
        return openDialog(tag, z, 1, tipText("KICKED_REASON_3"));
    case 4: {
        const TableConfig* t = suggestedScene(coins);
        // If no table fits the coins, the dialog opens with an empty text.
        d = openDialog(tag, z, 0, t && g_pLangUtil ? g_pLangUtil->getStr("KICKED_REASON_4", "%d%s", coins, t->desc)
                                                   : std::string());
        break;
    }
    case -103015:
        return openDialog(tag, z, 1, tipText("KICKED_REASON_2"));
    default:
        return nullptr;
    }
    if (d) d->setTarget(this, ok, nullptr);
    return d;
}

void BaseLayer::quickStart() {
    // A player who is not logged in is sent to the platform login, and no table is chosen in this
    // call.
    if (!g_lobby.m_loggedIn) {
        if (BaseGamePlat* plat = screenPlat()) plat->login(true);
        return;
    }
    IGameManager* m = manager();
    if (!m || !g_pGameConfig) return;
    const int coins = m->getUserInfo().gameInfo.coin;
    // A local copy: fallback points into it and is valid only until this method returns.
    const std::vector<TableConfig> tables = g_pGameConfig->getTableConfigs();
    const TableConfig* fallback = nullptr;
    for (auto it = tables.rbegin(); it != tables.rend(); ++it) {
        const RegionInfo* region = g_pGameConfig->getRegionInfo(it->scenetype);
        if (!region || region->sencetype != kQuickStartType) continue;
        // Overwritten at each candidate on the way from the end, so it finishes as the first one
        // in the configuration's order. With ranges 500 to 1000, 1000 to 5000 and 5000 upwards,
        // 3000 coins start the second table; 200 coins fit none and leave the first as fallback.
        fallback = &*it;
        if (admits(*it, coins)) {
            addLoading("");
            m->startGame(it->scenetype);
            // onCoinNotEnough reads this id to find the goods that belong to the table.
            GameInfoSave::instance()->setIntegerForKey("game_scene_id", it->scenetype);
            return;
        }
    }
    if (!fallback) {
        ENG_LOG("quick start: no scene of play type 1");
        removeLoading();
        toastKey("GET_CONFIG_ERROR");
        return;
    }
    // The fallback is requested although the coins lie outside its range, and its id is not saved.
    addLoading("");
    m->startGame(fallback->scenetype);
}

void BaseLayer::onCoinNotEnough() {
    removeLoading();
    // Scene 1 stands in when quickStart has not saved any id yet.
    const int sceneId = GameInfoSave::instance()->getIntegerForKey("game_scene_id", 1);
    const TableConfig* table = g_pGameConfig ? g_pGameConfig->getTableConfig(sceneId) : nullptr;
    if (!table) {
        ENG_LOG("coin shortage: no configuration of scene %d", sceneId);
        toastKey("GET_CONFIG_ERROR");
        return;
    }
    // A negative id means the table has no goods to offer, so nothing is shown.
    if (table->goodid < 0) return;
    const int goodId = table->goodid;
    const int count = table->goodcount;
    BaseGamePlat* plat = screenPlat();
    IGameManager* m = manager();
    if (!plat || !m) return;
    bool found = false;
    for (const GoodInfo& g : g_pGameConfig->getGoodsInfo(platAction(11)))
        if (g.goodid == goodId) found = true;
    // The goods are offered only if the list for this channel (platform action 11) contains them.
    if (!found) return;
    // The count comes before the goods id here, the reverse of buyItem.
    plat->buyItemWithDlg(count, goodId, m->getUserId(), "");
}

int BaseLayer::getGoodIdBySceneId(int sceneId) {
    // Three kinds of answer: 0 for a scene id below 1, -1 when the table is unknown, has no goods
    // or they are not sold on this channel, and otherwise the goods id.
    if (sceneId < 1) return 0;
    const TableConfig* table = g_pGameConfig ? g_pGameConfig->getTableConfig(sceneId) : nullptr;
    if (!table || table->goodid < 0) return -1;
    for (const GoodInfo& g : g_pGameConfig->getGoodsInfo(platAction(11)))
        if (g.goodid == table->goodid) return g.goodid;
    return -1;
}

void BaseLayer::onShock() {
    // Nothing happens when the player's saved setting has shock turned off.
    if (screenPlat() && GameInfoSave::instance()->getGameShock()) platAction(3);
}

// ---- loading overlay

void BaseLayer::addLoading(const std::string& text) {
    // One overlay at a time: a new text replaces the old overlay instead of stacking on it.
    if (m_loading) removeLoading();
    m_loading = LoadingLayer::create();
    m_loading->setAnchorPoint(eng::Point(0, 0));
    m_loading->setPosition(eng::Point(0, 0));
    // Cancelling only takes the overlay away; the request behind it is not stopped.
    m_loading->setTarget(this, menu_selector(BaseLayer::onCancleLoading));
    m_loading->setString(text);
    addChild(m_loading, kLoadingZ);
}

void BaseLayer::removeLoading() {
    if (!m_loading) return;
    LoadingLayer* l = m_loading;
    // Cleared before the removal, so a call that comes back here during it finds no overlay.
    m_loading = nullptr;
    l->removeFromParentAndCleanup(true);
}

void BaseLayer::onCancleLoading(eng::Ref*) {
    if (m_loading) removeLoading();
}

// ---- back key

eng::Node* BaseLayer::topChildByTag(int tag) const {
    eng::Node* top = nullptr;
    // Nodes without a tag carry this value, so a search for it would match unrelated children.
    if (tag == eng::kInvalidTag) return nullptr;
    // No early exit: the last match is drawn on top, and that is the one to close first.
    for (eng::Node* c : getChildren())  // in drawing order
        if (c->getTag() == tag) top = c;
    return top;
}

void BaseLayer::keyBackClicked() {
    const int64_t now = getCurrentTime();
    // Ignored presses do not renew the time, so holding the key down still lets one through after
    // each interval.
    if (now - s_lastBackMs <= kBackDebounceMs) return;
    s_lastBackMs = now;
    // One press closes one thing, in this fixed order: overlay, system dialog, pay dialog, VIP
    // dialog. Only when none is open does the screen's own onKeyBack run. Two dialogs with the
    // same tag take two presses.
    if (m_loading) {
        removeLoading();
    } else if (eng::Node* sys = topChildByTag(kSysDialogTag)) {
        removeChild(sys, true);  // the system dialog's slot lets go of it
    } else if (eng::Node* pay = topChildByTag(kPayDialogTag)) {
        removeChild(pay, true);
        // Removal by the back key runs none of the dialog's buttons, so the flag has to be reset
        // here.
        m_payDialogOpen = false;
    } else if (eng::Node* vip = topChildByTag(kVipDialogTag)) {
        removeChild(vip, true);
    } else {
        onKeyBack();
    }
}
