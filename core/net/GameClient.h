#pragma once
// One game-server connection: connects on a thread of its own, gathers
// received bytes and splits them into packets by the header's length, parses
// bodies into registered prototypes (or checks small ones against their wire
// layout, for a sink that takes them as bytes), and queues framed packets for the
// network thread to send.
//
// Threads: the connection thread runs Run(); the network thread calls
// recvMessage() and sendMessage(); any thread may queue with sendMsg() and
// close(). The connect itself runs without the lock, and the network side
// skips the connection while a connect attempt is going. No lock the other
// threads take for a send or a state read is held across a system call.
#include <atomic>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/net/ISvrNetEvent.h"
#include "core/net/MsgHead.h"
#include "core/util/CThread.h"
#include "core/util/MyMutex.h"

class NetWakeup;
class TcpSocket;
namespace wirecheck {
struct Message;
}

class GameClient : public CThread {
public:
    GameClient(const std::string& host, int port, int timeoutSeconds, ISvrNetEvent* sink);
    ~GameClient() override;

    // any thread: starts a connect attempt with empty buffers. False when no
    // thread could be started.
    bool onConnect();
    // connection thread: one attempt; an attempt that a newer one replaced
    // while it was connecting ends unconnected and reports nothing.
    void Run() override;

    // any thread: queues one framed packet; len, or -1 when it does not fit
    // or the connection is neither connected nor connecting.
    int sendMsg(const char* data, int len);
    // network thread: sends what the socket takes; the unsent tail stays.
    // The count sent, -1 when not connected, while a connect attempt is
    // under way, or on a send error.
    int sendMessage();
    int recvMsg();       // network thread
    int parseMessage();  // network thread
    // network thread, or a caller driving the client without a socket: takes
    // received bytes as a receive would and splits them. The count taken
    // (what does not fit the receive buffer is left). The split's
    // onReceiveEnd has returned when it returns: the caller may reuse them.
    int feed(const char* data, int len);
    // network thread: recvMsg() then parseMessage().
    int recvMessage();

    // any thread: closes a connected client; reports onNetClose unless quiet.
    int close(bool quiet);

    // Before the first connect attempt only; the client owns the prototype.
    // With check (the prototype's wire layout) and checkLength: a reply of
    // the command of up to checkLength bytes on the wire is checked against
    // the layout instead of parsed, and a body that checks out goes to the
    // sink's onGameserverBody; one the check can't answer for is parsed as
    // any other. Only for command ids below 1024.
    void registerMessage(int cmdId, google::protobuf::MessageLite* prototype,
                         const wirecheck::Message* check = nullptr, int checkLength = 0);
    // network thread, inside onGameserverMsg: the sink keeps the parsed
    // prototype and leaves replacement (an empty message of the same type,
    // now owned by the client) in its place. False, nothing changed, when
    // parsed is not the command's prototype.
    bool exchangePrototype(int cmdId, google::protobuf::MessageLite* parsed,
                           google::protobuf::MessageLite* replacement);
    // network thread, inside onGameserverMsg: the body just parsed. It stays
    // where it is until the split's onReceiveEnd has returned. False outside
    // a delivery.
    bool deliveredBody(const char** body, int* length) const {
        if (!m_deliveringBody) return false;
        *body = m_deliveringBody;
        *length = m_deliveringLength;
        return true;
    }
    void relocation(const std::string& host, int port, int timeoutSeconds, ISvrNetEvent* sink);

    // any thread: notified when a packet is queued or a connect succeeds
    // (null: nobody is told); it must outlive the client or be unset first.
    void setWakeup(NetWakeup* wakeup);
    // network thread: the socket to wait on and whether sending waits for
    // room; -1 while not connected or while a connect attempt runs.
    int pollFd(bool* wantsWrite) const;

    bool isConnected() const;   // any thread
    bool isConnecting() const;  // any thread
    int getState() const;       // any thread
    int getRecvCount() const;   // any thread
    int getSendCount() const;   // any thread

    // Connect attempts are numbered from 1, one per onConnect(). attempt():
    // the newest started (any thread). reportingAttempt(): inside
    // onNetConnect, the attempt that ended. parsingAttempt(): inside
    // onGameserverMsg or onError, the attempt whose socket the bytes came
    // from (read without the lock).
    unsigned attempt() const;
    unsigned reportingAttempt() const;
    unsigned parsingAttempt() const { return m_parsingAttempt.load(std::memory_order_relaxed); }
    // True on the thread that is splitting this client's bytes and
    // delivering them, i.e. inside its sink's receive callbacks: an
    // onReceiveEnd follows.
    bool splittingHere() const;

private:
    // Under m_lock: drops the connection, returns the sink to tell (or null).
    ISvrNetEvent* dropLocked(bool quiet);
    int appendLocked(const char* data, int len);
    // Holding m_ioLock, not m_lock: one receive into the buffer's end, the
    // socket's answer (0: nothing asked or nothing there). Then, still
    // holding m_ioLock, takeReceivedLocked counts the bytes in; *closed: whom
    // to tell of a failed receive.
    int recvIo();
    int takeReceivedLocked(int n, ISvrNetEvent** closed);
    // Splits and delivers the complete packets; first a receive (receive
    // set), or data, when given, is taken into the buffer (*taken: how much).
    int split(const char* data, int len, int* taken, bool receive);
    // Under m_lock: the bytes the last split delivered moved out.
    void shiftConsumedLocked();
    void deliver(ISvrNetEvent* sink, const MsgHead& head, const char* body);
    // The prototype's place for a command id, or null (network thread).
    google::protobuf::MessageLite** prototypeSlot(int cmdId) {
        if (cmdId >= 0 && cmdId < kDirectIds) return &m_protoByCmd[static_cast<size_t>(cmdId)];
        return prototypeSlotFar(cmdId);
    }
    google::protobuf::MessageLite** prototypeSlotFar(int cmdId);

    // Held across the socket's system calls (network thread) and by whatever
    // closes the socket or resets the buffers, always taken before m_lock;
    // m_lock itself is never held across a system call, so the main thread's
    // sends and state reads don't wait for a receive.
    MyMutex m_ioLock;
    MyMutex m_lock;
    std::string m_host;
    int m_port;
    int m_timeout;
    bool m_connected = false;
    bool m_connecting = false;
    bool m_attemptPending = false;  // another Run() follows the current one
    int m_state = 0;
    std::atomic<unsigned> m_generation{0};  // bumped whenever the receive buffer is reset (under m_lock)
    unsigned m_attempt = 0;           // bumped by onConnect()
    unsigned m_reportingAttempt = 0;  // written by Run() only
    std::atomic<unsigned> m_parsingAttempt{0};  // written by split() only, under m_lock
    ISvrNetEvent* m_sink;
    NetWakeup* m_wakeup = nullptr;
    TcpSocket* m_socket;
    // Prototypes by command id: small ids in a table, others in the map.
    enum { kDirectIds = 1024 };
    std::vector<google::protobuf::MessageLite*> m_protoByCmd = std::vector<google::protobuf::MessageLite*>(kDirectIds);
    std::unordered_map<int, google::protobuf::MessageLite*> m_prototypes;
    // The wire check by command id (small ids): up to how many bytes on the
    // wire, and the layout.
    struct BodyCheck {
        uint32_t upTo = 0;
        const wirecheck::Message* type = nullptr;
    };
    std::vector<BodyCheck> m_checkByCmd = std::vector<BodyCheck>(kDirectIds);
    // network thread: the slot of the prototype being delivered, or null.
    google::protobuf::MessageLite** m_delivering = nullptr;
    const char* m_deliveringBody = nullptr;
    int m_deliveringLength = 0;

    int m_recvLen = 0;
    // The generation (high half) and the count of bytes at the buffer's start
    // that a split delivered, moved out under the next lock (network thread).
    std::atomic<uint64_t> m_consumed{0};
    int m_sendLen = 0;
    char m_scratch[MSG_RECV_CHUNK];
    char m_recvBuf[MSG_BUFFER_SIZE];
    char m_sendBuf[MSG_BUFFER_SIZE];
};
