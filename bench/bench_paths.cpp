// The client's real paths against references doing the same work, both timed
// on the steady clock in the same iteration (ours, then the reference), so
// that the machine's load falls on both alike: a whole session's frames, a
// cached picture set, a frame's settings, the player lists through the table
// and the manager, the network side in memory and through sockets, the
// packaged configuration file and MD5.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <netinet/in.h>
#include <openssl/md5.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Classes/CGameLogic.h"
#include "bench/BenchStream.h"
#include "bench/BenchTable.h"
#include "core/config/GameConfig.h"
#include "core/manager/GameManager.h"
#include "core/manager/GameServer.h"
#include "core/manager/GameServerHandlers.h"
#include "core/manager/Table.h"
#include "core/net/GameClient.h"
#include "core/util/MD5.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/TaskQueue.h"
#include "engine/TestingRes.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"

namespace {

using google::protobuf::MessageLite;
using Clock = std::chrono::steady_clock;

double microsSince(Clock::time_point t0) { return std::chrono::duration<double, std::micro>(Clock::now() - t0).count(); }

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Ours and the reference alternately, each run timed; their medians as the
// counters ours_us and ref_us.
template <class Ours, class Ref>
void interleaved(benchmark::State& state, Ours ours, Ref ref) {
    std::vector<double> a, b;
    for (auto _ : state) {
        auto t0 = Clock::now();
        ours();
        a.push_back(microsSince(t0));
        t0 = Clock::now();
        ref();
        b.push_back(microsSince(t0));
    }
    state.counters["ours_us"] = median(a);
    state.counters["ref_us"] = median(b);
}

std::string tempDir(const char* prefix) {
    std::string tmpl = std::string("/tmp/") + prefix + "_XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    return mkdtemp(buf.data()) ? std::string(buf.data()) + "/" : std::string();
}

// ---- a whole session ----------------------------------------------------------

// The session command as CI runs it (three hands), its host's frame summary read back.
void BM_SessionFrames(benchmark::State& state) {
    const std::string cmd = std::string("bash ") + QC_SOURCE_DIR "/tools/run-session.sh --no-build --build-dir " +
                            QC_BINARY_DIR " --web-port 0 --speed 50 --hands 3 --seed 1 --bound 60 2>&1";
    for (auto _ : state) {
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) {
            state.SkipWithError("no session");
            return;
        }
        std::string out;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        int rc = pclose(p);
        auto number = [&](const std::string& key) {
            size_t at = out.find(key);
            return at == std::string::npos ? -1.0 : std::atof(out.c_str() + at + key.size());
        };
        if (rc != 0 || number("host: frames: ") < 0) {
            state.SkipWithError("the session did not complete");
            return;
        }
        state.counters["frames"] = number("host: frames: ");
        state.counters["median_us"] = number(", median ");
        state.counters["p99_us"] = number(", p99 ");
        state.counters["max_us"] = number(", max ");
        state.counters["hand_us"] = number("host: slowest hand start frame: ");
        state.counters["deal_us"] = number("host: slowest deal frame: ");
        state.counters["dealend_us"] = number("host: slowest deal end frame: ");
        state.counters["scene_us"] = number("host: slowest scene build frame: ");
    }
}
BENCHMARK(BM_SessionFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- a cached picture set -------------------------------------------------------

class CountingFiles : public eng::FileLayer {
public:
    bool isRegularFile(const std::string& path) override {
        ++calls;
        return eng::FileLayer::isRegularFile(path);
    }
    std::FILE* openForRead(const std::string& path) override {
        ++calls;
        return eng::FileLayer::openForRead(path);
    }
    long calls = 0;
};

// Two cached pictures set in turn on one sprite, through three search paths;
// the reference sets the textures themselves.
void BM_CachedPictureSet(benchmark::State& state) {
    const std::string root = tempDir("bench_pictures");
    eng::testing::writePng(root + "c/card1.png", 4, 4);
    eng::testing::writePng(root + "c/card2.png", 4, 4);
    eng::FileUtils::getInstance()->setResourceRoot(root);
    eng::FileUtils::getInstance()->setSearchPaths({"a", "b", "c"});
    eng::Sprite* s = eng::Sprite::create("card1.png");
    s->retain();
    s->setPicture("card2.png");
    eng::Texture2D* t1 = eng::TextureCache::getInstance()->addImage("card1.png");
    eng::Texture2D* t2 = eng::TextureCache::getInstance()->addImage("card2.png");
    CountingFiles files;
    eng::FileUtils::setFileLayer(&files);
    long sets = 0;
    interleaved(
        state,
        [&] {
            for (int i = 0; i < 100; ++i) s->setPicture(i & 1 ? "card1.png" : "card2.png");
            sets += 100;
        },
        [&] {
            for (int i = 0; i < 100; ++i) s->setTexture(i & 1 ? t1 : t2);
        });
    eng::FileUtils::setFileLayer(nullptr);
    state.counters["file_calls_per_set"] = static_cast<double>(files.calls) / static_cast<double>(sets);
    s->release();
    eng::TextureCache::destroyInstance();
    eng::FileUtils::destroyInstance();
    std::system(("rm -rf '" + root + "'").c_str());
}
BENCHMARK(BM_CachedPictureSet)->Iterations(200)->Unit(benchmark::kMicrosecond);

// ---- a frame's settings ---------------------------------------------------------

// Frames that set five values (a hand start sets two), 2 ms apart as in a
// session: the frame's end on the main thread (what the frame pays for its
// settings), the whole frame, the writes per frame once the store's writer
// has caught up, and a set outside a frame (the file written in the set).
void BM_FrameSettings(benchmark::State& state) {
    const std::string dir = tempDir("bench_settings");
    eng::UserDefault::destroyInstance();
    eng::FileUtils::getInstance()->setWritablePath(dir);
    eng::UserDefault* ud = eng::UserDefault::getInstance();
    for (int i = 0; i < 30; ++i) ud->setIntegerForKey(("setting_" + std::to_string(i)).c_str(), i);
    eng::Director* director = eng::Director::getInstance();
    std::vector<double> frames, ends, outside, refs;
    int n = 0;
    ud->waitWritten();
    const unsigned long before = ud->writeCount();
    // The reference: the document's bytes copied into a shared file mapping,
    // timed in the same loop; its maximum is what the machine adds to any
    // short section (interrupts, a descheduled virtual CPU).
    std::string doc;
    {
        std::ifstream in(dir + "/" + eng::UserDefault::fileName(), std::ios::binary);
        doc.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const size_t mapSize = (doc.size() / 4096 + 1) * 4096;
    const int refFd = ::open((dir + "/reference.map").c_str(), O_RDWR | O_CREAT, 0600);
    char* refMap = nullptr;
    if (refFd >= 0 && ::ftruncate(refFd, static_cast<off_t>(mapSize)) == 0) {
        void* m = ::mmap(nullptr, mapSize, PROT_READ | PROT_WRITE, MAP_SHARED, refFd, 0);
        if (m != MAP_FAILED) refMap = static_cast<char*>(m);
        if (refMap) std::memset(refMap, 0, mapSize);  // no first-touch fault in the loop, as the journal
    }
    if (refFd >= 0) ::close(refFd);
    for (auto _ : state) {
        ++n;
        eng::MainThreadQueue::post([&, n] {
            for (int k = 0; k < 5; ++k) ud->setIntegerForKey(("frame_" + std::to_string(k)).c_str(), n);
        });
        auto t0 = Clock::now();
        director->step(1.f / 60.f);
        frames.push_back(microsSince(t0));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // The frame's end alone, as the director makes it.
        eng::UserDefault::beginFrame();
        for (int k = 0; k < 5; ++k) ud->setIntegerForKey(("frame_" + std::to_string(k)).c_str(), -n);
        t0 = Clock::now();
        eng::UserDefault::endFrame();
        ends.push_back(microsSince(t0));
        if (refMap) {
            doc[doc.size() / 2] = static_cast<char>('0' + n % 10);
            t0 = Clock::now();
            std::memcpy(refMap, doc.data(), doc.size());
            benchmark::ClobberMemory();
            refs.push_back(microsSince(t0));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (refMap) ::munmap(refMap, mapSize);
    ud->waitWritten();
    state.counters["writes_per_frame"] = static_cast<double>(ud->writeCount() - before) / (2.0 * n);
    for (int i = 0; i < 50; ++i) {
        ud->setIntegerForKey("outside", i);
        auto t0 = Clock::now();
        ud->setIntegerForKey("outside", -i);
        outside.push_back(microsSince(t0));
    }
    qcbench::reportSamples(state, ends);
    std::sort(ends.begin(), ends.end());
    state.counters["p99_us"] = ends[std::min(ends.size() - 1, ends.size() * 99 / 100)];
    state.counters["frame_us"] = median(frames);
    if (!refs.empty()) {
        state.counters["ref_median_us"] = median(refs);
        state.counters["ref_max_us"] = *std::max_element(refs.begin(), refs.end());
    }
    state.counters["outside_us"] = median(outside);
    eng::Director::destroyInstance();
    eng::UserDefault::destroyInstance();
    std::system(("rm -rf '" + dir + "'").c_str());
}
BENCHMARK(BM_FrameSettings)->Iterations(400)->Unit(benchmark::kMicrosecond);

// ---- player lists through the real sinks ----------------------------------------

// The table proxy with the table logic as its game and the manager as the
// connection's sink, as after a login.
struct Sinks {
    GameManager manager;
    Table table;
    CGameLogic* logic = new CGameLogic();
    GameServerState state;
    ReplyContext ctx;
    Sinks() {
        table.setUserId(999999);
        table.regGame(logic);
        ctx.sink = &manager;
        ctx.tableSink = &table;
        ctx.state = &state;
    }
    ~Sinks() {
        table.regGame(nullptr);
        logic->release();
    }
};

// One 200 with n lookers, then, by range(1): 0 the 200 itself, 1 the lookers
// entering one by one (210, from a table of four), 2 each changing once
// (211), 3 all leaving (212). The time of the whole step, in milliseconds.
void BM_PlayerLists(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int what = static_cast<int>(state.range(1));
    tutorial::Ans_Pro_OnEnterTable full = qcbench::enterTable(n);
    tutorial::Ans_Pro_OnEnterTable four = qcbench::enterTable(0);
    std::vector<tutorial::Ans_Pro_AddTablePlayer> enters(static_cast<size_t>(n));
    std::vector<tutorial::Ans_Pro_TablePlayerInfoChange> changes(static_cast<size_t>(n));
    std::vector<tutorial::Ans_Pro_DelTablePlayer> leaves(static_cast<size_t>(n));
    tutorial::Ans_TablePlayerInfo partial;
    partial.set_coin(777);
    for (int i = 0; i < n; ++i) {
        qcbench::fillPlayer(enters[static_cast<size_t>(i)].mutable_player(), -1, 5000 + i);
        changes[static_cast<size_t>(i)].set_userid(5000 + i);
        changes[static_cast<size_t>(i)].set_infos(partial.SerializeAsString());
        leaves[static_cast<size_t>(i)].set_userid(5000 + i);
    }
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        auto sinks = std::make_unique<Sinks>();
        if (what != 1 && what != 0) gscmd::dispatchReply(sinks->ctx, 200, full);
        if (what == 1) gscmd::dispatchReply(sinks->ctx, 200, four);
        state.ResumeTiming();
        auto t0 = Clock::now();
        if (what == 0) gscmd::dispatchReply(sinks->ctx, 200, full);
        for (int i = 0; what == 1 && i < n; ++i) gscmd::dispatchReply(sinks->ctx, 210, enters[static_cast<size_t>(i)]);
        for (int i = 0; what == 2 && i < n; ++i) gscmd::dispatchReply(sinks->ctx, 211, changes[static_cast<size_t>(i)]);
        for (int i = 0; what == 3 && i < n; ++i) gscmd::dispatchReply(sinks->ctx, 212, leaves[static_cast<size_t>(i)]);
        ms.push_back(microsSince(t0) / 1000);
        state.PauseTiming();
        sinks.reset();
        state.ResumeTiming();
    }
    state.counters["ms"] = median(ms);
}
BENCHMARK(BM_PlayerLists)
    ->ArgsProduct({{100, 400, 1600, 6400}, {0, 1, 2, 3}})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// ---- the network side -------------------------------------------------------------

// A session's replies: heartbeat answers, game messages, player changes,
// chat and plain returns; a table's players now and then.
std::vector<qcbench::Packet> sessionMix(int count) {
    std::vector<qcbench::Packet> mix = qcbench::replyMix(20);  // small ones at 0-4 and 10-14
    std::vector<qcbench::Packet> small(mix.begin(), mix.begin() + 5);
    std::vector<qcbench::Packet> out;
    for (int i = 0; i < count; ++i) {
        if (i % 200 == 199)
            out.push_back(mix[19]);  // a 200
        else if (i % 3 == 0)
            out.push_back(small[4]);  // 302
        else
            out.push_back(small[static_cast<size_t>(i % 5)]);
    }
    return out;
}

int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(a);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// Bare parse of the bodies into one message per command.
struct BareParser {
    std::map<int, std::unique_ptr<MessageLite>> messages;
    MessageLite* of(int cmd) {
        auto& m = messages[cmd];
        if (!m) m.reset(GameServer::getMessageLite(cmd));
        return m.get();
    }
};

// Eight packets a receive, through the client's splitter, body check (small
// replies) or parse, and queue, timed as one loop like the bare parse of the
// same bodies it is set
// against; the queue drained after, off the clock. range(0): 0 the session mix, 1 the mix of large replies.
void BM_NetworkInMemory(benchmark::State& state) {
    const std::vector<qcbench::Packet> packets = state.range(0) ? qcbench::replyMix(2000) : sessionMix(2000);
    const std::string stream = qcbench::streamOf(packets);
    std::vector<size_t> cuts;
    size_t at = 0;
    for (size_t i = 0; i < packets.size(); ++i) {
        at += packets[i].body.size() + MSG_HEAD_SIZE;
        if ((i + 1) % 8 == 0 || i + 1 == packets.size()) cuts.push_back(at);
    }
    GameServer server(1, 27, "127.0.0.1", closedPort(), false, nullptr);
    GameClient* client = server.getClient();
    BareParser bare;
    std::vector<double> a, b;
    for (auto _ : state) {
        size_t from = 0;
        auto t0 = Clock::now();
        for (size_t cut : cuts)
            while (from < cut) from += static_cast<size_t>(client->feed(stream.data() + from, static_cast<int>(cut - from)));
        a.push_back(microsSince(t0));
        while (server.queuedCount() > 0) server.onServerUpdate();
        t0 = Clock::now();
        for (const auto& p : packets)
            benchmark::DoNotOptimize(bare.of(p.cmdId)->ParseFromArray(p.body.data(), static_cast<int>(p.body.size())));
        b.push_back(microsSince(t0));
    }
    state.counters["ours_us"] = median(a);
    state.counters["ref_us"] = median(b);
}
BENCHMARK(BM_NetworkInMemory)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMicrosecond);

// A loopback listener that sends the whole stream to its accepted peer on
// request and says when it is all written.
class StreamPeer {
public:
    StreamPeer() {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        ::listen(m_listen, 4);
        socklen_t len = sizeof(a);
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~StreamPeer() { ::close(m_listen); }
    int accept() {
        int fd = ::accept(m_listen, nullptr, nullptr);
        int size = 8 << 20;
        ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
        return fd;
    }
    static void sendAll(int fd, const std::string& bytes) {
        size_t at = 0;
        while (at < bytes.size()) {
            ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
            if (n <= 0) return;
            at += static_cast<size_t>(n);
        }
    }
    int port = 0;

private:
    int m_listen = -1;
};

int connectTo(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int size = 8 << 20;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    return fd;
}

// The reference receiver: poll, recv, split by the header's length, parse.
size_t bareReceive(int fd, size_t packets, BareParser& parser, std::vector<char>& buf) {
    size_t have = 0, done = 0;
    while (done < packets) {
        pollfd p = {fd, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) break;
        ssize_t n = ::recv(fd, buf.data() + have, buf.size() - have, 0);
        if (n <= 0) break;
        have += static_cast<size_t>(n);
        size_t off = 0;
        while (have - off >= 16) {
            const unsigned char* h = reinterpret_cast<const unsigned char*>(buf.data() + off);
            size_t len = (size_t(h[0]) << 24) | (size_t(h[1]) << 16) | (size_t(h[2]) << 8) | h[3];
            if (have - off < len) break;
            int cmd = static_cast<int>((uint32_t(h[8]) << 24) | (uint32_t(h[9]) << 16) | (uint32_t(h[10]) << 8) | h[11]);
            benchmark::DoNotOptimize(parser.of(cmd)->ParseFromArray(buf.data() + off + 16, static_cast<int>(len - 16)));
            off += len;
            ++done;
        }
        std::memmove(buf.data(), buf.data() + off, have - off);
        have -= off;
    }
    return done;
}

// The session mix through real loopback sockets: the stream is written in
// full first, then the network side's receive (poll, the client's receive,
// split, check or parse, queue) against the bare receiver, alternately.
void BM_NetworkSocket(benchmark::State& state) {
    const std::vector<qcbench::Packet> packets = sessionMix(2000);
    const std::string stream = qcbench::streamOf(packets);
    StreamPeer peer;
    GameServer server(1, 27, "127.0.0.1", peer.port, false, nullptr);
    int oursPeer = peer.accept();
    GameClient* client = server.getClient();
    for (int i = 0; i < 500 && !client->isConnected(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    int refFd = connectTo(peer.port);
    int refPeer = peer.accept();
    if (!client->isConnected() || oursPeer < 0 || refPeer < 0) {
        state.SkipWithError("no connection");
        return;
    }
    BareParser parser;
    std::vector<char> buf(MSG_BUFFER_SIZE * 2);
    std::vector<double> a, b;
    size_t heartbeats = 0;
    for (const auto& p : packets) heartbeats += p.cmdId == 105;
    for (auto _ : state) {
        StreamPeer::sendAll(oursPeer, stream);
        size_t queued = 0;
        auto t0 = Clock::now();
        while (queued + heartbeats < packets.size()) {
            bool wantsWrite = false;
            pollfd p = {client->pollFd(&wantsWrite), POLLIN, 0};
            if (p.fd < 0 || ::poll(&p, 1, 2000) <= 0) break;
            server.receiveMessages();
            queued = server.queuedCount();
        }
        a.push_back(microsSince(t0));
        while (server.queuedCount() > 0) server.onServerUpdate();
        StreamPeer::sendAll(refPeer, stream);
        t0 = Clock::now();
        benchmark::DoNotOptimize(bareReceive(refFd, packets.size(), parser, buf));
        b.push_back(microsSince(t0));
    }
    state.counters["ours_us"] = median(a);
    state.counters["ref_us"] = median(b);
    ::close(oursPeer);
    ::close(refPeer);
    ::close(refFd);
}
BENCHMARK(BM_NetworkSocket)->Iterations(100)->Unit(benchmark::kMicrosecond);

// ---- the packaged configuration ----------------------------------------------------

void BM_PackagedConfig(benchmark::State& state) {
    eng::FileUtils::getInstance()->setResourceRoot(QC_SOURCE_DIR "/res");
    const std::string path = QC_SOURCE_DIR "/res/game_config.xml";
    GameConfig cfg;
    interleaved(
        state, [&] { cfg.parseConfig(); },
        [&] {
            std::ifstream in(path, std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            const std::string data = s.str();
            xmlDoc* doc = xmlReadMemory(data.data(), static_cast<int>(data.size()), nullptr, nullptr, 0);
            benchmark::DoNotOptimize(doc);
            xmlFreeDoc(doc);
        });
    eng::FileUtils::destroyInstance();
}
BENCHMARK(BM_PackagedConfig)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// ---- MD5 --------------------------------------------------------------------------

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
void BM_MD5LowLevel(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 131 + 7);
    const int reps = size < 4096 ? 1000 : 1;
    interleaved(
        state,
        [&] {
            for (int r = 0; r < reps; ++r) {
                CMD5 md5;
                md5.MD5Update(reinterpret_cast<const unsigned char*>(data.data()), data.size());
                unsigned char digest[16];
                md5.MD5Final(digest);
                benchmark::DoNotOptimize(digest);
            }
        },
        [&] {
            for (int r = 0; r < reps; ++r) {
                MD5_CTX c;
                unsigned char digest[16];
                MD5_Init(&c);
                MD5_Update(&c, data.data(), data.size());
                MD5_Final(digest, &c);
                benchmark::DoNotOptimize(digest);
            }
        });
}
#pragma GCC diagnostic pop
BENCHMARK(BM_MD5LowLevel)->Arg(64)->Arg(1 << 20)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
