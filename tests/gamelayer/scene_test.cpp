// The table scene in the running shell: entering and leaving, the deal up
// to the arranging clock, the options panel and the events it keeps.
#include <algorithm>

#include "Classes/CGameLogic.h"
#include "Classes/GConfig.h"
#include "Classes/GameLayer/DN_clock.h"
#include "Classes/GameLayer/QDealPokerAnim.h"
#include "Classes/GameLayer/GameLayer.h"
#include "Classes/GameLayer/QLHoldPokerLayer.h"
#include "Classes/GameLayer/QLOtherHoldPokerLayer.h"
#include "Classes/GameLayer/QLOtherHoldPokerManagerLayer.h"
#include "Classes/GameLayer/QLPoker.h"
#include "core/config/GameInfoSave.h"
#include "core/manager/GameSDK.h"
#include "engine/Scale9Sprite.h"
#include "tests/app/app_fixture.h"

namespace {

class SceneTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        installScreens();
        plat = launch();
        ASSERT_TRUE(showsScreen("InitLayer"));
        SceneControl::instance()->changeScene({SCENE_REPLACE, 100, ACTION_RIGHT});
        ASSERT_TRUE(showsScreen("GameLayer"));
        et::advance(0.4f);
        table = et::shownScreenAs<GameLayer>();
        ASSERT_NE(table, nullptr);
    }
    CGameLogic* logic() { return g_game.getGameLogic(); }
    int calls(int action, const std::string& text) {
        return static_cast<int>(std::count(plat->calls.begin(), plat->calls.end(), std::make_pair(action, text)));
    }
    void sitDown(int seat) {
        PlayerInfo me;
        me.seatId = seat;
        me.userId = g_lobby.getGameSDK()->getGameManager()->getUserId();
        logic()->addPlayer(me);
    }
    static PlayerPoker entry(int view, std::vector<int> cards) {
        PlayerPoker p;
        p.viewSeat = view;
        p.cards = std::move(cards);
        return p;
    }
    std::vector<PlayerPoker> fourSeats() {
        return {entry(0, {0x2D, 0x11, 0x45, 0x83, 0x19, 0x2A, 0x46, 0x17}), entry(1, std::vector<int>(8, 0)),
                entry(2, std::vector<int>(8, 0)), entry(3, std::vector<int>(8, 0))};
    }
    static void run(int64_t micros) { ASSERT_TRUE(et::advanceMicros(micros, 10000)); }

    TablePlat* plat = nullptr;
    GameLayer* table = nullptr;
};

TEST_F(SceneTest, EnteringStartsThePumpAndTheLogicLeavingStopsBoth) {
    EXPECT_TRUE(g_lobby.isUpdateGameSDK());
    EXPECT_TRUE(logic()->isLoopOn());
    EXPECT_EQ(logic()->getGameInter(), static_cast<GameInter*>(table));
    EXPECT_EQ(calls(30, "1"), 1);
    EXPECT_EQ(calls(30, "0"), 0);
    ASSERT_NE(table->m_pCutPockerLayer.get(), nullptr);
    EXPECT_FALSE(table->m_pCutPockerLayer->isVisible());
    ASSERT_NE(table->m_clock.get(), nullptr);
    EXPECT_EQ(table->m_clock->getPosition(), eng::Point(480, 288));
    EXPECT_EQ(table->getHoldPokerLayer()->getZOrder(), 600);
    EXPECT_EQ(table->getDealAnim()->getZOrder(), 10);

    SceneControl::instance()->changeScene({SCENE_REPLACE, 2, ACTION_NONE});
    ASSERT_TRUE(showsScreen("TableLayer"));
    EXPECT_FALSE(logic()->isLoopOn());
    EXPECT_EQ(logic()->getGameInter(), nullptr);
    EXPECT_EQ(calls(30, "0"), 1);
    EXPECT_EQ(calls(30, "1"), 1);
}

TEST_F(SceneTest, DealEndsInTheOwnHandAndTheClock) {
    sitDown(0);
    table->PlaySendPokerAnim(fourSeats());
    run(3190000);
    EXPECT_EQ(table->getHoldPokerLayer()->getHoldPokerCount(), 0);
    EXPECT_FALSE(table->m_pCutPockerLayer->isVisible());
    EXPECT_EQ(calls(3, ""), 0);
    run(10000);
    QLHoldPokerLayer* hand = table->getHoldPokerLayer();
    ASSERT_EQ(hand->getHoldPokerCount(), 8);
    const int sorted[] = {0x83, 0x45, 0x46, 0x17, 0x19, 0x2A, 0x2D, 0x11};  // the Ace ranks high
    for (int i = 0; i < 8; ++i) EXPECT_EQ(hand->getSlot(i)->getValue(), sorted[i]) << i;
    EXPECT_EQ(hand->getPosition(), eng::Point(0, 40));
    EXPECT_TRUE(table->m_pCutPockerLayer->isVisible());
    ASSERT_NE(table->getOtherHoldPoker()->GetOtherHoldPokerLayer(2), nullptr);
    EXPECT_EQ(table->getOtherHoldPoker()->GetOtherHoldPokerLayer(2)->backs().size(), 8u);
    EXPECT_EQ(calls(3, ""), 1);
    DN_clock* clock = table->m_clock;
    EXPECT_TRUE(clock->isVisible());
    EXPECT_EQ(clock->getRemaining(), 20);
    run(500000);
    EXPECT_NEAR(clock->getPositionX(), 0.83f * 960, 0.01);
    EXPECT_NEAR(clock->getPositionY(), 0.2f * 576, 0.01);
    run(500000);
    EXPECT_EQ(clock->getRemaining(), 19);
    // The hand takes its taps ahead of the scene's own layer and menus.
    et::tap(eng::Point(255 + 25, 40 + 70));
    EXPECT_EQ(hand->getSelectedPoker(), std::vector<uint8_t>{0x83});
}

TEST_F(SceneTest, NoVibrationWithoutTheSetting) {
    sitDown(1);
    GameInfoSave::instance()->setGameShock(false);
    table->PlaySendPokerAnim(fourSeats());
    run(3200000);
    EXPECT_TRUE(table->m_pCutPockerLayer->isVisible());
    EXPECT_EQ(calls(3, ""), 0);
}

TEST_F(SceneTest, ALookerGetsNoHandPanelOrClock) {
    table->PlaySendPokerAnim(fourSeats());  // nobody sits: the own seat is outside the table
    EXPECT_TRUE(table->isLooker());
    EXPECT_TRUE(table->getHand().empty());
    run(3200000);
    EXPECT_EQ(table->getHoldPokerLayer()->getHoldPokerCount(), 0);
    EXPECT_FALSE(table->m_pCutPockerLayer->isVisible());
    EXPECT_FALSE(table->m_clock->isVisible());
    EXPECT_EQ(calls(3, ""), 0);
    // Nobody's cards are shown face up as his own.
    for (const PlayerPoker& p : table->getDealt())
        if (p.viewSeat == 0) {
            EXPECT_EQ(p.cards, std::vector<int>(8, 0));
        }
}

TEST_F(SceneTest, OptionsPanelDragsOpenAndATouchOutsideClosesIt) {
    ASSERT_NE(table->m_GameOption.get(), nullptr);
    eng::Node* panel = table->m_GameOptionLayer;
    EXPECT_EQ(panel->getPosition(), eng::Point(-200, 0));
    et::drag(eng::Point(40, 10), eng::Point(150, 10));
    EXPECT_TRUE(table->isOptionOpen());
    EXPECT_EQ(panel->getPosition(), eng::Point(0, 0));
    EXPECT_TRUE(table->m_tipsselect->isVisible());
    et::tap(eng::Point(100, 10));  // inside: stays open
    EXPECT_TRUE(table->isOptionOpen());
    et::tap(eng::Point(500, 300));
    EXPECT_FALSE(table->isOptionOpen());
    EXPECT_EQ(panel->getPosition(), eng::Point(-200, 0));
    EXPECT_TRUE(table->m_tipsnormal->isVisible());
    // Released left of its start: it snaps shut.
    et::drag(eng::Point(60, 10), eng::Point(30, 10));
    EXPECT_FALSE(table->isOptionOpen());
    EXPECT_EQ(panel->getPosition(), eng::Point(-200, 0));
}

TEST_F(SceneTest, NoticesOfTypesOneAndThreeAndTheLatestCoins) {
    for (int type : {1, 2, 3}) {
        NotifyStru n;
        n.type = type;
        n.msg = "notice " + std::to_string(type);
        table->onGameEvent(0, 115, &n);
    }
    EXPECT_EQ(table->getNotices(), (std::deque<std::string>{"notice 1", "notice 3"}));
    UserInfo info;
    info.gameInfo.coin = 100;
    table->onGameEvent(0, 103, &info);
    info.gameInfo.coin = 250;
    table->onGameEvent(0, 103, &info);
    EXPECT_EQ(table->getLatestCoin(), 250);
    table->onGameEvent(0, 103, nullptr);  // no record: nothing stored
    EXPECT_EQ(table->getLatestCoin(), 250);
}

}  // namespace
