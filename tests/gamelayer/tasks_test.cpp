// Around the hand in the running shell: the hand-count task, the table task
// and its reward, the time gift, the announcements banner and the pay offers.
#include "Classes/CGameLogic.h"
#include "Classes/GameLayer/GameLayer.h"
#include "core/manager/GameSDK.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "tests/app/app_fixture.h"
#include "tests/gamelayer/shell_table_fixture.h"

namespace {

constexpr int kMe = TableSceneTest::kMe;
// The scene entered must be one that configure() lists with goods, because the offer test expects
// the goods of scene 11.
constexpr int kScene = 11;

class TasksTest : public TableSceneTest {
protected:
    void SetUp() override {
        // An ASSERT that fails inside a called function only leaves that function, so the wrapper
        // is needed to stop here before later steps use a missing platform or table. The
        // configuration comes before login(), which reads the game id from it, and before the
        // scene is entered.
        ASSERT_NO_FATAL_FAILURE(TableSceneTest::SetUp());
        configure();
        login();
        ASSERT_NO_FATAL_FAILURE(enterScene(kScene, true));
    }
    // Scene 11 offering goods 2001 three at a time, scene 12 offering
    // unlisted goods.
    void configure() {
        // Goods 2999 are named by scene 12 but are missing from the goods list on purpose: that
        // gives the offer test a scene with a record whose goods can't be found.
        std::string doc = "<root><webs>" + silentRecommendation() +
                          "</webs><servers><server serverid=\"1\" servername=\"s\" serverip=\"127.0.0.1\" "
                          "serverport=\"1\"/></servers><scenes>"
                          "<table scenetype=\"11\" goldlower=\"0\" goldup=\"-1\" goodid=\"2001\" goodcount=\"3\"/>"
                          "<table scenetype=\"12\" goldlower=\"0\" goldup=\"-1\" goodid=\"2999\" goodcount=\"1\"/>"
                          "</scenes><goods channel=\"default\"><good goodid=\"2001\" goodname=\"coins\"/></goods></root>";
        ASSERT_TRUE(g_pGameConfig->parseGameConfig(doc.data(), doc.size()));
    }
    // Hides the base fixture's helper of the same name, which runs 4 frames by default; here it is
    // 2.
    static void frames(int n = 2) {
        for (int i = 0; i < n; ++i) et::frame(1.f / 60.f);
    }
    // A hand starts with the own player seated: the logic's own state 3 and
    // game state 2, the scene's game state 2.
    void startHand() {
        // Removing the player first lets a test start a second hand, for instance after standing
        // up, without adding the same id twice.
        logic()->removePlayer(kMe);
        PlayerInfo me;
        me.userId = kMe;
        me.seatId = 0;
        me.nickName = "Tester";
        logic()->addPlayer(me);
        logic()->onGameStart();
        frames();
        ASSERT_EQ(logic()->getGameState(), 2);
        ASSERT_EQ(logic()->getMyState(), 3);
        ASSERT_EQ(table->getGameState(), 2);
    }
    // Hands the scene event 118 directly, without the logic. The time left is total minus passed,
    // and the single frame is far shorter than the 1 s tick, so a test still sees the starting
    // value.
    void giftStatus(int total, int passed) {
        TimeGiftBQuery q{total, passed};
        table->onGameEvent(0, 118, &q);
        frames(1);
    }
    std::string timeText() const { return table->m_time->getString(); }
    static std::string tip(const char* key) { return g_pLangUtil->getStr(key); }
};

TEST_F(TasksTest, CountdownShowsHoursMinutesSecondsThenTheOpenButton) {
    startHand();
    giftStatus(4000, 339);  // 3661 s left
    EXPECT_TRUE(table->m_pSpTimeClose->isVisible());
    EXPECT_TRUE(table->m_time->isVisible());
    EXPECT_FALSE(table->m_pMenuItemTimeOpen->isVisible());
    et::advance(1.f);
    // 3661 s is 3600 + 60 + 1. The tick writes the text before it counts down, so the counter
    // checked next is already one lower than the time shown.
    EXPECT_EQ(timeText(), "01:01:01");
    EXPECT_EQ(table->getGiftSeconds(), 3660);

    // Passed beyond the total: 0, not negative; ready at the next tick.
    giftStatus(100, 130);
    EXPECT_EQ(table->getGiftSeconds(), 0);
    EXPECT_TRUE(table->m_pSpTimeClose->isVisible());
    EXPECT_TRUE(table->m_time->isVisible());
    EXPECT_FALSE(table->m_pMenuItemTimeOpen->isVisible());
    // The tick that finds 0 swaps the closed picture for the open button and leaves the counter at
    // 0 instead of taking it below.
    et::advance(1.f);
    EXPECT_EQ(timeText(), tip("GAME_TIPS_GIFT"));
    EXPECT_TRUE(table->m_pMenuItemTimeOpen->isVisible());
    EXPECT_FALSE(table->m_pSpTimeClose->isVisible());
    EXPECT_EQ(table->getGiftSeconds(), 0);

    // No gift at all: everything hidden and the countdown stopped.
    giftStatus(0, 0);
    EXPECT_FALSE(table->m_pSpTimeClose->isVisible());
    EXPECT_FALSE(table->m_time->isVisible());
    EXPECT_FALSE(table->m_pMenuItemTimeOpen->isVisible());
    // A countdown still running would find 0 here and bring the button back.
    et::advance(2.f);
    EXPECT_FALSE(table->m_time->isVisible());
    EXPECT_FALSE(table->m_pMenuItemTimeOpen->isVisible());
}

TEST_F(TasksTest, CountdownPausesBetweenHands) {
    // The scene in a hand, the logic not: paused too.
    table->SetGameState(2);
    giftStatus(600, 0);
    et::advance(3.f);
    // The counter moves only while both the scene and the logic are in a hand. Here the scene
    // alone is in state 2, so three seconds change nothing and the time stays hidden.
    EXPECT_EQ(table->getGiftSeconds(), 600);
    EXPECT_FALSE(table->m_time->isVisible());
    startHand();
    et::advance(2.f);
    EXPECT_EQ(table->getGiftSeconds(), 598);
    // Now the logic stays in its hand and only the scene's state leaves 2, which must pause the
    // countdown as well.
    for (int state : {0, 5}) {
        SCOPED_TRACE(state);
        table->SetGameState(state);
        et::advance(3.f);
        EXPECT_EQ(table->getGiftSeconds(), 598);
        EXPECT_FALSE(table->m_time->isVisible());
    }
    table->SetGameState(2);
    et::advance(1.f);
    // The count resumes where it stopped: 598 s is 9 * 60 + 58, shown before this tick takes one
    // off.
    EXPECT_EQ(timeText(), "00:09:58");
    EXPECT_TRUE(table->m_time->isVisible());
}

TEST_F(TasksTest, TheGiftOpensOnlyWhenReadyInAHandWhilePlaying) {
    startHand();
    giftStatus(10, 10);
    et::advance(1.f);
    ASSERT_TRUE(table->m_pMenuItemTimeOpen->isVisible());
    // Between hands, and while only watching: nothing.
    table->SetGameState(5);
    // Calling the handler directly tests its own conditions, whether or not the button could be
    // tapped at that moment.
    press("getMoneyClick");
    table->SetGameState(0);
    press("getMoneyClick");
    table->SetGameState(2);
    // Standing up moves the own state from 3 to 2 while the scene's game state remains 2, so only
    // the player's state can hold the request back.
    logic()->onActionResult(TABLE_ACTION_STANDUP, 0, "");
    frames();
    ASSERT_EQ(logic()->getMyState(), 2);
    press("getMoneyClick");
    EXPECT_TRUE(fake.calls.empty());
    // Not ready yet: nothing.
    startHand();
    // One second is left. The first tick shows it and counts to 0, the second shows the button,
    // hence the two seconds before the tap.
    giftStatus(10, 9);
    press("getMoneyClick");
    EXPECT_TRUE(fake.calls.empty());
    et::advance(2.f);
    ASSERT_TRUE(table->m_pMenuItemTimeOpen->isVisible());
    et::TapResult tapped = et::tapNode(table->m_pMenuItemTimeOpen);
    ASSERT_TRUE(tapped) << tapped.error();
    // The list is not cleared during the test, so a single entry also shows that the earlier
    // presses asked for nothing.
    EXPECT_EQ(fake.calls, std::vector<std::string>{"gift"});
}

TEST_F(TasksTest, TheGrantedGiftFliesToTheCoinsAndTheNextOneCountsDown) {
    startHand();
    giftStatus(10, 10);
    et::advance(1.f);
    // The second value, 250, is the amount in the toast; the third, 1200, becomes the new
    // countdown. It is read after one frame, before a tick can lower it.
    TimeGiftGiving given{600, 250, 1200, 300};
    table->onGameEvent(0, 119, &given);
    frames(1);
    EXPECT_EQ(lastToast(), g_pLangUtil->getStr("STR_TIME_GIFT", "%d", 250));
    EXPECT_EQ(table->getGiftSeconds(), 1200);
    EXPECT_TRUE(table->m_pSpTimeClose->isVisible());
    EXPECT_TRUE(table->m_time->isVisible());
    EXPECT_FALSE(table->m_pMenuItemTimeOpen->isVisible());
    eng::Node* gifts = table->getGiftNode();
    ASSERT_NE(gifts, nullptr);
    ASSERT_EQ(gifts->getChildren().size(), 2u);
    for (eng::Node* s : gifts->getChildren()) {
        EXPECT_EQ(s->getTag(), GameLayer::kGiftFlightTag);
        // The pictures start from the open button's place even though the button has just been
        // hidden.
        EXPECT_EQ(s->getPosition(), table->m_pMenuItemTimeOpen->getPosition());
    }
    // After 3.1 s the pictures rest on the target but are still children of the node; the next
    // second removes them.
    et::advance(3.1f);
    eng::Point target = table->m_pPlayerCoins->getPosition() - eng::Point(28, 0);  // youxidou.png is 28 wide
    for (eng::Node* s : gifts->getChildren()) EXPECT_EQ(s->getPosition(), target);
    et::advance(1.f);
    EXPECT_TRUE(gifts->getChildren().empty());

    // No next gift: all hidden, the countdown stops.
    TimeGiftGiving last{600, 250, 0, 0};
    table->onGameEvent(0, 119, &last);
    frames(1);
    EXPECT_FALSE(table->m_pSpTimeClose->isVisible());
    EXPECT_FALSE(table->m_time->isVisible());
    EXPECT_FALSE(table->m_pMenuItemTimeOpen->isVisible());
    et::advance(2.f);
    EXPECT_FALSE(table->m_time->isVisible());
}

TEST_F(TasksTest, HandCountTaskStatusAndButton) {
    struct Case {
        QueryMyTask task;
        bool labelShown;
        std::string label, statusToast, buttonToast;
    };
    // The first two task values are the hands needed and the hands played. In the third case 5 and
    // 2 give the label 2/5 and the toast's last number, 5 - 2 = 3. The fourth value goes second
    // into the STR_TASKFARE text and, in these cases, decides what the button says: 0 repeats the
    // status toast, 2 gives STR_TASKFARE. A finished task, 5/5, still gets its text but is hidden.
    const std::vector<Case> cases = {
        {{0, 0, 500, 1}, false, "", tip("STR_TASK_END"), tip("STR_TASK_END")},
        {{5, 2, 500, 0}, true, "2/5", g_pLangUtil->getStr("STR_TASK", "%d%d%d%d", 5, 500, 2, 3),
         g_pLangUtil->getStr("STR_TASK", "%d%d%d%d", 5, 500, 2, 3)},
        {{5, 2, 500, 2}, true, "2/5", g_pLangUtil->getStr("STR_TASK", "%d%d%d%d", 5, 500, 2, 3),
         g_pLangUtil->getStr("STR_TASKFARE", "%d%d%d%d%d", 5, 2, 500, 2, 3)},
        {{5, 5, 500, 2}, false, "5/5", g_pLangUtil->getStr("STR_TASK", "%d%d%d%d", 5, 500, 5, 0),
         g_pLangUtil->getStr("STR_TASKFARE", "%d%d%d%d%d", 5, 2, 500, 5, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label + " " + c.statusToast);
        // Start each case visible and empty, so that a hidden label or an unchanged text is the
        // work of this event and not left over from the case before.
        table->m_paiShun->setVisible(true);
        table->m_paiShun->setString("");
        QueryMyTask task = c.task;
        table->onGameEvent(0, 116, &task);
        frames(1);
        EXPECT_EQ(table->m_paiShun->isVisible(), c.labelShown);
        EXPECT_EQ(table->m_paiShun->getString(), c.label);
        EXPECT_EQ(lastToast(), c.statusToast);
        // The tap carries no task data; the button answers from what the scene kept of event 116.
        ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(table, "panshuClick")));
        EXPECT_EQ(lastToast(), c.buttonToast);
    }
    FinishMyTask done{5, 500, kScene, 0};
    table->onGameEvent(0, 117, &done);
    frames(1);
    EXPECT_EQ(lastToast(), g_pLangUtil->getStr("STR_TASK_GET", "%d%d", 5, 500));
}

TEST_F(TasksTest, TableTaskResult) {
    eng::Node* reward = table->m_pTaskNode;
    // Read before the reward moves, as the animation must bring it back to this place.
    const eng::Point home = reward->getPosition();
    plat->calls.clear();
    // With 0 as the first argument there is only a toast; with 2, below, there is only the
    // animation.
    table->onFinishPaixingTask(0, 300);
    EXPECT_EQ(lastToast(), tip("STR_NOFARE"));
    EXPECT_FALSE(reward->isVisible());
    EXPECT_EQ(reward->getNumberOfRunningActions(), 0u);

    plat->calls.clear();
    table->onFinishPaixingTask(2, 300);
    EXPECT_TRUE(plat->calls.empty());
    EXPECT_TRUE(reward->isVisible());
    et::advance(1.f);
    eng::Size win = eng::Director::getInstance()->getWinSize();
    EXPECT_EQ(reward->getPosition(), eng::Point(win.width * 0.5f, win.height * 0.2f));
    EXPECT_FLOAT_EQ(reward->getScale(), 2.f);
    // 3.1 s in all: the reward has gone out, grown to double size, returned to its own place and
    // size, and been hidden again.
    et::advance(2.1f);
    EXPECT_EQ(reward->getPosition(), home);
    EXPECT_FLOAT_EQ(reward->getScale(), 1.f);
    EXPECT_FALSE(reward->isVisible());
}

// Steps 10 ms frames until the announcement label shows the text (at most 1.2 s).
bool until(const std::function<bool()>& pred) {
    // 120 steps of 10 ms outlast the 1 s tick on which the banner picks its next text. The
    // condition is tested before each step, so one that already holds costs no time.
    for (int i = 0; i < 120; ++i) {
        if (pred()) return true;
        et::advance(0.01f);
    }
    return pred();
}

TEST_F(TasksTest, AnnouncementsOneAfterAnother) {
    const float h = table->m_pCastLayer->getContentSize().height;
    ASSERT_GT(h, 0.f);
    eng::Label* label = table->getGonggaoLabel();
    ASSERT_NE(label, nullptr);
    NotifyStru first, second;
    first.type = 1;
    first.msg = "first";
    second.type = 3;
    second.msg = "second";
    // Both are queued before a tick runs, so their order on the banner is the order of arrival.
    table->onGameEvent(0, 115, &first);
    table->onGameEvent(0, 115, &second);
    ASSERT_TRUE(until([&] { return label->getString() == "first"; }));
    EXPECT_TRUE(table->isBannerBusy());
    et::advance(0.2f);
    EXPECT_FLOAT_EQ(label->getPositionY(), 0.f) << "slid into the banner";
    // 3.9 s in all: the second waits for the first 1 s tick after that.
    et::advance(3.72f);
    EXPECT_EQ(label->getString(), "first");
    EXPECT_FLOAT_EQ(label->getPositionY(), -h) << "slid out below";
    EXPECT_FALSE(table->isBannerBusy());
    // This makes 0.2 + 3.72 + 0.1 = 4.02 s since the first text appeared, just past the tick at 4
    // s.
    et::advance(0.1f);
    EXPECT_EQ(label->getString(), "second");
    // A notice leaves the queue when it is shown, not when its slide ends.
    EXPECT_TRUE(table->getNotices().empty());
}

TEST_F(TasksTest, AnnouncementPushesTheTaskBannerOutAndItComesBack) {
    const float h = table->m_pCastLayer->getContentSize().height;
    eng::Node* banner = table->getTaskBanner();
    ASSERT_NE(banner, nullptr);
    // Counts the sprites directly under the banner layer, which is how the running lights are told
    // from the labels.
    auto lights = [this] {
        int n = 0;
        for (eng::Node* c : table->m_pCastLayer->getChildren()) n += dynamic_cast<eng::Sprite*>(c) != nullptr;
        return n;
    };
    table->onSetpaixingTask(1, 200, "task", "Win the back row");
    ASSERT_TRUE(until([&] { return table->isTaskBannerShown(); }));
    EXPECT_EQ(table->getTaskLabel()->getString(), "Win the back row");
    EXPECT_EQ(lights(), 2) << "the task light runs once the hand is armed";
    // Showing the banner uses up the light, which is why its return later in the test brings none.
    EXPECT_FALSE(table->isTaskLightArmed());
    et::advance(0.2f);
    EXPECT_FLOAT_EQ(banner->getPositionY(), 0.f);
    et::advance(3.6f);
    // A resting task banner does not count as busy, so an announcement may take its place.
    EXPECT_FALSE(table->isBannerBusy());
    EXPECT_TRUE(table->isTaskBannerShown()) << "the task banner stays";
    EXPECT_EQ(lights(), 0) << "the lights are gone after 3 s";

    NotifyStru notice;
    notice.type = 1;
    notice.msg = "news";
    table->onGameEvent(0, 115, &notice);
    ASSERT_TRUE(until([&] { return !table->isTaskBannerShown(); }));
    et::advance(0.2f);
    EXPECT_FLOAT_EQ(banner->getPositionY(), -h) << "pushed out";
    // The announcement's text is awaited separately, since the task banner has to be pushed out
    // first.
    ASSERT_TRUE(until([&] { return table->getGonggaoLabel()->getString() == "news"; }));
    et::advance(3.95f);
    EXPECT_TRUE(table->isTaskBannerShown()) << "back after the announcement";
    et::advance(0.2f);
    EXPECT_FLOAT_EQ(banner->getPositionY(), 0.f);
    EXPECT_EQ(lights(), 0) << "one light a hand";

    // Changing tables forgets the task: the banner slides out for good.
    table->SetGameState(0);
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(table, "onChangeTableClick")));
    // The task is forgotten at once, but the banner follows on a later tick; the 5 s below leave
    // room for that and for the slide.
    EXPECT_FALSE(table->hasPendingTask());
    table->removeLoading();
    et::advance(5.f);
    EXPECT_FALSE(table->isTaskBannerShown());
    EXPECT_FLOAT_EQ(banner->getPositionY(), -h);
}

TEST_F(TasksTest, MoreCoinsOffersTheScenesGoods) {
    // A child with tag 103 that the handler has to remove when it makes the offer.
    table->addChild(eng::Node::create(), 0, 103);
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(table, "onMoreCoinClick")));
    // Count and goods come from the record of scene 11, the buyer is the own player.
    EXPECT_EQ(plat->buys, std::vector<std::string>{"3 x 2001 for 10001 ()"});
    EXPECT_EQ(table->getChildByTag(103), nullptr);

    // Help open, goods the configuration does not list, no record: nothing.
    plat->buys.clear();
    table->TipsLayer->setVisible(true);
    press("onMoreCoinClick");
    // Hidden again so that the presses below are stopped by the goods alone and not by the help.
    table->TipsLayer->setVisible(false);
    // Scene 12 has a record with unlisted goods, 77 has no record. The table info is changed after
    // entering, so the handler has to ask the table for the scene on each press.
    for (int scene : {12, 77}) {
        fake.info.senceId = scene;
        press("onMoreCoinClick");
    }
    EXPECT_TRUE(plat->buys.empty());
}

TEST_F(TasksTest, ClockShowsHoursAndMinutes) {
    const std::string shown = table->m_pSysTimeLabel->getString();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[2], ':');
    // A full minute changes the text whatever the time was at the start.
    et::advance(60.f);
    EXPECT_NE(table->m_pSysTimeLabel->getString(), shown);
}

}  // namespace
