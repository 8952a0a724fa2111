// The countdown clock and the score labels as the layouts build them.
#include <string>

#include "Classes/CGameLogic.h"
#include "Classes/GameLayer/DN_ScoreChange.h"
#include "Classes/GameLayer/DN_clock.h"
#include "engine/LayoutReader.h"
#include "table_fixture.h"

namespace {

// Runs the countdown and the score labels as nodes read from layout files, with time advanced by
// hand in microseconds. SetUp registers the two node loaders before it creates the reader, so that
// a layout yields the widget classes with their members bound. The timed clock tests start a
// countdown and alternate run() with checks, so the times in a test add up from the last
// setClockNum(). One reader serves all reads of a test and is held until TearDown.
class ClockTest : public TableWidgetTest {
protected:
    void SetUp() override {
        TableWidgetTest::SetUp();
        eng::NodeLoaderLibrary* lib = eng::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
        lib->registerNodeLoader("Clock", DN_clockLoader::loader());
        lib->registerNodeLoader("ScoreChange", DN_ScoreChangeLoader::loader());
        reader = eng::LayoutReader::create(lib);
        reader->retain();
    }
    void TearDown() override {
        reader->release();
        TableWidgetTest::TearDown();
    }
    template <class T>
    T* read(const std::string& file) {
        // Captures the log from before the read, so that a warning or worse raised while loading
        // fails the test with its text. The node is returned even then, and may be null: callers
        // assert on it.
        et::LogCapture log;
        T* node = reader->readNodeGraphFromFileAs<T>(file);
        for (auto& e : log.entries()) EXPECT_LT(e.first, eng::LogPriority::Warn) << e.second;
        return node;
    }
    DN_clock* clock() {
        // The position is set before any countdown starts; the hide-at-zero check relies on it as
        // the place to return to.
        DN_clock* c = read<DN_clock>("ccb/DN_clock.ccbi");
        if (!c) return nullptr;
        c->setPosition(480, 288);
        return place(c);
    }
    static std::string digits(DN_clock* c) {
        auto d = [](eng::Sprite* s) {
            std::string f = s->getPictureFile();
            // The digit shown is read from the picture's file name: the one character after the
            // last "mun_", or "?" if the name has none.
            size_t at = f.rfind("mun_");
            return at == std::string::npos ? std::string("?") : f.substr(at + 4, 1);
        };
        return d(c->m_timeNum1) + "|" + d(c->m_timeNum2);
    }
    eng::LayoutReader* reader = nullptr;
};

TEST_F(ClockTest, LayoutsReadWithTheirMembers) {
    DN_clock* c = read<DN_clock>("ccb/DN_clock.ccbi");
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->m_timeNum1.get(), nullptr);
    EXPECT_NE(c->m_timeNum2.get(), nullptr);
    DN_ScoreChange* s = read<DN_ScoreChange>("ccb/DN_ScoreChange.ccbi");
    ASSERT_NE(s, nullptr);
    EXPECT_NE(s->m_scoreChange3.get(), nullptr);
}

TEST_F(ClockTest, CountsDownShakesFromFiveAndHidesAtZero) {
    DN_clock* c = clock();
    ASSERT_NE(c, nullptr);
    c->setClockNum(20);
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(digits(c), "2|0");
    // 14 s after a start at 20 leaves 6, the last value without a shake; one more second gives 5
    // and starts it.
    run(14 * 1000000);
    EXPECT_EQ(digits(c), "0|6");
    EXPECT_EQ(c->getNumberOfRunningActions(), 0u);
    run(1000000);
    EXPECT_EQ(digits(c), "0|5");
    EXPECT_EQ(c->getNumberOfRunningActions(), 1u);
    c->setPosition(100, 100);  // the scene moves it to its place
    run(4 * 1000000);
    EXPECT_EQ(c->getRemaining(), 1);
    EXPECT_EQ(c->getNumberOfRunningActions(), 1u);  // one shake, still going
    EXPECT_NE(c->getRotation(), 0.f);
    run(1000000);
    EXPECT_FALSE(c->isVisible());
    // The move to (100, 100) came during the shake, yet the end puts back the position held before
    // it.
    EXPECT_EQ(c->getPosition(), eng::Point(480, 288));
    EXPECT_EQ(c->getNumberOfRunningActions(), 0u);
    run(3 * 1000000);
    EXPECT_EQ(c->getRemaining(), 0);
}

TEST_F(ClockTest, RestartLeavesNoShake) {
    DN_clock* c = clock();
    ASSERT_NE(c, nullptr);
    c->setClockNum(20);
    // 17 s leaves 3, well inside the shake, so the restart has a running action and a rotation to
    // clear.
    run(17 * 1000000);
    c->setClockNum(20);
    EXPECT_EQ(c->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(c->getRotation(), 0.f);
    EXPECT_EQ(digits(c), "2|0");
    run(14 * 1000000);
    EXPECT_EQ(c->getNumberOfRunningActions(), 0u);
    c->stopClick();
    EXPECT_FALSE(c->isVisible());
    run(2 * 1000000);
    EXPECT_EQ(c->getRemaining(), 6);
}

TEST_F(ClockTest, ScoreLabelsFollowTheOwnSeat) {
    DN_ScoreChange* s = read<DN_ScoreChange>("ccb/DN_ScoreChange.ccbi");
    ASSERT_NE(s, nullptr);
    place(s);
    // Taken before any seating, as the labels move later and both cases compare with the layout's
    // own points.
    std::vector<eng::Point> home = s->getSeatPoints();
    ASSERT_EQ(home.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_FALSE(s->getScoreChangeItem(k)->isVisible());
        EXPECT_EQ(s->getScoreChangeItem(k)->getTag(), k);
    }
    CGameLogic* logic = new CGameLogic();
    logic->setUserIdSource([] { return 7; });
    logic->SetLoop(true);
    logic->SetLoop(false);
    s->setGameLogic(logic);
    struct Case {
        int seat;
        // view[k] is the tag and home point expected for label k: with own seat 2, label 2 goes to
        // point 0 and label 0 to point 2.
        int view[4];
    } cases[] = {{0, {0, 1, 2, 3}}, {2, {2, 3, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seat);
        logic->ClearInfo();
        PlayerInfo me;
        me.seatId = c.seat;
        me.userId = 7;
        logic->addPlayer(me);
        s->onSelfSitDown(c.seat);
        run(1000000);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(s->getScoreChangeItem(k)->getTag(), c.view[k]);
            eng::Point p = s->getScoreChangeItem(k)->getPosition();
            EXPECT_NEAR(p.x, home[c.view[k]].x, 0.01);
            EXPECT_NEAR(p.y, home[c.view[k]].y, 0.01);
        }
    }
    // Detached first, so the widget holds no pointer to the logic when this test gives up its
    // reference.
    s->setGameLogic(nullptr);
    logic->release();
}

}  // namespace
