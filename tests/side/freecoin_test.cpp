// Free coins: the rows, the pushed detail with its pages and the relief
// page, the back key's order, and a switch made over the pushed detail.
#include "SideFixture.h"
#include "core/ui/SceneControl.h"
#include "lobbylayer/common/KeepLoginLayer.h"
#include "lobbylayer/freecoin/FreeCoinDetailLayer.h"
#include "lobbylayer/freecoin/FreeCoinItemLayer.h"
#include "lobbylayer/freecoin/FreeCoinLayer.h"
#include "lobbylayer/freecoin/FreeCoinPages.h"

namespace {

// Drives the free coin screens through simulated taps, drags and back presses, starting from a
// login at the test's game-server peer. Each test calls open() first, which logs in and goes to
// the list. Tapping one of the first three rows pushes the detail as a second scene, while the
// fourth row adds the ladder as a child of the list, so the scene count tells the two apart. State
// reaches the screens through mgr() and configure(), set before the tap that opens the page
// showing it.
class FreeCoinTest : public SideTest {
protected:
    void open(const std::string& sections = "") {
        loggedIn(sections);
        ASSERT_TRUE(go(9, "FreeCoinLayer"));
    }
    // Looks up the shown screen on each call, so it follows pushes and pops; don't keep the result
    // across a screen change.
    FreeCoinLayer* list() { return et::shownScreenAs<FreeCoinLayer>(); }
    FreeCoinDetailLayer* detail() { return et::shownScreenAs<FreeCoinDetailLayer>(); }
    // Null when the table has no cell at i, or when the cell has no child of this type under
    // kRowTag.
    FreeCoinItemLayer* row(unsigned i) {
        eng::TableViewCell* cell = list()->getList()->cellAtIndex(i);
        return cell ? dynamic_cast<FreeCoinItemLayer*>(cell->getChildByTag(FreeCoinLayer::kRowTag)) : nullptr;
    }
    // Taps row i through its table view and lets a push happen.
    bool tapRow(unsigned i) {
        // The view is fetched before the tap, because afterwards the detail may be the shown
        // screen and list() would no longer find the list.
        eng::TableView* view = list()->getList();
        const bool ok = static_cast<bool>(et::tapNodeHandledBy(view->cellAtIndex(i), view));
        et::frame();
        return ok;
    }
    float stripX() { return detail()->getStrip()->getPosition().x; }
    size_t scenes() { return eng::Director::getInstance()->getSceneCount(); }
    // Width of one page: the strip rests at -W times the page, so page 2 is at -1920.
    static constexpr float W = 960.f;
};

TEST_F(FreeCoinTest, TheFourRowsShowTheirPicturesAndTexts) {
    open();
    ASSERT_NE(list()->getList(), nullptr);
    EXPECT_EQ(list()->m_pSpButtomBG->getZOrder(), FreeCoinLayer::kBottomZ);
    // The template's height times 0.9.
    EXPECT_FLOAT_EQ(list()->cellSizeForTable(nullptr).height, 0.9f * list()->m_pFreeCoinsItem->getContentSize().height);
    // Both arrays are in row order, and a row's index picks its picture and its title key.
    const char* pictures[] = {"free_coin_cell_djjl.png", "free_coin_pcbh.png", "free_coin_zxlb.png", "free_coin_qtxs.png"};
    const char* titles[] = {"FREECOIN_DJJL", "FREECOIN_PCBH", "FREECOIN_ZXLB", "FREECOIN_CALL"};
    ASSERT_EQ(list()->getList()->numberOfCells(), 4u);
    for (unsigned i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        FreeCoinItemLayer* r = row(i);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(picture(r->m_pSpIcon), std::string("Hall/freecoin/images/") + pictures[i]);
        EXPECT_EQ(r->m_pLabTitle->getString(), g_pLangUtil->getStr(titles[i]));
        // The key of the content is the title's key plus a suffix, such as FREECOIN_DJJL_DETAIL.
        EXPECT_EQ(r->m_pLabContent->getString(), g_pLangUtil->getStr(std::string(titles[i]) + "_DETAIL"));
        // Without this, a title and an expected text that are both empty would count as a match.
        EXPECT_FALSE(r->m_pLabTitle->getString().empty());
        const eng::Color4B c = list()->getList()->cellAtIndex(i)->getSelectionColor();
        // Widened to ints so that a failure prints numbers and not characters.
        EXPECT_EQ(std::vector<int>({c.r, c.g, c.b, c.a}), std::vector<int>({255, 255, 255, 128}));
    }
}

TEST_F(FreeCoinTest, RowsPushTheDetailAtTheirPageWithoutSliding) {
    open();
    for (unsigned i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(tapRow(i));
        ASSERT_NE(detail(), nullptr);
        EXPECT_EQ(scenes(), 2u);
        EXPECT_EQ(detail()->getPage(), static_cast<int>(i));
        // tapRow has run a single frame by now; a strip that slid to its page would still be on
        // its way.
        EXPECT_EQ(stripX(), -W * i);  // at once, no frame later
        ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(detail(), "onBackClick")));
        et::frame();
        ASSERT_NE(list(), nullptr);
        EXPECT_EQ(scenes(), 1u);
    }
    // The last row: the ladder over the list, its claim as today allows.
    for (int canGet : {0, 1}) {
        SCOPED_TRACE(canGet);
        KeepLogin keep;
        keep.canGet = canGet;
        keep.maxKeep = 9;
        keep.curKeep = 4;
        // Has to come before the tap, as the ladder is checked right after it opens.
        mgr().onKeepLogin(0, keep);
        ASSERT_TRUE(tapRow(3));
        EXPECT_EQ(scenes(), 1u);
        auto* ladder = dynamic_cast<KeepLoginLayer*>(list()->getChildByTag(FreeCoinLayer::kLadderTag));
        ASSERT_NE(ladder, nullptr);
        EXPECT_EQ(ladder->getZOrder(), FreeCoinLayer::kLadderZ);
        // The claim button follows canGet: disabled in the first pass, enabled in the second.
        EXPECT_EQ(ladder->m_CanClick->isEnabled(), canGet == 1);
        EXPECT_EQ(text(ladder, "m_maxLogin"), "9");
        EXPECT_EQ(text(ladder, "m_curLogin"), "4");
        // Both passes press back, so its time is reset to keep this press independent of the one
        // before.
        BaseLayer::resetBackKeyTime();
        ASSERT_TRUE(et::pressBack());
        // Back takes away the ladder only; the list stays the shown screen.
        EXPECT_EQ(list()->getChildByTag(FreeCoinLayer::kLadderTag), nullptr);
        EXPECT_EQ(shown(), "FreeCoinLayer");
    }
}

TEST_F(FreeCoinTest, DragsOfFiftyPointsTurnThePage) {
    open();
    ASSERT_TRUE(tapRow(0));
    const eng::Point mid(480, 300);
    struct Case {
        float dx;
        int page;
    };
    // From page 0: 49 to the left snaps back, 50 turns, 50 to the right
    // comes back, a drag right on page 0 stays.
    for (const Case& c : {Case{-49, 0}, Case{-50, 1}, Case{-120, 2}, Case{-200, 2}, Case{50, 1}, Case{49, 1}}) {
        SCOPED_TRACE(c.dx);
        et::drag(mid, eng::Point(mid.x + c.dx, mid.y));
        et::advance(0.25f);
        EXPECT_EQ(detail()->getPage(), c.page);
        EXPECT_EQ(stripX(), -W * c.page);
    }
    // Jumps from page 1 to page 0 without a slide, so the strip is at 0 before the finger goes
    // down.
    detail()->setPage(0, false);
    et::touchDown(mid);
    et::touchMove(eng::Point(mid.x + 150, mid.y + 60));
    EXPECT_EQ(stripX(), 150.f);  // follows x only, unlimited
    EXPECT_EQ(detail()->getStrip()->getPosition().y, 0.f);
    // 150 points is well past the 50 that turn a page, but no page lies before page 0, so the
    // strip slides back.
    et::touchUp(eng::Point(mid.x + 150, mid.y + 60));
    et::advance(0.1f);
    EXPECT_GT(stripX(), 0.f);  // still sliding back
    // 0.1 and 0.15 make the same 0.25 seconds the loop above allows for a slide to finish.
    et::advance(0.15f);
    EXPECT_EQ(detail()->getPage(), 0);
    EXPECT_EQ(stripX(), 0.f);
}

TEST_F(FreeCoinTest, TheReliefPageShowsGrantsLeftAndTheProtection) {
    open();
    struct Case {
        int remain;
        const char* shown;
    };
    // Counts of 0 and 5 are shown as they are; -1 and 6, just outside that range, both read "0".
    for (const Case& c : {Case{-1, "0"}, Case{0, "0"}, Case{5, "5"}, Case{6, "0"}}) {
        SCOPED_TRACE(c.remain);
        // The count is set while the detail is closed, and each pass pushes a new detail that must
        // pick it up.
        mgr().onBankruptcyProtect(0, c.remain);
        ASSERT_TRUE(tapRow(1));
        // The page is reached as the parent of its count label, and the cast confirms its type.
        auto* page = dynamic_cast<FreePCBHLayer*>(et::findByMemberName(detail(), "m_LabelCount")->getParent());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->m_LabelCount->getString(), c.shown);
        // No protection record: the layout's texts.
        EXPECT_EQ(page->m_LabelGiving->getString(), "2000");
        EXPECT_EQ(page->m_LabelLimit->getString(), "500");
        EXPECT_EQ(page->m_LabelStatic1->getFontName(), g_pLangUtil->getStr("HD_STR_FONT"));
        eng::Director::getInstance()->popScene();
        et::frame();
    }
    // Now the configuration has a protect record: givecoin replaces the layout's 2000 and lowcoin
    // its 500. The nine digits show that the amount is written in full, without separators.
    configure("<givecoins><protect lowcoin=\"700\" givecoin=\"123456789\" count=\"2\"/></givecoins>");
    ASSERT_TRUE(tapRow(1));
    EXPECT_EQ(text(detail(), "m_LabelGiving"), "123456789");
    EXPECT_EQ(text(detail(), "m_LabelLimit"), "700");
}

TEST_F(FreeCoinTest, BackClosesTag101ThenTheLadderThenLeavesOnce) {
    open();
    // Plain nodes are enough here, since the test finds both children by tag alone.
    list()->addChild(eng::Node::create(), 0, FreeCoinLayer::kOtherTag);
    list()->addChild(eng::Node::create(), 0, FreeCoinLayer::kLadderTag);
    ASSERT_TRUE(et::pressBack());
    EXPECT_EQ(list()->getChildByTag(FreeCoinLayer::kOtherTag), nullptr);
    // One press closes one thing: the ladder must outlast the first press.
    EXPECT_NE(list()->getChildByTag(FreeCoinLayer::kLadderTag), nullptr);
    BaseLayer::resetBackKeyTime();
    ASSERT_TRUE(et::pressBack());
    EXPECT_EQ(list()->getChildByTag(FreeCoinLayer::kLadderTag), nullptr);
    EXPECT_EQ(shown(), "FreeCoinLayer");
    // Half a second is longer than the 400 ms window, so the presses above can't affect the button
    // taps that follow.
    et::advance(0.5f);
    // Two presses of the back button within 400 ms leave once.
    eng::MenuItem* back = et::findMenuItemByHandler(list(), "onBackClick");
    ASSERT_TRUE(et::tapNode(back));
    // No frame runs between the two taps, so both reach the same button while the list is still
    // shown.
    ASSERT_TRUE(et::tapNode(back));
    EXPECT_TRUE(showsScreen("LoginLayer"));
    // The screen alone may not tell one leave from two, so the list of stores is compared as a
    // whole, order included.
    EXPECT_EQ(SceneControl::instance()->getStores(), std::vector<int>({0, 1}));
}

TEST_F(FreeCoinTest, ASwitchOverThePushedDetailLeavesNothingUnderneath) {
    open();
    // What listens while the list is shown, the list among them.
    const size_t listeners = mgr().listenerCount();
    ASSERT_TRUE(tapRow(1));
    ASSERT_EQ(scenes(), 2u);
    // Replaces while two scenes are stacked; dropping just the top one would leave the list alive
    // below.
    SceneControl::instance()->changeScene({SCENE_REPLACE, 0, ACTION_LEFT});
    ASSERT_TRUE(showsScreen("InitLayer"));
    // Gives the change of scenes time to finish before counting.
    et::advance(0.5f);
    EXPECT_EQ(scenes(), 1u);
    EXPECT_EQ(shown(), "InitLayer");
    // The init screen listens in place of the list, which is gone.
    EXPECT_EQ(mgr().listenerCount(), listeners);
}

}  // namespace
