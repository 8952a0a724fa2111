#include "core/manager/GameServer.h"

#include <google/protobuf/message_lite.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "Core/platmsg/PlatmsgWire.h"
#include "Normal.pb.h"
#include "core/manager/GameServerHandlers.h"
#include "core/manager/GameServerRequests.h"
#include "core/net/GameClient.h"
#include "engine/Log.h"

using google::protobuf::MessageLite;

GameServer::GameServer(int serverId, int gameId, const std::string& host, int port, bool heartbeat,
                       IGameServerEvent* sink, bool loginFirst)
    : m_serverId(serverId), m_gameId(gameId), m_heartBeat(this), m_loginFirst(loginFirst) {
    reLocation(host, port, heartbeat, sink);
}

GameServer::~GameServer() {
    m_sink.store(nullptr);
    m_heartBeat.setVisible(false);
    // Ends a connect attempt still going before anything it touches goes.
    delete m_client;
    m_client = nullptr;
    Lock lock(m_queueLock);
    m_queue.forEach([](GSMessage& m) { delete m.message; });
    m_queue.clear();
    for (SpareTable* table : {&m_spares, &m_keptSpares}) {
        for (auto& list : *table)
            for (MessageLite* m : list) delete m;
        table->clear();
    }
    delete m_used.message;
    m_used = GSMessage();
    for (MessageLite*& m : m_bodyMessages) {
        delete m;
        m = nullptr;
    }
}

int GameServer::reLocation(const std::string& host, int port, bool heartbeat, IGameServerEvent* sink) {
    eng::log("connect server ip:%s port:%d", host.c_str(), port);
    {
        Lock lock(m_infoLock);
        m_host = host;
        m_port = port;
    }
    m_heartbeatWanted.store(heartbeat);
    m_sink.store(sink);
    {
        // A new attempt is a new session: what waited for the old one's
        // login goes with it, as the client's send buffer does.
        Lock lock(m_sendLock);
        m_loginSent = false;
        m_held.clear();
        m_heldBytes = 0;
    }
    if (m_client) {
        m_client->close(true);
        m_client->relocation(host, port, CONNECT_TIMEOUT, this);
    } else {
        m_client = new GameClient(host, port, CONNECT_TIMEOUT, this);
        registMessage();
    }
    m_heartBeat.resetTimeOutCount();
    m_heartBeat.setVisible(false);
    return m_client->onConnect() ? 1 : 0;
}

// ---- network side ----

void GameServer::onNetConnect(bool ok) {
    bool beat = m_heartbeatWanted.load();
    if (beat) {
        Lock lock(m_sendLock);
        beat = !m_loginFirst || m_loginSent;  // else it starts with the login
    }
    if (!ok) {
        m_heartBeat.setVisible(false);
    } else if (beat) {
        onConnectSuccess();
    }
    const unsigned attempt = m_client ? m_client->reportingAttempt() : 0;
    // Last: the sink may send the login request or re-target this connection.
    if (IGameServerEvent* sink = m_sink.load()) sink->onConnectAttempt(m_serverId, attempt, ok);
}

void GameServer::setLoginFirst(bool on) {
    Lock lock(m_sendLock);
    m_loginFirst = on;
}

unsigned GameServer::connectAttempt() const { return m_client ? m_client->attempt() : 0; }

void GameServer::onConnectSuccess() {
    // A late success of an attempt that a re-target has already replaced
    // must not switch the heartbeat on behind the new attempt.
    if (!m_client || !m_client->isConnected() || m_client->isConnecting()) return;
    m_heartBeat.resetTimeOutCount();
    m_heartBeat.setVisible(true);
}

void GameServer::onNetClose() {
    m_heartBeat.setVisible(false);
    // After a heartbeat time-out the socket is still open: close it quietly,
    // so later requests are refused and a later peer close reports nothing.
    if (m_client) m_client->close(true);
    if (IGameServerEvent* sink = m_sink.load()) sink->onNetClose(m_serverId);
}

void GameServer::onClose() {
    if (m_client) m_client->close(true);
    m_heartBeat.setVisible(false);
}

int GameServer::loginOut(int) {
    onClose();
    return 1;
}

void GameServer::onHeartReq() {
    GSRequest beat = gsreq::heartBeat();
    sendMsg(beat.param, beat.cmdId, beat.bodyFlag, beat.body);
}

void GameServer::onHeartBeat() { m_heartBeat.onRecvAlive(); }

void GameServer::onGameserverMsg(MsgHead head, MessageLite* prototype) {
    if (eng::logEnabled(eng::LogPriority::Debug)) eng::logPriority(eng::LogPriority::Debug, "recv message %d", head.cmdId);
    if (head.cmdId == CMD_HEARTBEAT) {
        onBeatReply();
        return;
    }
    // A small reply inside a split: its body is queued at the split's end
    // (a copy of bytes in a row, where a message of its own would be memory
    // the main thread last touched), the prototype stays.
    const char* body = nullptr;
    int length = 0;
    if (takesBody(head) && m_client && m_client->deliveredBody(&body, &length)) {
        stageBody(head, body, length);
        return;
    }
    // A kept message of the command takes the parsed prototype's place, and
    // the prototype itself is queued.
    MessageLite* fresh = takeSpare(head.cmdId);
    if (!fresh) fresh = getMessageLite(head.cmdId);
    if (!fresh) {
        eng::log("do not regist message:%d", head.cmdId);
        return;
    }
    if (m_client && m_client->exchangePrototype(head.cmdId, prototype, fresh)) {
        queueMessage(head, prototype);
        return;
    }
    std::string bytes;
    if (!prototype || !prototype->SerializePartialToString(&bytes) || !fresh->ParseFromString(bytes)) {
        eng::log("parse GSMessage failed cmdId:%d", head.cmdId);
        delete fresh;
        return;
    }
    queueMessage(head, fresh);
}

void GameServer::onGameserverBody(MsgHead head, const char* body, int length) {
    if (eng::logEnabled(eng::LogPriority::Debug)) eng::logPriority(eng::LogPriority::Debug, "recv message %d", head.cmdId);
    if (head.cmdId == CMD_HEARTBEAT) {
        onBeatReply();
        return;
    }
    // Only commands that take their body were registered with a check.
    stageBody(head, body, length);
}

inline bool GameServer::takesBody(const MsgHead& head) const {
    return head.length <= SMALL_BODY_BYTES && head.cmdId >= 0 &&
           static_cast<size_t>(head.cmdId) < m_bodyMessages.size() && m_bodyMessages[static_cast<size_t>(head.cmdId)];
}

inline void GameServer::onBeatReply() {
    // Inside a split the heartbeat hears of it once, at the split's end.
    if (m_client && m_client->splittingHere()) m_beatReceived = true;
    else onHeartBeat();
}

void GameServer::stageBody(const MsgHead& head, const char* body, int length) {
    // Bodies close behind each other in the receive buffer (headers between
    // them) are copied in one piece; each entry skips what lies before it.
    enum { kMaxGap = 64 };
    int skip = 0;
    if (m_runTo && body >= m_runTo && body - m_runTo <= kMaxGap) {
        skip = static_cast<int>(body - m_runTo);
    } else {
        if (m_runFrom) m_bodyRuns.emplace_back(m_runFrom, m_runTo);
        m_runFrom = body;
    }
    m_runTo = body + length;
    GSMessage* entry = stageEntry();
    entry->head = head;
    entry->message = nullptr;
    entry->attempt = m_client->parsingAttempt();
    entry->bodySkip = skip;
}

void GameServer::onError(MsgHead head, const char* body, int bodyLength) {
    auto* err = new tutorial::ErrorMes;
    // Without the required-field check: a body missing a field still yields
    // what it has.
    if (bodyLength > 0 && body) err->ParsePartialFromArray(body, bodyLength);
    queueMessage(head, err);
}

void GameServer::onDecodeError(MsgHead head) { eng::log("decode message error:%d", head.cmdId); }

void GameServer::onReceiveEnd() { flushReceived(); }

GSMessage* GameServer::stageEntry() {
    if (GSMessage* slot = m_queue.stage()) return slot;
    Lock lock(m_queueLock);
    return m_queue.stageLocked();
}

void GameServer::queueMessage(const MsgHead& head, MessageLite* message) {
    const unsigned attempt = m_client ? m_client->parsingAttempt() : 0;
    GSMessage* entry = stageEntry();
    entry->head = head;
    entry->message = message;
    entry->attempt = attempt;
    entry->bodySkip = -1;
    if (!m_client || !m_client->splittingHere()) flushReceived();
}

void GameServer::flushReceived() {
    if (m_beatReceived) {
        m_beatReceived = false;
        onHeartBeat();
    }
    m_swappedInSplit = false;
    // One lock for the split's replies, in order, and the spares kept since.
    Lock lock(m_queueLock);
    for (const auto& run : m_bodyRuns) appendBodyLocked(run.first, static_cast<int>(run.second - run.first));
    if (m_runFrom) appendBodyLocked(m_runFrom, static_cast<int>(m_runTo - m_runFrom));
    m_bodyRuns.clear();
    m_runFrom = m_runTo = nullptr;
    m_queue.queueStagedLocked();
    if (m_keptSinceSwap.load(std::memory_order_relaxed) > 0) swapSparesLocked();
}

void GameServer::appendBodyLocked(const char* body, int length) {
    const size_t n = static_cast<size_t>(length);
    if (m_bodyTail + n > m_bodyBytes.size()) {
        if (m_bodyHead > 0) {
            std::memmove(m_bodyBytes.data(), m_bodyBytes.data() + m_bodyHead, m_bodyTail - m_bodyHead);
            m_bodyTail -= m_bodyHead;
            m_bodyHead = 0;
        }
        if (m_bodyTail + n > m_bodyBytes.size())
            m_bodyBytes.resize(std::max(m_bodyBytes.size() * 2, std::max<size_t>(m_bodyTail + n, 4096)));
    }
    if (n > 0) std::memcpy(m_bodyBytes.data() + m_bodyTail, body, n);
    m_bodyTail += n;
}

void GameServer::swapSparesLocked() {
    m_spares.swap(m_keptSpares);
    m_keptSinceSwap.store(0, std::memory_order_relaxed);
}

MessageLite* GameServer::takeSpare(int cmdId) {
    if (cmdId < 0 || cmdId >= SPARE_SLOTS) return nullptr;
    if ((m_spares.empty() || m_spares[static_cast<size_t>(cmdId)].empty()) && !m_swappedInSplit &&
        m_keptSinceSwap.load(std::memory_order_relaxed) > 0) {
        // Out of spares: those the main thread kept meanwhile, once a split.
        Lock lock(m_queueLock);
        swapSparesLocked();
        m_swappedInSplit = m_client && m_client->splittingHere();
    }
    if (m_spares.empty()) return nullptr;
    std::vector<MessageLite*>& list = m_spares[static_cast<size_t>(cmdId)];
    if (list.empty()) return nullptr;
    MessageLite* m = list.back();
    list.pop_back();
    return m;
}

void GameServer::parseBufferMessage() {
    if (!m_client) return;
    receiveMessages();
    tickHeartBeat();
}

void GameServer::receiveMessages() {
    if (m_client) m_client->recvMessage();
}

void GameServer::tickHeartBeat() { m_heartBeat.onLoop(); }

void GameServer::setWakeup(NetWakeup* wakeup) {
    if (m_client) m_client->setWakeup(wakeup);
}

int GameServer::pollFd(bool* wantsWrite) const { return m_client ? m_client->pollFd(wantsWrite) : -1; }

void GameServer::sendBufferMessage() {
    if (m_client) m_client->sendMessage();
}

// ---- main thread ----

void GameServer::onServerUpdate() {
    GSMessage entry;
    bool have = false;
    MessageLite* extra = nullptr;
    {
        // The reply dispatched last is kept for reuse under the same lock.
        Lock lock(m_queueLock);
        if (m_used.message) {
            if (!keepSpareLocked(m_used)) extra = m_used.message;
            m_used = GSMessage();
        }
        if (!m_queue.empty()) {
            entry = m_queue.front();
            m_queue.pop_front();
            have = true;
            if (entry.hasBody()) {
                const size_t n = static_cast<size_t>(entry.head.bodyLength());
                m_bodyHead += static_cast<size_t>(entry.bodySkip);
                m_dispatchBody.assign(m_bodyBytes.data() + m_bodyHead, n);
                m_bodyHead += n;
                if (m_bodyHead == m_bodyTail) m_bodyHead = m_bodyTail = 0;
            }
        }
    }
    delete extra;
    if (!have) return;
    m_dispatchAttempt = entry.attempt;
    if (entry.hasBody()) {
        dispatchBody(entry);
        return;
    }
    parseMessage(entry.head, entry.message);
    recycle(entry);
}

void GameServer::dispatchBody(const GSMessage& entry) {
    MessageLite* message = m_bodyMessages[static_cast<size_t>(entry.head.cmdId)];
    // A dispatch that drains further replies itself parses them into their own.
    std::unique_ptr<MessageLite> own(m_dispatchingBody ? message->New() : nullptr);
    if (own) message = own.get();
    if (!message->ParseFromArray(m_dispatchBody.data(), static_cast<int>(m_dispatchBody.size()))) {
        eng::log("parse GSMessage failed cmdId:%d", entry.head.cmdId);
        return;
    }
    const bool outer = !m_dispatchingBody;
    m_dispatchingBody = true;
    parseMessage(entry.head, message);
    if (outer) m_dispatchingBody = false;
}

void GameServer::recycle(const GSMessage& entry) {
    if (!entry.message || entry.head.kind == MSG_KIND_ERROR) {
        delete entry.message;
        return;
    }
    if (!m_used.message) {
        m_used = entry;
        return;
    }
    // A dispatch that drained further replies itself: keep this one now.
    bool kept;
    {
        Lock lock(m_queueLock);
        kept = keepSpareLocked(entry);
    }
    if (!kept) delete entry.message;
}

bool GameServer::keepSpareLocked(const GSMessage& entry) {
    const int cmd = entry.head.cmdId;
    if (cmd < 0 || cmd >= SPARE_SLOTS) return false;
    if (m_keptSpares.empty()) m_keptSpares.resize(SPARE_SLOTS);
    std::vector<MessageLite*>& list = m_keptSpares[static_cast<size_t>(cmd)];
    // Small replies come in bursts: enough are kept to parse a burst without
    // allocating; of large ones only a few.
    const size_t keep = entry.head.length <= SMALL_SPARE_BYTES ? MAX_SMALL_SPARES : MAX_SPARES;
    if (list.size() >= keep) return false;
    list.push_back(entry.message);
    m_keptSinceSwap.store(m_keptSinceSwap.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    return true;
}

void GameServer::parseMessage(const MsgHead& head, MessageLite* message) {
    IGameServerEvent* sink = m_sink.load();
    if (head.kind == MSG_KIND_ERROR) {
        // Error replies are queued as tutorial::ErrorMes; anything else under
        // kind 3 is not read as one.
        if (!message || message->GetTypeName() != tutorial::ErrorMes::default_instance().GetTypeName()) {
            ENG_LOG_ERROR("error reply cmdId:%d without an error body dropped", head.cmdId);
            return;
        }
        auto* err = static_cast<tutorial::ErrorMes*>(message);
        eng::log("onError cmdId:%d, errorcode:%d, errormsg:%s", head.cmdId, err->errorcode(),
                 err->errormsg().c_str());
        if (sink) sink->onError(m_serverId, err->errorcode(), err->errormsg());
        return;
    }
    eng::logPriority(eng::LogPriority::Debug, "parse message cmdId:%d", head.cmdId);
    if (!message) return;
    ReplyContext ctx;
    ctx.serverId = m_serverId;
    ctx.param = head.param;
    ctx.sink = sink;
    ctx.tableSink = m_tableSink;
    ctx.state = &m_state;
    gscmd::dispatchReply(ctx, head.cmdId, *message);
}

size_t GameServer::queuedCount() const {
    Lock lock(m_queueLock);
    return m_queue.size();
}

// ---- registry ----

MessageLite* GameServer::getMessageLite(int cmdId) { return gscmd::newReplyMessage(cmdId); }

void GameServer::registMessage() {
    for (int cmdId : gscmd::replyCommandIds()) registMessage(cmdId, getMessageLite(cmdId));
}

void GameServer::registMessage(int cmdId, MessageLite* prototype) {
    if (!m_client || !prototype) {
        delete prototype;
        return;
    }
    if (cmdId >= 0 && cmdId < SPARE_SLOTS) {
        if (m_bodyMessages.empty()) m_bodyMessages.resize(SPARE_SLOTS);
        MessageLite*& body = m_bodyMessages[static_cast<size_t>(cmdId)];
        delete body;
        body = prototype->New();
        // Small replies of the command are queued as their body: on the
        // network thread a check of the body's wire layout stands in for
        // the parse (what it can't answer for is parsed).
        m_client->registerMessage(cmdId, prototype, platmsg::wireMessage(prototype->GetTypeName()), SMALL_BODY_BYTES);
        return;
    }
    m_client->registerMessage(cmdId, prototype);
}

void GameServer::registGameMessage(MessageLite* prototype) { registMessage(302, prototype); }

void GameServer::registGameServerEvent(IGameServerEvent* sink) { m_sink.store(sink); }

void GameServer::unregistGameServerEvent() { m_sink.store(nullptr); }

GameServerInfo GameServer::getServerInfo() const {
    Lock lock(m_infoLock);
    return GameServerInfo{m_serverId, m_gameId, m_host, m_port};
}

// ---- sending ----

int GameServer::sendMsg(int param, int cmdId, int bodyFlag, const char* data, int len) {
    eng::logPriority(eng::LogPriority::Debug, "sendmessage cmdid %d", cmdId);
    if (!m_client || len < 0 || (len > 0 && !data)) return 0;
    if (len > MSG_BUFFER_SIZE - MSG_HEAD_SIZE) return 0;  // can never fit the send buffer
    MsgHead head;
    head.length = static_cast<uint32_t>(len + MSG_HEAD_SIZE);
    head.kind = MSG_KIND_REQUEST;
    head.bodyFlag = static_cast<uint8_t>(bodyFlag);
    head.cmdId = cmdId;
    head.param = param;
    std::string packet(static_cast<size_t>(head.length), '\0');
    head.encodeHead(&packet[0]);
    if (len > 0) packet.replace(MSG_HEAD_SIZE, static_cast<size_t>(len), data, static_cast<size_t>(len));
    bool startBeat = false;
    int ok;
    {
        Lock lock(m_sendLock);
        ok = queuePacket(cmdId, packet);
        startBeat = ok && m_loginFirst && cmdId == CMD_LOGIN;
    }
    if (startBeat && m_heartbeatWanted.load()) onConnectSuccess();  // nothing while still connecting
    return ok;
}

int GameServer::queuePacket(int cmdId, const std::string& packet) {
    const int size = static_cast<int>(packet.size());
    if (!m_loginFirst || m_loginSent) return m_client->sendMsg(packet.data(), size) == size ? 1 : 0;
    if (cmdId != CMD_LOGIN) {
        if (!m_client->isConnected() && !m_client->isConnecting()) return 0;
        if (m_heldBytes + packet.size() > static_cast<size_t>(MSG_BUFFER_SIZE)) {
            eng::log("request %d refused: too much waits for the login", cmdId);
            return 0;
        }
        m_held.push_back(packet);
        m_heldBytes += packet.size();
        return 1;
    }
    if (m_client->sendMsg(packet.data(), size) != size) return 0;
    m_loginSent = true;
    for (const std::string& waiting : m_held)
        if (m_client->sendMsg(waiting.data(), static_cast<int>(waiting.size())) != static_cast<int>(waiting.size()))
            eng::log("a request that waited for the login was dropped: the send buffer is full");
    m_held.clear();
    m_heldBytes = 0;
    return 1;
}

int GameServer::sendMsg(int param, int cmdId, int bodyFlag, const std::string& body) {
    return sendMsg(param, cmdId, bodyFlag, body.data(), static_cast<int>(body.size()));
}
