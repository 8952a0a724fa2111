/*
 * Arranges, checks and scores eight-card hands split into rows of two, three and three cards,
 * where no earlier row may beat a later one. Row types and comparisons come from the shared
 * CPokerLogic object, and the code here builds on its answers. Two ways lead to an arrangement:
 * autoArrange and suggestions score every valid split, while chooseRows picks rows greedily and
 * can fall back on a given suggestion. A card is one byte, suit in the high four bits and point in
 * the low four.
 */
#include "tests/peers/demo/DemoRules.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "Classes/CPokerLogic.h"

namespace demo {

namespace {

const CPokerLogic& rules() { return *CPokerLogic::Instance(); }

// Only the low byte is the card, so higher bits are dropped before the lookup. The result is not
// the point: an Ace has point 1 but is treated as value 14 in specialType.
int valueOf(int card) { return rules().GetCardLogicValue(static_cast<uint8_t>(card & 0xff)); }
int suitOf(int card) { return (card & 0xff) >> 4; }

// Row type first, then the values from the top down, four bits each.
long strength(const Cards& row) {
    std::vector<int> v;
    for (int c : row) v.push_back(valueOf(c));
    std::sort(v.rbegin(), v.rend());
    long s = rules().check_poker(row);
    // Shifting puts the type above all values, so it decides first. Type 3 with values 9, 8, 7
    // becomes 0x3987. A two-card row gets 0 in its last place, which keeps the type in the same
    // position.
    for (size_t i = 0; i < 3; ++i) s = (s << 4) | (i < v.size() ? v[i] : 0);
    return s;
}

// Tuples compare from left to right: the sum of the three row types first, then the strength of
// the last, middle and first row.
typedef std::tuple<int, long, long, long> Score;

Score scoreOf(const Rows& r) {
    int types = rules().check_poker(r.row[0]) + rules().check_poker(r.row[1]) + rules().check_poker(r.row[2]);
    return Score(types, strength(r.row[2]), strength(r.row[1]), strength(r.row[0]));
}

// Every split of the (sorted) hand into rows in order, with its score.
std::vector<std::pair<Score, Rows>> orderedSplits(const Cards& eight) {
    std::vector<std::pair<Score, Rows>> out;
    std::vector<int> hand(eight.begin(), eight.end());
    rules().SortCardList(hand, static_cast<int>(hand.size()), false);
    if (hand.size() != 8) return out;
    // Tries 28 choices for the first row times 20 for the middle one, 560 splits in all; the three
    // cards left over form the last row.
    for (int i = 0; i < 8; ++i)
        for (int j = i + 1; j < 8; ++j) {
            std::vector<int> rest;
            for (int k = 0; k < 8; ++k)
                if (k != i && k != j) rest.push_back(hand[k]);
            for (int a = 0; a < 6; ++a)
                for (int b = a + 1; b < 6; ++b)
                    for (int c = b + 1; c < 6; ++c) {
                        Rows r;
                        r.row[0] = {hand[i], hand[j]};
                        r.row[1] = {rest[a], rest[b], rest[c]};
                        for (int k = 0; k < 6; ++k)
                            if (k != a && k != b && k != c) r.row[2].push_back(rest[k]);
                        if (rowsInOrder(r)) out.emplace_back(scoreOf(r), r);
                    }
        }
    // Best score first. The stable sort leaves equal scores in the order they were generated, so
    // the same hand gives the same list each time.
    std::stable_sort(out.begin(), out.end(),
                     [](const std::pair<Score, Rows>& x, const std::pair<Score, Rows>& y) { return x.first > y.first; });
    return out;
}

// The strongest hint pattern of three cards (types 6 down to 3), a pair with
// the highest other card, or the three highest cards.
std::vector<int> bestThree(const std::vector<int>& cards) {
    const CPokerLogic& rules = *CPokerLogic::Instance();
    std::map<int, AllpockerType> hints = rules.isExistType(cards);
    // Indexing the map adds an empty entry for a type that is not there, which is harmless as
    // hints is a local copy.
    for (int t = kRowThreeOfAKind; t >= kRowStraight; --t)
        if (!hints[t].empty()) return hints[t].front();
    std::vector<int> sorted = cards;
    rules.SortCardList(sorted, static_cast<int>(sorted.size()), true);
    if (!hints[kRowPair].empty()) {
        std::vector<int> row = hints[kRowPair].front();
        for (int c : sorted)
            if (c != row[0] && c != row[1]) {
                row.push_back(c);
                break;
            }
        return row;
    }
    // Needs at least three cards; chooseRows calls this with the whole hand and then with what the
    // first pick leaves, 8 and 5 cards for a full hand.
    return std::vector<int>(sorted.begin(), sorted.begin() + 3);
}

// Compares whole card codes, not values, so taking one nine leaves the nines of other suits in the
// hand.
std::vector<int> without(const std::vector<int>& cards, const std::vector<int>& taken) {
    std::vector<int> rest;
    for (int c : cards) {
        bool used = false;
        for (int t : taken) used = used || t == c;
        if (!used) rest.push_back(c);
    }
    return rest;
}

}  // namespace

std::vector<int> chooseRows(const std::vector<int>& hand, const std::vector<int>& suggestion) {
    const CPokerLogic& rules = *CPokerLogic::Instance();
    // Greedy: the last row takes the best three of the hand, the middle row the best three of the
    // rest, and the first row gets the two remaining.
    std::vector<int> r3 = bestThree(hand);
    std::vector<int> rest = without(hand, r3);
    std::vector<int> r2 = bestThree(rest);
    std::vector<int> r1 = without(rest, r2);
    if (rules.Compair_poker(r2, r3) == 1) std::swap(r2, r3);
    bool inOrder = rules.Compair_poker(r1, r2) == 0 && rules.Compair_poker(r1, r3) == 0 &&
                   rules.Compair_poker(r2, r3) == 0;
    // The suggestion is returned as it came, without an order check. If it does not hold eight
    // cards, the greedy rows go out even when they are out of order.
    if (!inOrder && suggestion.size() == 8) return suggestion;
    std::vector<int> out = r1;
    out.insert(out.end(), r2.begin(), r2.end());
    out.insert(out.end(), r3.begin(), r3.end());
    return out;
}

// Joins the rows first to last, giving the 2, 3, 3 layout that checkArrangement expects.
Cards Rows::flat() const {
    Cards out;
    for (const Cards& r : row) out.insert(out.end(), r.begin(), r.end());
    return out;
}

int specialType(const Cards& eight) {
    if (eight.size() != 8) return kNoSpecial;
    std::map<int, int> counts;
    std::vector<int> values;
    bool oneSuit = true;
    for (int c : eight) {
        ++counts[valueOf(c)];
        values.push_back(valueOf(c));
        if (suitOf(c) != suitOf(eight[0])) oneSuit = false;
    }
    std::sort(values.begin(), values.end());
    bool distinct = counts.size() == 8;
    // Eight distinct values spanning 7 must be consecutive, such as 5 to 12. With the Ace as 14
    // the low run sorts as 2 to 8, then 14, and needs its own test.
    bool straight = distinct && (values[7] - values[0] == 7 ||
                                 // the Ace low: A-2-3-4-5-6-7-8
                                 (values[7] == 14 && values[0] == 2 && values[6] == 8));
    int triples = 0;
    bool quad = false, allEven = true;
    for (const auto& kv : counts) {
        if (kv.second >= 3) ++triples;
        if (kv.second == 4) quad = true;
        if (kv.second % 2 != 0) allEven = false;
    }
    // Tested from the highest specialPoints down, so a hand that fits several types gets the best
    // one. Four of a kind with two pairs also has even counts, yet returns kFourOfAKind for 5
    // points, not kFourPairs for 3.
    if (straight && oneSuit) return kStraightOneSuit;
    if (oneSuit) return kOneSuit;
    if (straight) return kEightStraight;
    if (quad) return kFourOfAKind;
    if (triples >= 2) return kTwoTriples;
    if (allEven) return kFourPairs;
    return kNoSpecial;
}

int specialPoints(int type) {
    switch (type) {
    case kFourPairs: return 3;
    case kTwoTriples: return 4;
    case kFourOfAKind: return 5;
    case kEightStraight: return 6;
    case kOneSuit: return 8;
    case kStraightOneSuit: return 10;
    default: return 0;
    }
}

Cards fullDeck() {
    Cards deck;
    // Each suit is a single bit, so card codes have gaps: the king of suit 4 is 0x4D. The deck
    // holds 52 cards.
    for (int suit : {1, 2, 4, 8})
        for (int point = 1; point <= 13; ++point) deck.push_back((suit << 4) | point);
    return deck;
}

void shuffle(Cards& deck, std::mt19937& rng) {
    // A Fisher-Yates shuffle from the end. The order depends only on the mt19937 output, which the
    // C++ standard fixes, whereas std::shuffle may differ between libraries for one seed. Decks of
    // zero or one card are left alone.
    for (size_t i = deck.size(); i > 1; --i) std::swap(deck[i - 1], deck[rng() % i]);
}

int rowType(const Cards& row) { return rules().check_poker(row); }

int compareRows(const Cards& a, const Cards& b) {
    // Asks in both directions, and a side wins only if the two answers agree; otherwise the rows
    // count as equal.
    int ab = rules().Compair_poker(a, b);
    int ba = rules().Compair_poker(b, a);
    if (ab == 1 && ba == 0) return 1;
    if (ba == 1 && ab == 0) return -1;
    return 0;
}

bool rowsInOrder(const Rows& r) {
    return rules().Compair_poker(r.row[0], r.row[1]) == 0 && rules().Compair_poker(r.row[0], r.row[2]) == 0 &&
           rules().Compair_poker(r.row[1], r.row[2]) == 0;
}

bool checkArrangement(const Cards& dealt, const Cards& submitted, Rows* out, std::string* why) {
    if (submitted.size() != 8) {
        *why = "eight cards expected, got " + std::to_string(submitted.size());
        return false;
    }
    // Sorted copies are compared, so order does not matter but a repeated, missing or foreign card
    // does. *out is written on success only, *why on failure only.
    std::vector<int> a, b;
    for (int c : dealt) a.push_back(c & 0xff);
    for (int c : submitted) b.push_back(c & 0xff);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    if (a != b) {
        *why = "cards differ from the deal";
        return false;
    }
    Rows r;
    // Positions 0 and 1 go to the first row, 2 to 4 to the middle and 5 to 7 to the last.
    for (size_t i = 0; i < 8; ++i) r.row[i < 2 ? 0 : i < 5 ? 1 : 2].push_back(submitted[i] & 0xff);
    if (!rowsInOrder(r)) {
        *why = "an earlier row beats a later one";
        return false;
    }
    *out = r;
    return true;
}

Rows autoArrange(const Cards& eight) {
    std::vector<std::pair<Score, Rows>> all = orderedSplits(eight);
    if (!all.empty()) return all.front().second;
    // No split in order (never seen): lowest cards first.
    std::vector<int> hand(eight.begin(), eight.end());
    rules().SortCardList(hand, static_cast<int>(hand.size()), false);
    Rows r;
    // Also reached when the hand is not eight cards, as orderedSplits then returns nothing; five
    // cards fill rows of 2, 3 and 0.
    for (size_t i = 0; i < hand.size(); ++i) r.row[i < 2 ? 0 : i < 5 ? 1 : 2].push_back(hand[i]);
    return r;
}

// Best first, and fewer than count when the hand has fewer valid splits. The first entry is the
// split autoArrange picks.
std::vector<Rows> suggestions(const Cards& eight, size_t count) {
    std::vector<Rows> out;
    for (const auto& s : orderedSplits(eight)) {
        if (out.size() >= count) break;
        out.push_back(s.second);
    }
    return out;
}

std::string cardText(int card) {
    static const char* const kPoints[] = {"?", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    int point = card & 15, suit = suitOf(card);
    // The limit on point keeps the index inside the 14-entry table. 0x4D reads as KH and 0x21 as
    // AC.
    if ((card & 0xff) == 0 || point > 13) return "??";
    char s = suit == 1 ? 'D' : suit == 2 ? 'C' : suit == 4 ? 'H' : suit == 8 ? 'S' : '?';
    return std::string(kPoints[point]) + s;
}

std::string cardsText(const Cards& cards) {
    std::string out;
    for (int c : cards) out += (out.empty() ? "" : " ") + cardText(c);
    return out;
}

}  // namespace demo
