// The deal on a stepped clock, and the other seats' fans.
#include <vector>

#include "Classes/GameLayer/QDealPokerAnim.h"
#include "Classes/GameLayer/QLOtherHoldPokerLayer.h"
#include "Classes/GameLayer/QLOtherHoldPokerManagerLayer.h"
#include "Classes/GameLayer/QLPoker.h"
#include "engine/AudioEngine.h"
#include "engine/Log.h"
#include "table_fixture.h"

namespace {

// Plays the deal on a clock advanced by hand and checks where each card is, what is visible and
// when the end is reported. SendPocker() builds a pile of eight cards per seat entry; card a
// leaves at a * 0.1 s, flies for 0.1 s and is then hidden while its target, an own face or a back
// in another seat's fan, is shown. When the last card is down the deal calls this node's onEnd(),
// which counts the calls and keeps the sender. The fixture wires the two together, and the last
// tests drive the fan holder alone.
class EndSink : public eng::Node {
public:
    ENG_CREATE_FUNC(EndSink)
    void onEnd(eng::Node* n) {
        ++calls;
        from = n;
    }
    int calls = 0;
    eng::Node* from = nullptr;
};

// Builds one entry of a deal. The order of the entries passed to SendPocker(), not the view seat,
// decides whose turn comes when.
PlayerPoker seat(int view, std::vector<int> cards) {
    PlayerPoker p;
    p.viewSeat = view;
    p.cards = std::move(cards);
    return p;
}

// Children shown: put-away cards and fans stay children, hidden.
size_t shown(const eng::Node* n) {
    size_t k = 0;
    for (const eng::Node* c : n->getChildren()) k += c->isVisible() ? 1 : 0;
    return k;
}

// Eight different values, so a face drawn at the wrong place in the hand shows up in the value
// checks.
const std::vector<int> kOwn = {0x11, 0x22, 0x33, 0x44, 0x85, 0x16, 0x27, 0x38};
const std::vector<int> kBacks(8, 0);

class DealTest : public TableWidgetTest {
protected:
    void SetUp() override {
        TableWidgetTest::SetUp();
        sink = place(EndSink::create());
        deal = place(QDealPokerAnim::create(), 10);
        // Registered once for the whole test: Reset() and later deals must keep it, as the tests
        // that deal twice never set it again.
        deal->setEndBack(sink, eng::SEL_CallFuncN(&EndSink::onEnd));
    }
    // The end callback comes at exactly that time, not a frame before.
    void expectEndAt(int64_t micros) {
        run(micros - 10000);
        EXPECT_EQ(sink->calls, 0);
        run(10000);
        EXPECT_EQ(sink->calls, 1);
        EXPECT_EQ(sink->from, deal);
        run(1000000);
        EXPECT_EQ(sink->calls, 1);
    }
    EndSink* sink = nullptr;
    QDealPokerAnim* deal = nullptr;
};

TEST_F(DealTest, FourSeatsTakeTurnsAndEndAtThreePointTwoSeconds) {
    deal->SendPocker({seat(0, kOwn), seat(1, kBacks), seat(2, kBacks), seat(3, kBacks)});
    const std::vector<QLPoker*>& pile = deal->getPile();
    ASSERT_EQ(pile.size(), 32u);
    EXPECT_EQ(pile[0]->getPosition(), eng::Point(0.29f * 960, 0.6f * 576));
    // Earlier cards lie on top: card i has z order 42 - i, so the 32 cards run from 42 down to 11.
    EXPECT_EQ(pile[0]->getZOrder(), 42);
    EXPECT_EQ(pile[31]->getZOrder(), 11);
    ASSERT_EQ(deal->getOwnFaces().size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(deal->getOwnFaces()[i]->getValue(), kOwn[i]);
        EXPECT_EQ(deal->getOwnFaces()[i]->getPosition(), eng::Point(255 + 50 * i, 40));
        EXPECT_FALSE(deal->getOwnFaces()[i]->isVisible());
    }
    // The fans exist as soon as the deal starts, with their backs hidden until the matching card
    // lands.
    QLOtherHoldPokerLayer* fan1 = deal->getOtherHolder()->GetOtherHoldPokerLayer(1);
    ASSERT_NE(fan1, nullptr);
    QLPoker* back1 = fan1->backs()[1];
    EXPECT_FALSE(back1->isVisible());

    // Card 5 goes to view seat 1 as its second card: it leaves at 0.5 s.
    eng::Point start = pile[5]->getPosition();
    run(500000);
    EXPECT_EQ(pile[5]->getPosition(), start);
    EXPECT_TRUE(pile[4]->isVisible() == false);  // card 4 has arrived
    EXPECT_TRUE(deal->getOwnFaces()[1]->isVisible());
    run(10000);
    EXPECT_NE(pile[5]->getPosition(), start);
    run(90000);
    EXPECT_FALSE(pile[5]->isVisible());
    EXPECT_TRUE(back1->isVisible());
    // The second back sits at 50 inside the fan; the fan's scale of 0.35 makes that 17.5 in the
    // deal's coordinates, added to the fan's position.
    EXPECT_EQ(pile[5]->getPosition(), eng::Point(50 * 0.35f + fan1->getPositionX(), fan1->getPositionY()));
    // Seat order alternates: card 6 is still on its way to seat 2.
    EXPECT_TRUE(pile[6]->isVisible());

    // 0.5 + 0.01 + 0.09 s have already run, so 0.6 s is taken off the 32 * 0.1 s total.
    expectEndAt(3200000 - 600000);
    for (QLPoker* face : deal->getOwnFaces()) EXPECT_TRUE(face->isVisible());
}

TEST_F(DealTest, EndTimeFollowsTheNumberOfSeats) {
    struct Case {
        std::vector<PlayerPoker> seats;
        size_t pile;
        int64_t end;
    } cases[] = {
        {{seat(0, kOwn)}, 8, 800000},
        {{seat(0, kOwn), seat(2, kBacks)}, 16, 1600000},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.pile);
        // expectEndAt() left the count at 1 in the case before, and it needs to start from 0.
        sink->calls = 0;
        deal->Reset();
        deal->SendPocker(c.seats);
        EXPECT_EQ(deal->getPile().size(), c.pile);
        float last = deal->getPile().back()->getPositionX();
        // The last card lies at the same x, 278.4 + 288 - 35 = 531.4, for 8 and for 16 cards: the
        // pile keeps its spread and the cards move closer together.
        EXPECT_NEAR(last, 0.29f * 960 + 0.3f * 960 - 35, 0.01);
        expectEndAt(c.end);
    }
}

// One sound per card dealt, card a's in the first frame at or after a * 0.1 s;
// a second deal sounds afresh.
TEST_F(DealTest, ASoundForEachCardOnTheCardGrid) {
    int frame = 0;
    std::vector<int> soundFrames;
    // The sound is observed through its log line. The sink refers to locals of this test, so the
    // earlier one must be put back before they go; the loop uses only EXPECT, which does not leave
    // the function early.
    eng::LogSink before = eng::setLogSink([&](eng::LogPriority, const std::string& line) {
        if (line == "play sound music") soundFrames.push_back(frame);
    });
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        soundFrames.clear();
        deal->SendPocker({seat(0, kOwn), seat(2, kBacks)});
        // Each run is one frame of 10 ms. The last card sounds in frame 150, and the frames up to
        // 200 would show a sound too many.
        for (frame = 1; frame <= 200; ++frame) run(10000);
        // Card 0 sounds in the first frame, as there is no frame 0; from then on card a falls on
        // frame 10 * a, card 3 on 30.
        std::vector<int> expected = {1};
        for (int a = 1; a < 16; ++a) expected.push_back(10 * a);
        EXPECT_EQ(soundFrames, expected);
    }
    eng::setLogSink(before);
}

TEST_F(DealTest, OwnFacesOnlyForTheCardsTheEntryHas) {
    et::clearAudioCalls();
    // The pile still holds 16 cards and lasts 1.6 s. Even cards belong to view seat 5, which has
    // no fan; odd ones are own cards, so card 1 lands on face 0, while card 7 would be own index 3
    // and only indices 0 to 2 exist.
    deal->SendPocker({seat(5, kBacks), seat(0, {0x11, 0x12, 0x13})});
    ASSERT_EQ(deal->getOwnFaces().size(), 3u);
    run(1600000);
    EXPECT_EQ(sink->calls, 1);
    for (QLPoker* face : deal->getOwnFaces()) EXPECT_TRUE(face->isVisible());
    // The unknown seat's backs and the missing own cards stay in the pile.
    const std::vector<QLPoker*>& pile = deal->getPile();
    EXPECT_TRUE(pile[0]->isVisible());
    EXPECT_FALSE(pile[1]->isVisible());
    EXPECT_TRUE(pile[7]->isVisible());
    // An empty holder kept with the deal.
    EXPECT_NE(deal->getChildByTag(QDealPokerAnim::kEmptyHolderTag), nullptr);
}

TEST_F(DealTest, ResetStopsADealUnderWay) {
    deal->SendPocker({seat(0, kOwn)});
    // Three cards have landed by now and five are still to come, so pending flights and the
    // pending end callback must both be dropped.
    run(300000);
    deal->Reset();
    EXPECT_EQ(shown(deal), 1u);  // the empty holder
    run(1000000);
    EXPECT_EQ(sink->calls, 0);
}

// The cards and fans of a deal are kept for the next: a deal after a reset
// (or after another deal) starts from the same state as the first.
TEST_F(DealTest, ADealAfterAnotherStartsAfresh) {
    const std::vector<int> second = {0x12, 0x23, 0x34, 0x45, 0x86, 0x17, 0x28, 0x39};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        sink->calls = 0;
        // Round 0 is the first deal, round 1 follows a Reset() and round 2 follows a finished deal
        // directly. The own cards differ from one round to the next, so a face kept with its old
        // value would be noticed.
        if (round == 1) deal->Reset();
        const std::vector<int>& own = round == 1 ? second : kOwn;
        deal->SendPocker({seat(0, own), seat(1, kBacks), seat(2, kBacks), seat(3, kBacks)});
        const std::vector<QLPoker*>& pile = deal->getPile();
        ASSERT_EQ(pile.size(), 32u);
        for (size_t i = 0; i < pile.size(); ++i) {
            EXPECT_TRUE(pile[i]->isVisible());
            EXPECT_EQ(pile[i]->getValue(), 0);
            EXPECT_EQ(pile[i]->getScale(), 0.35f);
            EXPECT_EQ(pile[i]->getZOrder(), 42 - static_cast<int>(i));
            EXPECT_EQ(pile[i]->getParent(), deal);
        }
        EXPECT_EQ(pile[0]->getPosition(), eng::Point(0.29f * 960, 0.6f * 576));
        ASSERT_EQ(deal->getOwnFaces().size(), 8u);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(deal->getOwnFaces()[i]->getValue(), own[i]);
            EXPECT_FALSE(deal->getOwnFaces()[i]->isVisible());
        }
        QLOtherHoldPokerLayer* fan1 = deal->getOtherHolder()->GetOtherHoldPokerLayer(1);
        ASSERT_NE(fan1, nullptr);
        ASSERT_EQ(fan1->backs().size(), 8u);
        for (QLPoker* back : fan1->backs()) EXPECT_FALSE(back->isVisible());
        // 32 pile cards, 8 own faces and the two holders. The same count in each round shows that
        // kept nodes are used again and do not pile up.
        EXPECT_EQ(deal->getChildrenCount(), 32u + 8u + 2u);
        // Half way through, then (but for the last round) to the end.
        run(1600000);
        EXPECT_FALSE(pile[0]->isVisible());
        EXPECT_TRUE(fan1->backs()[0]->isVisible());
        // Own cards 0..3 have landed (cards 0, 4, 8 and 12 of the pile), 4..7 not yet.
        for (int i = 0; i < 8; ++i) EXPECT_EQ(deal->getOwnFaces()[i]->isVisible(), i < 4) << i;
        if (round < 2) run(1600000);
        EXPECT_EQ(sink->calls, round < 2 ? 1 : 0);
        // The last round stops half way, so the checks for a completed deal do not apply to it.
        if (round == 2) continue;
        // Each flight showed its own card, whatever order the kept faces came back in.
        for (QLPoker* face : deal->getOwnFaces()) EXPECT_TRUE(face->isVisible());
        for (int s = 1; s <= 3; ++s)
            for (QLPoker* back : deal->getOtherHolder()->GetOtherHoldPokerLayer(s)->backs()) EXPECT_TRUE(back->isVisible());
        for (QLPoker* card : pile) EXPECT_FALSE(card->isVisible());
    }
}

// A fan put away and asked for again with as many backs comes back whole.
TEST_F(DealTest, FanAskedForAgainIsWhole) {
    QLOtherHoldPokerManagerLayer* holder = place(QLOtherHoldPokerManagerLayer::create(), 20);
    holder->updateOtherHoldPoker(8, 2);
    QLOtherHoldPokerLayer* fan = holder->GetOtherHoldPokerLayer(2);
    ASSERT_NE(fan, nullptr);
    // Leaves the backs and the fan hidden and out of place, so that the later checks pass only if
    // each of these is set anew.
    for (QLPoker* back : fan->backs()) {
        back->setVisible(false);
        back->setPosition(1, 1);
    }
    fan->setVisible(false);
    holder->updateOtherHoldPoker(0, 2);
    EXPECT_TRUE(holder->GetOtherHoldPokerLayer(2)->backs().empty());
    holder->deleteOtherHoldPoker(2);
    EXPECT_EQ(shown(holder), 0u);
    holder->updateOtherHoldPoker(8, 2);
    // Fetched again, because after the deletion the old pointer need not be the fan this seat has
    // now.
    fan = holder->GetOtherHoldPokerLayer(2);
    ASSERT_NE(fan, nullptr);
    EXPECT_EQ(shown(holder), 1u);
    EXPECT_TRUE(fan->isVisible());
    EXPECT_EQ(fan->getScale(), 0.35f);
    // The fan is centred on 0.58 of the width: half its scaled width, 450 * 0.35 / 2 = 78.75, is
    // taken off, giving x = 478.05.
    EXPECT_EQ(fan->getPosition(), eng::Point(0.58f * 960 - 450 * 0.35f * 0.5f, 0.7f * 576));
    ASSERT_EQ(fan->backs().size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_TRUE(fan->backs()[i]->isVisible());
        EXPECT_EQ(fan->backs()[i]->getPosition(), eng::Point(50.f * i, 0));
    }
}

TEST_F(DealTest, FansOfTheOtherSeats) {
    QLOtherHoldPokerManagerLayer* holder = place(QLOtherHoldPokerManagerLayer::create(), 20);
    // A seat has no fan until updateOtherHoldPoker() is first called for it.
    EXPECT_EQ(holder->GetOtherHoldPokerLayer(2), nullptr);
    holder->updateOtherHoldPoker(8, 1);
    holder->updateOtherHoldPoker(8, 3);
    QLOtherHoldPokerLayer* fan1 = holder->GetOtherHoldPokerLayer(1);
    ASSERT_NE(fan1, nullptr);
    EXPECT_EQ(fan1->getWidth(), 450.f);
    EXPECT_EQ(fan1->getOtherHoldPoker1().size(), 8u);
    EXPECT_TRUE(fan1->getOtherHoldPoker3().empty());
    EXPECT_EQ(fan1->getPosition(), eng::Point(0.74f * 960 - 450 * 0.35f * 0.5f, 0.45f * 576));
    EXPECT_EQ(fan1->getScale(), 0.35f);
    // View seat 3 starts its fan at 0.18 of the width, with no half width taken off as for seat 1.
    EXPECT_EQ(holder->GetOtherHoldPokerLayer(3)->getPosition(), eng::Point(0.18f * 960, 0.45f * 576));
    // A count of 0 empties the fan but keeps it, still visible; only deleteOtherHoldPoker() makes
    // the lookup return null. So one shown child is left at the end: the empty fan of seat 1.
    holder->updateOtherHoldPoker(0, 1);
    ASSERT_NE(holder->GetOtherHoldPokerLayer(1), nullptr);
    EXPECT_TRUE(holder->GetOtherHoldPokerLayer(1)->backs().empty());
    holder->deleteOtherHoldPoker(3);
    EXPECT_EQ(holder->GetOtherHoldPokerLayer(3), nullptr);
    EXPECT_EQ(shown(holder), 1u);
}

}  // namespace
