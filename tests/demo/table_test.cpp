// One demo table driven directly, with a recording outbox and a clock the
// test moves: the hand cycle, a refused arrangement, the time limit, a player
// leaving or joining mid-hand, and the drop in the middle of a hand.
#include <gtest/gtest.h>

#include <map>

#include "EmptyBodyProto.pb.h"
#include "Game.pb.h"
#include "Table.pb.h"
#include "tests/peers/demo/DemoTable.h"

namespace {

struct Sent {
    int conn;
    int cmdId;
    int gameCmd;  // for 302
    std::string body;
};

class Recorder : public demo::Outbox {
public:
    std::vector<Sent> sent;
    std::vector<int> dropped;
    std::vector<std::string> lines;

    void send(int conn, int cmdId, int, const std::string& body) override {
        Sent s{conn, cmdId, 0, body};
        if (cmdId == 302) {
            tutorial::Pro_GameMsg msg;
            EXPECT_TRUE(msg.ParseFromString(body));
            s.gameCmd = msg.gamecmdid();
            s.body = msg.parambytes();
        }
        sent.push_back(s);
    }
    void drop(int conn) override { dropped.push_back(conn); }
    void log(const std::string& line) override { lines.push_back(line); }

    // Commands (game commands for 302) sent to conn, in order.
    std::vector<int> to(int conn) const {
        std::vector<int> out;
        for (const Sent& s : sent)
            if (s.conn == conn) out.push_back(s.cmdId == 302 ? s.gameCmd : s.cmdId);
        return out;
    }
    template <typename M>
    M last(int conn, int cmd) const {
        M m;
        for (const Sent& s : sent)
            if (s.conn == conn && (s.cmdId == 302 ? s.gameCmd : s.cmdId) == cmd) m.ParseFromString(s.body);
        return m;
    }
    bool logged(const std::string& text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

demo::Player human(int userId, int conn) {
    demo::Player p;
    p.userId = userId;
    p.nick = "P" + std::to_string(userId);
    p.coins = 1000;
    p.conn = conn;
    return p;
}

class DemoTableTest : public ::testing::Test {
protected:
    DemoTableTest() : table(11, 1101, "Classic novice 1", 10, 5, options, out) {
        demo::Player robot;
        robot.userId = 900001;
        robot.nick = "Ava";
        robot.coins = 5000;
        table.seatRobot(1, robot);
    }
    // Enters, then moves the clock to the deal.
    void enterAndDeal(int userId, int conn) {
        ASSERT_TRUE(table.enter(human(userId, conn), -1, 0, 1));
        table.tick(now);
        now += 2000;
        table.tick(now);
    }
    demo::Cards dealt(int conn) const {
        Trandeck::Ans_DealPocker deal = out.last<Trandeck::Ans_DealPocker>(conn, 1202);
        for (const auto& s : deal.pockerarr())
            if (s.pockers(0) != 0) return demo::Cards(s.pockers().begin(), s.pockers().end());
        return demo::Cards();
    }
    Trandeck::PokerP rowsOf(const demo::Rows& r) const {
        Trandeck::PokerP p;
        p.set_dun1(demo::rowType(r.row[0]));
        p.set_dun2(demo::rowType(r.row[1]));
        p.set_dun3(demo::rowType(r.row[2]));
        for (int c : r.flat()) p.add_pockers(c);
        return p;
    }
    demo::Cards settledCards(int userId) const {
        demo::Cards cards;
        Trandeck::Ans_Result result = out.last<Trandeck::Ans_Result>(1, 1206);
        for (const auto& p : result.poker())
            if (p.userid() == userId) cards.insert(cards.end(), p.pockers().begin(), p.pockers().end());
        return cards;
    }

    demo::Options options;
    Recorder out;
    demo::DemoTable table;
    int64_t now = 1000;
};

TEST_F(DemoTableTest, OneHandFromEntryToSettlement) {
    enterAndDeal(7, 1);
    // The hand's notice and table task come with its start.
    EXPECT_EQ(out.to(1), (std::vector<int>{200, 1200, 300, 308, 123, 1202, 1203}));
    // Only the own cards are shown; the robot's are face down.
    Trandeck::Ans_DealPocker deal = out.last<Trandeck::Ans_DealPocker>(1, 1202);
    ASSERT_EQ(deal.pockerarr_size(), 2);
    for (const auto& s : deal.pockerarr()) {
        ASSERT_EQ(s.pockers_size(), 8);
        EXPECT_EQ(s.pockers(0) == 0, s.seatid() == 1) << "seat " << s.seatid();
    }
    Trandeck::Ans_SeatCutPoker patterns = out.last<Trandeck::Ans_SeatCutPoker>(1, 1203);
    for (const auto& p : patterns.pattren()) EXPECT_EQ(p.pokebetpattern_size() > 0, p.seatid() == 0);

    demo::Rows rows = demo::autoArrange(dealt(1));
    table.submit(1, rowsOf(rows));
    EXPECT_TRUE(out.logged("seat 0 submitted"));
    EXPECT_EQ(out.last<Trandeck::Ans_NotifyAllOneCupOver>(1, 1204).seatid(), 0);
    now += 3000;  // the robot's time
    table.tick(now);
    std::vector<int> all = out.to(1);
    std::vector<int> after(all.begin() + 7, all.end());
    EXPECT_EQ(after, (std::vector<int>{1204, 1204, 1206, 305, 124, 211, 211}));
    EXPECT_EQ(settledCards(7), rows.flat());
    // The fee and the result reach the robot's record (the last change):
    // 5000 - 5 + its total x 10 coins a point; two seats, so its total is
    // the player's negated.
    Trandeck::Ans_Result result = out.last<Trandeck::Ans_Result>(1, 1206);
    ASSERT_EQ(result.resultinfo(0).seatid(), 0);
    int robotTotal = -result.resultinfo(0).totalwin();
    tutorial::Ans_Pro_TablePlayerInfoChange change = out.last<tutorial::Ans_Pro_TablePlayerInfoChange>(1, 211);
    EXPECT_EQ(change.userid(), 900001);
    tutorial::Ans_TablePlayerInfo coins;
    ASSERT_TRUE(coins.ParseFromString(change.infos()));
    EXPECT_EQ(coins.coin(), 5000 - 5 + robotTotal * 10);
    EXPECT_EQ(table.handsPlayed(), 1);
}

TEST_F(DemoTableTest, RefusedOrMissingArrangementIsArrangedByTheServer) {
    enterAndDeal(7, 1);
    demo::Cards cards = dealt(1);
    demo::Rows wrong = demo::autoArrange(cards);
    wrong.row[2][0] = wrong.row[2][0] == 0x11 ? 0x12 : 0x11;  // a card not dealt
    table.submit(1, rowsOf(wrong));
    EXPECT_TRUE(out.logged("arrangement refused (cards differ from the deal)"));
    now += 3000;
    table.tick(now);
    EXPECT_EQ(settledCards(7), demo::autoArrange(cards).flat());

    // Next hand: no arrangement at all; at the limit the server arranges.
    now += 28000;
    table.tick(now);
    table.tick(now + 1);  // the next hand starts at once after the pause
    now += 1 + 30000;
    table.tick(now);
    EXPECT_TRUE(out.logged("seat 0 ran out of time, arranged by the server"));
    EXPECT_EQ(table.handsPlayed(), 2);
    EXPECT_EQ(settledCards(7), demo::autoArrange(dealt(1)).flat());
}

TEST_F(DemoTableTest, LeavingMidHandAndJoiningMidHand) {
    enterAndDeal(7, 1);
    // Someone enters while the hand runs: the snapshot says arranging, the
    // newcomer is not dealt.
    ASSERT_TRUE(table.enter(human(8, 2), -1, 0, 1));
    Trandeck::Ans_OnEnterGame snap = out.last<Trandeck::Ans_OnEnterGame>(2, 1200);
    EXPECT_EQ(snap.tablestatus(), 4);
    std::map<int, int> status;
    for (const auto& s : snap.infolist()) status[s.seatid()] = s.status();
    EXPECT_EQ(status, (std::map<int, int>{{0, 4}, {1, 4}, {2, 0}}));

    // The first player leaves mid-hand: arranged for him, the hand goes on
    // and his seat is freed only after the settlement.
    table.leave(1);
    EXPECT_TRUE(out.logged("seat 0 left the table"));
    EXPECT_EQ(table.seatedCount(), 3);
    now += 3000;
    table.tick(now);
    Trandeck::Ans_Result result = out.last<Trandeck::Ans_Result>(2, 1206);
    EXPECT_EQ(result.resultinfo_size(), 2);  // seats 0 and 1; the newcomer watched
    EXPECT_EQ(table.seatedCount(), 2);
    EXPECT_EQ(out.last<tutorial::Ans_Pro_DelTablePlayer>(2, 212).userid(), 7);
    for (const Sent& s : out.sent) {
        if (s.conn == 1) {
            EXPECT_NE(s.cmdId, 305) << "sent to a player who left";
        }
    }
}

TEST_F(DemoTableTest, DropInTheMiddleOfAHand) {
    options.dropInHand = 1;
    enterAndDeal(7, 1);
    EXPECT_EQ(out.dropped, std::vector<int>{1});
    EXPECT_EQ(out.to(1).back(), 1203);  // the deal went out first
}

// Between hands the last robot seat changes hands: 212, then 210 with a
// newcomer on the same seat, who plays the next hand.
TEST_F(DemoTableTest, AfterTheSettlementARobotLeavesAndAnotherTakesItsSeat) {
    enterAndDeal(7, 1);
    table.submit(1, rowsOf(demo::autoArrange(dealt(1))));
    now += 3000;
    table.tick(now);
    size_t settled = out.to(1).size();
    now += 999;
    table.tick(now);
    EXPECT_EQ(out.to(1).size(), settled);
    now += 1;
    table.tick(now);
    EXPECT_EQ(out.to(1).back(), 212);
    EXPECT_EQ(out.last<tutorial::Ans_Pro_DelTablePlayer>(1, 212).userid(), 900001);
    EXPECT_EQ(table.seatedCount(), 1);
    now += 1000;
    table.tick(now);
    EXPECT_EQ(out.to(1).back(), 210);
    tutorial::Ans_TablePlayerInfo newcomer = out.last<tutorial::Ans_Pro_AddTablePlayer>(1, 210).player();
    EXPECT_EQ(newcomer.seatid(), 1);
    EXPECT_NE(newcomer.userid(), 900001);
    EXPECT_FALSE(newcomer.nickname().empty());
    EXPECT_EQ(table.seatedCount(), 2);
    now += 26000;  // the pause of 28 s after the settlement ends
    table.tick(now);
    table.tick(now + 1);
    Trandeck::Ans_DealPocker deal = out.last<Trandeck::Ans_DealPocker>(1, 1202);
    EXPECT_EQ(deal.pockerarr_size(), 2);
    EXPECT_EQ(deal.pockerarr(1).userid(), newcomer.userid());
}

}  // namespace

// --speed shortens the server's pauses and the robots, not the time a player
// on a connection has to arrange.
TEST_F(DemoTableTest, ThePlayersLimitIsNotCutBySpeed) {
    options.speed = 10;
    ASSERT_TRUE(table.enter(human(7, 1), -1, 0, 1));
    table.tick(now);
    now += 200;  // the start delay at speed 10
    table.tick(now);
    ASSERT_EQ(table.handsPlayed(), 1);
    now += 29000;
    table.tick(now);
    EXPECT_TRUE(out.logged("robot arranged"));
    EXPECT_FALSE(out.logged("seat 0 ran out of time"));
    demo::Cards cards = dealt(1);
    if (demo::specialType(cards) != demo::kNoSpecial) return;  // nothing to arrange
    table.submit(1, rowsOf(demo::autoArrange(cards)));
    EXPECT_TRUE(out.logged("seat 0 submitted"));
}
