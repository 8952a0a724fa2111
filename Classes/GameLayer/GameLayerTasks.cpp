// Around the hand: the hand-count task and its counter, the table task in
// the banner with its reward, the time gift's countdown and coin flight, the
// announcements banner, the pay offers and the clock in the corner.
#include <cstdio>

#include "Classes/CGameLogic.h"
#include "Classes/GameLayer/GameLayer.h"
#include "core/app/Game.h"
#include "core/app/Lobby.h"
#include "core/app/ResFolders.h"
#include "core/config/GameConfig.h"
#include "core/config/LangUtil.h"
#include "core/manager/IGameManager.h"
#include "core/manager/ITable.h"
#include "core/platform/BaseGamePlat.h"
#include "core/util/Util.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

namespace {

constexpr int kPlaying = 3;       // the logic's own state: seated in the hand
constexpr int kHandRunning = 2;   // the scene's game state during a hand
constexpr int kOfferPopupTag = 103;  // a popup the pay offer replaces
constexpr int kMoreCoinsZ = 1000;
// Seconds of one slide. A notice thus holds the banner for 0.2 + 3.5 + 0.2 = 3.9 s, and a task for
// 0.2 + 3.5 = 3.7 s before it may be replaced.
constexpr float kSlide = 0.2f;
constexpr float kStay = 3.5f;
constexpr float kBannerFont = 20.f;

std::string font() { return g_pLangUtil ? g_pLangUtil->getStr("HD_STR_FONT") : std::string(); }
std::string text(const char* key) { return g_pLangUtil ? g_pLangUtil->getStr(key) : std::string(); }

// The format must name one conversion for each argument, in the same order, as "%d%d" does for two
// integers. Without a language table the text is empty.
template <class... Args>
std::string text(const char* key, const char* format, const Args&... args) {
    return g_pLangUtil ? g_pLangUtil->getStr(key, format, args...) : std::string();
}

ITable* currentTable() {
    CGameLogic* logic = g_game.getGameLogic();
    return logic ? logic->getTable() : nullptr;
}

// Used for the scene's own state and for the logic's state alike.
bool noHand(int state) { return state == 0 || state == 5; }

}  // namespace

// ---- entering ----

void GameLayer::initGonggao() {
    // The labels and the task banner are children of the old view, so their pointers are cleared
    // with it. This comes before the early return, which would otherwise leave them pointing at
    // removed nodes.
    if (m_castView) removeChild(m_castView, true);
    m_castView = nullptr;
    m_gonggaoLabel = nullptr;
    m_taskBanner = nullptr;
    m_taskLabel = nullptr;
    if (!m_pCastLayer) return;
    const eng::Size size = m_pCastLayer->getContentSize();
    eng::Layer* container = eng::Layer::create();
    // The scroll view serves as a window of the cast layer's size over the sliding texts.
    // Scrolling by hand is turned off, since showGongGao and showTask move the contents.
    eng::ScrollView* view = eng::ScrollView::create(size, container);
    view->setDirection(eng::ScrollViewDirection::NONE);
    view->setAnchorPoint(m_pCastLayer->getAnchorPoint());
    view->setPosition(m_pCastLayer->getPosition());
    addChild(view);
    m_castView = view;

    m_gonggaoLabel = eng::Label::create("", font(), kBannerFont);
    m_gonggaoLabel->setAnchorPoint(eng::Point(0, 0));
    m_gonggaoLabel->setPosition(0, size.height);  // above the window until shown
    container->addChild(m_gonggaoLabel);

    m_taskBanner = eng::Node::create();
    m_taskBanner->setAnchorPoint(eng::Point(0, 0));
    // Parked one window height up, like the notice label. Both slide down by that height to be
    // seen and by the same height again to leave.
    m_taskBanner->setPosition(0, size.height);
    container->addChild(m_taskBanner);
    eng::Sprite* coin = eng::Sprite::create(g_strHallCommon + "taskCoin.png");
    // Stays 0 without the picture, so the text then gets the full width. Otherwise the unscaled
    // width is kept free: a coin 50 wide is drawn 30 wide at scale 0.6, which leaves a gap of 20
    // before the text.
    float coinWidth = 0.f;
    if (coin) {
        coin->setAnchorPoint(eng::Point(0, 0.5f));
        coin->setPosition(0, size.height * 0.5f);
        coin->setScale(0.6f);
        coinWidth = coin->getContentSize().width;
        m_taskBanner->addChild(coin);
    }
    m_taskLabel = eng::Label::create("", font(), kBannerFont, eng::Size(size.width - coinWidth, size.height),
                                     eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
    m_taskLabel->setAnchorPoint(eng::Point(0, 0));
    m_taskLabel->setPosition(coinWidth, 0);
    m_taskLabel->setColor(eng::Color3B(255, 255, 255));
    m_taskBanner->addChild(m_taskLabel);
}

// The gift flight has a node of its own so that GiftGet can clear it with removeAllChildren
// without touching the rest of the scene.
void GameLayer::initGiftNode() {
    if (m_giftNode) removeChild(m_giftNode, true);
    m_giftNode = eng::Node::create();
    m_giftNode->setAnchorPoint(eng::Point(0, 0));
    m_giftNode->setPosition(0, 0);
    addChild(m_giftNode, kGiftNodeZ);
}

void GameLayer::setPtCoinOut() {
    if (m_pTaskCoinOut) m_pTaskCoinOut->setScale(0.5f);
    // Records the resting place to which onFinishPaixingTask returns the node, so this must run
    // before the first reward animation moves it.
    if (m_pTaskNode) m_taskNodeHome = m_pTaskNode->getPosition();
}

// Both animations repeat for ever, and each call adds another flash sprite, so one call per scene
// is enough.
void GameLayer::showMoreCoins() {
    if (!m_pMoreCoinsLight) return;
    eng::Sprite* flash = eng::Sprite::create();
    flash->setPosition(m_pMoreCoinsLight->getPosition());
    addChild(flash, kMoreCoinsZ);
    flash->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::Show::create(), createFrameAnimation(g_strGameImages + "morecoins", 0.2f, 4, 2), eng::Hide::create(),
        eng::DelayTime::create(2.f))));
    // One round takes 1.6 + 1 + 1 = 3.6 s. The two fades last together as long as the 2 s pause in
    // which the flash is hidden, so change the two timings together.
    m_pMoreCoinsLight->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::DelayTime::create(1.6f), eng::FadeIn::create(1.f), eng::FadeOut::create(1.f))));
}

// ---- the clock ----

void GameLayer::updateTime(float) {
    if (!m_pSysTimeLabel) return;
    std::string now = time2str(gettime());
    // Takes characters 11 to 15, which in a text like "2000-01-02 13:45:09" are "13:45". The
    // length test makes sure that all five exist.
    if (now.size() >= 16) m_pSysTimeLabel->setString(now.substr(11, 5));
}

// ---- the hand-count task ----

void GameLayer::TastReq(float) {
    // A task of no hands means there is none left. m_task must hold the server's answer before
    // this callback runs.
    if (m_task.playCount < 1) {
        toastKey("STR_TASK_END");
        if (m_paiShun) m_paiShun->setVisible(false);
        return;
    }
    if (m_paiShun) {
        // The counter shows while hands are missing, as with 3/10, and disappears at 10/10.
        m_paiShun->setVisible(m_task.playCounter != m_task.playCount);
        char counter[32];
        std::snprintf(counter, sizeof counter, "%d/%d", m_task.playCounter, m_task.playCount);
        m_paiShun->setString(counter);
    }
    // The last number is what remains: 10 hands with 3 played gives 7.
    toast(text("STR_TASK", "%d%d%d%d", m_task.playCount, m_task.givingCoin, m_task.playCounter,
               m_task.playCount - m_task.playCounter));
}

// Repeats the task's text on a press, with the fare named only when there is one. Unlike TastReq
// it leaves the counter label alone.
void GameLayer::onDuiJuClick(eng::Ref*) {
    const QueryMyTask& t = m_task;
    if (t.playCount <= 0) {
        toastKey("STR_TASK_END");
    } else if (t.givingFare <= 0) {
        toast(text("STR_TASK", "%d%d%d%d", t.playCount, t.givingCoin, t.playCounter, t.playCount - t.playCounter));
    } else {
        toast(text("STR_TASKFARE", "%d%d%d%d%d", t.playCount, t.givingFare, t.givingCoin, t.playCounter,
                   t.playCount - t.playCounter));
    }
}

void GameLayer::TastFinish(float) {
    toast(text("STR_TASK_GET", "%d%d", m_taskFinish.playCount, m_taskFinish.givingCoin));
}

// ---- the table task ----

void GameLayer::onSetpaixingTask(int, int, std::string, std::string desc) {
    m_taskText = desc;
    m_taskPending = true;
}

// Does not touch the banner itself. On a later update showTask finds a task shown but none pending
// and slides it out.
void GameLayer::forgetTask() {
    m_taskPending = false;
    m_taskText.clear();
}

// Without a fare there is only a message. Otherwise the task node grows and flies towards the
// lower middle of the window, waits, shrinks to nothing and is put back hidden, 3 s in all.
void GameLayer::onFinishPaixingTask(int fares, int) {
    if (fares < 1) {
        toastKey("STR_NOFARE");
        return;
    }
    if (!m_pTaskNode || !m_pTaskCoinOut) return;
    eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Node* node = m_pTaskNode.get();
    // Copied for the closing step, since the node's own position has changed by then.
    const eng::Point home = m_taskNodeHome;
    node->stopAllActions();
    node->setVisible(true);
    node->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::ScaleBy::create(1.f, 2.f),
                           eng::MoveTo::create(1.f, eng::Point(win.width * 0.5f, win.height * 0.2f))),
        eng::DelayTime::create(1.f), eng::ScaleBy::create(1.f, 0.f), eng::CallFunc::create([node, home] {
            node->setPosition(home);
            node->resumeSchedulerAndActions();
            // Scaling by 0 leaves the node at scale 0, and a later ScaleBy would multiply that and
            // show nothing, so the scale goes back to 1.
            node->setScale(1.f);
            node->setVisible(false);
        })));
}

// ---- the banner ----

void GameLayer::updateGonggao(float) {
    if (m_bannerBusy) return;
    if (m_notices.empty()) {
        showTask();
    } else if (!m_taskShown) {
        showGongGao();
    } else {
        // The task needs kSlide seconds to leave, and the notice starts after the same delay, so
        // the two do not slide over each other.
        endTask(kSlide);
        runAction(eng::Sequence::create(eng::DelayTime::create(kSlide), eng::CallFunc::create([this] { showGongGao(); })));
    }
}

// Takes the oldest notice off the queue and shows it once. The banner stays busy until showTask,
// called at the end, either rolls in the task or releases it.
void GameLayer::showGongGao() {
    if (m_notices.empty() || !m_gonggaoLabel || !m_pCastLayer) return;
    m_bannerBusy = true;
    m_taskShown = false;
    std::string notice = m_notices.front();
    m_notices.pop_front();
    const float h = m_pCastLayer->getContentSize().height;
    m_gonggaoLabel->stopAllActions();
    m_gonggaoLabel->setPosition(0, h);
    m_gonggaoLabel->setString(notice);
    // With a window 30 high the label goes from y 30 to 0, rests there, and goes on to -30. The
    // next notice starts at 30 again because the position is set anew above.
    m_gonggaoLabel->runAction(eng::Sequence::create(eng::MoveBy::create(kSlide, eng::Point(0, -h)),
                                                    eng::DelayTime::create(kStay),
                                                    eng::MoveBy::create(kSlide, eng::Point(0, -h)),
                                                    eng::CallFunc::create([this] { showTask(); })));
}

// Brings the banner in line with the pending task: rolls it in if it is pending and hidden, slides
// it out if it is shown but no longer pending, and otherwise just frees the banner.
void GameLayer::showTask() {
    if (m_taskPending && m_taskBanner && m_pCastLayer) {
        // Calls keep coming while no notice waits, and this keeps a standing task from rolling in
        // again. The busy flag is left to the action already running.
        if (m_taskShown) return;
        m_bannerBusy = true;
        m_taskShown = true;
        const float h = m_pCastLayer->getContentSize().height;
        m_taskBanner->stopAllActions();
        m_taskBanner->setPosition(0, h);
        if (m_taskLabel) m_taskLabel->setString(m_taskText);
        // There is no slide out here: the task stays in the window after the busy time, until a
        // notice arrives or the task is forgotten.
        m_taskBanner->runAction(eng::Sequence::create(eng::MoveBy::create(kSlide, eng::Point(0, -h)),
                                                      eng::DelayTime::create(kStay),
                                                      eng::CallFunc::create([this] { m_bannerBusy = false; })));
        showTaskLight();
    } else if (m_taskShown) {
        endTask(kSlide);
        m_bannerBusy = false;
    } else {
        m_bannerBusy = false;
    }
}

// Moves the banner on by one window height, which hides it only if it stands at y 0. showTask sets
// it back to the top before its next use.
void GameLayer::endTask(float duration) {
    m_taskShown = false;
    if (!m_taskBanner || !m_pCastLayer) return;
    const float h = m_pCastLayer->getContentSize().height;
    m_taskBanner->runAction(eng::MoveBy::create(duration, eng::Point(0, -h)));
}

void GameLayer::showTaskLight() {
    if (!m_taskLightArmed) return;
    // Used up on the first showing, so later roll-ins of the task pass without the light until it
    // is armed again.
    m_taskLightArmed = false;
    if (!m_pCastLayer) return;
    const eng::Size size = m_pCastLayer->getContentSize();
    for (int side = 0; side < 2; ++side) {
        eng::Sprite* light = eng::Sprite::create(g_strGameImages + "TaskdisplayLight.png");
        if (!light) continue;
        // Both lights have their right edge at the middle of the layer. Mirroring the second about
        // that edge makes it cover the other half.
        light->setAnchorPoint(eng::Point(1, 0));
        light->setPosition(size.width * 0.5f, 0);
        if (side == 1) light->setScaleX(-1.f);
        light->setVisible(false);
        m_pCastLayer->addChild(light);
        // Each light removes itself after its 3 s, so repeated effects do not pile up in the
        // layer.
        light->runAction(eng::Sequence::create(eng::DelayTime::create(1.f), eng::Show::create(),
                                               eng::FadeIn::create(1.f), eng::FadeOut::create(1.f),
                                               eng::RemoveSelf::create()));
    }
    eng::Sprite* coin = eng::Sprite::create();
    coin->setPosition(m_pCastLayer->getPosition());
    coin->setScale(0.5f);
    coin->setRotation(270.f);
    addChild(coin, kGiftNodeZ);
    if (eng::ActionInterval* spin = createFrameAnimation("Hall/coin/coin", 0.1f, 6, -1)) coin->runAction(spin);
    float w = eng::Director::getInstance()->getWinSize().width;
    // The coin crosses one window width in 3 s. Its spin is a separate action and ends when the
    // coin removes itself.
    coin->runAction(eng::Sequence::create(eng::MoveBy::create(3.f, eng::Point(w, 0)), eng::RemoveSelf::create()));
}

// ---- the time gift ----

void GameLayer::GiftReq(float) {
    // With a total of 300 s and 120 s passed, 180 s remain.
    m_giftSeconds = m_giftQuery.total - m_giftQuery.passed;
    // A negative rest must become 0, because updateGiftTime and OnGiftOpen both test for exactly 0
    // and would not open the gift otherwise.
    if (m_giftSeconds < 0) m_giftSeconds = 0;
    showGiftClock(m_giftQuery.total > 0);
}

// The closed gift and its countdown while one is counting; nothing, and the
// countdown stopped, when no gift is coming.
void GameLayer::showGiftClock(bool counting) {
    if (!m_pSpTimeClose || !m_time || !m_pMenuItemTimeOpen) return;
    if (!counting) unschedule(schedule_selector(GameLayer::updateGiftTime));
    m_pSpTimeClose->setVisible(counting);
    m_time->setVisible(counting);
    // Hidden in both cases; updateGiftTime shows the button once the seconds have run out.
    m_pMenuItemTimeOpen->setVisible(false);
}

// Counts one second per call, so it relies on being called once a second. Outside a hand it hides
// the label and returns before counting, which pauses the gift's time.
void GameLayer::updateGiftTime(float) {
    CGameLogic* logic = g_game.getGameLogic();
    if (noHand(m_gameState) || (logic && noHand(logic->getGameState()))) {
        if (m_time) m_time->setVisible(false);
        return;
    }
    const int s = m_giftSeconds;
    char shown[32];
    // 3725 s gives 3725 / 3600 = 1 hour, 62 - 60 = 2 minutes and 3725 % 60 = 5 seconds, shown as
    // 01:02:05.
    std::snprintf(shown, sizeof shown, "%02d:%02d:%02d", s / 3600, s / 60 - (s / 3600) * 60, s % 60);
    if (m_time) {
        m_time->setVisible(true);
        m_time->setString(shown);
    }
    // At 0 the tip replaces the digits and the open button takes the closed gift's place once. The
    // count stays at 0, which is what OnGiftOpen waits for.
    if (s == 0) {
        if (m_time) m_time->setString(text("GAME_TIPS_GIFT"));
        if (m_pMenuItemTimeOpen && !m_pMenuItemTimeOpen->isVisible()) {
            m_pMenuItemTimeOpen->setVisible(true);
            if (m_pSpTimeClose) m_pSpTimeClose->setVisible(false);
        }
    } else {
        --m_giftSeconds;
    }
}

void GameLayer::OnGiftOpen(eng::Ref*) {
    CGameLogic* logic = g_game.getGameLogic();
    // The gift opens only when the time has run out and the player is in a running hand by both
    // the logic's state and the scene's. The clock is not reset here but in GiftGet.
    if (m_giftSeconds != 0 || !logic || logic->getMyState() != kPlaying || m_gameState != kHandRunning) return;
    if (ITable* table = currentTable()) table->reqGetTimeGift();
}

// Runs the coin flight if its nodes are there, then in any case takes over the next waiting time
// and reports the coins. m_giftGiving must be filled beforehand.
void GameLayer::GiftGet(float) {
    if (m_giftNode && m_pMenuItemTimeOpen && m_pPlayerCoins) {
        const eng::Point from = m_pMenuItemTimeOpen->getPosition();
        eng::Sprite* light = eng::Sprite::create(g_strHallCommon + "youxidou_light.png");
        eng::Sprite* coin = eng::Sprite::create(g_strHallCommon + "youxidou.png");
        if (light && coin) {
            // Ends one coin width left of the amount, so that the coin does not cover the digits.
            const eng::Point to = m_pPlayerCoins->getPosition() - eng::Point(coin->getContentSize().width, 0);
            for (eng::Sprite* s : {light, coin}) {
                s->setAnchorPoint(eng::Point(0.5f, 0.5f));
                s->setPosition(from);
                m_giftNode->addChild(s, kGiftFlightTag, kGiftFlightTag);
            }
            // 1440 degrees are four full turns in 4 s. The light arrives after 3 s and turns on
            // for one more, until the coin's action clears both.
            light->runAction(eng::Spawn::create(eng::MoveTo::create(3.f, to), eng::RotateBy::create(4.f, 1440.f)));
            eng::Node* node = m_giftNode;
            // The cleanup comes after 3 + 1 = 4 s, when the light has finished turning, and
            // removes everything in the gift node.
            coin->runAction(eng::Sequence::create(eng::MoveTo::create(3.f, to), eng::DelayTime::create(1.f),
                                                  eng::CallFunc::create([node] { node->removeAllChildren(); })));
        }
    }
    m_giftSeconds = m_giftGiving.nextSeconds;
    toast(text("STR_TIME_GIFT", "%d", m_giftGiving.givingCoin));
    // When no further gift is announced, this hides the clock and stops its timer.
    showGiftClock(m_giftGiving.nextSeconds > 0);
}

// ---- pay offers ----

void GameLayer::onPay(int goodId, int count, const std::string&) {
    if (!g_pGameConfig) return;
    bool listed = false;
    for (const GoodInfo& good : g_pGameConfig->getGoodsInfo("default")) listed = listed || good.goodid == goodId;
    if (!listed) {
        ENG_LOG("pay offer: goods %d is not configured", goodId);
        return;
    }
    if (eng::Node* old = getChildByTag(kOfferPopupTag)) removeChild(old, true);
    IGameManager* mgr = manager();
    BaseGamePlat* plat = g_lobby.getGamePlat();
    // The count goes before the goods id here, the reverse of onPay's own order. Without a manager
    // the user id is 0.
    if (plat) plat->buyItemWithDlg(count, goodId, mgr ? mgr->getUserId() : 0, "");
}

void GameLayer::onMoreCoins(eng::Ref*) {
    // While the help is open, a press on the coin button is ignored.
    if (TipsLayer && TipsLayer->isVisible()) return;
    ITable* table = currentTable();
    const TableConfig* config =
        table && g_pGameConfig ? g_pGameConfig->getTableConfig(table->getTableInfo().senceId) : nullptr;
    // Without the scene's record there is nothing to offer.
    if (!config) {
        ENG_LOG("more coins: no record of the entered scene, no offer");
        return;
    }
    onPay(config->goodid, config->goodcount, "");
}
