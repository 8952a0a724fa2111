#pragma once
// Owns every game-server connection, drives their sockets from one network
// thread, and hands their received replies to the main thread from the
// per-frame pump.
//
// The network thread waits on the connections' sockets and on a wake-up that
// a queued request or a finished connect sends, at most until its next tick;
// the heartbeats advance once per 100 ms tick, however often it wakes.
//
// The servers map is guarded by one recursive lock, which the main thread
// holds for its whole per-frame walk; the network thread holds it only to
// copy the map, then receives, parses and sends without it while holding the
// pass lock. A removed connection is closed at once but deleted only once the
// calling thread no longer holds the servers lock and the network thread's
// pass is over, so waiting for its connect attempt to end never happens under
// the lock and the network thread never works on a deleted connection.
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/manager/GameServer.h"
#include "core/manager/ServerKey.h"
#include "core/net/NetWakeup.h"
#include "core/util/CThread.h"

class GameServerManager : public CThread {
public:
    enum { LOOP_INTERVAL_MS = 100 };  // one heartbeat tick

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
    // Heartbeat ticks the network thread has made; any thread.
    unsigned long tickCount() const { return m_ticks.load(); }
    void onGameServerUpdate();  // main thread: at most one reply per connection
    void setVisible(bool loop);  // any thread
    bool isStarted() const { return m_started.load(); }
    // Every connection created from now on sends its login first
    // (GameServer::setLoginFirst). Any thread.
    void setLoginFirst(bool on);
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
    bool m_loginFirst = false;  // guarded by the servers lock

    std::recursive_mutex m_serversLock;
    std::atomic<std::thread::id> m_owner{};
    int m_depth = 0;  // touched only by the lock's owner
    std::map<ServerKey, GameServer*> m_servers;

    // network thread: receive, parse and send over a copy of the map (and
    // the heartbeats when tick); collects the sockets to wait on.
    void pass(bool tick);
    // network thread: until a socket is ready, a wake-up comes or the deadline.
    void waitForWork(std::chrono::steady_clock::time_point deadline);

    std::mutex m_retiredLock;
    std::vector<GameServer*> m_retired;

    NetWakeup m_wakeup;
    std::mutex m_passLock;  // held by the network thread across a pass
    std::atomic<unsigned long> m_ticks{0};
    // Kept between passes so the loop allocates nothing: the first two under
    // the pass lock, the wait's copy on the network thread only.
    std::vector<GameServer*> m_passServers;
    std::vector<struct pollfd> m_pollFds;
    std::vector<struct pollfd> m_waitFds;
};
