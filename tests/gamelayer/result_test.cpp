// The result panel and the scene's road from a queued result to the next
// hand: the lines, the numbers, the countdown and its buttons, the queue.
#include "core/ui/SceneControl.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Scale9Sprite.h"
#include "result_fixture.h"

namespace {

// Counts the panel's next and exit calls, with their times.
class PanelSink : public eng::Node {
public:
    ENG_CREATE_FUNC(PanelSink)
    void onNext(eng::Ref* sender) {
        next.push_back(eng::Clock::nowMicros() - start);
        // Kept to check that the countdown reports the panel itself as the sender.
        from = sender;
    }
    void onExit(eng::Ref*) { ++exits; }
    int64_t start = 0;
    std::vector<int64_t> next;
    int exits = 0;
    eng::Ref* from = nullptr;
};

// A row of type 1 holds two cards and the others three, which makes 2 + 3 + 3 = 8 for a seat.
const std::vector<int> kTwo = {0x11, 0x21}, kThree = {0x13, 0x14, 0x25};

// Adds half a microsecond before the cast, so a product that lands just below a whole number is
// not cut down by one. Meant for positive times.
constexpr int64_t s(double seconds) { return static_cast<int64_t>(seconds * 1000000 + 0.5); }

// Four seats, three rows each; the first seat's rows carry the points.
ResultBuilder fourSeats(int userBase, int ownTotal) {
    // The twelve rows all carry 0 points; ownTotal goes into seat 0's total and the other seats
    // get 1. Seat 0 is the own player when userBase is his user id.
    ResultBuilder b;
    for (int type = 1; type <= 3; ++type)
        for (int seat = 0; seat < 4; ++seat) b.row(seat, userBase + seat, type, type == 1 ? kTwo : kThree, 0);
    for (int seat = 0; seat < 4; ++seat) b.total(seat, userBase + seat, seat == 0 ? ownTotal : 1);
    return b;
}
// Twelve rows of 1.3 s take 15.6 s, and the rest brings the whole to 17.3 s.
const int64_t kFourSeatsEnd = s(12 * 1.3 + 0.9 + 0.4 + 0.4);

TEST_F(ResultTest, SignedNumbersLeftToRightAndOnlyTheLast) {
    eng::Node* node = eng::Node::create();
    table->addChild(node);
    struct Case {
        int value;
        const char* shown;
    };
    // Zero counts as a win and gets a plus; a loss uses its own set of digit pictures.
    for (const Case& c : {Case{0, "+0"}, Case{-125, "-L1L2L5"}, Case{7, "+7"}}) {
        GameOverItemLayer::setShowPoints(node, c.value);
        EXPECT_EQ(shownNumber(node), c.shown);
        ASSERT_EQ(node->getChildrenCount(), 1u) << "only the last number";
        float x = 0;
        for (eng::Node* n : node->getChildren().front()->getChildren()) {
            // Each picture starts where the one before it ends, so the positions add up the
            // widths.
            EXPECT_EQ(n->getPosition(), eng::Point(x, 0));
            x += n->getContentSize().width;
        }
    }
    GameOverItemLayer::setShowPoints(nullptr, 3);  // no node: nothing
}

TEST_F(ResultTest, LinesAsATable) {
    seat(0, myUserId(), "Me", "3");
    seat(1, 11, "Kasia", "5x");
    seat(3, 13, "Ivo", "12");
    // Seat 2 (user 12) has left since the hand.
    ResultBuilder b;
    // Points per row for seats 0, 1 and 2. Their sums, 2, -2 and 2, are the first number of each
    // line.
    const int r0[] = {1, 2, -1}, r1[] = {-1, -2, 1}, r2[] = {0, 1, 1};
    for (int type = 1; type <= 3; ++type) {
        const std::vector<int>& cards = type == 1 ? kTwo : kThree;
        b.row(0, myUserId(), type, cards, r0[type - 1]).row(1, 11, type, cards, r1[type - 1]);
        b.row(2, 12, type, cards, r2[type - 1]);
    }
    b.shot(0, myUserId(), {{1, 2}});
    b.shootAll(0, myUserId(), {{1, 1}, {2, 1}});
    const std::vector<int> special = {0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38};
    // Seat 3 receives 3 from each of the others, 9 in all, and has no rows of its own.
    b.special(3, 9, special, {{0, 3}, {1, 3}, {2, 3}});
    // The totals are shown as given, not worked out: Kasia's rows and extras make -2 - 6 = -8, yet
    // her line shows -10.
    b.total(0, myUserId(), 3).total(1, 11, -10).total(2, 12, -5).total(3, 13, 12).total(1, 14, 99);
    table->gameOver(b.r);

    struct Line {
        const char* nick;
        size_t cards;
        const char* rows;
        const char* extra;
        const char* total;
        bool own, special;
        const char* head;
    };
    const Line lines[] = {
        {"Me", 8, "+2", "+1", "+3", true, false, "head_3.png"},             // shot and shoot-all won, special paid
        {"Kasia", 8, "-L2", "-L6", "-L1L0", false, false, "head_5.png"},  // shot, shoot-all and special lost
        {"", 8, "+2", "-L4", "-L5", false, false, "head_0.png"},        // left: the entry's own seat
        {"Ivo", 8, "+0", "+9", "+12", false, true, "head_12.png"},       // a special hand, no rows
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        GameOverItemLayer* line = panel->getItem(i);
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(line->m_pNickname->getString(), lines[i].nick);
        EXPECT_EQ(line->getCards().size(), lines[i].cards);
        EXPECT_EQ(shownNumber(line->m_pNode0), lines[i].rows);
        EXPECT_EQ(shownNumber(line->m_pNode1), lines[i].extra);
        EXPECT_EQ(shownNumber(line->m_pNode2), lines[i].total);
        EXPECT_EQ(line->m_selfBg->isVisible(), lines[i].own);
        EXPECT_EQ(line->m_otherBg->isVisible(), !lines[i].own);
        EXPECT_EQ(line->m_pSpePockerBg->isVisible(), lines[i].special);
        // A head is picked by the leading number of its text, so "5x" gives 5; a player who is no
        // longer there gets 0.
        EXPECT_EQ(line->m_pHead->describe(), lines[i].head);
    }
    EXPECT_EQ(panel->getItem(3)->getCards(), special);
    // The cards follow the rows in the order of their types.
    EXPECT_EQ(panel->getItem(0)->getCards(), (std::vector<int>{0x11, 0x21, 0x13, 0x14, 0x25, 0x13, 0x14, 0x25}));
    EXPECT_EQ(panel->getItem(4), nullptr) << "the fifth entry has no line";
    // The special seat is marked on the comparison.
    EXPECT_NE(compair->getRevealNode(3)->getChildByTag(CompairLayer::kSpecialMarkTag), nullptr);
}

TEST_F(ResultTest, CountdownAndButtons) {
    PanelSink* sink = PanelSink::create();
    table->addChild(sink);
    panel->setCallBack(sink, menu_selector(PanelSink::onNext), menu_selector(PanelSink::onExit));
    table->m_Overlayer->setVisible(true);
    sink->start = eng::Clock::nowMicros();
    panel->updateTime(10);
    // The text stays empty until a full second has passed; the first number to appear is 9, not
    // 10.
    run(s(0.99));
    EXPECT_EQ(panel->m_pTime->getString(), "");
    for (int left = 9; left >= 1; --left) {
        // Steps onto the exact second and then to just before the next, so a change one frame
        // early or late would show.
        run(s(0.01));
        EXPECT_EQ(panel->m_pTime->getString(), std::to_string(left));
        run(s(0.99));
    }
    EXPECT_TRUE(sink->next.empty());
    run(s(0.01));
    EXPECT_EQ(sink->next, std::vector<int64_t>{s(10)});
    EXPECT_EQ(sink->from, panel);
    run(s(3));
    EXPECT_EQ(sink->next.size(), 1u) << "the countdown has stopped";

    // The buttons do not stop a countdown.
    sink->next.clear();
    sink->start = eng::Clock::nowMicros();
    panel->updateTime(10);
    run(s(4));
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(panel, "onNextClick")));
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(panel, "onExitClick")));
    EXPECT_EQ(sink->exits, 1);
    run(s(6));
    // The button reports at 4 s and the countdown still reports at 10 s, so the receiver has to
    // cope with a second call.
    EXPECT_EQ(sink->next, (std::vector<int64_t>{s(4), s(10)}));
}

TEST_F(ResultTest, AResultPlaysThenThePanelCountsDownToNext) {
    seat(0, myUserId(), "Me");
    table->onReadySave(fourSeats(myUserId(), 4).move());
    // Queueing starts nothing by itself; the next frame takes the result.
    EXPECT_EQ(table->pendingMoves(), 1u);
    begin();
    run(s(0.01));
    EXPECT_TRUE(table->isShowingResult());
    EXPECT_EQ(table->pendingMoves(), 0u);
    EXPECT_TRUE(panel->getItem(0)->isVisible());
    EXPECT_EQ(shownNumber(panel->getItem(0)->m_pNode2), "+4");
    // The lines are filled at the start but stay hidden while the comparison plays.
    EXPECT_FALSE(table->m_Overlayer->isVisible());
    run(kFourSeatsEnd - s(0.01));  // taken a frame after it was queued
    EXPECT_FALSE(table->m_Overlayer->isVisible());
    run(s(0.01));
    EXPECT_TRUE(table->m_Overlayer->isVisible());
    EXPECT_TRUE(panel->isCounting());
    EXPECT_FALSE(table->isShowingResult());
    // State 5 is between hands, in which the menus act without asking.
    EXPECT_EQ(table->getGameState(), 5);
    EXPECT_EQ(compair->getRevealNode(0)->getChildrenCount(), 0u) << "the comparison is reset";
    // Next at 4 s hides at once; the countdown's own next changes nothing.
    run(s(4));
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(panel, "onNextClick")));
    EXPECT_FALSE(table->m_Overlayer->isVisible());
    EXPECT_FALSE(panel->getItem(0)->isVisible());
    // 4 + 7 = 11 s, which passes the end of the 10 s countdown.
    run(s(7));
    EXPECT_FALSE(table->m_Overlayer->isVisible());
    EXPECT_FALSE(panel->isCounting());
}

TEST_F(ResultTest, AnUnparsableResultIsDroppedAndTheNextTakenAFrameLater) {
    seat(0, myUserId());
    MoveAction bad;
    bad.kind = GameLayer::kMoveResult;
    bad.data = "\x0a\x05no";
    table->onReadySave(bad);
    table->onReadySave(fourSeats(myUserId(), 2).move());
    et::LogCapture log;
    run(s(0.01));
    EXPECT_TRUE(log.contains("does not parse"));
    EXPECT_FALSE(table->isShowingResult());
    // A frame takes one entry from the queue, even when that entry is thrown away.
    EXPECT_EQ(table->pendingMoves(), 1u);
    run(s(0.01));
    EXPECT_TRUE(table->isShowingResult());
    EXPECT_EQ(table->pendingMoves(), 0u);
}

TEST_F(ResultTest, TwoResultsQueuedTheSecondShowsItsOwnLines) {
    seat(0, myUserId());
    table->onReadySave(fourSeats(myUserId(), 5).move());
    table->onReadySave(fourSeats(myUserId(), -7).move());
    run(s(0.01));
    EXPECT_EQ(table->pendingMoves(), 1u);
    // The panel of the first result has just come up, and the second result waits until then.
    run(kFourSeatsEnd);  // the first panel is up
    EXPECT_TRUE(table->m_Overlayer->isVisible());
    EXPECT_EQ(table->pendingMoves(), 1u);
    run(s(0.01));  // the second is taken on the next frame
    EXPECT_EQ(table->pendingMoves(), 0u);
    EXPECT_FALSE(table->m_Overlayer->isVisible());
    EXPECT_FALSE(panel->isCounting()) << "the first panel's countdown stops";
    EXPECT_EQ(shownNumber(panel->getItem(0)->m_pNode2), "-L7");
    // If the first countdown were still running, its end at 10 s would hide the lines of the
    // second result.
    run(s(11));  // past the first countdown's end
    EXPECT_TRUE(panel->getItem(0)->isVisible());
    EXPECT_EQ(shownNumber(panel->getItem(0)->m_pNode2), "-L7");
    // The remaining 17.3 - 11 = 6.3 s of the second comparison.
    run(kFourSeatsEnd - s(11));
    EXPECT_TRUE(table->m_Overlayer->isVisible());
}

TEST_F(ResultTest, ADepartureBehindAResultWaitsForItsComparison) {
    seat(0, myUserId());
    table->onReadySave(fourSeats(myUserId(), 1).move());
    MoveAction back;
    back.kind = GameLayer::kMoveBackToHall;
    table->onReadySave(back);
    run(kFourSeatsEnd + s(0.01));
    // The departure waits for the comparison, not for the countdown: the panel is up for one
    // frame, then the scene changes.
    EXPECT_EQ(table->pendingMoves(), 1u);
    EXPECT_EQ(SceneControl::instance()->getCurrentLayer(), 100);
    EXPECT_TRUE(table->m_Overlayer->isVisible());
    run(s(0.01));
    EXPECT_EQ(table->pendingMoves(), 0u);
    EXPECT_TRUE(showsScreen("TableLayer"));
}

TEST_F(ResultTest, WatchingShowsTheComparisonButNoPanelAndHoldsTheQueue) {
    watchFrom(0);
    // A state other than 5 is needed here, or the check below that the state does not become 5
    // could not tell the difference.
    table->SetGameState(4);  // a hand runs (the stand-up left 5)
    // The user ids 500 to 503 leave the own player out of the hand.
    table->onReadySave(fourSeats(500, 1).move());
    table->onReadySave(fourSeats(500, 2).move());
    run(kFourSeatsEnd + s(1));
    EXPECT_FALSE(table->m_Overlayer->isVisible());
    // For a watcher the end of the comparison does not clear this mark, and as long as it stands,
    // the second result is held back.
    EXPECT_TRUE(table->isShowingResult());
    EXPECT_NE(table->getGameState(), 5);
    EXPECT_EQ(table->pendingMoves(), 1u);
    // No timer lets it go either: the wait lasts until a hand starts.
    run(s(30));
    EXPECT_EQ(table->pendingMoves(), 1u);
    // A hand start lets the next result through, and ends a comparison.
    table->onGameStart();
    run(s(0.01));
    EXPECT_EQ(table->pendingMoves(), 0u);
    // Gets the second comparison under way, so that the next start cuts it off in the middle.
    run(s(1.5));
    table->onGameStart();
    EXPECT_EQ(compair->getRevealNode(0)->getChildrenCount(), 0u);
    // Long enough for the cut-off comparison to have ended, had it gone on playing.
    run(kFourSeatsEnd);
    EXPECT_FALSE(table->isShowingResult()) << "no comparison end came to set anything";
}

}  // namespace
