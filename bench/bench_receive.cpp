// The network side of a connection in memory: the reply stream through the
// client's splitter, parse and queue, against a bare parse of the same bodies;
// and the main thread's drain of one reply through its handler and the real
// sinks (the manager, the table proxy with the table logic).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>

#include "Classes/CGameLogic.h"
#include "bench/BenchStream.h"
#include "core/manager/GameManager.h"
#include "core/manager/GameServer.h"
#include "core/manager/GameServerHandlers.h"
#include "core/manager/Table.h"
#include "core/net/GameClient.h"

namespace {

using google::protobuf::MessageLite;

// A loopback port nobody listens on: the server's connect attempt fails at
// once and the bytes come in through feed alone.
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

const int kPackets = 2000;

// Batches of range(0) packets are fed, each as one receive hands it over, and
// the queue is drained between batches, off the clock (a thread CPU clock
// costs a system call, so the wall clock times the batches): eight is a
// wake-up's worth while the main thread keeps up; 2,000 queue up at once.
void BM_ReceiveStream(benchmark::State& state) {
    const std::vector<qcbench::Packet> packets = qcbench::replyMix(kPackets);
    const std::string stream = qcbench::streamOf(packets);
    std::vector<size_t> cuts;  // byte offset after each batch
    size_t at = 0;
    for (size_t i = 0; i < packets.size(); ++i) {
        at += packets[i].body.size() + MSG_HEAD_SIZE;
        if ((i + 1) % static_cast<size_t>(state.range(0)) == 0 || i + 1 == packets.size()) cuts.push_back(at);
    }
    GameServer server(1, 27, "127.0.0.1", closedPort(), false, nullptr);
    GameClient* client = server.getClient();
    for (auto _ : state) {
        double seconds = 0;
        size_t from = 0;
        for (size_t cut : cuts) {
            auto t0 = std::chrono::steady_clock::now();
            while (from < cut) {
                size_t piece = std::min<size_t>(MSG_RECV_CHUNK, cut - from);
                from += static_cast<size_t>(client->feed(stream.data() + from, static_cast<int>(piece)));
            }
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            while (server.queuedCount() > 0) server.onServerUpdate();
        }
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_ReceiveStream)->Arg(8)->Arg(2000)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_BareParse(benchmark::State& state) {
    const std::vector<qcbench::Packet> packets = qcbench::replyMix(kPackets);
    std::map<int, std::unique_ptr<MessageLite>> messages;
    for (const auto& p : packets) messages[p.cmdId].reset(GameServer::getMessageLite(p.cmdId));
    size_t bytes = 0;
    for (const auto& p : packets) bytes += p.body.size() + MSG_HEAD_SIZE;
    for (auto _ : state) {
        for (const auto& p : packets)
            benchmark::DoNotOptimize(
                messages[p.cmdId]->ParseFromArray(p.body.data(), static_cast<int>(p.body.size())));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// The manager as the connection's sink and the table proxy with the table
// logic as its table sink, as after a login.
struct RealSinks {
    GameManager manager;
    Table table;
    CGameLogic* logic = new CGameLogic();
    RealSinks() {
        table.setUserId(999999);
        table.regGame(logic);
    }
    ~RealSinks() {
        table.regGame(nullptr);
        logic->release();
    }
};

// A 2 KB 200 as a frame drains it: queued by the network side (off the
// clock), then the connection's update: the handler, the manager and the
// table proxy.
void BM_DrainReply2K(benchmark::State& state) {
    tutorial::Ans_Pro_OnEnterTable reply = qcbench::enterTable(24);
    const std::string packet = qcbench::framePacket(200, 0, reply.SerializeAsString());
    RealSinks sinks;
    GameServer server(1, 27, "127.0.0.1", closedPort(), false, &sinks.manager);
    server.setTableEvent(&sinks.table);
    GameClient* client = server.getClient();
    for (auto _ : state) {
        client->feed(packet.data(), static_cast<int>(packet.size()));
        auto t0 = std::chrono::steady_clock::now();
        server.onServerUpdate();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["bytes"] = static_cast<double>(reply.ByteSizeLong());
}
BENCHMARK(BM_DrainReply2K)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5);

// A 200 with 1,600 lookers is larger than a connection's receive buffer:
// its handler with the same sinks.
void BM_DrainEnter1600(benchmark::State& state) {
    tutorial::Ans_Pro_OnEnterTable reply = qcbench::enterTable(1600);
    RealSinks sinks;
    GameServerState stored;
    ReplyContext ctx;
    ctx.sink = &sinks.manager;
    ctx.tableSink = &sinks.table;
    ctx.state = &stored;
    for (auto _ : state) gscmd::dispatchReply(ctx, 200, reply);
    state.counters["bytes"] = static_cast<double>(reply.ByteSizeLong());
}
BENCHMARK(BM_DrainEnter1600)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

