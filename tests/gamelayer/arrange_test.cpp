// Row arranging, hints and suggestions on the table scene in the running
// shell, driven by taps and drags: rows, drops on every slot, taking cards
// back, the row order at submission, special hands, the hint buttons, the
// special-hand help and the suggestion panels.
#include <algorithm>

#include "Classes/CGameLogic.h"
#include "Classes/GameLayer/DN_clock.h"
#include "Classes/GameLayer/GameLayer.h"
#include "Classes/GameLayer/PockerItem.h"
#include "Classes/GameLayer/PokerGroupItem.h"
#include "Classes/GameLayer/QLHoldPokerLayer.h"
#include "Classes/GameLayer/QLOtherHoldPokerLayer.h"
#include "Classes/GameLayer/QLOtherHoldPokerManagerLayer.h"
#include "Classes/GameLayer/QLPoker.h"
#include "core/manager/GameSDK.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/TouchDispatcher.h"
#include "tests/app/app_fixture.h"
#include "tests/logic/LogicFixture.h"

namespace {

using Cards = std::vector<int>;

// Two pairs (2s, 5s) and four single cards.
const Cards kTwoPairs = {0x12, 0x22, 0x45, 0x85, 0x17, 0x29, 0x4B, 0x8D};
// Three 2s, a pair of 5s and three single cards.
const Cards kTriple = {0x12, 0x22, 0x42, 0x45, 0x85, 0x17, 0x29, 0x4B};

// Starts the app, brings it to the table scene and gives the tests shorthand for dealing,
// selecting, dragging and building server messages. Rows are numbered 0 to 2 in code and 1 to 3 in
// the texts; they hold 2, 3 and 3 cards in slots 0-1, 2-4 and 5-7.
class ArrangeTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        installScreens();
        plat = launch();
        ASSERT_TRUE(showsScreen("InitLayer"));
        SceneControl::instance()->changeScene({SCENE_REPLACE, 100, ACTION_RIGHT});
        ASSERT_TRUE(showsScreen("GameLayer"));
        // Time must pass after the change of scene before the table is looked up and used.
        et::advance(0.4f);
        table = et::shownScreenAs<GameLayer>();
        ASSERT_NE(table, nullptr);
        PlayerInfo me;
        // The player carries the SDK's own user id, which makes seat 0 the own seat; the deals
        // below rely on that.
        me.seatId = 0;
        me.userId = g_lobby.getGameSDK()->getGameManager()->getUserId();
        logic()->addPlayer(me);
        logic()->registTable(&proxy);
    }
    // The proxy is a member of this fixture, so the logic has to let go of its pointer before the
    // fixture is destroyed.
    void TearDown() override {
        if (logic()) logic()->registTable(nullptr);
        AppTest::TearDown();
    }
    CGameLogic* logic() { return g_game.getGameLogic(); }
    // A fatal assertion in a helper returns from that helper only. The test is marked as failed
    // but runs on, which also holds for deal(), tap() and pick().
    static void run(int64_t micros) { ASSERT_TRUE(et::advanceMicros(micros, 10000)); }
    QLHoldPokerLayer* hand() { return table->getHoldPokerLayer(); }

    // The own seat and one other are dealt; the panel opens at the deal's end.
    void deal(const Cards& own) {
        PlayerPoker mine, other;
        mine.viewSeat = 0;
        mine.cards = own;
        other.viewSeat = 2;
        // The other seat gets eight zeros: a number of cards without their values.
        other.cards = Cards(8, 0);
        table->PlaySendPokerAnim({mine, other});
        // 1.6 s has to cover the whole deal, since the panel and the full hand are checked
        // straight after it.
        run(1600000);
        ASSERT_TRUE(table->m_pCutPockerLayer->isVisible());
        ASSERT_EQ(hand()->getHoldPokerCount(), static_cast<int>(own.size()));
    }
    // The middle of the uncovered part of the hand's card of that value.
    eng::Point cardPoint(int value) {
        // Cards overlap, so each one but the last shows only a strip as wide as the step, or the
        // whole card if the step is wider. With a step of 60 and a width of 100, card 2 is hit at
        // 2 * 60 + 30 = 150 from the start, while the last card is hit 50 into itself.
        QLHoldPokerLayer* h = hand();
        int n = h->getHoldPokerCount();
        for (int i = 0; i < n; ++i) {
            if (h->getSlot(i)->getValue() != value) continue;
            float shown = i == n - 1 ? h->getCardWidth() : std::min(h->getStep(), h->getCardWidth());
            return eng::Point(h->getPositionX() + h->getStartX() + i * h->getStep() + shown / 2,
                              h->getPositionY() + 70);
        }
        ADD_FAILURE() << "card " << value << " not in hand";
        // A point off the screen, so that a tap after the failure does not land on another card.
        return eng::Point(-100, -100);
    }
    // Each tap toggles, so a card that is already selected gets deselected. The point is worked
    // out anew for each card from the hand as it then stands.
    void tapCards(const Cards& cards) {
        for (int c : cards) {
            et::tap(cardPoint(c));
            run(200000);  // a moving card does not toggle
        }
    }
    Cards selected() {
        Cards out;
        // The hand gives bytes; they are widened to int so that the result compares with Cards and
        // prints as numbers.
        for (uint8_t c : hand()->getSelectedPoker()) out.push_back(c);
        return out;
    }
    Cards inHand() {
        Cards out;
        for (int i = 0; i < hand()->getHoldPokerCount(); ++i) out.push_back(hand()->getSlot(i)->getValue());
        return out;
    }
    eng::Point slotCentre(int slot) { return et::centreOf(table->getSlotSprite(slot)); }
    // Takes the selection up from the card (straight up, so no sweep) and
    // releases it at a point.
    void dragFrom(int card, const eng::Point& to) {
        eng::Point from = cardPoint(card);
        et::touchDown(from);
        et::touchMove(eng::Point(from.x, from.y + 200));
        et::touchMove(to);
        et::touchUp(to);
        // Half a second lets the released cards come to rest before the caller looks at the rows
        // or the hand.
        run(500000);
    }
    // Expects the card to be unselected: the tap would otherwise deselect it before the drag.
    // Other selected cards travel along.
    void dropOn(int card, const eng::Point& to) {
        tapCards({card});
        dragFrom(card, to);
    }
    void tap(eng::Node* node) { ASSERT_TRUE(et::tapNode(node)); }
    // Picks the recorded platform calls with code 4, which carry the toast texts. The list grows
    // from launch on, so tests look at its last entry or compare its size before and after a step.
    std::vector<std::string> toasts() {
        std::vector<std::string> out;
        for (const auto& c : plat->calls)
            if (c.first == 4) out.push_back(c.second);
        return out;
    }
    static std::string key(const std::string& k) { return g_pLangUtil->getStr(k); }

    // The eight cards go in row order: two for row 1, then three for row 2 and three for row 3.
    // The d values are the row types the message claims, which need not match the cards.
    static Trandeck::PokerP pattern(const Cards& eight, int d1 = 1, int d2 = 1, int d3 = 1) {
        Trandeck::PokerP p;
        p.set_dun1(d1);
        p.set_dun2(d2);
        p.set_dun3(d3);
        for (int c : eight) p.add_pockers(c);
        return p;
    }
    // A 1203 with these arrangements for the own seat (and a plain seat 2).
    static Trandeck::Ans_SeatCutPoker snapshot(const std::vector<Trandeck::PokerP>& own, int ownType = 0) {
        // Each entry of `own` becomes one suggested arrangement, and a nonzero type marks a
        // special hand. Seat 2 is added second, so tests reach it as pattren(1).
        Trandeck::Ans_SeatCutPoker s;
        Trandeck::SeatPokerPattern* mine = s.add_pattren();
        mine->set_seatid(0);
        mine->set_type(ownType);
        for (const auto& p : own) *mine->add_pokebetpattern() = p;
        s.add_pattren()->set_seatid(2);
        return s;
    }
    PokerGroupItem* group(int i) {
        // Null when no child has that tag or when the child is not a suggestion panel, so callers
        // check before use.
        return dynamic_cast<PokerGroupItem*>(table->m_pCutPockerLayer->getChildByTag(GameLayer::kFirstGroupTag + i));
    }
    int groups() {
        int n = 0;
        // Counts by type and not by tag: a lookup by tag yields one child, so panels left over
        // from an earlier message under the same tags would go unnoticed.
        for (eng::Node* c : table->m_pCutPockerLayer->getChildren()) n += dynamic_cast<PokerGroupItem*>(c) ? 1 : 0;
        return n;
    }
    void pick(int i) {
        PokerGroupItem* g = group(i);
        ASSERT_NE(g, nullptr);
        ASSERT_NE(g->m_pmenu.get(), nullptr);
        tap(g->m_pmenu->getChildren().front());
    }
    // Lays the eight cards into the rows through a suggestion panel.
    void arrange(const Cards& eight) {
        // New suggestions replace the old panels, so panel 0 is the one made from these cards even
        // when arrange() is called again.
        table->onSaveNotiCutPocker(snapshot({pattern(eight)}));
        pick(0);
    }

    TablePlat* plat = nullptr;
    GameLayer* table = nullptr;
    // Registered with the logic for the length of a test; keeps the game messages sent, as pairs
    // of number and body.
    RecordingTable proxy;
};

TEST_F(ArrangeTest, RowButtonsPlaceTheSelectionAndRefuseWrongCounts) {
    deal(kTwoPairs);
    tap(table->m_pCut[0]);  // nothing selected
    tapCards({0x12, 0x22, 0x45});
    tap(table->m_pCut[0]);  // three for two places
    EXPECT_EQ(toasts(), (std::vector<std::string>{key("STR_SELECTPOCKER"), key("STR_WRONGNUM")}));
    EXPECT_EQ(selected().size(), 3u) << "the selection stays";
    tapCards({0x17});
    tap(table->m_pCut[1]);  // four for three places
    EXPECT_EQ(toasts().back(), key("STR_WRONGNUM"));
    EXPECT_TRUE(table->getRow(1).empty());

    tapCards({0x45, 0x17});  // the 2s stay selected
    tap(table->m_pCut[0]);
    // 0x12 was tapped first, yet 0x22 comes first in the row because it lies first in the hand.
    EXPECT_EQ(table->getRow(0), (Cards{0x22, 0x12}));  // in hand order
    EXPECT_FALSE(table->m_pCut[0]->isVisible());
    EXPECT_TRUE(table->m_pCleanItem[0]->isVisible());
    EXPECT_EQ(table->m_pBtnText[0]->getString(), key("STR_CLEAN"));
    EXPECT_EQ(inHand().size(), 6u);
    EXPECT_TRUE(selected().empty());
    ASSERT_NE(table->getPlacedItem(0), nullptr);
    EXPECT_EQ(table->getPlacedItem(0)->getPosition(), table->getSlotSprite(0)->getPosition());
    EXPECT_EQ(table->getPlacedItem(1)->getPoker()->getValue(), 0x12);

    // A card dropped on the full row 1 pushes its first card out.
    dropOn(0x45, slotCentre(1));
    // The row held 0x22 and 0x12. The new card goes to the end and the first one, 0x22, returns to
    // the hand unselected.
    EXPECT_EQ(table->getRow(0), (Cards{0x12, 0x45}));
    Cards left = inHand();
    EXPECT_NE(std::find(left.begin(), left.end(), 0x22), left.end());
    EXPECT_TRUE(selected().empty());
}

TEST_F(ArrangeTest, ADropOnEachSlotsCentreGoesIntoThatSlotsRow) {
    deal(kTwoPairs);
    EXPECT_EQ(hand()->getPosition(), eng::Point(0, 40));
    for (int slot = 0; slot < 8; ++slot) {
        SCOPED_TRACE(slot);
        int row = slot < 2 ? 0 : slot < 5 ? 1 : 2;
        size_t before = table->getRow(row).size();
        // The front card is read anew each time because every drop takes one card out of the hand;
        // eight drops empty it.
        int card = inHand().front();
        tapCards({card});
        eng::Point from = cardPoint(card);
        et::touchDown(from);
        // The drag is spelled out instead of using dragFrom(), as the row highlight can only be
        // checked between the last move and the release.
        et::touchMove(eng::Point(from.x, from.y + 200));
        et::touchMove(slotCentre(slot));
        for (int r = 0; r < 3; ++r) EXPECT_EQ(table->m_pPockerSelect[r]->isVisible(), r == row) << "dragged over";
        et::touchUp(slotCentre(slot));
        run(500000);
        ASSERT_EQ(table->getRow(row).size(), before + 1);
        EXPECT_EQ(table->getRow(row).back(), card);
        // Back at 0 after the drop, the same value that a drop on no row leaves behind.
        EXPECT_EQ(hand()->m_nDropRow, 0);
        for (int r = 0; r < 3; ++r) EXPECT_FALSE(table->m_pPockerSelect[r]->isVisible());
    }
    // With the eighth card placed no cards are left over, and this brings up the confirm button.
    EXPECT_TRUE(table->getLeftCards().empty());
    EXPECT_TRUE(table->m_pBtnOkItem->isVisible());
    EXPECT_TRUE(table->m_pBtnokText->isVisible());
}

TEST_F(ArrangeTest, ADropBelowTheRowsPlacesNothing) {
    deal(kTwoPairs);
    // This point lies on none of the rows, so the release places nothing and also ends the
    // selection.
    dropOn(0x17, eng::Point(480, 215));
    for (int r = 0; r < 3; ++r) EXPECT_TRUE(table->getRow(r).empty());
    EXPECT_EQ(inHand().size(), 8u);
    EXPECT_TRUE(selected().empty()) << "the card flies back";
    EXPECT_EQ(hand()->m_nDropRow, 0);
}

TEST_F(ArrangeTest, RowThreeKeepsTheLastThreeOfWhatIsDroppedOnIt) {
    deal(kTwoPairs);
    tapCards({0x12, 0x22});
    tap(table->m_pCut[2]);
    tapCards({0x45, 0x85});
    dragFrom(0x45, slotCentre(6));
    // Row 3 held 0x22 and 0x12; two more make four for three places, so the first, 0x22, goes
    // back. The hand then has 8 - 2 - 2 + 1 = 5 cards.
    EXPECT_EQ(table->getRow(2), (Cards{0x12, 0x85, 0x45}));
    EXPECT_EQ(inHand().size(), 5u);
    EXPECT_TRUE(table->m_pCleanItem[2]->isVisible());
}

TEST_F(ArrangeTest, TakingACardBackAndClearingARow) {
    deal(kTwoPairs);
    // Fills all three rows, 3 + 2 + 3 = 8 cards, so that the confirm button shows before a card is
    // taken back.
    tapCards({0x45, 0x85, 0x17});
    tap(table->m_pCut[1]);
    tapCards({0x12, 0x22});
    tap(table->m_pCut[0]);
    tapCards({0x29, 0x4B, 0x8D});
    tap(table->m_pCut[2]);
    ASSERT_TRUE(table->m_pBtnOkItem->isVisible());
    // Read from the table, since a row follows the order of the hand and not the order of the
    // taps.
    Cards row2 = table->getRow(1);
    ASSERT_EQ(row2.size(), 3u);

    et::tap(table->getPlacedItem(3)->getPosition());  // the second card of row 2
    EXPECT_EQ(table->getRow(1), (Cards{row2[0], row2[2]}));
    // The gap closes: the card from slot 4 moves to slot 3 and slot 4 becomes empty.
    EXPECT_EQ(table->getPlacedItem(3)->getPoker()->getValue(), row2[2]);
    EXPECT_EQ(table->getPlacedItem(4), nullptr);
    EXPECT_EQ(selected(), Cards{row2[1]});
    // A row that is no longer full gets its own name and its place button back in place of the
    // clear button.
    EXPECT_EQ(table->m_pBtnText[1]->getString(), key("STR_SECOND"));
    EXPECT_TRUE(table->m_pCut[1]->isVisible());
    EXPECT_FALSE(table->m_pBtnOkItem->isVisible());

    tap(table->m_pCleanItem[2]);
    EXPECT_TRUE(table->getRow(2).empty());
    // The cleared cards become the whole selection; the card taken back from row 2 a moment ago is
    // no longer part of it.
    EXPECT_EQ(selected(), (Cards{0x29, 0x4B, 0x8D}));
    EXPECT_TRUE(table->m_pCut[2]->isVisible());
    EXPECT_FALSE(table->m_pCleanItem[2]->isVisible());
    EXPECT_EQ(table->m_pBtnText[2]->getString(), key("STR_THIRD"));
}

// No row may be stronger than a later one. In the second case the pair of 5s in row 2 also beats
// the high cards of row 3, yet the toast names 1 and 3, so that pair of rows is compared before 2
// and 3.
TEST_F(ArrangeTest, RowsOutOfOrderAreNamedAndNotSent) {
    struct Case {
        Cards rows;
        const char* toast;  // empty: passes
    } cases[] = {
        {{0x22, 0x12, 0x17, 0x29, 0x4B, 0x85, 0x45, 0x8D}, "12"},  // pair over high card
        {{0x22, 0x12, 0x85, 0x45, 0x17, 0x29, 0x4B, 0x8D}, "13"},  // row 1 above row 3 only
        {{0x17, 0x29, 0x85, 0x45, 0x4B, 0x22, 0x12, 0x8D}, "23"},
    };
    deal(kTwoPairs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        arrange(c.rows);
        tap(table->m_pBtnOkItem);
        // The two digits of the case name the rows in the text: "13" gives the numbers 1 and 3.
        std::string want = g_pLangUtil->getStr("STR_WRONGCUT", "%d%d", c.toast[0] - '0', c.toast[1] - '0');
        EXPECT_EQ(toasts().back(), want);
        // A refusal leaves the panel open and the rows filled, so the player can go on arranging,
        // and the next case replaces the rows.
        EXPECT_TRUE(table->m_pCutPockerLayer->isVisible());
        EXPECT_EQ(table->getRow(0).size(), 2u);
    }
    EXPECT_TRUE(proxy.gameMsgs.empty());
}

TEST_F(ArrangeTest, EqualRowsPassAndAValidArrangementIsSentInRowOrder) {
    struct Case {
        Cards hand;
        Cards rows;
        int types[3];
    } cases[] = {
        {kTriple, {0x17, 0x29, 0x45, 0x85, 0x4B, 0x12, 0x22, 0x42}, {1, 2, 6}},
        // Rows 2 and 3 the same pair with the same kicker.
        {{0x13, 0x24, 0x12, 0x22, 0x17, 0x42, 0x82, 0x47}, {0x13, 0x24, 0x12, 0x22, 0x17, 0x42, 0x82, 0x47}, {1, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.types[2]);
        // The message of the case before would otherwise count towards the single one expected
        // below.
        proxy.gameMsgs.clear();
        deal(c.hand);
        arrange(c.rows);
        size_t before = toasts().size();
        tap(table->m_pBtnOkItem);
        EXPECT_EQ(toasts().size(), before);
        ASSERT_EQ(proxy.gameMsgs.size(), 1u);
        EXPECT_EQ(proxy.gameMsgs[0].first, 1100);
        Trandeck::Req_CutPokerOver sent;
        ASSERT_TRUE(sent.ParseFromString(proxy.gameMsgs[0].second));
        // arrange() passes 1 for all three types, so the 1, 2, 6 of the first case cannot come
        // from the suggestion: they are worked out from the cards in the rows. There 7 and 9 are a
        // high card, the 5s a pair and the 2s three of a kind.
        EXPECT_EQ(sent.ppokers().dun1(), c.types[0]);
        EXPECT_EQ(sent.ppokers().dun2(), c.types[1]);
        EXPECT_EQ(sent.ppokers().dun3(), c.types[2]);
        EXPECT_EQ(Cards(sent.ppokers().pockers().begin(), sent.ppokers().pockers().end()), c.rows);
        EXPECT_FALSE(table->m_pCutPockerLayer->isVisible());
        for (int r = 0; r < 3; ++r) EXPECT_TRUE(table->getRow(r).empty());
        EXPECT_EQ(table->getPlacedItem(0), nullptr);
        EXPECT_EQ(groups(), 0);
    }
}

TEST_F(ArrangeTest, AnOwnSpecialHandClosesThePanelAtOnce) {
    // Not dealt through deal(), which would assert that the panel is open at the end.
    PlayerPoker mine, other;
    mine.viewSeat = 0;
    mine.cards = kTwoPairs;
    other.viewSeat = 2;
    other.cards = Cards(8, 0);
    table->PlaySendPokerAnim({mine, other});
    // The snapshot comes while the cards are still being dealt, so the special hand has to take
    // effect without the player ever arranging cards.
    Trandeck::Ans_SeatCutPoker s = snapshot({}, 9);
    s.mutable_pattren(1)->set_type(7);  // seat 2 holds one too
    table->onSaveNotiCutPocker(s);
    run(1600000);
    EXPECT_FALSE(table->m_pCutPockerLayer->isVisible());
    EXPECT_FALSE(table->m_pCutPockerBg->isVisible());
    EXPECT_EQ(hand()->getHoldPokerCount(), 0);
    EXPECT_TRUE(table->getHand().empty());
    EXPECT_TRUE(table->getLeftCards().empty());
    // Both seats are marked done: their backs are gone.
    ASSERT_NE(table->getOtherHoldPoker()->GetOtherHoldPokerLayer(2), nullptr);
    EXPECT_TRUE(table->getOtherHoldPoker()->GetOtherHoldPokerLayer(2)->backs().empty());
}

TEST_F(ArrangeTest, TheLastHandsSpecialHandIsForgottenAtTheHandStart) {
    deal(kTwoPairs);
    table->onSaveNotiCutPocker(snapshot({}, 9));
    table->onGameStart();  // the next hand; its 1203 comes late
    // deal() itself asserts an open panel and a full hand, so a type 9 kept from the hand before
    // would already fail there.
    deal(kTriple);
    EXPECT_EQ(hand()->getHoldPokerCount(), 8);
    EXPECT_EQ(table->getHand().size(), 8u);
}

TEST_F(ArrangeTest, StandingGivesNoPanelClockOrVibrationButMarksSpecialHands) {
    // After standing up, the player is added again with the same user id and old seat number; this
    // must not make the table treat the player as seated.
    logic()->onActionResult(TABLE_ACTION_STANDUP, 0, "");
    PlayerInfo me;
    me.seatId = 0;  // the old seat number, standing
    me.userId = g_lobby.getGameSDK()->getGameManager()->getUserId();
    logic()->addPlayer(me);
    PlayerPoker seat2;
    seat2.viewSeat = 2;
    seat2.cards = Cards(8, 0);
    table->PlaySendPokerAnim({seat2});
    Trandeck::Ans_SeatCutPoker s = snapshot({});
    s.mutable_pattren(1)->set_type(8);
    table->onSaveNotiCutPocker(s);
    // Only calls made from this point on are searched for code 3, so what the app did earlier does
    // not matter.
    size_t calls = plat->calls.size();
    run(800000);
    EXPECT_FALSE(table->m_pCutPockerLayer->isVisible());
    EXPECT_FALSE(table->m_clock->isVisible());
    for (size_t i = calls; i < plat->calls.size(); ++i) EXPECT_NE(plat->calls[i].first, 3) << "vibration";
    ASSERT_NE(table->getOtherHoldPoker()->GetOtherHoldPokerLayer(2), nullptr);
    EXPECT_TRUE(table->getOtherHoldPoker()->GetOtherHoldPokerLayer(2)->backs().empty());
}

TEST_F(ArrangeTest, PairHintsCycleAndOtherButtonsResetTheCycle) {
    deal(kTwoPairs);
    const auto& pairs = table->getTipPatterns(1);
    ASSERT_EQ(pairs.size(), 2u);
    // A selection comes in hand order, which may differ from the order within a hint, so both
    // sides are sorted before they are compared.
    auto sorted = [](Cards c) {
        std::sort(c.begin(), c.end());
        return c;
    };
    // With two pairs the third press wraps round to the first one.
    for (int press : {0, 1, 0}) {
        tap(table->m_pDuiziMenuitem);
        EXPECT_EQ(sorted(selected()), sorted(pairs[press])) << press;
    }
    // Straight in between: the pair cycle starts over.
    tap(table->m_pDuiziMenuitem);  // second pair
    EXPECT_EQ(sorted(selected()), sorted(pairs[1]));
    tap(table->m_singleMenuitem);
    tap(table->m_pDuiziMenuitem);
    EXPECT_EQ(sorted(selected()), sorted(pairs[0]));
    EXPECT_FALSE(table->m_pSanzhangMenuitem->isEnabled()) << "no three of a kind";
    EXPECT_TRUE(table->m_pSanzhangMenuitem->isVisible());

    // Once the pairs lie in rows, the pair button is off.
    run(200000);
    // The list of selected cards is built once, before the first tap, so deselecting does not
    // disturb the loop. Starting from an empty selection keeps the next taps from adding to the
    // hint's cards.
    tapCards(selected());  // deselect
    tapCards({0x12, 0x22});
    tap(table->m_pCut[0]);
    tapCards({0x45, 0x85, 0x17});
    tap(table->m_pCut[1]);
    // Only 0x29, 0x4B and 0x8D are left in the hand, and they contain no pair; hints look at the
    // cards not yet placed.
    EXPECT_TRUE(table->getTipPatterns(1).empty());
    EXPECT_FALSE(table->m_pDuiziMenuitem->isEnabled());
}

TEST_F(ArrangeTest, TheSingleHintWalksTheHandInOrder) {
    deal(kTwoPairs);
    Cards order = inHand();
    // Nine presses over eight cards: the last one, round 8, gives index 8 % 8 = 0 and so checks
    // the wrap. Every press replaces the card selected before.
    for (int round = 0; round < 9; ++round) {
        tap(table->m_singleMenuitem);
        EXPECT_EQ(selected(), Cards{order[round % 8]}) << round;
    }
}

TEST_F(ArrangeTest, SpecialHandHelpShowsItsTextBelowItsHome) {
    deal(kTwoPairs);
    tap(et::findMenuItemByHandler(table, "onTips"));
    ASSERT_TRUE(table->TipsLayer->isVisible());
    EXPECT_FALSE(table->m_pTipsBg->isVisible());
    tap(et::findMenuItemByHandler(table, "onTips3"));
    EXPECT_TRUE(table->m_pTipsBg->isVisible());
    EXPECT_EQ(table->getTipsText()->getString(), key("STR_SPEPOCKER3"));
    float h = table->m_pTipsBg->getContentSize().height;
    // The third text sits two steps below home, each step being 0.61 of the background's height:
    // for a height of 100 that is 122 lower. The first text sits at home itself.
    EXPECT_FLOAT_EQ(table->m_pTipsBg->getPositionY(), table->getTipsBgHome().y - 2 * h * 0.61f);
    EXPECT_EQ(table->m_pTipsBg->getPositionX(), table->getTipsBgHome().x);
    tap(et::findMenuItemByHandler(table, "onTips1"));
    EXPECT_EQ(table->m_pTipsBg->getPosition(), table->getTipsBgHome());
}

TEST_F(ArrangeTest, SuggestionPanelsStackFiveAndARepeatReplacesThem) {
    deal(kTwoPairs);
    std::vector<Trandeck::PokerP> seven;
    for (int i = 0; i < 7; ++i) {
        Cards rows = kTwoPairs;
        // Turning the cards by i makes seven different arrangements of the same hand. Number 2
        // starts at 0x45 and ends with 0x12 and 0x22.
        std::rotate(rows.begin(), rows.begin() + i, rows.end());
        seven.push_back(pattern(rows));
    }
    // The second round sends the same message again; five panels, not ten, show that the first set
    // was taken away.
    for (int round = 0; round < 2; ++round) {
        table->onSaveNotiCutPocker(snapshot(seven));
        EXPECT_EQ(groups(), 5);
        eng::Point at = table->m_pPokerTypeNode->getPosition();
        for (int i = 0; i < 5; ++i) {
            ASSERT_NE(group(i), nullptr) << i;
            float h = group(i)->m_pPokerItemBg->getContentSize().height;
            EXPECT_GT(h, 0.f);
            // Panel i lies i panel heights below the node, so with a height of 80 the fifth is 320
            // lower.
            EXPECT_EQ(group(i)->getPosition(), eng::Point(at.x, at.y - i * h)) << i;
            EXPECT_EQ(group(i)->getAnchorPoint(), eng::Point(0, 0));
        }
    }
    // A pick replaces what the rows held.
    tapCards({0x12, 0x22});
    tap(table->m_pCut[1]);
    // The 2s placed in row 2 just before must leave it first. The pick then gives {0x45, 0x85},
    // {0x17, 0x29, 0x4B} and {0x8D, 0x12, 0x22}.
    pick(2);
    Cards rows = seven[2].pockers().empty() ? Cards() : Cards(seven[2].pockers().begin(), seven[2].pockers().end());
    EXPECT_EQ(table->getRow(0), (Cards{rows[0], rows[1]}));
    EXPECT_EQ(table->getRow(1), (Cards{rows[2], rows[3], rows[4]}));
    EXPECT_EQ(table->getRow(2), (Cards{rows[5], rows[6], rows[7]}));
    EXPECT_TRUE(table->getLeftCards().empty());
    EXPECT_EQ(hand()->getHoldPokerCount(), 0);
    EXPECT_TRUE(table->m_pBtnOkItem->isVisible());
}

TEST_F(ArrangeTest, ASuggestionWithAForeignCardIsNotShown) {
    deal(kTwoPairs);
    Cards foreign = kTwoPairs;
    foreign[7] = 0x1D;  // not dealt
    Cards shorter(kTwoPairs.begin(), kTwoPairs.begin() + 5);
    et::LogCapture log;
    table->onSaveNotiCutPocker(snapshot({pattern(foreign), pattern(shorter)}));
    EXPECT_TRUE(log.contains("lacks"));
    // The foreign arrangement is skipped without using up a place, so the shorter one, second in
    // the message, becomes panel 0.
    ASSERT_EQ(groups(), 1);
    EXPECT_EQ(group(0)->getPokcerInfo(), shorter);
    tapCards({0x4B, 0x8D});
    tap(table->m_pCut[2]);
    tapCards({0x29});
    tap(table->m_pCut[2]);
    ASSERT_TRUE(table->m_pCleanItem[2]->isVisible());
    pick(0);  // a shorter list fills what it can
    // Five cards fill rows 1 and 2 and none reach row 3; the three cards it held go back to the
    // hand.
    EXPECT_EQ(table->getRow(0).size(), 2u);
    EXPECT_EQ(table->getRow(1).size(), 3u);
    EXPECT_TRUE(table->getRow(2).empty());
    EXPECT_EQ(inHand().size(), 3u);
    EXPECT_TRUE(table->m_pCut[2]->isVisible()) << "the emptied row takes cards again";
}

TEST_F(ArrangeTest, APanelNamesItsRowTypes) {
    deal(kTwoPairs);
    table->onSaveNotiCutPocker(snapshot({pattern(kTwoPairs, 2, 3, 6), pattern(kTwoPairs, 0, 1, 5)}));
    ASSERT_EQ(groups(), 2);
    PokerGroupItem* g = group(0);
    // The text's number is 6 minus the type: type 2 uses STR_POCKERTYPE4 and type 6 uses
    // STR_POCKERTYPE0. Type 0 gives an empty text.
    EXPECT_EQ(g->m_pPokerType0->getString(), key("STR_POCKERTYPE4"));
    EXPECT_EQ(g->m_pPokerType1->getString(), key("STR_POCKERTYPE3"));
    EXPECT_EQ(g->m_pPokerType2->getString(), key("STR_POCKERTYPE0"));
    // Makes sure that this key has a text, since two empty strings would also compare equal.
    EXPECT_FALSE(key("STR_POCKERTYPE4").empty());
    EXPECT_EQ(group(1)->m_pPokerType0->getString(), "");
    EXPECT_EQ(group(1)->m_pPokerType1->getString(), key("STR_POCKERTYPE5"));
    EXPECT_EQ(group(1)->m_pPokerType2->getString(), key("STR_POCKERTYPE1"));
    // Showing another pattern on the same panel replaces its card list and does not add to it.
    g->showPockerType(pattern({0x8D, 0x4B}));
    EXPECT_EQ(g->getPokcerInfo(), (Cards{0x8D, 0x4B}));
    // The panel takes no touch but its button: a tap beside it reaches the scene.
    EXPECT_EQ(eng::Director::getInstance()->getTouchDispatcher()->getPriority(g), -310);
    // Lower numbers are served first, so the button at -311 gets a touch before the panel at -310.
    EXPECT_EQ(eng::Director::getInstance()->getTouchDispatcher()->getPriority(g->m_pmenu), -311);
}

}  // namespace
