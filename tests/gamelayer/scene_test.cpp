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
#include "engine/Scheduler.h"
#include "engine/TouchDispatcher.h"
#include "tests/app/app_fixture.h"
#include "tests/logic/LogicFixture.h"

namespace {

// The scene's timer callbacks, named from outside.
struct Timers : GameLayer {
    using GameLayer::updataUserInfo;
    using GameLayer::updateGiftTime;
    using GameLayer::updateGonggao;
    using GameLayer::updateTime;
};

// The scheduler finds a timer by its selector and target together, so sel has to be the same
// member function the layer registered. Timers only makes those callbacks nameable here; they
// remain GameLayer's own functions.
bool scheduled(eng::SEL_SCHEDULE sel, GameLayer* table) {
    return eng::Director::getInstance()->getScheduler()->isScheduled(sel, table);
}

// A layer under the scene's own (-300) that counts the touches it gets.
class Probe : public eng::Layer {
public:
    ENG_CREATE_FUNC(Probe)
    bool init() override {
        if (!eng::Layer::init()) return false;
        setTouchPriority(-300);
        setSwallowsTouches(true);
        setTouchEnabled(true);
        return true;
    }
    // Returning true claims the touch, and with swallowing on it goes no further. The count
    // therefore tells how many touches nobody ahead of the probe has taken.
    bool ccTouchBegan(eng::Touch*, eng::Event*) override {
        ++began;
        return true;
    }
    int began = 0;
};

// Launches the app for each test and moves it on from the start screen to the table scene. A fatal
// assert in SetUp keeps the test body from running, so the tests may use table without a null
// check.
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
    // Counts the recorded platform calls that match both the action and the text exactly. The
    // tests do not clear the record between steps, so they expect totals: after leaving, the one
    // "1" from entering is still counted beside the new "0".
    int calls(int action, const std::string& text) {
        return static_cast<int>(std::count(plat->calls.begin(), plat->calls.end(), std::make_pair(action, text)));
    }
    // The id is the logged-in user's, which makes this the own seat in the logic. The player goes
    // straight into the logic's list, without an enter event.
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
    // View seat 0 gets eight real values and the others eight zeros, the form a hidden hand takes.
    // The lookers' tests use the same deal on purpose: whatever the scene then shows at view seat
    // 0 is its own decision, not a gap in the input.
    std::vector<PlayerPoker> fourSeats() {
        return {entry(0, {0x2D, 0x11, 0x45, 0x83, 0x19, 0x2A, 0x46, 0x17}), entry(1, std::vector<int>(8, 0)),
                entry(2, std::vector<int>(8, 0)), entry(3, std::vector<int>(8, 0))};
    }
    // Time moves in steps of 10 ms, so a test can stop one step short of an event. A failed assert
    // in here ends this helper but not the test that called it.
    static void run(int64_t micros) { ASSERT_TRUE(et::advanceMicros(micros, 10000)); }
    // The scene leaves and comes back with a scene pushed over it.
    static void coverAndUncover() {
        // The director swaps scenes at a frame, hence one frame after the push and another after
        // the pop; without the first, the table would not have left before it came back.
        eng::Director::getInstance()->pushScene(eng::Scene::create());
        et::frame();
        eng::Director::getInstance()->popScene();
        et::frame();
    }

    TablePlat* plat = nullptr;
    // Borrowed from the running scene. A pushed scene leaves the pointer usable, but once the
    // scene is replaced it must not be read, so the entering test then asks the logic instead.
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

    // Leaving has to undo both halves of entering: the logic's loop stops and its pointer to the
    // scene is cleared, so that no later event is sent to a layer that has gone.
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
    // The deal lasts 3.2 s. This stops one step before its end, where hand, panel and vibration
    // must still be missing; the next 10 ms bring them together.
    run(3190000);
    EXPECT_EQ(table->getHoldPokerLayer()->getHoldPokerCount(), 0);
    EXPECT_FALSE(table->m_pCutPockerLayer->isVisible());
    EXPECT_EQ(calls(3, ""), 0);
    run(10000);
    QLHoldPokerLayer* hand = table->getHoldPokerLayer();
    ASSERT_EQ(hand->getHoldPokerCount(), 8);
    // The order follows the low hex digit: 3, 5, 6, 7, 9, A, D, and then 1 at the end. The high
    // digit does not count here, or 0x83 could not come first.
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
    // The clock needs half a second to glide from the centre to (796.8, 115.2). Its countdown runs
    // meanwhile, so a full second after the deal it reads 19.
    run(500000);
    EXPECT_NEAR(clock->getPositionX(), 0.83f * 960, 0.01);
    EXPECT_NEAR(clock->getPositionY(), 0.2f * 576, 0.01);
    run(500000);
    EXPECT_EQ(clock->getRemaining(), 19);
    // The hand takes its taps ahead of the scene's own layer and menus.
    et::tap(eng::Point(255 + 25, 40 + 70));
    // The tap is at (280, 110), which is 70 above the hand's origin at (0, 40), and it picks the
    // first card of the sorted row.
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

// Without an own seat the deal still runs its full time, but nothing that belongs to a player may
// follow it: no hand, panel, clock or vibration.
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
            // The deal passed real values for view seat 0, so zeros here mean the scene blanked
            // them. The number of cards stays eight.
            EXPECT_EQ(p.cards, std::vector<int>(8, 0));
        }
}

TEST_F(SceneTest, OptionsPanelDragsOpenAndATouchOutsideClosesIt) {
    ASSERT_NE(table->m_GameOption.get(), nullptr);
    eng::Node* panel = table->m_GameOptionLayer;
    EXPECT_EQ(panel->getPosition(), eng::Point(-200, 0));
    // The finger travels 110 to the right, less than the panel's 200, yet the panel ends fully
    // open: the release decides, not the distance dragged.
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
        // The notice lives for one pass of the loop, so the queue has to keep its own text. Type 2
        // is passed over, and the order of arrival is kept.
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

TEST_F(SceneTest, SittingDownDuringTheDealWaitsForTheNextHand) {
    table->PlaySendPokerAnim(fourSeats());  // watching at the deal
    run(1000000);
    sitDown(0);
    EXPECT_FALSE(table->isLooker());
    // 1 s and 2.2 s make up the deal's 3.2 s. Whether the player takes part is settled when the
    // deal starts, so a seat taken midway brings nothing at its end.
    run(2200000);
    EXPECT_EQ(table->getHoldPokerLayer()->getHoldPokerCount(), 0) << "no face-down hand";
    EXPECT_FALSE(table->m_pCutPockerLayer->isVisible());
    EXPECT_FALSE(table->m_clock->isVisible());
    EXPECT_EQ(calls(3, ""), 0);
    // The next deal sees the seat.
    table->PlaySendPokerAnim(fourSeats());
    run(3200000);
    EXPECT_EQ(table->getHoldPokerLayer()->getHoldPokerCount(), 8);
    EXPECT_TRUE(table->m_pCutPockerLayer->isVisible());
}

TEST_F(SceneTest, AStandingPlayerOnASeatNumberIsALooker) {
    sitDown(0);
    EXPECT_FALSE(table->isLooker());
    // After this the list still gives the player seat 0, so the seat number alone cannot tell who
    // plays; the state has to be asked too.
    logic()->onActionResult(TABLE_ACTION_STANDUP, 0, "");
    sitDown(0);  // still on the list with his old seat, but standing
    ASSERT_EQ(logic()->getMySeatid(), 0);
    EXPECT_EQ(logic()->getMyState(), 2);
    EXPECT_TRUE(table->isLooker());
    table->PlaySendPokerAnim(fourSeats());
    run(3200000);
    EXPECT_FALSE(table->m_pCutPockerLayer->isVisible());
    EXPECT_EQ(table->getHoldPokerLayer()->getHoldPokerCount(), 0);
}

TEST_F(SceneTest, TheFeeIsTakenAtTheHandStartAndNotAgainAtTheDeal) {
    // The ticket of 50 is found by scene type 7, which must equal the recording table's senceId
    // below. The start of the hand turns 1000 coins into 950, and the deal leaves them there.
    std::string doc = R"(<c><scenes><table scenetype="7" ticket="50" desc="Seven"/></scenes></c>)";
    ASSERT_TRUE(g_pGameConfig->parseGameConfig(doc.data(), doc.size()));
    RecordingTable proxy;
    proxy.info.senceId = 7;
    logic()->registTable(&proxy);
    PlayerInfo me;
    me.seatId = 0;
    me.userId = g_lobby.getGameSDK()->getGameManager()->getUserId();
    me.coin = 1000;
    logic()->addPlayer(me);
    table->onGameStart();
    EXPECT_EQ(logic()->getMePlayerInfo().coin, 950);
    table->PlaySendPokerAnim(fourSeats());
    EXPECT_EQ(logic()->getMePlayerInfo().coin, 950);
    // The recording table is a local object, so the logic must let go of it before the test
    // returns.
    logic()->registTable(nullptr);
}

TEST_F(SceneTest, TheSceneLayerTakesEveryTouchWhileThePanelShows) {
    Probe* probe = Probe::create();
    table->addChild(probe);
    et::frame();
    // Showing the panel is enough to make the scene layer claim touches; no deal has to run first.
    // The same tap reaches the probe once the panel is hidden.
    table->m_pCutPockerLayer->setVisible(true);
    et::tap(eng::Point(900, 20));
    EXPECT_EQ(probe->began, 0);
    table->m_pCutPockerLayer->setVisible(false);
    et::tap(eng::Point(900, 20));
    EXPECT_EQ(probe->began, 1);
}

TEST_F(SceneTest, TheHelpLayerClosesOnATouchOutsideItsBackground) {
    table->TipsLayer->setVisible(true);
    et::tap(eng::Point(700, 150));  // inside the background, on no button
    EXPECT_TRUE(table->TipsLayer->isVisible());
    et::tap(eng::Point(900, 550));
    EXPECT_FALSE(table->TipsLayer->isVisible());
}

TEST_F(SceneTest, TheCoinUpdateWaitsOneSecondAfterTheLatestEvent) {
    auto sel = schedule_selector(Timers::updataUserInfo);
    UserInfo info;
    table->onGameEvent(0, 103, &info);
    run(600000);
    table->onGameEvent(0, 103, &info);
    // 1.59 s after the first event and 0.99 s after the second. Had the second not restarted the
    // wait, the timer would have fired at 1 s and be gone by now.
    run(990000);
    EXPECT_TRUE(scheduled(sel, table));
    run(10000);
    EXPECT_FALSE(scheduled(sel, table));
}

TEST_F(SceneTest, InitDataCentresTheClock) {
    table->m_clock->setPosition(10, 10);
    table->initData();
    EXPECT_EQ(table->m_clock->getPosition(), eng::Point(480, 288));
}

TEST_F(SceneTest, LeavingStopsTheTimersAndTheMusic) {
    const eng::SEL_SCHEDULE timers[] = {schedule_selector(Timers::updateTime), schedule_selector(Timers::updateGiftTime),
                                        schedule_selector(Timers::updateGonggao)};
    for (eng::SEL_SCHEDULE sel : timers) EXPECT_TRUE(scheduled(sel, table));
    // Entering may have made audio calls too, so the record is emptied to let only the leaving
    // count.
    et::clearAudioCalls();
    eng::Director::getInstance()->pushScene(eng::Scene::create());
    et::frame();
    for (eng::SEL_SCHEDULE sel : timers) EXPECT_FALSE(scheduled(sel, table));
    bool stopped = false;
    for (const eng::AudioCall& c : et::audioCalls()) stopped = stopped || c.op == "stopBackgroundMusic";
    EXPECT_TRUE(stopped);
}

TEST_F(SceneTest, AnOptionsDragCutShortByLeavingDoesNotSnapOpenLater) {
    et::touchDown(eng::Point(40, 10));
    et::touchMove(eng::Point(120, 10));
    coverAndUncover();
    et::touchUp(eng::Point(120, 10));  // this touch was lost with the leaving
    table->m_pCutPockerLayer->setVisible(true);
    // The drag began at x = 40 and this tap ends at 150. A start point remembered across the
    // leaving would make that look like a drag to the right and open the panel.
    et::tap(eng::Point(150, 330));  // taken by the scene layer, outside the tab
    EXPECT_FALSE(table->isOptionOpen());
    EXPECT_EQ(table->m_GameOptionLayer->getPosition(), eng::Point(-200, 0));
}

}  // namespace
