#pragma once
// Owns every game-server connection, drives their sockets from one network
// thread every 100 ms, and hands their received replies to the main thread
// from the per-frame pump.
//
// The servers map is guarded by one recursive lock: the network thread holds
// it for a whole tick, the main thread for its whole per-frame walk. A removed
// connection is closed at once but deleted only once the calling thread no
// longer holds the lock, so waiting for its connect attempt to end never
// happens under the lock.
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/manager/GameServer.h"
#include "core/manager/ServerKey.h"
#include "core/util/CThread.h"

class GameServerManager : public CThread {
public:
    enum { LOOP_INTERVAL_MS = 100 };

    GameServerManager();
    // Stops the network thread, then every connect attempt, then deletes the
    // connections. Their sinks hear nothing from then on; the sinks must
    // outlive this call.
    ~GameServerManager() override;

    // any thread: re-targets the connection of the key, or creates one; both
    // start a connect attempt.
    void addGameServer(int serverId, int gameId, const std::string& host, int port, bool heartbeat,
                       IGameServerEvent* sink);
    GameServer* getGameServer(int serverId, int gameId);  // any thread
    void delGameServer(int serverId, int gameId);         // main or connection thread
    // Closes quietly and deletes every connection but the one of the key.
    void delGameServerExcept(int serverId, int gameId);  // main or connection thread

    // Starts the network thread once; later calls do nothing.
    bool startNetwork();  // main or connection thread
    void loopGameServer();  // network thread: one tick over every connection
    void Run() override;    // network thread
    void onGameServerUpdate();  // main thread: at most one reply per connection
    void setVisible(bool loop);  // any thread
    bool isStarted() const { return m_started.load(); }
    size_t serverCount();  // any thread

private:
    void lockServers();
    void unlockServers();
    bool holdsServers() const;
    // Takes a connection out of the map for deletion (servers lock held).
    void retire(std::map<ServerKey, GameServer*>::iterator it);
    // Deletes retired connections unless this thread holds the servers lock.
    void reap();

    std::atomic<bool> m_loop{true};
    std::atomic<bool> m_started{false};
    bool m_closing = false;  // teardown began; guarded by the servers lock

    std::recursive_mutex m_serversLock;
    std::atomic<std::thread::id> m_owner{};
    int m_depth = 0;  // touched only by the lock's owner
    std::map<ServerKey, GameServer*> m_servers;

    std::mutex m_retiredLock;
    std::vector<GameServer*> m_retired;

    std::mutex m_sleepLock;
    std::condition_variable m_sleepCond;
};
