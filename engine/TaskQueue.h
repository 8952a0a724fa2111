#pragma once
// Tasks posted from any thread and run on the main thread, in order, when the
// director steps (HTTP replies, async images, worker events).
#include <cstddef>
#include <functional>

namespace eng {

class MainThreadQueue {
public:
    // Any thread.
    static void post(std::function<void()> task);
    // Main thread: runs the tasks queued before the call; tasks they post run
    // on the next call. Returns how many ran.
    static int runPending();
    static void clear();
    static size_t pending();
};

}  // namespace eng
