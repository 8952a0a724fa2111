#include "core/manager/GameServerManager.h"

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
        if (it != m_servers.end())
            it->second->reLocation(host, port, heartbeat, sink);
        else
            m_servers[key] = new GameServer(serverId, gameId, host, port, heartbeat, sink);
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

void GameServerManager::loopGameServer() {
    lockServers();
    for (auto& entry : m_servers) {
        entry.second->parseBufferMessage();
        entry.second->sendBufferMessage();
    }
    unlockServers();
}

void GameServerManager::Run() {
    while (m_loop.load()) {
        loopGameServer();
        std::unique_lock<std::mutex> lock(m_sleepLock);
        m_sleepCond.wait_for(lock, std::chrono::milliseconds(LOOP_INTERVAL_MS),
                             [this] { return !m_loop.load(); });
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
    {
        std::lock_guard<std::mutex> lock(m_sleepLock);
        m_loop.store(loop);
    }
    m_sleepCond.notify_all();
}

size_t GameServerManager::serverCount() {
    lockServers();
    size_t n = m_servers.size();
    unlockServers();
    return n;
}
