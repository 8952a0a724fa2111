#include "core/manager/GameServerManager.h"

#include <poll.h>

#include <chrono>

#include "engine/Log.h"

GameServerManager::GameServerManager() : CThread(true) {}

GameServerManager::~GameServerManager() {
    setVisible(false);
    stopThread();  // Run() has returned
    std::vector<GameServer*> all;
    lockServers();
    m_closing = true;
    for (auto& entry : m_servers) {
        entry.second->unregistGameServerEvent();
        entry.second->onClose();
        all.push_back(entry.second);
    }
    m_servers.clear();
    unlockServers();
    // A connect thread still reporting may call back in; it finds the map
    // closed and waits for nothing we hold.
    for (GameServer* server : all) delete server;
    reap();
}

void GameServerManager::lockServers() {
    m_serversLock.lock();
    if (m_depth++ == 0) m_owner.store(std::this_thread::get_id());
}

void GameServerManager::unlockServers() {
    if (--m_depth == 0) m_owner.store(std::thread::id());
    m_serversLock.unlock();
}

bool GameServerManager::holdsServers() const { return m_owner.load() == std::this_thread::get_id(); }

void GameServerManager::addGameServer(int serverId, int gameId, const std::string& host, int port,
                                      bool heartbeat, IGameServerEvent* sink) {
    lockServers();
    if (!m_closing) {
        ServerKey key(serverId, gameId);
        auto it = m_servers.find(key);
        if (it != m_servers.end()) {
            it->second->reLocation(host, port, heartbeat, sink);
        } else {
            GameServer* server = new GameServer(serverId, gameId, host, port, heartbeat, sink, m_loginFirst);
            server->setWakeup(&m_wakeup);
            m_servers[key] = server;
        }
    }
    unlockServers();
}

GameServer* GameServerManager::getGameServer(int serverId, int gameId) {
    lockServers();
    auto it = m_servers.find(ServerKey(serverId, gameId));
    GameServer* server = it == m_servers.end() ? nullptr : it->second;
    unlockServers();
    return server;
}

void GameServerManager::retire(std::map<ServerKey, GameServer*>::iterator it) {
    GameServer* server = it->second;
    server->unregistGameServerEvent();
    server->onClose();
    {
        std::lock_guard<std::mutex> lock(m_retiredLock);
        m_retired.push_back(server);
    }
    m_servers.erase(it);
}

void GameServerManager::reap() {
    if (holdsServers()) return;
    std::vector<GameServer*> dead;
    {
        std::lock_guard<std::mutex> lock(m_retiredLock);
        dead.swap(m_retired);
    }
    if (dead.empty()) return;
    // A pass that copied the map before they left it may still use them.
    { std::lock_guard<std::mutex> barrier(m_passLock); }
    for (GameServer* server : dead) delete server;  // waits for its connect attempt
}

void GameServerManager::delGameServer(int serverId, int gameId) {
    lockServers();
    auto it = m_servers.find(ServerKey(serverId, gameId));
    if (it != m_servers.end()) retire(it);
    unlockServers();
    reap();
}

void GameServerManager::delGameServerExcept(int serverId, int gameId) {
    lockServers();
    ServerKey keep(serverId, gameId);
    for (auto it = m_servers.begin(); it != m_servers.end();) {
        auto next = std::next(it);
        if (!(it->first == keep)) retire(it);
        it = next;
    }
    unlockServers();
    reap();
}

bool GameServerManager::startNetwork() {
    if (m_started.exchange(true)) return true;
    if (onStart()) return true;
    m_started.store(false);
    eng::log("network thread not started");
    return false;
}

void GameServerManager::loopGameServer() { pass(true); }

void GameServerManager::pass(bool tick) {
    std::lock_guard<std::mutex> passing(m_passLock);
    m_passServers.clear();
    lockServers();
    for (auto& entry : m_servers) m_passServers.push_back(entry.second);
    unlockServers();
    m_pollFds.clear();
    m_pollFds.push_back(pollfd{m_wakeup.fd(), POLLIN, 0});
    for (GameServer* server : m_passServers) {
        server->receiveMessages();
        if (tick) server->tickHeartBeat();
        server->sendBufferMessage();
        bool wantsWrite = false;
        int fd = server->pollFd(&wantsWrite);
        if (fd >= 0) m_pollFds.push_back(pollfd{fd, static_cast<short>(POLLIN | (wantsWrite ? POLLOUT : 0)), 0});
    }
}

void GameServerManager::waitForWork(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Rounded up, so the wait never ends just short of the tick.
    int timeoutMs = left.count() < 0 ? 0 : static_cast<int>(left.count()) + 1;
    {
        // loopGameServer may run a pass from another thread (tests do).
        std::lock_guard<std::mutex> passing(m_passLock);
        m_waitFds = m_pollFds;
    }
    // A socket closed meanwhile only makes the wait end early or at the
    // deadline; the next pass sees the connections as they are then.
    if (::poll(m_waitFds.data(), m_waitFds.size(), timeoutMs) > 0 && (m_waitFds[0].revents & POLLIN))
        m_wakeup.drain();
}

void GameServerManager::Run() {
    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::milliseconds(LOOP_INTERVAL_MS);
    auto nextTick = Clock::now();
    while (m_loop.load()) {
        auto now = Clock::now();
        bool tick = now >= nextTick;
        if (tick) {
            // Ticks keep their 100 ms spacing; after a stall the next is a
            // whole interval away rather than a burst of missed ones.
            nextTick += interval;
            if (nextTick <= now) nextTick = now + interval;
        }
        pass(tick);
        if (tick) m_ticks.fetch_add(1);
        if (!m_loop.load()) break;
        waitForWork(nextTick);
    }
    m_started.store(false);
}

void GameServerManager::onGameServerUpdate() {
    lockServers();
    auto it = m_servers.begin();
    while (it != m_servers.end()) {
        ServerKey key = it->first;
        it->second->onServerUpdate();
        // The delivery may have added or removed connections.
        it = m_servers.upper_bound(key);
    }
    unlockServers();
    reap();
}

void GameServerManager::setVisible(bool loop) {
    m_loop.store(loop);
    m_wakeup.notify();  // a waiting loop sees it at once
}

void GameServerManager::setLoginFirst(bool on) {
    lockServers();
    m_loginFirst = on;
    unlockServers();
}

size_t GameServerManager::serverCount() {
    lockServers();
    size_t n = m_servers.size();
    unlockServers();
    return n;
}
