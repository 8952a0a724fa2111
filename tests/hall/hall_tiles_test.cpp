// The hall's tiles: coin ranges, flags, fares and the countdown to the next
// fare on the server's clock, and the press that slides away.
#include <vector>

#include "HallMainFixture.h"
#include "core/util/Util.h"
#include "lobbylayer/region/RegionItem.h"
#include "lobbylayer/region/SenceItemLayer.h"
#include "lobbylayer/region/TableItem.h"

namespace {

// The length test comes first because the subtraction is unsigned and would wrap round for a
// string shorter than the tail. Comparing the tail alone leaves out the resource folder in front
// of a picture's path.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Counts the clicks of the tiles it is the target of.
class Clicks : public eng::Layer {
public:
    ENG_CREATE_FUNC(Clicks)
    void onClick(eng::Ref* tile) { ++count, last = tile; }
    int count = 0;
    // Used only to compare addresses with the tile under test; it holds no reference, so it must
    // not be followed once that tile has been removed.
    eng::Ref* last = nullptr;
};

// Enters a real hall before each test, because the helpers attach their tiles to it: they then get
// frames and touches as on the running screen. The hall owns the tiles, so the returned pointers
// are valid while that hall is shown.
class TileTest : public HallMainTest {
protected:
    void SetUp() override {
        HallMainTest::SetUp();
        ASSERT_NE(enter(scenes("1:11,1:12")), nullptr);
    }
    // Scene type 11 is one of the two regions the hall was entered with. The default flag of -1
    // stands for a tile without a flag.
    TableConfig config(int lower, int upper, int flag = -1) {
        TableConfig c;
        c.scenetype = 11;
        c.goldlower = lower;
        c.goldup = upper;
        c.flag = flag;
        c.desc = "Novice";
        return c;
    }
    TableItem* tableTile(const TableConfig& c) {
        TableItem* t = TableItem::create(hall(), "table_normal.png", "table_select.png",
                                         menu_selector(TableLayer::onLaisClick), c);
        t->setPosition(eng::Point(480, 300));
        hall()->addChild(t, 50);
        // One frame runs with the tile attached before the test looks at it.
        et::frame();
        return t;
    }
    SenceItemLayer* sceneTile(const TableConfig& c) {
        SenceItemLayer* t = SenceItemLayer::read();
        // Unlike the table tile, which takes its configuration on creation, this one is read from
        // its layout first and filled afterwards.
        t->setItemInfo(c);
        t->setPosition(eng::Point(480, 300));
        hall()->addChild(t, 50);
        et::frame();
        return t;
    }
    // The login's server time is five days behind the device clock.
    void serverBehind() {
        // Call this before making tiles, since it leaves the hall and enters a new one. The
        // server's time is set 5 * 86400 = 432000 seconds back and the login time to the present,
        // so serverNow() runs on from the older value. A tile that used the device clock would
        // then be five days off.
        LoginRet ret;
        ret.time = gettime() - 5 * 86400;
        mgr().onLoginRet(0, 0, ret);
        g_lobby.setLoginTime(gettime());
        et::advance(2.f, 0.5f);  // the estimate moves on with the local clock
        // The login's success leads to the login screen: back to the hall.
        ASSERT_TRUE(go(2, "TableLayer"));
    }
};

// An upper limit of -1 or 0 means no limit. The table tile writes that with a fixed text, the
// scene tile with a string from the language file, so the two are given separate expectations.
TEST_F(TileTest, CoinRangesAndFlags) {
    struct Case {
        int lower, upper;
        const char* table;
        std::string scene;
    } cases[] = {{1000, -1, "1000~无限制", "1000~" + g_pLangUtil->getStr("STR_SENCE_UPCOINS")},
                 {1000, 0, "1000~无限制", "1000~" + g_pLangUtil->getStr("STR_SENCE_UPCOINS")},
                 {1000, 50000, "1000~50000", "1000~50000"}};
    // If the string were missing, "1000~" with nothing after it would match on both sides and the
    // scene cases would prove nothing.
    ASSERT_NE(g_pLangUtil->getStr("STR_SENCE_UPCOINS"), "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(tableTile(config(c.lower, c.upper))->getRangeLabel()->getString(), c.table);
        EXPECT_EQ(label(sceneTile(config(c.lower, c.upper)), "m_pUpLowCoins"), c.scene);
    }
    // The two tiles treat a missing flag differently: the table tile has no flag sprite at all,
    // while the scene tile keeps the one from its layout and hides it. Flag 1 selects the picture
    // flat_1.png in both.
    EXPECT_EQ(tableTile(config(0, 1))->getFlag(), nullptr);
    EXPECT_FALSE(et::findByMemberName(sceneTile(config(0, 1)), "m_pFlagBg")->isVisible());
    TableItem* flagged = tableTile(config(0, 1, 1));
    ASSERT_NE(flagged->getFlag(), nullptr);
    EXPECT_TRUE(endsWith(flagged->getFlag()->getPictureFile(), "Hall/table/table_scene/flat_1.png"));
    auto* flag = static_cast<eng::Sprite*>(et::findByMemberName(sceneTile(config(0, 1, 1)), "m_pFlagBg"));
    EXPECT_TRUE(flag->isVisible());
    EXPECT_TRUE(endsWith(flag->getPictureFile(), "Hall/table/table_scene/flat_1.png"));
}

TEST_F(TileTest, FaresLeftShowAndStartNoCountdown) {
    SenceItemLayer* scene = sceneTile(config(0, 1));
    EXPECT_FALSE(et::findByMemberName(scene, "m_pFare")->isVisible()) << "hidden until fares arrive";
    TableItem* table = tableTile(config(0, 1));
    // The arguments are the total, the fares left and the time of the next fare. With 2 left the
    // next time is ignored, so the label still reads "2" after three seconds.
    scene->setDate(5, 2, gettime() + 100);
    table->setDate(5, 2, gettime() + 100);
    et::advance(3.f, 0.5f);
    EXPECT_EQ(label(scene, "m_pFare"), "2");
    for (const char* m : {"m_pFare", "m_pSenceFare", "m_pText2"})
        EXPECT_TRUE(et::findByMemberName(scene, m)->isVisible()) << m;
    EXPECT_EQ(table->getFareLabel()->getString(), "2");
    EXPECT_TRUE(endsWith(table->getFareIcon()->getPictureFile(), "table_scene/table_lessfare.png"));
}

TEST_F(TileTest, TheCountdownRunsOnTheServersClockAndStopsAtOneSecond) {
    serverBehind();
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. By the device clock this moment is nearly
    // five days past, so a countdown can appear only if the tile goes by the server's clock.
    const int next = static_cast<int>(g_lobby.serverNow()) + 3725;
    SenceItemLayer* scene = sceneTile(config(0, 1));
    TableItem* table = tableTile(config(0, 1));
    scene->setDate(5, 0, next);
    table->setDate(5, 0, next);
    // Right after setDate the label still holds the number of fares left; the time replaces it at
    // the first tick.
    EXPECT_EQ(label(scene, "m_pFare"), "0");
    et::advance(1.f, 0.5f);
    EXPECT_EQ(label(scene, "m_pFare"), "01:02:05");
    EXPECT_EQ(label(scene, "m_pSenceFare"), g_pLangUtil->getStr("STR_NEXT"));
    EXPECT_FALSE(et::findByMemberName(scene, "m_pText2")->isVisible());
    EXPECT_EQ(table->getFareLabel()->getString(), "01:02:05");
    EXPECT_TRUE(endsWith(table->getFareIcon()->getPictureFile(), "table_scene/next_time.png"));
    // The first tick shows the full 01:02:05 and the next one takes a second off.
    et::advance(1.f, 0.5f);
    EXPECT_EQ(label(scene, "m_pFare"), "01:02:04");

    const int soon = static_cast<int>(g_lobby.serverNow()) + 2;
    scene->setDate(5, 0, soon);
    table->setDate(5, 0, soon);
    // Five seconds are well past the two that were left. The text stays at 00:00:01 and does not
    // reach zero or go negative.
    et::advance(5.f, 0.5f);
    EXPECT_EQ(label(scene, "m_pFare"), "00:00:01");
    EXPECT_EQ(table->getFareLabel()->getString(), "00:00:01");
}

TEST_F(TileTest, ANextFareInThePastLeavesTheText) {
    serverBehind();
    SenceItemLayer* scene = sceneTile(config(0, 1));
    // The next fare lies ten seconds back, so no countdown starts and the "0" written by setDate
    // stays.
    scene->setDate(5, 0, static_cast<int>(g_lobby.serverNow()) - 10);
    et::advance(2.f, 0.5f);
    EXPECT_EQ(scene->getCountdown(), 0);
    EXPECT_EQ(label(scene, "m_pFare"), "0");
}

TEST_F(TileTest, APressThatSlidesAThirdOfTheWidthAwayDoesNotClick) {
    Clicks* clicks = Clicks::create();
    hall()->addChild(clicks);
    struct Case {
        bool table;
        float slide;  // of the tile's width, across then back
        int clicks;
    } cases[] = {{true, 1.f / 3, 0}, {true, 0.3f, 1}, {false, 1.f / 3, 0}, {false, 0.3f, 1}};
    // The finger slides away and returns to its starting point before it lifts, so the end
    // position alone would count as a click. A slide of a third of the width cancels the press for
    // good, while 0.3 of it does not. Table and region tiles follow the same rule.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table ? "table " : "region ") + std::to_string(c.slide));
        // One target serves all the cases, so its count starts again for each tile.
        clicks->count = 0;
        eng::Layer* tile;
        eng::Node* picture;
        if (c.table) {
            TableItem* t = TableItem::create(clicks, "table_normal.png", "table_select.png",
                                             menu_selector(Clicks::onClick), config(0, 1));
            tile = t, picture = t->getPicture();
        } else {
            RegionItem* r = RegionItem::create("region_classic1.png", "region_classic1_on.png", clicks,
                                               menu_selector(Clicks::onClick));
            tile = r, picture = r->getPicture();
        }
        tile->setPosition(eng::Point(480, 300));
        hall()->addChild(tile, 50);
        et::frame();
        const float w = tile->getContentSize().width;
        // The slide is measured in tile widths, so the tile has to have its picture's size for the
        // two fractions to mean what they say.
        EXPECT_FLOAT_EQ(w, picture->getContentSize().width) << "the touch rectangle's size";
        const eng::Point at = et::centreOf(picture);
        et::touchDown(at);
        et::touchMove(eng::Point(at.x + w * c.slide, at.y));
        et::touchMove(at);
        et::touchUp(at);
        EXPECT_EQ(clicks->count, c.clicks);
        if (c.clicks) {
            EXPECT_EQ(clicks->last, tile);
        }
        // The next tile is placed at the same point and z-order, so this one must go first or it
        // could take the touches.
        tile->removeFromParentAndCleanup(true);
    }
}

}  // namespace
