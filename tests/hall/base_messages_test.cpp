// The base screen's push messages, notices, ticker and coin rain, played by
// its 0.5 s pumps.
#include "ScreenFixture.h"
#include "engine/Label.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "lobbylayer/common/AlertDialogLayer.h"

namespace {

// Sends push messages (event 105) and notices (event 115) through the manager and moves the clock
// to see what the table screen plays. Most of them wait in queues that the pumps empty, so a tick
// comes before the check; system notices of type 4 need just a frame. Results are read from the
// recorded toasts and from the screen's child nodes, told apart by tag, z-order and class. Setup
// lines the clock up with the pump, and the timings in the tests count from there.
class MessagesTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        start();
        // The activity pictures come from a downloaded pack.
        configure(R"(<goods channel="default"><good goodid="21" goodname="Gift box"/></goods>
                     <resources><resource module="active" resversion="4"/></resources>)");
        // go() lets 0.4 s pass once the screen shows, which leaves 0.1 s to fill one pump period
        // of 0.5 s below.
        ASSERT_TRUE(go(2, "TableLayer"));
        // A plain pointer to the current screen: a test that changed the scene would have to fetch
        // it again.
        s = screen();
        plat->log.clear();
        // Lands the next frame just after a pump tick.
        et::advance(0.5f - 0.4f);
    }
    void push(int type, const std::string& content, std::vector<std::string> extra = {}) {
        // The message lives on this stack frame and is played on a later tick, so the handler has
        // to take over its contents during the call.
        PushMsg m{type, content, extra};
        mgr().fireEvent(0, 105, &m);
    }
    void notice(int type, const std::string& text, std::vector<std::string> params = {}) {
        NotifyStru n;
        n.type = type;
        n.msg = text;
        n.params = params;
        mgr().fireEvent(0, 115, &n);
    }
    // One pump tick.
    void tick() { et::advance(0.5f); }
    std::vector<eng::Node*> banners() const {
        std::vector<eng::Node*> out;
        // Z-order 100 is shared with the falling coins and the purchase dialogs. The exact class
        // name "Layer" singles out the banners.
        for (eng::Node* n : s->getChildren())
            if (n->getZOrder() == 100 && et::className(n) == "Layer") out.push_back(n);
        return out;
    }
    static std::string bannerText(eng::Node* banner) {
        for (eng::Node* n : banner->getChildren())
            if (auto* l = dynamic_cast<eng::Label*>(n)) return l->getString();
        // A banner without a label gives an empty string, the same as one whose label is empty.
        return "";
    }
    // Gives null both when no child has the tag and when the child is not a message box.
    AlertDialogLayer* dialog(int tag) const { return dynamic_cast<AlertDialogLayer*>(s->getChildByTag(tag)); }
    BaseLayer* s = nullptr;
};

// The first tick plays "first", goes straight on to the pay message and opens its dialog. "last"
// then has to wait through another tick and appears once the dialog is gone, whichever way it was
// closed.
TEST_F(MessagesTest, APayMessageHoldsTheQueueUntilItsOkOrTheBackKey) {
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "OK");
        plat->log.clear();
        push(0, "first");
        push(10, "please pay");
        push(0, "last");
        tick();
        EXPECT_EQ(plat->toasts(), std::vector<std::string>({"first"}));
        ASSERT_NE(dialog(BaseLayer::kPayDialogTag), nullptr);
        tick();
        EXPECT_EQ(plat->toasts().size(), 1u) << "held while the pay dialog is open";
        if (byBackKey) {
            // Half a second is long enough for the back key to accept the press. It is a pump tick
            // as well, with the dialog still holding the queue.
            et::advance(0.5f);
            ASSERT_TRUE(et::pressBack());
        } else {
            ASSERT_TRUE(et::tapMember("m_btn3ok", dialog(BaseLayer::kPayDialogTag)));
        }
        EXPECT_EQ(dialog(BaseLayer::kPayDialogTag), nullptr);
        tick();
        EXPECT_EQ(plat->toasts(), std::vector<std::string>({"first", "last"}));
    }
}

// The parameters must be at least three, and the first must be a goods id from the list, written
// as a number and nothing else. "21abc" must not pass as 21, 99999999999 does not fit a 32-bit
// int, and 22 is a proper number without goods.
TEST_F(MessagesTest, PurchaseSuccessNeedsAWholeGoodsId) {
    struct Case {
        std::vector<std::string> extra;
        bool dialog;
    };
    const Case cases[] = {
        {{"21", "60000 coins", "x"}, true},
        {{"21", "60000 coins"}, false},
        {{"21abc", "60000 coins", "x"}, false},
        {{"", "60000 coins", "x"}, false},
        {{"99999999999", "60000 coins", "x"}, false},
        {{"22", "60000 coins", "x"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra[0]);
        push(9, "bought", c.extra);
        tick();
        AlertDialogLayer* d = dialog(BaseLayer::kSysDialogTag);
        EXPECT_EQ(d != nullptr, c.dialog);
        if (d) {
            EXPECT_NE(d->getMessageLabel()->getString().find("Gift box"), std::string::npos);
            EXPECT_NE(d->getMessageLabel()->getString().find("60000 coins"), std::string::npos);
            // Removed by hand so that the next round, which expects no dialog, does not find this
            // one.
            s->removeChild(d, true);
        }
    }
}

TEST_F(MessagesTest, KeepLoginAwardRainsThirtyCoins) {
    // The award travels as a number inside the pointer and is never dereferenced.
    mgr().fireEvent(0, 111, reinterpret_cast<void*>(500));
    tick();
    size_t coins = 0;
    for (eng::Node* n : s->getChildren())
        if (n->getZOrder() == 100 && et::className(n) == "Sprite") coins++;
    EXPECT_EQ(coins, 30u);
    // Small steps let the falls run and finish as they would in play, instead of in one jump.
    et::advance(3.1f, 0.1f);
    coins = 0;
    for (eng::Node* n : s->getChildren())
        if (n->getZOrder() == 100 && et::className(n) == "Sprite") coins++;
    EXPECT_EQ(coins, 0u) << "each coin goes when its fall ends";
}

// Notices that have nothing to show must not use up a turn: the one behind them appears in the
// same tick. This is checked with the gift notice first, and at the end with an empty text and a
// picture notice that names no picture.
TEST_F(MessagesTest, NoticeBanners) {
    notice(100, "gift");
    notice(5, "welcome");
    tick();
    ASSERT_EQ(banners().size(), 1u) << "the gift notice shows nothing and the next one follows in the same tick";
    EXPECT_EQ(bannerText(banners()[0]), "welcome");

    notice(5, "second");
    tick();
    ASSERT_EQ(banners().size(), 1u);
    EXPECT_EQ(bannerText(banners()[0]), "welcome") << "one banner at a time";
    // "welcome" has been up for 0.5 s by now. At 2.7 s it has gone and a pump has put up "second",
    // which in turn is gone 2.1 s later.
    et::advance(2.2f);
    ASSERT_EQ(banners().size(), 1u);
    EXPECT_EQ(bannerText(banners()[0]), "second");
    et::advance(2.1f);
    EXPECT_TRUE(banners().empty());

    // A picture that is named but cannot be found is replaced by the default one, unlike a notice
    // with no name at all, which is skipped.
    notice(6, "spring event", {"no_such_picture"});
    tick();
    ASSERT_EQ(banners().size(), 1u);
    bool fallback = false;
    for (eng::Node* n : banners()[0]->getChildren())
        if (auto* sp = dynamic_cast<eng::Sprite*>(n))
            fallback |= sp->getPictureFile().find("Hall/common/activemoren.png") != std::string::npos;
    EXPECT_TRUE(fallback);
    et::advance(2.1f);
    notice(5, "");
    notice(6, "no picture named");
    notice(5, "after");
    tick();
    ASSERT_EQ(banners().size(), 1u);
    EXPECT_EQ(bannerText(banners()[0]), "after");
}

// The screen must cope with both ways the old dialog can go: replaced while open, and already
// closed by its own button when the next notice comes.
TEST_F(MessagesTest, ASecondSystemNoticeReplacesTheFirstAlsoAfterItClosedItself) {
    notice(4, "first");
    et::frame();
    AlertDialogLayer* first = dialog(BaseLayer::kSysDialogTag);
    ASSERT_NE(first, nullptr);
    notice(4, "second");
    et::frame();
    ASSERT_NE(dialog(BaseLayer::kSysDialogTag), nullptr);
    EXPECT_EQ(dialog(BaseLayer::kSysDialogTag)->getMessageLabel()->getString(), "second");
    // A lookup by tag returns one child even if two carry the tag, so the open dialogs are
    // counted.
    size_t open = 0;
    for (eng::Node* n : s->getChildren())
        if (n->getTag() == BaseLayer::kSysDialogTag) open++;
    EXPECT_EQ(open, 1u);

    ASSERT_TRUE(et::tapMember("m_btn3ok", dialog(BaseLayer::kSysDialogTag)));
    ASSERT_EQ(dialog(BaseLayer::kSysDialogTag), nullptr);
    notice(4, "third");
    et::frame();
    ASSERT_NE(dialog(BaseLayer::kSysDialogTag), nullptr);
    EXPECT_EQ(dialog(BaseLayer::kSysDialogTag)->getMessageLabel()->getString(), "third");
    ASSERT_TRUE(et::tapMember("m_btn3ok", dialog(BaseLayer::kSysDialogTag)));
    et::advance(0.5f);
    EXPECT_TRUE(et::pressBack()) << "the back key reaches the screen, not a freed dialog";
}

// The text crosses the 960-point window and its own width at 100 points a second. One that is 1040
// points wide would need (960 + 1040) / 100 = 20 s.
TEST_F(MessagesTest, TheTickerMovesOneTextAtAHundredPointsASecond) {
    notice(2, std::string(200, 'w'));
    notice(2, "next");
    tick();
    ASSERT_FALSE(s->isTickerIdle());
    eng::Label* label = nullptr;
    for (eng::Node* n : s->getTickerStrip()->getChildren())
        if (auto* l = dynamic_cast<eng::Label*>(n)) label = l;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), std::string(200, 'w'));
    const float width = label->getContentSize().width;
    ASSERT_GT(width, 960.f) << "wider than the window";
    const float seconds = (960.f + width) / 100.f;
    et::advance(seconds - 0.6f, 0.1f);
    EXPECT_FALSE(s->isTickerIdle());
    EXPECT_EQ(label->getParent(), s->getTickerStrip()) << "the second text waits";
    EXPECT_LT(label->getPosition().x, 960.f - width + 100.f);
    // The clock stood 0.6 s before the end, so 1.2 s takes it 0.6 s past. That is more than one
    // pump period, so the next text has been fetched.
    et::advance(1.2f, 0.1f);
    ASSERT_FALSE(s->isTickerIdle()) << "the next text started";
    for (eng::Node* n : s->getTickerStrip()->getChildren())
        if (auto* l = dynamic_cast<eng::Label*>(n)) {
            EXPECT_EQ(l->getString(), "next");
        }
    auto* view = dynamic_cast<eng::ScrollView*>(s->getTickerStrip()->getParent());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getDirection(), eng::ScrollViewDirection::NONE);
}

}  // namespace

namespace {

// The dialogs and bars the base screen adds, with their z-orders, and the
// loading overlay's 15 s time-out reaching the screen.
TEST_F(MessagesTest, PurchaseFailureDialogSystemDialogTickerAndLoadingTimeOut) {
    // The payload is the goods id as text. The dialog must show the name found for it, "Gift box",
    // between two language strings.
    plat->fireEvent(0, 0, const_cast<char*>("21"));
    EXPECT_EQ(dialog(BaseLayer::kSysDialogTag), nullptr) << "deferred";
    et::frame();
    AlertDialogLayer* failed = dialog(BaseLayer::kSysDialogTag);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->getZOrder(), 100);
    EXPECT_EQ(failed->getMessageLabel()->getString(),
              g_pLangUtil->getStr("STR_BUYFAILE") + "Gift box" + g_pLangUtil->getStr("STR_BUYFAILE_1"));
    ASSERT_TRUE(et::tapMember("m_btn3ok", failed));

    notice(4, "maintenance tonight");
    et::frame();
    AlertDialogLayer* sys = dialog(BaseLayer::kSysDialogTag);
    ASSERT_NE(sys, nullptr);
    // 112 puts a system notice in front of banners and purchase dialogs, which use 100. The
    // ticker, at 1000, lies in front of both.
    EXPECT_EQ(sys->getZOrder(), 112);
    ASSERT_TRUE(et::tapMember("m_btn3ok", sys));

    bool ticker = false;
    for (eng::Node* n : s->getChildren())
        if (dynamic_cast<eng::ScrollView*>(n) && n->getZOrder() == 1000) ticker = true;
    EXPECT_TRUE(ticker) << et::dumpTree(s);

    s->addLoading("waiting");
    ASSERT_NE(s->getLoading(), nullptr);
    // 14.9 s is just short of the 15 s limit, and the next 0.2 s crosses it.
    et::advance(14.9f, 0.1f);
    EXPECT_NE(s->getLoading(), nullptr);
    et::advance(0.2f, 0.1f);
    EXPECT_EQ(s->getLoading(), nullptr) << "the overlay's time-out removes it from the screen";
    // Looks at the children too, since a cleared pointer alone would not show that the overlay
    // left the screen.
    for (eng::Node* n : s->getChildren()) EXPECT_NE(et::className(n), "LoadingLayer");
}

}  // namespace
