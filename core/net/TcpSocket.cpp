/*
 * Opens a non-blocking TCP socket, connects it under a deadline and moves bytes without waiting.
 * Create() must come before Connect(), which takes a numeric address directly or has lookUp()
 * resolve a name on a helper thread. Both waits run in short slices, so that the abort flag and
 * the one deadline they share are looked at between slices. Nothing here clears the abort flag, so
 * an aborted object stays aborted.
 */
#include "core/net/TcpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/Log.h"

namespace {
// The longest single wait before the abort flag is looked at again.
const int kConnectSliceMs = 20;

bool systemLookup(const std::string& host, uint32_t* addr) {
    addrinfo hints;
    std::memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    // The hints ask for IPv4 only, so the first result can be read as a sockaddr_in, its address
    // already in network order.
    int rc = getaddrinfo(host.c_str(), nullptr, &hints, &res);
    if (rc != 0 || !res) {
        eng::log("resolve %s failed: %s", host.c_str(), gai_strerror(rc));
        return false;
    }
    *addr = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(res);
    return true;
}

std::atomic<TcpSocket::NameLookup> g_lookup{&systemLookup};

// The result slot of one lookup, shared by the lookup thread and the waiter.
struct LookupSlot {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool ok = false;
    uint32_t addr = 0;
};
}  // namespace

TcpSocket::~TcpSocket() { Close(); }

void TcpSocket::setNameLookup(NameLookup lookup) { g_lookup.store(lookup ? lookup : &systemLookup); }

bool TcpSocket::lookUp(const std::string& host, uint32_t* addr, std::chrono::steady_clock::time_point deadline) {
    // Shared ownership, because the waiter may give up and return while the detached thread is
    // still resolving and has yet to write its answer.
    auto slot = std::make_shared<LookupSlot>();
    NameLookup lookup = g_lookup.load();
    try {
        // lookup thread: fills the slot; whoever lets go of it last frees it
        std::thread([slot, host, lookup] {
            uint32_t found = 0;
            // Runs before the slot is locked; otherwise the waiter could not check for an abort
            // while the name resolves.
            bool ok = lookup(host, &found);
            std::lock_guard<std::mutex> lock(slot->mutex);
            slot->finished = true;
            slot->ok = ok;
            slot->addr = found;
            slot->done.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        eng::log("resolve %s: no thread", host.c_str());
        return false;
    }
    std::unique_lock<std::mutex> lock(slot->mutex);
    while (!slot->finished) {
        if (m_abort.load() || std::chrono::steady_clock::now() >= deadline) {
            eng::log("resolve %s given up", host.c_str());
            return false;
        }
        // abortConnect() doesn't signal this condition, so the wait must end by itself to notice
        // it.
        slot->done.wait_for(lock, std::chrono::milliseconds(kConnectSliceMs));
    }
    *addr = slot->addr;
    return slot->ok;
}

bool TcpSocket::Init() { return true; }

bool TcpSocket::Create(int af, int type, int protocol) {
    // Comes before the argument check, so a refused call also closes the open socket.
    Close();
    if (af != AF_INET || type != SOCK_STREAM) return false;
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, protocol);
    if (m_fd < 0) return false;
    // Non-blocking mode is what lets connect() return at once with EINPROGRESS and leave the
    // waiting to Connect().
    int flags = fcntl(m_fd, F_GETFL, 0);
    fcntl(m_fd, F_SETFL, flags | O_NONBLOCK);
    int one = 1;
    // Small packets go out at once instead of being held back to be joined with later ones.
    setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    return true;
}

bool TcpSocket::Connect(const std::string& host, int port, int timeoutSeconds) {
    if (m_fd < 0 || port <= 0 || port > 65535) return false;
    // Fixed before the lookup: with a time-out of 5 seconds, a lookup of 2 leaves 3 for
    // connecting.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof(addr));
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1 && !lookUp(host, &addr.sin_addr.s_addr, deadline))
        return false;
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) return true;
    if (errno != EINPROGRESS && errno != EINTR) return false;
    while (!m_abort.load()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        pollfd p{m_fd, POLLOUT, 0};
        // With 7 ms left it waits 7, with 300 left it waits 20. An interrupted poll goes round
        // again with the time left worked out afresh.
        int rc = ::poll(&p, 1, static_cast<int>(left < kConnectSliceMs ? left : kConnectSliceMs));
        if (rc < 0 && errno != EINTR) return false;
        if (rc > 0) {
            // A failed connect also makes the socket ready, so only SO_ERROR tells success from,
            // say, a refusal.
            int err = 0;
            socklen_t len = sizeof(err);
            if (getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return false;
            return err == 0;
        }
    }
    return false;
}

int TcpSocket::Recv(char* buf, int len, int flags) {
    if (m_fd < 0 || !buf || len <= 0) return -1;
    pollfd p{m_fd, POLLIN, 0};
    int rc = ::poll(&p, 1, 0);
    if (rc == 0) return 0;
    if (rc < 0) return errno == EINTR ? 0 : -1;
    ssize_t n = ::recv(m_fd, buf, static_cast<size_t>(len), flags | MSG_DONTWAIT);
    if (n > 0) return static_cast<int>(n);
    // Reported as an error because 0 already means that nothing has arrived.
    if (n == 0) return -1;  // orderly shutdown
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
    return -1;
}

int TcpSocket::Send(const char* buf, int len, int flags) {
    if (m_fd < 0 || !buf || len < 0) return -1;
    int sent = 0;
    while (sent < len) {
        ssize_t n = ::send(m_fd, buf + sent, static_cast<size_t>(len - sent),
                           flags | MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        // Bytes already taken are reported first, so the caller can drop them from its buffer: if
        // 600 of 1000 went out before the error, this returns 600.
        return sent > 0 ? sent : -1;
    }
    return sent;
}

int TcpSocket::Close() {
    if (m_fd < 0) return 0;
    int rc = ::close(m_fd);
    // Forgotten even when close() fails, so a second Close() can't hit a descriptor number that
    // was given out again.
    m_fd = -1;
    return rc;
}
