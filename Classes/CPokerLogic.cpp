/*
 * Ranks rows of two or three cards and finds the pairs, straights, flushes and triples that a hand
 * can form. A card is a byte with the suit in the high four bits and the point in the low four,
 * and GetCardLogicValue turns the point into the Ace-high value that most comparisons use. rowType
 * classifies one row and Compair_poker orders two; searchPatterns applies the same threeType to
 * the three-card combinations of a hand, so hints and checks agree. The byte-array methods sort,
 * remove and group cards, and grouping relies on sorting first. The methods share no changing
 * state, so calls can come in any order.
 */
#include "Classes/CPokerLogic.h"

#include <algorithm>
#include <cstdio>

namespace {

// The rules stay free of the engine, so their few log lines go to stderr.
void logLine(const char* what, long long n) {
    std::fprintf(stderr, "CPokerLogic: %s (%lld)\n", what, n);
}

// Masked to one byte first, because cards also come as ints: 0x12D gives suit 2.
int suitOf(int card) { return (card & 255) >> 4; }

// Ascending order of up to three values.
void sortSmall(int v[], int n) {
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && v[j - 1] > v[j]; --j) std::swap(v[j - 1], v[j]);
}

// Logic values of a row of two or three cards, ascending; a two-card row
// has 0 in its third place.
struct RowValues {
    int n = 0;
    int v[3] = {0, 0, 0};
    // Needs n of at least 1, as n - 1 is the index.
    int top() const { return v[n - 1]; }
};

// n must not exceed 3, the size of v; rowType and Compair_poker check the length before they call
// this.
RowValues valuesOf(const CPokerLogic& logic, const int row[], size_t n) {
    RowValues r;
    r.n = static_cast<int>(n);
    for (size_t i = 0; i < n; ++i) r.v[i] = logic.GetCardLogicValue(static_cast<uint8_t>(row[i] & 255));
    sortSmall(r.v, r.n);
    return r;
}

// Type of a three-card row from its ascending logic values.
int threeType(const int v[3], bool oneSuit) {
    // Counts equal neighbours, which is enough once the values are sorted: 7-7-7 gives 2, 7-7-9
    // gives 1 and 5-7-9 gives 0. Pairs and triples are settled before the suit is looked at, so a
    // pair in one suit is still a pair.
    int zeros = (v[0] == v[1]) + (v[1] == v[2]);
    if (zeros == 2) return kRowThreeOfAKind;
    if (zeros == 1) return kRowPair;
    // Consecutive values, or A-2-3 with the Ace low; K-A-2 is no straight.
    bool straight = (v[1] - v[0] == 1 && v[2] - v[1] == 1) || (v[0] == 2 && v[1] == 3 && v[2] == 14);
    if (straight) return oneSuit ? kRowStraightFlush : kRowStraight;
    return oneSuit ? kRowFlush : kRowHighCard;
}

}  // namespace

CPokerLogic* CPokerLogic::Instance() {
    static CPokerLogic instance;
    return &instance;
}

// Point 1 becomes 14 and so ranks above a King's 13. Point 0 becomes 13, and the other points stay
// as they are.
int CPokerLogic::GetCardLogicValue(uint8_t card) const {
    int p = card & 15;
    return (p == 0 || p == 1) ? p + 13 : p;
}

// A bubble sort that swaps cards and keys together, so that keys[j] keeps belonging to cards[j].
// Equal keys are ordered by the card byte against the sort direction: ascending turns 0x12, 0x32
// into 0x32, 0x12, and descending puts 0x12 first.
void CPokerLogic::sortByKeys(uint8_t cards[], uint8_t keys[], int count, bool descending) {
    for (int pass = 0; pass + 1 < count; ++pass) {
        bool swapped = false;
        // Each pass carries its last card in order to the end, so the next pass can stop one place
        // earlier; a pass without a swap ends the sort.
        int last = count - 1 - pass;
        for (int j = 0; j < last; ++j) {
            bool swap;
            if (descending)
                swap = keys[j] < keys[j + 1] || (keys[j] == keys[j + 1] && cards[j + 1] < cards[j]);
            else
                swap = keys[j] > keys[j + 1] || (keys[j] == keys[j + 1] && cards[j] < cards[j + 1]);
            if (swap) {
                std::swap(cards[j], cards[j + 1]);
                std::swap(keys[j], keys[j + 1]);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
}

void CPokerLogic::SortCardList(uint8_t cards[], uint8_t count, bool descending) const {
    if (count == 0 || cards == nullptr) return;
    uint8_t keys[kMaxCardBuffer];
    for (int i = 0; i < count; ++i) keys[i] = static_cast<uint8_t>(GetCardLogicValue(cards[i]));
    sortByKeys(cards, keys, count, descending);
}

// The list is replaced by the sorted part: cards beyond count are dropped, and the rest are
// reduced to their low byte. A count of 3 on a list of 5 leaves 3 cards, and a negative count
// leaves none.
void CPokerLogic::SortCardList(std::vector<int>& cards, int count, bool descending) const {
    if (count < 0) count = 0;
    if (static_cast<size_t>(count) > cards.size()) {
        logLine("sort count above list length", count);
        count = static_cast<int>(cards.size());
    }
    std::vector<uint8_t> bytes(count), keys(count);
    for (int i = 0; i < count; ++i) {
        bytes[i] = static_cast<uint8_t>(cards[i] & 255);
        keys[i] = static_cast<uint8_t>(GetCardLogicValue(bytes[i]));
    }
    sortByKeys(bytes.data(), keys.data(), count, descending);
    cards.assign(bytes.begin(), bytes.end());
}

// Rows of other lengths have no type. With two cards the suits play no part: the row is a pair or
// a high card.
int CPokerLogic::rowType(const int row[], size_t n) const {
    if (n != 2 && n != 3) return kRowNone;

    const RowValues r = valuesOf(*this, row, n);
    const int* v = r.v;

    if (n == 2) return v[0] == v[1] ? kRowPair : kRowHighCard;
    return threeType(v, suitOf(row[0]) == suitOf(row[1]) && suitOf(row[1]) == suitOf(row[2]));
}

int CPokerLogic::check_poker(std::vector<int> row) const { return rowType(row.data(), row.size()); }

// Gives 1 when a ranks above b. Rows of different types are decided by the numeric order of the
// type constants, so renumbering those would change the ranking.
int CPokerLogic::Compair_poker(std::vector<int> a, std::vector<int> b) const {
    // Rows the table never submits: the arrangement is refused.
    if (a.size() < 2 || b.size() < 2) return 1;
    if (a.size() > static_cast<size_t>(kMaxRowCards) || b.size() > static_cast<size_t>(kMaxRowCards)) {
        logLine("row of more than three cards compared", static_cast<long long>(std::max(a.size(), b.size())));
        return 1;
    }

    int ta = rowType(a.data(), a.size());
    int tb = rowType(b.data(), b.size());
    if (ta != tb) return ta > tb ? 1 : 0;

    RowValues va = valuesOf(*this, a.data(), a.size());
    RowValues vb = valuesOf(*this, b.data(), b.size());

    switch (ta) {
    // The third card is ignored, so 5-5-9 against 5-5-3 gives 0.
    case kRowPair:
        // The pair's value sits in the middle of a sorted row of two or three.
        return va.v[1] > vb.v[1] ? 1 : 0;
    case kRowStraight:
    case kRowStraightFlush: {
        // A-2-3 ranks lowest (its Ace counts low), Q-K-A highest.
        auto rank = [](const RowValues& r) { return r.v[2] == 14 && r.v[0] == 2 ? 3 : r.v[2]; };
        // A-2-3 counts as 3 and so falls below 2-3-4, which counts as 4, while Q-K-A counts as 14.
        // Equal straights give 1 because of the >=, whereas a tie in the other types gives 0.
        return rank(va) >= rank(vb) ? 1 : 0;
    }
    // K-9-4 against K-8-7 gives 0, as both tops are 13 and the lower cards are not compared.
    default:
        // High card, flush, three of a kind: only the top cards count.
        return va.top() > vb.top() ? 1 : 0;
    }
}

// Works in two passes: the first classifies and counts the combinations, the second writes their
// cards into lists of the right size. An onlyType of 0 means no filter, and a type without a match
// gets no key in the map.
std::map<int, AllpockerType> CPokerLogic::searchPatterns(const std::vector<int>& hand, int onlyType) const {
    std::map<int, AllpockerType> found;
    // The fixed arrays below depend on this limit: nine cards would already give 84 combinations
    // for 56 places.
    if (hand.size() > static_cast<size_t>(kMaxHandCards)) {
        logLine("hint search on a hand of more than 8 cards", static_cast<long long>(hand.size()));
        return found;
    }
    // First the types of every combination, so each list is sized once.
    struct Combo {
        uint8_t i, j, k, type;
    };
    Combo combos[56];  // C(8, 3)
    int counts[kRowThreeOfAKind + 1] = {};
    int n = static_cast<int>(hand.size()), m = 0;
    int value[kMaxHandCards], suit[kMaxHandCards];
    for (int i = 0; i < n; ++i) {
        value[i] = GetCardLogicValue(static_cast<uint8_t>(hand[i] & 255));
        suit[i] = suitOf(hand[i]);
    }
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            for (int k = j + 1; k < n; ++k) {
                int a = value[i], b = value[j], c = value[k];
                // The middle value is the sum less the lowest and the highest: 9, 4 and 12 give 25
                // - 4 - 12 = 9.
                int lo = std::min(a, std::min(b, c)), hi = std::max(a, std::max(b, c));
                const int sorted[3] = {lo, a + b + c - lo - hi, hi};
                int t = threeType(sorted, suit[i] == suit[j] && suit[j] == suit[k]);
                if (onlyType != 0 && t != onlyType) continue;
                combos[m++] = Combo{uint8_t(i), uint8_t(j), uint8_t(k), uint8_t(t)};
                ++counts[t];
            }
        }
    }
    AllpockerType* lists[kRowThreeOfAKind + 1] = {};
    for (int t = 0; t <= kRowThreeOfAKind; ++t) {
        if (counts[t] == 0) continue;
        // These pointers stay valid while more types are added, since inserting into a std::map
        // does not move its other elements.
        lists[t] = &found[t];
        lists[t]->reserve(static_cast<size_t>(counts[t]));
    }
    for (int c = 0; c < m; ++c) {
        const Combo& x = combos[c];
        int a = hand[x.i], b = hand[x.j], d = hand[x.k];
        // A pair is stored as its two equal cards, without the third. It turns up once for each
        // third card, so a lone pair in a hand of eight is listed six times.
        if (x.type == kRowPair) {
            if (value[x.i] == value[x.j])
                lists[x.type]->push_back({a, b});
            else if (value[x.i] == value[x.k])
                lists[x.type]->push_back({a, d});
            else
                lists[x.type]->push_back({d, b});
        } else {
            lists[x.type]->push_back({a, b, d});
        }
    }
    return found;
}

std::map<int, AllpockerType> CPokerLogic::isExistType(std::vector<int> hand) const {
    return searchPatterns(hand, 0);
}

AllpockerType CPokerLogic::isExistPockerType(std::vector<int> hand, int type) const {
    // Types not named here, high card among them, give an empty list.
    switch (type) {
    case kRowPair: return isExistduizi(hand);
    case kRowStraight: return isExistShunZi(hand);
    case kRowFlush: return isExistTongHua(hand);
    case kRowStraightFlush: return isExistTongHuaShun(hand);
    case kRowThreeOfAKind: return isExistSanTiao(hand);
    default: return AllpockerType();
    }
}

AllpockerType CPokerLogic::isExistduizi(std::vector<int> hand) const {
    // Indexing the returned map creates an empty list when no pair was found, so a hand without a
    // match needs no test. The four methods below rely on the same.
    return searchPatterns(hand, kRowPair)[kRowPair];
}

AllpockerType CPokerLogic::isExistShunZi(std::vector<int> hand) const {
    // Straights in one suit have a type of their own and are not in this list.
    return searchPatterns(hand, kRowStraight)[kRowStraight];
}

AllpockerType CPokerLogic::isExistTongHua(std::vector<int> hand) const {
    // Leaves out three cards of one suit that also form a straight; isExistTongHuaShun returns
    // those.
    return searchPatterns(hand, kRowFlush)[kRowFlush];
}

AllpockerType CPokerLogic::isExistTongHuaShun(std::vector<int> hand) const {
    return searchPatterns(hand, kRowStraightFlush)[kRowStraightFlush];
}

AllpockerType CPokerLogic::isExistSanTiao(std::vector<int> hand) const {
    return searchPatterns(hand, kRowThreeOfAKind)[kRowThreeOfAKind];
}

int CPokerLogic::GetCardType(const uint8_t*, uint8_t) const { return 0; }

// Sorts by the raw point, so an Ace counts 1 and lies below a 2, unlike in SortCardList, where it
// counts 14.
void CPokerLogic::SortCardByValue(uint8_t cards[], uint8_t count, bool descending) const {
    if (count == 0 || cards == nullptr) return;
    uint8_t keys[kMaxCardBuffer];
    for (int i = 0; i < count; ++i) keys[i] = cards[i] & 15;
    sortByKeys(cards, keys, count, descending);
}

int CPokerLogic::RemoveCard(const uint8_t removeCards[], uint8_t removeCount, uint8_t cards[],
                            uint8_t cardCount) const {
    if (cardCount > kMaxHandCards) {
        logLine("remove from a list of more than 8 cards", cardCount);
        return 0;
    }
    uint8_t copy[kMaxHandCards];
    // Marking used places makes repeated cards need a match apiece: removing 0x15 twice succeeds
    // only if the list holds it twice.
    bool cleared[kMaxHandCards] = {};
    std::copy(cards, cards + cardCount, copy);
    for (int r = 0; r < removeCount; ++r) {
        int at = -1;
        for (int i = 0; i < cardCount && at < 0; ++i)
            if (!cleared[i] && copy[i] == removeCards[r]) at = i;
        // cards has not been written to yet, so a failed removal leaves the list as it was.
        if (at < 0) return 0;
        cleared[at] = true;
    }
    // Closes the gaps and keeps the order of the rest. The caller has to lower its own count by
    // removeCount, as the places past the new end keep their old cards.
    int out = 0;
    for (int i = 0; i < cardCount; ++i)
        if (!cleared[i]) cards[out++] = copy[i];
    return 1;
}

// Suits play no part, and two cards of equal value give 0.
int CPokerLogic::CompareCard(uint8_t first, uint8_t next) const {
    return GetCardLogicValue(first) > GetCardLogicValue(next) ? 1 : 0;
}

int CPokerLogic::CompareCard(const uint8_t*, const uint8_t*, uint8_t, uint8_t) const { return 0; }

int CPokerLogic::SearchOutCard(const uint8_t*, uint8_t, const uint8_t*, uint8_t, tagOutCardResult&) const {
    return 0;
}

// Expects groups of step equal cards, sorted from high to low, and checks that each group lies one
// value below the group before it. With step 3, 9-9-9-8-8-8 passes and 9-9-9-7-7-7 fails. Just the
// first card of a group is read, so the caller must make sure that groups are uniform.
int CPokerLogic::IsStructureLink(const uint8_t cards[], uint8_t count, uint8_t step) const {
    if (step == 0 || count == 0 || count % step != 0) return 0;
    if (GetCardLogicValue(cards[0]) == 15) return 0;
    for (int g = step; g < count; g += step)
        if (GetCardLogicValue(cards[g]) + 1 != GetCardLogicValue(cards[g - step])) return 0;
    return 1;
}

void CPokerLogic::AnalysebCardData(const uint8_t cards[], uint8_t count, tagAnalyseResult& result) const {
    // Cleared first, so a list that is too long gives an empty result and not the values of an
    // earlier call.
    result = tagAnalyseResult();
    if (count > kMaxHandCards) {
        logLine("analysis of more than 8 cards", count);
        return;
    }
    uint8_t sorted[kMaxHandCards];
    std::copy(cards, cards + count, sorted);
    // Brings equal values together, so that one run is one value, and makes the groups come out
    // from high to low, as IsStructureLink needs them.
    SortCardList(sorted, count, true);

    for (int i = 0; i < count;) {
        int v = GetCardLogicValue(sorted[i]);
        int run = 1;
        while (i + run < count && GetCardLogicValue(sorted[i + run]) == v) ++run;
        const uint8_t* from = sorted + i;
        switch (run) {
        case 1:
            result.cbSignedCardData[result.cbSignedCount++] = from[0];
            break;
        case 2:
            // Groups lie back to back: the second pair starts at index 2, the third at index 4.
            std::copy(from, from + 2, result.cbDoubleCardData + result.cbDoubleCount * 2);
            ++result.cbDoubleCount;
            break;
        case 3:
            std::copy(from, from + 3, result.cbThreeCardData + result.cbThreeCount * 3);
            ++result.cbThreeCount;
            break;
        case 4:
            std::copy(from, from + 4, result.cbFourCardData + result.cbFourCount * 4);
            ++result.cbFourCount;
            break;
        default:
            break;  // five or more of one value: no shape of these rules
        }
        i += run;
    }
}

// Some results: 5-5-5 gives 100, 5-5-5-9 gives 101, 6-6-6-5-5-5 gives 104, and four equal cards
// give 103 with one more card and 102 with two. Four equal cards alone give 0.
int CPokerLogic::GetLastCardType(const uint8_t cards[], uint8_t count) const {
    if (count < 3 || count > kMaxHandCards) return 0;
    tagAnalyseResult a;
    AnalysebCardData(cards, count, a);
    if (a.cbThreeCount == 1 && count == 3) return 100;
    if (a.cbThreeCount == 1 && count == 4) return 101;
    if (a.cbThreeCount >= 2 && IsStructureLink(a.cbThreeCardData, a.cbThreeCount * 3, 3) &&
        a.cbThreeCount * 5 >= count)
        return 104;
    if (a.cbFourCount == 1 && count == 5) return 103;
    if (a.cbFourCount == 1 && count == 6) return 102;
    return 0;
}

// Builds a run between two given end cards, which may come in either order. For 5 and 9 it needs a
// 6, a 7 and an 8 among cards and takes the first of each; if one is missing, it returns 0 and the
// result stays empty. The end cards themselves are not looked up in cards.
int CPokerLogic::SearchLinkCard(const uint8_t cards[], uint8_t count, uint8_t firstCard, uint8_t lastCard,
                                tagOutCardResult& result) const {
    result = tagOutCardResult();
    int v1 = GetCardLogicValue(firstCard);
    int v2 = GetCardLogicValue(lastCard);
    if (v1 >= 15 || v2 >= 15) return 0;
    int lo = std::min(v1, v2), hi = std::max(v1, v2);
    // Both ends belong to the run, so a difference of 4 makes five cards, the shortest run
    // accepted.
    if (hi - lo < 4) return 0;

    // Values lie in 2..14, so at most 13 cards are collected.
    uint8_t found[16];
    int n = 0;
    found[n++] = firstCard;
    found[n++] = lastCard;
    for (int v = lo + 1; v < hi; ++v) {
        int at = -1;
        for (int i = 0; i < count && at < 0; ++i)
            if (GetCardLogicValue(cards[i]) == v) at = i;
        if (at < 0) return 0;
        found[n++] = cards[at];
    }
    SortCardList(found, static_cast<uint8_t>(n), true);
    std::copy(found, found + n, result.cbResultCard);
    result.cbCardCount = static_cast<uint8_t>(n);
    return 1;
}

int CPokerLogic::IsFinalHand(const uint8_t cards[], uint8_t count) const {
    return GetLastCardType(cards, count) != 0 ? 1 : 0;
}

// Compares values and not suits, and counts repeats: 5-5 is found in 9-5-5 but not in 9-5.
int CPokerLogic::IsExist(const uint8_t hand[], uint8_t handCount, const uint8_t wanted[],
                         uint8_t wantedCount) const {
    if (handCount < wantedCount) return 0;
    uint8_t h[kMaxCardBuffer], w[kMaxCardBuffer];
    std::copy(hand, hand + handCount, h);
    std::copy(wanted, wanted + wantedCount, w);
    SortCardList(h, handCount, true);
    SortCardList(w, wantedCount, true);
    int met = 0;
    // One walk is enough because both copies run from high to low: a hand card that does not match
    // the current wanted card can be passed over for good.
    for (int i = 0; i < handCount && met < wantedCount; ++i)
        if (GetCardLogicValue(h[i]) == GetCardLogicValue(w[met])) ++met;
    return met == wantedCount ? 1 : 0;
}

int CPokerLogic::analyseCards(const uint8_t row[], uint8_t count) const {
    // Tested before row is read, as the next line takes exactly three cards from it.
    if (count != 3) return 0;
    const int cards[3] = {row[0], row[1], row[2]};
    return rowType(cards, 3);
}
