// The rankings: tabs over the cached lists, rows, the own panel and the
// day-star claims.
#include "SideFixture.h"
#include "WinFare.pb.h"
#include "core/util/Util.h"
#include "engine/MenuItem.h"
#include "lobbylayer/rank/RankListLayer.h"
#include "lobbylayer/rank/RankMRZXLayer.h"
#include "lobbylayer/rank/RankOtherItemLayer.h"
#include "lobbylayer/rank/RankSelfLayer.h"

namespace {

// Fills the manager with known rankings and then checks what the ranking screen makes of them.
// entry builds one row of a list; the fixture hands over the coin list, the point list and the
// user's own ranks before the screen opens, so the tests see it work from data that is already
// there. The tests then go through the rows and the own panel, the three tabs, the day-star claims
// and the way back. User 42 is the one logged in, and many of the values are chosen so that a
// wrong source would show.
RankMsg entry(int userId, const std::string& nick, int coin, int points, int up, const std::string& pic) {
    RankMsg m;
    m.userId = userId;
    m.nickName = nick;
    m.coin = coin;
    m.points = points;
    m.up = up;
    m.picUrl = pic;
    return m;
}

class RankTest : public SideTest {
protected:
    void SetUp() override {
        SideTest::SetUp();
        loggedIn();
        // Nickname and head differ on purpose from user 42's entry in the coin list, "ListName"
        // with picture 2, so the tests can tell whether a row was filled from the settings or from
        // the list.
        GameInfoSave::instance()->setNickName(42, "MySavedNickname");
        GameInfoSave::instance()->setHeadIndex(42, 7);
        RankList coins;
        // The trends 1, 0, -1 cover up, unchanged and down; four entries give one row past the
        // three medals.
        coins.ranks = {entry(1, "First", 123456789, 10, 1, "1"), entry(42, "ListName", 5000, 20, 0, "2"),
                       entry(3, "Third", 400, 30, -1, "3"), entry(4, "AVeryLongNickname", 300, 40, 0, "4")};
        mgr().onCoinRank(coins);
        RankList points;
        points.ranks = {entry(5, "Pointy", 1, 999, 0, "5")};
        mgr().onPointRank(points);
        SelfRank self;
        self.coinRank = 2;
        // Values other than 1 and -1 show that the sign picks the arrow, not the exact number.
        self.coinRankUp = -2;
        self.pointsRank = 17;
        self.pointsRankUp = 3;
        mgr().onMyRank(self);
        setCoins(2000);
        ASSERT_TRUE(go(3, "RankListLayer"));
    }
    RankListLayer* screen() { return et::shownScreenAs<RankListLayer>(); }
    RankOtherItemLayer* row(unsigned i) {
        // Null when the table has no cell at that index or the cell holds no row under the tag.
        eng::TableViewCell* cell = screen()->getList()->cellAtIndex(i);
        return cell ? dynamic_cast<RankOtherItemLayer*>(cell->getChildByTag(RankListLayer::kRowTag)) : nullptr;
    }
};

TEST_F(RankTest, TheCoinTabShowsRowsMedalsAndTheOwnRowFromTheSavedSettings) {
    ASSERT_EQ(screen()->numberOfCellsInTableView(screen()->getList()), 4u);
    EXPECT_TRUE(screen()->isCoinTab());
    EXPECT_TRUE(screen()->m_pMenuItemCoin->isSelected());
    RankOtherItemLayer* first = row(0);
    ASSERT_NE(first, nullptr);
    // The first rank shows a star picture in place of its number; the fourth row below shows the
    // reverse, the number on a background and no star.
    EXPECT_TRUE(first->m_pSpRankStar->isVisible());
    EXPECT_EQ(picture(first->m_pSpRankStar), "Hall/ranklist/images/rank_star_1.png");
    EXPECT_FALSE(first->m_pLabRank->isVisible());
    EXPECT_EQ(first->m_pLabCoinPoint->getString(), "123456789");  // nine digits in full
    EXPECT_EQ(picture(first->m_pSpCoinPoint), "Hall/common/youxidou.png");
    EXPECT_EQ(picture(first->m_pSpLevelState), "Hall/ranklist/images/rank_level_up.png");
    EXPECT_EQ(picture(first->m_pSpHead), "Hall/common/head/head_1.png");

    RankOtherItemLayer* own = row(1);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->m_pLabNickname->getString(), splitHeadString("MySavedNickname", 10, ".."));
    // Head 7 comes from the saved settings; the list entry would have given head 2.
    EXPECT_EQ(picture(own->m_pSpHead), "Hall/common/head/head_7.png");
    EXPECT_EQ(picture(own->m_pSpLevelState), "Hall/ranklist/images/rank_level_null.png");

    RankOtherItemLayer* fourth = row(3);
    ASSERT_NE(fourth, nullptr);
    EXPECT_FALSE(fourth->m_pSpRankStar->isVisible());
    EXPECT_TRUE(fourth->m_pSpRankBG->isVisible());
    EXPECT_EQ(fourth->m_pLabRank->getString(), "4");
    EXPECT_EQ(fourth->m_pLabNickname->getString(), splitHeadString("AVeryLongNickname", 10, ".."));
    EXPECT_EQ(picture(row(2)->m_pSpLevelState), "Hall/ranklist/images/rank_level_down.png");

    // The own panel: trends of -2 and +3, the saved nickname cut at 6.
    RankSelfLayer* self = screen()->m_pRankSelf;
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(picture(self->m_pSpSelfCoinState), "Hall/ranklist/images/rank_level_down.png");
    EXPECT_EQ(picture(self->m_pSpSelfPointState), "Hall/ranklist/images/rank_level_up.png");
    EXPECT_EQ(self->m_pLabSelfCointRank->getString(), "2");
    EXPECT_EQ(self->m_pLabSelfPointRank->getString(), "17");
    EXPECT_EQ(self->m_pLabSelfNickname->getString(), splitHeadString("MySavedNickname", 6, ".."));
    EXPECT_EQ(self->m_pLabSelfCoin->getString(), "2000");
    // The list's rows take the panel's background size.
    EXPECT_EQ(screen()->cellSizeForTable(screen()->getList()).width, self->m_selfbg->getContentSize().width);
}

TEST_F(RankTest, TabsSwitchListIconAndSelectedItem) {
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(screen(), "onLevelClick")));
    EXPECT_FALSE(screen()->isCoinTab());
    ASSERT_EQ(screen()->numberOfCellsInTableView(screen()->getList()), 1u);
    // Pointy has 1 coin and 999 points, so 999 shows that the row took the points field.
    EXPECT_EQ(row(0)->m_pLabCoinPoint->getString(), "999");
    EXPECT_EQ(picture(row(0)->m_pSpCoinPoint), "Hall/ranklist/images/rank_point.png");
    EXPECT_TRUE(screen()->m_pMenuItemPoint->isSelected());
    EXPECT_FALSE(screen()->m_pMenuItemCoin->isSelected());

    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(screen(), "onMRZXClick")));
    EXPECT_TRUE(screen()->m_pMRZX->isVisible());
    // The day-star panel takes the list's place: one is hidden while the other is shown, and the
    // coin tab below turns this round again.
    EXPECT_FALSE(screen()->getList()->isVisible());
    EXPECT_TRUE(screen()->m_pMenuItemMRZX->isSelected());
    EXPECT_FALSE(screen()->isCoinTab());  // the list stays as it was

    // The screen's own coin tab, not the day-star panel's claim of that name.
    ASSERT_TRUE(et::tapNode(screen()->m_pMenuItemCoin));
    EXPECT_FALSE(screen()->m_pMRZX->isVisible());
    EXPECT_TRUE(screen()->getList()->isVisible());
    EXPECT_EQ(picture(row(0)->m_pSpCoinPoint), "Hall/common/youxidou.png");
    EXPECT_EQ(row(0)->m_pLabCoinPoint->getString(), "123456789");
}

TEST_F(RankTest, OnlyTheStarClaimsTheOthersGetTheTip) {
    TodayStar star;
    star.nickNameCz = "Payer";
    star.coinCz = 600;
    // The ids are set crosswise. User 42 is the Cz star although achieveIdCz is 99, and is not the
    // Yq star although achieveIdYq is 42. A check against the achieve ids would turn both results
    // below round.
    star.userIdCz = 42;
    star.achieveIdCz = 99;  // not the field that names the star
    star.nickNameYq = "Winner";
    star.coinYq = 700;
    star.userIdYq = 77;
    star.achieveIdYq = 42;
    mgr().onTodayStar(star);
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(screen(), "onMRZXClick")));
    RankMRZXLayer* panel = screen()->m_pMRZX;
    EXPECT_EQ(panel->m_pLabCZCount->getString(), g_pLangUtil->getStr("PRE_RECHARGE", "%d", 600));
    EXPECT_EQ(panel->m_pLabYQNickname->getString(), "Winner");

    // Searched from the panel, because the screen has a handler of the same name for its coin tab.
    // The star here is user 77, so the tap ends in a toast with that star's nickname.
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(panel, "onCoinClick")));
    EXPECT_EQ(plat->toasts().back(), g_pLangUtil->getStr("RANK_GET_TIPS", "%s", "Winner"));
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(panel, "onMoneyClick")));
    // Read after both taps, so a list with one command also shows that the refused coin claim sent
    // nothing.
    const std::vector<gspeer::Packet> sent = packetsFor(300);
    ASSERT_EQ(commands(sent), std::vector<int>({100004}));
    tutorial::Req_GetStarFare req;
    ASSERT_TRUE(req.ParseFromString(sent[0].body));
    // Type 1 goes with the money claim.
    EXPECT_EQ(req.type(), 1);
}

TEST_F(RankTest, BackReturnsToTheSceneBefore) {
    // The fixture came here from the login screen, so that is where the back button has to lead.
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(screen(), "onBackClick")));
    EXPECT_TRUE(showsScreen("LoginLayer"));
}

}  // namespace
