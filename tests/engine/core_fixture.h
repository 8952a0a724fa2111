#pragma once
// Shared fixture of the engine core tests: fresh singletons and a fixed clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Testing.h"

namespace et = eng::testing;

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { et::resetCore(); }
    void TearDown() override { et::resetCore(); }

    // A running scene to put nodes into.
    eng::Scene* runScene() {
        eng::Scene* s = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(s);
        return s;
    }
    // Lifecycle notes; a member so that it outlives the teardown's scene exits.
    std::vector<std::string> log;
    static int64_t sinceEpoch() { return eng::Clock::nowMicros() - et::kTestEpochMicros; }
};

// A node that notes its lifecycle calls and timer calls into a shared list.
class Recorder : public eng::Node {
public:
    ENG_CREATE_FUNC(Recorder)
    std::vector<std::string>* log = nullptr;
    std::string name = "n";
    std::vector<int64_t> ticks;  // times of tick calls, since the test epoch

    void note(const std::string& what) {
        if (log) log->push_back(name + ":" + what);
    }
    void onEnter() override { eng::Node::onEnter(); note("enter"); }
    void onExit() override { note("exit"); eng::Node::onExit(); }
    void onEnterTransitionDidFinish() override { eng::Node::onEnterTransitionDidFinish(); note("enterDone"); }
    void onExitTransitionDidStart() override { note("exitStart"); eng::Node::onExitTransitionDidStart(); }
    void tick(float) { ticks.push_back(eng::Clock::nowMicros() - et::kTestEpochMicros); }
};
