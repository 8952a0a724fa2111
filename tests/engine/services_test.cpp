/*
 * Checks three services that keep process-wide state: the log, the clock and the main-thread
 * queue. The log tests swap in a sink that captures lines and put the old one back, restoring the
 * level where they lowered it. The clock test ends by returning to wall time, and the queue test
 * clears leftovers before it counts what each run executes.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/TaskQueue.h"

TEST(Log, SinkCapturesPriorityAndErrorLocation) {
    std::vector<std::pair<eng::LogPriority, std::string>> lines;
    auto old = eng::setLogSink([&](eng::LogPriority p, const std::string& s) { lines.emplace_back(p, s); });
    eng::log("%s enter", "init");
    ENG_LOG_ERROR("member %s not bound", "m_pLab");
    eng::setLogSink(old);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, eng::LogPriority::Info);
    EXPECT_EQ(lines[0].second, "init enter");
    EXPECT_EQ(lines[1].first, eng::LogPriority::Error);
    EXPECT_NE(lines[1].second.find("services_test.cpp:"), std::string::npos);
    EXPECT_NE(lines[1].second.find("TestBody"), std::string::npos);
    EXPECT_NE(lines[1].second.find("member m_pLab not bound"), std::string::npos);
}

TEST(Log, DebugLinesOnlyOnceTheLevelIsLowered) {
    std::vector<std::string> lines;
    auto old = eng::setLogSink([&](eng::LogPriority, const std::string& s) { lines.push_back(s); });
    // Dropped, because the level still stands at Info; the Warn line after it passes.
    eng::logPriority(eng::LogPriority::Debug, "recv message %d", 200);
    eng::logPriority(eng::LogPriority::Warn, "warn %d", 1);
    eng::setLogLevel(eng::LogPriority::Debug);
    eng::logPriority(eng::LogPriority::Debug, "recv message %d", 201);
    eng::logPriority(eng::LogPriority::Verbose, "verbose");
    eng::setLogLevel(eng::LogPriority::Info);
    eng::setLogSink(old);
    EXPECT_EQ(lines, (std::vector<std::string>{"warn 1", "recv message 201"}));
}

TEST(Clock, MovesOnlyWhenToldInExactMicros) {
    eng::Clock::set(1000000000LL * 1000000);
    eng::Clock::advance(16667);
    // A negative step is ignored: the sum stays at 16667 micros instead of falling to 16662.
    eng::Clock::advance(-5);
    EXPECT_EQ(eng::Clock::nowMicros(), 1000000000LL * 1000000 + 16667);
    EXPECT_EQ(eng::Clock::nowSeconds(), 1000000000LL);
    eng::Clock::resetToWallClock();
}

TEST(MainThreadQueue, RunsPostsFromOtherThreadsInOrderAndDefersNestedPosts) {
    eng::MainThreadQueue::clear();
    std::vector<int> order;
    std::thread t([&] {
        for (int i = 0; i < 3; ++i) eng::MainThreadQueue::post([&order, i] { order.push_back(i); });
    });
    t.join();
    // The outer task queues the inner one while the queue is running, so the first run counts 3 +
    // 1 = 4 tasks and the 99 waits for the second.
    eng::MainThreadQueue::post([&] { eng::MainThreadQueue::post([&] { order.push_back(99); }); });
    EXPECT_EQ(eng::MainThreadQueue::runPending(), 4);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(eng::MainThreadQueue::runPending(), 1);
    EXPECT_EQ(order.back(), 99);
}
