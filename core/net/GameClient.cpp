#include "core/net/GameClient.h"

#include <cstring>
#include <typeinfo>

#include <google/protobuf/message_lite.h>

#include "core/net/NetWakeup.h"
#include "core/net/TcpSocket.h"
#include "core/net/WireCheck.h"
#include "engine/Log.h"

GameClient::GameClient(const std::string& host, int port, int timeoutSeconds, ISvrNetEvent* sink)
    : CThread(true),
      m_host(host),
      m_port(port),
      m_timeout(timeoutSeconds),
      m_sink(sink),
      m_socket(new TcpSocket),
      m_prototypes(100) {
    std::memset(m_scratch, 0, sizeof(m_scratch));
    std::memset(m_recvBuf, 0, sizeof(m_recvBuf));
    std::memset(m_sendBuf, 0, sizeof(m_sendBuf));
}

GameClient::~GameClient() {
    m_socket->abortConnect();
    stopThread();  // a connect attempt in progress ends before anything goes
    {
        Lock io(m_ioLock);
        Lock lock(m_lock);
        m_sink = nullptr;
        m_connected = false;
        m_recvLen = 0;
        m_socket->Close();
    }
    delete m_socket;
    for (auto& entry : m_prototypes) delete entry.second;
    m_prototypes.clear();
    for (google::protobuf::MessageLite*& p : m_protoByCmd) {
        delete p;
        p = nullptr;
    }
}

bool GameClient::onConnect() {
    {
        Lock io(m_ioLock);  // no receive or send is under way on the old buffers
        Lock lock(m_lock);
        m_connecting = true;
        m_attemptPending = true;
        m_recvLen = 0;
        m_sendLen = 0;
        ++m_generation;
        ++m_attempt;
    }
    if (onStart()) return true;
    Lock lock(m_lock);
    m_connecting = false;
    m_attemptPending = false;
    return false;
}

void GameClient::Run() {
    std::string host;
    int port, timeout;
    unsigned attempt;
    {
        Lock io(m_ioLock);
        Lock lock(m_lock);
        m_attemptPending = false;
        attempt = m_attempt;
        if (m_connected) dropLocked(true);
        m_socket->Close();
        host = m_host;
        port = m_port;
        timeout = m_timeout;
    }
    // Nobody else touches the socket while m_connecting is set.
    bool ok = TcpSocket::Init() && m_socket->Create(2, 1, 0) && m_socket->Connect(host, port, timeout);
    if (!ok) {
        eng::log("connect %s:%d failed", host.c_str(), port);
        m_socket->Close();
    }
    ISvrNetEvent* sink;
    {
        Lock io(m_ioLock);
        Lock lock(m_lock);
        if (m_attemptPending) {
            // Replaced by a newer attempt while connecting: that one reports.
            m_socket->Close();
            return;
        }
        m_connecting = false;
        if (ok) {
            m_connected = true;
            m_state = 1;
            // The network thread takes the new socket into its wait now.
            if (m_wakeup) m_wakeup->notify();
        }
        sink = m_sink;
        m_reportingAttempt = attempt;
    }
    if (sink) sink->onNetConnect(ok);  // last: the sink may delete this client
}

int GameClient::sendMsg(const char* data, int len) {
    Lock lock(m_lock);
    if (!m_socket || !data || len <= 0) return -1;
    if (!m_connected && !m_connecting) return -1;
    if (len > MSG_BUFFER_SIZE - m_sendLen) return -1;
    std::memcpy(m_sendBuf + m_sendLen, data, static_cast<size_t>(len));
    m_sendLen += len;
    if (m_wakeup) m_wakeup->notify();  // sent now, not on the next tick
    return len;
}

int GameClient::sendMessage() {
    Lock io(m_ioLock);
    int len;
    {
        Lock lock(m_lock);
        if (!m_socket || !m_connected || m_connecting || m_state != 1) return -1;
        if (m_sendLen == 0) return 0;
        len = m_sendLen;
    }
    // The first len bytes stay as they are meanwhile: sendMsg only appends,
    // and a reset waits for the io lock.
    int sent = m_socket->Send(m_sendBuf, len, 0);
    if (sent < 0) return -1;
    if (sent > 0) {
        Lock lock(m_lock);
        std::memmove(m_sendBuf, m_sendBuf + sent, static_cast<size_t>(m_sendLen - sent));
        m_sendLen -= sent;
    }
    return sent;
}

ISvrNetEvent* GameClient::dropLocked(bool quiet) {
    m_connected = false;
    m_state = 0;
    m_socket->Close();
    return quiet ? nullptr : m_sink;
}

int GameClient::recvMsg() {
    ISvrNetEvent* closed = nullptr;
    int got;
    {
        Lock io(m_ioLock);
        const int n = recvIo();
        Lock lock(m_lock);
        got = takeReceivedLocked(n, &closed);
    }
    if (closed) closed->onNetClose();
    return got;
}

int GameClient::recvIo() {
    int at, want;
    {
        Lock lock(m_lock);
        shiftConsumedLocked();
        if (!m_socket || !m_connected || m_connecting) return 0;
        int room = MSG_BUFFER_SIZE - m_recvLen;
        if (room <= 0) return 0;
        at = m_recvLen;
        want = room < MSG_RECV_CHUNK ? room : MSG_RECV_CHUNK;
    }
    // Straight into the buffer: only this thread writes its bytes, and its
    // length changes only on this thread or under the io lock.
    return m_socket->Recv(m_recvBuf + at, want, 0);
}

int GameClient::takeReceivedLocked(int n, ISvrNetEvent** closed) {
    if (n == 0) return 0;
    if (n > 0) {
        m_recvLen += n;
        return 1;
    }
    eng::log("recv failed, connection closed");
    *closed = dropLocked(false);
    return 0;
}

void GameClient::shiftConsumedLocked() {
    const uint64_t pending = m_consumed.exchange(0, std::memory_order_acquire);
    const int n = static_cast<int>(pending & 0xFFFFFFFFu);
    if (n <= 0 || static_cast<unsigned>(pending >> 32) != m_generation.load(std::memory_order_relaxed)) return;
    std::memmove(m_recvBuf, m_recvBuf + n, static_cast<size_t>(m_recvLen - n));
    m_recvLen -= n;
}

int GameClient::appendLocked(const char* data, int len) {
    int room = MSG_BUFFER_SIZE - m_recvLen;
    if (len > room) len = room;
    if (len <= 0) return 0;
    std::memcpy(m_recvBuf + m_recvLen, data, static_cast<size_t>(len));
    m_recvLen += len;
    return len;
}

int GameClient::feed(const char* data, int len) {
    if (!data || len <= 0) return 0;
    int taken = 0;
    split(data, len, &taken, false);
    return taken;
}

inline void GameClient::deliver(ISvrNetEvent* sink, const MsgHead& head, const char* body) {
    if (!sink) return;
    if (head.kind == MSG_KIND_ERROR) {
        eng::log("message error cmdid:%d", head.cmdId);
        sink->onError(head, body, head.bodyLength());
        return;
    }
    if (head.cmdId >= 0 && head.cmdId < kDirectIds) {
        // A body the sink takes as bytes is only checked, not parsed; what
        // the check can't answer for, or finds wrong, the parse decides.
        const BodyCheck& check = m_checkByCmd[static_cast<size_t>(head.cmdId)];
        if (head.length <= check.upTo && m_protoByCmd[static_cast<size_t>(head.cmdId)] &&
            wirecheck::check(*check.type, body, head.bodyLength()) == wirecheck::kValid) {
            sink->onGameserverBody(head, body, head.bodyLength());
            return;
        }
    }
    google::protobuf::MessageLite** slot = prototypeSlot(head.cmdId);
    if (!slot || !*slot) return;
    // Strict: the whole body and every required field.
    google::protobuf::MessageLite* proto = *slot;
    if (proto->ParsePartialFromArray(body, head.bodyLength()) && proto->IsInitialized()) {
        m_delivering = slot;  // the exchange finds the slot without a lookup
        m_deliveringBody = body;
        m_deliveringLength = head.bodyLength();
        sink->onGameserverMsg(head, proto);
        m_delivering = nullptr;
        m_deliveringBody = nullptr;
    } else {
        sink->onDecodeError(head);
    }
}

namespace {
// The client whose bytes this thread is splitting and delivering, if any.
thread_local const GameClient* t_splitting = nullptr;
}  // namespace

bool GameClient::splittingHere() const { return t_splitting == this; }

int GameClient::parseMessage() { return split(nullptr, 0, nullptr, false); }

int GameClient::split(const char* data, int len, int* taken, bool receive) {
    // One lock section takes the bytes in (and moves the last split's
    // packets out); the complete packets are then found and delivered
    // without it. Fed
    // bytes, when nothing waits in the buffer, are split where they lie. Only
    // this thread writes the buffer's bytes, so they stay valid meanwhile; a
    // new attempt (another thread) only resets the length and the
    // generation. What was delivered is moved out under the next lock.
    struct Mark {
        const GameClient* outer;
        explicit Mark(const GameClient* c) : outer(t_splitting) { t_splitting = c; }
        ~Mark() { t_splitting = outer; }
    } mark(this);
    enum { kBatch = 64 };
    unsigned generation;
    ISvrNetEvent* sink;
    const char* base = m_recvBuf;  // the bytes split
    int end;
    ISvrNetEvent* closed = nullptr;
    {
        // The io lock, for a receive, until its bytes are counted in.
        struct IoHold {
            const MyMutex* held;
            explicit IoHold(const MyMutex* m) : held(m) {
                if (held) held->Lock();
            }
            ~IoHold() {
                if (held) held->Unlock();
            }
        } io(receive ? &m_ioLock : nullptr);
        const int received = receive ? recvIo() : 0;
        Lock lock(m_lock);
        if (receive)
            takeReceivedLocked(received, &closed);
        else
            shiftConsumedLocked();
        generation = m_generation.load(std::memory_order_relaxed);
        // The buffer is reset with every attempt.
        m_parsingAttempt.store(m_attempt, std::memory_order_relaxed);
        sink = m_sink;
        if (data && m_recvLen == 0) {
            // Nothing waits: the bytes are split where they are, and only an
            // incomplete packet at their end goes into the buffer.
            base = data;
            end = len < MSG_BUFFER_SIZE ? len : MSG_BUFFER_SIZE;
            if (taken) *taken = end;
        } else {
            if (data) {
                int n = appendLocked(data, len);
                if (taken) *taken = n;
            }
            end = m_recvLen;
        }
    }
    if (closed) {
        // A failed receive is told first; what arrived before it is still split.
        closed->onNetClose();
        return split(nullptr, 0, nullptr, false);
    }
    int delivered = 0;
    int sinceEnd = 0;  // deliveries since the last onReceiveEnd
    int offset = 0;
    bool found = false;
    bool bad = false;
    bool reset = false;
    while (end - offset >= MSG_HEAD_SIZE) {
        const char* packet = base + offset;
        const uint32_t length = MsgHead::read32(packet);
        if (length < MSG_HEAD_SIZE || length > MSG_BUFFER_SIZE) {
            bad = true;
            break;
        }
        if (static_cast<uint32_t>(end - offset) < length) break;
        found = true;
        if (m_generation.load(std::memory_order_acquire) != generation) {
            reset = true;  // reset meanwhile
            break;
        }
        MsgHead head;
        head.decodeHead(packet);
        deliver(sink, head, packet + MSG_HEAD_SIZE);
        offset += static_cast<int>(length);
        ++delivered;
        // What the sink gathered is handed on every kBatch packets.
        if (++sinceEnd == kBatch && sink) {
            sink->onReceiveEnd();
            sinceEnd = 0;
        }
    }
    if (sink && (sinceEnd > 0 || (found && delivered == 0))) sink->onReceiveEnd();
    if (reset) return delivered;
    if (!bad) {
        if (base != m_recvBuf) {
            if (offset < end) {
                Lock lock(m_lock);
                if (m_generation.load(std::memory_order_relaxed) == generation)
                    appendLocked(base + offset, end - offset);
            }
        } else if (offset > 0) {
            m_consumed.store((static_cast<uint64_t>(generation) << 32) | static_cast<uint32_t>(offset),
                             std::memory_order_release);
        }
        return delivered;
    }
    {
        Lock io(m_ioLock);
        Lock lock(m_lock);
        if (m_generation.load(std::memory_order_relaxed) != generation) return delivered;
        MsgHead head;
        head.decodeHead(base + offset);
        ENG_LOG_ERROR("bad packet length %u cmdid:%d", head.length, head.cmdId);
        m_recvLen = 0;
        ++m_generation;
        closed = m_connected ? dropLocked(false) : nullptr;
    }
    if (closed) closed->onNetClose();
    return delivered;
}

int GameClient::recvMessage() { return split(nullptr, 0, nullptr, true); }

int GameClient::close(bool quiet) {
    ISvrNetEvent* closed;
    {
        Lock io(m_ioLock);
        Lock lock(m_lock);
        if (!m_connected) return 0;
        closed = dropLocked(quiet);
    }
    if (closed) closed->onNetClose();
    return 0;
}

google::protobuf::MessageLite** GameClient::prototypeSlotFar(int cmdId) {
    auto it = m_prototypes.find(cmdId);
    return it == m_prototypes.end() ? nullptr : &it->second;
}

void GameClient::registerMessage(int cmdId, google::protobuf::MessageLite* prototype,
                                 const wirecheck::Message* check, int checkLength) {
    if (!prototype) return;
    if (cmdId >= 0 && cmdId < kDirectIds) {
        google::protobuf::MessageLite*& slot = m_protoByCmd[static_cast<size_t>(cmdId)];
        if (slot != prototype) delete slot;
        slot = prototype;
        BodyCheck& c = m_checkByCmd[static_cast<size_t>(cmdId)];
        c.type = check;
        c.upTo = check && checkLength > 0 ? static_cast<uint32_t>(checkLength) : 0;
        return;
    }
    auto it = m_prototypes.find(cmdId);
    if (it != m_prototypes.end()) {
        if (it->second != prototype) delete it->second;
        it->second = prototype;
    } else {
        m_prototypes.emplace(cmdId, prototype);
    }
}

bool GameClient::exchangePrototype(int cmdId, google::protobuf::MessageLite* parsed,
                                   google::protobuf::MessageLite* replacement) {
    if (!parsed || !replacement) return false;
    google::protobuf::MessageLite** slot = m_delivering;
    if (!slot || *slot != parsed) slot = prototypeSlot(cmdId);
    if (!slot || *slot != parsed || typeid(*parsed) != typeid(*replacement)) return false;
    *slot = replacement;
    return true;
}

void GameClient::relocation(const std::string& host, int port, int timeoutSeconds, ISvrNetEvent* sink) {
    Lock lock(m_lock);
    m_host = host;
    m_port = port;
    m_timeout = timeoutSeconds;
    m_sink = sink;
}

void GameClient::setWakeup(NetWakeup* wakeup) {
    Lock lock(m_lock);
    m_wakeup = wakeup;
}

int GameClient::pollFd(bool* wantsWrite) const {
    Lock lock(m_lock);
    if (!m_socket || !m_connected || m_connecting) return -1;
    if (wantsWrite) *wantsWrite = m_sendLen > 0;
    return m_socket->fd();
}

bool GameClient::isConnected() const {
    Lock lock(m_lock);
    return m_connected;
}

bool GameClient::isConnecting() const {
    Lock lock(m_lock);
    return m_connecting;
}

int GameClient::getState() const {
    Lock lock(m_lock);
    return m_state;
}

int GameClient::getRecvCount() const {
    Lock lock(m_lock);
    // Less what was delivered and waits to be moved out.
    const uint64_t pending = m_consumed.load(std::memory_order_acquire);
    if (static_cast<unsigned>(pending >> 32) != m_generation.load(std::memory_order_relaxed)) return m_recvLen;
    return m_recvLen - static_cast<int>(pending & 0xFFFFFFFFu);
}

unsigned GameClient::attempt() const {
    Lock lock(m_lock);
    return m_attempt;
}

unsigned GameClient::reportingAttempt() const {
    Lock lock(m_lock);
    return m_reportingAttempt;
}


int GameClient::getSendCount() const {
    Lock lock(m_lock);
    return m_sendLen;
}
