#pragma once
// Texts written to file descriptors by a thread of its own, so that the
// thread that has them (a frame, a log line) does not wait for the disk or
// a pipe. Each descriptor gets its texts whole and in the order they were
// queued, at most a few milliseconds later. After a failed write to a descriptor, its later texts are
// dropped and the failure is kept. Any thread.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace eng {

class WriteQueue {
public:
    WriteQueue();
    // Writes what is still queued, then ends the thread.
    ~WriteQueue();
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

    // Queues the text for fd and returns at once.
    void push(int fd, std::string text);
    // While held, push() wakes no sleeping writer (a wake-up costs the
    // pushing thread a system call): wake() does, say between frames, and
    // a writer asleep looks by itself every kHeldSleep.
    void holdWakes(bool hold);
    // Wakes a sleeping writer that has texts to write.
    void wake();
    // Returns once everything queued before the call is written or dropped.
    void flush();
    // The errno of the first failed write to fd; 0 while every write went in.
    int failure(int fd) const;

private:
    struct Item {
        int fd;
        std::string text;
    };
    static constexpr std::chrono::milliseconds kDoze{2};
    static constexpr int kQuietLooks = 50;
    static constexpr std::chrono::milliseconds kHeldSleep{50};

    void run();
    // The text whole; false with errno set when the descriptor fails.
    static bool writeAll(int fd, const std::string& text);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;  // the writer: work or the end
    std::condition_variable m_done;  // flush(): written up to a mark
    std::deque<Item> m_items;
    std::map<int, int> m_failures;
    uint64_t m_queued = 0, m_written = 0;
    bool m_sleeping = false, m_stop = false;
    bool m_hold = false;
    std::thread m_thread;
};

}  // namespace eng
