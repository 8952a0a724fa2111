#include "core/net/GameClient.h"

#include <cstring>
#include <typeinfo>

#include <google/protobuf/message_lite.h>

#include "core/net/NetWakeup.h"
#include "core/net/TcpSocket.h"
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
        Lock lock(m_lock);
        m_sink = nullptr;
        m_connected = false;
        m_recvLen = 0;
        m_socket->Close();
    }
    delete m_socket;
    for (auto& entry : m_prototypes) delete entry.second;
    m_prototypes.clear();
}

bool GameClient::onConnect() {
    {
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
    Lock lock(m_lock);
    if (!m_socket || !m_connected || m_connecting || m_state != 1) return -1;
    if (m_sendLen == 0) return 0;
    int sent = m_socket->Send(m_sendBuf, m_sendLen, 0);
    if (sent < 0) return -1;
    if (sent > 0) {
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
    {
        Lock lock(m_lock);
        if (!m_socket || !m_connected || m_connecting) return 0;
        int room = MSG_BUFFER_SIZE - m_recvLen;
        if (room <= 0) return 0;
        int want = room < MSG_RECV_CHUNK ? room : MSG_RECV_CHUNK;
        int n = m_socket->Recv(m_scratch, want, 0);
        if (n == 0) return 0;
        if (n > 0) {
            appendLocked(m_scratch, n);
            return 1;
        }
        eng::log("recv failed, connection closed");
        closed = dropLocked(false);
    }
    if (closed) closed->onNetClose();
    return 0;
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
    int taken;
    {
        Lock lock(m_lock);
        taken = appendLocked(data, len);
    }
    parseMessage();
    return taken;
}

void GameClient::deliver(ISvrNetEvent* sink, const MsgHead& head, const char* body) {
    if (!sink) return;
    if (head.kind == MSG_KIND_ERROR) {
        eng::log("message error cmdid:%d", head.cmdId);
        sink->onError(head, body, head.bodyLength());
        return;
    }
    auto it = m_prototypes.find(head.cmdId);
    if (it == m_prototypes.end()) return;
    // Strict: the whole body and every required field.
    google::protobuf::MessageLite* proto = it->second;
    if (proto->ParsePartialFromArray(body, head.bodyLength()) && proto->IsInitialized())
        sink->onGameserverMsg(head, proto);
    else
        sink->onDecodeError(head);
}

int GameClient::parseMessage() {
    int delivered = 0;
    m_lock.Lock();
    unsigned generation = m_generation;
    m_parsingAttempt = m_attempt;  // the buffer is reset with every attempt
    int offset = 0;
    while (m_recvLen - offset >= MSG_HEAD_SIZE) {
        MsgHead head;
        head.decodeHead(m_recvBuf + offset);
        if (head.length < MSG_HEAD_SIZE || head.length > MSG_BUFFER_SIZE) {
            ENG_LOG_ERROR("bad packet length %u cmdid:%d", head.length, head.cmdId);
            m_recvLen = 0;
            ++m_generation;
            ISvrNetEvent* closed = m_connected ? dropLocked(false) : nullptr;
            m_lock.Unlock();
            if (closed) closed->onNetClose();
            return delivered;
        }
        if (offset + static_cast<int>(head.length) > m_recvLen) break;
        // Only this thread writes the buffer's bytes, so the body stays valid
        // while the lock is released for the delivery.
        const char* body = m_recvBuf + offset + MSG_HEAD_SIZE;
        ISvrNetEvent* sink = m_sink;
        m_lock.Unlock();
        deliver(sink, head, body);
        ++delivered;
        m_lock.Lock();
        if (generation != m_generation) {  // a new attempt reset the buffer
            m_lock.Unlock();
            return delivered;
        }
        offset += static_cast<int>(head.length);
    }
    if (offset > 0) {
        std::memmove(m_recvBuf, m_recvBuf + offset, static_cast<size_t>(m_recvLen - offset));
        m_recvLen -= offset;
    }
    m_lock.Unlock();
    return delivered;
}

int GameClient::recvMessage() {
    recvMsg();
    return parseMessage();
}

int GameClient::close(bool quiet) {
    ISvrNetEvent* closed;
    {
        Lock lock(m_lock);
        if (!m_connected) return 0;
        closed = dropLocked(quiet);
    }
    if (closed) closed->onNetClose();
    return 0;
}

void GameClient::registerMessage(int cmdId, google::protobuf::MessageLite* prototype) {
    if (!prototype) return;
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
    auto it = m_prototypes.find(cmdId);
    if (!parsed || !replacement || it == m_prototypes.end() || it->second != parsed) return false;
    if (typeid(*parsed) != typeid(*replacement)) return false;
    it->second = replacement;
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
    return m_recvLen;
}

unsigned GameClient::attempt() const {
    Lock lock(m_lock);
    return m_attempt;
}

unsigned GameClient::reportingAttempt() const {
    Lock lock(m_lock);
    return m_reportingAttempt;
}

unsigned GameClient::parsingAttempt() const {
    Lock lock(m_lock);
    return m_parsingAttempt;
}

int GameClient::getSendCount() const {
    Lock lock(m_lock);
    return m_sendLen;
}
