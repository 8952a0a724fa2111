// Framed replies from the game-server peer through GameServer's queue and
// parseMessage into recording sinks; requests from GameServer and Table read
// back by the peer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "core/manager/GameServer.h"
#include "core/manager/Table.h"
#include "core/net/GameClient.h"
#include "tests/commands/CommandRows.h"
#include "tests/commands/Recorders.h"
#include "tests/peers/GsPeer.h"

using namespace cmdrows;

namespace {

// Each byte is given as an int and cast one by one, because values such as 0xAC do not fit a
// signed char and would be rejected as narrowing in a list of chars. Zero bytes survive since the
// string grows by push_back and is not read as a C string: bytes({0x08, 0x00}) has size 2.
std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int x : b) s.push_back(static_cast<char>(x));
    return s;
}

// Game id 3 matches the one the tests give GameServer's constructor. The table has no players or
// lookers until a test adds them, and a test may overwrite the sence and room, as the table
// request test does.
tutorial::Ans_Pro_OnEnterTable enterTable(int tableId) {
    tutorial::Ans_Pro_OnEnterTable m;
    m.set_gameid(3);
    m.set_senceid(1);
    m.set_roomid(2);
    m.set_tableid(tableId);
    m.set_tablename("t");
    m.set_tabletype(0);
    return m;
}

// onConnect runs on the connection thread: it only sets a flag here.
class ConnectingSink : public RecordingSink {
public:
    // Written on the connection thread while SetUp polls it on the test thread, hence atomic. A
    // failed connect leaves it 0, so SetUp runs into its timeout and fails there.
    std::atomic<int> connected{0};
    void onConnect(int, bool ok) override {
        if (ok) connected = 1;
    }
};

// Joins a real GameServer to a local peer. A reply goes from peer.send through parseBufferMessage
// into the queue, and onServerUpdate takes it from there to the sinks; a request stays with the
// server until sent() flushes it and reads it back at the peer. The test thread drives both
// directions itself, so replies reach the sinks when a test pumps, which keeps the recorded order
// predictable.
class Connected : public ::testing::Test {
protected:
    void SetUp() override {
        // The constructor starts connecting at once, so the peer's port has to exist by now. The
        // table sink goes in last, after the connect was reported. A failed ASSERT in SetUp makes
        // GoogleTest skip the test body.
        server = std::make_unique<GameServer>(kServerId, 3, "127.0.0.1", peer.port(), false, &sink);
        ASSERT_TRUE(peer.acceptClient());
        ASSERT_TRUE(waitUntil([&] { return sink.connected.load() == 1; }));
        server->setTableEvent(&table);
    }
    // Ends the server while the peer and the fixture's sinks, whose addresses it was given, still
    // exist.
    void TearDown() override { server.reset(); }

    // Calls done about every 2 ms, so done may do work of its own, as pumpCalls relies on. The
    // steady clock keeps the timeout right even if the wall clock is changed during a run.
    bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // One last try, for a condition that became true during the final sleep.
        return done();
    }
    // Receives and delivers replies, one per frame, until n calls were made.
    bool pumpCalls(size_t n) {
        // The count covers both sinks since they were last cleared, so a test that pumps again has
        // to clear them first. More than n calls also end the wait; comparing the whole call
        // vectors afterwards is what shows the extra ones.
        return waitUntil([&] {
            server->parseBufferMessage();
            server->onServerUpdate();
            return sink.calls.size() + table.calls.size() >= n;
        });
    }
    // Flushes the requests and reads n packets at the peer.
    std::vector<gspeer::Packet> sent(size_t n) {
        server->sendBufferMessage();
        std::vector<gspeer::Packet> out;
        gspeer::Packet p;
        // The size is tested first, so no read waits once n packets are in. A read that gets
        // nothing within 3000 ms ends the loop, and the caller's check of the size then reports
        // the short result.
        while (out.size() < n && peer.readPacket(p, 3000)) {
            // Heartbeats may fall between the requests at any moment, so they are dropped and not
            // counted.
            if (p.cmdId == 105) continue;
            out.push_back(p);
        }
        return out;
    }

    // Members are destroyed in reverse order, so the server, declared last, goes before the sinks
    // and the peer even without TearDown.
    gspeer::GsPeer peer;
    ConnectingSink sink;
    RecordingTableSink table;
    std::unique_ptr<GameServer> server;
};

TEST_F(Connected, EveryCommandThroughTheQueueAndParseMessage) {
    for (const Row& row : rows()) {
        SCOPED_TRACE("command " + std::to_string(row.cmd));
        // pumpCalls counts from the last clear, so calls left from the row before would end the
        // wait before this row's reply arrived.
        sink.calls.clear();
        table.calls.clear();
        std::unique_ptr<google::protobuf::MessageLite> msg = row.message();
        // Each header carries kParam, so a handler that passes the header param on shows it in its
        // recorded call.
        ASSERT_TRUE(peer.send(gspeer::frame(row.cmd, kParam, msg->SerializeAsString())));
        ASSERT_TRUE(pumpCalls(row.sink.size() + row.table.size()));
        EXPECT_EQ(sink.calls, row.sink);
        EXPECT_EQ(table.calls, row.table);
    }
}

TEST_F(Connected, ErrorRepliesReachOnlyOnError) {
    tutorial::ErrorMes err;
    err.set_errorcode(17);
    err.set_errormsg("full");
    // The fourth argument, left out for ordinary replies, makes this an error frame. Its body is
    // then read as ErrorMes although the command is 203, and the call carries server id 9, code 17
    // and the text.
    ASSERT_TRUE(peer.send(gspeer::frame(203, 0, err.SerializeAsString(), 3)));
    ASSERT_TRUE(pumpCalls(1));
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"onError(9,17,full)"}));
    EXPECT_TRUE(table.calls.empty());
}

TEST_F(Connected, AnErrorKindWithoutAnErrorBodyIsNotReadAsOne) {
    // The head is built by hand and given straight to onGameserverMsg, past the socket and the
    // parser, to pair an error kind with a body that is not an ErrorMes.
    MsgHead head;
    head.kind = MSG_KIND_ERROR;
    head.cmdId = 203;
    tutorial::Ans_NormalReturn ret;
    normal(ret);
    server->onGameserverMsg(head, &ret);  // queued as the command's own type
    // The message does enter the queue; it is the delivery that finds no matching body and calls
    // neither onError nor the handler of 203.
    ASSERT_EQ(server->queuedCount(), 1u);
    server->onServerUpdate();
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_TRUE(table.calls.empty());
}

TEST_F(Connected, RepliesWithoutATypeAreSkippedAndOrderIsKept) {
    tutorial::EmptyBody empty;
    empty.set_option(0);
    tutorial::Ans_Pro_NotifyStandUp stand;
    stand.set_userid(5);
    // Five frames go out in one write, but 217 and 221 have no reply type and make no call. The
    // other three must come through in the order sent, which shows that a skipped frame takes
    // exactly its own bytes with it.
    std::string stream = gspeer::frame(217, 0, "") + gspeer::frame(221, 0, "") +
                         gspeer::frame(300, 0, empty.SerializeAsString()) +
                         gspeer::frame(214, 0, stand.SerializeAsString()) +
                         gspeer::frame(305, 0, empty.SerializeAsString());
    ASSERT_TRUE(peer.send(stream));
    ASSERT_TRUE(pumpCalls(3));
    EXPECT_EQ(table.calls, (std::vector<std::string>{"onGameStart(9)", "onPlayerStandUp(9,5)", "onGameEnd(9)"}));
}

TEST_F(Connected, ReplyBeforeTheTableSinkIsSetReachesOnlyTheManager) {
    // Undoes what SetUp did, so the reply finds a manager sink but no table sink.
    server->setTableEvent(nullptr);
    tutorial::PlayTimeGiftBagQueryMsg q;
    q.set_total(1);
    q.set_passed(2);
    ASSERT_TRUE(peer.send(gspeer::frame(118, 4, q.SerializeAsString())));
    ASSERT_TRUE(pumpCalls(1));
    // The first value is the header param 4, not the server id 9 that many other calls start with.
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"onQueryTimeGift(4,1,2)"}));
    EXPECT_TRUE(table.calls.empty());
}

TEST_F(Connected, StoredPlayersFollowEnterChangeAndLeave) {
    tutorial::Ans_Pro_OnEnterTable enter = enterTable(4);
    player(enter.add_players(), 0, 11, "al");
    player(enter.add_lookers(), -1, 12, "bo");
    tutorial::Ans_TablePlayerInfo partial;
    partial.set_coin(900);
    tutorial::Ans_Pro_TablePlayerInfoChange change;
    change.set_userid(11);
    // The change travels as a serialized player inside a bytes field, and just the coin is set in
    // it.
    change.set_infos(partial.SerializeAsString());
    tutorial::Ans_Pro_DelTablePlayer del;
    del.set_userid(12);
    // Entering stores 11 and 12, the change merges coin 900 into 11 and moves it to the end, and
    // the leave removes 12. One entry remains, with the new coin and the old nickname.
    ASSERT_TRUE(peer.send(gspeer::frame(200, 0, enter.SerializeAsString()) +
                          gspeer::frame(211, 0, change.SerializeAsString()) +
                          gspeer::frame(212, 0, del.SerializeAsString())));
    ASSERT_TRUE(pumpCalls(4));  // manager and table enter, update, leave
    ASSERT_EQ(server->getPlayers().size(), 1u);
    EXPECT_EQ(server->getPlayers()[0].userid(), 11);
    EXPECT_EQ(server->getPlayers()[0].coin(), 900);
    EXPECT_EQ(server->getPlayers()[0].nickname(), "al");
    PlayerInfo info;
    GameServer::copyPlayerInfo(server->getPlayers()[0], &info);
    EXPECT_EQ(info.coin, 900);
}

TEST_F(Connected, RequestBuildersFrameTheirBodies) {
    PlatUserInfo account;
    // 300 takes a two-byte varint: 300 = 44 + 2 * 128, so the body holds 0xAC (44 with the
    // continuation bit) and then 0x02.
    account.userId = 300;
    // The icon is a number here but goes out as text in PicUrl, nine digits after the length byte
    // 0x09.
    account.icon = 123456789;
    ASSERT_EQ(server->accountLogin(0, account, "pf"), 1);
    ASSERT_EQ(server->reqMatchApply(10), 1);
    ASSERT_EQ(server->reqDelMail({7, 9}, 5), 1);
    ASSERT_EQ(server->reqMailCount(), 1);
    ASSERT_EQ(server->reqEnterTable(2, -1, -1, -1, 4), 1);
    // The five builders above have only gathered their packets; this flushes them together, and
    // they arrive in the order of the calls.
    std::vector<gspeer::Packet> p = sent(5);
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].cmdId, 100);
    EXPECT_EQ(p[0].kind, 1);
    EXPECT_EQ(p[0].bodyFlag, 2);
    // UserID 300, ExpireTime 0, CertStr "", IsNewUser false, NickName "",
    // PicUrl "123456789" in full, Pf "pf", Sex 0, GameID 3, Imei "", Channel "".
    EXPECT_EQ(p[0].body, bytes({0x08, 0xAC, 0x02, 0x10, 0x00, 0x1A, 0x00, 0x20, 0x00, 0x2A, 0x00, 0x32, 0x09, '1',
                                '2', '3', '4', '5', '6', '7', '8', '9', 0x3A, 0x02, 'p', 'f', 0x40, 0x00, 0x48, 0x03,
                                0x52, 0x00, 0x5A, 0x00}));
    EXPECT_EQ(p[1].cmdId, 200001);
    // Field 1 is the game id 3 from the constructor, field 2 the match id 10.
    EXPECT_EQ(p[1].body, bytes({0x08, 0x03, 0x10, 0x0A}));
    EXPECT_EQ(p[2].cmdId, 132);
    // The ids are a repeated field in unpacked form, so each one has its own 0x08 tag. The second
    // argument, 5, does not appear in the body.
    EXPECT_EQ(p[2].body, bytes({0x08, 0x07, 0x08, 0x09}));
    EXPECT_EQ(p[3].cmdId, 130);
    // Flag 1 goes with a request that has no body and 2 with one that has, as in the table of
    // expected requests further down.
    EXPECT_EQ(p[3].bodyFlag, 1);
    EXPECT_EQ(p[3].length, 16u);
    EXPECT_EQ(p[4].cmdId, 200);
    EXPECT_EQ(p[4].param, 2);
}

TEST_F(Connected, TableRequestsCarryTheEnteredTable) {
    Table proxy;
    proxy.setUserId(11);
    proxy.setGameServer(server.get());
    // The proxy takes the place of the recording table and already knows its user and server,
    // since it sends a request of its own as soon as it is told of the table.
    server->setTableEvent(&proxy);

    tutorial::Ans_Pro_OnEnterTable enter = enterTable(6);
    enter.set_senceid(3);
    enter.set_roomid(5);
    player(enter.add_players(), 0, 11, "al");
    ASSERT_TRUE(peer.send(gspeer::frame(200, 0, enter.SerializeAsString())));
    // The proxy records nothing, so one call is all there is to wait for. The table is told before
    // the manager, so the gift request is already waiting to be sent when this returns.
    ASSERT_TRUE(pumpCalls(1));  // the manager's onEnterTable
    // Entering asks for the gift state.
    std::vector<gspeer::Packet> p = sent(1);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].cmdId, 118);
    EXPECT_EQ(p[0].body, bytes({0x08, 0x00}));

    ASSERT_EQ(proxy.reqReady(), 1);
    tutorial::Pro_GameMsg inner;  // any message will do as the payload
    inner.set_gamecmdid(1);
    ASSERT_EQ(proxy.sendGameMessage(4, 1100, &inner), 1);
    ASSERT_EQ(proxy.sendChatMessage("hi"), 1);
    ASSERT_EQ(proxy.reqSitdown(2), 1);
    ASSERT_EQ(proxy.reqChangeTable(-1), 1);
    // Five calls give six packets, because reqReady sends both 208 and 319 with the same body and
    // param.
    p = sent(6);
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[0].cmdId, 208);
    EXPECT_EQ(p[1].cmdId, 319);
    EXPECT_EQ(p[0].body, bytes({0x08, 0x05, 0x10, 0x06}));
    EXPECT_EQ(p[1].body, p[0].body);
    EXPECT_EQ(p[1].param, p[0].param);
    EXPECT_EQ(p[2].cmdId, 302);
    EXPECT_EQ(p[2].param, 4);
    // Room 5 and table 6 come from the enter reply. 1100 = 76 + 8 * 128 gives 0xCC 0x08 in field
    // 3, and field 4 holds the two bytes of the serialized payload, 0x18 0x01.
    EXPECT_EQ(p[2].body, bytes({0x08, 0x05, 0x10, 0x06, 0x18, 0xCC, 0x08, 0x22, 0x02, 0x18, 0x01}));
    EXPECT_EQ(p[3].cmdId, 202);
    EXPECT_EQ(p[3].body, bytes({0x08, 0x05, 0x10, 0x06, 0x1A, 0x02, 'h', 'i'}));
    EXPECT_EQ(p[4].cmdId, 203);
    EXPECT_EQ(p[4].body, bytes({0x08, 0x05, 0x10, 0x06, 0x18, 0x02}));
    EXPECT_EQ(p[5].cmdId, 221);
    // A negative int32 is widened to 64 bits before it is written as a varint, and 64 bits in
    // groups of seven take ten bytes.
    std::string minusOne = bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01});
    // Game id and sence id are both 3 here, so the first two fields look alike. Fields 3 and 4 are
    // both -1, although the caller passed a single -1.
    EXPECT_EQ(p[5].body, bytes({0x08, 0x03, 0x10, 0x03, 0x18}) + minusOne + bytes({0x20}) + minusOne);

    ASSERT_EQ(proxy.reqStandup(), 1);
    ASSERT_EQ(proxy.reqLeaveTable(), 1);
    ASSERT_EQ(proxy.reqTrustee(true), 1);
    ASSERT_EQ(proxy.reqGameTask(), 1);
    ASSERT_EQ(proxy.reqGetTimeGift(), 1);
    ASSERT_EQ(proxy.reqTimeGift(), 1);
    ASSERT_EQ(proxy.reqCardTask(), 1);
    p = sent(7);
    ASSERT_EQ(p.size(), 7u);
    const std::string roomAndTable = bytes({0x08, 0x05, 0x10, 0x06});
    const std::string optionZero = bytes({0x08, 0x00});
    // Rows stand in the order of the seven calls above, since the loop matches them by index.
    // Trustee on adds field 3 with value 1 to the room and table; the last request has no body and
    // so flag 1.
    struct Want {
        int cmdId, bodyFlag;
        std::string body;
    } want[] = {{204, 2, roomAndTable},          {207, 2, roomAndTable}, {217, 2, roomAndTable + bytes({0x18, 0x01})},
                {115, 2, optionZero},            {117, 2, optionZero},   {118, 2, optionZero},
                {123, 1, ""}};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(p[i].cmdId, want[i].cmdId) << i;
        EXPECT_EQ(p[i].param, 0) << i;
        EXPECT_EQ(p[i].bodyFlag, want[i].bodyFlag) << i;
        EXPECT_EQ(p[i].body, want[i].body) << i;
    }
}

TEST_F(Connected, HandEndAndAGiftPayoutAskForTheGiftState) {
    Table proxy;
    proxy.setUserId(11);
    proxy.setGameServer(server.get());
    server->setTableEvent(&proxy);
    tutorial::EmptyBody empty;
    empty.set_option(0);
    tutorial::PlayTimeGiftBagGivingMsg giving;
    giving.set_seconds(60);
    giving.set_givingcoin(10);
    giving.set_nextseconds(120);
    giving.set_nextgiving(20);
    // The loop keeps the braced list alive, so both frames exist for all of its passes.
    for (const std::string& reply :
         {gspeer::frame(305, 0, empty.SerializeAsString()), gspeer::frame(117, 0, giving.SerializeAsString())}) {
        sink.calls.clear();
        ASSERT_TRUE(peer.send(reply));
        ASSERT_TRUE(waitUntil([&] {
            server->parseBufferMessage();
            server->onServerUpdate();
            // An empty queue alone would also be true before the reply arrives, so the wait asks
            // as well for something to send, which the proxy's request supplies. pumpCalls cannot
            // be used, as the proxy's calls are not recorded.
            return server->queuedCount() == 0 && server->getClient()->getSendCount() > 0;
        }));
        std::vector<gspeer::Packet> p = sent(1);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].cmdId, 118);
        EXPECT_EQ(p[0].param, 0);
        EXPECT_EQ(p[0].body, bytes({0x08, 0x00}));
    }
}

// The server's constructor starts connecting, so the test watches the
// dispatch through its sink rather than a subclass.
TEST(ReceivedReplies, EachQueuedMessageIsTheOneThatArrived) {
    gspeer::GsPeer peer;  // never answers: the bytes come in through feed
    ConnectingSink sink;
    // No table sink is set, so what gets recorded are the manager's calls.
    GameServer server(kServerId, 3, "127.0.0.1", peer.port(), false, &sink);
    tutorial::Ans_Pro_OnEnterTable full = enterTable(4);
    player(full.add_players(), 0, 11, "al");
    tutorial::Ans_Pro_OnEnterTable bare = enterTable(5);  // no player of the one before may stay
    tutorial::Ans_Pro_OnEnterTable third = enterTable(6);
    player(third.add_lookers(), -1, 12, "bo");
    std::string stream;
    for (const auto* m : {&full, &bare, &third}) stream += gspeer::frame(200, 0, m->SerializeAsString());
    // feed returns how many bytes it took, and here it has to take all three frames at once,
    // leaving three messages queued side by side.
    ASSERT_EQ(server.getClient()->feed(stream.data(), static_cast<int>(stream.size())),
              static_cast<int>(stream.size()));
    // Two more after the first was delivered (its message is parsed into
    // again): the queued ones stay as they were, nothing of it stays.
    server.onServerUpdate();
    std::string later = gspeer::frame(200, 0, bare.SerializeAsString());
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(server.getClient()->feed(later.data(), static_cast<int>(later.size())),
                  static_cast<int>(later.size()));
    while (server.queuedCount() > 0) server.onServerUpdate();
    // Each record holds the table id, the player count and the looker count. A player left from
    // the first message would turn a (5,0,0) into (5,1,0).
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"onEnterTable(4,1,0)", "onEnterTable(5,0,0)", "onEnterTable(6,0,1)",
                                                    "onEnterTable(5,0,0)", "onEnterTable(5,0,0)"}));
    // The last table entered had nobody at it, and entering replaces the stored list.
    ASSERT_EQ(server.getPlayers().size(), 0u);
}

// Small replies, heartbeats, a large chat and an error, fed in random
// pieces from a scratch buffer that is overwritten after every feed and
// drained now and then: every reply arrives once, in order, with its own
// bytes, however the pieces fall (whole packets split where they lie, a
// tail kept, more than a batch at once) and however the queue wraps.
TEST(ReceivedReplies, FedBytesAreTakenBeforeFeedReturns) {
    gspeer::GsPeer peer;  // never answers: the bytes come in through feed
    ConnectingSink sink;
    RecordingTableSink table;
    GameServer server(kServerId, 3, "127.0.0.1", peer.port(), false, &sink);
    server.setTableEvent(&table);
    tutorial::EmptyBody beat;
    beat.set_option(0);
    tutorial::ErrorMes err;
    err.set_errorcode(-4);
    err.set_errormsg("late");
    std::string stream;
    std::vector<std::string> want;
    for (int i = 0; i < 600; ++i) {
        // Heartbeats go into the stream but not into want, so they must pass without leaving a
        // trace in got.
        if (i % 7 == 3) stream += gspeer::frame(105, 0, beat.SerializeAsString());
        if (i % 97 == 50) {
            stream += gspeer::frame(203, 0, err.SerializeAsString(), 3);
            want.push_back("error");
        }
        if (i % 3 == 0) {
            tutorial::Pro_GameMsg game;
            game.set_gamecmdid(i);
            // Length and letter both follow from i, so bytes taken from another packet show up: i
            // = 27 gives 27 times 'b', and i = 0 an empty field.
            game.set_parambytes(std::string(static_cast<size_t>(i % 40), static_cast<char>('a' + i % 26)));
            stream += gspeer::frame(302, kParam, game.SerializeAsString());
            want.push_back(rec::line("onGameMessage", kParam, "tutorial.Pro_GameMsg", i, game.parambytes()));
        } else {
            tutorial::Ans_Pro_Chat chat;
            chat.set_fromuserid(i);
            chat.set_fromnickname("n");
            // Now and then a message of 1500 bytes, from i = 1 on, so that packets of very
            // different size meet the same piece borders.
            chat.set_msg(i % 50 == 1 ? std::string(1500, 'L') : "m" + std::to_string(i));
            stream += gspeer::frame(202, 0, chat.SerializeAsString());
            want.push_back(rec::line("onPlayerChat", kServerId, i, chat.msg()));
        }
    }
    unsigned seed = 7;
    // A fixed seed gives the same pieces on each run, so a failure can be repeated. The shift
    // drops the low bits, which repeat quickly in this kind of generator.
    auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    GameClient* client = server.getClient();
    std::vector<char> scratch;
    size_t from = 0;
    std::vector<std::string> got;
    auto drain = [&](size_t most) {
        for (size_t k = 0; k < most && server.queuedCount() > 0; ++k) {
            // Relies on one message for each update. An update without a new call, as for a
            // heartbeat, adds nothing to got.
            size_t before = table.calls.size() + sink.calls.size();
            server.onServerUpdate();
            // The error is the one reply here that the manager records. Its calls are cleared at
            // once, so the next round does not take it for a new one.
            if (sink.calls.size() > 0) {
                got.push_back("error");
                sink.calls.clear();
            } else if (table.calls.size() + sink.calls.size() > before) {
                got.push_back(table.calls.back());
            }
        }
    };
    while (from < stream.size()) {
        // About one piece in four is 1 to 30 bytes, which cuts through headers; the others reach
        // up to 9000 bytes and can hold many packets.
        size_t n = std::min(stream.size() - from, static_cast<size_t>(next(4) == 0 ? 1 + next(30) : 1 + next(9000)));
        scratch.assign(stream.begin() + static_cast<long>(from), stream.begin() + static_cast<long>(from + n));
        int taken = client->feed(scratch.data(), static_cast<int>(scratch.size()));
        ASSERT_GT(taken, 0);
        // feed may take less than it was offered. The rest is offered again with the next piece,
        // and the check above makes sure the loop moves on.
        from += static_cast<size_t>(taken);
        // Had feed kept a pointer into scratch, the messages still queued would now read as 0xEE
        // bytes.
        std::fill(scratch.begin(), scratch.end(), '\xee');
        // Between 0 and 39 updates, so the queue sometimes grows and sometimes runs empty.
        drain(next(40));
    }
    // The stream ends on a packet border, so no part of a packet may be left over.
    EXPECT_EQ(client->getRecvCount(), 0);
    // Far more than the 692 packets in the stream (600 replies, 6 errors, 86 heartbeats), so this
    // empties the queue.
    drain(100000);
    EXPECT_EQ(got, want);
}

}  // namespace
