// The network thread with its own loop: replies and requests move as soon as
// they are there, the heartbeat keeps its 100 ms ticks however often the
// thread wakes, and connections are deleted while it receives on them.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "User.pb.h"
#include "core/manager/GameServer.h"
#include "core/manager/GameServerManager.h"
#include "tests/peers/GsPeer.h"

namespace {

using Clock = std::chrono::steady_clock;

// connection thread: onConnect only counts.
class ConnectCounter : public IGameServerEvent {
public:
    std::atomic<int> connected{0};
    void onConnect(int, bool ok) override {
        if (ok) ++connected;
    }
};

// The condition is tested before the deadline, so it runs at least once even with a timeout of 0.
// It runs on the calling thread, which is why the values it reads must be atomic or guarded.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Returns right after the network thread made its next tick.
bool justAfterATick(GameServerManager& mgr) {
    // Spins without sleeping, so the caller gets nearly the whole 100 ms until the next tick. It
    // needs a running network thread; without one the count stays put and the result is false
    // after 2 s.
    unsigned long t = mgr.tickCount();
    auto end = Clock::now() + std::chrono::seconds(2);
    while (mgr.tickCount() == t)
        if (Clock::now() > end) return false;
    return true;
}

long msSince(Clock::time_point t0) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
}

std::string loginReply() {
    test::Ans_Login r;
    r.set_ret(0);
    r.set_retmsg("ok");
    return gspeer::frame(100, 0, r.SerializeAsString());
}

class Running : public ::testing::Test {
protected:
    // An ASSERT in here only leaves this helper, not the test that called it. The connection is up
    // and accepted before the network thread starts, so connectedAt lies before the first tick
    // that thread makes.
    void connect(bool heartbeat) {
        mgr.addGameServer(1, 1, "127.0.0.1", peer.port(), heartbeat, &sink);
        ASSERT_TRUE(peer.acceptClient());
        ASSERT_TRUE(waitUntil([&] { return sink.connected.load() == 1; }));
        connectedAt = Clock::now();
        server = mgr.getGameServer(1, 1);
        ASSERT_TRUE(mgr.startNetwork());
    }

    // Members are destroyed in reverse order, so the manager goes before the sink it reports to
    // and before the peer. Keep mgr declared after both.
    gspeer::GsPeer peer;
    ConnectCounter sink;
    GameServerManager mgr;
    GameServer* server = nullptr;
    Clock::time_point connectedAt;
};

// A tick is 100 ms: waiting for the next one would take far longer than the
// bound, which leaves room for a loaded machine.
TEST_F(Running, AReplyOrARequestJustAfterATickMovesAtOnce) {
    connect(false);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(justAfterATick(mgr));
        auto t0 = Clock::now();
        ASSERT_TRUE(peer.send(loginReply()));
        // Waits for exactly one queued reply, which holds in each round only because the update
        // below takes the previous one out again.
        ASSERT_TRUE(waitUntil([&] { return server->queuedCount() == 1; }, 1000));
        EXPECT_LT(msSince(t0), 50) << "reply waited for a tick";
        mgr.onGameServerUpdate();

        ASSERT_TRUE(justAfterATick(mgr));
        t0 = Clock::now();
        // The heartbeat is off in this test, so this request is the next packet the peer can read.
        // The round number travels as the param and tells the three requests apart.
        ASSERT_EQ(1, server->sendMsg(round, 130, MSG_BODY_EMPTY, ""));
        gspeer::Packet p;
        ASSERT_TRUE(peer.readPacket(p, 1000));
        EXPECT_LT(msSince(t0), 50) << "request waited for a tick";
        EXPECT_EQ(130, p.cmdId);
        EXPECT_EQ(round, p.param);
    }
}

TEST_F(Running, HeartbeatKeepsItsTicksWhileRequestsWakeTheThread) {
    connect(true);
    unsigned long ticks0 = mgr.tickCount();
    auto t0 = Clock::now();
    std::atomic<bool> stop{false};
    // Sends a request about every 500 microseconds, hence many wake-ups within one 100 ms tick. If
    // a wake-up counted as a tick, the upper bound below would break at once.
    std::thread requests([&] {
        while (!stop.load()) {
            server->sendMsg(0, 130, MSG_BODY_EMPTY, "");
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    // The first beat goes out on the second tick after the connect.
    long firstBeatMs = -1;
    gspeer::Packet p;
    // Reads past the stream of 130 requests until a heartbeat turns up. If none arrives, a read
    // fails after 3 s and firstBeatMs stays -1.
    while (firstBeatMs < 0 && peer.readPacket(p, 3000))
        if (p.cmdId == CMD_HEARTBEAT) firstBeatMs = msSince(connectedAt);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop.store(true);
    // Joined before the first ASSERT, because a failing ASSERT returns from the test and
    // destroying a joinable std::thread terminates the program.
    requests.join();
    long elapsedMs = msSince(t0);
    unsigned long ticks = mgr.tickCount() - ticks0;

    ASSERT_GE(firstBeatMs, 0) << "no heartbeat";
    // A full 100 ms lies between the first and the second tick, so a beat much earlier than that
    // means a wake-up was counted as a tick; 10 ms are left for rounding and timer slack.
    EXPECT_GE(firstBeatMs, 90);
    // With 450 ms elapsed, 4 + 2 = 6 ticks are the most allowed, and the next line asks for at
    // least 1. The 3 is added to ticks instead of subtracted from the other side, where a short
    // run would wrap the unsigned value.
    EXPECT_LE(ticks, static_cast<unsigned long>(elapsedMs / 100 + 2));
    EXPECT_GE(ticks + 3, static_cast<unsigned long>(elapsedMs / 100));
}

// Streams replies to every connection it accepts until stopped.
class FloodPeer {
public:
    FloodPeer() {
        // The port in the zeroed address is 0, so the kernel picks a free one and getsockname
        // reads it back. The thread starts last, once the socket and the chunk it uses are ready.
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(a);
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || ::listen(m_listen, 64) != 0 ||
            ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            ADD_FAILURE() << "no listener";
        m_port = ntohs(a.sin_port);
        for (int i = 0; i < 40; ++i) m_chunk += loginReply();
        m_thread = std::thread([this] { loop(); });
    }
    ~FloodPeer() {
        // The thread has to be gone before the sockets are closed, since it accepts and sends on
        // them, and m_clients may be read here only after the join.
        m_stop.store(true);
        m_thread.join();
        for (int fd : m_clients) ::close(fd);
        ::close(m_listen);
    }
    int port() const { return m_port; }

private:
    void loop() {
        auto end = Clock::now() + std::chrono::seconds(30);
        while (!m_stop.load() && Clock::now() < end) {
            int fd;
            while ((fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0)
                m_clients.push_back(fd);
            for (int c : m_clients) {
                ssize_t n = ::send(c, m_chunk.data(), m_chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                (void)n;  // a closed or full client takes nothing
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    int m_listen = -1;
    int m_port = 0;
    std::string m_chunk;
    std::vector<int> m_clients;  // peer thread only
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

TEST(NetworkThread, ConnectionsDeletedWhileItReceivesOnThem) {
    FloodPeer peer;
    ConnectCounter sink;
    GameServerManager mgr;
    ASSERT_TRUE(mgr.startNetwork());
    for (int id = 1; id <= 4; ++id) mgr.addGameServer(id, 1, "127.0.0.1", peer.port(), true, &sink);
    ASSERT_TRUE(waitUntil([&] { return sink.connected.load() >= 4; }));
    auto end = Clock::now() + std::chrono::milliseconds(600);
    for (int round = 0; Clock::now() < end; ++round) {
        int id = 1 + round % 4;
        // Let the thread receive on it a while, then delete it under its feet.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        mgr.onGameServerUpdate();
        // Rounds 2, 5, 8 and so on drop everything except id, the others drop only id. Round 2 has
        // id 3: servers 1, 2 and 4 go, then 3 is added again and 4 comes back.
        if (round % 3 == 2)
            mgr.delGameServerExcept(id, 1);
        else
            mgr.delGameServer(id, 1);
        mgr.addGameServer(id, 1, "127.0.0.1", peer.port(), true, &sink);
        mgr.addGameServer(1 + (round + 1) % 4, 1, "127.0.0.1", peer.port(), true, &sink);
    }
    EXPECT_GE(mgr.serverCount(), 1u);
    // The four ids under one game id give at most four keys, however often they are added again.
    EXPECT_LE(mgr.serverCount(), 4u);
    // What is left still works.
    mgr.addGameServer(1, 1, "127.0.0.1", peer.port(), true, &sink);
    GameServer* server = mgr.getGameServer(1, 1);
    ASSERT_NE(server, nullptr);
    EXPECT_TRUE(waitUntil([&] { return server->queuedCount() > 0; }));
}

}  // namespace
