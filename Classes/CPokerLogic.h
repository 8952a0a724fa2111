#pragma once
// Card rules of the table game: the card byte, logic values, hand sorting,
// row types, row comparison and the hint search over a hand.
//
// Card byte: low four bits the point (1 Ace, 2..10, 11..13 faces, 14 and 15
// two extra kinds), high four bits the suit (1, 2, 4, 8; 15 wild); byte 0 is
// a face-down card. Cards in lists are ints of which only the low byte counts.
//
// Stateless; one instance serves the program. Main thread only.
// Depends on neither the engine nor the client core.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "Classes/PockerType.h"

// Row types returned by check_poker; a higher number ranks higher.
enum {
    kRowNone = 0,         // fewer than two or more than three cards
    kRowHighCard = 1,
    kRowPair = 2,
    kRowStraight = 3,
    kRowFlush = 4,
    kRowStraightFlush = 5,
    kRowThreeOfAKind = 6,
};

// The patterns of one row type (pockerType: two cards for a pair, three
// otherwise).
typedef std::vector<pockerType> AllpockerType;

// Room for any 8-bit count of cards.
enum { kMaxCardBuffer = 256 };

// Runs of equal values in a hand (at most 8 cards are analysed).
struct tagAnalyseResult {
    uint8_t cbFourCount = 0;
    uint8_t cbThreeCount = 0;
    uint8_t cbDoubleCount = 0;
    uint8_t cbSignedCount = 0;
    uint8_t cbFourCardData[8] = {};
    uint8_t cbThreeCardData[8] = {};
    uint8_t cbDoubleCardData[8] = {};
    uint8_t cbSignedCardData[8] = {};
};

// Cards found by a search.
struct tagOutCardResult {
    uint8_t cbCardCount = 0;
    uint8_t cbResultCard[16] = {};
};

class CPokerLogic {
public:
    // Longest hand and row the table game uses.
    static const int kMaxHandCards = 8;
    static const int kMaxRowCards = 3;

    static CPokerLogic* Instance();

    CPokerLogic() = default;
    virtual ~CPokerLogic() = default;

    // Point plus 13 for points 0 and 1: the Ace is 14, above the King.
    int GetCardLogicValue(uint8_t card) const;

    // Sorts the first count bytes by logic value. Descending: ties end in
    // ascending byte order; ascending: ties end in descending byte order.
    void SortCardList(uint8_t cards[], uint8_t count, bool descending) const;
    // The list keeps exactly its first count cards (as low bytes), sorted.
    // A count above the list's length sorts the whole list.
    void SortCardList(std::vector<int>& cards, int count, bool descending) const;

    // Row type 0..6 of a row of two or three cards; 0 for any other size.
    int check_poker(std::vector<int> row) const;
    // 1 when row a ranks above row b (straights: not below it), else 0.
    // A row of fewer than two or more than three cards on either side gives 1.
    int Compair_poker(std::vector<int> a, std::vector<int> b) const;
    // Every three-card pattern of the hand by row type (types without a
    // pattern have no entry). A hand of more than 8 cards gives nothing.
    std::map<int, AllpockerType> isExistType(std::vector<int> hand) const;

    // Rules of other card games kept with the class.
    int GetCardType(const uint8_t cards[], uint8_t count) const;
    void SortCardByValue(uint8_t cards[], uint8_t count, bool descending) const;
    int RemoveCard(const uint8_t removeCards[], uint8_t removeCount, uint8_t cards[], uint8_t cardCount) const;
    int CompareCard(uint8_t first, uint8_t next) const;
    int CompareCard(const uint8_t firstCards[], const uint8_t nextCards[], uint8_t firstCount,
                    uint8_t nextCount) const;
    int SearchOutCard(const uint8_t handCards[], uint8_t handCount, const uint8_t turnCards[],
                      uint8_t turnCount, tagOutCardResult& result) const;
    int IsStructureLink(const uint8_t cards[], uint8_t count, uint8_t step) const;
    void AnalysebCardData(const uint8_t cards[], uint8_t count, tagAnalyseResult& result) const;
    int GetLastCardType(const uint8_t cards[], uint8_t count) const;
    int SearchLinkCard(const uint8_t cards[], uint8_t count, uint8_t firstCard, uint8_t lastCard,
                       tagOutCardResult& result) const;
    int IsFinalHand(const uint8_t cards[], uint8_t count) const;
    int IsExist(const uint8_t hand[], uint8_t handCount, const uint8_t wanted[], uint8_t wantedCount) const;
    int analyseCards(const uint8_t row[], uint8_t count) const;

    AllpockerType isExistPockerType(std::vector<int> hand, int type) const;
    AllpockerType isExistduizi(std::vector<int> hand) const;
    AllpockerType isExistShunZi(std::vector<int> hand) const;
    AllpockerType isExistTongHua(std::vector<int> hand) const;
    AllpockerType isExistTongHuaShun(std::vector<int> hand) const;
    AllpockerType isExistSanTiao(std::vector<int> hand) const;

private:
    // Bubble sort on precomputed keys, carrying the bytes along.
    static void sortByKeys(uint8_t cards[], uint8_t keys[], int count, bool descending);
    // check_poker without copying the row.
    int rowType(const int row[], size_t n) const;
    // The hint patterns of one type, or of all types when type is 0.
    std::map<int, AllpockerType> searchPatterns(const std::vector<int>& hand, int onlyType) const;
};
