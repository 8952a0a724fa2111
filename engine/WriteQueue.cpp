/*
 * Moves descriptor writes off the calling thread: push() appends to a shared queue under the
 * mutex, and run() swaps the whole queue out and writes it with the mutex released. Two running
 * counts, texts queued and texts finished with, let flush() wait for a mark. A failed descriptor
 * is recorded by the writer and checked by push(), so later texts for it are dropped at either
 * end.
 */
#include "engine/WriteQueue.h"

#include <unistd.h>

#include <cerrno>
#include <set>

namespace eng {

// The thread is the last member declared, so the mutex, queue and counters exist before run()
// touches them.
WriteQueue::WriteQueue() : m_thread([this] { run(); }) {}

WriteQueue::~WriteQueue() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void WriteQueue::push(int fd, std::string text) {
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Returns before m_queued is raised: a text refused here never reaches the writer, and
        // counting it would leave flush() waiting forever.
        if (m_failures.count(fd)) return;
        m_items.push_back(Item{fd, std::move(text)});
        ++m_queued;
        // A writer that dozes comes by itself; one that sleeps is woken, once.
        wake = m_sleeping && !m_hold;
        // Cleared here rather than by the writer, so further pushes before it gets the mutex skip
        // the notify.
        if (wake) m_sleeping = false;
    }
    if (wake) m_wake.notify_one();
}

void WriteQueue::holdWakes(bool hold) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hold = hold;
}

void WriteQueue::wake() {
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        wake = m_sleeping && !m_items.empty();
        if (wake) m_sleeping = false;
    }
    if (wake) m_wake.notify_one();
}

void WriteQueue::flush() {
    std::unique_lock<std::mutex> lock(m_mutex);
    const uint64_t mark = m_queued;
    if (m_written >= mark) return;
    m_sleeping = false;
    lock.unlock();
    m_wake.notify_one();
    lock.lock();
    m_done.wait(lock, [&] { return m_written >= mark; });
}

int WriteQueue::failure(int fd) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_failures.find(fd);
    return it == m_failures.end() ? 0 : it->second;
}

bool WriteQueue::writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

void WriteQueue::run() {
    std::deque<Item> batch;
    std::set<int> failed;  // this thread's copy of m_failures
    std::string run;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // While texts keep coming, a look every kDoze, so that a
            // push() costs no wake-up; after kQuietLooks empty looks, sleep
            // until push() wakes it.
            int idle = 0;
            while (m_items.empty() && !m_stop) {
                // Idle looks add up to about 100 ms (50 of 2 ms) before the real sleep.
                if (idle < kQuietLooks) {
                    ++idle;
                    m_wake.wait_for(lock, kDoze);
                } else {
                    m_sleeping = true;
                    if (m_hold) m_wake.wait_for(lock, kHeldSleep);
                    else m_wake.wait(lock);
                    m_sleeping = false;
                }
            }
            if (m_items.empty()) return;  // stopping, everything written
            batch.swap(m_items);
        }
        const uint64_t taken = batch.size();
        // Neighbouring texts for one descriptor go out in one write.
        for (size_t i = 0; i < batch.size();) {
            const int fd = batch[i].fd;
            run.clear();
            for (; i < batch.size() && batch[i].fd == fd; ++i) run += batch[i].text;
            if (failed.count(fd) || writeAll(fd, run)) continue;
            // Saved before the insert and the lock, which may change errno.
            const int err = errno;
            failed.insert(fd);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_failures.emplace(fd, err);
        }
        batch.clear();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Counts dropped texts as well as written ones, otherwise a flush() over a failed
            // descriptor would not return.
            m_written += taken;
        }
        m_done.notify_all();
    }
}

}  // namespace eng
