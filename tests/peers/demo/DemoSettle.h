#pragma once
// Settling a hand: rows compared seat against seat, shots, the shoot-all and
// special hands, written as the result message the table receives.
//
// Points: each row won against a seat scores 1 (a straight flush or three of
// a kind winning the middle row scores 2) and the loser pays it. A seat that
// wins all three rows against another shoots it: the shot is worth the row
// points it won from that seat once more. A seat that shoots every other
// compared seat (at least two) shoots all: once more again. A special hand is
// not compared: every other seat pays its points, a special seat only to a
// higher special. A seat's total is the sum of all of it; totals add up to 0.
#include <cstdint>
#include <vector>

#include "Trandeck.pb.h"
#include "tests/peers/demo/DemoRules.h"

namespace demo {

struct SeatHand {
    int seat = 0;
    int userId = 0;
    Cards cards;       // the eight dealt cards
    int special = 0;   // specialType of the cards
    Rows rows;         // the arrangement, when not special
};

// Points of a row won at row index 0..2.
int rowWinPoints(int rowIndex, const Cards& winnerRow);

// The seats in seat order.
Trandeck::Ans_Result settle(const std::vector<SeatHand>& seats);

// How long a client plays the result, in ms of its own clock: the
// comparison (1.3 s a row, the shots, the shoot-all check, 4.6 s a special
// hand) and the result panel's 10 s countdown.
int64_t showMillis(const Trandeck::Ans_Result& result);

}  // namespace demo
