// Card rules: row types, comparisons, sorting and the hint search, checked
// against tables and against independent brute-force counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Classes/CPokerLogic.h"

namespace {

using Row = std::vector<int>;

// Suits 1, 2, 4, 8 in the high nibble.
int c(int point, int suit = 1) { return (suit << 4) | point; }

// These are the point codes in the low nibble, not the ranking values. The Ace is stored as 1, so
// c(A) is 0x11 and c(K, 2) is 0x2D, and ranking an Ace above a King needs a conversion.
const int A = 1, J = 11, Q = 12, K = 13;

CPokerLogic& rules() { return *CPokerLogic::Instance(); }

// Prints the cards as decimal numbers for failure messages, so c(K, 2) appears as 45.
std::string show(const Row& r) {
    std::string s;
    for (int x : r) s += std::to_string(x) + " ";
    return s;
}

// The value comes from the low nibble: 1 becomes 14, 0 becomes 13 and the rest stay as they are.
// The suit plays no part, so c(14, 15), which is 254, gives 14, the same as an Ace.
TEST(CardValue, AceHighKingBelowFaceDownAsKing) {
    struct Case { int card; int value; } cases[] = {
        {c(A), 14}, {c(K), 13}, {0, 13}, {c(2, 8), 2}, {c(10, 4), 10}, {c(14, 15), 14}, {c(15, 2), 15},
    };
    for (auto& cs : cases) EXPECT_EQ(rules().GetCardLogicValue(cs.card), cs.value) << cs.card;
    EXPECT_EQ(CPokerLogic::Instance(), CPokerLogic::Instance());
}

// The results are 0 for no type, 1 high card, 2 pair, 3 straight, 4 flush, 5 straight flush and 6
// three of a kind. Two-card rows give only 1 or 2 here, so a suited 9 and 10 is a high card.
TEST(RowType, Table) {
    struct Case { const char* name; Row row; int type; };
    // The rows with 14 and 15 pin down the run rule. With the Ace at 14, A-2-3 has a gap of 11
    // between 3 and 14. The row 3, 4, 15 has the same gap of 11 but is no straight, while 13, 14,
    // 15 is an ordinary run.
    const Case cases[] = {
        {"empty", {}, 0},
        {"one card", {c(A)}, 0},
        {"four cards", {c(2), c(3), c(4), c(5)}, 0},
        {"four equal", {c(7, 1), c(7, 2), c(7, 4), c(7, 8)}, 0},
        {"two suited run", {c(9), c(10)}, 1},
        {"two equal", {c(9, 1), c(9, 2)}, 2},
        {"two Ace and face-down", {c(A), 0}, 1},
        {"King and face-down pair", {c(K), 0}, 2},
        {"high card", {c(2, 1), c(7, 2), c(K, 4)}, 1},
        {"pair first", {c(5, 1), c(5, 2), c(9, 1)}, 2},
        {"pair split", {c(5, 1), c(9, 1), c(5, 2)}, 2},
        {"straight", {c(6, 1), c(4, 2), c(5, 1)}, 3},
        {"K-A-2", {c(K, 1), c(A, 2), c(2, 4)}, 1},
        {"K-A-2 suited", {c(K), c(A), c(2)}, 4},
        {"flush", {c(2, 4), c(9, 4), c(J, 4)}, 4},
        {"straight flush", {c(9, 8), c(10, 8), c(J, 8)}, 5},
        {"three of a kind", {c(Q, 1), c(Q, 2), c(Q, 8)}, 6},
        {"gap of 11 not A-2-3", {c(3, 1), c(4, 2), c(15, 4)}, 1},
        {"run through the extra kinds", {c(K, 1), c(14, 2), c(15, 4)}, 3},
    };
    for (auto& cs : cases) EXPECT_EQ(rules().check_poker(cs.row), cs.type) << cs.name;

    // A-2-3 and Q-K-A are straights in any order, straight flushes when suited.
    for (auto base : {Row{c(A, 1), c(2, 2), c(3, 4)}, Row{c(Q, 1), c(K, 2), c(A, 4)}}) {
        Row r = base;
        // next_permutation stops after the highest order, so the row must start sorted for all six
        // orders to be visited.
        std::sort(r.begin(), r.end());
        do {
            EXPECT_EQ(rules().check_poker(r), 3) << show(r);
            // The mask keeps the point and drops the suit, and every card then gets suit 2. The
            // row 17, 34, 67 becomes 33, 34, 35, which must be a straight flush in the same order.
            Row suited = {c(r[0] & 15, 2), c(r[1] & 15, 2), c(r[2] & 15, 2)};
            EXPECT_EQ(rules().check_poker(suited), 5) << show(suited);
        } while (std::next_permutation(r.begin(), r.end()));
    }
}

// A result of 1 does not mean strictly better. Equal straights give 1 both ways, while equal pairs
// and equal top cards give 0 both ways. Rows of a length other than two or three also give 1 both
// ways, whatever the other row is.
TEST(RowCompare, Table) {
    struct Case { const char* name; Row a; Row b; int ab; int ba; };
    const Row high = {c(2, 1), c(7, 2), c(K, 4)};
    const Row pair = {c(5, 1), c(5, 2), c(9, 1)};
    const Row straight = {c(4, 1), c(5, 2), c(6, 1)};
    const Row flush = {c(2, 4), c(9, 4), c(J, 4)};
    const Row sflush = {c(3, 8), c(4, 8), c(5, 8)};
    const Row trips = {c(2, 1), c(2, 2), c(2, 8)};
    // Pairs are decided by the paired value, and high cards and flushes by the top card alone, so
    // K-3-2 and K-Q-9 tie. Among straights A-2-3 is the lowest and Q-K-A beats J-Q-K.
    const Case cases[] = {
        {"pair over high card", pair, high, 1, 0},
        {"straight over pair", straight, pair, 1, 0},
        {"flush over straight", flush, straight, 1, 0},
        {"straight flush over flush", sflush, flush, 1, 0},
        {"three of a kind over straight flush", trips, sflush, 1, 0},
        {"equal pairs, kickers ignored", {c(5, 4), c(5, 8), c(A, 1)}, pair, 0, 0},
        {"higher pair", {c(6, 1), c(6, 2), c(2, 1)}, pair, 1, 0},
        {"two-card pair against three-card pair, equal", {c(7, 1), c(7, 2)}, {c(7, 4), c(7, 8), c(K, 1)}, 0, 0},
        {"two-card pair against three-card pair", {c(8, 1), c(8, 2)}, {c(7, 4), c(7, 8), c(A, 1)}, 1, 0},
        {"equal straights", {c(6, 2), c(4, 4), c(5, 8)}, straight, 1, 1},
        {"higher straight", {c(7, 2), c(5, 4), c(6, 8)}, straight, 1, 0},
        {"A-2-3 lowest", {c(A, 1), c(2, 2), c(3, 4)}, {c(2, 1), c(3, 2), c(4, 4)}, 0, 1},
        {"A-2-3 lowest, Ace passed first", {c(3, 1), c(A, 2), c(2, 4)}, {c(4, 1), c(3, 2), c(2, 4)}, 0, 1},
        {"A-2-3 orders equal", {c(A, 1), c(2, 2), c(3, 4)}, {c(2, 1), c(3, 2), c(A, 4)}, 1, 1},
        {"Q-K-A over 8-9-10", {c(A, 1), c(Q, 2), c(K, 4)}, {c(8, 1), c(9, 2), c(10, 4)}, 1, 0},
        {"Q-K-A over J-Q-K, Ace last", {c(Q, 1), c(K, 2), c(A, 4)}, {c(J, 1), c(Q, 2), c(K, 4)}, 1, 0},
        {"Q-K-A straight flush over J-Q-K", {c(K, 2), c(A, 2), c(Q, 2)}, {c(J, 4), c(Q, 4), c(K, 4)}, 1, 0},
        {"K-A-2 is high card with an Ace on top", {c(K, 1), c(A, 2), c(2, 4)}, {c(K, 2), c(Q, 4), c(3, 1)}, 1, 0},
        {"high cards, equal top", {c(K, 1), c(3, 2), c(2, 4)}, {c(K, 2), c(Q, 4), c(9, 1)}, 0, 0},
        {"two high cards against three, top decides", {c(5, 1), c(4, 2)}, {c(K, 1), c(6, 2), c(2, 4)}, 0, 1},
        {"three high cards against two, top not middle", {c(K, 1), c(3, 2), c(2, 4)}, {c(Q, 1), c(4, 2)}, 1, 0},
        {"two Ace-high against three King-high", {c(A, 1), c(5, 2)}, {c(K, 1), c(Q, 2), c(3, 4)}, 1, 0},
        {"flushes, equal top", {c(2, 4), c(9, 4), c(J, 4)}, {c(3, 2), c(10, 2), c(J, 2)}, 0, 0},
        {"higher three of a kind", {c(A, 1), c(A, 2), c(A, 4)}, {c(K, 1), c(K, 2), c(K, 4)}, 1, 0},
        {"empty row", {}, high, 1, 1},
        {"one-card row", {c(A)}, trips, 1, 1},
        {"both one card", {c(2)}, {c(A)}, 1, 1},
        {"four-card row", {c(2), c(3), c(4), c(9, 2)}, high, 1, 1},
        {"four-card row against a pair", {c(A, 1), c(A, 2), c(A, 4), c(A, 8)}, {c(2, 1), c(2, 2)}, 1, 1},
    };
    for (auto& cs : cases) {
        // Both directions are checked because one call cannot tell a win from a tie: a straight
        // gives 1 against a lower straight and also against an equal one.
        EXPECT_EQ(rules().Compair_poker(cs.a, cs.b), cs.ab) << cs.name << " (a, b)";
        EXPECT_EQ(rules().Compair_poker(cs.b, cs.a), cs.ba) << cs.name << " (b, a)";
    }
}

// Independent classification of a three-card row of a 52-card deck.
int bruteType(int x, int y, int z) {
    int r[3] = {x & 15, y & 15, z & 15};
    unsigned mask = 0;
    std::set<int> ranks;
    for (int& v : r) {
        // The Ace is counted as 14 before it enters the set and the mask, so Q-K-A forms an
        // unbroken run of bits 12, 13 and 14.
        if (v == 1) v = 14;
        ranks.insert(v);
        mask |= 1u << v;
    }
    // The number of different ranks settles three of a kind and pairs first. Past these two lines
    // the ranks are distinct, so the mask has exactly three bits set.
    if (ranks.size() == 1) return 6;
    if (ranks.size() == 2) return 2;
    // A-2-3 is tested by itself, because its bits 14, 2 and 3 do not touch.
    bool run = mask == ((1u << 14) | (1u << 2) | (1u << 3));
    // 7u << lo sets the bits lo, lo + 1 and lo + 2. The last start is 12, for Q-K-A, so K-A-2 is
    // not a run.
    for (int lo = 2; lo <= 12; ++lo) run = run || mask == (7u << lo);
    bool suited = (x >> 4) == (y >> 4) && (y >> 4) == (z >> 4);
    if (run) return suited ? 5 : 3;
    return suited ? 4 : 1;
}

// The deck is built suit by suit, from Ace to King. The nine-card test below relies on this order:
// its first nine cards are Ace to 9 of suit 1.
std::vector<int> fullDeck() {
    std::vector<int> deck;
    for (int s : {1, 2, 4, 8})
        for (int p = 1; p <= 13; ++p) deck.push_back(c(p, s));
    return deck;
}

TEST(RowType, AllThreeCardRowsOfADeck) {
    const std::vector<int> deck = fullDeck();
    std::array<int, 7> counts{};
    int total = 0;
    // The indexes rise, i < j < k, so each set of three cards is tried once: 52 * 51 * 50 / 6 =
    // 22100.
    for (size_t i = 0; i < deck.size(); ++i)
        for (size_t j = i + 1; j < deck.size(); ++j)
            for (size_t k = j + 1; k < deck.size(); ++k) {
                int t = rules().check_poker({deck[i], deck[j], deck[k]});
                // The assertion comes before the count. bruteType gives 1 to 6, so a result that
                // gets past it is a valid index into the seven counters.
                ASSERT_EQ(t, bruteType(deck[i], deck[j], deck[k])) << deck[i] << " " << deck[j] << " " << deck[k];
                ++counts[t];
                ++total;
            }
    EXPECT_EQ(total, 22100);
    EXPECT_EQ(counts[0], 0);
    // The totals follow from counting. Flushes are 4 * 286 - 48 = 1096, straights 12 * 64 - 48 =
    // 720, pairs 13 * 6 * 48 = 3744 and three of a kind 13 * 4 = 52. With the 48 straight flushes
    // removed too, 16440 high cards are left.
    EXPECT_EQ(counts[1], 16440);
    EXPECT_EQ(counts[2], 3744);
    EXPECT_EQ(counts[3], 720);
    EXPECT_EQ(counts[4], 1096);
    EXPECT_EQ(counts[5], 48);
    EXPECT_EQ(counts[6], 52);
}

// Multiplying before dividing keeps each step a whole number: choose(4, 3) goes 4, 6, 4. With too
// few cards the result is 0, so the sums below need no special case.
int choose(int n, int k) {
    if (n < k) return 0;
    int r = 1;
    for (int i = 0; i < k; ++i) r = r * (n - i) / (i + 1);
    return r;
}

// Unlike GetCardLogicValue, a face-down card stays 0 here. Hands from the deck hold none, and the
// reference sort maps it to 13 itself.
int rankOf(int card) { return (card & 15) == 1 ? 14 : (card & 15); }

TEST(HintSearch, RandomHandsMatchClosedFormCounts) {
    // The seed is fixed so that a failing hand can be met again on the next run.
    std::mt19937 rng(20261227);
    std::vector<int> deck = fullDeck();
    const int suits[] = {1, 2, 4, 8};
    for (int round = 0; round < 1500; ++round) {
        std::shuffle(deck.begin(), deck.end(), rng);
        const Row hand(deck.begin(), deck.begin() + 8);

        // These count the hand's cards by rank, by suit and by both. The suits are the values 1,
        // 2, 4 and 8, used directly as indexes, so sixteen places cover them.
        int m[16] = {}, ns[16] = {}, mvs[16][16] = {};
        for (int x : hand) {
            ++m[rankOf(x)];
            ++ns[x >> 4];
            ++mvs[rankOf(x)][x >> 4];
        }
        int expected[7] = {};
        for (int v = 2; v <= 14; ++v) {
            expected[6] += choose(m[v], 3);
            // A pair pattern is two equal cards plus a third of another rank. Three Kings in the
            // hand give 3 pairs times 5 other cards, 15 patterns.
            expected[2] += choose(m[v], 2) * (8 - m[v]);
        }
        std::vector<std::array<int, 3>> runs = {{14, 2, 3}};
        for (int lo = 2; lo <= 12; ++lo) runs.push_back({lo, lo + 1, lo + 2});
        int straights = 0, sflush = 0;
        for (auto& r : runs) {
            // Any card of the first rank can join any of the second and third, so the counts are
            // multiplied. With two 5s, one 6 and two 7s there are 4 straights.
            straights += m[r[0]] * m[r[1]] * m[r[2]];
            for (int s : suits) sflush += mvs[r[0]][s] * mvs[r[1]][s] * mvs[r[2]][s];
        }
        expected[5] = sflush;
        // The products and the suit counts both include straight flushes, so sflush is taken off
        // the straights here and off the flushes below.
        expected[3] = straights - sflush;
        for (int s : suits) expected[4] += choose(ns[s], 3);
        expected[4] -= sflush;
        // Eight cards hold choose(8, 3) = 56 sets of three. Each has exactly one type, so high
        // cards are what remains.
        expected[1] = 56 - expected[2] - expected[3] - expected[4] - expected[5] - expected[6];

        auto found = rules().isExistType(hand);
        for (int t = 1; t <= 6; ++t) {
            // count() is asked first because found[t] would insert an empty list for an absent
            // type, and the checks for empty entries below would then fail.
            int got = found.count(t) ? static_cast<int>(found[t].size()) : 0;
            ASSERT_EQ(got, expected[t]) << "type " << t << " hand " << show(hand);
            if (expected[t] == 0) {
                EXPECT_EQ(found.count(t), 0u) << "empty entry for type " << t;
            }
        }
        EXPECT_EQ(found.count(0), 0u);

        // Every pair pattern is two equal cards, each pair once per odd card.
        std::map<std::pair<int, int>, int> pairSeen;
        for (auto& p : found[2]) {
            ASSERT_EQ(p.size(), 2u);
            ASSERT_EQ(rankOf(p[0]), rankOf(p[1]));
            // The two cards are put in a fixed order for the key, since the search may give the
            // same pair as (j, k) or (k, j).
            ++pairSeen[{std::min(p[0], p[1]), std::max(p[0], p[1])}];
        }
        // A pair is found once for each card of another rank. With three cards of its rank in the
        // hand, each of the three pairs is seen 5 times.
        for (auto& [cards, times] : pairSeen) EXPECT_EQ(times, 8 - m[rankOf(cards.first)]);

        // The one-type searches give the same patterns as the full search.
        for (int t = 2; t <= 6; ++t) EXPECT_EQ(rules().isExistPockerType(hand, t), found[t]) << t;
    }
}

TEST(HintSearch, PatternOrderAndCardOrder) {
    // 9 5 5 pairs at (j, k) and gives (k, j); 5 5 10 pairs at (i, j).
    const Row hand = {c(9, 1), c(5, 1), c(5, 2), c(10, 1)};
    auto found = rules().isExistType(hand);
    // The four sets of three cards give these lists. 9, 5, 10 of suit 1 is a flush, the same with
    // the other 5 is a high card, and the two sets holding both 5s give the pair once in each
    // order.
    std::map<int, AllpockerType> expected = {
        {1, {{hand[0], hand[2], hand[3]}}},
        {2, {{hand[2], hand[1]}, {hand[1], hand[2]}}},
        {4, {{hand[0], hand[1], hand[3]}}},
    };
    EXPECT_EQ(found, expected);

    const Row pairIk = {c(5, 1), c(9, 1), c(5, 2)};
    EXPECT_EQ(rules().isExistduizi(pairIk), (AllpockerType{{pairIk[0], pairIk[2]}}));
    // The one-type search gives nothing for type 1, although the full search above does list a
    // high card for this hand.
    EXPECT_TRUE(rules().isExistPockerType(hand, 1).empty());
    EXPECT_TRUE(rules().isExistPockerType(hand, 7).empty());
    EXPECT_TRUE(rules().isExistType({c(2), c(3)}).empty());
}

// The two 9s are the only equal cards, and each of the other six cards completes a set with them.
// The duplicates are kept, and the set comparison ignores the order within a pair.
TEST(HintSearch, OneOnlyPairYieldsItSixTimes) {
    const Row hand = {c(2, 1), c(4, 2), c(7, 4), c(9, 8), c(J, 1), c(K, 2), c(9, 2), c(A, 4)};
    auto pairs = rules().isExistduizi(hand);
    ASSERT_EQ(pairs.size(), 6u);
    for (auto& p : pairs) EXPECT_EQ(std::set<int>(p.begin(), p.end()), (std::set<int>{c(9, 8), c(9, 2)}));
}

// The expected order: by logic value, ties by the byte in the other direction.
std::vector<uint8_t> referenceSort(std::vector<uint8_t> v, bool descending) {
    // Any byte with a low nibble of 0 counts as 13, whatever its high nibble, so 0x10 ties with a
    // King.
    auto value = [](uint8_t b) { return rankOf(b) == 0 ? 13 : rankOf(b); };
    std::sort(v.begin(), v.end(), [&](uint8_t x, uint8_t y) {
        if (value(x) != value(y)) return descending ? value(x) > value(y) : value(x) < value(y);
        // The tie rule turns round with the direction, so the ascending order is the exact reverse
        // of the descending one. Only identical bytes compare equal, so an unstable sort still
        // gives one result.
        return descending ? x < y : x > y;
    });
    return v;
}

TEST(Sorting, MatchesComparatorSortOnValueAndByte) {
    std::mt19937 rng(7);
    // Bytes are drawn from the whole range, so points 0, 14 and 15 and odd suits occur. Lengths
    // run from 0 to 8, with the empty list included.
    std::uniform_int_distribution<int> byte(0, 255), len(0, 8);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> cards(len(rng));
        for (auto& b : cards) b = static_cast<uint8_t>(byte(rng));
        for (bool desc : {true, false}) {
            std::vector<uint8_t> arr = cards;
            rules().SortCardList(arr.data(), static_cast<uint8_t>(arr.size()), desc);
            ASSERT_EQ(arr, referenceSort(cards, desc)) << "array form, descending " << desc;

            // List form: ints whose high bits are dropped.
            Row list;
            // 0x300 sets bits above the low byte. The sorted list must equal the plain bytes, so
            // the list form has to drop those bits and not just ignore them when comparing.
            for (auto b : cards) list.push_back(b | 0x300);
            rules().SortCardList(list, static_cast<int>(list.size()), desc);
            ASSERT_EQ(list, Row(arr.begin(), arr.end())) << "list form, descending " << desc;
        }
    }
}

TEST(Sorting, TiesAndCounts) {
    uint8_t tie[] = {0x2D, 0x1D, 0x00, 0x81};  // two Kings, a face-down card (13), an Ace
    // The three cards worth 13 are ordered by byte alone: 0x00, 0x1D, 0x2D after the Ace when
    // descending, and the full reverse when ascending.
    rules().SortCardList(tie, 4, true);
    EXPECT_EQ(std::vector<uint8_t>(tie, tie + 4), (std::vector<uint8_t>{0x81, 0x00, 0x1D, 0x2D}));
    rules().SortCardList(tie, 4, false);
    EXPECT_EQ(std::vector<uint8_t>(tie, tie + 4), (std::vector<uint8_t>{0x2D, 0x1D, 0x00, 0x81}));

    // A count below the length keeps only the first cards.
    Row list = {c(9), c(3), c(A), c(2), c(K)};
    // The cut comes before the sort: 9, 3 and Ace are kept, and the 2 and the King are dropped
    // even though the 2 is the lowest card.
    rules().SortCardList(list, 3, false);
    EXPECT_EQ(list, (Row{c(3), c(9), c(A)}));
    Row none = {c(9), c(3)};
    rules().SortCardList(none, 0, true);
    EXPECT_TRUE(none.empty());
    // Ace low when sorting by point.
    uint8_t byPoint[] = {static_cast<uint8_t>(c(A)), static_cast<uint8_t>(c(K)), static_cast<uint8_t>(c(2))};
    // The sort uses the raw point, so the Ace counts as 1 and ends last in descending order, after
    // the 2.
    rules().SortCardByValue(byPoint, 3, true);
    EXPECT_EQ(std::vector<uint8_t>(byPoint, byPoint + 3), (std::vector<uint8_t>{0x1D, 0x12, 0x11}));
}

TEST(OversizedInput, DefinedOutcomesWithoutOverrun) {
    // Array sort of more than 8 cards: the whole count is sorted in place.
    std::vector<uint8_t> many;
    // 37 is odd, so its multiples modulo 256 do not repeat within 40 steps and the cards are all
    // different.
    for (int i = 0; i < 40; ++i) many.push_back(static_cast<uint8_t>((i * 37) & 255));
    std::vector<uint8_t> arr = many;
    rules().SortCardList(arr.data(), static_cast<uint8_t>(arr.size()), true);
    EXPECT_EQ(arr, referenceSort(many, true));
    std::vector<uint8_t> full(255);
    for (int i = 0; i < 255; ++i) full[i] = static_cast<uint8_t>(254 - i);
    rules().SortCardByValue(full.data(), 255, false);
    // 255 is the largest count a uint8_t can carry. Only the order of the points is checked, so
    // cards with equal points may stand in any order.
    EXPECT_TRUE(std::is_sorted(full.begin(), full.end(), [](uint8_t x, uint8_t y) { return (x & 15) < (y & 15); }));

    // List sort with a count above the length, or negative.
    Row list = {c(9), c(3), c(A)};
    // A count of 20 is treated as the list's length of 3, while a negative count empties the list
    // as 0 does.
    rules().SortCardList(list, 20, true);
    EXPECT_EQ(list, (Row{c(A), c(9), c(3)}));
    Row neg = {c(9), c(3)};
    rules().SortCardList(neg, -1, true);
    EXPECT_TRUE(neg.empty());

    // A nine-card hand: no hints; a long list still sorts.
    Row nine = fullDeck();
    // Nine suited cards hold many flushes and runs, so the empty result comes from the size limit
    // and not from a lack of patterns.
    nine.resize(9);
    EXPECT_TRUE(rules().isExistType(nine).empty());
    EXPECT_TRUE(rules().isExistSanTiao(nine).empty());
    Row nineSorted = nine;
    rules().SortCardList(nineSorted, 9, false);
    EXPECT_EQ(nineSorted.size(), 9u);

    // Other games' helpers refuse more than 8 cards.
    uint8_t ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    uint8_t rm[1] = {3};
    // The 3 to be removed is in the list, so the 0 result and the unchanged ten[2] come from the
    // count of 10.
    EXPECT_EQ(rules().RemoveCard(rm, 1, ten, 10), 0);
    EXPECT_EQ(ten[2], 3);
    tagAnalyseResult a;
    // The field is set to 9 beforehand so that the 0 afterwards shows that the refused call still
    // clears the result.
    a.cbSignedCount = 9;
    rules().AnalysebCardData(ten, 10, a);
    EXPECT_EQ(a.cbSignedCount, 0);
    EXPECT_EQ(rules().GetLastCardType(ten, 10), 0);
}

std::vector<uint8_t> bytes(std::initializer_list<int> cards) {
    std::vector<uint8_t> v;
    for (int x : cards) v.push_back(static_cast<uint8_t>(x));
    return v;
}

TEST(OtherGames, RemoveCard) {
    auto list = bytes({c(5), c(9), c(5, 2), 0, c(K), 0});
    auto rm = bytes({c(5, 2), 0, 0});
    // The cards to remove come first, then the list. Both face-down cards and the 5 of suit 2 go,
    // and the three left move to the front in their old order. The caller's vector keeps its size,
    // so only the first three are compared.
    EXPECT_EQ(rules().RemoveCard(rm.data(), 3, list.data(), 6), 1);
    EXPECT_EQ(std::vector<uint8_t>(list.begin(), list.begin() + 3), bytes({c(5), c(9), c(K)}));

    // Not every card found: the list is untouched.
    auto keep = bytes({c(5), c(9), 0});
    auto twice = bytes({0, 0});
    // Two face-down cards are asked for and one is present. Removal is all or nothing, so even the
    // one that was found stays.
    EXPECT_EQ(rules().RemoveCard(twice.data(), 2, keep.data(), 3), 0);
    EXPECT_EQ(keep, bytes({c(5), c(9), 0}));
    EXPECT_EQ(rules().CompareCard(c(A), c(K)), 1);
    EXPECT_EQ(rules().CompareCard(c(K), c(A)), 0);
    // The result is 1 only for a strictly higher value, and the suits do not break the tie.
    EXPECT_EQ(rules().CompareCard(c(K, 1), c(K, 2)), 0);
}

TEST(OtherGames, LinksShapesAndSearches) {
    struct Link { std::vector<uint8_t> cards; int step; int result; };
    // The step is the number of equal cards per rank, and the ranks must fall by one from group to
    // group. An Ace may start a link as 14 but a 15 may not, and a step of 0 gives 0.
    const Link links[] = {
        {bytes({c(7, 1), c(7, 2), c(7, 4), c(6, 1), c(6, 2), c(6, 4)}), 3, 1},
        {bytes({c(7, 1), c(7, 2), c(7, 4), c(5, 1), c(5, 2), c(5, 4)}), 3, 0},
        {bytes({c(A), c(K), c(Q)}), 1, 1},
        {bytes({c(15), c(A), c(K)}), 1, 0},
        {bytes({c(7), c(6), c(5), c(4)}), 3, 0},
        {bytes({c(7), c(6)}), 0, 0},
    };
    for (auto& l : links)
        EXPECT_EQ(rules().IsStructureLink(l.cards.data(), static_cast<uint8_t>(l.cards.size()), static_cast<uint8_t>(l.step)),
                  l.result);

    auto hand = bytes({c(2, 1), c(K, 1), c(5, 2), c(K, 2), c(K, 4), c(9, 8), c(2, 4), c(5, 1)});
    tagAnalyseResult a;
    // The hand goes in unsorted. The counts are of groups, not cards: three Kings make one triple,
    // and the 5s and 2s make two doubles. The card arrays are flat, highest rank first and the
    // lower suit byte first within a rank.
    rules().AnalysebCardData(hand.data(), 8, a);
    EXPECT_EQ(a.cbFourCount, 0);
    EXPECT_EQ(a.cbThreeCount, 1);
    EXPECT_EQ(a.cbDoubleCount, 2);
    EXPECT_EQ(a.cbSignedCount, 1);
    EXPECT_EQ(std::vector<uint8_t>(a.cbThreeCardData, a.cbThreeCardData + 3), bytes({c(K, 1), c(K, 2), c(K, 4)}));
    EXPECT_EQ(std::vector<uint8_t>(a.cbDoubleCardData, a.cbDoubleCardData + 4),
              bytes({c(5, 1), c(5, 2), c(2, 1), c(2, 4)}));
    EXPECT_EQ(a.cbSignedCardData[0], c(9, 8));

    struct Shape { std::vector<uint8_t> cards; int type; };
    // The type depends on the card count as well as the groups. Four 7s with one card are 103,
    // with two cards 102, and alone they are nothing. Two triples count only when their ranks are
    // neighbours.
    const Shape shapes[] = {
        {bytes({c(7, 1), c(7, 2), c(7, 4)}), 100},
        {bytes({c(7, 1), c(3, 2), c(7, 2), c(7, 4)}), 101},
        {bytes({c(7, 1), c(7, 2), c(7, 4), c(6, 1), c(6, 2), c(6, 4)}), 104},
        {bytes({c(7, 1), c(7, 2), c(7, 4), c(6, 1), c(6, 2), c(6, 4), c(2)}), 104},
        {bytes({c(7, 1), c(7, 2), c(7, 4), c(7, 8), c(2)}), 103},
        {bytes({c(7, 1), c(7, 2), c(7, 4), c(7, 8), c(2), c(3)}), 102},
        {bytes({c(7, 1), c(7, 2), c(7, 4), c(5, 1), c(5, 2), c(5, 4)}), 0},
        {bytes({c(7, 1), c(7, 2)}), 0},
        {bytes({c(7, 1), c(7, 2), c(7, 4), c(7, 8)}), 0},
    };
    for (auto& s : shapes) {
        EXPECT_EQ(rules().GetLastCardType(s.cards.data(), static_cast<uint8_t>(s.cards.size())), s.type)
            << s.cards.size() << " cards";
        // IsFinalHand must agree with GetLastCardType: any type other than 0 makes it 1.
        EXPECT_EQ(rules().IsFinalHand(s.cards.data(), static_cast<uint8_t>(s.cards.size())), s.type ? 1 : 0);
    }

    auto run = bytes({c(8, 2), c(3, 1), c(5, 2), c(4, 4), c(6, 1), c(5, 8), c(7, 1)});
    tagOutCardResult out;
    // The two end cards are the ones passed in, not the 8 and 3 of other suits in the hand. Only
    // the ranks between come from the hand, and of its two 5s the one of suit 2 is taken.
    EXPECT_EQ(rules().SearchLinkCard(run.data(), 7, c(8, 4), c(3, 8), out), 1);
    EXPECT_EQ(std::vector<uint8_t>(out.cbResultCard, out.cbResultCard + out.cbCardCount),
              bytes({c(8, 4), c(7, 1), c(6, 1), c(5, 2), c(4, 4), c(3, 8)}));
    // From 3 to 6 is four cards, which is too short. The same result object is reused after a
    // success, so the count of 0 shows that a failed search clears it.
    EXPECT_EQ(rules().SearchLinkCard(run.data(), 7, c(3), c(6), out), 0);  // too close
    EXPECT_EQ(out.cbCardCount, 0);
    EXPECT_EQ(rules().SearchLinkCard(run.data(), 7, c(3), c(10), out), 0);  // 9 missing
    EXPECT_EQ(out.cbCardCount, 0);
    EXPECT_EQ(rules().SearchLinkCard(run.data(), 7, c(3), c(15), out), 0);
    // The widest span: Ace down to 2 collects 13 cards.
    std::vector<uint8_t> deck;
    for (int p = 1; p <= 13; ++p) deck.push_back(static_cast<uint8_t>(c(p)));
    // The Ace counts as 14 here, so the ranks 14 down to 2 make 13 cards.
    EXPECT_EQ(rules().SearchLinkCard(deck.data(), 13, c(A), c(2), out), 1);
    EXPECT_EQ(out.cbCardCount, 13);

    auto held = bytes({c(3), c(K), c(9), c(5)});
    auto want = bytes({c(3, 2), c(9, 4)});
    auto missing = bytes({c(9), c(2)});
    // Cards match by point and not by suit, so the 3 of suit 2 is found through the 3 of suit 1.
    // Looking for four cards among two gives 0.
    EXPECT_EQ(rules().IsExist(held.data(), 4, want.data(), 2), 1);
    EXPECT_EQ(rules().IsExist(held.data(), 4, missing.data(), 2), 0);
    EXPECT_EQ(rules().IsExist(want.data(), 2, held.data(), 4), 0);
    // The held cards must keep their order, so the search may not leave the caller's array sorted.
    EXPECT_EQ(held, bytes({c(3), c(K), c(9), c(5)}));

    auto row = bytes({c(4), c(5), c(6)});
    // The byte form gives the same type number as check_poker for a suited 4-5-6. With a count of
    // 2 it gives 0, where check_poker would give 1.
    EXPECT_EQ(rules().analyseCards(row.data(), 3), 5);
    EXPECT_EQ(rules().analyseCards(row.data(), 2), 0);
}

}  // namespace
