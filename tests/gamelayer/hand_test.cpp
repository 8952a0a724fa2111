// The own hand: layout, tap, sweep, drag and drop through real touches.
#include <vector>

#include "Classes/GameLayer/PockerItem.h"
#include "Classes/GameLayer/QLHoldPokerLayer.h"
#include "Classes/GameLayer/QLPoker.h"
#include "table_fixture.h"

namespace {

// Records the drop codes as the scene's callback sees them, then resets.
class DropSink : public eng::Node {
public:
    ENG_CREATE_FUNC(DropSink)
    void onDrop(eng::Node* n) {
        // The cast relies on the hand passing itself as the callback's node.
        auto* hand = static_cast<QLHoldPokerLayer*>(n);
        codes.push_back(hand->m_nDropRow);
        // Without this reset, a callback that sets no new code would record the previous one
        // again; with it, such a call shows up as 0.
        hand->m_nDropRow = 0;
    }
    int count(int code) const {
        int c = 0;
        for (int x : codes) c += x == code;
        return c;
    }
    std::vector<int> codes;
};

// The values are all different, so a value names one slot: 0x23 is slot 2 and 0x88 is slot 7.
const uint8_t kEight[] = {0x11, 0x12, 0x23, 0x24, 0x45, 0x46, 0x87, 0x88};
// Resting height of a raised card, about 23.33.
constexpr float kLift = 140.f / 6.f;

class HandTest : public TableWidgetTest {
protected:
    void SetUp() override {
        TableWidgetTest::SetUp();
        sink = place(DropSink::create());
        hand = QLHoldPokerLayer::create(eng::Point(0, 0), eng::Point(0, 0));
        hand->setTarget(sink, nullptr, eng::SEL_CallFuncN(&DropSink::onDrop));
        place(hand, 600);
        hand->setHoldPoker(kEight, 8);
    }
    // The middle of card k of eight (x 255 + 50 k, 50 wide where uncovered).
    static eng::Point on(int k, float y = 70) { return eng::Point(255 + 50 * k + 25, y); }
    QLPoker* card(int k) { return hand->getSlot(k); }
    // Slots come out in ascending order, whatever order they were selected in, so tests can
    // compare whole vectors.
    std::vector<int> selected() {
        std::vector<int> s;
        for (int k = 0; k < 8; ++k)
            if (card(k)->getSelectMark()) s.push_back(k);
        return s;
    }

    DropSink* sink = nullptr;
    QLHoldPokerLayer* hand = nullptr;
};

TEST_F(HandTest, LayoutOfEightAndOfOneCard) {
    EXPECT_EQ(hand->getStep(), 50.f);  // min((960 - 100) / 7, 100 / 2)
    // The row is 7 * 50 + 100 = 450 wide and centred in 960: (960 - 450) / 2 = 255. One card alone
    // gives (960 - 100) / 2 = 430.
    EXPECT_EQ(hand->getStartX(), 255.f);
    for (int k = 0; k < 8; ++k) {
        EXPECT_TRUE(card(k)->isVisible());
        EXPECT_EQ(card(k)->getPosition(), eng::Point(255 + 50 * k, 0));
        EXPECT_EQ(card(k)->getValue(), kEight[k]);
    }
    hand->setHoldPoker(kEight, 1);
    EXPECT_EQ(hand->getStep(), 0.f);
    EXPECT_EQ(hand->getStartX(), 430.f);
    EXPECT_TRUE(card(0)->isVisible());
    for (int k = 1; k < 8; ++k) {
        EXPECT_FALSE(card(k)->isVisible());
        EXPECT_TRUE(card(k)->getLeadMark());
    }
    // A tap anywhere on the one card toggles it.
    et::tap(eng::Point(520, 120));
    EXPECT_EQ(selected(), std::vector<int>{0});
}

TEST_F(HandTest, TapRaisesAndLowersACardButNotWhileItMoves) {
    et::tap(on(3));
    EXPECT_EQ(selected(), std::vector<int>{3});
    // A plain tap also reaches the target, once, with code -1.
    EXPECT_EQ(sink->codes, std::vector<int>{-1});
    // Still moving: the cover shows, nothing toggles.
    et::tap(on(3));
    // The ignored tap leaves its cover on the card; the next accepted tap, below, takes it off.
    EXPECT_TRUE(card(3)->hasCover());
    EXPECT_EQ(selected(), std::vector<int>{3});
    // Raising is over within 150 ms. Lowering takes longer: the card is still above 0 after 190 ms
    // and rests at 200 ms.
    run(150000);
    EXPECT_EQ(card(3)->getPosition(), eng::Point(405, kLift));
    et::tap(on(3));
    EXPECT_FALSE(card(3)->hasCover());
    EXPECT_TRUE(selected().empty());
    run(190000);
    EXPECT_GT(card(3)->getPositionY(), 0.f);
    run(10000);
    EXPECT_EQ(card(3)->getPosition(), eng::Point(405, 0));
}

TEST_F(HandTest, SweepCoversTheRangeAndReleaseTogglesIt) {
    et::tap(on(1));
    // Card 1 has to finish rising first, because a moving card ignores the toggle.
    run(200000);
    et::touchDown(on(0));
    et::touchMove(on(3));
    for (int k = 0; k < 8; ++k) EXPECT_EQ(card(k)->hasCover(), k <= 3) << k;
    et::touchUp(on(3));
    // The release flips each swept card by itself: card 1 was raised and goes down, while 0, 2 and
    // 3 come up.
    EXPECT_EQ(selected(), (std::vector<int>{0, 2, 3}));
    for (int k = 0; k < 8; ++k) EXPECT_FALSE(card(k)->hasCover());
    run(200000);
    EXPECT_EQ(card(0)->getPositionY(), kLift);
    EXPECT_EQ(card(1)->getPositionY(), 0.f);
}

TEST_F(HandTest, SweepThenDragDropsOnRowTwoOnce) {
    et::touchDown(on(0));
    et::touchMove(on(2));
    et::touchMove(on(2, 300));  // above 145: the swept cards are taken up
    EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2}));
    // The group hangs centred under the finger.
    EXPECT_EQ(card(0)->getPosition(), eng::Point(280, 230));
    EXPECT_EQ(card(2)->getPosition(), eng::Point(380, 230));
    // The -1 comes from the sweep; the lift then reports 6 once for each of the three dragged
    // cards. At height 400 the code per card is 5.
    EXPECT_EQ(sink->codes, (std::vector<int>{-1, 6, 6, 6}));
    sink->codes.clear();
    et::touchMove(on(2, 400));
    EXPECT_EQ(sink->codes, (std::vector<int>{5, 5, 5}));
    sink->codes.clear();
    et::touchUp(on(2, 400));
    // The release reports the whole group with a single code, not one per card.
    EXPECT_EQ(sink->codes, std::vector<int>{2});
    EXPECT_TRUE(selected().empty());
    // The flight back to the hand lasts 500 ms, so 10 ms before its end the last card is not yet
    // home.
    run(490000);
    EXPECT_NE(card(2)->getPosition(), eng::Point(355, 0));
    run(10000);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(card(k)->getPosition(), eng::Point(255 + 50 * k, 0));
}

TEST_F(HandTest, DropRowsByReleaseHeight) {
    struct Case {
        float y;
        int code;
    } cases[] = {{420, 1}, {400, 2}, {300, 3}, {200, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        // A card has to be selected before it can be dragged, and the wait lets it come to rest.
        et::tap(on(4));
        run(200000);
        sink->codes.clear();
        et::touchDown(on(4));
        et::touchMove(on(4, c.y));
        // Drops the codes of the press and the move, so what remains is the release's own.
        sink->codes.clear();
        et::touchUp(on(4, c.y));
        EXPECT_EQ(sink->codes, std::vector<int>{c.code});
        run(500000);
        EXPECT_EQ(card(4)->getPosition(), eng::Point(455, 0));
        // The card ends unselected even when no row was hit (-1), so the tap that opens the next
        // case raises it again.
        EXPECT_TRUE(selected().empty());
    }
}

TEST_F(HandTest, DragOfAnUnselectedCardMovesNothing) {
    et::touchDown(on(5));
    et::touchMove(on(5, 400));
    EXPECT_EQ(card(5)->getPosition(), eng::Point(505, 0));
    et::touchUp(on(5, 400));
    // Not a drop: the release toggles the card under it.
    EXPECT_EQ(selected(), std::vector<int>{5});
}

TEST_F(HandTest, TouchAboveTheCardsClearsTheSelection) {
    uint8_t pick[] = {0x23, 0x88};
    hand->setSelectedPoker(pick, 2);
    EXPECT_EQ(selected(), (std::vector<int>{2, 7}));
    // x 400 lies in the column of slot 2 (355 to 405), a selected card, so the height alone makes
    // this a touch above the cards. No code is sent for it.
    et::tap(eng::Point(400, 150));
    EXPECT_TRUE(selected().empty());
    EXPECT_TRUE(sink->codes.empty());
}

TEST_F(HandTest, SelectedPokerByValueAndWildCards) {
    const uint8_t hand3[] = {0xF3, 0x15, 0xF9, 0xFA, 0x26};
    hand->setHoldPoker(hand3, 5);
    uint8_t pick[] = {0x26, 0x99, 0xF0, 0xF1};
    hand->setSelectedPoker(pick, 4);
    // 0x26 finds slot 4 and 0x99 finds nothing. 0xF0 and 0xF1 match cards of high digit F whatever
    // their low digit, one card per pick from the left: slots 0 and 2, which leaves 0xFA
    // unselected.
    EXPECT_EQ(selected(), (std::vector<int>{0, 2, 4}));
    // The answer holds the hand's own values in slot order, not the values asked for.
    EXPECT_EQ(hand->getSelectedPoker(), (std::vector<uint8_t>{0xF3, 0xF9, 0x26}));
}

TEST_F(HandTest, ACancelledTouchEndsLikeARelease) {
    et::touchDown(on(2));
    et::touchMove(on(4));
    et::touchCancel(on(4));
    EXPECT_EQ(selected(), (std::vector<int>{2, 3, 4}));
    for (int k = 0; k < 8; ++k) EXPECT_FALSE(card(k)->hasCover());
}

TEST_F(HandTest, LeavingMidSweepDropsTheCoversAndTheSweep) {
    et::touchDown(on(2));
    et::touchMove(on(4));
    // Removal gives up the parent's reference; this extra one keeps the hand alive until it is
    // placed again.
    hand->retain();
    hand->removeFromParent();
    place(hand, 600);
    hand->release();
    for (int k = 0; k < 8; ++k) {
        EXPECT_FALSE(card(k)->hasCover()) << k;
        EXPECT_FALSE(card(k)->getSweptMark()) << k;
    }
    et::touchUp(on(4));  // lost with the leaving
    // A new press taken up selects none of the old sweep.
    et::touchDown(on(6));
    et::touchMove(on(6, 300));
    et::touchUp(on(6, 300));
    EXPECT_EQ(selected(), std::vector<int>{6});
}

class ClickSink : public eng::Node {
public:
    ENG_CREATE_FUNC(ClickSink)
    void onClick(eng::Node* n) { slots.push_back(static_cast<PockerItem*>(n)->getSlotIndex()); }
    std::vector<int> slots;
};

TEST_F(TableWidgetTest, RowCardClicksOnlyWhenReleasedNearItsPress) {
    ClickSink* clicks = place(ClickSink::create());
    PockerItem* item = PockerItem::create(clicks, 0x2A, "row", eng::SEL_CallFuncN(&ClickSink::onClick), 5);
    item->setPosition(500, 450);
    place(item);
    ASSERT_TRUE(et::tapNodeHandledBy(item->getPoker(), item));
    EXPECT_EQ(clicks->slots, std::vector<int>{5});
    EXPECT_FALSE(item->getPoker()->hasCover());

    et::touchDown(eng::Point(480, 450));
    EXPECT_TRUE(item->getPoker()->hasCover());
    // The move is 514 - 480 = 34, just over 100 / 3 = 33.3.
    et::touchMove(eng::Point(514, 450));  // past a third of the card's width
    EXPECT_FALSE(item->getPoker()->hasCover());
    // Returning to the press point does not bring the click back: once the finger has strayed, the
    // press is lost.
    et::touchUp(eng::Point(480, 450));
    EXPECT_EQ(clicks->slots.size(), 1u);
    et::tap(eng::Point(600, 450));  // outside the card
    EXPECT_EQ(clicks->slots.size(), 1u);
}

}  // namespace
