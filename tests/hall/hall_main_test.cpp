// The hall's main screen: play types, the scene and table lists, the player
// panel, clock, mail badge, announcements, the back key and error toasts.
#include <time.h>

#include <string>
#include <vector>

#include "HallMainFixture.h"
#include "core/config/GameInfoSave.h"
#include "engine/Clock.h"
#include "engine/Sprite.h"
#include "lobbylayer/common/AliveLabels.h"
#include "lobbylayer/common/MsgHistoryLayer.h"
#include "lobbylayer/gameset/OptionLayer.h"
#include "lobbylayer/region/RegionItem.h"
#include "lobbylayer/region/SenceItemLayer.h"
#include "lobbylayer/region/TableItem.h"

namespace {

// Collects the direct children that are RegionItems, in child order, and skips other nodes. The
// tests index the result and expect that order to run from left to right. The holder member must
// exist, since the lookup is not checked for null.
std::vector<RegionItem*> playTypeTiles(TableLayer* h) {
    std::vector<RegionItem*> out;
    for (eng::Node* n : et::findByMemberName(h, "m_pAutoPlayType")->getChildren())
        if (auto* r = dynamic_cast<RegionItem*>(n)) out.push_back(r);
    return out;
}

// The screen's scroll views at the list's z-order.
int listViews(TableLayer* h) {
    // Counts the list views actually attached to the screen. getListView() gives a single pointer,
    // so a replaced list that was left behind as a child would show only in this count.
    int n = 0;
    for (eng::Node* c : h->getChildren())
        if (dynamic_cast<eng::ScrollView*>(c) && c->getZOrder() == TableLayer::kListZ) ++n;
    return n;
}

// A region is written as type:scene, so "1:11,1:12,2:21" puts scenes 11 and 12 under type 1 and
// scene 21 under type 2. The count goes by runs of equal types, not by distinct values:
// "1:11,2:21,1:12" gives 3, because type 1 starts a second run. A type 0 at the front adds nothing
// to the count, though it still gets its tile.
TEST_F(HallMainTest, PlayTypesAreCountedWhereTheTypeChanges) {
    struct Case {
        const char* regions;
        int count;
        std::vector<int> types;
    } cases[] = {{"1:11,1:12,2:21,2:22", 2, {1, 2}}, {"1:11,2:21,1:12", 3, {1, 2, 1}}, {"0:11,1:12,2:21", 2, {0, 1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.regions);
        TableLayer* h = enter(scenes(c.regions));
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->getPlayTypeCount(), c.count);
        std::vector<RegionItem*> tiles = playTypeTiles(h);
        ASSERT_EQ(tiles.size(), c.types.size());
        for (size_t i = 0; i < tiles.size(); ++i) EXPECT_EQ(tiles[i]->getPlayType(), c.types[i]);
        // With more than one play type the screen waits for a choice, so no list exists yet.
        EXPECT_TRUE(h->isTopLevel());
        EXPECT_EQ(h->getListView(), nullptr);
        // The gap comes from the play type count, not from the number of tiles. For a count of 2
        // and 240 wide tiles it is (960 - 480) / 3 = 160, which centres the first two tiles at 280
        // and 680. For a count of 3 it is (960 - 720) / 4 = 60, with centres at 180 and 480.
        const float w = tiles[0]->getContentSize().width, g = (960 - c.count * w) / (c.count + 1);
        EXPECT_FLOAT_EQ(w, 240) << "the picture's size";
        EXPECT_FLOAT_EQ(tiles[0]->getPosition().x, g + 0.5f * w);
        EXPECT_FLOAT_EQ(tiles[1]->getPosition().x, 2 * g + 1.5f * w);
        EXPECT_FLOAT_EQ(tiles[0]->getPosition().y, 288);
    }
}

// Two regions of the same type make one play type, so there is nothing to choose. The scene list
// is built on entry, the play type layer is hidden, and the screen still counts as top level
// although a list is open.
TEST_F(HallMainTest, OnePlayTypeShowsTheDefaultListAtTopLevel) {
    TableLayer* h = enter(scenes("1:11,1:12"));
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->isTopLevel());
    ASSERT_NE(h->getListView(), nullptr);
    EXPECT_EQ(h->getSceneTiles().size(), 2u);
    EXPECT_FALSE(et::findByMemberName(h, "m_pPlayTypeLayer")->isVisible());
    EXPECT_TRUE(playTypeTiles(h).empty());
}

TEST_F(HallMainTest, APlayTypeTileOpensItsSceneListAndTheBackKeyClosesIt) {
    TableLayer* h = enter(scenes("1:11,1:12,2:21"));
    ASSERT_NE(h, nullptr);
    // The tap goes to the tile's picture and has to be handled by the tile itself, so something
    // lying over it would fail the test here. Type 1 has two scenes, which is why a list opens
    // instead of a game.
    ASSERT_TRUE(et::tapNodeHandledBy(playTypeTiles(h)[0]->getPicture(), playTypeTiles(h)[0]));
    EXPECT_FALSE(h->isTopLevel());
    ASSERT_NE(h->getListView(), nullptr);
    EXPECT_EQ(h->getListView()->getTouchPriority(), TableLayer::kListPriority);
    ASSERT_EQ(h->getSceneTiles().size(), 2u);
    // Scene tiles are looked up by scene id, not by their place in the list.
    EXPECT_EQ(label(h->getSceneTiles().at(12), "m_SenceName"), "Scene 12");
    EXPECT_FALSE(et::findByMemberName(h, "m_pAutoPlayType")->isVisible());

    // Fares known before and after the list was built reach its tiles.
    std::vector<SceneRemainFare> fares(1);
    fares[0].sceneId = 11;
    fares[0].remain = 3;
    fares[0].total = 5;
    // Event 126 carries a pointer to the fare vector. The list is already open at this point, so
    // the update has to find the existing tile of scene 11, whose label then shows the remaining 3
    // and not the total 5.
    mgr().fireEvent(0, 126, &fares);
    et::advance(0.6f, 0.1f);
    EXPECT_EQ(label(h->getSceneTiles().at(11), "m_pFare"), "3");

    et::LogCapture log;
    et::advanceMicros(401000, 401000);
    ASSERT_TRUE(et::pressBack());
    EXPECT_TRUE(h->isTopLevel());
    // Going back has to undo both halves of opening the list: the list view is dropped, and the
    // play type tiles with their layer are shown again.
    EXPECT_EQ(h->getListView(), nullptr);
    EXPECT_TRUE(et::findByMemberName(h, "m_pAutoPlayType")->isVisible());
    EXPECT_TRUE(et::findByMemberName(h, "m_pPlayTypeLayer")->isVisible());
}

// Type 2 holds scene 21 alone, so tapping its tile enters the game without a list between. The
// screen stays at top level with the loading overlay up, and the chosen scene is saved under
// game_scene_id.
TEST_F(HallMainTest, OneRegionStartsAtOnceAndNoneShowsAnEmptyList) {
    TableLayer* h = enter(scenes("1:11,1:12,2:21"));
    ASSERT_NE(h, nullptr);
    et::LogCapture log;
    ASSERT_TRUE(et::tapNodeHandledBy(playTypeTiles(h)[1]->getPicture(), playTypeTiles(h)[1]));
    EXPECT_EQ(log.count("startGame enter scene:21"), 1u);
    EXPECT_TRUE(h->isTopLevel());
    EXPECT_EQ(h->getListView(), nullptr);
    EXPECT_NE(h->getLoading(), nullptr);
    EXPECT_EQ(GameInfoSave::instance()->getIntegerForKey("game_scene_id", 0), 21);
    // The game start left the overlay on the screen; it is taken down before the same hall is used
    // for the second half.
    h->removeLoading();

    // No region has type 3. The list view is still created and the screen still leaves the top
    // level, so the back key has something to close; only the container is empty.
    h->initSenceList(3);
    EXPECT_FALSE(h->isTopLevel());
    ASSERT_NE(h->getListView(), nullptr);
    EXPECT_TRUE(h->getListView()->getContainer()->getChildren().empty());
}

// Five tiles at two a row need three rows, and a row takes a quarter of the 576 high screen: 3 *
// 144 = 432, or 0.75 * 576, for the container. Across, the width left over by two tiles is split
// into three equal gaps.
TEST_F(HallMainTest, FiveTilesMakeThreeRowsTwoARow) {
    TableLayer* h = enter(scenes("1:11,1:12,1:13,1:14,1:15,2:21"));
    ASSERT_NE(h, nullptr);
    h->initSenceList(1);
    ASSERT_EQ(h->getSceneTiles().size(), 5u);
    EXPECT_FLOAT_EQ(h->getListView()->getContainer()->getContentSize().height, 0.75f * 576);
    const eng::Size tile = h->getSceneTiles().at(11)->tileSize();
    const float g = (960 - 2 * tile.width) / 3;
    auto at = [&](int scene) { return h->getSceneTiles().at(scene)->getPosition(); };
    EXPECT_FLOAT_EQ(at(11).x, g + 0.5f * tile.width);
    EXPECT_FLOAT_EQ(at(12).x, 2 * g + 1.5f * tile.width);
    EXPECT_FLOAT_EQ(at(11).y, at(12).y);
    // Rows are filled from the top of the container downwards, so the first row's y is measured
    // back from the full height of 432.
    EXPECT_FLOAT_EQ(at(11).y, 0.75f * 576 - 0.56f * tile.height);
    EXPECT_FLOAT_EQ(at(15).x, at(11).x);
    // Scene 15 is the fifth tile and stands first in the third row: the same x as scene 11, and
    // two rows of 144 below it.
    EXPECT_FLOAT_EQ(at(15).y, at(11).y - 0.5f * 576);
}

TEST_F(HallMainTest, ATableListReplacesTheListBeforeIt) {
    TableLayer* h = enter(scenes("1:11,1:12,2:21,2:22"));
    ASSERT_NE(h, nullptr);
    h->initSenceList(1);
    h->initTableList(2);
    // The repeated call replaces a list of the same kind, where the call before it replaced one of
    // the other kind. Both paths have to remove the old view, which the count of 1 confirms.
    h->initTableList(2);
    EXPECT_EQ(listViews(h), 1);
    EXPECT_TRUE(h->getSceneTiles().empty()) << "gone with the scene list";
    std::vector<SceneRemainFare> fares(2);
    // Scene 11 belonged to the scene list that is gone, so the update has to pass over an id
    // without a tile and still reach scene 22 after it.
    fares[0].sceneId = 11;
    fares[1].sceneId = 22;
    fares[1].remain = 4;
    mgr().fireEvent(0, 126, &fares);
    ASSERT_TRUE(et::advance(0.6f, 0.1f));
    EXPECT_EQ(h->getTableTiles().at(22)->getFareLabel()->getString(), "4");
    ASSERT_EQ(h->getTableTiles().size(), 2u);
    EXPECT_EQ(h->getTableTiles().at(22)->getSceneId(), 22);
    et::LogCapture log;
    et::frame();
    et::TapResult tapped = et::tapNodeHandledBy(h->getTableTiles().at(22)->getPicture(), h->getTableTiles().at(22));
    ASSERT_TRUE(tapped) << tapped.error();
    // Unlike a scene list, the table list is open when its tile is tapped, and the tap enters that
    // tile's own scene.
    EXPECT_EQ(log.count("startGame enter scene:22"), 1u);
}

TEST_F(HallMainTest, ThePanelShowsTheCoinDigitsAndTheMailBadge) {
    TableLayer* h = enter(scenes("1:11,2:21"));
    ASSERT_NE(h, nullptr);
    struct Coins {
        int coins;
        const char* digits;
    } coins[] = {{-5, "0"}, {0, "0"}, {1203, "1203"}};
    // The same hall takes the amounts one after another, so the digits are rebuilt over older
    // ones. A negative amount is shown as 0.
    for (const Coins& c : coins) {
        SCOPED_TRACE(c.coins);
        setCoins(c.coins);
        et::frame();
        eng::Node* holder = et::findByMemberName(h, "m_pCoin");
        // The holder keeps a single child after each change; a second one would mean that the old
        // digits were left beneath the new.
        ASSERT_EQ(holder->getChildrenCount(), 1u);
        std::string shown;
        // Starting below zero lets a first digit at x = 0 pass the strict comparison. Rising x
        // values show that child order is also reading order, so the string built here is what the
        // player sees.
        float x = -1;
        for (eng::Node* d : holder->getChildren()[0]->getChildren()) {
            const std::string file = static_cast<eng::Sprite*>(d)->getPictureFile();
            // A digit is read from its picture's name: the fifth character from the end is the one
            // just before a four character extension such as ".png".
            shown += file[file.size() - 5];
            EXPECT_GT(d->getPosition().x, x);
            x = d->getPosition().x;
        }
        EXPECT_EQ(shown, c.digits);
    }
    struct Mail {
        int total;
        bool shown;
        const char* text;
    } mails[] = {{99, true, "99"}, {0, false, ""}, {100, true, "N"}};
    for (const Mail& m : mails) {
        SCOPED_TRACE(m.total);
        GameMailCountMsg msg;
        msg.total = m.total;
        mgr().fireEvent(0, 206, &msg);
        et::frame();
        EXPECT_EQ(et::findByMemberName(h, "m_pMailLayer")->isVisible(), m.shown);
        if (m.shown) {
            EXPECT_EQ(label(h, "m_pMailCount"), m.text);
        }
    }
}

TEST_F(HallMainTest, TheClockShowsHoursAndMinutes) {
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 58;
    // A value of -1 makes mktime work out whether daylight saving applies at 09:05, which may
    // differ from the current time's setting copied into the struct.
    local.tm_isdst = -1;
    // The engine clock counts microseconds. The extra half second keeps the quarter second frames
    // below away from the edge of a second.
    eng::Clock::set(static_cast<int64_t>(mktime(&local)) * 1000000 + 500000);
    TableLayer* h = enter(scenes("1:11,2:21"));
    ASSERT_NE(h, nullptr);
    // Entering the hall moves the clock on, so it is set back to 58.5 seconds. One second later it
    // stands at 59.5 and the label still reads 09:05; another second takes it to 60.5, and the
    // minute turns.
    eng::Clock::set(static_cast<int64_t>(mktime(&local)) * 1000000 + 500000);
    ASSERT_TRUE(et::advance(1.f, 0.25f));  // 09:05:59
    EXPECT_EQ(label(h, "m_pLabTime"), "09:05");
    ASSERT_TRUE(et::advance(1.f, 0.25f));
    EXPECT_EQ(label(h, "m_pLabTime"), "09:06");
}

TEST_F(HallMainTest, AnnouncementsSlideThroughTheBarAndTheHistoryKeepsThirty) {
    TableLayer* h = enter(scenes("1:11,2:21"));
    ASSERT_NE(h, nullptr);
    NotifyStru other;
    other.type = 2;
    other.msg = "not for the bar";
    // Type 2 is sent first. If it were queued, the size would be 32 and the bar would start with
    // this text instead of "notice 0".
    mgr().fireEvent(0, 115, &other);
    for (int i = 0; i < 31; ++i) {
        NotifyStru n;
        // Even numbers go out as type 1 and odd ones as type 3, so both types that reach the bar
        // are mixed in one queue and have to keep their order.
        n.type = i % 2 ? 3 : 1;
        n.msg = "notice " + std::to_string(i);
        mgr().fireEvent(0, 115, &n);
    }
    EXPECT_EQ(h->gongGaoQueueSize(), 31u);
    ASSERT_TRUE(et::advance(1.3f, 0.1f));  // the first slides in
    EXPECT_EQ(h->getGongGaoLabel()->getString(), "notice 0");
    EXPECT_FLOAT_EQ(h->getGongGaoLabel()->getPosition().y, 0);
    // This leaves five seconds for each of the 31 announcements. The history then holds one fewer
    // than were shown: the oldest, "notice 0", has been dropped from the front.
    ASSERT_TRUE(et::advance(31 * 5.f, 0.5f));
    EXPECT_EQ(h->gongGaoQueueSize(), 0u);
    ASSERT_EQ(h->getGongGaoHistory().size(), 30u);
    EXPECT_EQ(h->getGongGaoHistory().front(), "notice 1");
    EXPECT_EQ(h->getGongGaoHistory().back(), "notice 30");
    EXPECT_FALSE(h->getGongGaoLabel()->getParent()->getParent()->isVisible()) << "the bar hides when idle";

    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(h, "onMsgHistoryClick")));
    EXPECT_NE(dynamic_cast<MsgHistoryLayer*>(h->getChildByTag(TableLayer::kHistoryTag)), nullptr);
}

TEST_F(HallMainTest, TheBackKeyClosesOptionsThenHistoryThenTheList) {
    TableLayer* h = enter(scenes("1:11,1:12,2:21"));
    ASSERT_NE(h, nullptr);
    h->initSenceList(1);
    h->onMsgHistoryClick(nullptr);  // modal: the options button cannot be tapped under it
    // Options are opened last, over the history and the scene list, so three things are waiting to
    // be closed. Each press may close just one of them, which is why the next one is checked to be
    // still there.
    h->onSettingClick(nullptr);
    ASSERT_NE(dynamic_cast<OptionLayer*>(h->getChildByTag(TableLayer::kOptionTag)), nullptr);
    auto press = [] {
        et::advanceMicros(401000, 401000);
        return et::pressBack();
    };
    ASSERT_TRUE(press());
    EXPECT_EQ(h->getChildByTag(TableLayer::kOptionTag), nullptr);
    EXPECT_NE(h->getChildByTag(TableLayer::kHistoryTag), nullptr);
    ASSERT_TRUE(press());
    EXPECT_EQ(h->getChildByTag(TableLayer::kHistoryTag), nullptr);
    EXPECT_FALSE(h->isTopLevel());
    ASSERT_TRUE(press());
    EXPECT_TRUE(h->isTopLevel());
    EXPECT_EQ(h->getListView(), nullptr);
}

TEST_F(HallMainTest, OptionsOpenAtTheirTagAndATouchOutsideClosesThem) {
    TableLayer* h = enter(scenes("1:11,2:21"));
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(h, "onSettingClick")));
    auto* o = dynamic_cast<OptionLayer*>(h->getChildByTag(TableLayer::kOptionTag));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->getZOrder(), TableLayer::kPopupZ);
    // The point lies in the corner of the screen, away from the options panel.
    et::tap(eng::Point(20, 20));
    EXPECT_EQ(h->getChildByTag(TableLayer::kOptionTag), nullptr);
}

TEST_F(HallMainTest, OnlyTheListedMatchErrorsToast) {
    TableLayer* h = enter(scenes("1:11,2:21"));
    ASSERT_NE(h, nullptr);
    struct Case {
        int code;
        const char* key;
    } cases[] = {{-107001, "ERRMATCHHASAPPLYED"},        {-107002, "ERRMATCHHASNOTAPPLY"},
                 {-107004, "ERRMATCHAPPLYCOINNOTENOUGH"}, {-107005, "ERRMATCHNOTWORKINGONTHESERVER"},
                 {-107007, "ERRMATCHENTERCOINNOTENOUGH"}, {-107003, nullptr},
                 {-107006, nullptr},                      {-1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        plat->log.clear();
        // Event 107 carries no object: the error code itself travels in the pointer argument.
        // Widening through intptr_t first keeps the negative sign.
        mgr().fireEvent(0, 107, reinterpret_cast<void*>(static_cast<intptr_t>(c.code)));
        et::frame();
        // A code without a key leaves this empty, so the comparison also proves that no toast
        // appeared. The platform log is cleared for each case to keep earlier toasts out.
        std::vector<std::string> expected;
        if (c.key) expected.push_back(g_pLangUtil->getStr(c.key));
        EXPECT_EQ(plat->toasts(), expected);
    }
    plat->log.clear();
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(h, "onMyBack")));
    EXPECT_EQ(plat->toasts(), std::vector<std::string>({g_pLangUtil->getStr("MODEL_NOTOPEN")}));
}

TEST_F(HallMainTest, NavigationButtonsOpenPagesOrSwitchScenes) {
    // The help address comes from the configuration, so its entry is appended to the regions
    // before the hall is entered.
    TableLayer* h = enter(scenes("1:11,2:21") +
                          "<webs><web webkey=\"gamehelpurl\" weburl=\"http://127.0.0.1:1/help\"/></webs>");
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(h, "onHelpClick")));
    EXPECT_FALSE(plat->with("action 2 http://127.0.0.1:1/help").empty()) << ::testing::PrintToString(plat->log);
    // The rank button comes last because it replaces the screen that h points to; the help page
    // leaves the hall in place.
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(h, "onRankClick")));
    EXPECT_TRUE(showsScreen("RankListLayer"));
}

TEST_F(HallMainTest, TheOnlineCountRollsTheSumOfTheScenesPlayers) {
    ScenePlayerNum counts;
    counts.senceIds = {11, 21};
    counts.nums = {1200, 34};
    // The counts arrive before the hall exists, so the screen has to pick up the values already
    // stored. It shows their sum, 1200 + 34 = 1234.
    mgr().onScenePlayerNum(0, counts);
    TableLayer* h = enter(scenes("1:11,2:21"));
    ASSERT_NE(h, nullptr);
    // The digits roll to their value, so they are read after the roll has had time to end.
    ASSERT_TRUE(et::advance(2.1f, 0.1f));
    eng::Node* holder = et::findByMemberName(h, "m_pRegionCount");
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    auto* alive = dynamic_cast<AliveLabels*>(holder->getChildren()[0]);
    ASSERT_NE(alive, nullptr) << "the layout has the counter's background";
    std::string shown;
    // Label 0 holds the units, so the loop runs from the highest index down to get reading order.
    // Unused places show zeros, as in 0001234.
    for (int i = AliveLabels::kDigits - 1; i >= 0; --i) shown += std::to_string(alive->labelAt(i)->getNumber());
    EXPECT_EQ(shown, "0001234");
    EXPECT_FLOAT_EQ(alive->getViewSize().width, 0.1354f * 960);
}

TEST_F(HallMainTest, TheRegionLayerDragPagesBetweenZeroAndMinusOne) {
    TableLayer* h = enter(scenes("1:11,2:21"));
    ASSERT_NE(h, nullptr);
    eng::Node* region = et::findByMemberName(h, "m_pRegionLayer");
    const float page = 960 / 3.f;
    struct Step {
        float dx, dy;
        int page;
    } steps[] = {{-page - 10, 0, -1}, {-page - 10, 0, -1}, {page * 2 + 10, 0, 0}, {-page + 10, 40, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.dx);
        const eng::Point from(480, 300), to(480 + s.dx, 300 + s.dy);
        const float y0 = region->getPosition().y;
        et::touchDown(from);
        et::touchMove(to);
        EXPECT_FLOAT_EQ(region->getPosition().y, y0 + s.dy) << "it follows the finger's vertical move";
        et::touchUp(to);
        ASSERT_TRUE(et::advance(0.4f, 0.1f));
        EXPECT_EQ(h->getPageIndex(), s.page);
        // Pages are stacked vertically although the swipe is horizontal: page -1 rests at y = -320
        // and page 0 at 0.
        EXPECT_FLOAT_EQ(region->getPosition().y, s.page * page);
    }
    // Outside the drag area nothing moves.
    et::drag(eng::Point(900, 150), eng::Point(400, 190));
    // This drag ran 500 to the left, more than enough to turn the page had it begun inside the
    // area.
    ASSERT_TRUE(et::advance(0.4f, 0.1f));
    EXPECT_FLOAT_EQ(region->getPosition().y, 0);
}

}  // namespace
