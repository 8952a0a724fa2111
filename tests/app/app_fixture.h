#pragma once
// The app package's own files as the resource root, a temp writable path,
// fresh engine singletons, scene control, shell objects and hall state for
// every test, and a platform bridge that answers actions from a table.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Classes/GConfig.h"
#include "app/Screens.h"
#include "core/app/AppDelegate.h"
#include "core/app/Game.h"
#include "core/app/Lobby.h"
#include "core/app/ScreenTable.h"
#include "core/config/GameConfig.h"
#include "core/config/LangUtil.h"
#include "core/manager/IGameEvent.h"
#include "core/platform/BaseGamePlat.h"
#include "core/ui/SceneControl.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/TaskQueue.h"
#include "engine/TestingRes.h"
#include "engine/TextureCache.h"

namespace et = eng::testing;

// A bridge whose actions answer from a table and are recorded.
class TablePlat : public BaseGamePlat {
public:
    std::string doAction(platActionID id, std::string text) override {
        calls.push_back({id, text});
        auto it = answers.find(id);
        return it == answers.end() ? std::string() : it->second;
    }
    std::map<int, std::string> answers;
    std::vector<std::pair<int, std::string>> calls;
};

// The ids of the events it hears, in order.
class Recorder : public IGameEvent {
public:
    void onGameEvent(int, int eventId, void*) override { ids.push_back(eventId); }
    std::vector<int> ids;
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        freshShell();
        char tmpl[] = "/tmp/qc_apptest_XXXXXX";
        char* d = mkdtemp(tmpl);
        ASSERT_NE(d, nullptr);
        writable = std::string(d) + "/";
        eng::FileUtils::getInstance()->setResourceRoot(QC_RES_DIR);
        eng::FileUtils::getInstance()->setWritablePath(writable);
        g_lobby.initLobby();
        g_lobby.setUpdateGameSDK(true);
    }
    void TearDown() override {
        freshShell();
        std::string cmd = "rm -rf '" + writable + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
    }
    // Everything the shell made goes; the hall state is back to its start.
    static void freshShell() {
        g_game.reset();
        g_lobby.setGameSDK(nullptr);
        g_lobby.setGamePlat(nullptr);
        g_lobby.m_kicked = KickedMsg();
        g_lobby.m_loggedIn = false;
        g_lobby.m_soundInited = false;
        g_lobby.m_sounds.clear();
        g_lobby.m_newerGiftPending = false;
        g_lobby.m_sevenDayGiftPending = false;
        g_lobby.m_activities.clear();
        g_lobby.m_activityReady = false;
        g_lobby.m_firstLogin = false;
        g_lobby.m_myFare = 0;
        g_lobby.setLoginTime(0);
        et::reset();
        SceneControl::destroyInstance();
        ScreenTable::clear();
        delete g_pGameConfig;
        g_pGameConfig = nullptr;
        delete g_pLangUtil;
        g_pLangUtil = nullptr;
        delete g_pGameInfoConfig;
        g_pGameInfoConfig = nullptr;
    }
    // Launches with a table bridge (owned by g_game).
    TablePlat* launch(std::map<int, std::string> answers = {}) {
        auto* plat = new TablePlat();
        plat->answers = answers;
        g_game.setGamePlat(plat);
        eng::Director* d = eng::Director::getInstance();
        d->setApplicationDelegate(&delegate);
        EXPECT_TRUE(d->launch());
        return plat;
    }
    // Steps frames until pred holds or 5 s of real time have passed.
    static bool pumpUntil(const std::function<bool()>& pred) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            et::frame(1.f / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // The class name of the screen shown (inside a transition too), or "".
    static std::string shown() {
        eng::Node* screen = et::shownScreen();
        return screen ? et::className(screen) : "";
    }
    static bool showsScreen(const std::string& cls) {
        return pumpUntil([&] { return shown() == cls; });
    }

    AppDelegate delegate;
    std::string writable;
};
