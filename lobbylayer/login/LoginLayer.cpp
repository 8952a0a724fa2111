/*
 * Drives the login screen: it shows the stored profile, starts a quick game or enters the hall,
 * opens web pages and sees to the resource packs. A button pressed before login leaves a wish in
 * m_pendingAction, which updateUserInfo carries out after event 103. Each such update also
 * schedules the pack check, which downloads at once or asks first. The login state, the
 * activities, the kick message and the choice not to be asked again live in g_lobby, so they are
 * shared beyond this screen.
 */
#include "lobbylayer/login/LoginLayer.h"

#include "core/app/ScreenTable.h"
#include "core/app/Lobby.h"
#include "core/app/ResFolders.h"
#include "core/config/GameConfig.h"
#include "core/config/GameInfoSave.h"
#include "core/manager/GameSDK.h"
#include "core/platform/BaseGamePlat.h"
#include "core/res/GameResDown.h"
#include "core/ui/SceneControl.h"
#include "core/util/Util.h"
#include "engine/Log.h"
#include "lobbylayer/common/Addresses.h"
#include "lobbylayer/common/AlertDialogLayer.h"
#include "lobbylayer/common/ScreenLoader.h"
#include "lobbylayer/common/ScreenServices.h"
#include "lobbylayer/common/Tips.h"

namespace {

// The packs that onCheckSound looks for and downloadMissing fetches. A new entry takes part in
// both, provided the configuration gives it a version other than 0.
const char* const kPacks[] = {"sound", "head", "active"};
const char* const kPackTag = "default";

int gameId() { return g_pGameConfig ? g_pGameConfig->getGameID() : 0; }

// 0 also stands for a missing configuration. The callers treat it as nothing to fetch, not as a
// missing pack.
int packVersion(const char* module) { return g_pGameConfig ? g_pGameConfig->getResVersion(module) : 0; }

bool packPresent(const char* module) {
    return GameResDown::instance()->isFileExist(gameId(), packVersion(module), module, kPackTag);
}

void toHall() { SceneControl::instance()->changeScene({SCENE_REPLACE, 2, ACTION_RIGHT}); }

}  // namespace

ScenePreload LoginLayer::getPreLoad() {
    ScenePreload preload;
    preload.pictures = ScreenTable::picturesOf(1);
    preload.creator = &LoginLayer::preLoad;
    return preload;
}

eng::Node* LoginLayer::preLoad() { return readScreen<LoginLayer>("LoginLayer", g_strHallCcb + "Login.ccbi"); }

LoginLayer::~LoginLayer() = default;

// The profile and the activities are shown directly here as well as on events 103 and 210, so data
// that was ready before the entry is not missed. The kick notice waits half a second.
void LoginLayer::onEnter() {
    BaseLayer::onEnter();
    updateUserInfo(0);
    onBanBenShow();
    onShowVipGive();
    if (m_pLabelQQNum) m_pLabelQQNum->setString(tipText("QQ_GROUP"));
    if (m_LabelStatic1) m_LabelStatic1->setString(tipText("STR_BANBEN"));
    scheduleOnce(schedule_selector(LoginLayer::onKickshow), 0.5f);
    showActivation(0);
}

// One press does one thing: it removes the node with tag 101, else the dialog with kDialogTag, and
// only with neither present asks the platform to exit.
void LoginLayer::onKeyBack() {
    if (eng::Node* n = topChildByTag(101)) {
        removeChild(n, true);
    } else if (eng::Node* d = topChildByTag(kDialogTag)) {
        removeChild(d, true);
    } else if (BaseGamePlat* plat = screenPlat()) {
        plat->exitGame(false);
    }
}

// Both events are answered through the scheduler, so the labels and pages are updated after this
// call has returned.
void LoginLayer::onGameEvent(int key, int eventId, void* data) {
    BaseLayer::onGameEvent(key, eventId, data);
    if (eventId == 103) scheduleOnce(schedule_selector(LoginLayer::updateUserInfo), 0);
    if (eventId == 210) scheduleOnce(schedule_selector(LoginLayer::showActivation), 0);
}

void LoginLayer::onBanBenShow() {
    if (m_pBanBenHaoLabel && screenPlat()) m_pBanBenHaoLabel->setString(platAction(9));
}

// Without a manager the profile stays as it is, but a pending wish and the pack check still go
// ahead. Labels are tested one by one because the layout may not have bound them.
void LoginLayer::updateUserInfo(float) {
    IGameManager* m = manager();
    if (m) {
        const UserInfo info = m->getUserInfo();
        const int userId = m->getUserId();
        GameInfoSave* save = GameInfoSave::instance();
        if (m_pLabNickname) m_pLabNickname->setString(splitHeadString(save->getNickName(userId).c_str(), 5, ".."));
        if (m_pCoin) m_pCoin->setString(std::to_string(info.gameInfo.coin));
        if (m_pHead) m_pHead->setPicture(g_lobby.getHeadPath(save->getHeadIndex(userId)));
    }
    // The wish is carried out once: a later 103 must not start it again.
    const int pending = m_pendingAction;
    // Cleared before the wish is acted on: OnQuickStart may set it to 1 again when there is still
    // no login, and clearing it afterwards would lose that.
    m_pendingAction = 0;
    if (pending == 1) OnQuickStart(nullptr);
    if (pending == 2) toHall();
    scheduleOnce(schedule_selector(LoginLayer::onCheckSound), 0);
}

// ---- buttons

void LoginLayer::OnQuickStart(eng::Ref*) {
    // The wish is noted before quickStart runs, so that updateUserInfo can repeat the start once
    // the login data is in.
    if (!g_lobby.m_loggedIn) m_pendingAction = 1;
    quickStart();
}

void LoginLayer::OnEnterHall(eng::Ref*) {
    if (g_lobby.m_loggedIn) {
        toHall();
        return;
    }
    // 2 makes updateUserInfo call toHall, just as 1 makes it repeat the quick start.
    m_pendingAction = 2;
    if (BaseGamePlat* plat = screenPlat()) plat->login(true);
}

// Passes false to login, where OnEnterHall passes true, and initialises the platform again
// beforehand. It leaves m_pendingAction alone, so an earlier wish stays in force.
void LoginLayer::OnChangeUser(eng::Ref*) {
    BaseGamePlat* plat = screenPlat();
    if (!plat || !g_pGameConfig) return;
    plat->init(g_pGameConfig->getGameID(), g_pGameConfig->getPlatLoginUrl());
    plat->login(false);
}

void LoginLayer::OnAnnoucement(eng::Ref*) {
    BaseGamePlat* plat = screenPlat();
    if (plat && g_pGameConfig) plat->showNotice(g_pGameConfig->getNoticeUrl(), "");
}

void LoginLayer::onHelpClick(eng::Ref*) {
    BaseGamePlat* plat = screenPlat();
    IGameManager* m = manager();
    const std::string url = webUrl("gamehelpurl");
    if (plat && m && !url.empty()) plat->gameHelp(url, m->getUserId(), "");
}

void LoginLayer::onMoreGameClick(eng::Ref*) { platAction(16); }

void LoginLayer::onAboutGameClick(eng::Ref*) { platAction(17); }

// Looks the key up as an address and does nothing unless it is a web address, so an empty or
// foreign entry never reaches the platform.
void LoginLayer::openPage(int action, const std::string& key) {
    const std::string url = webUrl(key);
    if (isWebAddress(url)) platAction(action, url);
}

void LoginLayer::OnYRMoreGameClick(eng::Ref*) { openPage(2, "publishermoreurl"); }

void LoginLayer::OnYRLunTanClick(eng::Ref*) { openPage(2, "publisherforumurl"); }

// Hands over the same text that onEnter put into m_pLabelQQNum, so what is copied matches what is
// shown.
void LoginLayer::onCopyQQ(eng::Ref*) {
    onShock();
    if (!screenPlat()) return;
    platAction(1, tipText("QQ_GROUP"));
    toastKey("QQ_GROUP_COPY");
}

// ---- resource packs

void LoginLayer::onCheckSound(float) {
    // This check runs again after every profile update, so an earlier question is closed before a
    // new one can open.
    m_resDialog.close();
    const std::string kind = platAction(22);
    if (packVersion("sound") != 0 && packPresent("sound")) g_lobby.initSound();
    bool missing = false;
    for (const char* module : kPacks)
        if (packVersion(module) != 0 && !packPresent(module)) missing = true;
    // Stays 0 when the platform's answer is not a whole number, which leads to the question
    // instead of an immediate download. Kind 1 downloads without asking, even if m_resDownNoAsk is
    // set.
    int network = 0;
    if (parseWholeNumber(kind, network) && network == 1) {
        downloadMissing();
        return;
    }
    if (!missing || g_lobby.m_resDownNoAsk) return;
    AlertDialogLayer* d = openOwnDialog(0, tipText("STR_WIFI_DOWNRES"));
    m_resDialog.hold(d);
    if (!d) return;
    d->setTarget(this, menu_selector(LoginLayer::onDownRes), menu_selector(LoginLayer::onDownResCancle));
    d->setCheckShow();
}

// Fetches only what is absent. With sound at version 3 and present, head at version 0 and active
// at version 2 and absent, only active is downloaded.
void LoginLayer::downloadMissing() {
    const std::string url = webUrl("gameresurl");
    GameResDown* down = GameResDown::instance();
    for (const char* module : kPacks) {
        const int version = packVersion(module);
        if (version == 0 || packPresent(module)) continue;
        if (url.empty()) {
            ENG_LOG("no gameresurl: pack %s not downloaded", module);
            continue;
        }
        // The check can come round again while a download is still waiting; this keeps the same
        // pack from being requested twice.
        if (down->isQueued(gameId(), version, module, kPackTag)) continue;
        down->downResFile(url, gameId(), version, module, kPackTag);
    }
}

// The tick box counts with either button: here it silences later questions while the download
// still starts. If the sender is not the dialog, the cast gives null and the setting is left
// alone.
void LoginLayer::onDownRes(eng::Ref* sender) {
    auto* d = dynamic_cast<AlertDialogLayer*>(sender);
    if (d && d->isChecked()) g_lobby.m_resDownNoAsk = true;
    m_resDialog.forget();
    downloadMissing();
}

void LoginLayer::onDownResCancle(eng::Ref* sender) {
    auto* d = dynamic_cast<AlertDialogLayer*>(sender);
    if (d && d->isChecked()) g_lobby.m_resDownNoAsk = true;
    m_resDialog.forget();
}

// ---- activity pages and the kick notice

void LoginLayer::showActivation(float) {
    if (!g_lobby.m_activityReady) return;
    // Taken back at once, so one batch of activities is not opened again by the next entry or
    // event 210.
    g_lobby.m_activityReady = false;
    BaseGamePlat* plat = screenPlat();
    IGameManager* m = manager();
    if (!plat || !m) return;
    for (const ActiveConfigStr& a : g_lobby.m_activities) {
        // Both ends of the period are excluded: with start 1000 and end 2000, a server time of
        // 1001 or 1999 passes, while 1000 and 2000 are skipped.
        if (a.activeid != 100 || a.servertime <= a.starttime || a.servertime >= a.endtime) continue;
        // The link comes from the activity service: only web pages are opened.
        if (!isWebAddress(a.activelink)) {
            ENG_LOG("activity link refused: not http or https");
            continue;
        }
        plat->activity(a.activelink, m->getUserId(), {});
    }
}

// Gives the dialog the tag that onKeyBack searches for, so the back key can remove it.
AlertDialogLayer* LoginLayer::openOwnDialog(int type, const std::string& text) {
    return openDialog(kDialogTag, kDialogZ, type, text);
}

// Works on a copy of the message and then stores an empty one with reason 0, so the same notice
// does not return on the next entry. The coins are 0 without a manager.
void LoginLayer::onKickshow(float) {
    const KickedMsg kicked = g_lobby.getKicked();
    if (!kicked.text.empty()) onShock();
    IGameManager* m = manager();
    const int coins = m ? m->getUserInfo().gameInfo.coin : 0;
    openKickNotice(kicked, coins, kDialogTag, kDialogZ, menu_selector(LoginLayer::OnQuickStart));
    KickedMsg cleared;
    cleared.reason = 0;
    g_lobby.setKicked(cleared);
}

// ---- layout bindings

bool LoginLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    // The quoted names must match those in the layout file. A name not listed here ends in false,
    // and a member the layout lacks stays null.
    BIND_MEMBER(this, "m_pLabNickname", eng::Label*, m_pLabNickname);
    BIND_MEMBER(this, "m_pCoin", eng::Label*, m_pCoin);
    BIND_MEMBER(this, "m_pBanBenHaoLabel", eng::Label*, m_pBanBenHaoLabel);
    BIND_MEMBER(this, "m_pLabelQQNum", eng::Label*, m_pLabelQQNum);
    BIND_MEMBER(this, "m_pHead", eng::Sprite*, m_pHead);
    BIND_MEMBER(this, "m_LabelStatic1", eng::Label*, m_LabelStatic1);
    return false;
}

eng::SEL_MenuHandler LoginLayer::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    // The strings are looked up as the layout spells them, so a handler can be renamed freely but
    // its string only together with the layout. Unknown names give null.
    BIND_MENU_HANDLER(this, "OnAnnoucement", LoginLayer::OnAnnoucement);
    BIND_MENU_HANDLER(this, "OnQuickStart", LoginLayer::OnQuickStart);
    BIND_MENU_HANDLER(this, "OnEnterHall", LoginLayer::OnEnterHall);
    BIND_MENU_HANDLER(this, "OnChangeUser", LoginLayer::OnChangeUser);
    BIND_MENU_HANDLER(this, "onCopyQQ", LoginLayer::onCopyQQ);
    BIND_MENU_HANDLER(this, "OnYRMoreGameClick", LoginLayer::OnYRMoreGameClick);
    BIND_MENU_HANDLER(this, "OnYRLunTanClick", LoginLayer::OnYRLunTanClick);
    BIND_MENU_HANDLER(this, "onMoreGameClick", LoginLayer::onMoreGameClick);
    BIND_MENU_HANDLER(this, "onAboutGameClick", LoginLayer::onAboutGameClick);
    BIND_MENU_HANDLER(this, "onHelpClick", LoginLayer::onHelpClick);
    return nullptr;
}
