#pragma once
// Fresh engine singletons, a temp resource root, a configuration object and
// a fresh scene control for every test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "core/config/GameConfig.h"
#include "core/ui/SceneControl.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/TestingRes.h"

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

    // Lets the pending asynchronous loads call back (and the switches they
    // make take effect).
    static bool drainLoads() { return et::pumpPictureLoads(); }

    std::string root;
};
