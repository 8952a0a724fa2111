// The match sign-up over the hall, logged in at a game-server peer: opening
// on the configurations, the facts, cooling, signing up and polling, the
// double press to cancel, the tips, refusals and the back key.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SideFixture.h"
#include "core/ui/MProgress.h"
#include "core/util/Util.h"
#include "engine/MenuItem.h"
#include "lobbylayer/region/JinBiaoScreen.h"
#include "lobbylayer/region/TableLayer.h"

namespace {

// Each test starts in a hall entered after login, and open() then taps the match button and hands
// in the configurations. From there answer() fires the server's events and sent() counts the
// requests that result. Reading packets also drains them, so a request fetched by one call can't
// be counted by a later one, and the order of these calls matters.
class HallMatchTest : public SideTest {
protected:
    void SetUp() override {
        SideTest::SetUp();
        // The match information has the same id 10 as the second configuration below, which is how
        // "30 min" ends up among the facts shown.
        loggedIn("<matchinfos><matchinfo matchid=\"10\" usedtime=\"30 min\"/></matchinfos>");
        ASSERT_TRUE(go(2, "TableLayer"));
        hall = et::shownScreenAs<TableLayer>();
        // Drains what entering the hall sent, because open() compares the whole packet list with
        // the single command 200011.
        packetsFor(100);
    }
    // Match 11 comes first with its fields unset, so a screen that merely took the first entry
    // would fail the checks. The rewards are out of order on purpose: the label "a , b" needs the
    // entry numbered 1, cut to two of its three names.
    static std::vector<MatchCfgStruct> configs(int maxPlayer = 6) {
        MatchCfgStruct c;
        c.matchId = 10;
        c.maxPlayer = maxPlayer;
        c.enterCoinLower = 2000;
        c.apllyCoin = 100;
        c.desc = "Rules";
        c.rewards = {{2, {"x"}}, {1, {"a", "b", "c"}}};
        MatchCfgStruct other;
        other.matchId = 11;
        return {other, c};
    }
    // Taps the match button and answers with the configurations.
    JinBiaoScreen* open(int maxPlayer = 6) {
        EXPECT_TRUE(et::tapNode(et::findMenuItemByHandler(hall, "onJinBiaoPlayClick")));
        EXPECT_EQ(commands(packetsFor(200)), std::vector<int>({200011}));
        std::vector<MatchCfgStruct> list = configs(maxPlayer);
        // The event carries the address of this local list, which stays alive through both frames
        // that follow.
        mgr().fireEvent(0, 510, &list);
        et::frame();
        et::frame();
        return hall->getMatchScreen();
    }
    // The outcome lies in the event id: 500 starts the waiting, 501 ends it after a cancel and 504
    // marks the match as started.
    void answer(int eventId) {
        NormalReturn r;
        r.retCode = -1;  // not read
        mgr().fireEvent(0, eventId, &r);
        et::frame();
        et::frame();
    }
    int sent(int cmd, int ms = 200) {
        int n = 0;
        for (const auto& p : packetsFor(ms)) n += p.cmdId == cmd;
        return n;
    }
    // The language table with one key's text replaced.
    void retip(const std::string& id, const std::string& value) {
        std::ifstream in(std::string(QC_RES_DIR) + "tips.xml");
        std::stringstream all;
        all << in.rdbuf();
        std::string tips = all.str();
        const std::string key = "id=\"" + id + "\" str=\"";
        // Points just past the opening quote of str, and the replaced length runs to the next
        // quote. With an empty value, str="old" becomes str="". The id must stand in the file with
        // str right after it.
        const size_t at = tips.find(key) + key.size();
        tips.replace(at, tips.find('"', at) - at, value);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // addFile reads it.
        std::ofstream(writable + "tips.xml") << tips;
        g_pLangUtil->addFile(writable + "tips.xml");
    }
    eng::MenuItem* item(const char* name) { return member<eng::MenuItem>(hall->getMatchScreen(), name); }
    std::vector<std::string> toasts() { return plat->toasts(); }

    TableLayer* hall = nullptr;
};

TEST_F(HallMatchTest, OpensOnTheConfigurationsWithTheFactsOfMatch10) {
    JinBiaoScreen* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getParent(), hall);
    EXPECT_FALSE(hall->isTopLevel());
    EXPECT_EQ(hall->getLoading(), nullptr);
    EXPECT_EQ(text(s, "m_JinBiaoKaiSaiRenShu"), "6");
    EXPECT_EQ(text(s, "m_JBZhunRuCoins"), "2000");
    EXPECT_EQ(text(s, "m_JinBiaoEntryFee"), "100");
    EXPECT_EQ(text(s, "m_labelWinCoins"), "a , b");
    EXPECT_EQ(text(s, "m_JinBiaoKeepTimes"), "30 min");
    EXPECT_EQ(text(s, "m_pLabelJinBiaoBaoMing"), "Sign up") << "the layout's caption";
    EXPECT_EQ(sent(200010), 1) << "the match information at once";

    // The rules page and back.
    ASSERT_TRUE(et::tapNode(item("m_MenuItemNext0")));
    EXPECT_TRUE(s->isRulesShown());
    EXPECT_FALSE(item("m_MenuItemNext0")->isVisible());
    ASSERT_TRUE(et::tapNode(item("m_MenuItemNext1")));
    EXPECT_FALSE(s->isRulesShown());

    // A 510 nobody asked for opens nothing new.
    std::vector<MatchCfgStruct> list = configs();
    mgr().fireEvent(0, 510, &list);
    et::frame();
    EXPECT_EQ(hall->getMatchScreen(), s);
}

TEST_F(HallMatchTest, CoolingAfterACancelCountsDownThenEnablesSignUp) {
    // The sums below are built on 60, so a changed cooling time fails here first.
    ASSERT_EQ(JinBiaoScreen::coolingTime(), 60);
    const int cancelled = gettime() - 20;
    GameInfoSave::instance()->setIntegerForKey("cancleTime", cancelled);
    JinBiaoScreen* s = open();
    ASSERT_NE(s, nullptr);
    // 40 s left when it opened; the opening itself takes a little engine time.
    const int left = 60 - (gettime() - cancelled);
    EXPECT_GE(left, 39);
    EXPECT_EQ(text(s, "m_pLabelJinBiaoBaoMing"), g_pLangUtil->getStr("HALL_BTN_BAOMING_1", "%d", left));
    EXPECT_FALSE(item("m_MenuItemBaoMing")->isEnabled());
    et::advance(1.f, 0.25f);
    EXPECT_EQ(text(s, "m_pLabelJinBiaoBaoMing"), g_pLangUtil->getStr("HALL_BTN_BAOMING_1", "%d", left - 1));
    // One second has already run, so with 40 left at opening these 39 bring the count to zero.
    et::advance(static_cast<float>(left - 1), 0.25f);
    EXPECT_EQ(text(s, "m_pLabelJinBiaoBaoMing"), g_pLangUtil->getStr("HALL_BTN_BAOMING_0"));
    EXPECT_TRUE(item("m_MenuItemBaoMing")->isEnabled());
}

TEST_F(HallMatchTest, SignUpWaitsPollsAndCancelsOnASecondPressWithin4Seconds) {
    JinBiaoScreen* s = open();
    ASSERT_NE(s, nullptr);
    // Drains the request for match information sent on opening, so the counts below start with the
    // sign-up.
    packetsFor(100);
    ASSERT_TRUE(et::tapNode(item("m_MenuItemBaoMing")));
    EXPECT_EQ(sent(200001), 1);
    // A refusal is toasted and changes nothing.
    mgr().fireEvent(7, 107, reinterpret_cast<void*>(static_cast<intptr_t>(-107001)));
    et::frame();
    EXPECT_EQ(toasts().back(), g_pLangUtil->getStr("ERRMATCHHASAPPLYED"));
    EXPECT_FALSE(s->isWaiting());
    EXPECT_TRUE(et::tapNode(et::findMenuItemByHandler(hall, "onMyBack"))) << "the hall answers while not waiting";

    answer(500);
    EXPECT_TRUE(s->isWaiting());
    EXPECT_TRUE(item("m_MenuItemCancle")->isVisible());
    EXPECT_FALSE(item("m_MenuItemBaoMing")->isVisible());
    EXPECT_EQ(sent(200010, 100), 1) << "at once";
    et::advance(3.f, 0.25f);
    EXPECT_EQ(sent(200010, 100), 1) << "every 3 s";
    {
        et::LogCapture quiet;
        EXPECT_FALSE(et::tapNode(et::findMenuItemByHandler(hall, "onMyBack"))) << "blocked while waiting";
    }

    // 7 of 6 signed up.
    MatchInfoStru info;
    // One more than the maximum: the label shows the raw 7, while the progress bar stops at 6.
    info.numApply = 7;
    mgr().fireEvent(0, 509, &info);
    EXPECT_EQ(text(s, "m_LabelMatchNum"), "7/6");
    ASSERT_NE(s->getProgress(), nullptr);
    EXPECT_EQ(s->getProgress()->getCurrentValue(), 6);
    EXPECT_EQ(s->getProgress()->getMaxValue(), 6);

    // The back key leaves it while waiting.
    BaseLayer::resetBackKeyTime();
    et::pressBack();
    EXPECT_EQ(hall->getMatchScreen(), s);

    // Presses at 0 and 5 s: two toasts; then at 0 and 3 s: the cancel.
    const std::string again = g_pLangUtil->getStr("MODEL_DOUBLECLICK");
    // Drops the refusal's toast, so the list compared below holds only those of the cancel
    // presses.
    plat->log.clear();
    ASSERT_TRUE(et::tapNode(item("m_MenuItemCancle")));
    // 5 s is past the 4 s limit, so the second press counts as a first one again and only repeats
    // the toast. The third comes 3 s after it and confirms, without another toast.
    et::advance(5.f, 0.25f);
    ASSERT_TRUE(et::tapNode(item("m_MenuItemCancle")));
    EXPECT_EQ(toasts(), std::vector<std::string>({again, again}));
    packetsFor(50);
    et::advance(3.f, 0.25f);
    ASSERT_TRUE(et::tapNode(item("m_MenuItemCancle")));
    EXPECT_EQ(toasts().size(), 2u);
    EXPECT_EQ(sent(200002), 1);
    EXPECT_TRUE(s->isWaiting()) << "until the answer";

    answer(501);
    EXPECT_FALSE(s->isWaiting());
    // This is the key the cooling test fills by hand, so the answer to a cancel is what starts the
    // 60 s.
    EXPECT_EQ(GameInfoSave::instance()->getIntegerForKey("cancleTime", 0), gettime());
    EXPECT_FALSE(item("m_MenuItemBaoMing")->isEnabled()) << "cooling";
    // Longer than the 3 s between polls, so a timer still running would have sent one.
    et::advance(3.5f, 0.25f);
    EXPECT_EQ(sent(200010, 100), 0) << "polling stopped";

    BaseLayer::resetBackKeyTime();
    et::pressBack();
    EXPECT_EQ(hall->getMatchScreen(), nullptr);
    EXPECT_TRUE(hall->isTopLevel());
}

TEST_F(HallMatchTest, StartedMatchBlocksTheCancelAndTipsSkipAnEmptyOne) {
    // A language table whose tip 1 is empty.
    retip("MATCH_WAIT_TIPS_1", "");
    // Makes sure the replaced table is in use; otherwise the skipping below would prove nothing.
    ASSERT_EQ(g_pLangUtil->getStr("MATCH_WAIT_TIPS_1"), "");

    JinBiaoScreen* s = open();
    ASSERT_NE(s, nullptr);
    answer(500);
    const std::string t0 = g_pLangUtil->getStr("MATCH_WAIT_TIPS_0"), t2 = g_pLangUtil->getStr("MATCH_WAIT_TIPS_2");
    EXPECT_EQ(text(s, "m_pLabelWaitMatchTips"), t0);
    // Tips change every 5 s: tip 0 at the start, tip 2 at 5 s because tip 1 is empty, and tip 0
    // again at 10 s.
    et::advance(5.f, 0.25f);
    EXPECT_EQ(text(s, "m_pLabelWaitMatchTips"), t2);
    et::advance(5.f, 0.25f);
    EXPECT_EQ(text(s, "m_pLabelWaitMatchTips"), t0);

    answer(504);
    EXPECT_TRUE(s->isMatchStarted());
    EXPECT_EQ(toasts().back(), g_pLangUtil->getStr("HALL_TIPS_CANCLE_BAOMING"));
    // Before the start, a first press would ask for a second one; now it gets a toast of its own
    // and sends no cancel.
    ASSERT_TRUE(et::tapNode(item("m_MenuItemCancle")));
    EXPECT_EQ(toasts().back(), g_pLangUtil->getStr("HALL_TIPS_CANCLE_BAOMING_BTN"));
    EXPECT_EQ(sent(200002), 0);
}

TEST_F(HallMatchTest, WithoutTipsTheWaitingViewShowsNone) {
    retip("MATCH_WAIT_TIPS_NUM", "0");
    JinBiaoScreen* s = open();
    ASSERT_NE(s, nullptr);
    answer(500);
    EXPECT_TRUE(s->isWaiting());
    // Runs past the 5 s change, so the label must stay empty at a turn of the tips as well as at
    // the start.
    et::advance(5.5f, 0.25f);
    EXPECT_EQ(text(s, "m_pLabelWaitMatchTips"), "");
}

}  // namespace
