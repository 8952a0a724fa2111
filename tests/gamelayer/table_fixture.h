#pragma once
// The app package's own pictures and layouts, a running scene and a clock
// stepped by hand for the table widgets' tests.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/TestingRes.h"

namespace et = eng::testing;

class TableWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        et::reset();
        eng::FileUtils::getInstance()->setResourceRoot(QC_RES_DIR);
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { et::reset(); }

    // Adds a node to the scene and lets it enter.
    template <class N>
    N* place(N* node, int z = 0) {
        EXPECT_NE(node, nullptr);
        scene->addChild(node, z);
        et::frame();
        return node;
    }
    // Steps the clock in 10 ms frames.
    static void run(int64_t micros) { ASSERT_TRUE(et::advanceMicros(micros, 10000)); }

    eng::Scene* scene = nullptr;
};
