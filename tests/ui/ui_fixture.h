#pragma once
// Fresh engine singletons, a temp resource root, a configuration object and
// a fresh scene control for every test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "core/config/GameConfig.h"
#include "core/ui/SceneControl.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/TaskQueue.h"
#include "engine/TestingRes.h"
#include "engine/TextureCache.h"

namespace et = eng::testing;

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        et::reset();
        SceneControl::destroyInstance();
        char tmpl[] = "/tmp/qc_uitest_XXXXXX";
        char* d = mkdtemp(tmpl);
        ASSERT_NE(d, nullptr);
        root = std::string(d) + "/";
        eng::FileUtils::getInstance()->setResourceRoot(root);
        eng::FileUtils::getInstance()->setWritablePath(root + "writable/");
        delete g_pGameConfig;
        g_pGameConfig = new GameConfig();
    }
    void TearDown() override {
        SceneControl::destroyInstance();
        et::reset();
        delete g_pGameConfig;
        g_pGameConfig = nullptr;
        std::string cmd = "rm -rf '" + root + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
    }
    void putPng(const std::string& name, unsigned w, unsigned h) { ASSERT_TRUE(et::writePng(root + name, w, h)); }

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
    // Lets the pending asynchronous loads call back.
    static bool drainLoads() {
        bool done = pumpUntil([] {
            return eng::TextureCache::getInstance()->pendingAsync() == 0 && eng::MainThreadQueue::pending() == 0;
        });
        et::frame();
        return done;
    }

    std::string root;
};
