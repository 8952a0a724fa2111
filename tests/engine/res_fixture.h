#pragma once
// Shared fixture of the resource tests: fresh engine singletons, a temp
// folder as the resource root and writable path.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/TestingRes.h"

namespace et = eng::testing;

class ResTest : public ::testing::Test {
protected:
    void SetUp() override {
        et::reset();
        char tmpl[] = "/tmp/qc_restest_XXXXXX";
        char* d = mkdtemp(tmpl);
        ASSERT_NE(d, nullptr);
        root = std::string(d) + "/";
        eng::FileUtils::getInstance()->setResourceRoot(root);
        eng::FileUtils::getInstance()->setWritablePath(root + "writable");
    }
    void TearDown() override {
        et::reset();
        std::string cmd = "rm -rf '" + root + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
    }
    // Writes a file under the resource root.
    void put(const std::string& name, const std::string& data) { ASSERT_TRUE(et::writeFile(root + name, data)); }
    void putPng(const std::string& name, unsigned w, unsigned h) { ASSERT_TRUE(et::writePng(root + name, w, h)); }
    eng::Scene* runScene() {
        eng::Scene* s = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(s);
        return s;
    }
    std::string root;
};
