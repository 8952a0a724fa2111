// The table proxy: player and looker bookkeeping, view seats, announcing the
// table to the game, gift state. No server is set here.
#include <gtest/gtest.h>

#include <climits>

#include "Game.pb.h"
#include "Normal.pb.h"
#include "core/manager/Table.h"
#include "tests/commands/Recorders.h"

namespace {

// Turns the callbacks into short strings such as "enter(1,21,0)", with booleans as 1 or 0.
// Comparing the whole vector then checks content, order and number of calls at once, so an
// unexpected extra callback also fails. Tests clear the vector between steps to look at one event
// in isolation.
class RecordingGame : public IGame {
public:
    std::vector<std::string> calls;
    void onPlayerEnter(bool seated, PlayerInfo p) override { calls.push_back(rec::line("enter", seated, p.userId, p.seatId)); }
    void onPlayerLeave(int userId) override { calls.push_back(rec::line("leave", userId)); }
    void onPlayerSitDown(int userId, int seatId) override { calls.push_back(rec::line("sit", userId, seatId)); }
    void onPlayerStandUp(int userId) override { calls.push_back(rec::line("stand", userId)); }
    // The coin is recorded in place of the seat, which shows that the new record reached the game
    // and not the one stored before.
    void onPlayerUpdate(PlayerInfo* p) override { calls.push_back(rec::line("update", p->userId, p->coin)); }
    void onActionResult(int action, int code, const std::string& msg) override {
        calls.push_back(rec::line("action", action, code, msg));
    }
    void onPlayerChat(int userId, const std::string& msg) override { calls.push_back(rec::line("chat", userId, msg)); }
    void onGameStart() override { calls.push_back("start"); }
    void onGameMessage(int param, int cmd, const std::string& payload) override {
        calls.push_back(rec::line("msg", param, cmd, payload));
    }
    void onTrustee(int userId, bool on) override { calls.push_back(rec::line("trustee", userId, on)); }
    void onCardTask(CardTaskQuery t) override { calls.push_back(rec::line("task", t.taskId)); }
    void onCardTaskFinish(CardTaskFinish f) override { calls.push_back(rec::line("taskEnd", f.taskId)); }
    void onTimeGiftOver() override { calls.push_back("giftOver"); }
    void onStartTimeGift(bool running, int seconds) override { calls.push_back(rec::line("gift", running, seconds)); }
    void onGameEnd() override { calls.push_back("end"); }
    void onPlayerReady(int userId) override { calls.push_back(rec::line("ready", userId)); }
};

// The seat comes first, then the user. A negative seat marks a looker, and the table sorts records
// into its two lists by that sign.
PlayerInfo P(int seat, int user, int coin = 0) {
    PlayerInfo p;
    p.seatId = seat;
    p.userId = user;
    p.coin = coin;
    return p;
}

const int kSelf = 11;

// Gives each test a fresh table with a recording game and an own user, but no seat count and no
// table entered. Tests that need those call setTableCount or enter themselves.
class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        table.regGame(&game);
        table.setUserId(kSelf);
    }
    // The reply is a local object that ends with this call, so the checks that follow read the
    // table's own state. The ids 1, 3, 5 and 6 differ from each other, so swapped fields would
    // show up in getTableInfo.
    void enter(std::vector<PlayerInfo> players, std::vector<PlayerInfo> lookers, int sceneId = 3) {
        EnterTable t;
        t.gameId = 1;
        t.senceId = sceneId;
        t.roomId = 5;
        t.tableId = 6;
        t.tableName = "t";
        t.tableType = 2;
        t.players = players;
        t.lookers = lookers;
        table.onEnterTable(9, &t);
    }
    // Wraps the payload in the envelope type that onGameMessage expects. The param is passed
    // beside the envelope, and the room and table ids stay unset.
    void gameMessage(int param, int cmd, const std::string& payload) {
        tutorial::Pro_GameMsg m;
        m.set_gamecmdid(cmd);
        m.set_parambytes(payload);
        table.onGameMessage(param, &m);
    }
    std::vector<int> ids(const std::vector<PlayerInfo>& list) {
        std::vector<int> out;
        for (const auto& p : list) out.push_back(p.userId);
        return out;
    }
    // Declared before the table and therefore destroyed after it, so the pointer registered in
    // SetUp outlives the table that holds it.
    RecordingGame game;
    Table table;
};

TEST_F(TableTest, RegisteringTheGameHandsItTheTable) { EXPECT_EQ(game.getTable(), &table); }

TEST_F(TableTest, EnteringAnnouncesTheTableOnTheFirstGameMessage) {
    enter({P(0, 21), P(2, kSelf), P(1, 22)}, {P(-1, 23)});
    // Entering alone is silent; the announcement waits for the first game message.
    EXPECT_TRUE(game.calls.empty());
    EnterTableInfo info = table.getTableInfo();
    EXPECT_EQ(rec::line("i", info.gameId, info.senceId, info.roomId, info.tableId, info.tableName, info.tableType),
              "i(1,3,5,6,t,2)");

    // The own user is announced first although it is second in the list, then the other players in
    // list order, then the lookers. The message itself comes last, so the game knows who is there
    // before it handles the payload.
    gameMessage(4, 1200, "snap");
    EXPECT_EQ(game.calls, (std::vector<std::string>{"enter(1,11,2)", "enter(1,21,0)", "enter(1,22,1)",
                                                    "enter(0,23,-1)", "msg(4,1200,snap)"}));
    EXPECT_EQ(table.getSelfSeatId(), 2);
    game.calls.clear();
    // The announcement happens once per entered table, so the second message arrives alone.
    gameMessage(0, 1202, "");
    EXPECT_EQ(game.calls, (std::vector<std::string>{"msg(0,1202,)"}));

    // An envelope of another type, or none, reaches no game.
    game.calls.clear();
    // The error code equals the command just used, so a handler that ignored the message type
    // could not pass by having an unfamiliar number.
    tutorial::ErrorMes other;
    other.set_errorcode(1202);
    table.onGameMessage(0, &other);
    table.onGameMessage(0, nullptr);
    EXPECT_TRUE(game.calls.empty());
}

TEST_F(TableTest, EnteringAnotherTableReportsTheOldOthersLeaving) {
    enter({P(0, 21), P(1, kSelf)}, {P(-1, 23)});
    gameMessage(0, 1200, "");
    game.calls.clear();
    // The own user is not in the new table's lists.
    enter({P(0, 31)}, {});
    // The lookers are reported before the players, and the own user 11 is left out although it sat
    // at the old table.
    EXPECT_EQ(game.calls, (std::vector<std::string>{"leave(23)", "leave(21)"}));
    game.calls.clear();
    // Because the own user is missing from the new lists, this first message brings no
    // announcement, not even for user 31.
    gameMessage(0, 1200, "");
    EXPECT_EQ(game.calls, (std::vector<std::string>{"msg(0,1200,)"}));
    EXPECT_EQ(ids(table.players()), (std::vector<int>{31}));
}

TEST_F(TableTest, OwnEnterAnnouncesEveryoneElse) {
    PlayerInfo seated = P(0, 21);
    table.onPlayerEnter(9, &seated);
    PlayerInfo looker = P(-1, 23);
    table.onPlayerEnter(9, &looker);
    // Drops what the two single enters recorded, so the check below sees just the calls caused by
    // the own enter.
    game.calls.clear();
    PlayerInfo self = P(3, kSelf);
    // An own enter announces at once, without waiting for a game message, in the same order: self,
    // players, lookers.
    table.onPlayerEnter(9, &self);
    EXPECT_EQ(game.calls, (std::vector<std::string>{"enter(1,11,3)", "enter(1,21,0)", "enter(0,23,-1)"}));
    EXPECT_EQ(table.getSelfSeatId(), 3);
}

TEST_F(TableTest, PlayerAndLookerBookkeeping) {
    PlayerInfo a = P(0, 21), b = P(1, 22), c = P(-1, 23);
    table.onPlayerEnter(9, &a);
    table.onPlayerEnter(9, &b);
    table.onPlayerEnter(9, &c);
    EXPECT_EQ(ids(table.players()), (std::vector<int>{21, 22}));
    EXPECT_EQ(ids(table.lookers()), (std::vector<int>{23}));
    EXPECT_TRUE(table.isPlayer(21));
    EXPECT_FALSE(table.isPlayer(23));

    // A seated user entering with a negative seat moves to the lookers.
    PlayerInfo standing = P(-1, 21);
    table.onPlayerEnter(9, &standing);
    EXPECT_EQ(ids(table.players()), (std::vector<int>{22}));
    // The moved user is appended behind 23, since a changed record goes to the end of its new
    // list.
    EXPECT_EQ(ids(table.lookers()), (std::vector<int>{23, 21}));

    PlayerInfo out;
    // Starts as true, so the check for false proves that findPlayer wrote the flag.
    bool seated = true;
    ASSERT_TRUE(table.findPlayer(21, out, seated));
    EXPECT_FALSE(seated);
    ASSERT_TRUE(table.getPlayerInfo(22, out));
    EXPECT_EQ(out.seatId, 1);
    EXPECT_FALSE(table.getPlayerInfo(99, out));
    ASSERT_TRUE(table.getPlayerInfoBySeatID(1, out));
    EXPECT_EQ(out.userId, 22);
    // Seat 0 is free again because user 21, who held it, is now a looker; a stale seat entry would
    // be found here.
    EXPECT_FALSE(table.getPlayerInfoBySeatID(0, out));

    // An update replaces the record and moves it by its seat.
    PlayerInfo update = P(0, 23, 500);
    game.calls.clear();
    // User 23 was a looker and now has seat 0, so the record changes lists. The game hears a
    // single update, with no leave or enter for the move.
    table.onPlayerUpdate(9, &update);
    EXPECT_EQ(game.calls, (std::vector<std::string>{"update(23,500)"}));
    EXPECT_EQ(ids(table.players()), (std::vector<int>{22, 23}));

    // Leaving: the game hears it, then the record goes.
    game.calls.clear();
    table.onPlayerLeave(9, 22);
    EXPECT_EQ(game.calls, (std::vector<std::string>{"leave(22)"}));
    EXPECT_FALSE(table.isPlayer(22));

    // Sit-down and stand-up notices are passed on; the lists stay.
    game.calls.clear();
    // User 21 is a looker and 23 is seated, so both notices contradict the stored lists. They
    // still change nothing there; records move through enter, update and leave.
    table.onPlayerSitDown(9, 21, 3);
    table.onPlayerStandUp(9, 23);
    EXPECT_EQ(game.calls, (std::vector<std::string>{"sit(21,3)", "stand(23)"}));
    EXPECT_EQ(ids(table.players()), (std::vector<int>{23}));
}

// The view is the distance from the own seat around the table, (seat - own + 4) % 4, so the own
// seat is view 0. With own seat 1, seat 0 becomes (0 - 1 + 4) % 4 = 3 and seat 2 becomes 1.
TEST_F(TableTest, ViewSeatsForEveryOwnSeat) {
    table.setTableCount(4);
    // own seat -> views of seats 0..3
    const std::vector<std::vector<int>> expected = {
        {0, 1, 2, 3},
        {3, 0, 1, 2},
        {2, 3, 0, 1},
        {1, 2, 3, 0},
    };
    for (int own = 0; own < 4; ++own) {
        PlayerInfo self = P(own, kSelf);
        // The same user enters again with another seat on each pass, so the own seat must follow
        // the latest record.
        table.onPlayerEnter(9, &self);
        for (int seat = 0; seat < 4; ++seat)
            EXPECT_EQ(table.getViewSeatId(seat), expected[own][seat]) << "own " << own << " seat " << seat;
    }
    // Seats outside the table have no view seat.
    for (int seat : {-1, 4, 100}) EXPECT_EQ(table.getViewSeatId(seat), -1) << seat;
}

TEST_F(TableTest, ViewSeatsOfALookerAndWithoutASeatCount) {
    // Seat count 0: every seat views as itself.
    for (int seat : {0, 3, 7}) EXPECT_EQ(table.getViewSeatId(seat), seat);

    table.setTableCount(4);
    PlayerInfo self = P(-1, kSelf), a = P(0, 21), b = P(3, 22), c = P(-1, 23);
    table.onPlayerEnter(9, &self);
    table.onPlayerEnter(9, &a);
    table.onPlayerEnter(9, &b);
    table.onPlayerEnter(9, &c);
    EXPECT_EQ(table.getSelfSeatId(), -1);
    // A looking-on player sees the seats shifted by one, all within the table.
    for (int seat = 0; seat < 4; ++seat) EXPECT_EQ(table.getViewSeatId(seat), (seat + 1) % 4);
    EXPECT_EQ(table.getViewIdByUserid(kSelf), 0);  // the own user is 0 even while looking on
    EXPECT_EQ(table.getViewIdByUserid(21), 1);
    // User 22 on seat 3 gets view 0 as well, so while looking on, view 0 does not identify the own
    // user.
    EXPECT_EQ(table.getViewIdByUserid(22), 0);
    EXPECT_EQ(table.getViewIdByUserid(23), -1);  // lookers have no view seat
    EXPECT_EQ(table.getViewIdByUserid(99), -1);

    // An own seat outside the table, other than a looker's, gives no view:
    // nobody else may land on the own place.
    for (int own : {INT_MIN, -7, -2, 4, 5, INT_MAX}) {
        // Seats -2 and 4 would give plausible views if simply wrapped by the seat count, for
        // example 4 would act like seat 0. INT_MIN is in the list because subtracting it from a
        // seat overflows an int.
        PlayerInfo odd = P(own, kSelf);
        table.onPlayerEnter(9, &odd);
        for (int seat = 0; seat < 4; ++seat) EXPECT_EQ(table.getViewSeatId(seat), -1) << own << " " << seat;
    }
}

// The first number tells the game which request was answered: 1 sit down, 2 stand up, 3 leave, 4
// ready. The result code and text follow unchanged.
TEST_F(TableTest, ActionResultsAndASuccessfulReadyClearsTheTable) {
    enter({P(0, 21), P(1, kSelf)}, {});
    table.onSitdown(9, 0, "a");
    table.onStandup(9, 1, "b");
    table.onLeaveTable(9, 2, "c");
    table.onReady(9, 5, "d");
    EXPECT_EQ(game.calls, (std::vector<std::string>{"action(1,0,a)", "action(2,1,b)", "action(3,2,c)", "action(4,5,d)"}));
    // The failed ready with code 5 must leave the lists alone, and so do the three results before
    // it, including the sit-down with code 0.
    EXPECT_EQ(table.players().size(), 2u);
    // Code 0 means success here: the players go and the table id becomes -1, while the room id
    // stays for later use.
    table.onReady(9, 0, "");
    EXPECT_TRUE(table.players().empty());
    EXPECT_EQ(table.getTableInfo().tableId, -1);
    EXPECT_EQ(table.getTableInfo().roomId, 5);
}

// No table was entered, so users 21 and 22 are in neither list; these events are handed on without
// a lookup.
TEST_F(TableTest, PassThroughEvents) {
    table.onPlayerChat(9, 21, "hi");
    table.onTrustee(21, true);
    table.onPlayerReady(22);
    CardTaskQuery t;
    t.taskId = 4;
    table.onCardTask(t);
    CardTaskFinish f;
    f.taskId = 5;
    table.onTaskFinish(f);
    EXPECT_EQ(game.calls,
              (std::vector<std::string>{"chat(21,hi)", "trustee(21,1)", "ready(22)", "task(4)", "taskEnd(5)"}));
}

TEST_F(TableTest, GiftCountdownFollowsTheHand) {
    // Before any query: game start reports the gift as over.
    table.onGameStart(9);
    EXPECT_EQ(game.calls, (std::vector<std::string>{"start", "giftOver"}));
    game.calls.clear();

    // While running, a query starts the countdown, never below zero.
    TimeGiftBQuery q{600, 650};
    table.onQueryTimeGift(q);
    q = {600, 100};
    table.onQueryTimeGift(q);
    q = {INT_MAX, INT_MIN};  // the difference does not fit an int
    table.onQueryTimeGift(q);
    q = {0, 0};
    table.onQueryTimeGift(q);
    EXPECT_EQ(game.calls, (std::vector<std::string>{"gift(1,0)", "gift(1,500)", "gift(1,2147483647)", "giftOver"}));
    game.calls.clear();

    // Ending the hand also stops the countdown shown by the game, hence the gift call with running
    // off and 0 seconds.
    table.onGameEnd(9);
    EXPECT_FALSE(table.isRunning());
    EXPECT_EQ(game.calls, (std::vector<std::string>{"end", "gift(0,0)"}));
    game.calls.clear();

    // Not running: queries are stored only and used at the next start.
    q = {300, 120};
    table.onQueryTimeGift(q);
    EXPECT_TRUE(game.calls.empty());
    TimeGiftGiving g{};
    g.nextSeconds = 60;
    table.onGetTimeGift(g);  // positive but not running: nothing
    // A zero is passed on even while not running, unlike the positive value before it.
    g.nextSeconds = 0;
    table.onGetTimeGift(g);
    EXPECT_EQ(game.calls, (std::vector<std::string>{"gift(0,0)"}));
    game.calls.clear();
    // The stored query gives 300 - 120 = 180. The two gift replies in between have not replaced
    // it.
    table.onGameStart(9);
    EXPECT_EQ(game.calls, (std::vector<std::string>{"start", "gift(1,180)"}));
    game.calls.clear();
    g.nextSeconds = 90;
    // While running, a positive reply restarts the countdown directly with its own seconds, with
    // no subtraction.
    table.onGetTimeGift(g);
    EXPECT_EQ(game.calls, (std::vector<std::string>{"gift(1,90)"}));
}

// The own user is seated at an entered table first, so the zeros come from the absent server and
// not from an empty table.
TEST_F(TableTest, RequestsWithoutAServerSendNothing) {
    enter({P(0, kSelf)}, {});
    EXPECT_EQ(table.reqSitdown(1), 0);
    EXPECT_EQ(table.reqStandup(), 0);
    EXPECT_EQ(table.reqLeaveTable(), 0);
    EXPECT_EQ(table.reqReady(), 0);
    EXPECT_EQ(table.reqTrustee(true), 0);
    tutorial::Pro_GameMsg inner;
    EXPECT_EQ(table.sendGameMessage(0, 1100, &inner), 0);
    EXPECT_EQ(table.sendChatMessage("x"), 0);
    EXPECT_EQ(table.reqGameTask(), 0);
    EXPECT_EQ(table.reqGetTimeGift(), 0);
    EXPECT_EQ(table.reqTimeGift(), 0);
    EXPECT_EQ(table.reqChangeTable(-1), 0);
    EXPECT_EQ(table.reqCardTask(), 0);
}

TEST_F(TableTest, WithoutAGameTheListsStillFollow) {
    // No game is registered, so each event below has to update the table's state without calling
    // back. The last two checks show that the player list and the running flag are kept up
    // regardless.
    Table bare;
    bare.setUserId(kSelf);
    PlayerInfo a = P(0, 21);
    bare.onPlayerEnter(9, &a);
    bare.onGameStart(9);
    tutorial::Pro_GameMsg m;
    m.set_gamecmdid(1);
    bare.onGameMessage(0, &m);
    EXPECT_TRUE(bare.isPlayer(21));
    EXPECT_TRUE(bare.isRunning());
}

}  // namespace
