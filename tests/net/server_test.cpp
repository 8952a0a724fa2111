// GameServer and GameServerManager against scripted peers: the reply queue,
// error replies, the send limit, the heartbeat through real sockets, the
// per-frame pump and teardown.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "EmptyBodyProto.pb.h"
#include "Normal.pb.h"
#include "User.pb.h"
#include "core/manager/GameServer.h"
#include "core/manager/GameServerManager.h"
#include "core/net/GameClient.h"
#include "engine/Log.h"
#include "tests/peers/GsPeer.h"

namespace {

using Clock = std::chrono::steady_clock;

// One record type serves all callbacks, so code and text change their meaning with what, and ok
// counts only for "connect".
struct Heard {
    Heard() = default;
    Heard(const std::string& w, int id) : what(w), serverId(id) {}
    std::string what;  // "connect", "close", "error", "reply"
    int serverId = 0;
    bool ok = false;
    int code = 0;      // error code, or the reply's header param
    int cmdId = 0;
    std::string text;  // error text, or the serialised reply
};

// Records the callbacks in order of arrival. They come from connection threads as well as from the
// thread that ticks or pumps, so the list is touched only under the mutex.
class RecordingServerSink : public IGameServerEvent {
public:
    void onConnect(int serverId, bool ok) override {
        Heard h{"connect", serverId};
        h.ok = ok;
        push(h);
        // Runs after push has released the mutex. A hook may therefore block for long or call into
        // the manager while other threads go on recording.
        if (onConnectHook) onConnectHook(serverId, ok);
    }
    void onNetClose(int serverId) override { push(Heard{"close", serverId}); }
    void onError(int serverId, int code, const std::string& msg) override {
        Heard h{"error", serverId};
        h.code = code;
        h.text = msg;
        push(h);
    }
    // The login reply stands for every reply here: it carries the header
    // param and the server id.
    void onLoginRet(int param, int serverId, LoginRet ret) override {
        Heard h{"reply", serverId};
        h.code = param;
        h.cmdId = 100;
        h.text = ret.msg;
        push(h);
        MsgHead head;
        head.cmdId = 100;
        head.param = param;
        if (onReplyHook) onReplyHook(serverId, head);
    }

    // Returns a copy, so the caller can walk it while other threads add records. Two calls may see
    // different lists.
    std::vector<Heard> heard() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_heard;
    }
    // A negative serverId matches every server.
    int count(const std::string& what, int serverId = -1) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        int n = 0;
        for (auto& h : m_heard) n += h.what == what && (serverId < 0 || h.serverId == serverId);
        return n;
    }
    // Counts everything recorded since the last clear(), so an event that came before the call
    // satisfies it at once; waiting for a second connect takes n = 2 or a clear() first. The
    // counting is repeated here because count() would lock the same non-recursive mutex again.
    bool waitFor(const std::string& what, int serverId = -1, int n = 1, int timeoutMs = 5000) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cond.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
            int k = 0;
            for (auto& h : m_heard) k += h.what == what && (serverId < 0 || h.serverId == serverId);
            return k >= n;
        });
    }
    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_heard.clear();
    }

    // Set before the first connection; run on the calling thread.
    std::function<void(int, bool)> onConnectHook;
    // Called from within a delivery, so a hook that adds or removes connections does so while the
    // manager is in the middle of its pump.
    std::function<void(int, const MsgHead&)> onReplyHook;

private:
    void push(const Heard& h) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_heard.push_back(h);
        m_cond.notify_all();
    }
    mutable std::mutex m_mutex;
    std::condition_variable m_cond;
    std::vector<Heard> m_heard;
};

std::string loginReply(int code, const std::string& msg) {
    test::Ans_Login r;
    r.set_ret(code);
    r.set_retmsg(msg);
    return r.SerializeAsString();
}

std::string emptyBody() {
    tutorial::EmptyBody e;
    e.set_option(0);
    return e.SerializeAsString();
}

// Ticks the manager's network side (no network thread) until `done` holds.
bool tickUntil(GameServerManager& mgr, const std::function<bool()>& done, int maxTicks = 400) {
    // Each round is a real network tick and moves the heartbeat on as well. The default of 400
    // rounds takes at least 2 s, and with a silent peer it goes past tick 210, where a new
    // connection's heartbeat gives up.
    for (int i = 0; i < maxTicks; ++i) {
        mgr.loopGameServer();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// One connection to a peer, ticked by the test.
class ServerTest : public ::testing::Test {
protected:
    // The connect report is awaited, checked and then cleared, so each test starts with an empty
    // record and a connection the peer has accepted. No network thread runs; nothing is sent or
    // received until the test ticks.
    void SetUp() override {
        mgr.reset(new GameServerManager);
        mgr->addGameServer(kServer, kGame, "127.0.0.1", peer.port(), true, &sink);
        ASSERT_TRUE(sink.waitFor("connect"));
        ASSERT_TRUE(sink.heard()[0].ok);
        ASSERT_TRUE(peer.acceptClient());
        server = mgr->getGameServer(kServer, kGame);
        ASSERT_NE(nullptr, server);
        sink.clear();
    }
    // Ends the connections while the sink and the peer still exist, because the connections keep a
    // pointer to the sink.
    void TearDown() override { mgr.reset(); }

    // The two ids differ, so a callback that passed the game id as the server id would be noticed.
    static constexpr int kServer = 4;
    static constexpr int kGame = 7;
    gspeer::GsPeer peer;
    RecordingServerSink sink;
    std::unique_ptr<GameServerManager> mgr;
    // Owned by the manager and valid only until the connection is removed or the manager is reset.
    GameServer* server = nullptr;
};

TEST_F(ServerTest, RepliesOnePerFrameInOrderAndHeartbeatRepliesNeverQueued) {
    // Five frames go out in one send, but only the three login replies count: 105 is the
    // heartbeat's own reply and 205 has no prototype.
    ASSERT_TRUE(peer.send(gspeer::frame(100, 1, loginReply(1, "a")) + gspeer::frame(105, 0, emptyBody()) +
                          gspeer::frame(205, 0, "") +  // no reply type: skipped
                          gspeer::frame(100, 2, loginReply(2, "b")) +
                          gspeer::frame(100, 3, loginReply(3, "c"))));
    ASSERT_TRUE(tickUntil(*mgr, [&] { return server->queuedCount() == 3; }));
    for (int frame = 1; frame <= 3; ++frame) {
        mgr->onGameServerUpdate();
        // The count equals the frame number after each call, which shows one delivery per update
        // and not all three in the first.
        ASSERT_EQ(frame, sink.count("reply"));
    }
    // A fourth update finds the queue empty and must deliver nothing, so the record stays at three
    // entries.
    mgr->onGameServerUpdate();
    auto heard = sink.heard();
    ASSERT_EQ(3u, heard.size());
    const char* texts[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(kServer, heard[i].serverId);
        EXPECT_EQ(100, heard[i].cmdId);
        // For a reply, code holds the header param, which was sent as 1, 2 and 3, so this checks
        // both the order and that each param stays with its body.
        EXPECT_EQ(i + 1, heard[i].code);
        EXPECT_EQ(texts[i], heard[i].text);
    }
}

TEST_F(ServerTest, ErrorRepliesReachOnErrorOnly) {
    tutorial::ErrorMes full;
    full.set_errorcode(-3);
    full.set_errormsg("table full");
    tutorial::ErrorMes codeOnly;  // misses the required text
    codeOnly.set_errorcode(-9);
    // All three frames carry 3 as fourth argument, and this decides how they are handled, not the
    // command: 100 would otherwise be a login reply, and 999 is queued as an error although its
    // body is empty.
    ASSERT_TRUE(peer.send(gspeer::frame(203, 0, full.SerializeAsString(), 3) +
                          gspeer::frame(100, 0, codeOnly.SerializePartialAsString(), 3) +
                          gspeer::frame(999, 0, "", 3, 1)));
    ASSERT_TRUE(tickUntil(*mgr, [&] { return server->queuedCount() == 3; }));
    for (int i = 0; i < 3; ++i) mgr->onGameServerUpdate();
    auto heard = sink.heard();
    ASSERT_EQ(3u, heard.size());
    EXPECT_EQ("error", heard[0].what);
    EXPECT_EQ(kServer, heard[0].serverId);
    EXPECT_EQ(-3, heard[0].code);
    EXPECT_EQ("table full", heard[0].text);
    EXPECT_EQ("error", heard[1].what);
    EXPECT_EQ(-9, heard[1].code);
    // The missing text arrives as an empty string and the code is kept, so an incomplete error
    // message is still reported.
    EXPECT_EQ("", heard[1].text);
    EXPECT_EQ("error", heard[2].what);
    EXPECT_EQ(0, sink.count("reply"));
}

TEST_F(ServerTest, SendFramesRequestsAndRefusesWhatCannotFit) {
    // A heartbeat in the send buffer would take room from the request below and spoil the exact
    // size check.
    server->getHeartBeat().setVisible(false);
    // The header takes 16 bytes, so this body has 61,440 - 16 + 1 = 61,425 bytes, one more than
    // fits. The refused request must leave nothing behind, or the one after it would not fit
    // either.
    std::string body(MSG_BUFFER_SIZE - MSG_HEAD_SIZE + 1, 'x');
    EXPECT_EQ(0, server->sendMsg(3, 200, MSG_BODY_PROTO, body));  // 61,441 framed
    body.pop_back();
    EXPECT_EQ(1, server->sendMsg(3, 200, MSG_BODY_PROTO, body));  // 61,440 framed
    EXPECT_EQ(0, server->sendMsg(0, 130, MSG_BODY_EMPTY, ""));    // the buffer is full
    mgr->loopGameServer();
    gspeer::Packet p;
    // Ticks before each read, so a request that does not leave in a single send still gets
    // through. The loop ends with the packet whose cmdId is 200.
    for (int i = 0; i < 50 && p.cmdId != 200; ++i) {
        mgr->loopGameServer();
        ASSERT_TRUE(peer.readPacket(p));
    }
    EXPECT_EQ(static_cast<uint32_t>(MSG_BUFFER_SIZE), p.length);
    EXPECT_EQ(1, p.kind);
    EXPECT_EQ(2, p.bodyFlag);
    EXPECT_EQ(0, p.reserved[0] | p.reserved[1]);
    EXPECT_EQ(3, p.param);
    // Compared inside EXPECT_TRUE so that a failure does not print two bodies of 61,424 bytes.
    EXPECT_TRUE(p.body == body);

    // Accepted again, which shows that sending the large request has freed the buffer.
    EXPECT_EQ(1, server->sendMsg(0, 130, MSG_BODY_EMPTY, ""));
    mgr->loopGameServer();
    ASSERT_TRUE(peer.readPacket(p));
    EXPECT_EQ(130, p.cmdId);
    EXPECT_EQ(16u, p.length);
    EXPECT_EQ(1, p.bodyFlag);
}

TEST_F(ServerTest, HeartbeatTimeOutClosesOnceAndRefusesLaterRequests) {
    int closeTick = 0;
    int beats = 0;
    // The heartbeat counts ticks, not time, so 260 ticks without a pause are enough. Beats fall
    // due every 52 ticks from tick 2 on: 2, 54, 106, 158 and 210.
    for (int tick = 1; tick <= 260; ++tick) {
        mgr->loopGameServer();
        if (closeTick == 0 && sink.count("close") > 0) closeTick = tick;
    }
    gspeer::Packet p;
    // The beats wait in the peer's socket until here; reading stops when no further packet comes,
    // so beats holds all that were sent.
    while (peer.readPacket(p, 200)) {
        EXPECT_EQ(105, p.cmdId);
        EXPECT_EQ(emptyBody(), p.body);
        ++beats;
    }
    // The fifth beat is asked for at tick 210, in the tick that gives up on
    // the connection; it is not sent into the closed socket.
    EXPECT_EQ(4, beats);
    EXPECT_EQ(210, closeTick);
    EXPECT_EQ(1, sink.count("close"));
    EXPECT_EQ(0, server->sendMsg(0, 130, MSG_BODY_EMPTY, ""));  // refused, not thrown away
    EXPECT_TRUE(peer.waitClientClosed());
    peer.closeClient();
    // More ticks after the peer has closed its side too must not produce a second report.
    for (int tick = 0; tick < 20; ++tick) mgr->loopGameServer();
    EXPECT_EQ(1, sink.count("close"));
}

TEST_F(ServerTest, AHeartbeatReplyRestoresTheRetries) {
    int beats = 0;
    for (int tick = 1; tick <= 300; ++tick) {
        mgr->loopGameServer();
        gspeer::Packet p;
        // Lies between the fourth beat at 158 and tick 210, where the unanswered connection would
        // be closed. The loop then runs on to 300 to show that one reply was enough to prevent
        // that.
        if (tick == 160) {
            // Beats 1 to 4 have gone out (ticks 2, 54, 106, 158): answer once.
            while (peer.readPacket(p, 50)) ++beats;
            ASSERT_EQ(4, beats);
            ASSERT_TRUE(peer.send(gspeer::frame(105, 0, emptyBody())));
            // The reply is only noticed when a tick receives it. These ticks come on top of the
            // loop's own.
            ASSERT_TRUE(tickUntil(*mgr, [&] { return server->getHeartBeat().getRetries() == 5; }, 100));
        }
    }
    EXPECT_EQ(0, sink.count("close"));
    // The heartbeat reply is used up on receipt and must not appear among the replies to be
    // dispatched.
    EXPECT_EQ(0u, server->queuedCount());
    EXPECT_EQ(1, server->sendMsg(0, 130, MSG_BODY_EMPTY, ""));
}

TEST_F(ServerTest, PeerCloseReportsOnceAndThenRequestsAreRefused) {
    peer.resetClient();
    ASSERT_TRUE(tickUntil(*mgr, [&] { return sink.count("close") > 0; }));
    for (int tick = 0; tick < 300; ++tick) mgr->loopGameServer();  // the heartbeat stays quiet
    EXPECT_EQ(1, sink.count("close"));
    EXPECT_EQ(kServer, sink.heard()[0].serverId);
    EXPECT_EQ(0, server->sendMsg(0, 130, MSG_BODY_EMPTY, ""));
}

TEST(ServerRegistry, PrototypesCoverTheReplyCommands) {
    // The caller owns the returned message, so each one goes straight into a unique_ptr.
    std::unique_ptr<google::protobuf::MessageLite> normal(GameServer::getMessageLite(203));
    std::unique_ptr<google::protobuf::MessageLite> empty(GameServer::getMessageLite(300));
    std::unique_ptr<google::protobuf::MessageLite> login(GameServer::getMessageLite(100));
    ASSERT_NE(nullptr, normal);
    ASSERT_NE(nullptr, empty);
    ASSERT_NE(nullptr, login);
    EXPECT_EQ("tutorial.Ans_NormalReturn", normal->GetTypeName());
    EXPECT_EQ("tutorial.EmptyBody", empty->GetTypeName());
    EXPECT_EQ("test.Ans_Login", login->GetTypeName());
    // An id without a prototype gives null and not some default message; the receiving side relies
    // on this to skip such replies, as with 205 in the queue test.
    for (int cmd : {0, 205, 217, 221, 320, 100005, 200014}) {
        std::unique_ptr<google::protobuf::MessageLite> none(GameServer::getMessageLite(cmd));
        EXPECT_EQ(nullptr, none) << cmd;
    }
}

// ---- the manager ----

struct Peered {
    gspeer::GsPeer peer;
    int serverId;
    int gameId;
};

TEST(ServerManager, PumpVisitsKeysInOrderOnePerConnectionPerFrame) {
    RecordingServerSink sink;
    GameServerManager mgr;
    // The pairs are chosen so that the two possible orders differ: by server id it would be 1 then
    // 3, by game id it is 3 then 1. The connections are also added in the order 1, 3, so insertion
    // order would fail as well.
    Peered a{{}, 1, 9}, b{{}, 3, 7};
    for (Peered* p : {&a, &b}) {
        mgr.addGameServer(p->serverId, p->gameId, "127.0.0.1", p->peer.port(), true, &sink);
        ASSERT_TRUE(sink.waitFor("connect", p->serverId));
        ASSERT_TRUE(p->peer.acceptClient());
        ASSERT_TRUE(p->peer.send(gspeer::frame(100, 0, loginReply(0, "x")) +
                                 gspeer::frame(100, 1, loginReply(1, "y"))));
    }
    ASSERT_TRUE(tickUntil(mgr, [&] {
        return mgr.getGameServer(1, 9)->queuedCount() == 2 && mgr.getGameServer(3, 7)->queuedCount() == 2;
    }));
    sink.clear();
    mgr.onGameServerUpdate();
    auto heard = sink.heard();
    ASSERT_EQ(2u, heard.size());
    EXPECT_EQ(3, heard[0].serverId);  // game 7 before game 9
    EXPECT_EQ(1, heard[1].serverId);
    mgr.onGameServerUpdate();
    // Two replies from the first update and two from the second: each connection gives one per
    // frame even when it has more waiting.
    EXPECT_EQ(4, sink.count("reply"));
}

TEST(ServerManager, DeliveriesThatAddOrRemoveConnections) {
    RecordingServerSink sink;
    GameServerManager mgr;
    Peered p1{{}, 1, 5}, p2{{}, 2, 5}, p3{{}, 3, 5};
    gspeer::GsPeer late;
    for (Peered* p : {&p1, &p2, &p3}) {
        mgr.addGameServer(p->serverId, p->gameId, "127.0.0.1", p->peer.port(), true, &sink);
        ASSERT_TRUE(sink.waitFor("connect", p->serverId));
        ASSERT_TRUE(p->peer.acceptClient());
        // Each connection has exactly one reply waiting, so a single update would visit all three
        // if nothing were removed on the way.
        ASSERT_TRUE(p->peer.send(gspeer::frame(100, p->serverId, loginReply(0, "r"))));
    }
    ASSERT_TRUE(tickUntil(mgr, [&] {
        for (int id = 1; id <= 3; ++id)
            if (mgr.getGameServer(id, 5)->queuedCount() != 1) return false;
        return true;
    }));
    // Server 2's reply removes server 3 and adds server 4.
    sink.onReplyHook = [&](int serverId, const MsgHead&) {
        // Server 2 is visited second: server 1 has been delivered, server 3 is still to come with
        // its reply queued. The pump must survive losing the entry it would visit next, and
        // gaining another, while it iterates.
        if (serverId != 2) return;
        mgr.delGameServer(3, 5);
        mgr.addGameServer(4, 5, "127.0.0.1", late.port(), true, &sink);
    };
    sink.clear();
    mgr.onGameServerUpdate();
    auto heard = sink.heard();
    std::vector<int> replies;
    for (auto& h : heard)
        if (h.what == "reply") replies.push_back(h.serverId);
    // Server 3's queued reply is dropped with its connection, and the new server 4 has nothing to
    // deliver.
    EXPECT_EQ((std::vector<int>{1, 2}), replies);
    EXPECT_EQ(nullptr, mgr.getGameServer(3, 5));
    EXPECT_NE(nullptr, mgr.getGameServer(4, 5));
    EXPECT_TRUE(p3.peer.waitClientClosed());
    // Removing a connection on purpose is not reported as a close; onNetClose is for connections
    // that end by themselves.
    EXPECT_EQ(0, sink.count("close"));

    // A login keeps only its own connection; the others close quietly.
    sink.onReplyHook = nullptr;
    // Drops servers 1 and 4 and keeps 2, whether or not the connect to server 4 has finished by
    // now.
    mgr.delGameServerExcept(2, 5);
    EXPECT_EQ(1u, mgr.serverCount());
    EXPECT_NE(nullptr, mgr.getGameServer(2, 5));
    EXPECT_TRUE(p1.peer.waitClientClosed());
    for (int i = 0; i < 5; ++i) mgr.loopGameServer();
    EXPECT_EQ(0, sink.count("close"));
}

TEST(ServerManager, AddingTheSameKeyRetargetsTheConnection) {
    RecordingServerSink sink;
    GameServerManager mgr;
    gspeer::GsPeer first, second;
    mgr.addGameServer(2, 1, "127.0.0.1", first.port(), true, &sink);
    ASSERT_TRUE(sink.waitFor("connect"));
    ASSERT_TRUE(first.acceptClient());
    // Kept to show that adding the same key reuses the object, so pointers held by callers stay
    // good.
    GameServer* before = mgr.getGameServer(2, 1);
    ASSERT_TRUE(before->sendMsg(0, 130, MSG_BODY_EMPTY, ""));  // left in the old buffer

    mgr.addGameServer(2, 1, "127.0.0.1", second.port(), true, &sink);
    // The first connect is still in the record, so the second one is awaited with n = 2.
    ASSERT_TRUE(sink.waitFor("connect", 2, 2));
    EXPECT_TRUE(sink.heard()[1].ok);
    EXPECT_EQ(before, mgr.getGameServer(2, 1));
    EXPECT_EQ(1u, mgr.serverCount());
    ASSERT_TRUE(second.acceptClient());
    EXPECT_TRUE(first.waitClientClosed());
    EXPECT_EQ(second.port(), before->getServerInfo().port);

    // If the 130 left over from the first connection were still buffered, the second peer would
    // read it before this 131.
    ASSERT_TRUE(before->sendMsg(0, 131, MSG_BODY_EMPTY, ""));
    mgr.loopGameServer();
    gspeer::Packet p;
    ASSERT_TRUE(second.readPacket(p));
    EXPECT_EQ(131, p.cmdId);  // nothing of the old connection reaches the new one
    EXPECT_EQ(0, sink.count("close"));

    // The prototypes registered with the first connect still serve.
    ASSERT_TRUE(second.send(gspeer::frame(100, 4, loginReply(4, "again"))));
    ASSERT_TRUE(tickUntil(mgr, [&] { return before->queuedCount() == 1; }));
    mgr.onGameServerUpdate();
    EXPECT_EQ(1, sink.count("reply"));
}

TEST(ServerManager, NetworkThreadCarriesALogin) {
    RecordingServerSink sink;
    GameServerManager mgr;
    gspeer::GsPeer peer;
    test::Ans_Login ans;
    ans.set_ret(0);
    ans.set_retmsg("welcome");
    ans.set_time(12345);
    // The script holds its reply back until a command 100 has arrived, so a login reply proves
    // that the request went out first.
    peer.runScript({{gspeer::Step::Expect, 100},
                    {gspeer::Step::Send, 0, gspeer::frame(100, 6, ans.SerializeAsString())}});
    // The login request goes out from the connection thread, as the manager does.
    sink.onConnectHook = [&](int serverId, bool ok) {
        if (!ok) return;
        test::Req_Login req;
        req.set_userid(77);
        mgr.getGameServer(serverId, 3)->sendMsg(6, 100, MSG_BODY_PROTO, req.SerializePartialAsString());
    };
    mgr.addGameServer(8, 3, "127.0.0.1", peer.port(), true, &sink);
    ASSERT_TRUE(mgr.startNetwork());
    EXPECT_TRUE(mgr.startNetwork());  // started once
    ASSERT_TRUE(peer.waitScript());
    auto until = Clock::now() + std::chrono::seconds(5);
    // The network thread only queues the reply; it reaches the sink from this loop, on the test's
    // own thread.
    while (sink.count("reply") == 0 && Clock::now() < until) {
        mgr.onGameServerUpdate();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(1, sink.count("reply"));
    // The record also holds the connect, so the reply is picked out by its kind and not by its
    // position.
    Heard h;
    for (auto& x : sink.heard())
        if (x.what == "reply") h = x;
    EXPECT_EQ(100, h.cmdId);
    EXPECT_EQ(6, h.code);
    EXPECT_EQ("welcome", h.text);
    auto received = peer.received();
    ASSERT_FALSE(received.empty());
    // The param set by the request in the hook must come out at the peer unchanged.
    EXPECT_EQ(6, received.back().param);
}

TEST(ServerManager, HangingConnectBlocksNeitherTickNorPumpNorTeardown) {
    gspeer::BlackHole hole;
    gspeer::GsPeer peer;
    RecordingServerSink sink;
    auto mgr = std::make_unique<GameServerManager>();
    mgr->addGameServer(1, 1, "127.0.0.1", hole.port(), true, &sink);  // hangs for 15 s
    mgr->addGameServer(2, 1, "127.0.0.1", peer.port(), true, &sink);
    // Waits for server 2 alone, since server 1 will not report while its attempt hangs.
    ASSERT_TRUE(sink.waitFor("connect", 2));
    ASSERT_TRUE(peer.acceptClient());
    ASSERT_TRUE(peer.send(gspeer::frame(100, 0, loginReply(0, "z"))));
    ASSERT_TRUE(mgr->startNetwork());

    // The hanging attempt lasts 15 s; anything well below that shows that
    // nobody waited for it, with room for a loaded machine.
    auto start = Clock::now();
    while (sink.count("reply") == 0 && Clock::now() - start < std::chrono::seconds(10)) {
        mgr->onGameServerUpdate();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(1, sink.count("reply"));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    // A request is accepted into the buffer while the connection is still being made, so 1 does
    // not mean that it has been sent.
    EXPECT_EQ(1, mgr->getGameServer(1, 1)->sendMsg(0, 130, MSG_BODY_EMPTY, ""));  // waits for the connect

    start = Clock::now();
    // Teardown has to abort the hanging attempt; waiting for it to end by itself would take up to
    // 15 s and miss the bound below.
    mgr.reset();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(0, sink.count("connect", 1));  // the aborted attempt reports nothing
}

TEST(ServerManager, TeardownWhileTheLoopSleeps) {
    gspeer::GsPeer peer;
    RecordingServerSink sink;
    for (int round = 0; round < 3; ++round) {
        auto mgr = std::make_unique<GameServerManager>();
        mgr->addGameServer(1, 1, "127.0.0.1", peer.port(), true, &sink);
        ASSERT_TRUE(mgr->startNetwork());
        // Sleeps 30, 70 and 110 ms, so that teardown meets the 100 ms tick at different points.
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + 40 * round));
        auto start = Clock::now();
        mgr.reset();
        // The limit is generous against a 100 ms tick, but a loop or connect thread that does not
        // end when told to would exceed it.
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
        // The kernel completed the connect earlier, so the peer can still accept it after the
        // manager is gone and then see it closed. Accepting in each round also keeps the old
        // connection from being taken for the next one.
        ASSERT_TRUE(peer.acceptClient());
        EXPECT_TRUE(peer.waitClientClosed());
        peer.closeClient();
    }
    EXPECT_EQ(0, sink.count("close"));
}

TEST(ServerManager, TeardownWhileAConnectThreadCallsBack) {
    // The failed attempt's report reaches the sink while the manager is being
    // torn down; the sink asks for the next shard and looks connections up.
    gspeer::ClosedPort closed;
    RecordingServerSink sink;
    auto mgr = std::make_unique<GameServerManager>();
    // unique_ptr::reset clears its pointer before it deletes the object, so the hook, which runs
    // during teardown, could not reach the manager through mgr.
    GameServerManager* raw = mgr.get();
    std::atomic<bool> entered{false};
    std::atomic<bool> found{false};
    sink.onConnectHook = [&](int serverId, bool) {
        if (serverId != 1) return;
        entered = true;
        // Waits until teardown has emptied the map (it then waits for us).
        auto until = Clock::now() + std::chrono::seconds(10);
        // getGameServer returning null is the sign that teardown is under way. The time limit ends
        // the wait if that never happens, so the test fails instead of hanging.
        while (raw->getGameServer(1, 1) && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // During teardown this call must neither block nor create a connection: nobody would be
        // left to remove it. The lookup that follows therefore has to find nothing.
        raw->addGameServer(2, 1, "127.0.0.1", closed.port(), true, &sink);
        found = raw->getGameServer(2, 1) != nullptr;
    };
    mgr->addGameServer(1, 1, "127.0.0.1", closed.port(), true, &sink);
    ASSERT_TRUE(mgr->startNetwork());
    auto until = Clock::now() + std::chrono::seconds(10);
    while (!entered && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Makes sure that the callback is already running when the reset begins, otherwise the overlap
    // would not be tested.
    ASSERT_TRUE(entered);
    mgr.reset();  // returns only after the callback is done
    EXPECT_FALSE(found);
    // The refused second connection must not have made an attempt either, or its failure would be
    // reported here.
    EXPECT_EQ(0, sink.count("connect", 2));
}

TEST(ServerManager, RemovingAConnectionWhoseConnectThreadCallsBackDoesNotDeadlock) {
    // The removed connection's connect thread is inside the sink and about to
    // take the servers lock while the main thread removes it from a delivery.
    gspeer::GsPeer peer;
    gspeer::ClosedPort closed;
    int closedPort = closed.port();
    RecordingServerSink sink;
    GameServerManager mgr;
    std::atomic<bool> entered{false};
    sink.onConnectHook = [&](int serverId, bool ok) {
        // Server 1 also reports through this hook when it connects; only the failed attempt of
        // server 2 is of interest.
        if (serverId != 2 || ok) return;
        entered = true;
        // Keeps the callback open for 200 ms, so that the update below removes server 2 while this
        // thread is still in the sink and has not yet asked for the lock.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        mgr.addGameServer(3, 1, "127.0.0.1", closedPort, true, &sink);  // the next shard
    };
    mgr.addGameServer(1, 1, "127.0.0.1", peer.port(), true, &sink);
    ASSERT_TRUE(sink.waitFor("connect", 1));
    ASSERT_TRUE(peer.acceptClient());
    ASSERT_TRUE(peer.send(gspeer::frame(100, 0, loginReply(0, "login"))));
    ASSERT_TRUE(tickUntil(mgr, [&] { return mgr.getGameServer(1, 1)->queuedCount() == 1; }));

    sink.onReplyHook = [&](int serverId, const MsgHead&) {
        // Runs inside the delivery and removes server 2. If the removal held the servers lock
        // while waiting for the connect thread, and that thread waited for the lock in
        // addGameServer, neither could go on.
        if (serverId == 1) mgr.delGameServerExcept(1, 1);
    };
    mgr.addGameServer(2, 1, "127.0.0.1", closedPort, true, &sink);
    auto waitUntil = Clock::now() + std::chrono::seconds(10);
    while (!entered && Clock::now() < waitUntil) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(entered);
    auto start = Clock::now();
    mgr.onGameServerUpdate();
    // The callback takes about 200 ms, so 2 s leaves room even if the removal waits for it, while
    // a deadlock would not return at all.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(nullptr, mgr.getGameServer(2, 1));
}

}  // namespace

TEST_F(ServerTest, HeartbeatFollowsTheConnectionNotALateConnectReport) {
    ASSERT_TRUE(server->getHeartBeat().isVisible());
    // A failed attempt switches the heartbeat off, so no false close follows.
    server->onNetConnect(false);
    EXPECT_FALSE(server->getHeartBeat().isVisible());
    // A success reported for a client that is no longer connected (a replaced
    // attempt) leaves it off.
    server->onClose();
    // The report alone must not decide; the heartbeat is switched on only if the client really is
    // connected at that moment.
    server->onNetConnect(true);
    EXPECT_FALSE(server->getHeartBeat().isVisible());
    // Goes past tick 210, where a heartbeat that was running unanswered would have reported a
    // close.
    for (int tick = 0; tick < 260; ++tick) mgr->loopGameServer();
    EXPECT_EQ(0, sink.count("close"));
}

TEST(ServerConnect, ARequestQueuedBeforeTheConnectGoesOutWithTheFirstTick) {
    gspeer::GsPeer peer;
    peer.holdConnects();
    RecordingServerSink sink;
    GameServerManager mgr;
    mgr.addGameServer(2, 1, "127.0.0.1", peer.port(), true, &sink);
    GameServer* server = mgr.getGameServer(2, 1);
    // No connection exists yet, since the peer holds connects back, but the request is accepted
    // and has to survive the tick that follows.
    ASSERT_EQ(1, server->sendMsg(9, 130, MSG_BODY_EMPTY, ""));
    mgr.loopGameServer();  // nothing to send yet
    peer.releaseConnects();
    ASSERT_TRUE(sink.waitFor("connect"));
    ASSERT_TRUE(sink.heard()[0].ok);
    ASSERT_TRUE(peer.acceptClient());
    // A single tick after the connect must be enough to send what was queued before it.
    mgr.loopGameServer();
    gspeer::Packet p;
    ASSERT_TRUE(peer.readPacket(p, 2000));
    EXPECT_EQ(130, p.cmdId);
    EXPECT_EQ(9, p.param);
}

TEST(ServerConnect, AnAttemptReplacedWhileConnectingStaysSilentWhenItSucceeds) {
    gspeer::GsPeer late, second;
    late.holdConnects();
    RecordingServerSink sink;
    GameServerManager mgr;
    std::atomic<int> logins{0};
    // The login goes out from the connection thread; a network tick follows
    // it at once, so anything a wrongly live connection has queued leaves.
    sink.onConnectHook = [&](int serverId, bool ok) {
        if (!ok) return;
        ++logins;
        // If the replaced attempt came this far, its login would be sent twice, or would go to the
        // wrong peer. The counter and the commands read from the second peer would both show it.
        mgr.getGameServer(serverId, 1)->sendMsg(0, 100, MSG_BODY_EMPTY, "");
        mgr.loopGameServer();
    };
    mgr.addGameServer(2, 1, "127.0.0.1", late.port(), true, &sink);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the first attempt is connecting
    // The same key again: the object stays, but from here on only the second attempt may report or
    // send.
    mgr.addGameServer(2, 1, "127.0.0.1", second.port(), true, &sink);
    ASSERT_EQ(1, mgr.getGameServer(2, 1)->sendMsg(0, 131, MSG_BODY_EMPTY, ""));
    late.releaseConnects();

    ASSERT_TRUE(late.acceptClient(4000));  // the first attempt got through
    EXPECT_TRUE(late.waitClientClosed(2000));
    // The late peer got a connection and then its end, with not a single byte in between, so
    // nothing queued for the second peer leaked to it.
    EXPECT_EQ("", late.readBytes(1, 0));
    ASSERT_TRUE(second.acceptClient());
    ASSERT_TRUE(sink.waitFor("connect"));
    std::vector<int> cmds;
    gspeer::Packet p;
    while (second.readPacket(p, 300)) cmds.push_back(p.cmdId);
    // The request made by the test and then the login from the hook, each exactly once and both on
    // the second connection.
    EXPECT_EQ((std::vector<int>{131, 100}), cmds);
    EXPECT_EQ(1, sink.count("connect"));
    EXPECT_TRUE(sink.heard()[0].ok);
    EXPECT_EQ(1, logins.load());
}

// ---- the reply queue's two forms: small replies as their bodies, large ones as messages

// Small and large replies and error replies in one receive, and a backlog
// of small ones that outgrows the queue's bytes and is drained in part
// between receives: all in order, each with its own text.
TEST_F(ServerTest, SmallLargeAndErrorRepliesKeepTheirOrderAndText) {
    server->getHeartBeat().setVisible(false);
    const std::string large(1500, 'L');
    tutorial::ErrorMes err;
    err.set_errorcode(-4);
    err.set_errormsg("no seat");
    // Mixes the kinds in one send, so that order has to be kept across the change from small to
    // large and back. The two large texts differ in the final "2", which would show one being
    // delivered in place of the other.
    ASSERT_TRUE(peer.send(gspeer::frame(100, 1, loginReply(0, "a")) + gspeer::frame(100, 2, loginReply(0, large)) +
                          gspeer::frame(203, 0, err.SerializeAsString(), 3) +
                          gspeer::frame(100, 3, loginReply(0, "b")) + gspeer::frame(100, 4, loginReply(0, large + "2"))));
    ASSERT_TRUE(tickUntil(*mgr, [&] { return server->queuedCount() == 5; }));
    for (int i = 0; i < 5; ++i) mgr->onGameServerUpdate();
    auto heard = sink.heard();
    ASSERT_EQ(5u, heard.size());
    EXPECT_EQ("a", heard[0].text);
    EXPECT_EQ(1, heard[0].code);
    EXPECT_EQ(large, heard[1].text);
    EXPECT_EQ("error", heard[2].what);
    EXPECT_EQ("no seat", heard[2].text);
    EXPECT_EQ("b", heard[3].text);
    EXPECT_EQ(3, heard[3].code);
    EXPECT_EQ(large + "2", heard[4].text);
    sink.clear();

    // Makes one frame for each number from from up to but not including to. The number is both
    // param and text, so a body that ended up with another reply's header is noticed.
    auto burst = [&](int from, int to) {
        std::string s;
        for (int i = from; i < to; ++i) s += gspeer::frame(100, i, loginReply(0, "reply number " + std::to_string(i) + std::string(30, '.')));
        return s;
    };
    ASSERT_TRUE(peer.send(burst(0, 150)));
    ASSERT_TRUE(tickUntil(*mgr, [&] { return server->queuedCount() == 150; }));
    // Takes 100 of the 150 and leaves 50. The next 150 are then added behind a partly drained
    // queue, which gives the 200 awaited below.
    for (int i = 0; i < 100; ++i) mgr->onGameServerUpdate();
    ASSERT_TRUE(peer.send(burst(150, 300)));
    ASSERT_TRUE(tickUntil(*mgr, [&] { return server->queuedCount() == 200; }));
    for (int i = 0; i < 200; ++i) mgr->onGameServerUpdate();
    heard = sink.heard();
    ASSERT_EQ(300u, heard.size());
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(i, heard[static_cast<size_t>(i)].code);
        EXPECT_EQ("reply number " + std::to_string(i) + std::string(30, '.'), heard[static_cast<size_t>(i)].text);
    }
}

// Replies of a second attempt on the same connection, small and large, are
// dispatched as that attempt's, also once the first attempt's replies have
// been kept for reuse.
TEST_F(ServerTest, ASecondAttemptsRepliesAreDispatchedAsItsOwn) {
    std::vector<unsigned> attempts;
    // Read during the delivery, because dispatchAttempt() tells which attempt the reply being
    // delivered belongs to.
    sink.onReplyHook = [&](int, const MsgHead&) { attempts.push_back(server->dispatchAttempt()); };
    const std::string large(1500, 'L');
    auto replies = [&] {
        return gspeer::frame(100, 1, loginReply(0, "small")) + gspeer::frame(100, 2, loginReply(0, large));
    };
    ASSERT_TRUE(peer.send(replies()));
    ASSERT_TRUE(tickUntil(*mgr, [&] { return server->queuedCount() == 2; }));
    // Three updates for two replies; the extra one runs on the empty queue before the second
    // attempt starts.
    for (int i = 0; i < 3; ++i) mgr->onGameServerUpdate();
    const unsigned first = server->connectAttempt();

    gspeer::GsPeer second;
    // The key is the same, so server stays valid and only its attempt number moves on.
    mgr->addGameServer(kServer, kGame, "127.0.0.1", second.port(), true, &sink);
    ASSERT_TRUE(sink.waitFor("connect"));
    ASSERT_TRUE(second.acceptClient());
    ASSERT_TRUE(second.send(replies()));
    ASSERT_TRUE(tickUntil(*mgr, [&] { return server->queuedCount() == 2; }));
    for (int i = 0; i < 3; ++i) mgr->onGameServerUpdate();
    // Two replies per attempt, and the number rises by exactly one with the new connect. A reused
    // reply that kept its old number would show up as first in the second half.
    EXPECT_EQ((std::vector<unsigned>{first, first, first + 1, first + 1}), attempts);
}

// Small replies are checked on the receiving side, not parsed there: a body
// that a strict parse refuses is still logged as a decode error there, with
// the same text, and never queued; one the check leaves open (a message
// given in two halves that merge) is parsed and queued.
TEST_F(ServerTest, SmallRepliesThatAStrictParseRefusesAreDecodeErrorsWhenReceived) {
    server->getHeartBeat().setVisible(false);
    std::mutex logMutex;
    std::vector<std::string> lines;
    // Puts the previous log sink back on every way out, a failed ASSERT included. Declared after
    // lines and logMutex, it is destroyed before them, so the lambda is no longer installed when
    // they go.
    struct Restore {
        eng::LogSink previous;
        ~Restore() { eng::setLogSink(previous); }
    } restore{eng::setLogSink([&](eng::LogPriority, const std::string& line) {
        std::lock_guard<std::mutex> lock(logMutex);
        lines.push_back(line);
    })};
    auto decodeErrors = [&](int cmdId) {
        std::lock_guard<std::mutex> lock(logMutex);
        int n = 0;
        for (const auto& l : lines) n += l.find("decode message error:" + std::to_string(cmdId)) != std::string::npos;
        return n;
    };
    // The length is given because the text contains a zero byte, at which the constructor would
    // otherwise stop.
    const std::string ret = std::string("\x08\x00", 2);  // Ret = 0
    // A user-info reply whose base info comes in two halves.
    std::string halves;
    // Builds a protobuf varint field: the number shifted by three is the tag with wire type 0.
    // Field 4 with value 2 becomes the bytes 0x20 0x02. One byte each is enough only for numbers
    // up to 15 and values below 128.
    auto field = [](int number, int value) { return std::string{static_cast<char>(number << 3), static_cast<char>(value)}; };
    const std::string firstHalf = field(1, 1) + std::string("\x12\x01n\x1a\x01p", 6);
    const std::string secondHalf = field(4, 2) + field(5, 3) + field(6, 4) + field(7, 5);
    std::string gameInfo;
    for (int n = 1; n <= 10; ++n) gameInfo += field(n, n);
    for (const std::string* half : {&firstHalf, &secondHalf})
        halves += std::string{'\x0a', static_cast<char>(half->size())} + *half;
    halves += std::string{'\x12', static_cast<char>(gameInfo.size())} + gameInfo;
    ASSERT_TRUE(peer.send(gspeer::frame(100, 1, std::string("\xff\xff\xff", 3)) +  // malformed
                          gspeer::frame(100, 2, ret) +                               // RetMsg missing
                          gspeer::frame(100, 3, ret + std::string("\x10\x05", 2)) +  // RetMsg as a number
                          gspeer::frame(100, 4, loginReply(0, "good")) +
                          gspeer::frame(102, 6, halves) +
                          gspeer::frame(100, 5, ret + std::string("\x12\x02ok\x1b\x08\x01\x1c", 8))));  // an unknown group
    // Of the six frames, the ones with params 4, 6 and 5 pass the check and are queued in that
    // order.
    ASSERT_TRUE(tickUntil(*mgr, [&] { return server->queuedCount() == 3; }));
    mgr->loopGameServer();
    // Counted before the first update, so the three errors can only come from the receiving side.
    EXPECT_EQ(3, decodeErrors(100));  // before any dispatch
    EXPECT_EQ(0, decodeErrors(102));
    EXPECT_EQ(3u, server->queuedCount());
    for (int i = 0; i < 4; ++i) mgr->onGameServerUpdate();
    auto heard = sink.heard();
    // Three replies were queued but two are recorded: this sink does not record the user-info
    // reply, only the login replies.
    ASSERT_EQ(2u, heard.size());
    EXPECT_EQ("good", heard[0].text);
    EXPECT_EQ(4, heard[0].code);
    EXPECT_EQ("ok", heard[1].text);
    EXPECT_EQ(5, heard[1].code);
}
