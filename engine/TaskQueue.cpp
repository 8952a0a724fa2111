/*
 * Holds posted tasks in one mutex-guarded queue and runs them in batches with the lock released.
 */
#include "engine/TaskQueue.h"

#include <deque>
#include <mutex>

namespace eng {
namespace {
std::mutex& queueMutex() {
    // Built on first use, so posting works even during static initialisation.
    static std::mutex m;
    return m;
}
std::deque<std::function<void()>>& tasks() {
    static std::deque<std::function<void()>> q;
    return q;
}
}  // namespace

void MainThreadQueue::post(std::function<void()> task) {
    if (!task) return;
    std::lock_guard<std::mutex> lock(queueMutex());
    tasks().push_back(std::move(task));
}

int MainThreadQueue::runPending() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(queueMutex());
        // Taking the whole batch lets a running task post without deadlocking on the mutex.
        batch.swap(tasks());
    }
    int n = 0;
    for (auto& t : batch) {
        t();
        ++n;
    }
    return n;
}

void MainThreadQueue::clear() {
    // Declared before the lock, so the tasks are destroyed after it is released; their destructors
    // may post.
    std::deque<std::function<void()>> dropped;
    std::lock_guard<std::mutex> lock(queueMutex());
    dropped.swap(tasks());
}

size_t MainThreadQueue::pending() {
    std::lock_guard<std::mutex> lock(queueMutex());
    return tasks().size();
}

}  // namespace eng
