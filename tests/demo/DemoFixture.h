#pragma once
// Shared pieces of the demo tests: the demo game server on a thread of its
// own with its log kept, and what the host presses for the player.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Classes/GameLogicRecords.h"
#include "tests/peers/demo/DemoRules.h"
#include "tests/peers/demo/DemoServer.h"

class DemoServerThread {
public:
    ~DemoServerThread() { stop(); }
    // Listens on a free loopback port and runs until stop().
    bool start(const demo::Options& options, std::string* error) {
        m_server.reset(new demo::DemoServer(options));
        m_server->setLogSink([this](const std::string& line) {  // server thread
            std::lock_guard<std::mutex> lock(m_mutex);
            m_log.push_back(line);
        });
        if (!m_server->listen(error)) return false;
        m_thread = std::thread([this] { m_server->run(m_stop); });
        return true;
    }
    void stop() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
    }
    int port() const { return m_server->port(); }
    // True when a log line so far holds text.
    bool logHas(const std::string& text) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& l : m_log)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

private:
    std::unique_ptr<demo::DemoServer> m_server;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<std::string> m_log;
};

// The rules' own arrangement of the eight cards dealt, as the table logic
// takes it.
inline GPockerInfo arrangedByRules(const std::vector<int>& eight) {
    demo::Rows rows = demo::autoArrange(eight);
    GPockerInfo info;
    info.dun1 = demo::rowType(rows.row[0]);
    info.dun2 = demo::rowType(rows.row[1]);
    info.dun3 = demo::rowType(rows.row[2]);
    info.cards = rows.flat();
    return info;
}
