/*
 * Plays the server end of a TCP connection on loopback, so a test can decide when a client is
 * accepted, answered, cut off or kept waiting. Packets are a 16-byte big-endian header and a body;
 * header and frame build them, split cuts them out of a stream. GsPeer holds one client at a time,
 * so acceptClient comes before sending or reading, and the reading methods share the bytes
 * gathered in m_pending. runScript does the same work on its own thread, with waitScript giving
 * the outcome. BlackHole and ClosedPort offer ports where connects hang or are refused.
 */
#include "tests/peers/GsPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace gspeer {

namespace {

void be32(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>((v >> 24) & 0xff));
    out.push_back(static_cast<char>((v >> 16) & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
    out.push_back(static_cast<char>(v & 0xff));
}

uint32_t rd32(const std::string& s, size_t at) {
    uint32_t v = 0;
    // Without the cast a byte of 0x80 or more could be sign-extended and set all the bits above
    // it. The caller makes sure that four bytes are there.
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

int listenLoopback(int backlog, int* portOut) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof(addr));
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, so tests don't collide; getsockname below reads
    // back which one it was.
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(fd, backlog) != 0) {
        ::close(fd);
        return -1;
    }
    socklen_t len = sizeof(addr);
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    *portOut = ntohs(addr.sin_port);
    return fd;
}

// A non-blocking connect under way to a loopback port.
int connectLoopback(int port) {
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof(addr));
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    // Being non-blocking, the connect returns at once; callers poll for POLLOUT to learn whether
    // it got through.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    return fd;
}

// The steady clock keeps deadlines right when the wall clock is changed.
int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Layout: length at 0, kind at 4, bodyFlag at 5, two zero bytes, cmdId at 8, param at 12. The
// length is written as given, so a test can announce one that doesn't match the body.
std::string header(uint32_t length, int cmdId, int param, int kind, int bodyFlag) {
    std::string out;
    be32(out, length);
    out.push_back(static_cast<char>(kind));
    out.push_back(static_cast<char>(bodyFlag));
    out.push_back(0);
    out.push_back(0);
    be32(out, static_cast<uint32_t>(cmdId));
    be32(out, static_cast<uint32_t>(param));
    return out;
}

std::string frame(int cmdId, int param, const std::string& body, int kind, int bodyFlag) {
    // The length counts the header too: a body of 3 bytes gives 19.
    return header(static_cast<uint32_t>(body.size() + 16), cmdId, param, kind, bodyFlag) + body;
}

// Takes the whole packets off the front of the stream and leaves an unfinished tail for the next
// call. Given 40 bytes with packets of 20 and 24, it returns the first and keeps 20 bytes.
std::vector<Packet> split(std::string& stream) {
    std::vector<Packet> out;
    size_t at = 0;
    while (stream.size() - at >= 16) {
        uint32_t len = rd32(stream, at);
        // A length below 16 would make the body size wrap around, and 0 would never advance. Such
        // bytes stay at the front, so nothing behind them is split either.
        if (len < 16 || stream.size() - at < len) break;
        Packet p;
        p.length = len;
        p.kind = static_cast<unsigned char>(stream[at + 4]);
        p.bodyFlag = static_cast<unsigned char>(stream[at + 5]);
        p.reserved[0] = static_cast<unsigned char>(stream[at + 6]);
        p.reserved[1] = static_cast<unsigned char>(stream[at + 7]);
        p.cmdId = static_cast<int>(rd32(stream, at + 8));
        p.param = static_cast<int>(rd32(stream, at + 12));
        p.body = stream.substr(at + 16, len - 16);
        out.push_back(p);
        at += len;
    }
    stream.erase(0, at);
    return out;
}

GsPeer::GsPeer() { m_listen = listenLoopback(8, &m_port); }

GsPeer::~GsPeer() {
    for (int fd : m_fillers) ::close(fd);
    // The script thread uses m_client, so it must end before the sockets are closed; destroying a
    // joinable std::thread would also terminate the process.
    if (m_thread.joinable()) m_thread.join();
    if (m_client >= 0) ::close(m_client);
    if (m_listen >= 0) ::close(m_listen);
}

bool GsPeer::acceptClient(int timeoutMs) {
    pollfd p{m_listen, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    if (m_client >= 0) ::close(m_client);
    // Bytes left over from the previous client must not be read as the start of the new one's
    // stream.
    m_pending.clear();
    m_client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    return m_client >= 0;
}

bool GsPeer::send(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into a false return instead of a
        // SIGPIPE that kills the test. A send may take only part of the bytes, hence the loop.
        ssize_t n = ::send(m_client, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool GsPeer::sendSlowly(const std::string& bytes, int pauseMs) {
    for (char c : bytes) {
        if (!send(std::string(1, c))) return false;
        if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    return true;
}

// Does a single read. A timeout, a close and an error all give false.
bool GsPeer::readSome(int timeoutMs) {
    pollfd p{m_client, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    char buf[65536];
    ssize_t n = ::recv(m_client, buf, sizeof(buf), 0);
    if (n <= 0) return false;
    m_pending.append(buf, static_cast<size_t>(n));
    return true;
}

bool GsPeer::readPacket(Packet& out, int timeoutMs) {
    int64_t deadline = nowMs() + timeoutMs;
    for (;;) {
        if (m_pending.size() >= 16) {
            uint32_t len = rd32(m_pending, 0);
            if (len >= 16 && m_pending.size() >= len) {
                // Only one packet is handed to split, so those behind it stay pending for the next
                // call.
                std::string one = m_pending.substr(0, len);
                m_pending.erase(0, len);
                out = split(one).front();
                return true;
            }
        }
        int64_t left = deadline - nowMs();
        if (left <= 0 || !readSome(static_cast<int>(left))) return false;
    }
}

// On a timeout or a close it returns the bytes it has, which may be fewer than n.
std::string GsPeer::readBytes(size_t n, int timeoutMs) {
    int64_t deadline = nowMs() + timeoutMs;
    while (m_pending.size() < n) {
        int64_t left = deadline - nowMs();
        if (left <= 0 || !readSome(static_cast<int>(left))) break;
    }
    std::string out = m_pending.substr(0, n);
    m_pending.erase(0, out.size());
    return out;
}

bool GsPeer::waitClientClosed(int timeoutMs) {
    int64_t deadline = nowMs() + timeoutMs;
    for (;;) {
        int64_t left = deadline - nowMs();
        if (left <= 0) return false;
        pollfd p{m_client, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
        char buf[4096];
        ssize_t n = ::recv(m_client, buf, sizeof(buf), 0);
        // An orderly close reads as 0 and a reset as an error; both count as closed. Data that
        // arrives first is kept for later reads.
        if (n <= 0) return true;
        m_pending.append(buf, static_cast<size_t>(n));
    }
}

void GsPeer::closeClient() {
    if (m_client < 0) return;
    ::shutdown(m_client, SHUT_RDWR);
    ::close(m_client);
    // Marks the socket as gone, so the destructor doesn't close a descriptor number that may be in
    // use again.
    m_client = -1;
}

void GsPeer::resetClient() {
    if (m_client < 0) return;
    // Lingering for zero seconds makes close send a reset and drop unsent data, where closeClient
    // ends the connection in order.
    linger l{1, 0};
    setsockopt(m_client, SOL_SOCKET, SO_LINGER, &l, sizeof(l));
    ::close(m_client);
    m_client = -1;
}

void GsPeer::holdConnects() {
    ::listen(m_listen, 0);
    // Counts only the fillers that connected. If the first gets in and the second times out,
    // m_fillers holds two but just one has to be accepted again later.
    m_queuedFillers = 0;
    for (int i = 0; i < 8; ++i) {
        int fd = connectLoopback(m_port);
        m_fillers.push_back(fd);
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 200) == 0) break;  // the queue is full
        ++m_queuedFillers;
    }
}

void GsPeer::releaseConnects() {
    // The fillers go first, so none of them takes the room made below.
    for (int fd : m_fillers) ::close(fd);
    m_fillers.clear();
    // Take exactly the fillers out of the queue: a client connect that got in
    // behind them meanwhile stays for acceptClient.
    for (; m_queuedFillers > 0; --m_queuedFillers) {
        // A filler closed by its own end still waits in the queue and is accepted like any other.
        // The timeout keeps a missing one from blocking the test.
        pollfd p{m_listen, POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0) break;
        int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) break;
        ::close(fd);
    }
    m_queuedFillers = 0;
    ::listen(m_listen, 8);
}

void GsPeer::runScript(std::vector<Step> steps) {
    // The steps are copied into the thread, so the caller's list may go. The thread also owns the
    // client connection until waitScript returns, and a second script must not start before that.
    m_thread = std::thread([this, steps] {
        bool ok = acceptClient(10000);
        for (size_t i = 0; ok && i < steps.size(); ++i) {
            const Step& s = steps[i];
            switch (s.kind) {
            case Step::Expect: {
                Packet p;
                // Packets with cmdId 105 are recorded but passed over unless the step expects
                // them: for an expected 7, the arrivals 105, 105, 7 succeed, while 105, 8 ends the
                // script as failed.
                do {
                    ok = readPacket(p, 10000);
                    if (ok) {
                        std::lock_guard<std::mutex> lock(m_mutex);
                        m_received.push_back(p);
                    }
                } while (ok && p.cmdId != s.cmdId && p.cmdId == 105);
                ok = ok && p.cmdId == s.cmdId;
                break;
            }
            case Step::Send: ok = send(s.bytes); break;
            }
        }
        m_scriptOk = ok;
    });
}

bool GsPeer::waitScript() {
    // The join also makes the thread's write of m_scriptOk visible here, so that flag needs no
    // lock.
    if (m_thread.joinable()) m_thread.join();
    return m_scriptOk;
}

std::vector<Packet> GsPeer::received() const {
    // The lock allows a call while the script is still adding packets; the caller gets a copy.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

BlackHole::BlackHole() {
    m_listen = listenLoopback(0, &m_port);
    // Fill the accept queue; once connects stop completing, SYNs are dropped.
    for (int i = 0; i < 8; ++i) {
        int fd = connectLoopback(m_port);
        m_fillers.push_back(fd);
        pollfd p{fd, POLLOUT, 0};
        // The connect still waiting stays open in m_fillers with the others, and nothing is
        // accepted, so the queue stays full until destruction.
        if (::poll(&p, 1, 200) == 0) break;
    }
}

BlackHole::~BlackHole() {
    for (int fd : m_fillers) ::close(fd);
    if (m_listen >= 0) ::close(m_listen);
}

// The socket is bound but never listens, so connects are refused, and holding it keeps the port
// from being given to another socket.
ClosedPort::ClosedPort() {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof(addr));
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) return;
    socklen_t len = sizeof(addr);
    getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
}

ClosedPort::~ClosedPort() {
    if (m_fd >= 0) ::close(m_fd);
}

}  // namespace gspeer
