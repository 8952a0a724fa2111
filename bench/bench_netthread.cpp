// The network thread with real loopback connections: how long the main thread
// waits for the servers lock while four connections are busy, and how long a
// reply and a request take between the socket and the main thread's side.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "bench/BenchStream.h"
#include "bench/BenchTable.h"
#include "core/manager/GameServerManager.h"
#include "core/net/GameClient.h"

namespace {

using Clock = std::chrono::steady_clock;

double microsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

// The servers' side: a loopback listener and the connections it accepted.
class Peer {
public:
    // The port is left at 0, so bind lets the system pick a free one and getsockname reads back
    // which it was.
    Peer() {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(a);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        ::listen(m_listen, 16);
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
    }
    // Accepted sockets belong to the Peer: callers use the descriptors but must not close them, or
    // they would be closed twice.
    ~Peer() {
        for (int fd : m_clients) ::close(fd);
        ::close(m_listen);
    }
    int port() const { return m_port; }
    // Waits at most 5 s, so a connection that never comes gives -1 instead of a hang.
    int accept() {
        pollfd p{m_listen, POLLIN, 0};
        if (::poll(&p, 1, 5000) != 1) return -1;
        int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) m_clients.push_back(fd);
        return fd;
    }

private:
    int m_listen = -1;
    int m_port = 0;
    std::vector<int> m_clients;
};

// send may take only part of the data, so it repeats from where it stopped. MSG_NOSIGNAL turns a
// closed connection into a false return instead of a SIGPIPE that would end the process.
bool sendAll(int fd, const std::string& s) {
    size_t at = 0;
    while (at < s.size()) {
        ssize_t n = ::send(fd, s.data() + at, s.size() - at, MSG_NOSIGNAL);
        if (n <= 0) return false;
        at += static_cast<size_t>(n);
    }
    return true;
}

// The timeout covers the whole read: the end is fixed once and each poll gets only what is left,
// so data trickling in can't extend it.
bool readExactly(int fd, unsigned char* out, size_t n, int timeoutMs) {
    auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (n > 0) {
        pollfd p{fd, POLLIN, 0};
        int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
        if (left <= 0 || ::poll(&p, 1, left) != 1) return false;
        ssize_t got = ::recv(fd, out, n, 0);
        if (got <= 0) return false;
        out += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

// One whole packet by the length at the front of its header.
bool readPacket(int fd, int timeoutMs) {
    unsigned char head[16];
    if (!readExactly(fd, head, sizeof head, timeoutMs)) return false;
    // Big-endian, header included: bytes 0, 0, 1, 44 give 300, which leaves a body of 284.
    uint32_t len = uint32_t(head[0]) << 24 | uint32_t(head[1]) << 16 | uint32_t(head[2]) << 8 | head[3];
    // Below 16 the body size len - 16 would wrap round to a huge unsigned number.
    if (len < 16 || len > 65536) return false;
    std::vector<unsigned char> body(len - 16);
    return body.empty() || readExactly(fd, body.data(), body.size(), timeoutMs);
}

// Connects `count` servers of the manager to the peer, heartbeat off.
bool connect(GameServerManager& mgr, Peer& peer, int count, std::vector<int>* fds) {
    // Adding and accepting in turn makes (*fds)[i - 1] the peer's end of server i.
    for (int i = 1; i <= count; ++i) {
        mgr.addGameServer(i, 27, "127.0.0.1", peer.port(), false, nullptr);
        int fd = peer.accept();
        if (fd < 0) return false;
        fds->push_back(fd);
    }
    // An accept on the peer's side doesn't show that the client has noticed its connection, so
    // this spins until each one reports it, with 5 s for all together.
    auto end = Clock::now() + std::chrono::seconds(5);
    for (int i = 1; i <= count; ++i)
        while (!mgr.getGameServer(i, 27)->getClient()->isConnected())
            if (Clock::now() > end) return false;
    return true;
}

void BM_ServersLockWait(benchmark::State& state) {
    GameServerManager mgr;
    Peer peer;
    std::vector<int> fds;
    if (!mgr.startNetwork() || !connect(mgr, peer, 4, &fds)) {
        state.SkipWithError("no connection");
        return;
    }
    const std::string stream = qcbench::streamOf(qcbench::replyMix(400));
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    // fd is captured by value because it changes with each turn of the loop; the rest is by
    // reference and must outlive the join below.
    for (int fd : fds)
        writers.emplace_back([&, fd] {
            // 16 KB every 10 ms on each connection.
            size_t at = 0;
            // Sends the stream as an endless loop, so packets stay whole across the wrap. With
            // 40000 bytes the third piece starts at 32768, has 7232 bytes and takes 9152 from the
            // front; at then becomes 9152, just after them.
            while (!stop.load()) {
                std::string piece = stream.substr(at, 16384);
                at = (at + 16384) % stream.size();
                if (piece.size() < 16384) piece += stream.substr(0, 16384 - piece.size());
                if (!sendAll(fd, piece)) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    std::vector<double> samples;
    for (auto _ : state) {
        for (int i = 0; i < 1500; ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(700));
            auto t0 = Clock::now();
            benchmark::DoNotOptimize(mgr.serverCount());
            samples.push_back(microsSince(t0));
            // Runs after the sample is stored, so the updates are not part of any measured wait.
            if (i % 16 == 0)
                for (int k = 0; k < 4; ++k) mgr.onGameServerUpdate();
        }
    }
    // The order matters: shutdown wakes a writer blocked in send on a full socket, which the flag
    // alone can't do, and only then can join return. The descriptors stay open for the Peer to
    // close.
    stop.store(true);
    for (int fd : fds) ::shutdown(fd, SHUT_RDWR);
    for (auto& t : writers) t.join();
    qcbench::reportSamples(state, samples);
}
BENCHMARK(BM_ServersLockWait)->Iterations(1)->Unit(benchmark::kMillisecond);

// One connection and the network thread running; false after a skip.
bool oneConnection(benchmark::State& state, GameServerManager& mgr, Peer& peer, std::vector<int>* fds) {
    if (mgr.startNetwork() && connect(mgr, peer, 1, fds)) return true;
    state.SkipWithError("no connection");
    return false;
}

void BM_ReplyLatency(benchmark::State& state) {
    GameServerManager mgr;
    Peer peer;
    std::vector<int> fds;
    if (!oneConnection(state, mgr, peer, &fds)) return;
    GameServer* server = mgr.getGameServer(1, 27);
    tutorial::Ans_NormalReturn ret;
    ret.set_retcode(0);
    ret.set_retmsg("ok");
    const std::string packet = qcbench::framePacket(203, 0, ret.SerializeAsString());
    std::mt19937 rng(3);
    std::vector<double> samples;
    for (auto _ : state) {
        for (int i = 0; i < 40; ++i) {
            // Pauses of 0 to 99 ms keep the sends from falling into a fixed rhythm; the fixed seed
            // repeats the same pauses in each run.
            std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 100));
            auto t0 = Clock::now();
            sendAll(fds[0], packet);
            // Spins without sleeping, so no wake-up delay of this thread enters the sample. A
            // reply that never comes is given up after 1 s and still recorded, at about that
            // value.
            while (server->queuedCount() == 0 && microsSince(t0) < 1e6) {
            }
            samples.push_back(microsSince(t0));
            // The wait above ends as soon as the queue isn't empty, so a reply left there would
            // make the next sample nearly zero.
            server->onServerUpdate();
        }
    }
    qcbench::reportSamples(state, samples);
}
BENCHMARK(BM_ReplyLatency)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RequestLatency(benchmark::State& state) {
    GameServerManager mgr;
    Peer peer;
    std::vector<int> fds;
    if (!oneConnection(state, mgr, peer, &fds)) return;
    GameServer* server = mgr.getGameServer(1, 27);
    std::mt19937 rng(5);
    std::vector<double> samples;
    for (auto _ : state) {
        for (int i = 0; i < 40; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 100));
            auto t0 = Clock::now();
            server->reqSceneCount();
            // Reading the whole packet leaves the socket at the next header. A timeout or bad
            // length ends the loop early, with fewer than 40 samples and none for the failed
            // request.
            if (!readPacket(fds[0], 1000)) break;
            samples.push_back(microsSince(t0));
        }
    }
    qcbench::reportSamples(state, samples);
}
BENCHMARK(BM_RequestLatency)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
