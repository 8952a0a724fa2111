#pragma once
// What the platform tests share: a recording listener that copies each
// event's data while it is valid, a private writable path for the saved
// settings, and a pump that steps the bridge like the per-frame loop.
#include <gtest/gtest.h>
#include <json/json.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/manager/IGameEvent.h"
#include "core/manager/PlatUserInfo.h"
#include "core/platform/BaseGamePlat.h"
#include "core/platform/PayBackInfo.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

struct PlatEvent {
    int key = 0;
    int id = 0;
    bool null = false;
    std::string text;  // text events
    intptr_t word = 0;  // the data word as a number
    PlatUserInfo account;
    PayBackInfo pay;
};

class EventRecorder : public IGameEvent {
public:
    void onGameEvent(int key, int eventId, void* data) override {
        PlatEvent e;
        e.key = key;
        e.id = eventId;
        e.null = data == nullptr;
        e.word = reinterpret_cast<intptr_t>(data);
        if (data && eventId == 301) e.account = *static_cast<PlatUserInfo*>(data);
        else if (data && eventId == 304) e.pay = *static_cast<PayBackInfo*>(data);
        else if (data && !wordIds.count(eventId)) e.text = static_cast<const char*>(data);
        events.push_back(e);
    }
    std::vector<PlatEvent> events;
    std::set<int> wordIds = {306};  // ids whose data is not a text
};

// Saved settings in a private folder for the length of a test.
class SettingsDir {
public:
    SettingsDir() {
        char tmpl[] = "/tmp/qc_platform_XXXXXX";
        const char* d = mkdtemp(tmpl);
        m_dir = d ? d : "/tmp";
        eng::UserDefault::destroyInstance();
        eng::FileUtils::getInstance()->setWritablePath(m_dir + "/");
    }
    ~SettingsDir() {
        eng::UserDefault::destroyInstance();
        std::string cmd = "rm -rf '" + m_dir + "'";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cleanup";
    }

private:
    std::string m_dir;
};

// Steps the pump once a frame until the listener has `count` events or the
// bound runs out. Returns whether it got them.
inline bool pumpUntil(BaseGamePlat& plat, const EventRecorder& rec, size_t count, int boundMs = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    while (rec.events.size() < count) {
        if (std::chrono::steady_clock::now() > end) return false;
        plat.onGamePlatUpdate();
        if (plat.pendingMessages() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A JSON text the test expects to parse.
inline Json::Value parseJson(const std::string& text) {
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &root, &errors)) << text;
    return root;
}
