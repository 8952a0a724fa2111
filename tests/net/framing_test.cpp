// Header encoding, the heartbeat schedule, and the socket client against the
// scripted peer on loopback.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Normal.pb.h"
#include "core/net/GameClient.h"
#include "core/net/HeartBeat.h"
#include "core/net/MsgHead.h"
#include "core/net/TcpSocket.h"
#include "tests/net/NetSink.h"
#include "tests/peers/GsPeer.h"

namespace {

// Both fields are set because the message has required ones: an empty body for command 101 does
// not parse.
std::string normalReturn(int code, const std::string& msg) {
    tutorial::Ans_NormalReturn r;
    r.set_retcode(code);
    r.set_retmsg(msg);
    return r.SerializeAsString();
}

TEST(MsgHead, EncodesBigEndianAndCopiesReservedBytes) {
    MsgHead h;
    h.length = 0x01020304;
    h.kind = 3;
    h.bodyFlag = 2;
    h.reserved[0] = 0xAB;
    h.reserved[1] = 0xCD;
    h.cmdId = 200001;
    h.param = -2;
    char out[16];
    ASSERT_EQ(1, h.encodeHead(out));
    std::string expected = gspeer::header(0x01020304, 200001, -2, 3, 2);
    // The peer's header helper is given no reserved bytes, so they are put in at offsets 6 and 7
    // by hand.
    expected[6] = static_cast<char>(0xAB);
    expected[7] = static_cast<char>(0xCD);
    EXPECT_EQ(expected, std::string(out, 16));

    MsgHead back;
    ASSERT_EQ(1, back.decodeHead(out));
    EXPECT_EQ(0x01020304u, back.length);
    EXPECT_EQ(3, back.kind);
    EXPECT_EQ(2, back.bodyFlag);
    EXPECT_EQ(0xAB, back.reserved[0]);
    EXPECT_EQ(0xCD, back.reserved[1]);
    EXPECT_EQ(200001, back.cmdId);
    EXPECT_EQ(-2, back.param);

    EXPECT_EQ(0, h.encodeHead(nullptr));
    EXPECT_EQ(0, back.decodeHead(nullptr));
}

// ---- heartbeat ----

// Ticks after a reset at which beats and the close happen.
std::vector<std::pair<int, std::string>> runBeats(int ticks, int replyAtTick) {
    RecordingNetSink sink;
    HeartBeat hb(&sink);
    hb.resetTimeOutCount();
    std::vector<std::pair<int, std::string>> seen;
    for (int t = 1; t <= ticks; ++t) {
        // Events past this index belong to tick t. A reply is handed over before the tick's
        // onLoop, and a replyAtTick of -1 matches no tick.
        size_t before = sink.events().size();
        if (t == replyAtTick) hb.onRecvAlive();
        hb.onLoop();
        auto ev = sink.events();
        for (size_t i = before; i < ev.size(); ++i) seen.emplace_back(t, ev[i].what);
    }
    return seen;
}

TEST(HeartBeat, BeatsEvery52TicksAndClosesOnTheFifthUnanswered) {
    // The first beat comes on tick 2 and the next ones 52 ticks apart: the fifth falls on 2 + 4 *
    // 52 = 210, where the close follows it in the same tick.
    std::vector<std::pair<int, std::string>> expected = {
        {2, "beat"}, {54, "beat"}, {106, "beat"}, {158, "beat"}, {210, "beat"}, {210, "close"}};
    EXPECT_EQ(expected, runBeats(400, -1));  // the close comes once; nothing after it
}

TEST(HeartBeat, AReplyRestoresAllFiveRetries) {
    // The reply lands after the fourth beat at 158 and leaves the schedule alone. The beat at 210
    // is then the first of five unanswered ones, so the close moves to 210 + 4 * 52 = 418.
    auto seen = runBeats(420, 200);
    std::vector<std::pair<int, std::string>> expected = {
        {2, "beat"},   {54, "beat"},  {106, "beat"}, {158, "beat"}, {210, "beat"},
        {262, "beat"}, {314, "beat"}, {366, "beat"}, {418, "beat"}, {418, "close"}};
    EXPECT_EQ(expected, seen);
}

TEST(HeartBeat, DisabledDoesNotCountOrReport) {
    RecordingNetSink sink;
    HeartBeat hb(&sink);
    hb.resetTimeOutCount();
    hb.setVisible(false);
    for (int t = 0; t < 500; ++t) hb.onLoop();
    EXPECT_TRUE(sink.events().empty());
    hb.setVisible(true);
    hb.onLoop();
    hb.onLoop();
    EXPECT_EQ(1, sink.count("beat"));  // the counter stood still at the reset value
}

// ---- the socket client ----

class ClientTest : public ::testing::Test {
protected:
    // Leaves a connected client, an accepted peer and an empty sink, so the tests count from zero.
    // The connect result arrives without a recvMessage call, so it comes from another thread and
    // has to be waited for.
    void SetUp() override {
        client.reset(new GameClient("127.0.0.1", peer.port(), 5, &sink));
        client->registerMessage(101, new tutorial::Ans_NormalReturn);
        ASSERT_TRUE(client->onConnect());
        ASSERT_TRUE(sink.waitFor("connect"));
        ASSERT_TRUE(sink.events()[0].ok);
        ASSERT_TRUE(peer.acceptClient());
        sink.clear();
    }
    void TearDown() override { client.reset(); }

    // Ticks the receive side until `what` has happened n times (bounded).
    bool tickUntil(const std::string& what, int n = 1) {
        for (int i = 0; i < 300; ++i) {
            client->recvMessage();
            if (sink.count(what) >= n) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // A few ticks with time for bytes in flight to land.
    void settle(int ticks = 10) {
        for (int i = 0; i < ticks; ++i) {
            client->recvMessage();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    gspeer::GsPeer peer;
    RecordingNetSink sink;
    std::unique_ptr<GameClient> client;
};

TEST_F(ClientTest, TwoAndAHalfPacketsInOneWrite) {
    std::string a = gspeer::frame(101, 1, normalReturn(1, "one"));
    std::string b = gspeer::frame(101, 2, normalReturn(2, "two"));
    std::string c = gspeer::frame(101, 3, normalReturn(3, "three"));
    // Ten bytes of the third packet are less than the 16-byte header, so they must stay buffered
    // and deliver nothing.
    ASSERT_TRUE(peer.send(a + b + c.substr(0, 10)));
    ASSERT_TRUE(tickUntil("msg", 2));
    settle();
    EXPECT_EQ(2, sink.count("msg"));
    EXPECT_EQ(10, client->getRecvCount());
    ASSERT_TRUE(peer.send(c.substr(10)));
    ASSERT_TRUE(tickUntil("msg", 3));
    auto ev = sink.events();
    ASSERT_EQ(3u, ev.size());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(i + 1, ev[i].head.param);
    tutorial::Ans_NormalReturn last;
    ASSERT_TRUE(last.ParseFromString(ev[2].body));
    EXPECT_EQ("three", last.retmsg());
    EXPECT_EQ(0, client->getRecvCount());
}

TEST_F(ClientTest, OneByteAtATimeAndAHeaderAlone) {
    std::string p = gspeer::frame(101, 9, normalReturn(0, "slow"));
    ASSERT_TRUE(peer.sendSlowly(p.substr(0, 16), 0));
    for (int i = 0; i < 400 && client->getRecvCount() < 16; ++i) settle(1);
    EXPECT_EQ(16, client->getRecvCount());
    settle();
    EXPECT_EQ(0, sink.count("msg"));  // the header alone delivers nothing
    EXPECT_EQ(16, client->getRecvCount());
    for (size_t i = 16; i < p.size(); ++i) {
        ASSERT_TRUE(peer.send(p.substr(i, 1)));
        client->recvMessage();
    }
    ASSERT_TRUE(tickUntil("msg"));
    EXPECT_EQ(1, sink.count("msg"));
    EXPECT_EQ(9, sink.events()[0].head.param);
}

TEST_F(ClientTest, ErrorUnknownAndUnparsableBodiesDoNotStopTheStream) {
    tutorial::ErrorMes err;
    err.set_errorcode(-7);
    err.set_errormsg("no seat");
    std::string errBody = err.SerializeAsString();
    std::string stream = gspeer::frame(200, 4, errBody, 3) +             // kind 3, no prototype used
                         gspeer::frame(205, 0, normalReturn(0, "x")) +  // no prototype: skipped
                         gspeer::frame(101, 0, std::string("\xff\xff\xff", 3)) +  // does not parse
                         gspeer::frame(101, 0, std::string()) +         // misses required fields
                         gspeer::frame(101, 5, normalReturn(5, "after"));
    ASSERT_TRUE(peer.send(stream));
    ASSERT_TRUE(tickUntil("msg"));
    auto ev = sink.events();
    // Five packets give four events: the one for 205, which has no prototype, leaves no trace. A
    // body that fails costs its own packet alone, because the length still tells where the next
    // one starts.
    ASSERT_EQ(4u, ev.size());
    EXPECT_EQ("error", ev[0].what);
    EXPECT_EQ(200, ev[0].head.cmdId);
    EXPECT_EQ(3, ev[0].head.kind);
    EXPECT_EQ(errBody, ev[0].body);
    EXPECT_EQ("decode", ev[1].what);
    EXPECT_EQ("decode", ev[2].what);
    EXPECT_EQ("msg", ev[3].what);
    EXPECT_EQ(5, ev[3].head.param);
}

TEST_F(ClientTest, FramingErrorsCloseOnce) {
    // 0 and 15 are shorter than the header, which the length includes; 70000 and 61441 are more
    // than the receive buffer can hold.
    for (uint32_t len : {0u, 15u, 70000u, 61441u}) {
        SCOPED_TRACE(len);
        // The first round uses the connection from SetUp; later rounds find it closed by the one
        // before and connect again with the same client.
        if (!client->isConnected()) {
            sink.clear();
            ASSERT_TRUE(client->onConnect());
            ASSERT_TRUE(sink.waitFor("connect"));
            ASSERT_TRUE(peer.acceptClient());
            sink.clear();
        }
        std::string bytes = gspeer::frame(101, 1, normalReturn(1, "before")) + gspeer::header(len, 101);
        ASSERT_TRUE(peer.send(bytes));
        ASSERT_TRUE(tickUntil("close"));
        settle();
        EXPECT_EQ(1, sink.count("msg"));
        EXPECT_EQ(1, sink.count("close"));
        EXPECT_FALSE(client->isConnected());
        EXPECT_EQ(0, client->getRecvCount());
        EXPECT_TRUE(peer.waitClientClosed());
        EXPECT_EQ(-1, client->sendMsg("x", 1));
    }
}

// Packets of every awkward size, cut at random points and written from a
// thread of the peer's own: each is delivered once, in order, byte for byte,
// however the receive buffer is filled and compacted.
TEST_F(ClientTest, RandomlyCutStreamArrivesIntact) {
    // Sizes at which an edge is hit: nothing but a header, bodies around the header's 16 bytes,
    // and totals around 30720 and up to 61440, since 61424 + 16 = 61440 and one byte more is
    // refused in FramingErrorsCloseOnce.
    const int bodySizes[] = {0, 1, 15, 16, 17, 30703, 30704, 30720, 61423, 61424};
    // A fixed seed and unsigned wrap-around make the stream the same on each run, so a failure can
    // be repeated. The low 8 bits are dropped because in such a generator they repeat after short
    // periods.
    unsigned seed = 12345;
    auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    std::vector<std::string> bodies;
    std::string stream;
    for (int i = 0; i < 120; ++i) {
        size_t len = next(3) == 0 ? next(MSG_BUFFER_SIZE - 15) : bodySizes[next(10)];
        std::string body(len, '\0');
        for (size_t k = 0; k < len; ++k) body[k] = static_cast<char>(next(256));
        // Kind 3 hands the raw body over, so every byte can be checked.
        stream += gspeer::frame(i, i, body, 3);
        // The last index is 119 = 17 * 7, so a skipped packet also ends the stream.
        if (i % 7 == 0) stream += gspeer::frame(205, 0, std::string(next(2000), 's'));  // skipped
        bodies.push_back(body);
    }
    std::vector<size_t> cuts;
    for (size_t at = 0; at < stream.size();) {
        // About a quarter of the pieces are 1 to 20 bytes, which can split a header; the others go
        // up to 70000, more than one buffer. The final cut is clipped to the end of the stream.
        size_t n = next(4) == 0 ? 1 + next(20) : 1 + next(70000);
        at += n;
        cuts.push_back(std::min(at, stream.size()));
    }
    std::atomic<bool> sent{true};
    std::thread writer([&] {
        size_t from = 0;
        for (size_t to : cuts) {
            if (!peer.send(stream.substr(from, to - from))) sent = false;
            from = to;
        }
    });
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The client has to keep reading while the writer sends, or full socket buffers could hold the
    // writer up. It sleeps when a tick returned 0, and the deadline keeps a lost packet from
    // looping forever.
    while (sink.count("error") < 120 && std::chrono::steady_clock::now() < until) {
        if (client->recvMessage() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    writer.join();
    EXPECT_TRUE(sent);
    // The stream ends with a skipped packet, which may still be arriving.
    while (client->getRecvCount() != 0 && std::chrono::steady_clock::now() < until) {
        if (client->recvMessage() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    auto ev = sink.events();
    ASSERT_EQ(120u, ev.size());
    for (int i = 0; i < 120; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ("error", ev[i].what);
        EXPECT_EQ(i, ev[i].head.cmdId);
        EXPECT_EQ(bodies[i].size() + 16, ev[i].head.length);
        EXPECT_TRUE(bodies[i] == ev[i].body);
    }
    EXPECT_EQ(0, client->getRecvCount());
    EXPECT_TRUE(client->isConnected());
}

TEST_F(ClientTest, ALengthOfExactlyTheBufferIsAccepted) {
    std::string body(MSG_BUFFER_SIZE - 16, 'z');
    // Header and body together make MSG_BUFFER_SIZE. The big packet is skipped for want of a
    // prototype, so the small one behind it proves that it was consumed to the byte.
    ASSERT_TRUE(peer.send(gspeer::frame(205, 0, body) + gspeer::frame(101, 3, normalReturn(3, "ok"))));
    ASSERT_TRUE(tickUntil("msg"));
    EXPECT_EQ(0, sink.count("close"));
    EXPECT_TRUE(client->isConnected());
}

TEST_F(ClientTest, PeerCloseAndResetReportOnce) {
    // First an abrupt reset, then, on a new connection, an orderly close: both have to end in a
    // single report, and the ticks in settle() would bring out a second one.
    peer.resetClient();
    ASSERT_TRUE(tickUntil("close"));
    settle();
    EXPECT_EQ(1, sink.count("close"));
    EXPECT_EQ(0, client->getState());
    EXPECT_EQ(0, client->close(false));  // already closed: nothing
    EXPECT_EQ(1, sink.count("close"));

    sink.clear();
    ASSERT_TRUE(client->onConnect());
    ASSERT_TRUE(sink.waitFor("connect"));
    ASSERT_TRUE(peer.acceptClient());
    peer.closeClient();
    ASSERT_TRUE(tickUntil("close"));
    settle();
    EXPECT_EQ(1, sink.count("close"));
}

TEST_F(ClientTest, CloseQuietReportsNothingAndLoudReportsOnce) {
    client->close(true);
    EXPECT_EQ(0, sink.count("close"));
    EXPECT_FALSE(client->isConnected());
    EXPECT_TRUE(peer.waitClientClosed());

    ASSERT_TRUE(client->onConnect());
    // The peer does not accept this time; the connect still succeeds because the system finishes
    // the handshake for a listening socket.
    ASSERT_TRUE(sink.waitFor("connect"));
    client->close(false);
    client->close(false);
    EXPECT_EQ(1, sink.count("close"));
}

TEST_F(ClientTest, SendLimitIsTheBufferSize) {
    std::string big(MSG_BUFFER_SIZE, 'a');
    // Nothing is flushed here, so the bytes pile up in the send buffer. A send that does not fit
    // whole is refused and stores nothing: with MSG_BUFFER_SIZE - 1 queued, 2 bytes fail and 1
    // still goes in.
    EXPECT_EQ(-1, client->sendMsg(big.data(), MSG_BUFFER_SIZE + 1));
    EXPECT_EQ(0, client->getSendCount());
    EXPECT_EQ(MSG_BUFFER_SIZE - 1, client->sendMsg(big.data(), MSG_BUFFER_SIZE - 1));
    EXPECT_EQ(-1, client->sendMsg(big.data(), 2));
    EXPECT_EQ(1, client->sendMsg(big.data(), 1));
    EXPECT_EQ(MSG_BUFFER_SIZE, client->getSendCount());
    EXPECT_EQ(-1, client->sendMsg(big.data(), 1));
}

TEST_F(ClientTest, PartialSendsKeepOnlyTheTail) {
    // A peer that does not read: the client's sends fill the socket, and
    // whatever is sent must arrive exactly once and in order.
    std::string expected;
    int partial = 0;
    uint32_t seq = 0;
    for (int round = 0; round < 400 && partial == 0; ++round) {
        for (;;) {
            std::string body(1000, static_cast<char>('a' + seq % 26));
            // The sequence number in the first four bytes makes the packets differ, so a lost,
            // repeated or swapped one shows in the comparison.
            std::memcpy(&body[0], &seq, sizeof(seq));
            std::string pkt = gspeer::frame(7, static_cast<int>(seq), body);
            // A refused packet is not added to expected and seq stays, so the next round builds
            // the same one again.
            if (client->sendMsg(pkt.data(), static_cast<int>(pkt.size())) < 0) break;
            expected += pkt;
            ++seq;
        }
        int before = client->getSendCount();
        // sendMessage returns how many bytes the socket took. Less than before means that it
        // filled, and the rest is the tail that must still be queued.
        int sent = client->sendMessage();
        ASSERT_GE(sent, 0);
        if (sent < before) partial = before - sent;
    }
    ASSERT_GT(partial, 0) << "the socket never filled";
    EXPECT_EQ(partial, client->getSendCount());
    // Drain: the peer reads while the client keeps flushing.
    std::string got;
    for (int i = 0; i < 2000 && got.size() < expected.size(); ++i) {
        client->sendMessage();
        got += peer.readBytes(std::min<size_t>(65536, expected.size() - got.size()), 20);
    }
    ASSERT_EQ(expected.size(), got.size());
    EXPECT_TRUE(expected == got);
    EXPECT_EQ(0, client->getSendCount());
}

TEST_F(ClientTest, SendingIntoAResetConnectionDoesNotRaiseSigpipe) {
    peer.resetClient();
    // Gives the reset time to reach the client, so that the sends below meet a dead connection.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::string pkt = gspeer::frame(7, 0, std::string(100, 'q'));
    for (int i = 0; i < 5; ++i) {
        client->sendMsg(pkt.data(), static_cast<int>(pkt.size()));
        client->sendMessage();  // the process would die here on SIGPIPE
    }
    ASSERT_TRUE(tickUntil("close"));
    EXPECT_EQ(-1, client->sendMsg(pkt.data(), static_cast<int>(pkt.size())));
    EXPECT_EQ(-1, client->sendMessage());
}

// ---- connect attempts ----

TEST(ClientConnect, FailuresReportFalse) {
    gspeer::ClosedPort closed;  // refused, and not free for anyone to take
    int closedPort = closed.port();
    struct Case {
        std::string host;
        int port;
    } cases[] = {{"127.0.0.1", closedPort}, {"no-such-host.invalid", 80}, {"127.0.0.1", 0}};
    // Three ways to fail: a refused port, a name under .invalid, which is reserved never to
    // resolve, and port 0, which cannot be connected to. Starting succeeds in each case; the
    // failure comes through the sink.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        RecordingNetSink sink;
        GameClient client(c.host, c.port, 2, &sink);
        ASSERT_TRUE(client.onConnect());
        ASSERT_TRUE(sink.waitFor("connect", 1, 10000));
        EXPECT_FALSE(sink.events()[0].ok);
        EXPECT_FALSE(client.isConnected());
        EXPECT_EQ(-1, client.sendMsg("x", 1));  // broken and not reconnecting
    }
}

TEST(ClientConnect, HangingConnectTimesOutAndTeardownDoesNotWait) {
    gspeer::BlackHole hole;
    {
        RecordingNetSink sink;
        GameClient client("127.0.0.1", hole.port(), 1, &sink);
        ASSERT_TRUE(client.onConnect());
        EXPECT_TRUE(client.isConnecting());
        EXPECT_EQ(5, client.sendMsg("hello", 5));  // waits for the connect
        EXPECT_EQ(0, client.recvMessage());        // the tick skips it meanwhile
        EXPECT_EQ(-1, client.sendMessage());
        ASSERT_TRUE(sink.waitFor("connect", 1, 5000));
        EXPECT_FALSE(sink.events()[0].ok);
    }
    // Declared outside the block, as the client's destructor runs at its end and the sink must
    // still be there.
    RecordingNetSink sink;
    auto start = std::chrono::steady_clock::now();
    {
        GameClient client("127.0.0.1", hole.port(), 15, &sink);
        ASSERT_TRUE(client.onConnect());
        // Lets the attempt get under way, so the client is destroyed in the middle of it. A
        // teardown that waited for the time-out of 15 would break the 2 s limit.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(2));
}

// A name lookup held until the test lets it go (at most 10 s).
std::atomic<bool> g_lookupHeld{false};
// Counted on the thread that runs the lookup and read by the test, hence atomic. Being globals,
// they stay valid for a lookup that outlives its client.
std::atomic<int> g_lookupsBegun{0};
std::atomic<int> g_lookupsDone{0};

bool testLookup(const std::string&, uint32_t* addr) {
    ++g_lookupsBegun;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (g_lookupHeld.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    *addr = htonl(INADDR_LOOPBACK);
    ++g_lookupsDone;
    return true;
}

bool waitCount(const std::atomic<int>& n, int want) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (n.load() < want && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return n.load() >= want;
}

TEST(ClientConnect, HostNameLookupNeitherHoldsUpTeardownNorOutlastsTheTimeOut) {
    TcpSocket::setNameLookup(&testLookup);
    gspeer::GsPeer peer;
    {
        RecordingNetSink sink;
        GameClient client("gs.test", peer.port(), 2, &sink);  // looked up at once
        ASSERT_TRUE(client.onConnect());
        ASSERT_TRUE(sink.waitFor("connect"));
        EXPECT_TRUE(sink.events()[0].ok);
        EXPECT_TRUE(peer.acceptClient());
    }
    g_lookupHeld = true;
    // Lookups are counted from here: the timed-out client and the one after it begin one each,
    // hence begun + 2.
    int begun = g_lookupsBegun.load();
    auto start = std::chrono::steady_clock::now();
    {
        RecordingNetSink sink;
        GameClient client("gs.test", peer.port(), 1, &sink);
        ASSERT_TRUE(client.onConnect());
        ASSERT_TRUE(sink.waitFor("connect", 1, 5000));
        EXPECT_FALSE(sink.events()[0].ok);
    }
    // The lookup can be held for 10 s, so ending below 4 s shows that neither the time-out of 1
    // nor the destructor waited for it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    {
        GameClient client("gs.test", peer.port(), 15, nullptr);
        ASSERT_TRUE(client.onConnect());
        // The client must be destroyed while its lookup is held, so wait until that lookup has
        // really begun.
        ASSERT_TRUE(waitCount(g_lookupsBegun, begun + 2));
        start = std::chrono::steady_clock::now();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    g_lookupHeld = false;
    // Both held lookups must have returned before the hook is taken away and the test ends.
    EXPECT_TRUE(waitCount(g_lookupsDone, begun + 2));
    TcpSocket::setNameLookup(nullptr);
}

}  // namespace
