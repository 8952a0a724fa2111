// The demo server's settlement on hand-made hands, each result worked out by
// hand in the comments, and checked once more the way the table scene adds
// up a result line (row points plus shots, shoot-all and special hands).
#include <gtest/gtest.h>

#include <map>

#include "tests/peers/demo/DemoSettle.h"

namespace {

using demo::Cards;
using demo::Rows;
using demo::SeatHand;

// Card bytes: suit in the high four bits (D 1, C 2, H 4, S 8), point low.
enum { D = 1, C = 2, H = 4, S = 8 };
int c(int point, int suit) { return (suit << 4) | point; }
const int J = 11, Q = 12, K = 13, A = 1;

SeatHand arranged(int seat, Cards r1, Cards r2, Cards r3) {
    SeatHand h;
    h.seat = seat;
    h.userId = 100 + seat;
    h.rows.row[0] = r1;
    h.rows.row[1] = r2;
    h.rows.row[2] = r3;
    h.cards = h.rows.flat();
    EXPECT_TRUE(demo::rowsInOrder(h.rows)) << "seat " << seat;
    return h;
}

SeatHand special(int seat, Cards eight) {
    SeatHand h;
    h.seat = seat;
    h.userId = 100 + seat;
    h.cards = eight;
    h.special = demo::specialType(eight);
    return h;
}

std::map<int, int> totals(const Trandeck::Ans_Result& r) {
    std::map<int, int> out;
    for (const auto& i : r.resultinfo()) out[i.seatid()] = i.totalwin();
    return out;
}

// A seat's line as the table scene computes it: its rows' points, plus the
// shots, the shoot-all and the special hands for it, minus those against it.
int lineTotal(const Trandeck::Ans_Result& r, int seat) {
    int sum = 0;
    for (const auto& p : r.poker())
        if (p.seatid() == seat) sum += p.winpoint();
    auto shots = [&](const Trandeck::ShootResult& s) {
        for (const auto& i : s.shoot()) {
            if (s.seatid() == seat) sum += i.winpoint();
            else if (i.shootseatid() == seat) sum -= i.winpoint();
        }
    };
    for (const auto& s : r.shoot()) shots(s);
    shots(r.shootallseatid());
    for (const auto& sp : r.speciainfo())
        for (const auto& w : sp.id()) {
            if (sp.seatid() == seat) sum += w.winpoint();
            else if (w.seatid() == seat) sum -= w.winpoint();
        }
    return sum;
}

void expectConsistent(const Trandeck::Ans_Result& r) {
    int all = 0;
    for (const auto& i : r.resultinfo()) {
        EXPECT_EQ(lineTotal(r, i.seatid()), i.totalwin()) << "seat " << i.seatid();
        all += i.totalwin();
    }
    EXPECT_EQ(all, 0);
    EXPECT_TRUE(r.IsInitialized());
}

TEST(DemoSettle, ThreeRowsWonAgainstOneSeatShootIt) {
    // Seat 1 wins row 1 (10 high over 9 high), row 2 (pair of 8s over 4s)
    // and row 3 (three jacks over a straight flush): 1 + 1 + 1 = 3 from the
    // rows, and the shot doubles it: seat 1 +6, seat 0 -6.
    SeatHand a = arranged(0, {c(2, D), c(9, C)}, {c(4, H), c(4, S), c(K, D)}, {c(5, C), c(6, C), c(7, C)});
    SeatHand b = arranged(1, {c(3, D), c(10, C)}, {c(8, H), c(8, S), c(2, C)}, {c(J, D), c(J, H), c(J, S)});
    Trandeck::Ans_Result r = demo::settle({a, b});

    EXPECT_EQ(totals(r), (std::map<int, int>{{0, -6}, {1, 6}}));
    ASSERT_EQ(r.shoot_size(), 1);
    EXPECT_EQ(r.shoot(0).seatid(), 1);
    ASSERT_EQ(r.shoot(0).shoot_size(), 1);
    EXPECT_EQ(r.shoot(0).shoot(0).shootseatid(), 0);
    EXPECT_EQ(r.shoot(0).shoot(0).winpoint(), 3);
    EXPECT_LT(r.shootallseatid().seatid(), 0);  // two seats: no shoot-all
    // Rows in showing order: row 1 of every seat, then row 2, then row 3.
    ASSERT_EQ(r.poker_size(), 6);
    int expectRow[] = {1, 1, 2, 2, 3, 3};
    int expectSeat[] = {0, 1, 0, 1, 0, 1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(r.poker(i).type(), expectRow[i]);
        EXPECT_EQ(r.poker(i).seatid(), expectSeat[i]);
        EXPECT_EQ(r.poker(i).winpoint(), expectSeat[i] == 1 ? 1 : -1);
    }
    expectConsistent(r);
}

TEST(DemoSettle, SplitRowsAndEqualRowsScoreOnlyWhatIsWon) {
    // Row 1: pair of 5s against pair of 5s is equal (0). Row 2: pair of 9s
    // over pair of 8s, seat 0 +1. Row 3: flush over straight, seat 1 +1.
    // Totals 0 and 0, no shot.
    SeatHand a = arranged(0, {c(5, D), c(5, C)}, {c(9, H), c(9, S), c(A, D)}, {c(6, C), c(7, D), c(8, H)});
    SeatHand b = arranged(1, {c(5, H), c(5, S)}, {c(8, C), c(8, D), c(K, D)}, {c(2, S), c(10, S), c(Q, S)});
    Trandeck::Ans_Result r = demo::settle({a, b});

    EXPECT_EQ(totals(r), (std::map<int, int>{{0, 0}, {1, 0}}));
    EXPECT_EQ(r.shoot_size(), 0);
    EXPECT_EQ(r.poker(0).winpoint(), 0);  // the equal pairs
    expectConsistent(r);
}

TEST(DemoSettle, ShootAllWithTheMiddleRowBonus) {
    // Seat 0: QQ | 5-6-7 of hearts (straight flush) | KKK.
    // Seat 1: 3 high | 10 high | J high.  Seat 2: 4 high | 7-8-9 | flush.
    // Row 1: seat 0 beats both (+2), seat 2 beats seat 1: 0 +2, 1 -2, 2 0.
    // Row 2: the straight flush wins the middle row for 2 against each
    // seat (+4); seat 2's straight beats 10 high: 0 +4, 1 -3, 2 -1.
    // Row 3: kings beat both (+2), the flush beats J high: 0 +2, 1 -2, 2 0.
    // Rows: 0 +8, 1 -7, 2 -1.
    // Shots: 0 on 1 for 1+2+1 = 4, 0 on 2 for 4, 2 on 1 for 1+1+1 = 3.
    // Seat 0 shot both others: shoot-all, 4 and 4 once more.
    // Totals: 0: 8+8+8 = 24; 1: -7-4-3-4 = -18; 2: -1-4+3-4 = -6.
    SeatHand s0 = arranged(0, {c(Q, D), c(Q, C)}, {c(5, H), c(6, H), c(7, H)}, {c(K, H), c(K, S), c(K, D)});
    SeatHand s1 = arranged(1, {c(2, D), c(3, C)}, {c(4, S), c(8, D), c(10, C)}, {c(5, S), c(6, D), c(J, C)});
    SeatHand s2 = arranged(2, {c(2, H), c(4, D)}, {c(7, S), c(8, C), c(9, D)}, {c(10, D), c(J, D), c(A, D)});
    Trandeck::Ans_Result r = demo::settle({s0, s1, s2});

    EXPECT_EQ(totals(r), (std::map<int, int>{{0, 24}, {1, -18}, {2, -6}}));
    EXPECT_EQ(r.poker(3).type(), 2);  // seat 0's middle row
    EXPECT_EQ(r.poker(3).winpoint(), 4);
    ASSERT_EQ(r.shoot_size(), 2);
    EXPECT_EQ(r.shoot(0).seatid(), 0);
    EXPECT_EQ(r.shoot(0).shoot_size(), 2);
    EXPECT_EQ(r.shoot(1).seatid(), 2);
    EXPECT_EQ(r.shoot(1).shoot(0).winpoint(), 3);
    EXPECT_EQ(r.shootallseatid().seatid(), 0);
    EXPECT_EQ(r.shootallseatid().userid(), 100);
    ASSERT_EQ(r.shootallseatid().shoot_size(), 2);
    EXPECT_EQ(r.shootallseatid().shoot(1).winpoint(), 4);
    expectConsistent(r);
}

TEST(DemoSettle, SpecialHandIsPaidByEveryOtherSeatAndNotCompared) {
    // Seat 0 holds four queens (special 9, worth 5): seats 1 and 2 pay 5
    // each. Seats 1 and 2 are compared as in the shoot-all case: seat 2
    // wins all three rows (+3) and shoots seat 1 (+3); two compared seats
    // make no shoot-all. Totals: 0 +10, 1 -3-3-5 = -11, 2 +3+3-5 = +1.
    SeatHand s0 = special(0, {c(Q, D), c(Q, C), c(Q, H), c(Q, S), c(2, S), c(3, S), c(5, D), c(7, D)});
    SeatHand s1 = arranged(1, {c(2, D), c(3, C)}, {c(4, S), c(8, D), c(10, C)}, {c(5, S), c(6, D), c(J, C)});
    SeatHand s2 = arranged(2, {c(2, H), c(4, D)}, {c(7, S), c(8, C), c(9, D)}, {c(10, D), c(J, D), c(A, D)});
    ASSERT_EQ(s0.special, demo::kFourOfAKind);
    Trandeck::Ans_Result r = demo::settle({s0, s1, s2});

    EXPECT_EQ(totals(r), (std::map<int, int>{{0, 10}, {1, -11}, {2, 1}}));
    for (const auto& p : r.poker()) EXPECT_NE(p.seatid(), 0);
    EXPECT_LT(r.shootallseatid().seatid(), 0);
    ASSERT_EQ(r.speciainfo_size(), 1);
    EXPECT_EQ(r.speciainfo(0).seatid(), 0);
    EXPECT_EQ(r.speciainfo(0).type(), 9);
    EXPECT_EQ(r.speciainfo(0).pockers_size(), 8);
    ASSERT_EQ(r.speciainfo(0).id_size(), 2);
    EXPECT_EQ(r.speciainfo(0).id(0).winpoint(), 5);
    expectConsistent(r);
}

TEST(DemoSettle, LowerSpecialPaysTheHigherOneOnly) {
    // Seat 0: four queens (9, worth 5); seat 1: four pairs (7, worth 3);
    // seat 2 plain. Seat 1 pays 5 to seat 0; seat 2 pays 5 and 3.
    // Totals: 0 +10, 1 -5+3 = -2, 2 -8.
    SeatHand s0 = special(0, {c(Q, D), c(Q, C), c(Q, H), c(Q, S), c(2, S), c(3, S), c(5, D), c(7, D)});
    SeatHand s1 = special(1, {c(3, D), c(3, H), c(6, C), c(6, H), c(8, H), c(8, S), c(K, C), c(K, H)});
    SeatHand s2 = arranged(2, {c(2, D), c(4, C)}, {c(5, C), c(9, C), c(10, H)}, {c(7, C), c(J, S), c(A, S)});
    ASSERT_EQ(s1.special, demo::kFourPairs);
    Trandeck::Ans_Result r = demo::settle({s0, s1, s2});

    EXPECT_EQ(totals(r), (std::map<int, int>{{0, 10}, {1, -2}, {2, -8}}));
    ASSERT_EQ(r.speciainfo_size(), 2);
    EXPECT_EQ(r.speciainfo(1).id_size(), 1);  // only seat 2 pays the four pairs
    EXPECT_EQ(r.speciainfo(1).id(0).seatid(), 2);
    expectConsistent(r);
}

TEST(DemoRules, SpecialHandTypes) {
    struct Case {
        Cards cards;
        int type;
    } cases[] = {
        {{c(3, D), c(3, H), c(6, C), c(6, H), c(8, H), c(8, S), c(K, C), c(K, H)}, demo::kFourPairs},
        {{c(3, D), c(3, H), c(3, C), c(6, C), c(6, H), c(6, S), c(K, C), c(2, H)}, demo::kTwoTriples},
        {{c(Q, D), c(Q, C), c(Q, H), c(Q, S), c(3, D), c(3, S), c(5, D), c(5, H)}, demo::kFourOfAKind},
        {{c(A, D), c(2, C), c(3, H), c(4, S), c(5, D), c(6, C), c(7, H), c(8, S)}, demo::kEightStraight},
        {{c(7, D), c(8, C), c(9, H), c(10, S), c(J, D), c(Q, C), c(K, H), c(A, S)}, demo::kEightStraight},
        {{c(2, H), c(4, H), c(6, H), c(8, H), c(10, H), c(Q, H), c(A, H), c(3, H)}, demo::kOneSuit},
        {{c(2, S), c(3, S), c(4, S), c(5, S), c(6, S), c(7, S), c(8, S), c(9, S)}, demo::kStraightOneSuit},
        {{c(2, D), c(3, C), c(5, H), c(7, S), c(9, D), c(J, C), c(K, H), c(A, S)}, demo::kNoSpecial},
        // No run around the corner: J-Q-K-A-2-3-4-5.
        {{c(J, D), c(Q, C), c(K, H), c(A, S), c(2, D), c(3, C), c(4, H), c(5, S)}, demo::kNoSpecial},
        {{c(2, D), c(3, C)}, demo::kNoSpecial},
    };
    for (const Case& k : cases) EXPECT_EQ(demo::specialType(k.cards), k.type) << demo::cardsText(k.cards);
}

TEST(DemoRules, ArrangementChecks) {
    Cards dealt = {c(2, D), c(9, C), c(4, H), c(4, S), c(K, D), c(5, C), c(6, C), c(7, C)};
    struct Case {
        Cards submitted;
        bool ok;
        const char* why;
    } cases[] = {
        {dealt, true, ""},
        {{c(4, H), c(4, S), c(2, D), c(9, C), c(K, D), c(5, C), c(6, C), c(7, C)}, false, "an earlier row"},
        {{c(2, D), c(9, C), c(4, H), c(4, S), c(K, D), c(5, C), c(6, C)}, false, "eight cards"},
        {{c(2, D), c(9, C), c(4, H), c(4, H), c(K, D), c(5, C), c(6, C), c(7, C)}, false, "differ"},
        {{c(2, D), c(9, C), c(4, H), c(4, S), c(K, D), c(5, C), c(6, C), c(8, C)}, false, "differ"},
    };
    for (const Case& k : cases) {
        Rows rows;
        std::string why;
        EXPECT_EQ(demo::checkArrangement(dealt, k.submitted, &rows, &why), k.ok) << demo::cardsText(k.submitted);
        EXPECT_NE(why.find(k.why), std::string::npos) << why;
    }
}

TEST(DemoRules, AutoArrangementIsInOrderAndKeepsTheCards) {
    // Many seeded deals: the robot's rows are always accepted by the check
    // the client makes, and hold exactly the dealt cards.
    std::mt19937 rng(12345);
    for (int deal = 0; deal < 150; ++deal) {
        Cards deck = demo::fullDeck();
        demo::shuffle(deck, rng);
        for (int seat = 0; seat < 4; ++seat) {
            Cards eight(deck.begin() + seat * 8, deck.begin() + seat * 8 + 8);
            Rows rows = demo::autoArrange(eight);
            Rows checked;
            std::string why;
            ASSERT_TRUE(demo::checkArrangement(eight, rows.flat(), &checked, &why))
                << demo::cardsText(eight) << ": " << why;
        }
    }
}

TEST(DemoRules, SameSeedSameDeck) {
    std::mt19937 a(7), b(7), other(8);
    Cards d1 = demo::fullDeck(), d2 = demo::fullDeck(), d3 = demo::fullDeck();
    demo::shuffle(d1, a);
    demo::shuffle(d2, b);
    demo::shuffle(d3, other);
    EXPECT_EQ(d1, d2);
    EXPECT_NE(d1, d3);
    std::sort(d1.begin(), d1.end());
    EXPECT_EQ(d1, demo::fullDeck());
}

}  // namespace
