#pragma once
// The client's side of one game-server connection: owns the socket client
// and the heartbeat, registers the reply prototypes, frames requests, queues
// parsed replies on the network thread and hands one per frame to the sink
// on the main thread.
#include <atomic>
#include <deque>
#include <string>

#include "core/manager/IGameServerEvent.h"
#include "core/net/HeartBeat.h"
#include "core/net/ISvrNetEvent.h"
#include "core/net/MsgHead.h"
#include "core/util/MyMutex.h"

class GameClient;
class ITableEvent;

// A received packet: its header and a message the entry owns (the command's
// reply type, or tutorial::ErrorMes for kind 3).
struct GSMessage {
    MsgHead head;
    google::protobuf::MessageLite* message = nullptr;
};

struct GameServerInfo {
    int serverId = 0;
    int gameId = 0;
    std::string host;
    int port = 0;
};

class GameServer : public ISvrNetEvent {
public:
    enum { CONNECT_TIMEOUT = 15 };

    GameServer(int serverId, int gameId, const std::string& host, int port, bool heartbeat,
               IGameServerEvent* sink);
    ~GameServer() override;
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // main or connection thread: a new connect attempt to the target; 1 when
    // it started.
    int reLocation(const std::string& host, int port, bool heartbeat, IGameServerEvent* sink);

    void onGameserverMsg(MsgHead head, google::protobuf::MessageLite* prototype) override;  // network thread
    void onDecodeError(MsgHead head) override;                                  // network thread
    void onNetConnect(bool ok) override;                                        // connection thread
    void onNetClose() override;                                                 // network thread
    void onError(MsgHead head, const char* body, int bodyLength) override;      // network thread
    void onHeartReq() override;                                                 // network thread
    void onHeartBeat();                                                         // network thread

    void onClose();       // main thread: closes quietly
    int loginOut(int);    // main thread: as onClose; 1
    void onConnectSuccess();  // any thread: heartbeat on, as after a connect

    void parseBufferMessage();  // network thread: receive, split, heartbeat tick
    void sendBufferMessage();   // network thread: flush the send buffer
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
    void registMessage(int cmdId, google::protobuf::MessageLite* prototype);
    void registGameMessage(google::protobuf::MessageLite* prototype);
    int touristLogin() { return 1; }
    GameServerInfo getServerInfo() const;

    // main or connection thread: frames one request (kind 1) and queues it;
    // 1 when it entered the send buffer, 0 when it was refused.
    int sendMsg(int param, int cmdId, int bodyFlag, const char* data, int len);
    int sendMsg(int param, int cmdId, int bodyFlag, const std::string& body);

    int getServerId() const { return m_serverId; }
    int getGameId() const { return m_gameId; }
    GameClient* getClient() const { return m_client; }
    HeartBeat& getHeartBeat() { return m_heartBeat; }
    size_t queuedCount() const;  // any thread

protected:
    // main thread: dispatch of one reply by command id.
    virtual void parseMessage(const MsgHead& head, google::protobuf::MessageLite* message);

private:
    void queueMessage(const MsgHead& head, google::protobuf::MessageLite* message);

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
    mutable MyMutex m_queueLock;
    std::deque<GSMessage> m_queue;
};
