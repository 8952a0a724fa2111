#pragma once
// The client's side of one game-server connection: owns the socket client
// and the heartbeat, registers the reply prototypes, builds and frames
// requests, queues parsed replies on the network thread (a split's replies
// under one lock at its end; small ones as their bodies, checked there
// against their wire layout and parsed at dispatch) and on the main thread hands one per frame to its
// command handler, which reports records to the sink and the table sink.
#include <atomic>
#include <string>
#include <vector>

#include "core/manager/GameRecords.h"
#include "core/manager/GameServerHandlers.h"
#include "core/manager/IGameServerEvent.h"
#include "core/manager/PlatUserInfo.h"
#include "core/net/HeartBeat.h"
#include "core/net/ISvrNetEvent.h"
#include "core/net/MsgHead.h"
#include "core/util/MyMutex.h"

class GameClient;
class ITableEvent;
class NetWakeup;

// A received packet: its header and a message the entry owns (the command's
// reply type, or tutorial::ErrorMes for kind 3); or, for a small reply, no
// message: its body (checked on the network thread as a strict parse would
// check it) waits in the queue's bytes and is parsed when it is dispatched.
struct GSMessage {
    MsgHead head;
    google::protobuf::MessageLite* message = nullptr;
    unsigned attempt = 0;  // the connect attempt whose socket it came from
    // >= 0: the body (head.bodyLength() bytes) is in the queue's bytes, after
    // this many bytes (the split's headers) before it.
    int bodySkip = -1;
    bool hasBody() const { return bodySkip >= 0; }
};

// Received replies first in, first out, in one ring that grows to the
// largest backlog and then allocates no more. One thread writes: it stages
// entries past the queued ones without the lock, in room it knew was free
// when it last held the lock, and queues them under the lock; the reader
// sees and pops queued entries only, under the lock.
class ReplyRing {
public:
    // Under the lock: the queued entries.
    bool empty() const { return m_size == 0; }
    size_t size() const { return m_size; }
    GSMessage& front() { return m_slots[m_head]; }
    void pop_front() {
        m_head = (m_head + 1) & (m_slots.size() - 1);
        --m_size;
    }
    // Writer, without the lock: a slot for the next entry, or null when
    // the room it knew of is used up (then stageLocked, under the lock).
    GSMessage* stage() {
        if (m_room == 0) return nullptr;
        --m_room;
        GSMessage* slot = &m_slots[m_write];
        m_write = (m_write + 1) & (m_slots.size() - 1);
        ++m_staged;
        return slot;
    }
    GSMessage* stageLocked() {
        m_room = m_slots.size() - m_size - m_staged;
        if (m_room == 0) grow();
        return stage();
    }
    size_t staged() const { return m_staged; }
    // Writer, under the lock: the staged entries queued, in order.
    void queueStagedLocked() {
        m_size += m_staged;
        m_staged = 0;
        m_room = m_slots.size() - m_size;
    }
    template <class F>
    void forEach(F f) {  // queued and staged
        for (size_t i = 0; i < m_size + m_staged; ++i) f(m_slots[(m_head + i) & (m_slots.size() - 1)]);
    }
    void clear() { m_head = m_size = m_staged = m_room = m_write = 0; }

private:
    void grow() {
        const size_t used = m_size + m_staged;
        std::vector<GSMessage> bigger(m_slots.empty() ? 64 : m_slots.size() * 2);
        for (size_t i = 0; i < used; ++i) bigger[i] = m_slots[(m_head + i) & (m_slots.size() - 1)];
        m_slots.swap(bigger);
        m_head = 0;
        m_write = used;
        m_room = m_slots.size() - used;
    }
    std::vector<GSMessage> m_slots;  // a power of two of them; resized by the writer under the lock
    size_t m_head = 0;               // under the lock
    size_t m_size = 0;               // queued, under the lock
    size_t m_staged = 0;             // the writer's
    size_t m_room = 0;               // the writer's: free for staging when it last held the lock
    size_t m_write = 0;              // the writer's: where the next staged entry goes
};

struct GameServerInfo {
    int serverId = 0;
    int gameId = 0;
    std::string host;
    int port = 0;
};

class GameServer : public ISvrNetEvent {
public:
    enum { CONNECT_TIMEOUT = 15, CMD_LOGIN = 100 };

    // loginFirst: see setLoginFirst, on from the first attempt.
    GameServer(int serverId, int gameId, const std::string& host, int port, bool heartbeat,
               IGameServerEvent* sink, bool loginFirst = false);
    ~GameServer() override;
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // main or connection thread: a new connect attempt to the target; 1 when
    // it started.
    int reLocation(const std::string& host, int port, bool heartbeat, IGameServerEvent* sink);

    void onGameserverMsg(MsgHead head, google::protobuf::MessageLite* prototype) override;  // network thread
    void onGameserverBody(MsgHead head, const char* body, int length) override;  // network thread
    void onDecodeError(MsgHead head) override;                                  // network thread
    void onNetConnect(bool ok) override;                                        // connection thread
    void onNetClose() override;                                                 // network thread
    void onError(MsgHead head, const char* body, int bodyLength) override;      // network thread
    void onHeartReq() override;                                                 // network thread
    void onReceiveEnd() override;                                               // network thread
    void onHeartBeat();                                                         // network thread

    void onClose();       // main thread: closes quietly
    int loginOut(int);    // main thread: as onClose; 1
    void onConnectSuccess();  // any thread: heartbeat on while the client is connected and no attempt is pending

    void parseBufferMessage();  // network thread: receive, split, heartbeat tick
    void receiveMessages();     // network thread: receive and split only
    void tickHeartBeat();       // network thread: one heartbeat tick
    void sendBufferMessage();   // network thread: flush the send buffer
    // any thread: who wakes the network thread when a request is queued.
    void setWakeup(NetWakeup* wakeup);
    // network thread: the socket to wait on, -1 when there is none now.
    int pollFd(bool* wantsWrite) const;
    void onServerUpdate();      // main thread: delivers at most one reply

    void registGameServerEvent(IGameServerEvent* sink);  // any thread
    void unregistGameServerEvent();                      // any thread
    IGameServerEvent* getGameServerEvent() const { return m_sink.load(); }
    void setTableEvent(ITableEvent* sink) { m_tableSink = sink; }  // main thread
    ITableEvent* getTableEvent() const { return m_tableSink; }

    // A new, empty message of the command's reply type, owned by the caller;
    // null for a command without one.
    static google::protobuf::MessageLite* getMessageLite(int cmdId);
    // Registers a prototype of every reply type with the client (once, when
    // the client is created).
    void registMessage();
    // Before the first connect only: the network thread reads the table unlocked.
    void registMessage(int cmdId, google::protobuf::MessageLite* prototype);
    void registGameMessage(google::protobuf::MessageLite* prototype);
    int touristLogin() { return 1; }
    GameServerInfo getServerInfo() const;

    // main or connection thread: frames one request (kind 1) and queues it;
    // 1 when it entered the send buffer, 0 when it was refused.
    int sendMsg(int param, int cmdId, int bodyFlag, const char* data, int len);
    int sendMsg(int param, int cmdId, int bodyFlag, const std::string& body);

    // ---- request builders (main thread; accountLogin also on the connection
    // thread). Each returns 1 when the packet entered the send buffer.
    int accountLogin(int param, const PlatUserInfo& account, const std::string& pf);
    int reqPropList();
    int reqUseProp(int itemId);
    int reqSaleProp(int itemId);
    int reqPropEffect();
    int reqBuyProp(int itemId, int count);
    int reqMoneyBuyProp();
    int reqQuTimeLimitProp();
    int reqGetTimeLimitProp(int ticket);
    int reqGameTask(int param);
    int getTimeGift(int param);
    int reqTimeGift(int param);
    int reqBankruptyProtect(int check);
    int reqAchieve(int param);
    int reqCardTask();
    int reqKeepLoginAward(int gameId);
    int reqGetKeepLogin(int gameId);
    int reqFirst7Day();
    int reqGetFirst7Day(int day);
    int reqMailCount();
    int reqMailContent(int typeId);
    int reqDelMail(const std::vector<int>& ids, int count);
    int reqEnterTable(int param, int roomId, int tableId, int seatId, int sceneId);
    int reqTableList(int param, int gameId, int sceneId);
    int reqSendChat(int param, int roomId, int tableId, const std::string& text);
    int reqSitDown(int param, int roomId, int tableId, int seatId);
    int reqStandUp(int param, int roomId, int tableId);
    int reqLeaveTable(int param, int roomId, int tableId);
    // Commands 208 and 319 with the same body; 1 when both were queued.
    int reqPrepare(int param, int roomId, int tableId);
    int reqSearchTable(int tableId);
    int reqSceneCount();
    int reqTrustee(int ignored, int roomId, int tableId, bool on);
    int reqChangeDesk(int sceneId, int roomId, int tableId);
    int sendGameMessage(int param, google::protobuf::MessageLite* message);
    int reqSearchMyFare();
    int reqApllyFare(const std::string& ukey, int number);
    int reqSearchGameReFare();
    int reqStarFare(int type);
    int reqMyRank(int userId);
    int reqMRZX(int userId);
    int reqCoinRank(int userId);
    int reqPointRank(int userId);
    int reqAchieveRank(int userId);
    int reqMatchApply(int matchId);
    int reqMatchCancle(int matchId);
    int reqMatchExit(int matchId);
    int reqMatchApplyInfo();
    int reqMatchUserInfo(int matchId);
    int reqMatchPlayers(int matchId, int startIndex);
    int reqMatchInfo(int matchId);
    int reqMatchCfg();

    // ---- the connection's stored state (main thread)
    const UserInfo& getUserInfo() const { return m_state.profile; }
    const TableList& getTableList() const { return m_state.tableList; }
    const std::vector<tutorial::Ans_TablePlayerInfo>& getPlayers() const { return m_state.players.items(); }
    const tutorial::Ans_TablePlayerInfo* getPlayer(int userId) const { return m_state.getPlayer(userId); }
    void delPlayers(int userId) { m_state.delPlayers(userId); }
    void addPlayers(const tutorial::Ans_TablePlayerInfo& info) { m_state.addPlayers(info); }
    static void copyPlayerInfo(const tutorial::Ans_TablePlayerInfo& msg, PlayerInfo* out) {
        gscmd::copyPlayerInfo(msg, out);
    }

    // Login first: while on, every request and heartbeat made on an attempt
    // before its login (command 100) waits and goes out right after it, in
    // order, and the heartbeat starts with the login. Off by default.
    void setLoginFirst(bool on);  // before the first request of an attempt
    // any thread: the newest connect attempt's number (see GameClient).
    unsigned connectAttempt() const;
    // main thread, during a reply's dispatch: the attempt it came from.
    unsigned dispatchAttempt() const { return m_dispatchAttempt; }

    int getServerId() const { return m_serverId; }
    int getGameId() const { return m_gameId; }
    GameClient* getClient() const { return m_client; }
    HeartBeat& getHeartBeat() { return m_heartBeat; }
    size_t queuedCount() const;  // any thread

protected:
    // main thread: dispatch of one reply by command id to its handler.
    virtual void parseMessage(const MsgHead& head, google::protobuf::MessageLite* message);

private:
    // Kept per command id (replies of up to SMALL_SPARE_BYTES on the wire:
    // MAX_SMALL_SPARES), and the command ids that keep any.
    enum { MAX_SPARES = 16, MAX_SMALL_SPARES = 512, SMALL_SPARE_BYTES = 2048, SPARE_SLOTS = 1024 };
    // Replies of up to this many bytes on the wire are queued as their body.
    enum { SMALL_BODY_BYTES = 1024 };
    // network thread: whether a reply is queued as its body (small, of a
    // command with a body message), stages one so, and a heartbeat reply.
    bool takesBody(const MsgHead& head) const;
    void stageBody(const MsgHead& head, const char* body, int length);
    void onBeatReply();
    // network thread: a reply for the queue. Inside the client's split it
    // waits for the split's end (onReceiveEnd), else it is queued at once.
    void queueMessage(const MsgHead& head, google::protobuf::MessageLite* message);
    // network thread: a ring slot for a reply, queued at the next flush.
    GSMessage* stageEntry();
    // network thread: the gathered replies into the queue, and the spares
    // the main thread kept meanwhile taken over, under one lock.
    void flushReceived();
    // A dispatched reply kept for a later parse of its command (its fields'
    // memory is reused), or deleted when enough are kept. main thread
    void recycle(const GSMessage& entry);
    // Under m_queueLock, main thread. False when the command keeps enough already.
    bool keepSpareLocked(const GSMessage& entry);
    // network thread: a kept message of the command, or null.
    google::protobuf::MessageLite* takeSpare(int cmdId);
    // Under m_queueLock: the main thread's spares become the network
    // side's, and what the network side had left goes to the main thread.
    void swapSparesLocked();
    // Under m_queueLock: appends a body to the queue's bytes.
    void appendBodyLocked(const char* body, int length);
    // main thread: parses a small reply's body into the command's message
    // and dispatches it.
    void dispatchBody(const GSMessage& entry);

    // Under m_sendLock: frames one packet and queues or holds it.
    int queuePacket(int cmdId, const std::string& packet);

    const int m_serverId;
    const int m_gameId;
    mutable MyMutex m_infoLock;  // host and port
    std::string m_host;
    int m_port = 0;
    std::atomic<bool> m_heartbeatWanted{true};
    GameClient* m_client = nullptr;
    HeartBeat m_heartBeat;
    std::atomic<IGameServerEvent*> m_sink{nullptr};
    ITableEvent* m_tableSink = nullptr;
    // Spare messages by command id.
    using SpareTable = std::vector<std::vector<google::protobuf::MessageLite*>>;
    mutable MyMutex m_queueLock;  // the queue and the main thread's spares
    ReplyRing m_queue;
    SpareTable m_keptSpares;                 // under m_queueLock: kept by the main thread
    std::atomic<size_t> m_keptSinceSwap{0};  // written under m_queueLock
    GSMessage m_used;  // main thread: the reply dispatched last, kept at the next update
    // Under m_queueLock: the bodies of the queued small replies, in queue
    // order, in [m_bodyHead, m_bodyTail); each split's bodies copied in one
    // piece with the headers between them.
    std::vector<char> m_bodyBytes;
    size_t m_bodyHead = 0;
    size_t m_bodyTail = 0;
    // A message per command for the small replies' bodies, made from the
    // registered prototypes (main thread once registered), the body being
    // dispatched, and whether one is being dispatched.
    std::vector<google::protobuf::MessageLite*> m_bodyMessages;
    std::string m_dispatchBody;
    bool m_dispatchingBody = false;
    // Network thread: the replies of the split under way are staged in the
    // ring; the runs of their bodies in the receive buffer (each with the
    // headers between its bodies), the last one open in [m_runFrom, m_runTo);
    // a heartbeat reply seen in it, and the spares it parses into.
    std::vector<std::pair<const char*, const char*>> m_bodyRuns;
    const char* m_runFrom = nullptr;
    const char* m_runTo = nullptr;
    bool m_beatReceived = false;
    bool m_swappedInSplit = false;
    SpareTable m_spares;
    GameServerState m_state;  // main thread: profile, table list, players
    unsigned m_dispatchAttempt = 0;  // main thread

    // Login first (see setLoginFirst), guarded by m_sendLock.
    mutable MyMutex m_sendLock;
    bool m_loginFirst = false;
    bool m_loginSent = false;  // on the current attempt
    std::vector<std::string> m_held;
    size_t m_heldBytes = 0;
};
