// The loading overlay's time-out and touches; the history panel's lines,
// scroll bar and closing touch.
#include <deque>

#include "HallFixture.h"
#include "engine/Label.h"
#include "lobbylayer/common/LoadingLayer.h"
#include "lobbylayer/common/MsgHistoryLayer.h"

namespace {

class LoadingTest : public HallTest {
protected:
    // The target is set before the overlay joins the host, so the time-out has somebody to call
    // from its first frame on.
    LoadingLayer* show() {
        LoadingLayer* l = LoadingLayer::create();
        l->setTarget(host, menu_selector(Recorder::onCancel));
        host->addChild(l, 10000);
        et::frame();
        return l;
    }
};

TEST_F(LoadingTest, CallsItsOwnerOnceAfterFifteenSeconds) {
    LoadingLayer* l = show();
    // The two steps bracket the limit: nothing at 14.9 seconds, one call by 15.1.
    ASSERT_TRUE(et::advance(14.9f));
    EXPECT_EQ(host->cancel, 0);
    ASSERT_TRUE(et::advance(0.2f));
    EXPECT_EQ(host->cancel, 1);
    EXPECT_EQ(host->last, l);
    EXPECT_TRUE(l->hasFired());
    // Another 31 seconds hold two further periods of fifteen, so a repeating timer would show up
    // here as a count of 3.
    ASSERT_TRUE(et::advance(31.f, 0.5f));
    EXPECT_EQ(host->cancel, 1) << "fires once";
}

TEST_F(LoadingTest, RemovedBeforeTheTimeOutNeverCalls) {
    LoadingLayer* l = show();
    ASSERT_TRUE(et::advance(10.f));
    // Taken away at 10 seconds and then run on to 30, well past the moment at which the call would
    // have come.
    l->removeFromParentAndCleanup(true);
    ASSERT_TRUE(et::advance(20.f, 0.5f));
    EXPECT_EQ(host->cancel, 0);
}

TEST_F(LoadingTest, KeepsItsDefaultTextForAnEmptyOneAndSwallowsTouches) {
    eng::MenuItem* below = buttonBelow();
    LoadingLayer* l = show();
    EXPECT_EQ(l->getString(), "Loading...");
    l->setString("");
    EXPECT_EQ(l->getString(), "Loading...");
    l->setString("Entering the table");
    EXPECT_EQ(l->getString(), "Entering the table");
    EXPECT_FALSE(et::tapNode(below));
    EXPECT_EQ(host->ok, 0);
}

class HistoryTest : public HallTest {
protected:
    MsgHistoryLayer* show(size_t lines) {
        MsgHistoryLayer* h = MsgHistoryLayer::create();
        std::vector<std::string> list;
        for (size_t i = 0; i < lines; ++i) list.push_back("line " + std::to_string(i));
        h->setRecord(list);
        host->addChild(h, 50);
        et::frame();
        return h;
    }
    static size_t lineCount(MsgHistoryLayer* h) { return h->getLineContainer()->getChildrenCount(); }
};

// Nine and ten lines sit on either side of the limit. The bar exists in both panels and only its
// visibility changes.
TEST_F(HistoryTest, TheScrollBarShowsFromTenLinesAtTheTop) {
    MsgHistoryLayer* nine = show(9);
    ASSERT_NE(nine->getScrollBar(), nullptr);
    EXPECT_FALSE(nine->getScrollBar()->isVisible());
    nine->removeFromParentAndCleanup(true);

    MsgHistoryLayer* ten = show(10);
    eng::Node* bar = ten->getScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    const eng::Scale9Sprite* bg = ten->getBackground();
    // The background's position is taken as its lower left corner, so these sums give its upper
    // right one.
    EXPECT_FLOAT_EQ(bar->getPosition().y, bg->getPosition().y + bg->getContentSize().height);
    EXPECT_FLOAT_EQ(bar->getPosition().x, bg->getPosition().x + bg->getContentSize().width);
    EXPECT_FLOAT_EQ(bar->getContentSize().height, bg->getContentSize().height / 10);
}

TEST_F(HistoryTest, ListsAppendAndAQueueReplaces) {
    MsgHistoryLayer* h = show(3);
    h->setRecord(std::vector<std::string>{"a", "b"});
    EXPECT_EQ(lineCount(h), 5u);
    auto* top = static_cast<eng::Label*>(h->getLineContainer()->getChildren().back());
    EXPECT_EQ(top->getString(), "b");
    // Each line takes a tenth of the background's height, so 3 + 2 lines make half of it.
    EXPECT_FLOAT_EQ(h->getLineContainer()->getContentSize().height, 5 * h->getBackground()->getContentSize().height / 10);
    h->setRecord(std::deque<std::string>{"only"});
    EXPECT_EQ(lineCount(h), 1u);
}

TEST_F(HistoryTest, ATouchInsideScrollsAndOneOutsideCloses) {
    MsgHistoryLayer* h = show(20);
    // The closing touch removes the panel from its parent, and this reference keeps the object
    // alive for the getParent() check at the end.
    eng::RefGuard keep(h);
    const eng::Scale9Sprite* bg = h->getBackground();
    const eng::Point mid(bg->getPosition().x + bg->getContentSize().width / 2,
                         bg->getPosition().y + bg->getContentSize().height / 2);
    const float before = h->getScrollView()->getContentOffset().y;
    const float barBefore = h->getScrollBar()->getPosition().y;
    // Dragging up by 100 raises the content and lowers the bar, since the two move in opposite
    // directions.
    et::drag(mid, eng::Point(mid.x, mid.y + 100));
    EXPECT_GT(h->getScrollView()->getContentOffset().y, before) << "scrolled";
    EXPECT_LT(h->getScrollBar()->getPosition().y, barBefore) << "the bar follows";
    EXPECT_NE(h->getParent(), nullptr);
    et::tap(eng::Point(20, 20));
    EXPECT_EQ(h->getParent(), nullptr);
}

}  // namespace
