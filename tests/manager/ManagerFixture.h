/*
 * Each test gets an empty temporary folder, fresh engine singletons, its own GameConfig published
 * through g_pGameConfig, and a GameSDK whose events land in m_heard. A test calls the manager
 * directly or runs frames, and frame() runs the queued main-thread tasks before the SDK update.
 * pumpUntil repeats frames until a condition holds. TearDown takes things down in reverse, the SDK
 * first, so a test may call TearDown and SetUp again to start over.
 */
#pragma once
// A manager with its own settings folder and configuration, and a listener
// that records every UI event it hears.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <chrono>
#include <thread>

#include "core/config/GameConfig.h"
#include "core/manager/GameSDK.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/TaskQueue.h"
#include "engine/Testing.h"
#include "engine/UserDefault.h"

struct HeardEvent {
    int key;
    int eventId;
    void* data;
};

// The data word is valid only during the call: `inspect` reads it then.
struct EventLog : IGameEvent {
    std::vector<HeardEvent> events;
    std::function<void(int eventId, void* data)> inspect;
    // The event is logged before inspect runs, so inspect already finds it at the back of events.
    void onGameEvent(int key, int eventId, void* data) override {
        events.push_back({key, eventId, data});
        if (inspect) inspect(eventId, data);
    }
    std::vector<int> ids() const {
        std::vector<int> out;
        for (const HeardEvent& e : events) out.push_back(e.eventId);
        return out;
    }
    int count(int eventId) const {
        int n = 0;
        for (const HeardEvent& e : events) n += e.eventId == eventId;
        return n;
    }
};

// Some events carry a number in the pointer itself, not an address. For example, a server error of
// -5 arrives as data and comes back here as -5.
inline intptr_t word(void* data) { return reinterpret_cast<intptr_t>(data); }

class ManagerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's final name over the X's, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/qc_manager_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        eng::FileUtils::destroyInstance();
        eng::FileUtils::getInstance()->setResourceRoot(m_dir + "/res");
        eng::FileUtils::getInstance()->setWritablePath(m_dir + "/w/");
        eng::FileUtils::createDirectories(m_dir + "/res");
        eng::UserDefault::destroyInstance();
        eng::testing::resetCore();
        m_config.reset(new GameConfig());
        // The global only borrows the object, while m_config owns it. TearDown therefore clears
        // the global before it resets m_config.
        g_pGameConfig = m_config.get();
        m_heard.events.clear();
        m_sdk.reset(new GameSDK());
        m_sdk->addListener(&m_heard);
    }
    void TearDown() override {
        m_sdk.reset();
        eng::HttpClient::destroyInstance();
        eng::testing::resetCore();
        g_pGameConfig = nullptr;
        m_config.reset();
        eng::UserDefault::destroyInstance();
        eng::FileUtils::destroyInstance();
        std::string cmd = "rm -rf '" + m_dir + "'";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cleanup";
    }
    // Loads a downloaded configuration document.
    void loadConfig(const std::string& xml) {
        // A failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(m_config->parseGameConfig(xml.data(), static_cast<unsigned long>(xml.size())));
    }
    GameManager& manager() { return m_sdk->manager(); }

    // One frame of the main thread: its tasks (web replies), then the pump.
    virtual void frame() {
        eng::MainThreadQueue::runPending();
        m_sdk->onGameSDKUpdate();
    }
    // Runs frames until done() holds or the time is up.
    bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 8000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            frame();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // One last check after the deadline, without a frame. With a timeout of 0 no frame runs at
        // all, and done() is still called once.
        return done();
    }
    // The condition never holds, so frames run for the full time. Tests use it to give an unwanted
    // event the chance to appear.
    void pumpFor(int ms) {
        pumpUntil([] { return false; }, ms);
    }

    std::string m_dir;
    std::unique_ptr<GameConfig> m_config;
    // TearDown has to reset this itself: members are destroyed in reverse order, so m_heard would
    // otherwise go before the SDK it is registered with.
    std::unique_ptr<GameSDK> m_sdk;
    EventLog m_heard;
};
