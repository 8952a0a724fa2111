// The hall's offers and gifts: bankruptcy protection with the first-purchase,
// secret-shop or coin-shortage offer behind it, the VIP reminder, the
// login-reward panels, the newcomer gifts, more coins, fare exchange, the
// activity pages, the kick notices and the quit offer.
#include <string>
#include <vector>

#include "core/app/Lobby.h"
#include "core/app/ResFolders.h"
#include "core/config/GameConfig.h"
#include "core/config/GameInfoSave.h"
#include "core/config/LangUtil.h"
#include "core/manager/IGameManager.h"
#include "core/manager/PlatUserInfo.h"
#include "core/platform/BaseGamePlat.h"
#include "core/ui/SceneControl.h"
#include "core/util/Util.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "lobbylayer/common/Addresses.h"
#include "lobbylayer/common/AlertDialogLayer.h"
#include "lobbylayer/common/LConfig.h"
#include "lobbylayer/common/Tips.h"
#include "lobbylayer/region/JinBiaoScreen.h"
#include "lobbylayer/region/TableLayer.h"

#include "lobbylayer/common/ContinueLoginLayer.h"
#include "lobbylayer/common/KeepLoginLayer.h"
#include "lobbylayer/common/NewSevenDaysLayer.h"
#include "lobbylayer/common/NewerGiveLayer.h"

namespace {

// Empty without a game config. Callers take an empty address to mean that there is no activity
// page.
std::string activityUrl() { return g_pGameConfig ? g_pGameConfig->getWebUrl("activityurl") : std::string(); }

// The answer to platform action 11 picks the goods and offer lists below; without a platform it is
// empty.
std::string channel(BaseGamePlat* plat) { return plat ? plat->doAction(11, "") : std::string(); }

void place(eng::Node* n) {
    n->setAnchorPoint(eng::Point(0, 0));
    n->setPosition(eng::Point(0, 0));
}

// Opens the purchase dialog of a pay scene's goods when the channel has them.
bool buyPayScene(int payId, IGameManager* m) {
    // Each lookup on payConfig() follows an init with the name of its table, so keep the two
    // together when moving code.
    LConfig* pay = payConfig();
    pay->init("paysences");
    const PayConfig* scene = pay->getPayCoing(payId);
    BaseGamePlat* plat = g_lobby.getGamePlat();
    if (!scene || !plat || !m || !g_pGameConfig) return false;
    for (const GoodInfo& g : g_pGameConfig->getGoodsInfo(channel(plat))) {
        if (g.goodid != scene->goodid) continue;
        plat->buyItemWithDlg(scene->goodcount, g.goodid, m->getUserId(), "");
        return true;
    }
    return false;
}

}  // namespace

// Whole days by integer division: with 86400 seconds a day, 200000 gives 2. Saved day numbers can
// therefore be compared directly, whatever the hour.
long TableLayer::serverDayNow() { return g_lobby.serverNow() / Lobby::kDaySeconds; }

// ---- bankruptcy protection

void TableLayer::protectEnter() {
    IGameManager* m = manager();
    if (!m || !g_pGameConfig) return;
    const ProtectInfo protect = g_pGameConfig->getProptectInfo();
    const UserInfo info = m->getUserInfo();
    const int coins = info.gameInfo.coin;
    const int remain = m->getPcbhRemain();
    if (coins >= protect.lowcoin) return;
    // With no protection left, pay scene 3 is offered in place of the dialog.
    if (remain <= 0) {
        buyPayScene(3, m);
        return;
    }
    AlertDialogLayer* d = openDialog(kDialogTag, 98, 1, tipText("KICKED_REASON_0"));
    if (!d) return;
    eng::SEL_MenuHandler next = menu_selector(TableLayer::onProtectDialog);
    // count == remain means no protection has been used yet. With a count of 3, remain 3 can lead
    // a player who has never paid to the first purchase, while remain 2 goes to the secret-shop
    // check with 1 as the number used.
    if (protect.count == remain && !activityUrl().empty() && info.gameInfo.pay == 0) {
        next = menu_selector(TableLayer::onFirstPay);
    } else {
        GameInfoSave* save = GameInfoSave::instance();
        const long day = serverDayNow();
        LConfig* config = payConfig();
        config->init("secretshops");
        // At most one secret-shop offer per server day. The day is saved only once showSecretshop
        // agrees, so a refusal leaves the chance open for a later call that day. It is saved
        // before the player answers, so closing the dialog uses it up too.
        if (day - save->getIntegerForKey("secretshop", 0) >= 1 &&
            config->showSecretshop(info.gameInfo.vipLv > 0 ? 1 : 0, 0, protect.count - remain)) {
            save->setIntegerForKey("secretshop", static_cast<int>(day));
            next = menu_selector(TableLayer::onSecretShop);
        }
    }
    d->setTarget(this, next, nullptr);
}

// Reads the remaining count and the coins again, as both may have changed while the dialog was
// open. With none remaining and coins still below lowcoin, nothing follows.
void TableLayer::onProtectDialog(eng::Ref*) {
    IGameManager* m = manager();
    if (!m || !g_pGameConfig) return;
    if (m->getPcbhRemain() > 0 || m->getUserInfo().gameInfo.coin >= g_pGameConfig->getProptectInfo().lowcoin)
        onCoinNotEnough();
}

// ---- first purchase

void TableLayer::onFirstPay(eng::Ref*) {
    // Drops an earlier popup and its shrinking state. If the flag stayed set, onFirstPayClose
    // would ignore every touch on the new popup.
    if (m_firstPay && m_firstPay->getParent() == this) removeChild(m_firstPay, true);
    m_firstPay.reset();
    m_firstPayShrinking = false;
    AlertFirstPayLayer* p = AlertFirstPayLayer::read();
    if (!p) return;
    place(p);
    p->setTarget(this, menu_selector(TableLayer::onFirstPayClose));
    addChild(p, kPopupZ, kDialogTag);
    m_firstPay.reset(p);
}

void TableLayer::onFirstPayClose(eng::Ref* popup) {
    auto* p = dynamic_cast<AlertFirstPayLayer*>(popup);
    if (!p) return;
    // A touch or the back key while it shrinks away changes nothing.
    if (m_firstPayShrinking && p == m_firstPay.get()) return;
    if (p->isPurchased()) {
        // It removes itself.
        if (p == m_firstPay.get()) m_firstPay.reset();
        return;
    }
    // A popup that is no longer the current one goes without animation and without the reqPcbh
    // request.
    if (p != m_firstPay.get() || p->getParent() != this) {
        if (p->getParent() == this) removeChild(p, true);
        return;
    }
    // Set before the animation starts, so further touches return early and reqPcbh(1) is sent once
    // per popup.
    m_firstPayShrinking = true;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // Shrinking and moving run together for half a second, then firstPayShrunk gets the popup. In
    // a 1280 x 720 window it ends at (1216, -7.2), just below the lower right corner.
    p->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::ScaleTo::create(0.5f, 0.f),
                           eng::MoveTo::create(0.5f, eng::Point(0.95f * win.width, -0.01f * win.height))),
        eng::CallFuncN::create(this, callfuncN_selector(TableLayer::firstPayShrunk))));
    // Sent as the animation starts, not when it ends.
    if (IGameManager* m = manager()) m->reqPcbh(1);
}

void TableLayer::firstPayShrunk(eng::Node* popup) {
    // onFirstPay may have put up a new popup during the animation, so the shared state is cleared
    // only if this one is still current.
    if (popup == m_firstPay.get()) {
        m_firstPayShrinking = false;
        m_firstPay.reset();
    }
    if (popup && popup->getParent() == this) removeChild(popup, true);
}

// ---- secret shop

void TableLayer::onSecretShop(eng::Ref*) {
    IGameManager* m = manager();
    if (!m || !g_pGameConfig) return;
    // The VIP level decides which good is on offer; a level whose goodid is 0 or less has none.
    const int goodId = g_pGameConfig->getVipInfo(m->getUserInfo().gameInfo.vipLv).goodid;
    if (goodId <= 0) return;
    BaseGamePlat* plat = g_lobby.getGamePlat();
    for (const MysShop& offer : g_pGameConfig->getMysShop(channel(plat))) {
        if (offer.goodid != goodId) continue;
        AlertDialogLayer* d = AlertDialogLayer::read(g_strHallCcb + "AlertYouHui.ccbi");
        if (!d) return;
        place(d);
        d->setType(0);
        // The dialog carries the offer, and onYouHuiDialogOK reads it back from there, so no
        // member has to remember it.
        d->setGoodInfo(offer);
        d->setTarget(this, menu_selector(TableLayer::onYouHuiDialogOK), nullptr);
        addChild(d, kPopupZ, kSecretShopTag);
        // Comes after addChild, so the action is not sent when the layout could not be read.
        if (plat) plat->doAction(23, "secretShop");
        return;
    }
}

void TableLayer::onYouHuiDialogOK(eng::Ref* dialog) {
    auto* d = dynamic_cast<AlertDialogLayer*>(dialog);
    BaseGamePlat* plat = g_lobby.getGamePlat();
    IGameManager* m = manager();
    // A negative goodid buys nothing.
    if (d && plat && m && d->getGoodInfo().goodid >= 0) plat->buyItem(d->getGoodInfo().goodid, 1, m->getUserId());
}

// ---- VIP reminder

void TableLayer::vipEnter() {
    GameInfoSave* save = GameInfoSave::instance();
    // The reminder is considered only while logintimes is exactly 2 and an activity page exists.
    if (activityUrl().empty() || save->getIntegerForKey("logintimes", 0) != 2) return;
    const long day = serverDayNow();
    int shown = save->getIntegerForKey("showlogintimes", 0);
    // The counter starts again on a new server day. On day 100 the first call makes it 1 and the
    // second 2; on day 101 it is 1 again.
    if (day > save->getIntegerForKey("showlastlogintime", 0)) {
        save->setIntegerForKey("showlastlogintime", static_cast<int>(day));
        shown = 0;
    }
    ++shown;
    save->setIntegerForKey("showlogintimes", shown);
    // Only the first call of the day can open the dialog. The count is saved before the VIP test,
    // so calls made as a VIP count too.
    if (shown != 1 || g_lobby.isVip()) return;
    AlertDialogLayer* d = openDialog(kDialogTag, 60, 0, tipText("STR_VIP_TIPS"));
    if (!d) return;
    d->setTarget(this, menu_selector(TableLayer::OnVip), nullptr);
    d->setBtn3Text(tipText("STR_VIP_BTN"), 1);
}

void TableLayer::OnVip(eng::Ref*) {
    const std::string url = activityUrl();
    BaseGamePlat* plat = g_lobby.getGamePlat();
    IGameManager* m = manager();
    // The scene change is only for a missing activity page. With a page but no platform or
    // manager, the click does nothing.
    if (!url.empty()) {
        if (plat && m) plat->activity(url, m->getUserId(), {2, 1});
        return;
    }
    SceneControl::instance()->changeScene({SCENE_REPLACE, 9, ACTION_RIGHT});
}

// ---- login rewards and newcomer gifts

void TableLayer::onKeepLoginInfo(float) {
    IGameManager* m = manager();
    if (!m) return;
    const KeepLogin keep = m->getKeepLoginInfo();
    // Nothing to collect yet: the method stays scheduled and looks again on its next run. Once
    // there is a reward it unschedules itself, even if a panel is already open.
    if (keep.canGet == 0) return;
    unschedule(schedule_selector(TableLayer::onKeepLoginInfo));
    if (getChildByTag(kLoginRewardTag)) return;
    if (m_pDidUdaFlag) {
        const NewSevenQuery seven = m->getContinueLogin();
        BaseGamePlat* plat = g_lobby.getGamePlat();
        const int userId = plat ? plat->getPlatUserInfo().userId : -1;
        const std::string key = ContinueLoginLayer::sevenDayKey(userId);
        GameInfoSave* save = GameInfoSave::instance();
        // 0 means nothing is stored for this user, so an existing start time is not overwritten on
        // later logins.
        if (save->getIntegerForKey(key.c_str(), 0) == 0) {
            const long serverTime = m->getLoginRet().time;
            // Counts back from the server time to day 1: day 1 gives serverTime itself, day 3
            // gives serverTime - 172800. If several days have state 1, the last in the list
            // decides.
            for (const NewSevenDay& d : seven.days)
                if (d.state == 1)
                    save->setIntegerForKey(key.c_str(), static_cast<int>(serverTime - d.day * 86400L + 86400L));
        }
    }
    openLoginPanel(keep);
}

void TableLayer::openLoginPanel(const KeepLogin& keep) {
    // m_pDidUdaFlag picks the panel class. Both use the same tag, so getChildByTag finds whichever
    // one is open.
    if (m_pDidUdaFlag) {
        ContinueLoginLayer* panel = ContinueLoginLayer::read();
        if (!panel) return;
        place(panel);
        panel->setData(keep.maxKeep, keep.curKeep, 0, keep.canGet);
        panel->setMouth(keep.att);
        addChild(panel, 99, kLoginRewardTag);
        return;
    }
    KeepLoginLayer* panel = KeepLoginLayer::read();
    if (!panel) return;
    place(panel);
    panel->setData(keep.maxKeep, keep.curKeep, 0, keep.canGet);
    addChild(panel, 99, kLoginRewardTag);
}

void TableLayer::onKeepLoginAward(int) {
    // Set before the request, so that onFareCount can tell the fare count that follows an award
    // from any other.
    m_keepLoginAward = true;
    if (IGameManager* m = manager()) m->reqMyFare();
}

void TableLayer::onFareCount() {
    IGameManager* m = manager();
    eng::Node* panel = getChildByTag(kLoginRewardTag);
    // Without an open panel the flag stays set. It is cleared only when the refresh goes ahead, so
    // one award refreshes the panel once.
    if (!m || !panel || !m_keepLoginAward || !m_pDidUdaFlag) return;
    m_keepLoginAward = false;
    const KeepLogin keep = m->getKeepLoginInfo();
    if (auto* p = dynamic_cast<ContinueLoginLayer*>(panel)) p->setData(keep.maxKeep, keep.curKeep, 0, keep.canGet);
}

void TableLayer::onNewerGive(float) {
    // Keeps its schedule until the gift is flagged as pending.
    if (!g_lobby.m_newerGiftPending) return;
    LConfig* config = payConfig();
    config->init("newgives");
    unschedule(schedule_selector(TableLayer::onNewerGive));
    // Cleared before the layout is read, so a failed read is not tried again on every run.
    g_lobby.m_newerGiftPending = false;
    NewerGiveLayer* gift = NewerGiveLayer::read();
    if (!gift) return;
    place(gift);
    const std::vector<NewGiveInfo> rows = config->getNewGiveConfig();
    // Only the first row counts. With an empty table the gift opens with the values of its layout.
    if (!rows.empty()) {
        gift->setHuaFei(rows[0].fare);
        gift->setCoin(rows[0].coins);
    }
    addChild(gift, 103, kNewGiveTag);
}

void TableLayer::onNewerSevenGive(float) {
    if (!g_lobby.m_sevenDayGiftPending) return;
    unschedule(schedule_selector(TableLayer::onNewerSevenGive));
    // Used up before the checks below, so a disabled gift or a panel already open ends the matter
    // instead of leaving it pending.
    g_lobby.m_sevenDayGiftPending = false;
    IGameManager* m = manager();
    if (!m) return;
    const NewSevenQuery seven = m->getContinueLogin();
    if (seven.disabled || getChildByTag(kSevenDaysTag)) return;
    NewSevenDaysLayer* gift = NewSevenDaysLayer::read();
    if (!gift) return;
    place(gift);
    addChild(gift, 102, kSevenDaysTag);
    gift->setLoginGive(seven);
}

// ---- more coins, fares, activities

void TableLayer::onMoreCoins(eng::Ref*) {
    LConfig* pay = payConfig();
    pay->init("paysences");
    const PayConfig* scene = pay->getPayCoing(4);
    IGameManager* m = manager();
    BaseGamePlat* plat = g_lobby.getGamePlat();
    // Without pay scene 4 nothing is sold; the fallback below covers only a scene whose good the
    // channel lacks.
    if (!scene || !m || !plat || !g_pGameConfig) return;
    const std::vector<GoodInfo> goods = g_pGameConfig->getGoodsInfo(channel(plat));
    for (const GoodInfo& g : goods) {
        if (g.goodid != scene->goodid) continue;
        plat->buyItemWithDlg(scene->goodcount, g.goodid, m->getUserId(), "");
        return;
    }
    // Falls back to one piece of the channel's first good.
    if (!goods.empty()) plat->buyItemWithDlg(1, goods[0].goodid, m->getUserId(), "");
}

void TableLayer::onMyFare(eng::Ref*) {
    BaseGamePlat* plat = g_lobby.getGamePlat();
    IGameManager* m = manager();
    if (plat && m && g_pGameConfig) plat->exchangeFare(g_pGameConfig->getExchangeUrl(), m->getUserId(), "");
}

void TableLayer::onActClick(eng::Ref*) {
    std::string link;
    bool holiday = false;
    const ActiveConfigList activities = g_lobby.m_activities;
    for (const ActiveConfigStr& a : activities) {
        // Both ends are excluded: with start 100 and end 200 the activity is open from 101 to 199,
        // measured by the server time in the entry itself. The first entry that also passes the
        // link test wins, and a refused link lets the search go on.
        if (a.activeid != 3 || a.servertime <= a.starttime || a.servertime >= a.endtime) continue;
        // The link comes from outside: only web pages are opened.
        if (!isWebAddress(a.activelink)) {
            ENG_LOG("holiday activity link refused: not http or https");
            continue;
        }
        link = a.activelink;
        holiday = true;
        break;
    }
    const std::string url = activityUrl();
    // With neither a page nor a holiday activity, the flag chooses between a toast and scene 9.
    if (url.empty() && !holiday) {
        if (m_pDidUdaFlag)
            toastKey("MODEL_NOTOPEN");
        else
            SceneControl::instance()->changeScene({SCENE_REPLACE, 9, ACTION_RIGHT});
        return;
    }
    IGameManager* m = manager();
    std::vector<int> ids;
    // The ids name the pages to show: a player who has not paid, during a holiday activity and
    // with a page address, gets 1, 2, 3; a paying player without the holiday gets only 2.
    if (!url.empty()) {
        if (!m || m->getUserInfo().gameInfo.pay <= 0) ids.push_back(1);
        ids.push_back(2);
    }
    if (holiday) ids.push_back(3);
    BaseGamePlat* plat = g_lobby.getGamePlat();
    if (plat && m) plat->activity(link, m->getUserId(), ids);
}

// ---- kick notices

void TableLayer::onKickshow(float) {
    const KickedMsg kicked = g_lobby.getKicked();
    // Every reason but 0 triggers onShock, including those with no dialog below.
    if (kicked.reason != 0) onShock();
    IGameManager* m = manager();
    const int coins = m ? m->getUserInfo().gameInfo.coin : 0;
    const int lowcoin = g_pGameConfig ? g_pGameConfig->getProptectInfo().lowcoin : 0;
    switch (kicked.reason) {
    case 1:
        // Below lowcoin this reason opens no notice.
        if (coins >= lowcoin)
            if (AlertDialogLayer* d = openDialog(kDialogTag, kPopupZ, 0, tipText("KICKED_REASON")))
                d->setTarget(this, menu_selector(TableLayer::onFreeCoinClick), nullptr);
        break;
    case 3: openDialog(kDialogTag, kPopupZ, 1, tipText("KICKED_REASON_3")); break;
    case 4: {
        std::string text;
        if (g_pGameConfig) {
            const std::vector<RegionInfo> regions = g_pGameConfig->getRegionInfos();
            // Searched from the back, so the text names the last listed region of type 1 whose
            // table admits the player's coins.
            for (auto r = regions.rbegin(); r != regions.rend(); ++r) {
                if (r->sencetype != 1) continue;
                const TableConfig* t = g_pGameConfig->getTableConfig(r->senceid);
                if (!t || !admits(*t, coins)) continue;
                if (g_pLangUtil) text = g_pLangUtil->getStr("KICKED_REASON_4", "%d%s", coins, t->desc.c_str());
                break;
            }
        }
        if (AlertDialogLayer* d = openDialog(kDialogTag, kPopupZ, 0, text))
            d->setTarget(this, menu_selector(TableLayer::onFreeCoinClick), nullptr);
        break;
    }
    case -103015: openDialog(kDialogTag, kPopupZ, 1, tipText("KICKED_REASON_2")); break;
    default: break;
    }
    // Clears the stored kick once handled, so the next run finds reason 0 and does not show the
    // notice again.
    KickedMsg reset;
    reset.reason = 0;
    g_lobby.setKicked(reset);
}

void TableLayer::onFreeCoinClick(eng::Ref*) {
    if (!g_pGameConfig) return;
    // The saved scene id sets the type, and the search below stays among tables of that type.
    const int sceneId = GameInfoSave::instance()->getIntegerForKey(g_strGameSceneIdKey.c_str(), 0);
    const RegionInfo* region = g_pGameConfig->getRegionInfo(sceneId);
    if (!region) return;
    const int type = region->sencetype;
    IGameManager* m = manager();
    const int coins = m ? m->getUserInfo().gameInfo.coin : 0;
    // chosen and last point into this local copy, so it has to live until onQuickStart has been
    // called.
    const std::vector<TableConfig> configs = g_pGameConfig->getTableConfigs();
    const TableConfig* chosen = nullptr;
    const TableConfig* last = nullptr;
    // Searched from the back. If A, B and C are listed in that order and the coins fit A and B, B
    // is chosen. If none fits, last has moved on to A, which is then used.
    for (auto t = configs.rbegin(); t != configs.rend(); ++t) {
        const RegionInfo* r = g_pGameConfig->getRegionInfo(t->scenetype);
        if (!r || r->sencetype != type) continue;
        last = &*t;
        if (admits(*t, coins)) {
            chosen = &*t;
            break;
        }
    }
    if (!chosen) chosen = last;
    if (chosen) onQuickStart(chosen->scenetype);
}

// ---- quit offer

void TableLayer::openQuitOffer() {
    // One quit offer at a time; removeQuitBack makes room for the next.
    if (m_quitPopup) return;
    AlertQuitLayer* q = AlertQuitLayer::read();
    if (!q) return;
    m_quitPopup.reset(q);
    place(q);
    LConfig* pay = payConfig();
    pay->init("paysences");
    // scene is set only when there is a game config, which is why the loop can use g_pGameConfig
    // without a test of its own. Without a matching good the popup still opens, just without
    // setData.
    const PayConfig* scene = g_pGameConfig ? pay->getPayCoing(1) : nullptr;
    if (scene) {
        for (const GoodInfo& g : g_pGameConfig->getGoodsInfo(channel(g_lobby.getGamePlat()))) {
            if (g.goodid != scene->goodid) continue;
            // The cast matches the %d of the format and cuts off any fraction: 6.99 would show as
            // 6.
            q->setData(g.goodid, scene->goodcount,
                       g_pLangUtil ? g_pLangUtil->getStr("TABLE_OUT_PAY", "%d%d", static_cast<int>(g.goodmoney), g.coin)
                                   : std::string());
            break;
        }
    }
    q->setTarget(this, menu_selector(TableLayer::removeQuitBack));
    addChild(q, kPopupZ, kQuitTag);
}

void TableLayer::removeQuitBack(eng::Ref* popup) {
    // Lets go of the popup only if it is the one held, so a late call from an older popup does not
    // drop a newer one.
    if (popup == m_quitPopup.get()) m_quitPopup.reset();
}
