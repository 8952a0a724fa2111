// The client host's trail of a hand's result, seen from the player's seat:
// a result settled by the demo rules, with a row won and lost, a shot and a
// special hand.
#include <gtest/gtest.h>

#include "tests/peers/client_host/HostTrail.h"
#include "tests/peers/demo/DemoSettle.h"

namespace {

int card(int suit, int point) { return (suit << 4) | point; }

demo::SeatHand seat(int n, demo::Cards front, demo::Cards middle, demo::Cards back) {
    demo::SeatHand h;
    h.seat = n;
    h.userId = 100 + n;
    h.rows.row[0] = front;
    h.rows.row[1] = middle;
    h.rows.row[2] = back;
    h.cards = h.rows.flat();
    return h;
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines)
        if (l == line) return true;
    return false;
}

TEST(HostTrail, ResultFromThePlayersSeat) {
    // Seat 0 (the player): a pair of kings, a nine high, three queens.
    demo::SeatHand me = seat(0, {card(1, 13), card(2, 13)}, {card(1, 2), card(2, 5), card(4, 9)},
                             {card(1, 12), card(2, 12), card(4, 12)});
    // Seat 1 wins the middle row only; seat 3 loses every row (shot).
    demo::SeatHand one = seat(1, {card(8, 3), card(4, 7)}, {card(1, 1), card(2, 1), card(8, 4)},
                              {card(8, 11), card(4, 11), card(2, 2)});
    demo::SeatHand three = seat(3, {card(8, 2), card(4, 4)}, {card(2, 3), card(8, 6), card(4, 8)},
                                {card(8, 5), card(2, 7), card(1, 10)});
    demo::SeatHand two;  // a special hand, not compared
    two.seat = 2;
    two.userId = 102;
    two.cards = {card(1, 6), card(2, 6), card(4, 6), card(8, 6), card(1, 8), card(2, 8), card(4, 3), card(8, 9)};
    two.special = demo::kFourOfAKind;
    const Trandeck::Ans_Result result = demo::settle({me, one, two, three});

    const char* const names[] = {"Me", "Ava", "Bruno", "Chen"};
    const std::vector<std::string> lines =
        hosttrail::resultLines(result, 0, [&](int s) { return std::string(names[s]); });
    EXPECT_TRUE(contains(lines, "your rows against seat 1 (Ava): front won, middle lost, back won"));
    EXPECT_TRUE(contains(lines, "your rows against seat 2 (Bruno): not compared, special hand 9"));
    EXPECT_TRUE(contains(lines, "your rows against seat 3 (Chen): front won, middle won, back won"));
    EXPECT_TRUE(contains(lines, "shot: seat 0 (Me) shoots seat 3 (Chen) for 3"));
    EXPECT_TRUE(contains(lines, "special hand 9: seat 2 (Bruno), 5 from seat 0, 5 from seat 1, 5 from seat 3"));
    EXPECT_FALSE(contains(lines, "no shots, no special hands"));
    for (const auto& r : result.resultinfo())
        EXPECT_TRUE(contains(lines, "result: seat " + std::to_string(r.seatid()) + " total " +
                                        std::to_string(r.totalwin()) + (r.seatid() == 0 ? " (you)" : "")));

    // Seen from the other side, the same rows read the other way round.
    const std::vector<std::string> theirs = hosttrail::resultLines(result, 1, {});
    EXPECT_TRUE(contains(theirs, "your rows against seat 0: front lost, middle won, back lost"));
    // The player holding the special hand compares nothing.
    const std::vector<std::string> special = hosttrail::resultLines(result, 2, {});
    EXPECT_TRUE(contains(special, "your rows against seat 0: not compared, you hold special hand 9"));
}

}  // namespace
