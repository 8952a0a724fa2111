// The demo game server over real loopback connections, spoken to with the
// test peers' own framing: a scene whose tables are full opens another, and
// a second login of a connected user kicks the older connection (303).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <set>

#include "DailyAtt.pb.h"
#include "Match.pb.h"
#include "Normal.pb.h"
#include "Table.pb.h"
#include "User.pb.h"
#include "tests/demo/DemoFixture.h"
#include "tests/peers/GsPeer.h"

namespace {

// One client connection: whole packets out, packets in until one of a command.
class Wire {
public:
    // The ASSERT macros return from the function and cannot be used in a constructor, so the
    // outcome is kept for connected(). Address and port go in network byte order.
    explicit Wire(int port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
    }
    // Closing the socket is how a player leaves here, so a Wire must stay in scope as long as its
    // player should hold a seat.
    ~Wire() { ::close(m_fd); }
    bool connected() const { return m_connected; }
    // One frame goes out in one call, and a partial write counts as a failure. MSG_NOSIGNAL turns
    // writing to a closed connection into an error return, where SIGPIPE would end the whole test
    // process.
    void send(int cmdId, const std::string& body) {
        const std::string bytes = gspeer::frame(cmdId, 0, body);
        ASSERT_EQ(::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }
    void login(int userId) {
        test::Req_Login req;
        req.set_userid(userId);
        req.set_expiretime(3600);
        req.set_certstr("demo-key");
        req.set_isnewuser(false);
        req.set_nickname("P" + std::to_string(userId));
        req.set_picurl("1");
        req.set_pf("pf");
        req.set_sex(0);
        req.set_gameid(1);
        req.set_imei("0");
        req.set_channel("1003");
        send(100, req.SerializePartialAsString());
    }
    // Only the scene is named; -1 for table and seat leaves both to the server, which answers with
    // command 200.
    void quickStart(int sceneId) {
        tutorial::Req_EnterTable req;
        req.set_roomid(0);
        req.set_tableid(-1);
        req.set_seatid(-1);
        req.set_secenid(sceneId);
        send(200, req.SerializePartialAsString());
    }
    // The next packet of that command within the time; false when none came
    // (closed says whether the server closed the connection meanwhile).
    bool waitFor(int cmdId, gspeer::Packet* out, int timeoutMs = 5000) {
        // Packets ahead of the match are thrown away, later ones are kept. With 200, 300 and 308
        // stored, waiting for 308 drops the first two, and a later wait for 300 finds only a new
        // one. Calls must therefore follow the order of arrival. A wait that fails drops nothing.
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            // Runs before the time and close checks, so a packet that came with the last bytes is
            // still found. Bytes of an unfinished packet must stay in m_in until the rest arrives.
            for (gspeer::Packet& p : gspeer::split(m_in)) m_packets.push_back(p);
            for (size_t i = 0; i < m_packets.size(); ++i)
                if (m_packets[i].cmdId == cmdId) {
                    *out = m_packets[i];
                    m_packets.erase(m_packets.begin(), m_packets.begin() + static_cast<long>(i) + 1);
                    return true;
                }
            // Worked out anew on each pass, so unrelated packets cannot stretch the wait beyond
            // timeoutMs.
            int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
            if (left <= 0 || closed) return false;
            pollfd p = {m_fd, POLLIN, 0};
            // Zero is a timeout and a negative value may be an interrupting signal; both go round
            // again, where the time left decides.
            if (::poll(&p, 1, left) <= 0) continue;
            char buf[16384];
            ssize_t n = ::recv(m_fd, buf, sizeof(buf), 0);
            // Zero means the server closed in order, a negative value a failed connection; both
            // count as closed. The loop then searches the stored packets once more before giving
            // up.
            if (n <= 0) closed = true;
            else m_in.append(buf, static_cast<size_t>(n));
        }
    }
    bool closed = false;

private:
    int m_fd = -1;
    bool m_connected = false;
    std::string m_in;
    std::vector<gspeer::Packet> m_packets;
};

class DemoServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        options.speed = 1;  // no hand starts within the test
        std::string error;
        ASSERT_TRUE(server.start(options, &error)) << error;
    }
    demo::Options options;
    DemoServerThread server;
};

TEST_F(DemoServerTest, FullTablesOfASceneOpenAnother) {
    // Three tables of scene 11 with three robots each: the fourth player
    // quick-starting there gets a fourth table, not a refusal.
    std::vector<std::unique_ptr<Wire>> players;
    // A set, so four different ids at the end prove that no two players shared a table.
    std::set<int> tables;
    for (int i = 0; i < 4; ++i) {
        // Held by pointer because Wire closes its descriptor when destroyed: copies made as the
        // vector grows would close live connections. All four stay connected to the end, which
        // keeps the earlier tables full.
        players.emplace_back(new Wire(server.port()));
        Wire& w = *players.back();
        ASSERT_TRUE(w.connected());
        // Each player needs an id of its own, since a repeated one would kick the connection
        // before it.
        w.login(20001 + i);
        gspeer::Packet p;
        ASSERT_TRUE(w.waitFor(100, &p));
        w.quickStart(11);
        ASSERT_TRUE(w.waitFor(200, &p)) << "player " << i;
        // Kind 3 marks an error reply, whose body is another message, so it is ruled out before
        // the body is read as a table entry.
        ASSERT_NE(p.kind, 3) << "player " << i << " refused";
        tutorial::Ans_Pro_OnEnterTable entered;
        ASSERT_TRUE(entered.ParsePartialFromString(p.body));
        EXPECT_EQ(entered.senceid(), 11);
        EXPECT_EQ(entered.players_size(), 4) << "three robots and the player";
        tables.insert(entered.tableid());
    }
    EXPECT_EQ(tables, (std::set<int>{1101, 1102, 1103, 1104}));
    EXPECT_TRUE(server.logHas("table 1104 opened"));
}

TEST_F(DemoServerTest, SecondLoginKicksTheOlderConnection) {
    Wire first(server.port());
    first.login(20001);
    gspeer::Packet p;
    ASSERT_TRUE(first.waitFor(100, &p));
    first.quickStart(11);
    // The first connection takes a seat before it is kicked, so that the test can later see the
    // seat given back.
    ASSERT_TRUE(first.waitFor(200, &p));

    Wire second(server.port());
    second.login(20001);
    ASSERT_TRUE(second.waitFor(100, &p));
    test::Ans_Login ans;
    ASSERT_TRUE(ans.ParsePartialFromString(p.body));
    EXPECT_EQ(ans.ret(), 0);

    ASSERT_TRUE(first.waitFor(303, &p)) << "no kick notice";
    tutorial::Ans_NormalReturn kick;
    ASSERT_TRUE(kick.ParsePartialFromString(p.body));
    EXPECT_FALSE(kick.retmsg().empty());
    // No reply to this command is expected; the wait gives the server up to 3 s to close and reads
    // the socket meanwhile. It returns false on a close and on a timeout alike, and closed tells
    // which.
    EXPECT_FALSE(first.waitFor(100000, &p, 3000));
    EXPECT_TRUE(first.closed) << "the older connection stays open";

    // The newer one plays on, and its seat is the one the older left free.
    second.quickStart(11);
    ASSERT_TRUE(second.waitFor(200, &p));
    ASSERT_NE(p.kind, 3);
    tutorial::Ans_Pro_OnEnterTable entered;
    ASSERT_TRUE(entered.ParsePartialFromString(p.body));
    // Three robots and the older player filled table 1101. Had the seat not been freed, the newer
    // connection would have been sent to another table.
    EXPECT_EQ(entered.tableid(), 1101);
    // Another user is not kicked.
    Wire other(server.port());
    other.login(20002);
    ASSERT_TRUE(other.waitFor(100, &p));
    // Besides listening for a kick, this wait reads the socket, and closed is updated only by such
    // a read. The check below would mean little without it.
    EXPECT_FALSE(second.waitFor(303, &p, 300));
    EXPECT_FALSE(second.closed);
}

}  // namespace

namespace {

// The match and the attendance award: a second sign-up is refused with the
// match's error code, the count follows sign-ups, and the ladder reads taken
// after the award.
TEST_F(DemoServerTest, MatchSignUpCancelCountAndTheAttendanceAward) {
    Wire w(server.port());
    ASSERT_TRUE(w.connected());
    w.login(20001);
    gspeer::Packet p;
    ASSERT_TRUE(w.waitFor(100, &p));
    // Asks for the current number of sign-ups. It overwrites the shared packet, so an earlier
    // reply must be read before the call. EXPECT is used because ASSERT cannot return from a
    // lambda that gives a value.
    auto count = [&] {
        w.send(200010, "");
        EXPECT_TRUE(w.waitFor(200010, &p));
        match::Ans_MatchInfo info;
        EXPECT_TRUE(info.ParseFromString(p.body));
        EXPECT_EQ(info.matchinfo().matchid(), 10);
        return info.matchinfo().numapply();
    };
    // The number need not start at zero, so later counts are compared with this one.
    const int before = count();
    w.send(200001, "");
    ASSERT_TRUE(w.waitFor(200001, &p));
    tutorial::Ans_NormalReturn ok;
    ASSERT_TRUE(ok.ParseFromString(p.body));
    EXPECT_EQ(ok.retcode(), 0);
    EXPECT_EQ(count(), before + 1);
    w.send(200001, "");
    ASSERT_TRUE(w.waitFor(200001, &p));
    // The refusal comes under the same command as a success; only the kind shows that the body is
    // an ErrorMes with the match's code.
    EXPECT_EQ(p.kind, 3) << "an error reply";
    tutorial::ErrorMes err;
    ASSERT_TRUE(err.ParseFromString(p.body));
    EXPECT_EQ(err.errorcode(), -107001);
    w.send(200002, "");
    ASSERT_TRUE(w.waitFor(200002, &p));
    // One accepted sign-up, one refused and one cancel: back at the start, so the refused one was
    // not counted.
    EXPECT_EQ(count(), before);

    w.send(313, "");
    ASSERT_TRUE(w.waitFor(313, &p));
    tutorial::Ans_DoDailyAtt award;
    ASSERT_TRUE(award.ParseFromString(p.body));
    EXPECT_GT(award.coins(), 0);
    w.send(312, "");
    ASSERT_TRUE(w.waitFor(312, &p));
    tutorial::Ans_GetDailyAttStatus att;
    ASSERT_TRUE(att.ParseFromString(p.body));
    EXPECT_EQ(att.canget(), 0);
}

}  // namespace

#include "GamblingPartyTask.pb.h"
#include "Game.pb.h"
#include "GameNotify.pb.h"
#include "Rsp_PlayTimeGiftBag.pb.h"
#include "Trandeck.pb.h"

namespace {

// An unreadable body gives -99, which matches neither the 0 nor the 1 the tests expect, so it
// cannot pass for an answer.
int retCode(const gspeer::Packet& p) {
    tutorial::Ans_NormalReturn r;
    return r.ParsePartialFromString(p.body) ? r.retcode() : -99;
}

class DemoServerSeatTest : public ::testing::Test {
protected:
    void SetUp() override {
        options.speed = 1;    // no hand starts within the test
        options.opponents = 2;  // room for two players at table 1101
        std::string error;
        ASSERT_TRUE(server.start(options, &error)) << error;
    }
    demo::Options options;
    DemoServerThread server;
};

// Standing up keeps the player at the table as a looker; sitting down takes
// a free seat; the other player hears 214 and 213; a taken seat is refused.
TEST_F(DemoServerSeatTest, StandUpAndSitDownBetweenHands) {
    Wire me(server.port()), other(server.port());
    gspeer::Packet p;
    me.login(20001);
    other.login(20002);
    ASSERT_TRUE(me.waitFor(100, &p));
    ASSERT_TRUE(other.waitFor(100, &p));
    me.quickStart(11);
    // Waiting here before the other player enters fixes the order of arrival; the test later
    // expects this player's old seat to be seat 0.
    ASSERT_TRUE(me.waitFor(200, &p));
    other.quickStart(11);
    ASSERT_TRUE(other.waitFor(200, &p));
    tutorial::Ans_Pro_OnEnterTable entered;
    ASSERT_TRUE(entered.ParsePartialFromString(p.body));
    ASSERT_EQ(entered.tableid(), 1101);

    tutorial::Req_StandUp stand;
    stand.set_roomid(11);
    stand.set_tableid(1101);
    me.send(204, stand.SerializePartialAsString());
    ASSERT_TRUE(me.waitFor(204, &p));
    EXPECT_EQ(retCode(p), 0);
    ASSERT_TRUE(other.waitFor(214, &p));
    tutorial::Ans_Pro_NotifyStandUp up;
    ASSERT_TRUE(up.ParsePartialFromString(p.body));
    EXPECT_EQ(up.userid(), 20001);
    me.send(204, stand.SerializePartialAsString());
    ASSERT_TRUE(me.waitFor(204, &p));
    // The second request is answered with code 1 and not ignored, so each 204 sent has a reply to
    // consume.
    EXPECT_EQ(retCode(p), 1) << "not seated any more";

    tutorial::Req_SitDown sit;
    sit.set_roomid(11);
    sit.set_tableid(1101);
    sit.set_seatid(1);  // a robot's
    me.send(203, sit.SerializePartialAsString());
    ASSERT_TRUE(me.waitFor(203, &p));
    EXPECT_EQ(retCode(p), 1);
    sit.set_seatid(0);
    me.send(203, sit.SerializePartialAsString());
    // The sitter hears the table's 213 before the answer to its own request. Waiting for 203 first
    // would throw the 213 away and the next wait would time out.
    ASSERT_TRUE(me.waitFor(213, &p)) << "the seat's news comes first";
    tutorial::Ans_Pro_NotifySitDown news;
    ASSERT_TRUE(news.ParsePartialFromString(p.body));
    EXPECT_EQ(news.userid(), 20001);
    EXPECT_EQ(news.seatid(), 0);
    ASSERT_TRUE(me.waitFor(203, &p));
    EXPECT_EQ(retCode(p), 0);
    ASSERT_TRUE(other.waitFor(213, &p));
}

// The time gift is one second from ready until it is taken; then the next.
TEST_F(DemoServerTest, TimeGiftReadyUntilTaken) {
    Wire w(server.port());
    gspeer::Packet p;
    w.login(20001);
    ASSERT_TRUE(w.waitFor(100, &p));
    // Returns the length of the current wait and the seconds already passed, as the server gives
    // them.
    auto status = [&] {
        w.send(118, "");
        EXPECT_TRUE(w.waitFor(118, &p));
        tutorial::PlayTimeGiftBagQueryMsg q;
        EXPECT_TRUE(q.ParsePartialFromString(p.body));
        return std::make_pair(q.total(), q.passed());
    };
    EXPECT_EQ(status(), std::make_pair(60, 59));
    // Asked twice on purpose: a query alone neither takes the gift nor moves the count.
    EXPECT_EQ(status(), std::make_pair(60, 59));
    w.send(117, "");
    ASSERT_TRUE(w.waitFor(117, &p));
    tutorial::PlayTimeGiftBagGivingMsg gift;
    ASSERT_TRUE(gift.ParsePartialFromString(p.body));
    EXPECT_EQ(gift.givingcoin(), 100);
    EXPECT_EQ(gift.nextseconds(), 1200);
    // Taking the gift starts the next period from zero, with the length announced in nextseconds.
    EXPECT_EQ(status(), std::make_pair(1200, 0));
}

class DemoServerHandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fast enough for a whole hand to be played within the 5 s that each wait allows.
        options.speed = 50;
        std::string error;
        ASSERT_TRUE(server.start(options, &error)) << error;
    }
    demo::Options options;
    DemoServerThread server;
};

// Each hand's start brings a type-1 notice and a table task; its result
// (earned with a won hand) follows the settlement.
TEST_F(DemoServerHandTest, HandNoticeTableTaskAndItsResult) {
    Wire w(server.port());
    gspeer::Packet p;
    w.login(20001);
    ASSERT_TRUE(w.waitFor(100, &p));
    w.quickStart(11);
    ASSERT_TRUE(w.waitFor(200, &p));
    // The waits from here to 123 follow the order in which the server sends these packets;
    // swapping two would discard the one that comes first.
    ASSERT_TRUE(w.waitFor(300, &p));
    ASSERT_TRUE(w.waitFor(308, &p));
    tutorial::GameNotifyMsg notice;
    ASSERT_TRUE(notice.ParsePartialFromString(p.body));
    EXPECT_EQ(notice.type(), 1);
    EXPECT_NE(notice.msg().find("Hand 1"), std::string::npos) << notice.msg();
    ASSERT_TRUE(w.waitFor(123, &p));
    tutorial::Ans_GamblingPartyTask task;
    ASSERT_TRUE(task.ParsePartialFromString(p.body));
    EXPECT_EQ(task.tableid(), 1101);
    EXPECT_FALSE(task.desc().empty());
    EXPECT_GT(task.fares(), 0);

    // Rows the server refuses: it arranges them and the hand settles.
    Trandeck::Req_CutPokerOver cut;
    // The three row types are zero and no cards are given, which cannot match the hand dealt.
    cut.mutable_ppokers()->set_dun1(0);
    cut.mutable_ppokers()->set_dun2(0);
    cut.mutable_ppokers()->set_dun3(0);
    // Game messages travel inside command 302: the inner command number and its serialized body
    // are wrapped with the room and table.
    tutorial::Pro_GameMsg msg;
    msg.set_roomid(11);
    msg.set_tableid(1101);
    msg.set_gamecmdid(1100);
    msg.set_parambytes(cut.SerializePartialAsString());
    w.send(302, msg.SerializePartialAsString());
    int total = 0;
    bool settled = false;
    // Many kinds of game message share command 302, so the loop passes over them until the inner
    // command is 1206, the settlement. Each wait has its own 5 s; when one runs out, the loop ends
    // with settled still false. A total of 0 could not show that, being a possible result.
    while (!settled && w.waitFor(302, &p)) {
        tutorial::Pro_GameMsg game;
        ASSERT_TRUE(game.ParsePartialFromString(p.body));
        if (game.gamecmdid() != 1206) continue;
        Trandeck::Ans_Result result;
        ASSERT_TRUE(result.ParsePartialFromString(game.parambytes()));
        for (const auto& r : result.resultinfo())
            if (r.userid() == 20001) total = r.totalwin();
        settled = true;
    }
    ASSERT_TRUE(settled);
    ASSERT_TRUE(w.waitFor(124, &p));
    tutorial::Ans_GamblingPartyTaskResult done;
    ASSERT_TRUE(done.ParsePartialFromString(p.body));
    ASSERT_EQ(done.list_size(), 1) << "the player on the connection only";
    EXPECT_EQ(done.list(0).userid(), 20001);
    // The hand may go either way, so the expected pay follows the settled total: a win of any size
    // earns the fares promised in the task, while a loss or a total of exactly 0 earns none.
    EXPECT_EQ(done.list(0).fares(), total > 0 ? task.fares() : 0);
}

}  // namespace
