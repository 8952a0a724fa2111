// The shop: goods from the configuration as tiles, pages and columns,
// drags, prices, badges and the platform purchase.
#include <cstdlib>
#include <fstream>

#include "SideFixture.h"
#include "engine/Director.h"
#include "lobbylayer/shop/ShopItemLayer.h"
#include "lobbylayer/shop/ShopLayer.h"

namespace {

// The expected tile positions and drag distances below are worked out from this window size. A
// page is one W wide, and rows sit at fractions of H cut to whole pixels: 0.45 * 576 = 259.2 gives
// 259 and 0.05 * 576 = 28.8 gives 28.
constexpr float W = 960.f;
constexpr float H = 576.f;

// n goods of the default channel; onoff 1 for the positions in hidden.
std::string goods(int n, std::vector<int> hidden = {}, const std::string& extra = "") {
    std::string xml = "<goods channel=\"default\">";
    for (int i = 0; i < n; ++i) {
        // The entries of hidden are list positions counted from 0, not good ids. Position 1 hides
        // the good with id 101.
        const bool hide = std::find(hidden.begin(), hidden.end(), i) != hidden.end();
        // The id is 100 plus the position, so a test can tell from a tile's good id which entry it
        // came from.
        xml += "<good goodid=\"" + std::to_string(100 + i) + "\" goodname=\"G" + std::to_string(i) +
               "\" gooddesc=\"d\" goodpic=\"Hall/shop/images/good_coin1.png\" goodmoney=\"6\" coin=\"1\" goodtype=\"1\""
               " flag=\"0\" onoff=\"" + (hide ? "1" : "0") + "\"/>";
    }
    // The extra goods follow the generated ones, so with n = 0 the list holds the extra goods
    // alone.
    return xml + extra + "</goods>";
}

class ShopTest : public SideTest {
protected:
    // The package's files, with these layouts in place of the shop's own
    // (the hall folder copied, not linked, so the sources stay as they are).
    void layouts(const std::string& shop, const std::string& item = "") {
        // Plain rm takes away a link but not a directory, and && stops at the first failure. After
        // one call Hall is a real directory, so a second call needs a fresh SetUp first. "Hall" is
        // pasted straight onto QC_RES_DIR, which therefore has to end with a slash.
        std::string cmd = "rm '" + package + "Hall' && cp -r '" QC_RES_DIR "Hall' '" + package + "Hall'";
        // A failed ASSERT leaves only this helper. The calling test records the failure and runs
        // on.
        ASSERT_EQ(system(cmd.c_str()), 0);
        // The temporary stream closes at the end of the statement, so the layout is complete on
        // disk before enter() opens the shop. An empty string keeps the copied layout.
        if (!shop.empty()) std::ofstream(package + "Hall/ccb/Shop.ccbi") << shop;
        if (!item.empty()) std::ofstream(package + "Hall/ccb/ShopItem.ccbi") << item;
    }
    // Logs in with these goods and opens the shop. Any call to layouts() has to come before it,
    // because the screen is built here.
    void enter(const std::string& goodsXml) {
        loggedIn(goodsXml);
        ASSERT_TRUE(go(5, "ShopLayer"));
    }
    // Looked up anew on each call, so no pointer to an earlier screen survives a TearDown and
    // SetUp inside a test.
    ShopLayer* shop() { return et::shownScreenAs<ShopLayer>(); }
    // Tiles come in the container's child order and other children are skipped. Without a
    // container the list is empty, which lets a test ask for tiles in a layout that has none.
    std::vector<ShopItemLayer*> tiles() {
        std::vector<ShopItemLayer*> out;
        if (!shop()->m_pShopLayer) return out;
        for (eng::Node* n : shop()->m_pShopLayer->getChildren())
            if (auto* t = dynamic_cast<ShopItemLayer*>(n)) out.push_back(t);
        return out;
    }
    // Needs a bound container. The test without one must not call this.
    float containerX() { return shop()->m_pShopLayer->getPosition().x; }
    // Drags from x = 600 by dx at one height, then runs the clock 0.35 s so that the slide after
    // the release has ended before positions are read.
    void release(float dx, float y = 0.5f * H) {
        et::drag(eng::Point(600, y), eng::Point(600 + dx, y));
        et::advance(0.35f);
    }
};

// The m_pNode member is what turns the shop to columns. The package's own layout has none and
// shows pages.
const char* kColumnShop = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout><node class="ShopLayer"><node class="Node" member="m_pNode"/><node class="Layer" member="m_pShopLayer"/></node></layout>)";

// 200 wide at scale 0.8 makes 160 on screen. Only the background is bound, so the tile is also
// built without its labels.
const char* kScaledItem = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout><node class="ShopItemLayer" size="200,230" scale="0.8">
  <node class="Sprite" member="m_pShopItemBg" picture="Hall/shop/images/shop_item_bg.png" anchor="0,0"/>
</node></layout>)";

TEST(ShopPrice, TwoDecimalsAtMostWithoutTrailingZeros) {
    // Values such as 6.99f have no exact binary form, so the text must come out rounded. -1 is
    // also what a good without a price shows.
    const std::pair<float, const char*> cases[] = {{6.0f, "6"}, {0.5f, "0.5"}, {12.5f, "12.5"}, {6.99f, "6.99"},
                                                   {-1.0f, "-1"}, {0.0f, "0"}, {1.99f, "1.99"}};
    for (const auto& c : cases) EXPECT_EQ(shopPriceText(c.first), c.second) << c.first;
}

TEST_F(ShopTest, HiddenGoodsKeepTheirListPositionsAndTilesFollowTheOrder) {
    enter(goods(4, {1}));
    std::vector<int> keys;
    for (const auto& g : shop()->getGoods()) keys.push_back(g.first);
    // Position 1 is hidden and its key is left out. The later goods keep keys 2 and 3 instead of
    // moving up.
    EXPECT_EQ(keys, std::vector<int>({0, 2, 3}));
    ASSERT_EQ(tiles().size(), 3u);
    // The second tile shows the good at position 2, hence id 100 + 2 = 102.
    EXPECT_EQ(tiles()[1]->getItemInfo().goodId, 102);
    EXPECT_EQ(text(tiles()[1], "m_pLabMonney"), "6");
    EXPECT_EQ(text(shop(), "m_LabelStatic1"), g_pLangUtil->getStr("SHOP_STR_TIPS1"));
}

TEST_F(ShopTest, PagesOfEightAndTheNinthTileOneWindowToTheRight) {
    struct Case {
        int n, lastPage;
    };
    // A page holds eight tiles: 8 goods still end on page 0, the ninth opens page 1 and the
    // seventeenth page 2. An empty shop has last page 0, not -1.
    for (const Case& c : {Case{0, 0}, Case{8, 0}, Case{9, 1}, Case{17, 2}}) {
        SCOPED_TRACE(c.n);
        // The framework has already set up the fixture for the first case, the one with n = 0.
        // Later cases rebuild it by hand to log in with other goods.
        if (c.n) {
            TearDown();
            SetUp();
        }
        enter(goods(c.n));
        EXPECT_EQ(shop()->getLastPage(), c.lastPage);
        if (c.n == 9) {
            ASSERT_EQ(tiles().size(), 9u);
            // Tile 8 is the first of the second page. It takes the place of tile 0, moved right by
            // exactly one window.
            EXPECT_EQ(tiles()[8]->getPositionX(), tiles()[0]->getPositionX() + W);
            EXPECT_EQ(tiles()[8]->getPositionY(), tiles()[0]->getPositionY());
            EXPECT_EQ(tiles()[0]->getPositionY(), static_cast<int>(0.45f * H));
            // Tile 4 starts the lower row, so a page is two rows of four.
            EXPECT_EQ(tiles()[4]->getPositionY(), static_cast<int>(0.05f * H));
        }
    }
}

TEST_F(ShopTest, ReleasesTurnOnePageFromAQuarterWidth) {
    enter(goods(20));  // three pages
    // 0.24 * 960 = 230.4 px is short of the quarter, 240 px, so the container slides back to 0.
    release(-0.24f * W);
    EXPECT_EQ(shop()->getPage(), 0);
    EXPECT_EQ(containerX(), 0.f);
    release(-0.25f * W);
    // Pages count downwards from 0, so the container rests at page * W: page -1 is at -960.
    EXPECT_EQ(shop()->getPage(), -1);
    EXPECT_EQ(containerX(), -W);
    release(-1.0f * W + 10);  // a whole width still turns one page
    EXPECT_EQ(shop()->getPage(), -2);
    release(-0.5f * W);  // the last page holds
    EXPECT_EQ(shop()->getPage(), -2);
    EXPECT_EQ(containerX(), -2 * W);
    // A touch that starts in the top 14 % moves nothing.
    et::drag(eng::Point(600, 0.9f * H), eng::Point(100, 0.9f * H));
    et::advance(0.35f);
    // Still -1920: the drag began at 0.9 of the height, inside the top strip.
    EXPECT_EQ(containerX(), -2 * W);
    // A cancelled touch leaves the container where the finger left it.
    et::touchDown(eng::Point(600, 200));
    et::touchMove(eng::Point(700, 200));
    et::touchCancel(eng::Point(700, 200));
    // Time passes although nothing should move, which shows that a cancel starts no slide.
    et::advance(0.35f);
    EXPECT_EQ(containerX(), -2 * W + 100);
}

TEST_F(ShopTest, NoGoodsStillDragsAndSlidesBack) {
    enter(goods(0));
    EXPECT_TRUE(tiles().empty());
    et::touchDown(eng::Point(600, 200));
    et::touchMove(eng::Point(500, 200));
    // The container follows the finger while it is down: 500 - 600 = -100. Page 0 is the only
    // page, so the release brings it back to 0.
    EXPECT_EQ(containerX(), -100.f);
    et::touchUp(eng::Point(500, 200));
    et::advance(0.35f);
    EXPECT_EQ(containerX(), 0.f);
}

TEST_F(ShopTest, ColumnsOfTwoMoveByColumnSteps) {
    layouts(kColumnShop);
    struct Case {
        int n, lastPage;
    };
    // Two goods fill a column and two columns are in view, so the last page is columns - 2. Three
    // or four goods make two columns and page 0; five make three columns and page 1.
    for (const Case& c : {Case{3, 0}, Case{4, 0}, Case{5, 1}}) {
        SCOPED_TRACE(c.n);
        if (c.n != 3) {
            TearDown();
            SetUp();
            layouts(kColumnShop);
        }
        enter(goods(c.n));
        ASSERT_TRUE(shop()->isColumnLayout());
        EXPECT_EQ(shop()->getLastPage(), c.lastPage);
    }
    TearDown();
    SetUp();
    layouts(kColumnShop);
    enter(goods(12));  // six columns, last page 4
    // The gap is (960 - 400 - 106.67) / 6 = 75.55, cut to 75. The first column then starts at 150
    // + 53.33, cut to 203, and the next one 350 px further on, at 553.
    const float w = 200, g = static_cast<int>((W - 2 * w - W / 9) / 6);
    ASSERT_EQ(tiles().size(), 12u);
    EXPECT_EQ(tiles()[0]->getPositionX(), static_cast<int>(2 * g + W / 18));
    EXPECT_EQ(tiles()[2]->getPositionX(), static_cast<int>(2 * g + W / 18 + (w + 2 * g)));
    // Tile 1 sits in the lower row and tile 2 opens the next column, so columns fill from top to
    // bottom.
    EXPECT_EQ(tiles()[1]->getPositionY(), static_cast<int>(0.05f * H));
    // A drag counts one column for each sixth of the window, 160 px. 400 px is 2.5 of these and
    // turns two, yet the container moves by whole column steps: 2 * 350 = 700 px.
    release(-2.5f * W / 6);
    EXPECT_EQ(shop()->getPage(), -2);
    EXPECT_FLOAT_EQ(containerX(), -2 * (2 * g + w));
    // Five more steps from page -2 would reach -7. The last page, -4, holds.
    release(-5 * W / 6);
    EXPECT_EQ(shop()->getPage(), -4);
}

TEST_F(ShopTest, AScaledTileMeasuresItsScaledWidth) {
    layouts("", kScaledItem);
    enter(goods(2));
    ASSERT_EQ(tiles().size(), 2u);
    // With w = 160 the gap is (960 - 640) / 8 = 40 and the second tile stands at 40 + 160 + 80 =
    // 280. Taking the unscaled 200 would put it at 260.
    const float w = 0.8f * 200, g = static_cast<int>((W - 4 * w) / 8);
    EXPECT_EQ(tiles()[1]->getPositionX(), static_cast<int>(g + (w + 2 * g)));
}

TEST_F(ShopTest, WithoutTheContainerThereAreNoTilesAndNoCrash) {
    layouts(R"(<?xml version="1.0" encoding="UTF-8"?><layout><node class="ShopLayer"/></layout>)");
    enter(goods(3));
    // The goods are read from the configuration even when there is nowhere to show them.
    EXPECT_EQ(shop()->getGoods().size(), 3u);
    release(-0.5f * W);
    EXPECT_EQ(shop()->getPage(), 0);
}

TEST_F(ShopTest, BadgesAndAMissingPrice) {
    // None of these goods has an onoff attribute, yet five tiles are expected, so a good without
    // it is shown.
    const std::string extra =
        "<good goodid=\"900\" goodname=\"NoPrice\" flag=\"7\"/>"
        "<good goodid=\"901\" goodmoney=\"1\" flag=\"10\"/><good goodid=\"902\" goodmoney=\"1\" flag=\"11\"/>"
        "<good goodid=\"903\" goodmoney=\"1\" flag=\"12\"/><good goodid=\"904\" goodmoney=\"1\" flag=\"0\"/>";
    enter(goods(0, {}, extra));
    ASSERT_EQ(tiles().size(), 5u);
    EXPECT_EQ(text(tiles()[0], "m_pLabMonney"), "-1");
    EXPECT_TRUE(tiles()[0]->m_pNodeFlag->isVisible());
    // Flag 7 appears as a number in the badge text. Flags 10 and 11 have texts and pictures of
    // their own, while 12 and 0 hide the badge.
    EXPECT_EQ(tiles()[0]->m_LabelFlag->getString(), g_pLangUtil->getStr("SHOP_FLAG_COUNT", "%d", 7));
    EXPECT_EQ(tiles()[1]->m_LabelFlag->getString(), g_pLangUtil->getStr("SHOP_FLAG_HOTSEAL"));
    EXPECT_EQ(tiles()[1]->m_LabelFlag->getColor(), eng::Color3B(255, 0, 0));
    EXPECT_EQ(picture(tiles()[1]->m_pFlagBg), "Hall/shop/images/goodtitle_1.png");
    EXPECT_EQ(tiles()[2]->m_LabelFlag->getString(), g_pLangUtil->getStr("SHOP_FLAG_LIMIT"));
    EXPECT_EQ(picture(tiles()[2]->m_pFlagBg), "Hall/shop/images/goodtitle_2.png");
    EXPECT_FALSE(tiles()[3]->m_pNodeFlag->isVisible());
    EXPECT_FALSE(tiles()[4]->m_pNodeFlag->isVisible());
}

TEST_F(ShopTest, EachBuyTouchVibratesAndBuysOneUnit) {
    enter(goods(2));
    // The vibration records counted below depend on this setting, so it is turned on before the
    // first touch.
    GameInfoSave::instance()->setGameShock(true);
    eng::MenuItem* buy = et::findMenuItemByHandler(tiles()[1], "onBuyClick");
    ASSERT_TRUE(et::tapNode(buy));
    // The second tap shows that the button stays usable after a purchase has been started.
    ASSERT_TRUE(et::tapNode(buy));
    // Tile 1 carries good 101, and each touch leaves its own purchase record with a count of 1.
    EXPECT_EQ(plat->with("buyItem"), std::vector<std::string>({"buyItem 101 1 42", "buyItem 101 1 42"}));
    EXPECT_EQ(plat->with("action 3 ").size(), 2u);
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(shop(), "onShopHelpClick")));
    EXPECT_NE(shop()->getChildByTag(ShopLayer::kHelpTag), nullptr);
}

}  // namespace
