/*
 * Shows the player's own data and opens the dialogs that change nickname and head. Entering
 * creates the level bar and then fills every field from the manager, the game configuration and
 * the saved info. A confirmed dialog calls back here and the change goes to the manager as a
 * request; the fields themselves are redrawn when game events arrive. Those redraws and the
 * opening of the chooser after a download are scheduled, not run inside the event. Popups are
 * children with fixed tags, which the back key uses to close them first.
 */
#include "lobbylayer/infocenter/SelfInfoLayer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/app/Lobby.h"
#include "core/app/ResFolders.h"
#include "core/config/GameConfig.h"
#include "core/config/GameInfoSave.h"
#include "core/manager/IGameManager.h"
#include "core/platform/BaseGamePlat.h"
#include "core/res/GameResDown.h"
#include "core/ui/MProgress.h"
#include "core/ui/SceneControl.h"
#include "core/util/Util.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "lobbylayer/common/LConfig.h"
#include "lobbylayer/common/Tips.h"
#include "lobbylayer/infocenter/ChangeHeadLayer.h"
#include "lobbylayer/infocenter/ModiNikeNameLayer.h"

namespace {

const char* const kHeadModule = "head";
// Module and tag must be the same in the check for the pack and in its download, or the check
// would look for another pack than the one fetched.
const char* const kPackTag = "default";
// Higher VIP levels share this last picture.
const int kMaxVipPicture = 9;

// The count n put into the JUSHU text; empty while there is no language table.
std::string jushu(int n) { return g_pLangUtil ? g_pLangUtil->getStr("JUSHU", "%d", n) : std::string(); }

}  // namespace

ScenePreload SelfInfoLayer::getPreLoad() {
    ScenePreload preload;
    preload.pictures.push_back(g_strHallSelfInfo + "self_info.png");
    // The scene control gets the picture to load and the function that builds the screen.
    preload.creator = &SelfInfoLayer::preLoad;
    return preload;
}

eng::Node* SelfInfoLayer::preLoad() {
    const std::string file = g_strHallCcb + "SelfInfo.ccbi";
    eng::Node* node = eng::readLayoutAs<SelfInfoLayer>("SelfInfoLayer", file);
    if (!node) ENG_LOG("the layout %s gives no %s", file.c_str(), "SelfInfoLayer");
    return node;
}

// -1 stands for no user while there is no manager; saved info is then looked up under that id.
int SelfInfoLayer::selfId() const {
    IGameManager* m = manager();
    return m ? m->getUserId() : -1;
}

void SelfInfoLayer::onEnter() {
    BaseLayer::onEnter();
    // Must come before updateUserInfo, which sets the range and value of the bar.
    createProgress();
    const char* keys[] = {"SELFINFO_STR_JINGYAN", "SELFINFO_STR_TOUXIAN", "SELFINFO_STR_SHENGFU",
                          "SELFINFO_STR_SHENGLV"};
    eng::Label* labels[] = {m_LabelStatic0, m_LabelStatic1, m_LabelStatic2, m_LabelStatic3};
    for (int i = 0; i < 4; ++i)
        if (labels[i]) labels[i]->setString(tipText(keys[i]));
    updateUserInfo(0);
    showUserId();
}

void SelfInfoLayer::createProgress() {
    // Entering the screen again keeps the bar made the first time.
    if (m_progress) return;
    m_progress = MProgress::create(g_strHallTableImages + "info_level_bg.png", g_strHallTableImages + "info_level_left.png",
                                   g_strHallTableImages + "info_level_mid.png");
    if (!m_progress) {
        ENG_LOG("information centre: the level bar's pictures did not load");
        return;
    }
    const eng::Size bar = m_progress->getContentSize();
    if (m_pLabLevelPro) {
        const eng::Point p = m_pLabLevelPro->getPosition();
        // Shifts the bar by half its size from the label's position: a label at (400, 200) and a
        // bar of 300 x 20 give (250, 190). A bar placed by its lower left corner is thus centred
        // on that point.
        m_progress->setPosition(eng::Point(p.x - 0.5f * bar.width, p.y - 0.5f * bar.height));
    } else {
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        m_progress->setPosition(eng::Point(0.288f * win.width, 0.4158f * win.height));
    }
    addChild(m_progress, kProgressZ);
}

// The unused float lets the scheduler call this as well as onEnter. Without a manager a default
// UserInfo is shown.
void SelfInfoLayer::updateUserInfo(float) {
    IGameManager* m = manager();
    const UserInfo info = m ? m->getUserInfo() : UserInfo();
    const UserGameInfo& g = info.gameInfo;
    if (m_pLabCoin) {
        m_pLabCoin->setString(int2decimal(g.coin));
        if (m_pS9SBg) {
            const eng::Size own = m_pS9SBg->getContentSize();
            // Leaves 130 beside the amount: a label 200 wide needs 330, so a background of 300
            // grows to 330 and one of 400 stays. The width compared is the current one, so the
            // background does not shrink again when the amount gets shorter.
            m_pS9SBg->setContentSize(eng::Size(std::max(m_pLabCoin->getContentSize().width + 130, own.width), own.height));
            m_pS9SBg->setAnchorPoint(eng::Point(0, 0));
        }
    }
    if (m_pLabWin) m_pLabWin->setString(jushu(g.win) + " / " + jushu(g.loss));
    const int games = g.win + g.loss + g.equal;
    // Draws count as games and the result is cut, not rounded: 2 wins in 3 games give 66. The
    // product is taken in long long because wins * 100 could overflow an int; no games give 0.
    const int rate = games > 0 ? static_cast<int>(static_cast<long long>(g.win) * 100 / games) : 0;
    if (m_pLabWinRate) m_pLabWinRate->setString(int2decimal(rate) + "%");
    // The level is looked up with the raw points; only the progress display below raises negative
    // points to 0.
    const LevelInfo level = g_pGameConfig ? g_pGameConfig->getLevel(g.points) : LevelInfo();
    if (m_pLabLevel) {
        m_pLabLevel->setString(level.level + level.levelname);
        m_pLabLevel->setFontSize(30);
    }
    if (m_pLabPeace) m_pLabPeace->setString(jushu(g.equal));

    const int p = std::max(0, g.points);
    // p is measured against the level entry's point value t: p = 120 and t = 200 set the bar to
    // 120 of 200.
    const int t = level.point;
    int value = p;
    if (m_pLabLevelPro) {
        m_pLabLevelPro->setString(g_pLangUtil ? g_pLangUtil->getStr("PROGRESS", "%d%d", p, t) : std::string());
        // The label gets the bar's z order, and reordering makes it the later arrival; where both
        // have the same parent it is therefore drawn over the bar.
        if (eng::Node* parent = m_pLabLevelPro->getParent()) parent->reorderChild(m_pLabLevelPro, kProgressZ);
        m_pLabLevelPro->setColor(eng::Color3B(255, 255, 255));
    }
    // With p = 250 and t = 200 the label becomes "N/200" and the bar stands full at 200 of 200.
    if (t < p) {
        // Past the last level.
        if (m_pLabLevelPro) m_pLabLevelPro->setString("N/" + int2decimal(t));
        value = t;
    }
    if (m_progress) {
        m_progress->setMinValue(0);
        // A maximum of at least 1 keeps the range from being empty when the level has no points,
        // as in a default LevelInfo.
        m_progress->setMaxValue(t > 0 ? t : 1);
        m_progress->setCurrentValue(value);
    }
    if (m_sptProgressTop) {
        // The share is held between 0 and 1, and the divisor is at least 1. With p = 50, t = 200
        // and a picture 300 wide, the visible part is 75; past the last level it is the full 300.
        const double share = static_cast<double>(std::max(0, std::min(p, t))) / std::max(t, 1);
        m_sptProgressTop->setTextureRect(eng::Rect(0, 0, static_cast<float>(m_progressTopSize.width * share),
                                                   m_progressTopSize.height));
    }
    showVipLevel(g.vipLv);
    // Head and nickname come from the saved info, not from the UserInfo read above, and have their
    // own functions so that event 205 can refresh just them.
    updateHead(0);
    updateNickname(0);
}

void SelfInfoLayer::showVipLevel(int vipLevel) {
    // Outside a VIP lobby the picture stays as the layout made it.
    if (!g_lobby.isVip() || !m_pSpriteVIP) return;
    m_pSpriteVIP->setVisible(true);
    char name[32];
    // Level 12 gives "VIP9.png".
    std::snprintf(name, sizeof name, "VIP%d.png", std::min(vipLevel, kMaxVipPicture));
    m_pSpriteVIP->setPicture(g_strHallCommon + name);
}

void SelfInfoLayer::updateHead(float) {
    if (m_pSpHead) m_pSpHead->setPicture(g_lobby.getHeadPath(GameInfoSave::instance()->getHeadIndex(selfId())));
}

void SelfInfoLayer::updateNickname(float) {
    if (m_pLabNickname)
        m_pLabNickname->setString(
            splitHeadString(GameInfoSave::instance()->getNickName(selfId()).c_str(), kNicknameWidth, ".."));
}

void SelfInfoLayer::showUserId() {
    if (m_pLabID) m_pLabID->setString("ID:" + int2decimal(selfId()));
}

void SelfInfoLayer::onGameEvent(int key, int eventId, void* data) {
    // The base screen sees every event first, including those handled here.
    BaseLayer::onGameEvent(key, eventId, data);
    switch (eventId) {
    case 103:
        // A delay of 0 moves the update to the scheduler, so the labels change after the event
        // call has returned.
        scheduleOnce(schedule_selector(SelfInfoLayer::updateUserInfo), 0);
        break;
    case 204: {
        // For this event data is read as a zero-terminated string; null gives an empty message.
        const std::string text = data ? static_cast<const char*>(data) : "";
        ENG_LOG("modify userinfo error:%s", text.c_str());
        toast(text);
        break;
    }
    case 205:
        scheduleOnce(schedule_selector(SelfInfoLayer::updateHead), 0);
        scheduleOnce(schedule_selector(SelfInfoLayer::updateNickname), 0);
        break;
    case 403:
        // Takes away the loading display that onModifyClick put up before the download, then opens
        // the chooser from the scheduler.
        removeLoading();
        scheduleOnce(schedule_selector(SelfInfoLayer::openChooserLater), 0);
        break;
    default:
        break;
    }
}

void SelfInfoLayer::onKeyBack() {
    // Each press closes one popup, in this order of tags; the screen itself is left only when none
    // of them is open.
    for (int tag : {kOtherTag, kHeadTag, kNickTag}) {
        if (eng::Node* child = getChildByTag(tag)) {
            child->removeFromParentAndCleanup(true);
            return;
        }
    }
    onBackClick(nullptr);
}

void SelfInfoLayer::onBackClick(eng::Ref*) { SceneControl::instance()->popScene(SCENE_REPLACE, ACTION_LEFT); }

void SelfInfoLayer::onLogoutClick(eng::Ref*) {
    // The scene change does not depend on the platform: without one the screen is still left, but
    // no logout is made.
    SceneControl::instance()->changeScene({SCENE_REPLACE, 1, ACTION_LEFT});
    if (BaseGamePlat* plat = g_lobby.getGamePlat()) plat->logout(true);
}

void SelfInfoLayer::onMailClick(eng::Ref*) { SceneControl::instance()->changeScene({SCENE_REPLACE, 6, ACTION_RIGHT}); }

void SelfInfoLayer::onHelpClick(eng::Ref*) { SceneControl::instance()->changeScene({SCENE_REPLACE, 8, ACTION_RIGHT}); }

void SelfInfoLayer::onVelmoClick(eng::Ref*) {
    if (BaseGamePlat* plat = g_lobby.getGamePlat()) plat->doAction(5, "");
}

void SelfInfoLayer::onMoreCoinClick(eng::Ref*) {
    LConfig* config = payConfig();
    config->init("paysences");
    // An id with no pay entry ends the click without a message.
    const PayConfig* entry = config->getPayCoing(kMoreCoinsPayId);
    if (!entry) return;
    // A copy, so the calls below do not rely on the pointer into the configuration.
    const PayConfig pay = *entry;
    BaseGamePlat* plat = g_lobby.getGamePlat();
    if (!plat || !g_pGameConfig) return;
    // The platform's answer selects which goods list to search; the purchase dialog opens only
    // when that list contains the entry's good.
    const std::vector<GoodInfo> goods = g_pGameConfig->getGoodsInfo(plat->doAction(11, ""));
    const bool found =
        std::any_of(goods.begin(), goods.end(), [&](const GoodInfo& g) { return g.goodid == pay.goodid; });
    if (!found) return;
    plat->buyItemWithDlg(pay.goodcount, pay.goodid, selfId(), "");
}

// Opens the nickname dialog. onModifyClick, one letter apart, is the head button; the layout tells
// them apart by these exact names.
void SelfInfoLayer::onModiyClick(eng::Ref*) {
    eng::NodeLoaderLibrary* lib = eng::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    lib->registerNodeLoader("ModiNikeNameLayer", ModiNikeNameLoader::loader());
    const std::string file = g_strHallCcb + "ModiNikeName.ccbi";
    auto* dialog = eng::LayoutReader::create(lib)->readNodeGraphFromFileAs<ModiNikeNameLayer>(file, this);
    if (!dialog) {
        ENG_LOG("the layout %s gives no %s", file.c_str(), "ModiNikeNameLayer");
        return;
    }
    // A layer normally ignores its anchor when placed; with that off and anchor and position at 0,
    // its lower left corner lies on this screen's.
    dialog->ignoreAnchorPointForPosition(false);
    dialog->setAnchorPoint(eng::Point(0, 0));
    dialog->setPosition(eng::Point(0, 0));
    // The dialog does not own its target. As a child of this screen it is attached to the very
    // object it calls back.
    dialog->setTarget(this, callfuncO_selector(SelfInfoLayer::onUpdateNickName));
    // onKeyBack finds the dialog by this tag.
    addChild(dialog, kPopupZ, kNickTag);
}

void SelfInfoLayer::onModifyClick(eng::Ref*) {
    if (!g_pGameConfig) return;
    const int game = g_pGameConfig->getGameID();
    const int version = g_pGameConfig->getResVersion(kHeadModule);
    // Version 0 needs no download, as the chooser then uses the packaged frame picture; otherwise
    // the pack must already be there in this version.
    if (version == 0 || GameResDown::instance()->isFileExist(game, version, kHeadModule, kPackTag)) {
        openChooser();
        return;
    }
    addLoading("");
    // The chooser is not opened here: event 403 does that later.
    GameResDown::instance()->downResFile(g_pGameConfig->getWebUrl("gameresurl"), game, version, kHeadModule, kPackTag);
}

void SelfInfoLayer::openChooserLater(float) { openChooser(); }

void SelfInfoLayer::openChooser() {
    // One chooser at a time: a second unpacked pack finds it open.
    if (getChildByTag(kHeadTag)) return;
    eng::NodeLoaderLibrary* lib = eng::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    lib->registerNodeLoader("ChangeHeadLayer", ChangeHeadLoader::loader());
    const std::string file = g_strHallCcb + "ChangeHead.ccbi";
    auto* chooser = eng::LayoutReader::create(lib)->readNodeGraphFromFileAs<ChangeHeadLayer>(file, this);
    if (!chooser) {
        ENG_LOG("the layout %s gives no %s", file.c_str(), "ChangeHeadLayer");
        return;
    }
    chooser->ignoreAnchorPointForPosition(false);
    chooser->setAnchorPoint(eng::Point(0, 0));
    chooser->setPosition(eng::Point(0, 0));
    // Set before the chooser is added, so it has its target from the moment it can be tapped.
    chooser->setTarget(this, callfuncO_selector(SelfInfoLayer::onUpdateHead));
    addChild(chooser, kPopupZ, kHeadTag);
}

void SelfInfoLayer::onUpdateNickName(eng::Ref* sender) {
    auto* dialog = dynamic_cast<ModiNikeNameLayer*>(sender);
    if (!dialog) return;
    // Only the nickname is filled in; the gender and head arguments stay empty. The label is not
    // touched here, since updateNickname reads the saved name on event 205.
    if (IGameManager* m = manager()) m->reqModifyUserInfo(dialog->getNickName(), "", "");
}

// Depends on the order of the head pictures: the first ten are "M", the next ten "F". The ranges
// cover the chooser's 20 heads, so more heads need a wider range here, or they are sent with an
// empty gender.
std::string SelfInfoLayer::genderOfHead(int index) {
    if (index >= 0 && index <= 9) return "M";
    if (index >= 10 && index <= 19) return "F";
    return "";
}

void SelfInfoLayer::onUpdateHead(eng::Ref* sender) {
    auto* chooser = dynamic_cast<ChangeHeadLayer*>(sender);
    if (!chooser) return;
    const int i = chooser->getSelectIndex();
    // Gender goes along with the head: index 12 sends "F" and "12", with the nickname left empty.
    if (IGameManager* m = manager()) m->reqModifyUserInfo("", genderOfHead(i), int2decimal(i));
}

bool SelfInfoLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pSpHead", eng::Sprite*, m_pSpHead);
    BIND_MEMBER(this, "m_pLabNickname", eng::Label*, m_pLabNickname);
    BIND_MEMBER(this, "m_pLabID", eng::Label*, m_pLabID);
    BIND_MEMBER(this, "m_pLabCoin", eng::Label*, m_pLabCoin);
    BIND_MEMBER(this, "m_pS9SBg", eng::Scale9Sprite*, m_pS9SBg);
    BIND_MEMBER(this, "m_pLabLevel", eng::Label*, m_pLabLevel);
    BIND_MEMBER(this, "m_pLabLevelPro", eng::Label*, m_pLabLevelPro);
    // Written out instead of using BIND_MEMBER because the picture's size has to be taken at the
    // moment of binding, before onEnter makes updateUserInfo cut its texture rectangle.
    if (target == this && std::strcmp(memberName, "m_sptProgressTop") == 0) {
        // The full width is the picture's as laid out: later cuts never shrink it.
        bool bound = eng::layoutAssignMember<eng::Sprite*>(m_sptProgressTop, node, memberName, __FILE__, __func__, __LINE__);
        if (m_sptProgressTop) m_progressTopSize = m_sptProgressTop->getTextureRect().size;
        return bound;
    }
    BIND_MEMBER(this, "m_pLabWin", eng::Label*, m_pLabWin);
    BIND_MEMBER(this, "m_pLabPeace", eng::Label*, m_pLabPeace);
    BIND_MEMBER(this, "m_pLabWinRate", eng::Label*, m_pLabWinRate);
    BIND_MEMBER(this, "m_pSpriteVIP", eng::Sprite*, m_pSpriteVIP);
    BIND_MEMBER(this, "m_LabelStatic0", eng::Label*, m_LabelStatic0);
    BIND_MEMBER(this, "m_LabelStatic1", eng::Label*, m_LabelStatic1);
    BIND_MEMBER(this, "m_LabelStatic2", eng::Label*, m_LabelStatic2);
    BIND_MEMBER(this, "m_LabelStatic3", eng::Label*, m_LabelStatic3);
    return false;
}

// The strings are the names the layout uses and must match it letter for letter, unusual spellings
// included; a name not listed here gets no handler from this class.
eng::SEL_MenuHandler SelfInfoLayer::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    BIND_MENU_HANDLER(this, "onBackClick", SelfInfoLayer::onBackClick);
    BIND_MENU_HANDLER(this, "onLogoutClick", SelfInfoLayer::onLogoutClick);
    BIND_MENU_HANDLER(this, "onMailClick", SelfInfoLayer::onMailClick);
    BIND_MENU_HANDLER(this, "onHelpClick", SelfInfoLayer::onHelpClick);
    BIND_MENU_HANDLER(this, "onVelmoClick", SelfInfoLayer::onVelmoClick);
    BIND_MENU_HANDLER(this, "onModiyClick", SelfInfoLayer::onModiyClick);
    BIND_MENU_HANDLER(this, "onModifyClick", SelfInfoLayer::onModifyClick);
    BIND_MENU_HANDLER(this, "onMoreCoinClick", SelfInfoLayer::onMoreCoinClick);
    BIND_MENU_HANDLER(this, "onMyGiveChick", SelfInfoLayer::onMyGiveChick);
    return nullptr;
}
