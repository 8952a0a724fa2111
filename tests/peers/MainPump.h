#pragma once
// Runs the main-thread task queue until a condition holds or time is up.
#include <chrono>
#include <thread>

#include "engine/TaskQueue.h"

namespace mainpump {

template <class Pred>
bool until(Pred pred, int timeoutMs = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        eng::MainThreadQueue::runPending();
        if (pred()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Runs the queue for a while, for checks that something does not happen.
inline void idle(int ms) {
    until([] { return false; }, ms);
}

}  // namespace mainpump
