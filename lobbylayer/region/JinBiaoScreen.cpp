/*
 * Drives a match sign-up screen whose nodes come from a layout: onAssignMember fills the node
 * fields while the layout is read, and the other methods check for null before using them. The two
 * setInfoData overloads fill the first page and build the scrolling rules, and setOtherCanTouch
 * then switches between the sign-up and waiting views. setWaitData works only after
 * setOtherCanTouch(true) and an onEnter that has made the progress bar. The button handlers pass
 * sign-up and cancel on to the target, and setCancleTime starts a once-a-second check that keeps
 * sign-up disabled until the cooling ends.
 */
#include "lobbylayer/region/JinBiaoScreen.h"

#include <algorithm>

#include "core/app/Lobby.h"
#include "core/app/ResFolders.h"
#include "core/config/LangUtil.h"
#include "core/manager/GameSDK.h"
#include "core/platform/BaseGamePlat.h"
#include "core/ui/MProgress.h"
#include "core/util/Util.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "lobbylayer/common/Addresses.h"
#include "lobbylayer/common/Tips.h"

namespace {

eng::Size winSize() { return eng::Director::getInstance()->getWinSize(); }

// Text that does not parse gives 0, and a cooling time of 0 lets canBaoMing enable sign-up at its
// first check.
int tipNumber(const std::string& key) {
    int n = 0;
    return parseWholeNumber(tipText(key), n) ? n : 0;
}

}  // namespace

bool JinBiaoScreen::init() {
    if (!Layer::init()) return false;
    // The menus use -305 against this layer's -300, so they are asked first. Otherwise a touch
    // claimed here while waiting would never reach the cancel button.
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    return true;
}

JinBiaoScreen* JinBiaoScreen::read() {
    auto* s = eng::readLayoutAs<JinBiaoScreen>("JinBiaoScreen", g_strHallCcb + "JinBiaoScreen.ccbi");
    if (!s) ENG_LOG_ERROR("the match sign-up screen could not be read");
    return s;
}

int JinBiaoScreen::coolingTime() { return tipNumber("MATCH_COOLING_TIME"); }

// The target is kept as a plain pointer and must stay valid as long as clicks can arrive. A null
// target or selector makes the matching button do nothing.
void JinBiaoScreen::setTarget(eng::Ref* target, eng::SEL_MenuHandler signUp, eng::SEL_MenuHandler cancel) {
    m_target = target;
    m_signUp = signUp;
    m_cancel = cancel;
}

// Fills one label and leaves m_config alone, so the rules and player limit come from the other
// overload.
void JinBiaoScreen::setInfoData(const MatchConfig& config) {
    if (m_JinBiaoKeepTimes) m_JinBiaoKeepTimes->setString(config.usedtime);
}

void JinBiaoScreen::setInfoData(const MatchCfgStruct& config) {
    // Stored first because buildRules takes the rules text from m_config, and setWaitData later
    // reads maxPlayer from it.
    m_config = config;
    buildRules();
    if (m_JinBiaoKaiSaiRenShu) m_JinBiaoKaiSaiRenShu->setString(std::to_string(config.maxPlayer));
    if (m_JBZhunRuCoins) m_JBZhunRuCoins->setString(std::to_string(config.enterCoinLower));
    if (m_JinBiaoEntryFee) m_JinBiaoEntryFee->setString(std::to_string(config.apllyCoin));
    if (m_JinBiaoFireNum) {
        GameSDK* sdk = g_lobby.getGameSDK();
        const ScenePlayerNum counts = sdk ? sdk->getGameManager()->getScenePlayerNum() : ScenePlayerNum();
        for (size_t i = 0; i < scenePlayerNumPairs(counts); ++i) {
            // The first entry with id 10 supplies the number. If there is none, the label keeps
            // its former text.
            if (counts.senceIds[i] != 10) continue;
            m_JinBiaoFireNum->setString(std::to_string(counts.nums[i]));
            break;
        }
    }
    // No rewards at all leaves the prize label as it was, while a list without a rankTo of 1 sets
    // it to an empty text.
    if (config.rewards.empty()) return;
    std::string prize;
    for (const MatchRewardCfgStru& r : config.rewards) {
        if (r.rankTo != 1) continue;
        // With infos "100" and "5" the label reads "100 , 5"; with "100" alone it reads "100".
        // Further infos are not shown.
        if (!r.infos.empty()) prize = r.infos[0];
        if (r.infos.size() >= 2) prize += " , " + r.infos[1];
        break;
    }
    if (m_labelWinCoins) m_labelWinCoins->setString(prize);
}

// Runs at each new match config, so it first removes the view and background of the previous run,
// which would otherwise pile up in m_moveLayer.
void JinBiaoScreen::buildRules() {
    if (!m_moveLayer || !m_pRuleBg) return;
    if (m_ruleView) m_ruleView->removeFromParentAndCleanup(true);
    if (m_ruleBg) m_ruleBg->removeFromParentAndCleanup(true);
    // Both are cleared because the removed nodes may be gone, and m_ruleBg gets no new value if
    // its picture fails to load.
    m_ruleView = nullptr;
    m_ruleBg = nullptr;
    eng::Layer* holder = eng::Layer::create();
    holder->setAnchorPoint(eng::Point(0, 0));
    holder->setPosition(eng::Point(0, 0));
    eng::Label* text = eng::Label::create(m_config.desc, tipText("HD_STR_FONT"), 20);
    text->setHorizontalAlignment(eng::TextHAlignment::LEFT);
    text->setAnchorPoint(eng::Point(0, 0));
    text->setPosition(eng::Point(20, 0));
    holder->addChild(text);
    holder->setContentSize(text->getContentSize());
    // The layout's m_pRuleBg serves as the template: the new background takes its size, anchor and
    // position, and the scroll view its area.
    const eng::Size size = m_pRuleBg->getContentSize();
    const eng::Point at = m_pRuleBg->getPosition();
    if (eng::Scale9Sprite* bg = eng::Scale9Sprite::create(g_strHallTableImages + "rulebg.png")) {
        bg->setPreferredSize(size);
        bg->setAnchorPoint(m_pRuleBg->getAnchorPoint());
        bg->setPosition(at);
        m_moveLayer->addChild(bg);
        m_ruleBg = bg;
    }
    m_ruleView = eng::ScrollView::create(size, holder);
    m_ruleView->setAnchorPoint(eng::Point(0, 0));
    // The view is anchored at its lower left corner, so half the size is taken off a centre
    // position: a 600 x 200 background at (400, 300) puts the view at (100, 200). This lines up
    // only while m_pRuleBg is anchored at its centre.
    m_ruleView->setPosition(eng::Point(at.x - 0.5f * size.width, at.y - 0.5f * size.height));
    m_ruleView->setDirection(eng::ScrollViewDirection::VERTICAL);
    m_ruleView->setDelegate(this);
    m_moveLayer->addChild(m_ruleView);
    // registerWithTouchDispatcher sets this priority too, but a view built after that call would
    // miss it.
    m_ruleView->setTouchPriority(kMenuPriority);
}

void JinBiaoScreen::setOtherCanTouch(bool waiting) {
    m_waiting = waiting;
    if (m_pLabelJinBiaoTuiSai && m_pLabelJinBiaoBaoMing && m_MenuItemBaoMing && m_MenuItemCancle) {
        m_MenuItemCancle->setVisible(waiting);
        m_pLabelJinBiaoTuiSai->setVisible(waiting);
        m_MenuItemBaoMing->setVisible(!waiting);
        m_pLabelJinBiaoBaoMing->setVisible(!waiting);
        // Each switch of view forgets a started match, so setMatchStart(true) has to come after
        // this call to last.
        m_matchStarted = false;
    }
    if (m_pJinBiaoLayer && m_pJinBiaoWaitLayer && m_pBlackColorLayer) {
        m_pJinBiaoLayer->setVisible(!waiting);
        m_pJinBiaoWaitLayer->setVisible(waiting);
        m_pBlackColorLayer->setVisible(waiting);
    }
}

// The argument is the moment of the cancel on the gettime() clock, not a duration. It is stored
// first because setBaoMingEnable(false) checks the cooling at once.
void JinBiaoScreen::setCancleTime(int seconds) {
    m_cancelTime = seconds;
    setBaoMingEnable(false);
}

// Works in a pair with canBaoMing: switching off calls it, and it calls back with true when the
// cooling is over, which also stops the timer.
void JinBiaoScreen::setBaoMingEnable(bool on) {
    if (on) {
        unschedule(schedule_selector(JinBiaoScreen::canBaoMing));
        if (m_MenuItemBaoMing) m_MenuItemBaoMing->setEnabled(true);
        return;
    }
    // Disabled before the check, so that an enabled button afterwards can only mean that
    // canBaoMing has ended the cooling.
    if (m_MenuItemBaoMing) m_MenuItemBaoMing->setEnabled(false);
    // Called directly so that the label shows the remaining seconds now rather than after the
    // first one-second tick.
    canBaoMing(0);
    // canBaoMing may have ended the cooling at once.
    if (m_MenuItemBaoMing && !m_MenuItemBaoMing->isEnabled())
        schedule(schedule_selector(JinBiaoScreen::canBaoMing), 1.f);
}

// With a cooling time of 30 and a cancel at 1000, a tick at 1012 has s = 12 and shows 18; the tick
// at 1030 restores the label and enables the button.
void JinBiaoScreen::canBaoMing(float) {
    const int c = coolingTime();
    const int s = gettime() - m_cancelTime;
    if (s >= c) {
        if (m_pLabelJinBiaoBaoMing) m_pLabelJinBiaoBaoMing->setString(tipText("HALL_BTN_BAOMING_0"));
        setBaoMingEnable(true);
        return;
    }
    if (m_pLabelJinBiaoBaoMing && g_pLangUtil)
        m_pLabelJinBiaoBaoMing->setString(g_pLangUtil->getStr("HALL_BTN_BAOMING_1", "%d", c - s));
}

// The label shows the count as given while the bar is capped: 12 signed up for a limit of 10 reads
// "12/10" with the bar at 10.
void JinBiaoScreen::setWaitData(int signedUp) {
    if (!m_waiting || !m_progress) return;
    if (m_LabelMatchNum) m_LabelMatchNum->setString(std::to_string(signedUp) + "/" + std::to_string(m_config.maxPlayer));
    m_progress->setMinValue(0);
    m_progress->setMaxValue(m_config.maxPlayer);
    m_progress->setCurrentValue(std::min(m_config.maxPlayer, signedUp));
}

void JinBiaoScreen::waitMatchTips(const std::vector<std::string>& tips) {
    m_tips = tips;
    // Stopping the old timer first gives the first new tip its full 5 seconds.
    unschedule(schedule_selector(JinBiaoScreen::runTips));
    // Without tips nothing shows and nothing rotates.
    if (m_tips.empty()) return;
    if (m_pLabelWaitMatchTips) m_pLabelWaitMatchTips->setString(m_tips[0]);
    schedule(schedule_selector(JinBiaoScreen::runTips), kTipSeconds);
}

// No index is kept: the label's own text is looked up to find the current tip. The tips therefore
// need to be distinct, as the search stops at the first match.
void JinBiaoScreen::runTips(float) {
    if (m_tips.empty() || !m_pLabelWaitMatchTips) return;
    auto it = std::find(m_tips.begin(), m_tips.end(), m_pLabelWaitMatchTips->getString());
    // After the last tip, or when the label's text is not in the list, it starts again at the
    // first. The order of the tests matters, since end() must not be incremented.
    if (it == m_tips.end() || ++it == m_tips.end()) it = m_tips.begin();
    m_pLabelWaitMatchTips->setString(*it);
}

void JinBiaoScreen::onNextClick(eng::Ref*) {
    if (!m_moveLayer) return;
    const float w = winSize().width;
    const eng::Point p = m_moveLayer->getPosition();
    // Both directions share this handler. Moves are relative, so m_secondPage must change together
    // with the position: at a width of 960, x goes from 0 to -960 and back to 0.
    if (!m_secondPage) {
        m_moveLayer->setPosition(eng::Point(p.x - w, p.y));
        m_secondPage = true;
        showArrow(true);
    } else {
        m_moveLayer->setPosition(eng::Point(p.x + w, p.y));
        m_secondPage = false;
        showArrow(false);
    }
}

void JinBiaoScreen::showArrow(bool rules) {
    if (!m_MenuItemNext0 || !m_MenuItemNext1 || !m_MenuItemNext2) return;
    m_MenuItemNext0->setVisible(!rules);
    m_MenuItemNext1->setVisible(rules);
    m_MenuItemNext2->setVisible(rules);
}

// A press changes nothing on the screen itself; the waiting view appears when
// setOtherCanTouch(true) is called.
void JinBiaoScreen::onJinBiaoBaoMingClick(eng::Ref*) {
    if (m_target && m_signUp) (m_target->*m_signUp)(this);
}

void JinBiaoScreen::onJinBiaoCancleClick(eng::Ref*) {
    if (m_matchStarted) {
        if (BaseGamePlat* plat = g_lobby.getGamePlat()) plat->doAction(4, tipText("HALL_TIPS_CANCLE_BAOMING_BTN"));
        return;
    }
    const long now = gettime();
    // A press at 100 is stored and answered with a hint. A second at 104 cancels, as 4 is not
    // above the limit, but one at 105 counts as a first press again. The second test covers a
    // clock set back, where the negative difference would pass for a quick second press.
    if (now - m_clickTime > kDoublePressSeconds || now < m_clickTime) {
        m_clickTime = now;
        if (BaseGamePlat* plat = g_lobby.getGamePlat()) plat->doAction(4, tipText("MODEL_DOUBLECLICK"));
        return;
    }
    // Cleared so that the next press starts a new pair.
    m_clickTime = 0;
    if (m_target && m_cancel) (m_target->*m_cancel)(this);
}

void JinBiaoScreen::onEnter() {
    Layer::onEnter();
    setTouchEnabled(true);
    // A first press made before the screen was left does not count after it returns.
    m_clickTime = 0;
    // Made once and kept by the waiting view as its child, so entering again reuses the same bar.
    if (!m_progress && m_pJinBiaoWaitLayer) {
        m_progress = MProgress::create(g_strHallTableImages + "jinbiao_progess_bg.png",
                                       g_strHallTableImages + "jinbiao_progess_left.png",
                                       g_strHallTableImages + "jinbiao_progess_mid.png");
        if (m_progress) {
            const eng::Size win = winSize();
            m_progress->setPosition(eng::Point(0.48f * win.width, 0.52f * win.height));
            m_pJinBiaoWaitLayer->addChild(m_progress, 10);
        }
    }
    showArrow(false);
    // Order 10 keeps the arrows above siblings of a lower order, including ones added later.
    if (m_pMenuArrows && m_pMenuArrows->getParent()) m_pMenuArrows->getParent()->reorderChild(m_pMenuArrows, 10);
}

void JinBiaoScreen::onExit() {
    setTouchEnabled(false);
    Layer::onExit();
}

void JinBiaoScreen::registerWithTouchDispatcher() {
    Layer::registerWithTouchDispatcher();
    if (m_pMenuJinBiao) m_pMenuJinBiao->setTouchPriority(kMenuPriority);
    if (m_pMenuArrows) m_pMenuArrows->setTouchPriority(kMenuPriority);
    if (m_ruleView) m_ruleView->setTouchPriority(kMenuPriority);
}

// Claims touches only while waiting; on the sign-up view they pass on to whatever lies below.
bool JinBiaoScreen::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    m_touchPoint = touch->getLocation();
    return m_waiting;
}

// A claimed touch needs no handling here: claiming it is what keeps it from the hall.
void JinBiaoScreen::ccTouchMoved(eng::Touch*, eng::Event*) {}
void JinBiaoScreen::ccTouchEnded(eng::Touch*, eng::Event*) {}

// The strings are the names used in the layout, so renaming a field must leave its string
// unchanged. An unmatched name ends at false.
bool JinBiaoScreen::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pBlackColorLayer", eng::LayerColor*, m_pBlackColorLayer);
    BIND_MEMBER(this, "m_pJinBiaoLayer", eng::Layer*, m_pJinBiaoLayer);
    BIND_MEMBER(this, "m_moveLayer", eng::Layer*, m_moveLayer);
    BIND_MEMBER(this, "m_pJinBiaoWaitLayer", eng::Layer*, m_pJinBiaoWaitLayer);
    BIND_MEMBER(this, "m_pMenuJinBiao", eng::Menu*, m_pMenuJinBiao);
    BIND_MEMBER(this, "m_pMenuArrows", eng::Menu*, m_pMenuArrows);
    BIND_MEMBER(this, "m_MenuItemNext0", eng::MenuItem*, m_MenuItemNext0);
    BIND_MEMBER(this, "m_MenuItemNext1", eng::MenuItem*, m_MenuItemNext1);
    BIND_MEMBER(this, "m_MenuItemNext2", eng::MenuItem*, m_MenuItemNext2);
    BIND_MEMBER(this, "m_MenuItemBaoMing", eng::MenuItem*, m_MenuItemBaoMing);
    BIND_MEMBER(this, "m_MenuItemCancle", eng::MenuItem*, m_MenuItemCancle);
    BIND_MEMBER(this, "m_pLabelJinBiaoTuiSai", eng::Label*, m_pLabelJinBiaoTuiSai);
    BIND_MEMBER(this, "m_pLabelJinBiaoBaoMing", eng::Label*, m_pLabelJinBiaoBaoMing);
    BIND_MEMBER(this, "m_LabelMatchNum", eng::Label*, m_LabelMatchNum);
    BIND_MEMBER(this, "m_JinBiaoKaiSaiRenShu", eng::Label*, m_JinBiaoKaiSaiRenShu);
    BIND_MEMBER(this, "m_JinBiaoFireNum", eng::Label*, m_JinBiaoFireNum);
    BIND_MEMBER(this, "m_JBZhunRuCoins", eng::Label*, m_JBZhunRuCoins);
    BIND_MEMBER(this, "m_JinBiaoKeepTimes", eng::Label*, m_JinBiaoKeepTimes);
    BIND_MEMBER(this, "m_JinBiaoEntryFee", eng::Label*, m_JinBiaoEntryFee);
    BIND_MEMBER(this, "m_labelWinCoins", eng::Label*, m_labelWinCoins);
    BIND_MEMBER(this, "m_pLabelWaitMatchTips", eng::Label*, m_pLabelWaitMatchTips);
    BIND_MEMBER(this, "m_pRuleBg", eng::Scale9Sprite*, m_pRuleBg);
    return false;
}

eng::SEL_MenuHandler JinBiaoScreen::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    BIND_MENU_HANDLER(this, "onNextClick", JinBiaoScreen::onNextClick);
    BIND_MENU_HANDLER(this, "onJinBiaoBaoMingClick", JinBiaoScreen::onJinBiaoBaoMingClick);
    BIND_MENU_HANDLER(this, "onJinBiaoCancleClick", JinBiaoScreen::onJinBiaoCancleClick);
    return nullptr;
}
