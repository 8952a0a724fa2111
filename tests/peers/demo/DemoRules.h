#pragma once
// The demo server's side of the table game's rules: the deck, special hands,
// checking an arrangement and arranging a hand for a robot or a late player.
// Row types and row order come from the card rules (CPokerLogic).
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace demo {

typedef std::vector<int> Cards;

// Three rows of two, three and three cards.
struct Rows {
    Cards row[3];
    Cards flat() const;  // row 1, row 2, row 3 in order
};

// Special hands, judged on the eight dealt cards; a seat that holds one is
// not compared row by row. A higher type beats a lower one.
enum SpecialType {
    kNoSpecial = 0,
    kFourPairs = 7,       // every value an even number of times
    kTwoTriples = 8,      // two values three or more times each
    kFourOfAKind = 9,     // one value four times
    kEightStraight = 10,  // eight consecutive values (the Ace high or low)
    kOneSuit = 11,        // eight cards of one suit
    kStraightOneSuit = 12,
};

int specialType(const Cards& eight);
// Points each other seat pays the holder.
int specialPoints(int type);

// The 52 cards: suits 1, 2, 4, 8 in the high four bits, points 1..13 low.
Cards fullDeck();
// Fisher-Yates over the whole deck with the given generator.
void shuffle(Cards& deck, std::mt19937& rng);

// Row type 0..6 of the card rules.
int rowType(const Cards& row);
// 1 when a beats b, -1 when b beats a, 0 when the rules see them as equal
// (equal pairs, equal top cards, equal straights: kickers are not compared).
int compareRows(const Cards& a, const Cards& b);
// No earlier row may beat a later one (the client's own check).
bool rowsInOrder(const Rows& rows);
// The submitted eight cards split as 2 + 3 + 3, the same cards as dealt and
// in order; `why` says what is wrong otherwise.
bool checkArrangement(const Cards& dealt, const Cards& submitted, Rows* out, std::string* why);
// The strongest arrangement in order: most row-type points, then the
// strongest last row, middle row, first row. Deterministic for a hand.
Rows autoArrange(const Cards& eight);
// Up to `count` different arrangements in order, best first.
std::vector<Rows> suggestions(const Cards& eight, size_t count);

// The rows a player's stand-in submits: the card rules' hint patterns for
// the last and the middle row, the rest in front; the suggestion (eight
// cards) when those are out of order.
Cards chooseRows(const Cards& hand, const Cards& suggestion);

std::string cardText(int card);  // "AS", "10H", "??" for a face-down card
std::string cardsText(const Cards& cards);

}  // namespace demo
