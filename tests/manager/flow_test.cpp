// Login, server choice and connection results against game-server peers
// and the web peer.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "First7DayGiving.pb.h"
#include "FlowFixture.h"
#include "Hall.pb.h"
#include "Rank.pb.h"
#include "Table.pb.h"
#include "core/config/GameInfoSave.h"
#include "core/manager/GameEvents.h"

namespace {

class Flow : public FlowFixture {
protected:
    // One region and one shard on the peer, recommended: the platform login
    // until the peer has the login request.
    bool loginRequestAt(gspeer::GsPeer& peer) {
        recommend({{1, {7}}});
        configure("<regions><region senceid=\"1\"/></regions><servers>" + shardXml(7, peer.port()) + "</servers>");
        login(account());
        return awaitClient(peer) && awaitPacket(peer, 100);
    }
};

TEST_F(Flow, OpeningSequenceThenLoginEvent) {
    gspeer::GsPeer peer;
    recommend({{1, {7}}});
    configure("<regions><region senceid=\"1\"/><region senceid=\"2\"/></regions><servers>" +
              shardXml(7, peer.port()) + "</servers>");
    login(account());
    ASSERT_TRUE(awaitClient(peer));
    ASSERT_EQ(m_web->requests().size(), 1u);
    EXPECT_EQ(m_web->requests()[0].target, "/recommond?gameId=27");
    ASSERT_TRUE(awaitPacket(peer, 100));
    EXPECT_EQ(m_heard.count(EVENT_LOGIN_RESULT), 0);
    ASSERT_TRUE(peer.send(loginReply(0)));
    std::vector<int> got;
    gspeer::Packet p;
    while (got.size() < 14 && nextPacket(peer, p)) got.push_back(p.cmdId);
    EXPECT_EQ(got, (std::vector<int>{216, 201, 201, 119, 120, 100010, 100022, 100023, 100024, 100021, 100020, 312,
                                     200011, 108}));
    ASSERT_TRUE(pumpUntil([&] { return m_heard.count(EVENT_LOGIN_RESULT) == 1; }));
    EXPECT_EQ(m_heard.events.back().key, 7);
    EXPECT_EQ(word(m_heard.events.back().data), 0);
    EXPECT_EQ(manager().getLoginRet().time, 1700000000);
    EXPECT_EQ(manager().getTargetScene(), 1);
    EXPECT_EQ(manager().getTable().getUserId(), 42);
    EXPECT_EQ(manager().getTable().getGameServer(), manager().getCurServer());
    EXPECT_EQ(GameInfoSave::instance()->getNickName(42), "nick42");
    EXPECT_EQ(GameInfoSave::instance()->getHeadIndex(42), 3);

    // A lost connection is reported once.
    peer.closeClient();
    ASSERT_TRUE(pumpUntil([&] { return m_heard.count(EVENT_NET_CLOSE) == 1; }));
    pumpFor(300);
    EXPECT_EQ(m_heard.count(EVENT_NET_CLOSE), 1);
    EXPECT_EQ(m_heard.events.back().key, 7);
}

TEST_F(Flow, RefusedLoginOpensNothing) {
    gspeer::GsPeer peer;
    ASSERT_TRUE(loginRequestAt(peer));
    ASSERT_TRUE(peer.send(loginReply(-3)));
    ASSERT_TRUE(pumpUntil([&] { return m_heard.count(EVENT_LOGIN_RESULT) == 1; }));
    EXPECT_EQ(word(m_heard.events.back().data), -3);
    gspeer::Packet p;
    EXPECT_FALSE(nextPacket(peer, p, 400)) << p.cmdId;  // two network ticks: nothing more goes out
    EXPECT_EQ(m_heard.ids(), (std::vector<int>{EVENT_LOGIN_RESULT}));
}

// A login reply that finds no configuration: no opening requests, and
// event 121 instead of silence.
TEST_F(Flow, LoginReplyWithoutAConfiguration) {
    gspeer::GsPeer peer;
    ASSERT_TRUE(loginRequestAt(peer));
    g_pGameConfig = nullptr;
    ASSERT_TRUE(peer.send(loginReply(0)));
    ASSERT_TRUE(pumpUntil([&] { return !m_heard.events.empty(); }));
    EXPECT_EQ(m_heard.ids(), (std::vector<int>{EVENT_CONFIG_ERROR}));
    gspeer::Packet p;
    EXPECT_FALSE(nextPacket(peer, p, 300)) << p.cmdId;
}

TEST_F(Flow, NoConfiguredServer) {
    configure("<regions/>");
    login(account());
    EXPECT_EQ(m_heard.ids(), (std::vector<int>{EVENT_GAME_CONFIG}));
    EXPECT_EQ(word(m_heard.events[0].data), 0);
    pumpFor(100);
    EXPECT_TRUE(m_web->requests().empty());
}

// Requests and the callbacks that ask again, as the peer reads them.
TEST_F(Flow, RequestsOnTheConnection) {
    gspeer::GsPeer peer;
    recommend({{1, {7}}});
    configure("<servers>" + shardXml(7, peer.port()) + "</servers>");
    login(account());
    ASSERT_TRUE(loginAt(peer));
    GameManager& m = manager();
    gspeer::Packet p;

    m.reqTableList(99, 3);
    ASSERT_TRUE(nextPacket(peer, p));
    tutorial::Req_GetTableList list;
    ASSERT_EQ(p.cmdId, 201);
    ASSERT_TRUE(list.ParseFromString(p.body));
    EXPECT_EQ(list.gameid(), 27);
    EXPECT_EQ(list.senceid(), 3);

    m.reqEnterRoom(3, 10, 20);
    ASSERT_TRUE(nextPacket(peer, p));
    tutorial::Req_EnterTable enter;
    ASSERT_EQ(p.cmdId, 200);
    ASSERT_TRUE(enter.ParseFromString(p.body));
    EXPECT_EQ(enter.roomid(), 10);
    EXPECT_EQ(enter.tableid(), 20);
    EXPECT_EQ(enter.seatid(), -1);
    EXPECT_EQ(enter.secenid(), 3);

    // Today's row of the seven-day gift; nothing once no row is claimable.
    NewSevenQuery seven;
    seven.days = {{1, 100, 2, 0}, {3, 300, 1, 0}};
    m.on7DayQuery(seven);
    m.reqNewer7Day();
    seven.days[1].state = 0;
    m.on7DayQuery(seven);
    m.reqNewer7Day();
    // Nor once the gift was taken, though the last query still offers it.
    seven.days[1].state = 1;
    m.on7DayQuery(seven);
    m.onGet7Day(NewSevenGive());
    m.reqNewer7Day();
    m.reqRank();
    ASSERT_TRUE(nextPacket(peer, p));
    act::Req_GetMsg day;
    ASSERT_EQ(p.cmdId, 100011);
    ASSERT_TRUE(day.ParseFromString(p.body));
    EXPECT_EQ(day.day(), 3);
    ASSERT_TRUE(nextPacket(peer, p));
    rank::Req_CoinRankList coins;
    ASSERT_EQ(p.cmdId, 100022);
    ASSERT_TRUE(coins.ParseFromString(p.body));
    EXPECT_EQ(coins.userid(), 42);
    EXPECT_EQ(coins.gameid(), 27);
    ASSERT_TRUE(awaitPacket(peer, 100023));
    ASSERT_TRUE(awaitPacket(peer, 100024));

    // Callbacks that ask again before they fire.
    m.onKeepLoginGet(7, 10);
    m.onPushDialogBox(7, PushMsg());
    m.onUseProp(UsePropItem());
    m.onTimeLimitGoods(GetTimeLimitGoodsList());
    std::vector<int> again;
    while (again.size() < 4 && nextPacket(peer, p)) again.push_back(p.cmdId);
    EXPECT_EQ(again, (std::vector<int>{312, 119, 108, 140}));
}

// What a screen waits for must come: an enter or sign-up that cannot be
// sent gives 108.
TEST_F(Flow, StartAndSignUpWithoutAConnectionGive108) {
    configure("<regions/>", "/f/500/recommond");
    manager().startGame(5);
    ASSERT_TRUE(pumpUntil([&] { return m_heard.count(EVENT_NET_CLOSE) == 1; }));
    manager().reqMatchApply(9);
    ASSERT_TRUE(pumpUntil([&] { return m_heard.count(EVENT_NET_CLOSE) == 2; }));
    pumpFor(100);
    EXPECT_EQ(m_heard.ids(), (std::vector<int>{EVENT_NET_CLOSE, EVENT_NET_CLOSE}));
}

// A failed connection goes on along the scene's servers, then gives 108.
TEST_F(Flow, RetryAlongTheSceneServers) {
    {
        gspeer::ClosedPort closed7;
        gspeer::GsPeer peer8;
        recommend({{5, {7, 8}}});
        configure("<servers>" + shardXml(7, closed7.port()) + shardXml(8, peer8.port()) + "</servers>");
        login(account());
        ASSERT_TRUE(loginAt(peer8));
        EXPECT_EQ(manager().getCurShard().serverid, 8);
        EXPECT_EQ(m_heard.count(EVENT_NET_CLOSE), 0);
    }
    TearDown();
    SetUp();
    gspeer::ClosedPort closed7, closed8;
    recommend({{5, {7, 8}}});
    configure("<servers>" + shardXml(7, closed7.port()) + shardXml(8, closed8.port()) + "</servers>");
    login(account());
    ASSERT_TRUE(pumpUntil([&] { return m_heard.count(EVENT_NET_CLOSE) == 1; }));
    EXPECT_EQ(m_heard.events.back().key, 8);
    pumpFor(200);
    EXPECT_EQ(m_heard.ids(), (std::vector<int>{EVENT_NET_CLOSE}));
}

// Without a usable recommendation a configured shard is picked at random;
// its failure is 108 at once, the other shard is never tried.
TEST_F(Flow, RandomPickIsNotRetried) {
    for (const char* path : {"/recommond", "/f/500/recommond"}) {
        SCOPED_TRACE(path);
        gspeer::ClosedPort closed9;
        gspeer::GsPeer peer10;
        recommend({{1, {99, 10}}});  // the first server is not configured
        configure("<servers>" + shardXml(9, closed9.port()) + shardXml(10, peer10.port()) + "</servers>", path);
        long seed = 1;  // one whose first draw picks the first shard
        for (;; ++seed) {
            srand48(seed);
            if (lrand48() < (1L << 30)) break;
        }
        srand48(seed);
        login(account());
        ASSERT_TRUE(pumpUntil([&] { return m_heard.count(EVENT_NET_CLOSE) == 1; }));
        EXPECT_EQ(m_heard.events.back().key, 9);
        EXPECT_EQ(manager().getTargetScene(), -1);
        EXPECT_FALSE(awaitClient(peer10, 300));
        EXPECT_EQ(m_heard.ids(), (std::vector<int>{EVENT_NET_CLOSE}));
        TearDown();
        SetUp();
    }
}

TEST_F(Flow, StartGameOnTheCurrentShard) {
    gspeer::GsPeer peer;
    recommend({{1, {7}}, {5, {7}}});
    configure("<servers>" + shardXml(7, peer.port()) + "</servers>");
    login(account());
    ASSERT_TRUE(loginAt(peer));
    manager().startGame(5);
    ASSERT_TRUE(awaitPacket(peer, 200));
    EXPECT_EQ(manager().getServerManager().serverCount(), 1u);
    pumpFor(200);
    EXPECT_EQ(m_heard.ids(), (std::vector<int>{EVENT_LOGIN_RESULT}));
}

// Another shard: connect, log in, enter; the hall's connection closes
// quietly (no 108) and no second 102 is fired.
TEST_F(Flow, StartGameOnAnotherShard) {
    gspeer::GsPeer peer7, peer8;
    recommend({{1, {7}}, {5, {8}}});
    configure("<servers>" + shardXml(7, peer7.port()) + shardXml(8, peer8.port()) + "</servers>");
    login(account());
    ASSERT_TRUE(loginAt(peer7));
    manager().startGame(5);
    ASSERT_TRUE(awaitClient(peer8));
    ASSERT_TRUE(awaitPacket(peer8, 100));
    ASSERT_TRUE(peer8.send(loginReply(0)));
    ASSERT_TRUE(awaitPacket(peer8, 216));
    ASSERT_TRUE(awaitPacket(peer8, 200));
    EXPECT_TRUE(peer7.waitClientClosed(2000));
    pumpFor(300);
    EXPECT_EQ(m_heard.ids(), (std::vector<int>{EVENT_LOGIN_RESULT}));
    EXPECT_EQ(manager().getServerManager().serverCount(), 1u);
    ASSERT_NE(manager().getCurServer(), nullptr);
    EXPECT_EQ(manager().getCurServer()->getServerId(), 8);
    EXPECT_EQ(manager().getTable().getGameServer(), manager().getCurServer());
}

// A login reply of an attempt that a later choice replaced is ignored and
// its connection closed; the current attempt goes on.
TEST_F(Flow, SupersededLoginReplyIsIgnored) {
    gspeer::GsPeer peer7, peer8;
    recommend({{1, {7}}, {5, {8}}});
    configure("<servers>" + shardXml(7, peer7.port()) + shardXml(8, peer8.port()) + "</servers>");
    login(account());
    ASSERT_TRUE(awaitClient(peer7));
    ASSERT_TRUE(awaitPacket(peer7, 100));
    manager().startGame(5);
    ASSERT_TRUE(awaitClient(peer8));
    ASSERT_TRUE(awaitPacket(peer8, 100));
    ASSERT_TRUE(peer7.send(loginReply(0)));
    ASSERT_TRUE(pumpUntil([&] { return peer7.waitClientClosed(5); }));
    EXPECT_EQ(manager().getServerManager().serverCount(), 1u);
    ASSERT_TRUE(peer8.send(loginReply(0)));
    ASSERT_TRUE(awaitPacket(peer8, 216));
    ASSERT_TRUE(awaitPacket(peer8, 200));
    pumpFor(200);
    EXPECT_TRUE(m_heard.events.empty());
}

// A sign-up on another server: its failure is 108 at once, not a retry
// along the hall's recommendation; a reachable one signs up after the login.
TEST_F(Flow, MatchSignUpOnAnotherServer) {
    gspeer::GsPeer peer7, peer10;
    gspeer::ClosedPort closed8;
    recommend({{1, {7, 10}}});
    configure("<servers>" + shardXml(7, peer7.port()) + shardXml(8, closed8.port()) + shardXml(10, peer10.port()) +
              "</servers>");
    login(account());
    ASSERT_TRUE(loginAt(peer7));
    MatchCfgArr cfgs;
    cfgs.configs.resize(2);
    cfgs.configs[0].matchId = 3;
    cfgs.configs[0].serverId = 8;
    cfgs.configs[1].matchId = 4;
    cfgs.configs[1].serverId = 10;
    manager().onMatchCfg(cfgs);
    m_heard.events.clear();

    manager().reqMatchApply(3);
    ASSERT_TRUE(pumpUntil([&] { return m_heard.count(EVENT_NET_CLOSE) == 1; }));
    EXPECT_EQ(m_heard.events.back().key, 8);
    EXPECT_FALSE(awaitClient(peer10, 300));

    manager().reqMatchApply(4);
    ASSERT_TRUE(awaitClient(peer10));
    ASSERT_TRUE(awaitPacket(peer10, 100));
    ASSERT_TRUE(peer10.send(loginReply(0)));
    ASSERT_TRUE(awaitPacket(peer10, 216));
    ASSERT_TRUE(awaitPacket(peer10, 200001));
    pumpFor(200);
    EXPECT_EQ(m_heard.ids(), (std::vector<int>{EVENT_NET_CLOSE}));
}

// Teardown while a connect hangs and the network thread runs: nothing is
// left that could push into the manager's queue.
TEST_F(Flow, TeardownDuringAConnect) {
    gspeer::BlackHole hole;
    gspeer::GsPeer peer;
    recommend({{1, {7}}, {5, {8}}});
    configure("<servers>" + shardXml(7, peer.port()) + shardXml(8, hole.port()) + "</servers>");
    login(account());
    ASSERT_TRUE(loginAt(peer));
    manager().startGame(5);
    ASSERT_TRUE(pumpUntil([&] { return manager().getServerManager().serverCount() == 2; }));
    peer.closeClient();  // the network thread reports into the queue meanwhile
    auto start = std::chrono::steady_clock::now();
    m_sdk.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// Entries without servers are passed over; the first usable one names the
// target scene.
TEST_F(Flow, PlainLoginSkipsEntriesWithoutServers) {
    gspeer::GsPeer peer;
    recommend({{3, {}}, {4, {99}}, {1, {7}}});
    configure("<servers>" + shardXml(7, peer.port()) + "</servers>");
    login(account());
    ASSERT_TRUE(loginAt(peer));
    EXPECT_EQ(manager().getTargetScene(), 1);
}

// No recommendation: the enter request goes on the connection there is.
TEST_F(Flow, StartGameWhenTheRecommendationFails) {
    gspeer::GsPeer peer;
    configure("<servers>" + shardXml(7, peer.port()) + "</servers>", "/f/500/recommond");
    login(account());  // the only shard, drawn at random
    ASSERT_TRUE(loginAt(peer));
    manager().startGame(5);
    gspeer::Packet p;
    ASSERT_TRUE(nextPacket(peer, p));
    ASSERT_EQ(p.cmdId, 200);
    tutorial::Req_EnterTable enter;
    ASSERT_TRUE(enter.ParseFromString(p.body));
    EXPECT_EQ(enter.secenid(), 5);
    EXPECT_EQ(manager().getServerManager().serverCount(), 1u);
}

// Logged in on 7, logging in there again, then a start on 8, which refuses:
// 7's reply is superseded and its connection deleted. The table must not
// keep it.
TEST_F(Flow, TheTableNeverKeepsADeletedConnection) {
    gspeer::GsPeer peer7, peer8;
    recommend({{1, {7}}, {5, {8}}});
    configure("<servers>" + shardXml(7, peer7.port()) + shardXml(8, peer8.port()) + "</servers>");
    login(account());
    ASSERT_TRUE(loginAt(peer7));
    login(account());
    ASSERT_TRUE(awaitClient(peer7));
    ASSERT_TRUE(awaitPacket(peer7, 100));
    manager().startGame(5);
    ASSERT_TRUE(awaitClient(peer8));
    ASSERT_TRUE(awaitPacket(peer8, 100));
    ASSERT_TRUE(peer8.send(loginReply(-2)));
    ASSERT_TRUE(pumpUntil([&] { return m_heard.count(EVENT_LOGIN_RESULT) == 2; }));
    ASSERT_TRUE(peer7.send(loginReply(0)));
    ASSERT_TRUE(pumpUntil([&] { return peer7.waitClientClosed(5); }));
    pumpFor(50);
    EXPECT_EQ(manager().getServerManager().getGameServer(7, 27), nullptr);
    EXPECT_EQ(manager().getTable().getGameServer(), nullptr);
    EXPECT_EQ(manager().getTable().reqStandup(), 0);
    EXPECT_EQ(m_heard.count(EVENT_LOGIN_RESULT), 2);
}

// A second attempt on the same connection before the first one's success
// was taken: the first result is superseded, one login goes out.
TEST_F(Flow, ARetargetOfTheSameShardLogsInOnce) {
    gspeer::GsPeer peer;
    recommend({{1, {7}}});
    configure("<servers>" + shardXml(7, peer.port()) + "</servers>");
    login(account());
    // The recommendation only, not the pump: the first attempt's success
    // waits in the manager's queue.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (manager().getServerManager().serverCount() == 0 && std::chrono::steady_clock::now() < end)
        eng::MainThreadQueue::runPending();
    ASSERT_TRUE(peer.acceptClient());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    manager().connectServer();
    ASSERT_TRUE(awaitClient(peer));
    ASSERT_TRUE(awaitPacket(peer, 100));
    ASSERT_TRUE(peer.send(loginReply(0)));
    std::vector<int> got;
    gspeer::Packet p;
    while (nextPacket(peer, p, 500)) got.push_back(p.cmdId);
    EXPECT_EQ(std::count(got.begin(), got.end(), 100), 0) << "a second login";
    EXPECT_EQ(std::count(got.begin(), got.end(), 216), 1);
    pumpFor(100);
    EXPECT_EQ(m_heard.count(EVENT_LOGIN_RESULT), 1);
}

// A request made while the connection still connects waits for the login
// and follows it; the login is the first packet, heartbeats included.
TEST_F(Flow, RequestsBeforeTheLoginFollowIt) {
    gspeer::GsPeer peer7, peer8;
    recommend({{1, {7}}, {5, {8}}});
    configure("<servers>" + shardXml(7, peer7.port()) + shardXml(8, peer8.port()) + "</servers>");
    login(account());
    ASSERT_TRUE(loginAt(peer7));
    peer8.holdConnects();
    manager().startGame(5);
    ASSERT_TRUE(pumpUntil([&] { return manager().getServerManager().serverCount() == 2; }));
    manager().reqMatchApplyInfo();
    manager().reqMyRank();
    peer8.releaseConnects();
    ASSERT_TRUE(awaitClient(peer8));
    gspeer::Packet p;
    ASSERT_TRUE(pumpUntil([&] { return peer8.readPacket(p, 5); }));
    EXPECT_EQ(p.cmdId, 100);
    ASSERT_TRUE(awaitPacket(peer8, 200004));
    ASSERT_TRUE(awaitPacket(peer8, 100020));
    ASSERT_TRUE(peer8.send(loginReply(0)));
    ASSERT_TRUE(awaitPacket(peer8, 216));
    ASSERT_TRUE(awaitPacket(peer8, 200));
}

}  // namespace
