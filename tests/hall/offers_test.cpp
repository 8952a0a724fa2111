// The first-purchase offer, the quit offer and the rolling online counter.
#include <string>
#include <vector>

#include "HallFixture.h"
#include "core/app/Lobby.h"
#include "core/platform/BaseGamePlat.h"
#include "engine/Label.h"
#include "lobbylayer/common/AlertFirstPayLayer.h"
#include "lobbylayer/common/AlertQuitLayer.h"
#include "lobbylayer/common/AliveLabels.h"

namespace {

// Records every purchase the popups start.
class BuyPlat : public BaseGamePlat {
public:
    // Replaces the real purchase with a note of goods and count: 2001 and 3 become "2001x3". The
    // third argument is ignored.
    void buyItem(int id, int count, int) override { buys.push_back(std::to_string(id) + "x" + std::to_string(count)); }
    std::vector<std::string> buys;
};

// The opener: counts close reports and what the popup said then.
class Opener : public eng::Layer {
public:
    ENG_CREATE_FUNC(Opener)
    void onClose(eng::Ref* sender) {
        ++closes;
        // Asked inside the callback, because the popup may be removed right after it. A quit popup
        // fails the cast and leaves the value alone.
        if (auto* p = dynamic_cast<AlertFirstPayLayer*>(sender)) purchased = p->isPurchased();
    }
    int closes = 0;
    // Starts as true, so a test that expects false proves that the callback has written it.
    bool purchased = true;
};

class OfferTest : public HallTest {
protected:
    void SetUp() override {
        HallTest::SetUp();
        // The popups buy through the platform set in g_lobby, so this has to be in place before a
        // price button is tapped.
        g_lobby.setGamePlat(&plat);
        opener = Opener::create();
        host->addChild(opener);
        et::frame();
    }
    void TearDown() override {
        // The platform is a member of the fixture. The global pointer must be cleared before the
        // fixture is destroyed.
        g_lobby.setGamePlat(nullptr);
        HallTest::TearDown();
    }
    // Opens the popup the way its opener does: target first, then added under tag 102, by which
    // the tests look for it.
    AlertFirstPayLayer* firstPay() {
        AlertFirstPayLayer* p = AlertFirstPayLayer::read();
        p->setTarget(opener, menu_selector(Opener::onClose));
        opener->addChild(p, 100, 102);
        et::frame();
        return p;
    }
    // The same for the quit offer, under tag 104.
    AlertQuitLayer* quit() {
        AlertQuitLayer* p = AlertQuitLayer::read();
        p->setTarget(opener, menu_selector(Opener::onClose));
        opener->addChild(p, 100, 104);
        et::frame();
        return p;
    }
    BuyPlat plat;
    Opener* opener = nullptr;
};

TEST_F(OfferTest, EachPriceButtonBuysItsGoodsReportsTheCloseOnceAndGoes) {
    struct Case {
        const char* handler;
        const char* buy;
    } cases[] = {{"on2YuanClick", "7x1"}, {"on30YuanClick", "5x1"}, {"on50YuanClick", "6x1"}, {"on100YuanClick", "6x2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        plat.buys.clear();
        opener->closes = 0;
        firstPay();
        ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(opener, c.handler)));
        EXPECT_EQ(plat.buys, std::vector<std::string>({c.buy}));
        EXPECT_EQ(opener->closes, 1);
        EXPECT_TRUE(opener->purchased);
        // After a purchase the popup removes itself. Closing it by a touch outside leaves that to
        // the opener, as the next test shows.
        EXPECT_EQ(opener->getChildByTag(102), nullptr);
    }
}

TEST_F(OfferTest, FirstPurchaseTouchesOutsideReportACloseWithoutAPurchase) {
    AlertFirstPayLayer* p = firstPay();
    et::tap(eng::Point(480, 288));
    EXPECT_EQ(opener->closes, 0) << "inside the background";
    // A corner of the screen, outside the background.
    et::tap(eng::Point(20, 20));
    EXPECT_EQ(opener->closes, 1);
    EXPECT_FALSE(opener->purchased);
    EXPECT_EQ(opener->getChildByTag(102), p) << "the opener removes it";
    EXPECT_TRUE(plat.buys.empty());
}

TEST_F(OfferTest, AFirstPurchaseOfferWithoutBackgroundReportsItsCloseWhenATouchRemovesIt) {
    // No layout: no background, no buttons.
    AlertFirstPayLayer* p = AlertFirstPayLayer::create();
    p->setTarget(opener, menu_selector(Opener::onClose));
    opener->addChild(p, 100, 102);
    et::frame();
    // The point that counts as inside when there is a background. Without one, a touch here closes
    // the popup too.
    et::tap(eng::Point(480, 288));
    EXPECT_EQ(opener->getChildByTag(102), nullptr);
    EXPECT_EQ(opener->closes, 1) << "the opener must forget it";
    EXPECT_FALSE(opener->purchased);
}

TEST_F(OfferTest, TheQuitOfferShowsItsTextsAndBuysTheOpenersGoods) {
    AlertQuitLayer* p = quit();
    auto label = [&](const char* m) { return static_cast<eng::Label*>(et::findByMemberName(p, m))->getString(); };
    EXPECT_EQ(label("m_ItemGet"), g_pLangUtil->getStr("LOBBY_STR_GETCOINS"));
    EXPECT_EQ(label("m_ItemBack"), g_pLangUtil->getStr("LOBBY_STR_BACK"));
    // Goods id, count and tip text; the first two come back as "2001x3" when the button is tapped.
    p->setData(2001, 3, "Take 10,000 coins with you");
    EXPECT_EQ(label("m_LabelTips"), "Take 10,000 coins with you");
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(p, "onGetCoinClick")));
    EXPECT_EQ(plat.buys, std::vector<std::string>({"2001x3"}));
    EXPECT_EQ(opener->getChildByTag(104), nullptr);
    EXPECT_EQ(opener->closes, 1);
}

TEST_F(OfferTest, AQuitOfferWithoutDataBuysNothingSet) {
    AlertQuitLayer* p = quit();
    EXPECT_EQ(p->getGoodsId(), 0);
    EXPECT_EQ(p->getCount(), 0);
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(p, "onGetCoinClick")));
    EXPECT_EQ(plat.buys, std::vector<std::string>({"0x0"})) << "an id the bridge never registered";
}

TEST_F(OfferTest, TheQuitOfferReportsEveryWayItCloses) {
    quit();
    et::tap(eng::Point(480, 288));
    EXPECT_EQ(opener->closes, 0) << "inside";
    et::tap(eng::Point(20, 20));
    EXPECT_EQ(opener->getChildByTag(104), nullptr);
    EXPECT_EQ(opener->closes, 1);

    // Leaving the screen with it open.
    quit();
    // Replacing the scene drops the opener along with it. The guard keeps it alive so that its
    // counter can be read afterwards.
    eng::RefGuard keep(opener);
    eng::Director::getInstance()->replaceScene(eng::Scene::create());
    et::frame();
    // One close from the touch outside and one from leaving the screen.
    EXPECT_EQ(opener->closes, 2);
}

TEST_F(OfferTest, TheCounterRollsEachDigitToItsNumber) {
    AliveLabels* alive = AliveLabels::create();
    host->addChild(alive);
    et::frame();
    // The seven digits, left to right, each strip resting on its number.
    auto shown = [&] {
        std::string out;
        // Position 0 is the units digit, so counting down reads the number from left to right.
        for (int i = AliveLabels::kDigits - 1; i >= 0; --i) {
            ScrollLabel* l = alive->labelAt(i);
            out += std::to_string(l->getNumber());
            // All numbers of a strip sit one height apart, so number n rests at -h * n: a 4 stands
            // at four heights below zero.
            const float h = l->getStrip()->getChildren()[0]->getContentSize().height;
            EXPECT_FLOAT_EQ(l->getStrip()->getPosition().y, -h * l->getNumber()) << "position " << i;
        }
        return out;
    };
    // The digits are given units first: {4, 2, 1} reads 124, and the positions not given stay at
    // 0.
    alive->setDate({4, 2, 1});
    ASSERT_TRUE(et::advance(2.1f));
    EXPECT_EQ(shown(), "0000124");
    // A list of one touches the units only. The 2 and the 1 stay, which is why the end result is
    // 0000125.
    alive->setDate({9});
    ASSERT_TRUE(et::advance(1.f));
    alive->setDate({5});  // replaces the units' move under way
    ASSERT_TRUE(et::advance(2.1f));
    EXPECT_EQ(shown(), "0000125");
    // The seven positions are 0 to 6, and an index past them gives null.
    EXPECT_EQ(alive->labelAt(7), nullptr);
    alive->setDate({1, 2, 3, 4, 5, 6, 7, 8});  // the eighth has no digit
    // The seventh value goes to the leftmost position and the 8 is dropped. The number is set at
    // once, so no time has to pass before reading it.
    EXPECT_EQ(alive->labelAt(6)->getNumber(), 7);
}

}  // namespace
