// The attendance calendar popup: the month grid, the ladder rung and the
// seven-day rows behind its labels, the phone-fare bars and markers, the
// claim and the seven-day marks.
#include <algorithm>

#include "RewardFixture.h"
#include "core/app/ResFolders.h"
#include "engine/ProgressTimer.h"

namespace {

// Checks the attendance popup from its plain date and percent rules up to taps on a shown screen.
// The popup tests log in, feed seven-day rows through the manager, set g_lobby.m_myFare and only
// then open the layer with calendar(), since setData works from the balance it finds. A second
// setData on the same popup, with a new balance and canGet 0, plays the refill that follows a
// claim, and et::advance then carries the bars through their animation. Where a test configures
// nothing, its numbers rest on the default ladder, whose first rung pays 200 coins, and on a
// target of 2000.
TEST(CalendarRules, PercentMonthLengthsWeekdaysAndSevenDayRanges) {
    // The percentage is cut, not rounded, so 0.999 gives 99, and a fraction above 1 stops at 100.
    const std::pair<float, int> percents[] = {{0.f, 0}, {0.5f, 50}, {0.999f, 99}, {1.f, 100}, {2.f, 100}, {0.1f, 10}};
    for (const auto& c : percents) EXPECT_EQ(ContinueLoginLayer::percent(c.first), c.second) << c.first;

    // Weekdays count from Sunday as 0. The rows cover the century rule (2000 is a leap year, 1900
    // and 2100 are not) and months starting on either end of the week.
    struct Month {
        int year, month, days, firstWeekday;
    } months[] = {{2000, 2, 29, 2}, {1900, 2, 28, 4}, {2100, 2, 28, 1}, {2024, 9, 30, 0},
                  {2024, 6, 30, 6}, {2023, 7, 31, 6}, {1900, 1, 31, 1}, {2023, 12, 31, 5}};
    for (const Month& m : months) {
        SCOPED_TRACE(std::to_string(m.year) + "-" + std::to_string(m.month));
        EXPECT_EQ(Calendar::getMonthDays(m.year, m.month), m.days);
        // The added 1 stands for the first of the month itself: January 1900 expects 1, a Monday,
        // so daysBefore has to be a multiple of seven there.
        EXPECT_EQ((Calendar::daysBefore(m.year, m.month) + 1) % 7, m.firstWeekday);
    }
    // A month outside the year yields no days instead of reading past a table or wrapping round.
    EXPECT_EQ(Calendar::getMonthDays(2023, 13), 0);

    // Start date, shown month, then the marked range (0, 0: none).
    struct Range {
        // Both ends of the range are included, so seven days from the 10th end on the 16th. A
        // start on 28 May puts four days in May (28 to 31) and the remaining three in June (1 to
        // 3).
        int sYear, sMonth, sDay, year, month, from, to;
    } ranges[] = {
        {2023, 5, 10, 2023, 5, 10, 16},  // inside one month
        {2023, 5, 28, 2023, 5, 28, 31},  // the 28th of a 31-day month
        {2023, 5, 28, 2023, 6, 1, 3},    // and the next month
        {2023, 5, 20, 2023, 6, 0, 0},    // ends in its own month
        {2023, 12, 28, 2024, 1, 0, 0},   // another year: none
        {2023, 5, 28, 2023, 7, 0, 0},    // two months on
        {2023, 2, 25, 2023, 3, 1, 3},    // February is 28 days long
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE(std::to_string(r.sMonth) + "/" + std::to_string(r.sDay) + " -> " + std::to_string(r.month));
        int from = 0, to = 0;
        const bool marked = ContinueLoginLayer::sevenDayRange(r.sYear, r.sMonth, r.sDay, r.year, r.month, from, to);
        // A row's from of 0 encodes "no range", as no day of a month is 0. The two ends are
        // compared only when a range is reported, so their values are left open otherwise.
        EXPECT_EQ(marked, r.from != 0);
        if (marked) {
            EXPECT_EQ(std::make_pair(from, to), std::make_pair(r.from, r.to));
        }
    }
}

TEST_F(RewardTest, AMonthHasSixRowsOfSevenCellsFromItsFirstWeekday) {
    // Here blanks is the number of empty cells before day 1, which equals the weekday of the
    // first. June 2024 needs the sixth row: 6 blanks and 30 days take 36 cells, one more than five
    // rows hold.
    struct Case {
        int year, month, blanks, days;
    } cases[] = {{2024, 9, 0, 30}, {2024, 6, 6, 30}, {2000, 2, 2, 29}, {2100, 2, 1, 28}};
    MyCalendar list;
    // The list runs to day 32, past the end of each month tried, so showCalender must cope with
    // entries that have no cell. Only days 1 and 3 are signed.
    for (int d = 1; d <= 32; ++d) list.push_back({d, d == 1 || d == 3});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
        eng::RefPtr<Calendar> cal(Calendar::create(c.year, c.month));
        cal->showCalender(list);
        const auto& cells = cal->getCells();
        ASSERT_EQ(cells.size(), 42u);
        EXPECT_EQ(cal->getCellSize(), eng::Size(60, 50));
        // A visible background marks an empty cell, so the count stops at the cell of day 1. The
        // bound of 42 keeps the loop inside the grid if no day was placed.
        int leading = 0;
        while (leading < 42 && cells[leading]->m_pSpriteBg->isVisible()) ++leading;
        EXPECT_EQ(leading, c.blanks);
        EXPECT_EQ(cells[c.blanks], cal->getDayItem(1));
        EXPECT_EQ(cal->getDayItem(c.days)->m_dayNum->getString(), std::to_string(c.days));
        // The first day past the month has no item, so callers of getDayItem must be ready for
        // null.
        EXPECT_EQ(cal->getDayItem(c.days + 1), nullptr);
        // Counts the empty cells on both sides of the month: for June 2024 that is 42 - 30 = 12,
        // six leading and six trailing.
        EXPECT_EQ(std::count_if(cells.begin(), cells.end(), [](DayItem* i) { return i->m_pSpriteBg->isVisible(); }),
                  42 - c.days);
        // The grid hangs down from the origin.
        EXPECT_EQ(cells[0]->getPosition(), eng::Point(0, -50));
        // Cell 41 is column 6 of row 5, so x is 6 * 60 = 360 and y is -(5 + 1) * 50 = -300.
        EXPECT_EQ(cells[41]->getPosition(), eng::Point(360, -300));
        EXPECT_TRUE(cal->getDayItem(1)->m_daSign->isVisible());
        EXPECT_FALSE(cal->getDayItem(2)->m_daSign->isVisible());
        EXPECT_TRUE(cal->getDayItem(3)->m_daSign->isVisible());
    }
}

TEST_F(RewardTest, TheMaskSignsItsDays) {
    struct Case {
        // Bit n stands for day n + 1: 0b101 signs days 1 and 3, and bit 30 signs day 31. A mask of
        // -1 signs nothing, although all its bits are set.
        int mask;
        std::vector<int> signedDays;
    } cases[] = {{0b101, {1, 3}}, {0, {}}, {-1, {}}, {1 << 30, {31}}};
    // One layer takes all the masks in turn, so setMouth has to replace the earlier list; appended
    // days would break the size check, and a leftover sign would show in the next case.
    eng::RefPtr<ContinueLoginLayer> p(ContinueLoginLayer::create());
    for (const Case& c : cases) {
        p->setMouth(c.mask);
        ASSERT_EQ(p->getDays().size(), 32u);
        std::vector<int> got;
        for (const MyDay& d : p->getDays())
            if (d.sign) got.push_back(d.day);
        EXPECT_EQ(got, c.signedDays) << c.mask;
        EXPECT_EQ(p->getDays().front().day, 1);
        EXPECT_EQ(p->getDays().back().day, 32);
    }
}

TEST_F(RewardTest, TheRungOfTheKeepDaysGivesTheCoinsAndFare) {
    struct Case {
        // The rung is the highest one whose day has been reached: 2 kept days still pay day 1's
        // 200 coins, and 3 pay 400. Zero days fall to the first rung, and 400 days stay on the
        // last, day 28.
        int keep;
        const char* coins;
    } cases[] = {{0, "200 coins"}, {1, "200 coins"}, {2, "200 coins"}, {3, "400 coins"},
                 {7, "600 coins"}, {28, "1500 coins"}, {400, "1500 coins"}};
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keep);
        eng::RefPtr<ContinueLoginLayer> p(ContinueLoginLayer::read(calendarLayout()));
        ASSERT_NE(p.get(), nullptr);
        p->setData(c.keep, c.keep, 0, 1);
        EXPECT_EQ(p->m_pLabCoins->getString(), c.coins);
        EXPECT_EQ(p->m_pLabCost->getString(), "+1 phone fare");
        EXPECT_TRUE(p->m_BtnClaim->isVisible());
        EXPECT_FALSE(p->m_BtnOk->isVisible());
    }
}

TEST_F(RewardTest, ALadderOfFewerThanSixRowsIsTheDefaultAndATargetOfNoneKeeps2000) {
    struct Case {
        const char* sections;
        std::vector<int> days;
        // A missing ladder and one of three rows both give the default days. Of seven configured
        // rows the first six are used, so day 14 is dropped. A fareNum of 0 leaves the target at
        // 2000, which also keeps the fraction's divisor above zero.
        int fareNum;
    } cases[] = {
        {"<webs/>", {1, 3, 7, 15, 20, 28}, 2000},
        {"<keeplogins><keeplogin day=\"2\" coins=\"1\" fare=\"1\"/><keeplogin day=\"4\" coins=\"1\" fare=\"1\"/>"
         "<keeplogin day=\"6\" coins=\"1\" fare=\"1\"/></keeplogins><keepCons><keepCon fareNum=\"0\" fareIcon=\"100\"/>"
         "</keepCons>",
         {1, 3, 7, 15, 20, 28}, 2000},
        {"<keeplogins><keeplogin day=\"2\" coins=\"1\" fare=\"0\"/><keeplogin day=\"4\" coins=\"2\" fare=\"0\"/>"
         "<keeplogin day=\"6\" coins=\"3\" fare=\"0\"/><keeplogin day=\"8\" coins=\"4\" fare=\"0\"/>"
         "<keeplogin day=\"10\" coins=\"5\" fare=\"0\"/><keeplogin day=\"12\" coins=\"6\" fare=\"0\"/>"
         "<keeplogin day=\"14\" coins=\"7\" fare=\"0\"/></keeplogins><keepCons><keepCon fareNum=\"3000\" fareIcon=\"7\"/>"
         "</keepCons>",
         {2, 4, 6, 8, 10, 12}, 3000},
    };
    start({{11, "default"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sections);
        configure(c.sections);
        g_lobby.m_myFare = 1500;
        eng::RefPtr<ContinueLoginLayer> p(ContinueLoginLayer::read(calendarLayout()));
        EXPECT_EQ(p->getRungDays(), c.days);
        EXPECT_EQ(p->getFareNum(), c.fareNum);
        p->setData(0, 0, 0, 1);
        // The same balance of 1500 gives 0.75 against the target of 2000 and 0.5 against 3000.
        EXPECT_FLOAT_EQ(p->getFraction(), 1500.f / c.fareNum);
        // The configuration is a global, so it is deleted and nulled before the next case;
        // otherwise one case's ladder and target could leak into the following one.
        delete g_pPayConfig;
        g_pPayConfig = nullptr;
    }
}

TEST_F(RewardTest, TodaysAndTomorrowsSevenDayRowsAddToTheCoinsAndShowTheirFare) {
    login();
    // State 1 marks today's row, here day 2, and the row after it counts as tomorrow's. The rows
    // must reach the manager before the popup is opened.
    ASSERT_NO_FATAL_FAILURE(sevenDays({{1, 100, 2, 0}, {2, 300, 1, 2}, {3, 900, 0, 5}, {4, 400, 0, 0}}));
    ContinueLoginLayer* p = calendar(0, true);
    ASSERT_NE(p, nullptr);
    // The ladder's 200 coins and today's 300 make 500. The days already past and still to come add
    // nothing.
    EXPECT_EQ(p->m_pLabCoins->getString(), "500 coins");
    EXPECT_EQ(p->m_pLabSevenCost->getString(), "Newcomer bonus: 2 phone fare");
    EXPECT_EQ(p->m_pLabSevenCost->getColor(), eng::Color3B(255, 0, 0));
    EXPECT_TRUE(p->m_7FareIcon->isVisible());
    int y, m, d;
    // The expected date goes through the same local-time conversion as the popup, so the test
    // holds in different time zones. Going through integers also drops leading zeros, which the
    // labels must not show.
    date(kLoginTime, y, m, d);
    EXPECT_EQ(p->m_pNowDay->getString(), std::to_string(d));
    EXPECT_EQ(p->m_pNowTime->getString(), std::to_string(m) + "/" + std::to_string(y));
    ASSERT_NE(p->getCalendar(), nullptr);
    EXPECT_EQ(p->getCalendar()->getParent(), p->m_pCalendar.get());
    EXPECT_EQ(p->m_pNowDay->getFontName(), "Arial");

    // Not claimable: tomorrow's row; today is signed and the date moves on.
    ASSERT_FALSE(p->getCalendar()->getDayItem(d)->m_daSign->isVisible());
    p->setData(1, 1, 0, 0);
    // With nothing left to claim the popup announces the next reward: 200 from the ladder and 900
    // from day 3 make 1100.
    EXPECT_EQ(p->m_pLabCoins->getString(), "1100 coins");
    EXPECT_EQ(p->m_pLabSevenCost->getString(), "Newcomer bonus: 5 phone fare");
    EXPECT_TRUE(p->getCalendar()->getDayItem(d)->m_daSign->isVisible());
    // On the last day of a month the next date is the 1st, so a plain d + 1 would be wrong there.
    const bool last = d == Calendar::getMonthDays(y, m);
    EXPECT_EQ(p->getDay(), last ? 1 : d + 1);
    EXPECT_TRUE(p->m_BtnOk->isVisible());
    EXPECT_FALSE(p->m_BtnClaim->isVisible());

    // No rows: the seven-day fare label empties and its icon goes.
    ASSERT_NO_FATAL_FAILURE(sevenDays({}));
    p->setData(0, 0, 0, 1);
    EXPECT_EQ(p->m_pLabCoins->getString(), "200 coins");
    EXPECT_EQ(p->m_pLabSevenCost->getString(), "");
    EXPECT_FALSE(p->m_7FareIcon->isVisible());
}

TEST_F(RewardTest, TheBalanceFillsTheBarsOrShowsTheTargetReached) {
    login();
    struct Case {
        int balance;
        bool full;
    } cases[] = {{1000, false}, {0, false}, {2000, true}, {5000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        g_lobby.m_myFare = c.balance;
        ContinueLoginLayer* p = calendar(0, true);
        ASSERT_NE(p, nullptr);
        et::frame();
        // The bar starts at x 560 and is 300 wide, so a balance of 1000 puts the percent marker at
        // 560 + 0.5 * 300 = 710. The fraction is capped at 1 for a balance above the target.
        const float x0 = 560, frac = std::min(1.f, c.balance / 2000.f);
        EXPECT_EQ(p->m_fullProgress->isVisible(), c.full);
        EXPECT_EQ(p->m_fullProgressBg->isVisible(), c.full);
        EXPECT_EQ(p->m_pPrecent->isVisible(), !c.full);
        // The bars are looked at only below the target; a popup opened with the target already
        // reached has no current bar to ask.
        if (!c.full) {
            ASSERT_NE(p->getCurrentBar(), nullptr);
            EXPECT_FLOAT_EQ(p->getCurrentBar()->getPercentage(), frac * 100);
            EXPECT_FLOAT_EQ(p->getTomorrowBar()->getPercentage(), frac * 100);
            EXPECT_FALSE(p->m_progressCurrent->isVisible()) << "the bar stands in for its picture";
            // Today's bar is drawn over tomorrow's, so of tomorrow's bar only the part reaching
            // further can show.
            EXPECT_EQ(p->getCurrentBar()->getZOrder(), 10);
            EXPECT_EQ(p->getTomorrowBar()->getZOrder(), 9);
            EXPECT_EQ(p->getCurrentBar()->getType(), eng::ProgressTimer::Type::BAR);
            EXPECT_EQ(p->getCurrentBar()->getMidpoint(), eng::Point(1, 0));
            EXPECT_EQ(p->getCurrentBar()->getBarChangeRate(), eng::Point(1, 0));
            EXPECT_FLOAT_EQ(p->m_pPrecent->getPosition().x, x0 + frac * 300);
            EXPECT_EQ(p->m_labPrecentNum->getString(), std::to_string(static_cast<int>(frac * 100)) + "%");
            EXPECT_FALSE(p->m_tomorrowClaimBg->isVisible());
        } else {
            EXPECT_NE(p->m_fullProgress->getActionByTag(ContinueLoginLayer::kPulseTag), nullptr) << "it pulses";
        }
        // The next pass adds its popup to the same screen under the same tag, so this one has to
        // go first.
        p->removeFromParentAndCleanup(true);
    }
}

TEST_F(RewardTest, AClaimIsSentOnceAndTheRefillRunsTheBarsFromTheStoredFraction) {
    login();
    ASSERT_NO_FATAL_FAILURE(sevenDays({{1, 300, 1, 0}, {2, 400, 0, 0}}));
    g_lobby.m_myFare = 1000;
    ContinueLoginLayer* p = calendar(0, true);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(et::tapNode(p->m_BtnClaim));
    // One press claims both rewards: 100011 goes out because there is a seven-day row for today,
    // and 313 is the daily claim, which is also sent without such a row. Reading the queue here
    // leaves it empty for the check of the second press.
    EXPECT_EQ(commands(packetsFor(200)), std::vector<int>({100011, 313}));
    ASSERT_TRUE(et::tapNode(p->m_BtnClaim));
    EXPECT_TRUE(commands(packetsFor(200)).empty()) << "a second press waits for the refill";
    EXPECT_EQ(p->getParent(), host()) << "the popup stays open";

    // The new balance arrives: 0.5 -> 0.6 of the target.
    g_lobby.m_myFare = 1200;
    p->setData(1, 1, 0, 0);
    EXPECT_EQ(p->m_labPrecentNum->getString(), "60%");
    EXPECT_TRUE(p->m_tomorrowClaimBg->isVisible());
    et::advance(0.5f);
    // Half way through the run the bar must lie strictly between the old and the new value, which
    // shows that it moves and does not jump.
    EXPECT_GT(p->getCurrentBar()->getPercentage(), 50.f);
    EXPECT_LT(p->getCurrentBar()->getPercentage(), 60.f);
    et::advance(0.55f);
    EXPECT_FLOAT_EQ(p->getCurrentBar()->getPercentage(), 60.f);
    EXPECT_NEAR(p->m_pPrecent->getPosition().x, 560 + 150 + 30, 0.01);
    et::advance(1.f);
    // Tomorrow: rung 0's fare 1 and no seven-day fare, (1200 + 1) / 2000.
    EXPECT_FLOAT_EQ(p->getTomorrowBar()->getPercentage(), 60.f);
    // The marker uses the uncut fraction, unlike the bar: 710 + (0.6005 - 0.5) * 300 = 740.15,
    // slightly right of today's marker at 740.
    EXPECT_NEAR(p->m_tomorrowClaimBg->getPosition().x, 560 + 150 + (1201.0 / 2000 - 0.5) * 300, 0.01);
    EXPECT_FALSE(p->m_fullProgress->isVisible());
}

TEST_F(RewardTest, ReachingTheTargetAfterAClaimShowsTheTargetDisplayAfterASecond) {
    login();
    g_lobby.m_myFare = 1000;
    ContinueLoginLayer* p = calendar(0, true);
    ASSERT_NE(p, nullptr);
    g_lobby.m_myFare = 2000;
    p->setData(1, 1, 0, 0);
    EXPECT_FALSE(p->m_tomorrowClaimBg->isVisible());
    // The percent text changes at once, while the switch to the target display waits about a
    // second: the checks at 0.9 s and 1.1 s enclose it.
    EXPECT_EQ(p->m_labPrecentNum->getString(), "100%");
    et::advance(0.9f);
    EXPECT_FALSE(p->m_fullProgress->isVisible());
    EXPECT_TRUE(p->getCurrentBar()->isVisible());
    et::advance(0.2f);
    EXPECT_TRUE(p->m_fullProgress->isVisible());
    EXPECT_TRUE(p->m_fullProgressBg->isVisible());
    EXPECT_FALSE(p->m_pPrecent->isVisible());
    EXPECT_FALSE(p->getCurrentBar()->isVisible());
    EXPECT_FALSE(p->getTomorrowBar()->isVisible());
    EXPECT_NEAR(p->m_pPrecent->getPosition().x, 560 + 300, 0.01);

    // Target reached before: a refill leaves the progress alone.
    g_lobby.m_myFare = 2000;
    // This popup opens at the target, so it creates no bars, and the later refill must not expect
    // any. The wait of 1.2 s outlasts the delayed switch seen above.
    ContinueLoginLayer* q = calendar(0, true);
    g_lobby.m_myFare = 2400;
    q->setData(1, 1, 0, 0);
    et::advance(1.2f);
    EXPECT_EQ(q->getCurrentBar(), nullptr);
    EXPECT_TRUE(q->m_fullProgress->isVisible());
}

TEST_F(RewardTest, TheSevenDayStartMarksItsDaysAndTheGiftIconFollowsTheTarget) {
    login("<keepCons><keepCon fareNum=\"2000\" fareIcon=\"100\"/></keepCons>");
    int y, m, d;
    date(kLoginTime, y, m, d);
    const int user = g_lobby.getGamePlat()->getPlatUserInfo().userId;
    // The start date is kept per user and has to be stored before the popup is built. It is one
    // day before the login, so a login on the 14th gives marks from the 13th to the 19th.
    GameInfoSave::instance()->setIntegerForKey(ContinueLoginLayer::sevenDayKey(user).c_str(),
                                               static_cast<int>(kLoginTime - 86400));
    ContinueLoginLayer* p = calendar(0, true, 0);
    ASSERT_NE(p->getCalendar(), nullptr);
    for (int day = 1; day <= Calendar::getMonthDays(y, m); ++day) {
        int from = 0, to = 0;
        int sy, sm, sd;
        date(kLoginTime - 86400, sy, sm, sd);
        const bool expect = ContinueLoginLayer::sevenDayRange(sy, sm, sd, y, m, from, to) && day >= from && day <= to;
        EXPECT_EQ(p->getCalendar()->getDayItem(day)->m_sevenSign->isVisible(), expect) << day;
    }
    // On 1 January the start falls in the year before, and a range is not carried across years, so
    // today has no mark then.
    if (!(m == 1 && d == 1)) {
        EXPECT_TRUE(p->getCalendar()->getDayItem(d)->m_sevenSign->isVisible());
    }
    // The number in the picture's name is the section's fareIcon, 100, and not its fareNum, 2000.
    EXPECT_EQ(picture(p->m_pGiftIcon), "Hall/continuelogin/images/icon_cost_100.png");
}

TEST_F(RewardTest, ThePopupSwallowsEveryTouchAndItsCloseButtonRemovesIt) {
    login();
    // The button lies under the popup at the screen's centre. Its tap must fail while the popup is
    // open and work after closing, which proves that the popup, and not a dead button, stopped the
    // first one.
    eng::MenuItem* under = buttonBelow();
    ContinueLoginLayer* p = calendar(0, false);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(et::tapNode(under));
    et::tap(eng::Point(10, 10));  // outside the background: it stays
    EXPECT_EQ(below->taps, 0);
    EXPECT_EQ(host()->getChildByTag(1002), p);
    EXPECT_EQ(p->m_menuLayer->getTouchPriority(), ContinueLoginLayer::kMenuPriority);
    ASSERT_TRUE(et::tapNode(p->m_BtnOk));
    EXPECT_EQ(host()->getChildByTag(1002), nullptr);
    EXPECT_TRUE(et::tapNode(under));
    EXPECT_EQ(below->taps, 1);
}

TEST_F(RewardTest, ALayoutWithoutTheCalendarsMembersSurvives) {
    login();
    g_lobby.m_myFare = 1000;
    // The package's layout is the ladder's: none of the calendar's members.
    ContinueLoginLayer* p = calendar(3, true, 0b11, g_strHallCcb + "ContinueLogin.ccbi");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(et::className(p), "ContinueLoginLayer");
    EXPECT_EQ(p->getCalendar(), nullptr);
    g_lobby.m_myFare = 1500;
    // The raised balance would start the bar run and its delayed steps, and two seconds take them
    // to their end, so each step has to check for the members this layout lacks.
    p->setData(4, 4, 0, 0);
    et::advance(2.f);
    // The button is found by its handler's name because this layout binds no m_BtnClaim. No
    // seven-day rows were sent, so only 313 goes out.
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(p, "onRewardClick")));
    EXPECT_EQ(commands(packetsFor(200)), std::vector<int>({313}));
}

}  // namespace
