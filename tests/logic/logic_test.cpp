// The table game's logic driven through its IGame calls and its per-frame
// drain, with a recording scene and table.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "Classes/CGameLogic.h"
#include "LogicEnv.h"
#include "LogicFixture.h"
#include "Trandeck.pb.h"
#include "core/config/GameInfoSave.h"

namespace {

// Own user id, handed to the logic by SetUp. It also appears as text in expected calls such as
// "onSelfStandup(1001)", so changing it means changing those strings too.
const int kMe = 1001;

// Fixture that feeds events straight into the logic, runs update() as the frame, and compares the
// strings recorded by the scene and table. Player list changes can be checked right after a call;
// what the scene sees has to be checked after a drain, except for card tasks.
class LogicTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.reset();
        logic = new CGameLogic();
        logic->setUserIdSource([] { return kMe; });
        logic->registTable(&table);
        logic->setGameInter(&scene);
        scene.logic = logic;
        // update() passes nothing to the scene until the loop is on, so without this the drains
        // below would show no calls.
        logic->SetLoop(true);
    }
    // Runs before the fixture members are destroyed, so the logic is released while the scene and
    // table it points to still exist.
    void TearDown() override {
        logic->SetLoop(false);
        logic->release();
    }
    // Drains everything queued, one frame at a time.
    int drainAll() {
        // Returns the index of the frame that stopped the drain: one call in frame 0 and none in
        // frame 1 gives 1. The limit of 100 keeps a scene that is called in each frame from
        // hanging the test.
        int frames = 0;
        for (; frames < 100; ++frames) {
            size_t before = scene.calls.size();
            logic->update(0.016f);
            // A silent first frame does not stop the drain, but a later silent one does, even if
            // records are still queued behind it. Progress is measured on the fixture's own scene,
            // not on another one a test may have installed.
            if (scene.calls.size() == before && frames > 0) break;
        }
        return frames;
    }
    // Seats the own user and drains that event, so a test starts with the own seat and state set
    // and no recorded calls. Only the call list is cleared; saved results and the last deal stay.
    void enterMe(int seat) {
        logic->onPlayerEnter(true, makePlayer(kMe, seat));
        drainAll();
        scene.calls.clear();
    }
    // Queues a server message; the scene hears of it in a later update(), one such message per
    // frame.
    void game(int cmd, const std::string& data) { logic->onGameMessage(0, cmd, data); }

    LogicEnv env;
    RecordingInter scene;
    RecordingTable table;
    CGameLogic* logic = nullptr;
};

// ---- player list ----

TEST_F(LogicTest, PlayerListKeepsOneEntryPerUserAndSeat) {
    // No update() runs in this test, so the list has to change inside the calls themselves. User 1
    // starts on seat 0 and ends on seat 2, which leaves seat 0 empty, and user 3 pushes user 2 off
    // seat 1.
    logic->onPlayerEnter(true, makePlayer(1, 0));
    logic->onPlayerEnter(true, makePlayer(2, 1));
    logic->onPlayerSitDown(3, 1);  // sits on 2's seat: replaces him
    logic->onPlayerSitDown(1, 2);  // moves: still one entry
    EXPECT_EQ(0, logic->isExistPlayer(2));
    EXPECT_EQ(3, logic->getPlayerBySeatId(1).userId);
    EXPECT_EQ(2, logic->getSeatIDByUserID(1));
    EXPECT_EQ(-1, logic->getPlayerBySeatId(0).seatId);
    // A user not yet in the list keeps his id once he sits.
    EXPECT_EQ(3, logic->getPlayerByUserId(3).userId);

    // A looker is not added.
    logic->onPlayerEnter(false, makePlayer(9, -1));
    EXPECT_EQ(0, logic->isExistPlayer(9));
    // Looking up an unknown user yields a blank record with seat -1 and id 0, so a caller has to
    // check those fields before using it.
    PlayerInfo none = logic->getPlayerByUserId(9);
    EXPECT_EQ(-1, none.seatId);
    EXPECT_EQ(0, none.userId);
    EXPECT_TRUE(none.nickName.empty());
}

TEST_F(LogicTest, StandUpKeepsEntryAndOwnStandActionAddsSeatMinusOne) {
    enterMe(2);
    logic->onPlayerEnter(true, makePlayer(5, 3));
    // Another user's stand-up leaves his entry on its old seat 3. The own stand-up below comes as
    // an action result with code 0 and sets the own seat to -1, and the own state is already 2
    // before any drain.
    logic->onPlayerStandUp(5);
    EXPECT_EQ(3, logic->getSeatIDByUserID(5));

    logic->onActionResult(TABLE_ACTION_STANDUP, 0, "");
    EXPECT_EQ(-1, logic->getSeatIDByUserID(kMe));
    EXPECT_EQ(2, logic->getMyState());
    // A failed action changes nothing.
    logic->onActionResult(TABLE_ACTION_SITDOWN, 7, "no");
    drainAll();
    EXPECT_EQ(2, logic->getMyState());
    // Counted rather than compared as a whole list, because user 5's enter and stand-up are
    // recorded as well.
    EXPECT_EQ(std::count(scene.calls.begin(), scene.calls.end(), "onSelfStandup(1001)"), 1);
}

TEST_F(LogicTest, LeaveOfOwnUserNotInListStillReachesScene) {
    logic->SetLoop(true);  // takes the own id
    logic->onPlayerLeave(777);  // unknown other: nothing
    // The own leave is reported even though the own user was never entered. The leave action
    // result differs: it reaches the scene only while the own user is listed.
    logic->onPlayerLeave(kMe);
    drainAll();
    EXPECT_EQ(std::vector<std::string>{"onReadySave(2)"}, scene.calls);
}

TEST_F(LogicTest, ChangeMeCoinLowersTheStoredRecord) {
    PlayerInfo me = makePlayer(kMe, 0);
    me.coin = 1000;
    logic->onPlayerEnter(true, me);
    // Works on the stored record at once, without a drain: 1000 - 300 leaves 700.
    EXPECT_TRUE(logic->changeMeCoin(-300));
    EXPECT_EQ(700, logic->getMePlayerInfo().coin);
    // Near the ends of int the coins stop there.
    me.coin = INT_MIN + 5;
    logic->onPlayerUpdate(&me);
    // INT_MIN + 5 - 10 does not fit in an int, so the sum has to stop at INT_MIN. The same holds
    // at the top, where INT_MAX - 5 + 10 stops at INT_MAX.
    EXPECT_TRUE(logic->changeMeCoin(-10));
    EXPECT_EQ(INT_MIN, logic->getMePlayerInfo().coin);
    me.coin = INT_MAX - 5;
    logic->onPlayerUpdate(&me);
    EXPECT_TRUE(logic->changeMeCoin(10));
    EXPECT_EQ(INT_MAX, logic->getMePlayerInfo().coin);
    logic->ClearInfo();
    // After ClearInfo there is no own entry to change, and the call reports that with false.
    EXPECT_FALSE(logic->changeMeCoin(-1));
}

// ---- view seats and the own seat ----

TEST_F(LogicTest, SwitchViewSeatId) {
    // No own seat known: -1 is used, so the seats shift by one and 3 wraps to 0.
    EXPECT_EQ(-1, logic->getMySeatid());
    // The view is the seat counted from the own seat, modulo 4. With own seat -1, seat 0 gives 0 +
    // 1 = 1 and seat 3 gives 4, which wraps to 0.
    const int lookerViews[] = {1, 2, 3, 0};
    for (int seat = 0; seat < 4; ++seat) EXPECT_EQ(lookerViews[seat], logic->SwitchViewSeatId(seat)) << seat;
    // Any own seat from the server still gives a view in 0 to 3.
    for (int own : {INT_MIN, INT_MAX}) {
        logic->onPlayerEnter(true, makePlayer(kMe, own));
        for (int seat = 0; seat < 4; ++seat) {
            int view = logic->SwitchViewSeatId(seat);
            EXPECT_TRUE(view >= 0 && view < 4) << own << " " << seat << " " << view;
        }
        logic->removePlayer(kMe);
    }
    enterMe(2);
    // Table seats listed in view order, so the index is the expected view: from own seat 2, seat 2
    // is view 0, seat 3 is view 1, seat 0 is view 2 and seat 1 is view 3.
    const int seats[] = {2, 3, 0, 1};
    for (int view = 0; view < 4; ++view) EXPECT_EQ(view, logic->SwitchViewSeatId(seats[view]));
    // Seats outside the table never give a view.
    for (int bad : {-1, 4, 100, -5}) EXPECT_EQ(-1, logic->SwitchViewSeatId(bad)) << bad;
    // Remembered seat when the own entry is gone.
    logic->removePlayer(kMe);
    EXPECT_EQ(2, logic->getMySeatid());
}

// ---- the drain ----

TEST_F(LogicTest, OneRecordOfEachQueuePerFrameInOrder) {
    // The enter is drained and its calls cleared first, so that the frames below hold only the two
    // game messages, one chat line and two valid updates queued next.
    logic->onPlayerEnter(true, makePlayer(5, 1));
    logic->update(0);
    scene.calls.clear();

    Trandeck::Ans_NotifyAllOneCupOver over;
    over.set_seatid(1);
    game(kCmdOneCutOver, serialize(over));
    game(kCmdOneCutOver, serialize(over));
    logic->onPlayerChat(5, "hi");
    logic->onPlayerUpdate(nullptr);  // ignored
    PlayerInfo upd = makePlayer(5, 1, "renamed");
    upd.coin = 42;
    logic->onPlayerUpdate(&upd);
    // The entry is replaced at once, not only shown.
    EXPECT_EQ("renamed", logic->getPlayerByUserId(5).nickName);
    EXPECT_EQ(42, logic->getPlayerByUserId(5).coin);
    PlayerInfo stranger = makePlayer(6, 2);
    logic->onPlayerUpdate(&stranger);  // not in the list: shown, not added
    EXPECT_EQ(0, logic->isExistPlayer(6));

    logic->update(0);
    // The first frame takes one record from each queue: game message, then chat, then update. Chat
    // carries the table seat 1, while SetPlayerInfo carries the view seat, which is 2 here because
    // no own seat is known.
    EXPECT_EQ((std::vector<std::string>{"onUserCutOver(1,-1)", "StartShowChat(1,hi)", "SetPlayerInfo(2,5)"}),
              scene.calls);
    logic->update(0);
    // The first three calls belong to the frame before. The chat queue is empty by now, so this
    // frame adds just the second game message and the second update.
    EXPECT_EQ((std::vector<std::string>{"onUserCutOver(1,-1)", "SetPlayerInfo(3,6)"}),
              std::vector<std::string>(scene.calls.begin() + 3, scene.calls.end()));
    logic->update(0);
    // Two calls more than the three of the first frame make 5; a third frame must find all queues
    // empty.
    EXPECT_EQ(5u, scene.calls.size());
}

TEST_F(LogicTest, NothingDrainsWhileLoopIsOffAndNoSceneConsumesQuietly) {
    logic->SetLoop(false);
    logic->onPlayerEnter(true, makePlayer(5, 1));
    logic->update(0);
    // With the loop off the scene must stay untouched. The second half then shows that a record
    // taken while no scene was set is not replayed once a scene is back.
    EXPECT_TRUE(scene.calls.empty());

    logic->SetLoop(true);
    logic->setGameInter(nullptr);
    logic->update(0);  // consumed without a scene
    logic->setGameInter(&scene);
    logic->update(0);
    EXPECT_TRUE(scene.calls.empty());
}

// A scene that clears the logic from inside a callback (an exit request).
class ClearingInter : public RecordingInter {
public:
    // Records the call first and then clears the logic while its update() is still running. The
    // drain therefore must not rely on list entries or queue positions it held before a scene
    // callback.
    void onReadySave(MoveAction m) override {
        RecordingInter::onReadySave(m);
        logic->ClearInfo();
    }
};

TEST_F(LogicTest, SceneClearingTheLogicDuringDrainIsSafe) {
    ClearingInter clearing;
    clearing.logic = logic;
    logic->setGameInter(&clearing);
    // The enter is shown to the clearing scene, while drainAll watches the fixture's scene, which
    // stays silent. It stops after two frames, which is enough for this single event.
    enterMe(0);
    logic->onPlayerEnter(true, makePlayer(5, 1));
    logic->onPlayerChat(5, "x");
    logic->onPlayerLeave(kMe);  // own leave -> onReadySave(2) -> ClearInfo
    Trandeck::Ans_Result res;
    // The result needs its shoot-all entry to be accepted; a result without one is dropped.
    res.mutable_shootallseatid()->set_userid(0);
    res.mutable_shootallseatid()->set_seatid(-1);
    game(kCmdResult, serialize(res));
    for (int i = 0; i < 5; ++i) logic->update(0);
    EXPECT_EQ(0, logic->isExistPlayer(5));
    // The result must be shown exactly once, although the own leave wipes the logic during the
    // same run of frames.
    EXPECT_EQ(1, std::count(clearing.calls.begin(), clearing.calls.end(), "onReadySave(1)"));
    // The clearing scene is a local that dies before TearDown runs, so the logic must be pointed
    // back at the fixture's scene first.
    logic->setGameInter(&scene);
}

TEST_F(LogicTest, ClearInfoEmptiesListQueuesAndRecordButKeepsStates) {
    enterMe(1);
    logic->onPlayerEnter(true, makePlayer(5, 2));
    logic->onPlayerChat(5, "hello");
    drainAll();
    EXPECT_EQ(1u, logic->getChatRecord().size());
    // The hand start and the second chat line are left queued on purpose: ClearInfo has to discard
    // them, so the drain after it shows nothing.
    logic->onGameStart();
    logic->onPlayerChat(5, "again");
    int state = logic->getMyState();
    logic->ClearInfo();
    scene.calls.clear();
    drainAll();
    EXPECT_TRUE(scene.calls.empty());
    EXPECT_TRUE(logic->getChatRecord().empty());
    EXPECT_EQ(0, logic->isExistPlayer(kMe));
    // The own state and the remembered seat outlive ClearInfo, unlike the list, the queues and the
    // chat record.
    EXPECT_EQ(state, logic->getMyState());
    EXPECT_EQ(1, logic->getMySeatid());  // remembered
}

// ---- player events on the scene ----

TEST_F(LogicTest, PlayerEventsReachTheScene) {
    enterMe(2);
    logic->onPlayerEnter(true, makePlayer(5, 3));
    logic->onPlayerSitDown(6, 0);
    logic->onPlayerStandUp(6);
    logic->onPlayerLeave(5);
    logic->onActionResult(TABLE_ACTION_SITDOWN, 0, "");
    drainAll();
    // An enter gives both the player info and state 6, a sit-down only state 6; stand-up and leave
    // both give state 7. Seat 3 seen from own seat 2 is view 1, while the own sit-down carries the
    // table seat 2.
    EXPECT_EQ((std::vector<std::string>{"SetPlayerInfo(1,5)", "onPlayerState(6,5)", "onPlayerState(6,6)",
                                        "onPlayerState(7,6)", "ClearPlayerInfo(1)", "onPlayerState(7,5)",
                                        "onSelfSitDown(1001,2)"}),
              scene.calls);
}

TEST_F(LogicTest, OwnActionResults) {
    // Own sit-down while the own user is not in the list: the remembered seat.
    enterMe(2);
    // Without an own entry the seat in the sit-down call can only come from the remembered one, 2.
    logic->removePlayer(kMe);
    logic->onActionResult(TABLE_ACTION_SITDOWN, 0, "");
    drainAll();
    EXPECT_EQ(std::vector<std::string>{"onSelfSitDown(1001,2)"}, scene.calls);
    EXPECT_EQ(2, logic->getMySeatid());

    // Own leave: reaches the scene as the own leave, only while listed.
    scene.calls.clear();
    // The own user is not listed here, so a successful leave action shows nothing, whereas
    // onPlayerLeave with the own id would still reach the scene.
    logic->onActionResult(TABLE_ACTION_LEAVE, 0, "");
    drainAll();
    EXPECT_TRUE(scene.calls.empty());
    enterMe(1);
    // The refused leave, code 3, must neither show anything nor remove the own entry, or the
    // accepted one after it would not give exactly one call.
    logic->onActionResult(TABLE_ACTION_LEAVE, 3, "refused");
    logic->onActionResult(TABLE_ACTION_LEAVE, 0, "");
    drainAll();
    EXPECT_EQ(std::vector<std::string>{"onReadySave(2)"}, scene.calls);
    ASSERT_EQ(1u, scene.saves.size());
    // Kind 2 marks the own leave and carries no data; a hand result is saved as kind 1 together
    // with its message bytes.
    EXPECT_EQ(2, scene.saves[0].kind);
    EXPECT_TRUE(scene.saves[0].data.empty());
}

TEST_F(LogicTest, OwnStateFollowsOwnEventsOnly) {
    enterMe(0);
    EXPECT_EQ(1, logic->getMyState());
    logic->onActionResult(TABLE_ACTION_STANDUP, 0, "");
    drainAll();
    EXPECT_EQ(2, logic->getMyState());
    logic->onPlayerEnter(true, makePlayer(5, 1));
    drainAll();
    // Another user's enter must not touch the own state, which stays at 2 until the own user sits
    // down again and it returns to 1.
    EXPECT_EQ(2, logic->getMyState());
    logic->onPlayerSitDown(kMe, 3);
    drainAll();
    EXPECT_EQ(1, logic->getMyState());
    EXPECT_EQ(3, logic->getMySeatid());
}

TEST_F(LogicTest, SitThenLeaveBeforeDrainLeavesNoGhost) {
    enterMe(0);
    logic->onPlayerSitDown(6, 2);
    logic->onPlayerLeave(6);
    // The list already lost user 6 when the leave was called. Draining the older sit-down must not
    // put him back on seat 2.
    drainAll();
    EXPECT_EQ(0, logic->isExistPlayer(6));
    EXPECT_EQ(-1, logic->getPlayerBySeatId(2).seatId);
}

TEST_F(LogicTest, StaleSitDownReplayKeepsNewerOccupant) {
    // All queued before one drain: 6 sits on 2, moves to 3, then 7 takes 2.
    enterMe(0);
    logic->onPlayerSitDown(6, 2);
    logic->onPlayerSitDown(6, 3);
    logic->onPlayerSitDown(7, 2);
    // The list already holds user 6 on seat 3 and user 7 on seat 2. Replaying the first record, 6
    // on seat 2, must not evict 7 or move 6 back.
    drainAll();
    EXPECT_EQ(7, logic->getPlayerBySeatId(2).userId);
    EXPECT_EQ(3, logic->getSeatIDByUserID(6));
}

// ---- chat ----

TEST_F(LogicTest, ChatLinesFacesAndHistory) {
    // The history uses this saved nick for the own lines instead of the name in the player entry,
    // hence "me-saved:mine" below.
    env.setNickName(kMe, "me-saved");
    env.setFaceMarker("[f]");
    enterMe(1);
    logic->onPlayerEnter(true, makePlayer(5, 3, "bob"));
    drainAll();
    scene.calls.clear();

    logic->onPlayerChat(99, "stranger");  // not at the table: dropped
    logic->onPlayerChat(5, "[f]07");
    logic->onPlayerChat(5, "hello [f]12");  // marker not at the start: text
    logic->onPlayerChat(kMe, "mine");
    logic->onPlayerChat(5, "[f]");  // no digits: face 0
    logic->onPlayerChat(5, "[f]3");
    logic->onPlayerChat(5, "[f]-1");  // no number: face 0
    // Sender gone before his chat is shown: dropped.
    logic->onPlayerChat(5, "late");
    // This drain runs before the leave, so "late" is still shown and kept in the history. A line
    // whose sender leaves before the drain is lost, as the next test checks.
    drainAll();
    logic->onPlayerLeave(5);
    drainAll();

    std::vector<std::string> shown;
    for (const std::string& c : scene.calls)
        if (c.rfind("ShowExp", 0) == 0 || c.rfind("StartShowChat", 0) == 0) shown.push_back(c);
    // Seats are table seats here: user 5 sits on 3 and the own user on 1, not in view 0. Digits
    // after the marker become a number, so "07" gives face 7.
    EXPECT_EQ((std::vector<std::string>{"ShowExp(3,7)", "StartShowChat(3,hello [f]12)", "StartShowChat(1,mine)",
                                        "ShowExp(3,0)", "ShowExp(3,3)", "ShowExp(3,0)", "StartShowChat(3,late)"}),
              shown);
    // Only text lines enter the history, as nick:text; the four faces shown above are left out.
    EXPECT_EQ((std::vector<std::string>{"bob:hello [f]12", "me-saved:mine", "bob:late"}), logic->getChatRecord());
}

TEST_F(LogicTest, ChatOfSenderWhoLeftBeforeDrainIsDropped) {
    logic->onPlayerEnter(true, makePlayer(5, 3, "bob"));
    logic->onPlayerChat(5, "bye");
    logic->onPlayerLeave(5);
    drainAll();
    for (const std::string& c : scene.calls) EXPECT_EQ(std::string::npos, c.find("StartShowChat"));
    EXPECT_TRUE(logic->getChatRecord().empty());
}

// ---- card tasks (not queued) ----

TEST_F(LogicTest, CardTaskAndOwnResultGoStraightToTheScene) {
    CardTaskQuery q;
    q.fares = 3;
    q.coins = 500;
    q.taskName = "pair";
    q.desc = "make a pair";
    // No update() follows, as card tasks bypass the queues and call the scene directly.
    logic->onCardTask(q);
    CardTaskFinish f;
    // The result of user 5 is filtered out. Of the own entry {kMe, 20, 0, 2} the scene gets the
    // last field first and then the second: (2,20).
    f.results.push_back(CardResultInfo{5, 10, 0, 1});
    f.results.push_back(CardResultInfo{kMe, 20, 0, 2});
    logic->onCardTaskFinish(f);
    EXPECT_EQ((std::vector<std::string>{"onSetpaixingTask(3,500,pair,make a pair)", "onFinishPaixingTask(2,20)"}),
              scene.calls);
}

// ---- game commands ----

TEST_F(LogicTest, HandStartCountsHandsPerDayAndCallsInOrder) {
    enterMe(0);
    const int64_t day = 20000;
    env.setDay(day);
    // Lets the table write into the scene's call list too, so the order between table requests and
    // scene calls can be compared. It is unhooked afterwards to keep later hand starts out of that
    // list.
    table.also = &scene.calls;
    logic->onGameStart();
    logic->update(0);
    EXPECT_EQ((std::vector<std::string>{"SetGameState(2)", "reqTimeGift", "reqGameTask", "onGameStart"}), scene.calls);
    table.also = nullptr;
    EXPECT_EQ(2, logic->getGameState());
    EXPECT_EQ(3, logic->getMyState());
    EXPECT_EQ(1, GameInfoSave::instance()->getIntegerForKey("game_num", 0));
    EXPECT_EQ(day, GameInfoSave::instance()->getIntegerForKey("play_game_time", 0));

    logic->onGameStart();
    logic->update(0);
    EXPECT_EQ(2, GameInfoSave::instance()->getIntegerForKey("game_num", 0));

    // A stored day that differs from today restarts the count: two hands on day 20000, then 1 on
    // day 20001.
    env.setDay(day + 1);
    logic->onGameStart();
    logic->update(0);
    EXPECT_EQ(1, GameInfoSave::instance()->getIntegerForKey("game_num", 0));
    EXPECT_EQ(day + 1, GameInfoSave::instance()->getIntegerForKey("play_game_time", 0));

    // Stored values at the ends of int neither overflow nor wrap.
    GameInfoSave::instance()->setIntegerForKey("play_game_time", INT_MIN);
    logic->onGameStart();
    logic->update(0);
    EXPECT_EQ(1, GameInfoSave::instance()->getIntegerForKey("game_num", 0));
    EXPECT_EQ(day + 1, GameInfoSave::instance()->getIntegerForKey("play_game_time", 0));
    GameInfoSave::instance()->setIntegerForKey("game_num", INT_MAX);
    logic->onGameStart();
    logic->update(0);
    EXPECT_EQ(INT_MAX, GameInfoSave::instance()->getIntegerForKey("game_num", 0));
    // A stored day later than today is kept, not replaced by today.
    GameInfoSave::instance()->setIntegerForKey("play_game_time", INT_MAX);
    logic->onGameStart();
    logic->update(0);
    EXPECT_EQ(INT_MAX, GameInfoSave::instance()->getIntegerForKey("play_game_time", 0));

    // Watching: state 1 at the hand start.
    logic->ClearInfo();
    logic->onGameStart();
    logic->update(0);
    EXPECT_EQ(1, logic->getMyState());
}

TEST_F(LogicTest, StoodUpPlayerStaysWatchingAtHandStart) {
    enterMe(1);
    logic->onActionResult(TABLE_ACTION_STANDUP, 0, "");  // own entry kept with seat -1
    drainAll();
    logic->onGameStart();
    logic->update(0);
    // The own entry exists but has seat -1, so the hand start gives neither 3 as for a seated
    // player nor 1 as for a missing entry. The game state still moves to 2.
    EXPECT_EQ(2, logic->getMyState());
    EXPECT_EQ(2, logic->getGameState());
}

TEST_F(LogicTest, ServerCommand300IsNotAHandStart) {
    // A hand starts through onGameStart. The same command number arriving as a game message must
    // reach neither scene nor table and leave the game state at 0.
    game(kCmdHandStart, "");
    logic->update(0);
    EXPECT_TRUE(scene.calls.empty());
    EXPECT_TRUE(table.calls.empty());
    EXPECT_EQ(0, logic->getGameState());
}

TEST_F(LogicTest, SnapshotSetsGameStateAndOwnState) {
    enterMe(1);
    logic->onActionResult(TABLE_ACTION_STANDUP, 0, "");
    drainAll();
    scene.calls.clear();

    Trandeck::Ans_OnEnterGame snap;
    // The table status becomes the game state directly: 4 here, and 0 in the second snapshot.
    snap.set_tablestatus(4);
    Trandeck::Ans_SeatInfo* s = snap.add_infolist();
    s->set_userid(5);
    s->set_seatid(0);
    s->set_status(4);
    game(kCmdEnterGame, serialize(snap));
    logic->update(0);
    EXPECT_EQ(4, logic->getGameState());
    EXPECT_EQ(2, logic->getMyState());  // not listed: unchanged
    EXPECT_EQ((std::vector<std::string>{"setUserInfo(1,0)", "getTableInfo(4)"}), scene.calls);

    s = snap.add_infolist();
    s->set_userid(kMe);
    s->set_seatid(1);
    s->set_status(5);
    snap.set_tablestatus(0);
    game(kCmdEnterGame, serialize(snap));
    logic->update(0);
    EXPECT_EQ(0, logic->getGameState());
    // The first snapshot listed only user 5 and left the own state at 2; now the own user is
    // listed on seat 1, and the state becomes 1.
    EXPECT_EQ(1, logic->getMyState());
}

TEST_F(LogicTest, DealSortsOwnHandAndKeepsOthers) {
    enterMe(1);
    logic->onPlayerEnter(true, makePlayer(5, 2));
    drainAll();
    scene.calls.clear();

    Trandeck::Ans_DealPocker deal;
    Trandeck::SeatPocker* own = deal.add_pockerarr();
    own->set_userid(kMe);
    own->set_seatid(1);
    // The low four bits order the cards: 0x12 is a 2, 0x83 a 3, and 0x11 with low bits 1 is the
    // Ace and goes last. The three cards ending in 5 come out as 0x45, 0x25, 0x15.
    for (int c : {0x2D, 0x11, 0x15, 0x45, 0x83, 0x1C, 0x25, 0x12}) own->add_pockers(c);
    Trandeck::SeatPocker* other = deal.add_pockerarr();
    other->set_userid(5);
    other->set_seatid(2);
    for (int c : {0, 0, 0, 0, 0, 0, 0, 0}) other->add_pockers(c);
    Trandeck::SeatPocker* unknown = deal.add_pockerarr();  // not in the list: its seat
    unknown->set_userid(77);
    unknown->set_seatid(3);
    unknown->add_pockers(9);
    // Unknown users without a free table seat are skipped: no seat, the own
    // place, a known player's seat.
    for (int seat : {-1, 1, 2}) {
        Trandeck::SeatPocker* bogus = deal.add_pockerarr();
        bogus->set_userid(78 + seat);
        bogus->set_seatid(seat);
        bogus->add_pockers(1);
    }
    game(kCmdDealPocker, serialize(deal));
    logic->update(0);

    // The message has six hands and three survive the checks. The own hand is hidden before the
    // new cards are handed over.
    EXPECT_EQ((std::vector<std::string>{"ShowHoldPoker(0)", "PlaySendPokerAnim(3)"}), scene.calls);
    ASSERT_EQ(3u, scene.lastDeal.size());
    EXPECT_EQ(0, scene.lastDeal[0].viewSeat);
    // Ascending by value, the Ace high; equal values in descending byte order.
    std::vector<int> sortedOwn{0x12, 0x83, 0x45, 0x25, 0x15, 0x1C, 0x2D, 0x11};
    EXPECT_EQ(sortedOwn, scene.lastDeal[0].cards);
    EXPECT_EQ(1, scene.lastDeal[1].viewSeat);
    EXPECT_EQ(std::vector<int>(8, 0), scene.lastDeal[1].cards);
    EXPECT_EQ(2, scene.lastDeal[2].viewSeat);
    EXPECT_EQ(std::vector<int>{9}, scene.lastDeal[2].cards);
}

TEST_F(LogicTest, DealOfMoreThanEightOwnCardsIsBounded) {
    enterMe(0);
    Trandeck::Ans_DealPocker deal;
    Trandeck::SeatPocker* own = deal.add_pockerarr();
    own->set_userid(kMe);
    own->set_seatid(0);
    // Forty cards are sent, but the own hand holds eight, so the rest must be cut off rather than
    // stored.
    for (int i = 0; i < 40; ++i) own->add_pockers(0x11 + (i % 13));
    game(kCmdDealPocker, serialize(deal));
    logic->update(0);
    ASSERT_EQ(1u, scene.lastDeal.size());
    EXPECT_EQ(8u, scene.lastDeal[0].cards.size());
}

TEST_F(LogicTest, PatternsSeatFinishedAndResultMoveTheGameState) {
    enterMe(2);
    Trandeck::Ans_SeatCutPoker pat;
    Trandeck::SeatPokerPattern* p = pat.add_pattren();
    p->set_seatid(0);
    p->set_type(9);  // another seat's special hand
    game(kCmdSeatCutPoker, serialize(pat));
    logic->update(0);
    // Type 9 on someone else's seat does not matter: the own player still has to arrange, so the
    // state is 4.
    EXPECT_EQ(4, logic->getGameState());
    EXPECT_EQ(1, scene.lastPatterns.pattren_size());

    p = pat.add_pattren();
    p->set_seatid(2);
    p->set_type(9);  // the own seat: nothing to arrange
    game(kCmdSeatCutPoker, serialize(pat));
    logic->update(0);
    // The message now holds both patterns, and the own one has type 9, which gives state 2 instead
    // of 4.
    EXPECT_EQ(2, logic->getGameState());

    Trandeck::Ans_NotifyAllOneCupOver over;
    over.set_seatid(0);
    game(kCmdOneCutOver, serialize(over));
    logic->update(0);
    EXPECT_EQ(2, logic->getGameState());
    over.set_seatid(2);
    game(kCmdOneCutOver, serialize(over));
    logic->update(0);
    // Seat 0 finishing left the state alone; only the own seat 2 moves it to 3.
    EXPECT_EQ(3, logic->getGameState());

    Trandeck::Ans_Result res;
    res.mutable_shootallseatid()->set_userid(0);
    res.mutable_shootallseatid()->set_seatid(-1);
    std::string bytes = serialize(res);
    game(kCmdResult, bytes);
    logic->update(0);
    EXPECT_EQ(5, logic->getGameState());
    ASSERT_EQ(1u, scene.saves.size());
    EXPECT_EQ(1, scene.saves[0].kind);
    // The scene gets the message bytes exactly as they arrived, not a rebuilt copy.
    EXPECT_EQ(bytes, scene.saves[0].data);
}

TEST_F(LogicTest, DamagedPayloadsChangeNothing) {
    enterMe(0);
    logic->onGameStart();
    // The hand start puts the game state at 2, so a damaged message that still set a state would
    // show up in the loop below.
    logic->update(0);
    scene.calls.clear();

    Trandeck::Ans_Result noShootAll;  // required entry missing
    Trandeck::Ans_OnEnterGame noStatus;
    noStatus.add_infolist()->set_userid(kMe);
    const std::string garbage("\xff\xff\xff\x0f\x08", 5);
    struct Case {
        int cmd;
        std::string data;
    } cases[] = {
        {kCmdEnterGame, garbage},          {kCmdEnterGame, serialize(noStatus)},
        {kCmdDealPocker, garbage},         {kCmdSeatCutPoker, garbage},
        {kCmdSeatCutPoker, "\x0a\x02\x08\x01"},  // pattern without its Type
        {kCmdOneCutOver, ""},              {kCmdResult, serialize(noShootAll)},
        {kCmdResult, garbage},             {4242, "x"},
    };
    for (const Case& c : cases) {
        game(c.cmd, c.data);
        logic->update(0);
        EXPECT_EQ(2, logic->getGameState()) << c.cmd;
    }
    // Only the deal shows anything: its own hand is hidden before parsing.
    EXPECT_EQ((std::vector<std::string>{"ShowHoldPoker(0)"}), scene.calls);
}

TEST_F(LogicTest, SetCutPokerSendsTheArrangement) {
    GPockerInfo info;
    info.dun1 = 2;
    info.dun2 = 3;
    info.dun3 = 6;
    info.cards = {0x11, 0x21, 0x12, 0x13, 0x14, 0x19, 0x29, 0x49};
    EXPECT_EQ(1, logic->setCutPoker(info));
    ASSERT_EQ(1u, table.gameMsgs.size());
    // The arrangement goes out as command 1100 during the call itself, with no update() needed.
    EXPECT_EQ(std::vector<std::string>{"sendGameMessage(0,1100)"}, table.calls);
    Trandeck::Req_CutPokerOver sent;
    ASSERT_TRUE(sent.ParseFromString(table.gameMsgs[0].second));
    EXPECT_EQ(2, sent.ppokers().dun1());
    EXPECT_EQ(3, sent.ppokers().dun2());
    EXPECT_EQ(6, sent.ppokers().dun3());
    EXPECT_EQ(info.cards, std::vector<int>(sent.ppokers().pockers().begin(), sent.ppokers().pockers().end()));

    logic->registTable(nullptr);
    // Without a table the call still returns 1 although nothing is sent, so the return value does
    // not prove delivery. The leave request must cope with a missing table as well.
    EXPECT_EQ(1, logic->setCutPoker(info));
    logic->reqLeaveTable();
    EXPECT_EQ(1u, table.gameMsgs.size());
}

TEST_F(LogicTest, SetLoopKeepsTheEnteredScene) {
    table.info.senceId = 3;
    // Turning the loop on reads the scene id from the table again, even though SetUp already
    // turned it on; turning it off keeps the id.
    logic->SetLoop(true);
    EXPECT_EQ(3, logic->getSceneId());
    EXPECT_TRUE(logic->isLoopOn());
    logic->SetLoop(false);
    EXPECT_FALSE(logic->isLoopOn());
    EXPECT_EQ(3, logic->getSceneId());
}

}  // namespace
