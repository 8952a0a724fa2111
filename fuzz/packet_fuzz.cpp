// The game-server receive path: the input is the byte stream a server sends.
// A real GameClient connects to a loopback peer, which writes the bytes and
// then shuts its side; the client receives, splits and parses them exactly as
// on the network thread. What reaches the sink is checked against a splitter
// written here from the header layout alone.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <google/protobuf/message_lite.h>

#include "Normal.pb.h"
#include "core/manager/GameServer.h"
#include "core/manager/GameServerHandlers.h"
#include "core/net/GameClient.h"
#include "core/net/MsgHead.h"
#include "fuzz/FuzzEnv.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Seen {
    int cmdId;
    uint32_t length;
    int kind;
    std::string body;  // kept for error packets only
};

// Plays the server's owner the way GameServer does: copies a parsed reply
// into a fresh message and runs its handler over a connection state.
class Sink : public ISvrNetEvent {
public:
    void onGameserverMsg(MsgHead head, google::protobuf::MessageLite* prototype) override {
        record(head, std::string());
        FUZZ_CHECK(prototype != nullptr && prototype->IsInitialized());
        std::unique_ptr<google::protobuf::MessageLite> fresh(GameServer::getMessageLite(head.cmdId));
        FUZZ_CHECK(fresh != nullptr);
        std::string bytes;
        FUZZ_CHECK(prototype->SerializePartialToString(&bytes) && fresh->ParseFromString(bytes));
        ReplyContext ctx;
        ctx.param = head.param;
        ctx.state = &state;
        gscmd::dispatchReply(ctx, head.cmdId, *fresh);
    }
    void onDecodeError(MsgHead head) override { record(head, std::string()); }
    void onNetConnect(bool ok) override { connected.store(ok ? 1 : 0); }  // connection thread
    void onNetClose() override { closed.store(true); }
    void onError(MsgHead head, const char* body, int bodyLength) override {
        FUZZ_CHECK(bodyLength >= 0 && (body != nullptr || bodyLength == 0));
        record(head, std::string(body, static_cast<size_t>(bodyLength)));
        tutorial::ErrorMes err;
        err.ParsePartialFromArray(body, bodyLength);
    }
    void onHeartReq() override {}

    std::atomic<int> connected{-1};
    std::atomic<bool> closed{false};
    std::vector<Seen> seen;
    GameServerState state;

private:
    void record(const MsgHead& head, std::string body) {
        seen.push_back(Seen{head.cmdId, head.length, head.kind, std::move(body)});
    }
};

uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Packets the client must report: kind 3 ones and those of a command with a
// reply message, up to the first bad length or the incomplete tail.
std::vector<Seen> expected(const uint8_t* data, size_t size, const std::vector<int>& registered) {
    std::vector<Seen> out;
    size_t at = 0;
    while (size - at >= 16) {
        uint32_t len = be32(data + at);
        if (len < 16 || len > 61440 || len > size - at) break;
        int kind = data[at + 4];
        int cmd = static_cast<int32_t>(be32(data + at + 8));
        bool known = false;
        for (int id : registered) known = known || id == cmd;
        if (kind == 3)
            out.push_back(Seen{cmd, len, kind, std::string(reinterpret_cast<const char*>(data + at + 16), len - 16)});
        else if (known)
            out.push_back(Seen{cmd, len, kind, std::string()});
        at += len;
    }
    return out;
}

class Listener {
public:
    Listener() {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(a);
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || ::listen(m_fd, 8) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            std::abort();
        m_port = ntohs(a.sin_port);
    }
    ~Listener() { ::close(m_fd); }
    int port() const { return m_port; }
    // Closes connections left from an earlier attempt.
    void drain() const {
        pollfd p{m_fd, POLLIN, 0};
        while (::poll(&p, 1, 0) == 1) {
            int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) break;
            ::close(fd);
        }
    }
    // The next connection, or -1 after two seconds.
    int accept() const {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, 2000) != 1) return -1;
        return ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    }

private:
    int m_fd = -1;
    int m_port = 0;
};

bool timedOut(Clock::time_point start) { return Clock::now() - start > std::chrono::seconds(5); }

void headerRoundTrip(const uint8_t* data, size_t size) {
    if (size < MSG_HEAD_SIZE) return;
    MsgHead head;
    FUZZ_CHECK(head.decodeHead(reinterpret_cast<const char*>(data)) == 1);
    char out[MSG_HEAD_SIZE];
    FUZZ_CHECK(head.encodeHead(out) == 1);
    FUZZ_CHECK(std::memcmp(out, data, MSG_HEAD_SIZE) == 0);
    int64_t length = be32(data);
    if (length >= MSG_HEAD_SIZE && length <= 0x7FFFFFFF)
        FUZZ_CHECK(head.bodyLength() == length - MSG_HEAD_SIZE);
    else
        FUZZ_CHECK(head.bodyLength() < 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::Env::get();
    static Listener listener;
    static const std::vector<int> registered = gscmd::replyCommandIds();
    if (size > (1u << 20)) return 0;
    headerRoundTrip(data, size);

    // A loopback connect now and then stalls in the kernel under load (a
    // retransmitted SYN); that is no finding, so it gets a few tries.
    std::unique_ptr<Sink> sink;
    std::unique_ptr<GameClient> client;
    int peer = -1;
    for (int attempt = 0; attempt < 5 && peer < 0; ++attempt) {
        client.reset();
        listener.drain();
        sink.reset(new Sink);
        client.reset(new GameClient("127.0.0.1", listener.port(), 5, sink.get()));
        for (int id : registered) client->registerMessage(id, GameServer::getMessageLite(id));
        FUZZ_CHECK(client->onConnect());
        peer = listener.accept();
        Clock::time_point start = Clock::now();
        while (peer >= 0 && sink->connected.load() < 0 && !timedOut(start))
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        while (peer >= 0 && client->isConnecting() && !timedOut(start)) std::this_thread::yield();
        if (peer >= 0 && (sink->connected.load() != 1 || client->isConnecting())) {
            ::close(peer);
            peer = -1;
        }
    }
    FUZZ_CHECK(peer >= 0);

    // Write while the client reads, as a server would; then shut down.
    Clock::time_point start = Clock::now();
    size_t sent = 0;
    while (sent < size && !sink->closed.load()) {
        ssize_t n = ::send(peer, data + sent, size - sent, MSG_NOSIGNAL);
        if (n > 0) sent += static_cast<size_t>(n);
        else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) break;
        client->recvMessage();
        FUZZ_CHECK(!timedOut(start));
    }
    ::shutdown(peer, SHUT_WR);
    while (!sink->closed.load()) {
        client->recvMessage();
        FUZZ_CHECK(!timedOut(start));
    }
    FUZZ_CHECK(!client->isConnected());
    client.reset();
    ::close(peer);

    std::vector<Seen> want = expected(data, size, registered);
    const std::vector<Seen>& seen = sink->seen;
    FUZZ_CHECK(seen.size() == want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        FUZZ_CHECK(seen[i].cmdId == want[i].cmdId);
        FUZZ_CHECK(seen[i].length == want[i].length);
        FUZZ_CHECK(seen[i].kind == want[i].kind);
        FUZZ_CHECK(seen[i].body == want[i].body);
    }
    return 0;
}
