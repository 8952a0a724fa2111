// The keep-login ladder: the reward, circles and bar of a run of login
// days, the claim, the outside touch and the configured ladder.
#include "RewardFixture.h"
#include "core/ui/TextureLoader.h"

namespace {

int lit(KeepLoginLayer* p) {
    int n = 0;
    for (auto& c : p->m_circle) n += c->isVisible() ? 1 : 0;
    return n;
}

TEST_F(RewardTest, TheRunOfLoginDaysGivesTheRewardCirclesAndBar) {
    login();
    // Default ladder; bar 660, circles 60, so a gap of 60.
    struct Case {
        int keep;
        const char* reward;
        int lit;
        int width;
    } cases[] = {{0, "200", 1, 48}, {2, "400", 2, 168}, {4, "400", 2, 210}, {6, "600", 3, 288},
                 {27, "1500", 6, 648}, {100, "1500", 6, 648}, {-3, "200", 1, 48}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keep);
        KeepLoginLayer* p = keepLogin(c.keep + 5, c.keep, true);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_curReward->getString(), c.reward);
        EXPECT_EQ(lit(p), c.lit);
        EXPECT_TRUE(p->m_circle[c.lit - 1]->isVisible());
        EXPECT_TRUE(p->m_proess->isVisible());
        EXPECT_FLOAT_EQ(p->m_proess->getTextureRect().size.width, static_cast<float>(c.width));
        EXPECT_EQ(p->m_proess->getTextureRect().origin,
                  TextureLoader::sharedTextureLoader()->getTextureRectByName("proess.png").origin);
        EXPECT_EQ(p->m_proess->getAnchorPoint(), eng::Point(0, -0.5f));
        EXPECT_EQ(p->m_curLogin->getString(), std::to_string(c.keep));
        EXPECT_EQ(p->m_maxLogin->getString(), std::to_string(c.keep + 5));
        EXPECT_TRUE(p->m_CanClick->isEnabled());
        // The layout's texts are the default ladder.
        EXPECT_EQ(p->m_coins[5]->getString(), "1500");
        EXPECT_EQ(p->m_Labelday[2]->getString(), "7");
        // A second fill measures the whole bar again.
        p->setData(c.keep + 5, c.keep, 0, 1);
        EXPECT_FLOAT_EQ(p->m_proess->getTextureRect().size.width, static_cast<float>(c.width));
        p->removeFromParentAndCleanup(true);
    }
}

TEST_F(RewardTest, WhenNothingCanBeClaimedTheRewardIsZeroAndTheButtonOff) {
    login();
    KeepLoginLayer* p = keepLogin(9, 4, false);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_curReward->getString(), "0");
    EXPECT_FALSE(p->m_CanClick->isEnabled());
    EXPECT_EQ(lit(p), 2);
    et::tapNode(p->m_CanClick);
    EXPECT_TRUE(commands(packetsFor(150)).empty());
    EXPECT_EQ(host()->getChildByTag(1002), p);
}

TEST_F(RewardTest, AClaimSendsTheAwardRequestOnceAndCloses) {
    login();
    KeepLoginLayer* p = keepLogin(3, 2, true);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_menuLayer->getTouchPriority(), KeepLoginLayer::kMenuPriority);
    EXPECT_EQ(p->m_LabelStatic[8]->getFontName(), "Arial");
    ASSERT_TRUE(et::tapNode(p->m_CanClick));
    EXPECT_EQ(host()->getChildByTag(1002), nullptr);
    EXPECT_EQ(commands(packetsFor(200)), std::vector<int>({313}));
}

TEST_F(RewardTest, ATouchOutsideTheBackgroundClosesAndNoTouchGoesBelow) {
    login();
    eng::MenuItem* under = buttonBelow();
    KeepLoginLayer* p = keepLogin(1, 1, true);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(et::tapNode(under)) << "covered";
    et::tap(eng::Point(480, 250));  // inside the background
    EXPECT_EQ(host()->getChildByTag(1002), p);
    et::tap(eng::Point(20, 20));
    EXPECT_EQ(host()->getChildByTag(1002), nullptr);
    EXPECT_EQ(below->taps, 0) << "the closing touch is swallowed too";
    EXPECT_TRUE(commands(packetsFor(100)).empty());
}

TEST_F(RewardTest, AConfiguredLadderOfSixRowsShowsItsDaysAndCoins) {
    struct Case {
        std::vector<int> days;
        int keep;
        const char* reward;
        const char* day3;
        const char* coins3;
        int width;
    } cases[] = {
        // Six rows: the labels show them; keep 4 is day 5, between rungs 2 and 3.
        {{2, 4, 8, 12, 16, 20}, 4, "200", "8", "300", 120 + 60 + 1 * (60 / 4)},
        // Seven rows: the coins of the first six, the days stay the layout's.
        {{2, 4, 8, 12, 16, 20, 24}, 4, "200", "7", "300", 120 + 60 + 1 * (60 / 4)},
        // Three rows count as none.
        {{2, 4, 8}, 4, "400", "7", "600", 210},
        // Two rungs on one day: a segment of no days counts as one.
        {{5, 5, 7, 15, 20, 28}, 2, "100", "7", "300", 60 + 2 * 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days.size());
        delete g_pPayConfig;
        g_pPayConfig = nullptr;
        if (shown().empty()) login(ladder(c.days));
        else configure(ladder(c.days));
        KeepLoginLayer* p = keepLogin(0, c.keep, true);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_curReward->getString(), c.reward);
        EXPECT_EQ(p->m_Labelday[2]->getString(), c.day3);
        EXPECT_EQ(p->m_LabelStatic[2]->getString(), c.day3);
        EXPECT_EQ(p->m_coins[2]->getString(), c.coins3);
        EXPECT_FLOAT_EQ(p->m_proess->getTextureRect().size.width, static_cast<float>(c.width));
        p->removeFromParentAndCleanup(true);
    }
}

TEST_F(RewardTest, ALadderLayoutMissingMembersSurvives) {
    login();
    // The calendar's layout has none of the ladder's members but the menu.
    et::LogCapture log;
    KeepLoginLayer* p = keepLogin(3, 3, true, calendarLayout());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(et::className(p), "KeepLoginLayer");
    EXPECT_EQ(p->m_proess.get(), nullptr);
    EXPECT_TRUE(log.contains("no m_proess"));
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(p, "onRewardClick")));
    EXPECT_EQ(commands(packetsFor(200)), std::vector<int>({313}));
    // No background: any touch closes.
    ASSERT_NE(keepLogin(3, 3, false, calendarLayout()), nullptr);
    et::tap(eng::Point(480, 288));
    EXPECT_EQ(host()->getChildByTag(1002), nullptr);
}

TEST(LadderRule, RungTableEdges) {
    const std::vector<int> d = {1, 3, 7, 15, 20, 28}, c = {200, 400, 600, 800, 1000, 1500};
    struct Case {
        int k, reward, lit, made, length;
    } cases[] = {{0, 200, 1, 0, 2},  {1, 200, 1, 1, 2},  {2, 400, 2, 0, 4},  {5, 400, 2, 3, 4},
                 {6, 600, 3, 0, 8},  {13, 600, 3, 7, 8}, {14, 800, 4, 0, 5}, {19, 1000, 5, 0, 8},
                 {26, 1000, 5, 7, 8}, {27, 1500, 6, 0, 1}};
    for (const Case& e : cases) {
        const KeepLoginLayer::Rung r = KeepLoginLayer::rungFor(d, c, e.k);
        EXPECT_EQ(std::vector<int>({r.reward, r.lit, r.made, r.length}),
                  std::vector<int>({e.reward, e.lit, e.made, e.length}))
            << e.k;
    }
    // A bar narrower than its circles gives no negative width.
    EXPECT_EQ(KeepLoginLayer::filledWidth(KeepLoginLayer::rungFor(d, c, 27), 10, 60), 0);
}

}  // namespace
