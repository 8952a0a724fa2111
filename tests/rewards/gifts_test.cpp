// The newcomer gifts: the welcome gift's amounts and button, the seven-day
// gift's row and claim, the back key through the hall and touches.
#include "RewardFixture.h"
#include "lobbylayer/common/NewSevenDaysLayer.h"
#include "lobbylayer/common/NewerGiveLayer.h"

namespace {

// Tests the two newcomer popups by opening them on the shown screen or on a given parent and
// checking their labels, the commands their buttons send and who receives touches. The seven-day
// gift draws on the list held by the manager, so a test feeds sevenDays() before it calls
// sevenGift(). The welcome gift needs no list and shows its layout's amounts until the setters
// change them. Tests recognise a closed popup by its tag being gone from the parent: 1001 for the
// seven-day gift, 105 for the welcome gift.
class GiftTest : public RewardTest {
protected:
    // The layer is attached first and given the manager's list afterwards. Returns null when the
    // layout cannot be read.
    NewSevenDaysLayer* sevenGift(eng::Node* parent = nullptr) {
        NewSevenDaysLayer* p = NewSevenDaysLayer::read();
        if (!p) return nullptr;
        (parent ? parent : host())->addChild(p, 102, 1001);
        p->setLoginGive(mgr().getContinueLogin());
        et::frame();
        return p;
    }
    NewerGiveLayer* welcome(eng::Node* parent = nullptr) {
        NewerGiveLayer* p = NewerGiveLayer::read();
        if (!p) return nullptr;
        (parent ? parent : host())->addChild(p, 103, 105);
        et::frame();
        return p;
    }
};

TEST_F(GiftTest, TheSevenDayGiftShowsTheLastRowOfTodayAndItsOkClaimsIt) {
    login();
    // Two rows are in state 1, and the later one, day 3 with 700 coins, wins.
    ASSERT_NO_FATAL_FAILURE(sevenDays({{1, 500, 0, 0}, {2, 600, 1, 0}, {3, 700, 1, 1}, {4, 800, 0, 0}}));
    NewSevenDaysLayer* p = sevenGift();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_LabelDays->getString(), "3");
    EXPECT_EQ(p->m_LabelCoins->getString(), "700");
    EXPECT_EQ(p->m_LabelHuaFei->getString(), "Phone fare on some days");
    EXPECT_EQ(p->m_pMenuOk->getTouchPriority(), NewSevenDaysLayer::kMenuPriority);
    ASSERT_TRUE(et::tapNode(p->m_ItemOk));
    EXPECT_EQ(host()->getChildByTag(1001), nullptr);
    std::vector<gspeer::Packet> sent = packetsFor(200);
    // Only the seven-day claim goes out, without the 313 that the calendar's button adds.
    ASSERT_EQ(commands(sent), std::vector<int>({100011}));
}

TEST_F(GiftTest, WithoutATodaysRowTheLayoutTextsStayAndOkOnlyCloses) {
    login();
    // The only row is in state 0, so there is nothing to claim and OK sends no command.
    ASSERT_NO_FATAL_FAILURE(sevenDays({{1, 500, 0, 0}}));
    NewSevenDaysLayer* p = sevenGift();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_LabelDays->getString(), "1");
    EXPECT_EQ(p->m_LabelCoins->getString(), "500");
    ASSERT_TRUE(et::tapNode(p->m_ItemOk));
    EXPECT_EQ(host()->getChildByTag(1001), nullptr);
    EXPECT_TRUE(commands(packetsFor(200)).empty());
}

TEST_F(GiftTest, TheWelcomeGiftShowsItsAmountsAndItsButtonOnlyCloses) {
    login();
    NewerGiveLayer* p = welcome();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_LabelHuaFei->getString(), "5") << "the layout's amounts";
    EXPECT_EQ(p->m_LabelCoin->getString(), "2000");
    p->setHuaFei(3);
    p->setCoin(12000);
    EXPECT_EQ(p->m_LabelHuaFei->getString(), "3");
    EXPECT_EQ(p->m_LabelCoin->getString(), "12000");
    EXPECT_EQ(p->m_pMenuGameStar->getTouchPriority(), NewerGiveLayer::kMenuPriority);
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(p, "onGameStartClick")));
    EXPECT_EQ(host()->getChildByTag(105), nullptr);
    EXPECT_TRUE(commands(packetsFor(200)).empty());
}

TEST_F(GiftTest, BothGiftsSwallowEveryTouch) {
    login();
    eng::MenuItem* under = buttonBelow();
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which);
        // The casts give both branches one type, as the conditional cannot mix two unrelated layer
        // pointers.
        eng::Node* p = which ? static_cast<eng::Node*>(welcome()) : static_cast<eng::Node*>(sevenGift());
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(et::tapNode(under));
        et::tap(eng::Point(10, 10));
        EXPECT_EQ(below->taps, 0);
        EXPECT_EQ(p->getParent(), host()) << "a touch does not close it";
        // Each popup is removed before the next opens, so that the touches test one popup at a
        // time.
        p->removeFromParentAndCleanup(true);
        et::frame();
    }
    EXPECT_TRUE(et::tapNode(under));
}

TEST_F(GiftTest, TheHallsBackKeyClosesTheWelcomeGiftAndTheLadderButLeavesTheSevenDayGift) {
    login();
    ASSERT_TRUE(go(2, "TableLayer"));
    eng::Node* hall = host();
    ASSERT_NE(sevenGift(hall), nullptr);
    ASSERT_NE(welcome(hall), nullptr);
    KeepLoginLayer* ladder = KeepLoginLayer::read();
    ladder->setData(1, 1, 0, 1);
    hall->addChild(ladder, 99, 1002);
    et::frame();
    ASSERT_TRUE(et::pressBack());
    EXPECT_EQ(hall->getChildByTag(105), nullptr);
    // One press closes one popup: the ladder must survive the press that closed the welcome gift.
    EXPECT_NE(hall->getChildByTag(1002), nullptr);
    et::advance(0.5f);
    ASSERT_TRUE(et::pressBack());
    // The ladder closes although the seven-day gift, at z-order 102 against 99, lies above it.
    EXPECT_EQ(hall->getChildByTag(1002), nullptr);
    et::advance(0.5f);
    et::pressBack();
    et::advance(0.5f);
    EXPECT_NE(hall->getChildByTag(1001), nullptr) << "the seven-day gift stays open";
}

}  // namespace
