#pragma once
// The deal: a pile of face-down cards in the middle of the table dealt card
// by card, seat after seat, every 0.1 s; own cards turn into their faces in a
// row at the bottom, the other seats' fans grow. The end callback comes when
// the last card has flown. Main thread only.
#include <cstdint>
#include <vector>

#include "Classes/GameLogicRecords.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Selectors.h"

class QLPoker;
class QLOtherHoldPokerManagerLayer;

namespace eng {
class Action;
class Sequence;
}  // namespace eng

class QDealPokerAnim : public eng::Node {
public:
    ENG_CREATE_FUNC(QDealPokerAnim)
    bool init() override;
    ~QDealPokerAnim() override;

    static constexpr int kEmptyHolderTag = 123;
    static constexpr float kCardTime = 0.1f;
    static constexpr int kDealSound = 5;

    // Called with the deal layer.
    void setEndBack(eng::Ref* target, eng::SEL_CallFuncN selector);
    // Stored only; no path of the deal calls it.
    void setEndBack1(eng::Ref* target, eng::SEL_CallFuncN selector);
    void SendPocker(const std::vector<PlayerPoker>& seats);
    void Reset();

    const std::vector<QLPoker*>& getPile() const { return m_pile; }
    const std::vector<QLPoker*>& getOwnFaces() const { return m_faces; }
    QLOtherHoldPokerManagerLayer* getOtherHolder() const { return m_holder; }
    float getSpread() const { return m_spread; }

private:
    void initPoker(const std::vector<uint8_t>& own, int seats);
    // The i-th kept card of the list, or a new child at z (kept too).
    QLPoker* keptCard(std::vector<QLPoker*>& kept, size_t i, int z);
    void sendpokeraction1();
    class Sounds;
    class Flights;
    // The deal's actions, kept from deal to deal like its cards: the
    // sounds of cards cards, the flights (emptied, for this deal's), and
    // the end after cards cards.
    eng::Action* soundsFor(int cards);
    Flights* flights();
    eng::Action* endAfter(int cards);
    void playDealSound(eng::Node*);
    void dealEnded(eng::Node*);

    // Children of this node, kept from deal to deal (hidden between
    // deals); this deal's cards are the first of them.
    std::vector<QLPoker*> m_allPile, m_allFaces;
    std::vector<QLPoker*> m_pile;
    std::vector<QLPoker*> m_faces;
    QLOtherHoldPokerManagerLayer* m_holder = nullptr;
    std::vector<int> m_seatOrder;
    // The kept actions (retained).
    Sounds* m_sounds = nullptr;
    Flights* m_flights = nullptr;
    eng::Sequence* m_end = nullptr;
    int m_endCards = -1;
    float m_spread = 0;
    eng::Ref* m_endTarget = nullptr;
    eng::SEL_CallFuncN m_endSel = nullptr;
    eng::Ref* m_endTarget1 = nullptr;
    eng::SEL_CallFuncN m_endSel1 = nullptr;
};
