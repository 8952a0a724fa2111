/*
 * Exercises the life cycle of CThread with small subclasses whose Run() counts, restarts itself or
 * loops, and checks that MyMutex keeps threads apart. The test thread starts a worker, waits on
 * shared atomic counters and then looks at what ran or was deleted. Short sleeps before a check
 * give a wrong extra run or deletion time to show up.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/util/CThread.h"
#include "core/util/MyMutex.h"

namespace {

using namespace std::chrono_literals;

template <class Pred>
bool waitFor(Pred pred, std::chrono::milliseconds limit = 3000ms) {
    // The steady clock is not moved by changes to the system time. The predicate is tested before
    // the deadline, so a condition that already holds succeeds at once.
    auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Kept outside the worker so that the counts can still be read after it has been deleted, and
// atomic because the worker's thread writes them.
struct Counters {
    std::atomic<int> runs{0};
    std::atomic<int> deleted{0};
};

class Worker : public CThread {
public:
    Worker(bool release, Counters& c) : CThread(release), m_c(c) {}
    ~Worker() override {
        // The thread must be stopped here, while Run() and m_c still belong to a live Worker. Once
        // this destructor ends, a late call would no longer reach this class.
        stopThread();
        ++m_c.deleted;
    }
    void Run() override { ++m_c.runs; }

private:
    Counters& m_c;
};

TEST(CThread, WaitsForReleaseThenRunsOnce) {
    Counters c;
    Worker w(false, c);
    ASSERT_TRUE(w.onStart());
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(c.runs, 0);
    // A thread that is still waiting for its release already counts as running.
    EXPECT_TRUE(w.IsRunning());

    auto t0 = std::chrono::steady_clock::now();
    w.SetRelease(true);
    ASSERT_TRUE(waitFor([&] { return !w.IsRunning(); }));
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 1s);
    EXPECT_EQ(c.runs, 1);
}

TEST(CThread, TornDownBeforeReleaseNeverRuns) {
    Counters c;
    {
        Worker w(false, c);
        w.onStart();
        std::this_thread::sleep_for(20ms);
    }
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(c.runs, 0);
    EXPECT_EQ(c.deleted, 1);
}

TEST(CThread, DeleteOnExitDeletesAfterRun) {
    Counters c;
    auto* w = new Worker(true, c);
    w->SetDeleteOnExit(true);
    w->onStart();
    // Waits on the counter and not on w, which may be gone at any moment after onStart().
    ASSERT_TRUE(waitFor([&] { return c.deleted == 1; }));
    EXPECT_EQ(c.runs, 1);
}

TEST(CThread, DeleteOnExitSkippedOnceTeardownBegan) {
    Counters c;
    {
        Worker w(false, c);
        w.SetDeleteOnExit(true);
        w.onStart();
    }  // destroyed here before release; the body must not delete it again
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(c.deleted, 1);
    EXPECT_EQ(c.runs, 0);
}

TEST(CThread, StartOnIdleRunsBodyAgain) {
    Counters c;
    Worker w(true, c);
    w.onStart();
    // Waiting for idle as well as for the first run makes sure the second onStart() meets a
    // finished thread.
    ASSERT_TRUE(waitFor([&] { return c.runs == 1 && !w.IsRunning(); }));
    ASSERT_TRUE(w.onStart());
    ASSERT_TRUE(waitFor([&] { return c.runs == 2; }));
}

// A connection attempt that re-targets itself from inside Run().
class Retrier : public CThread {
public:
    explicit Retrier(Counters& c) : CThread(true), m_c(c) {}
    ~Retrier() override { stopThread(); }
    void Run() override {
        // Runs 1 and 2 each ask for another, and the third does not, so the count ends at 3.
        if (++m_c.runs < 3) onStart();
    }

private:
    Counters& m_c;
};

TEST(CThread, StartFromInsideRunRunsAgain) {
    Counters c;
    Retrier r(c);
    r.onStart();
    ASSERT_TRUE(waitFor([&] { return c.runs == 3; }));
    ASSERT_TRUE(waitFor([&] { return !r.IsRunning(); }));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(c.runs, 3);
}

// A loop like the network thread's: runs while IsRunning().
class Looper : public CThread {
public:
    explicit Looper(std::atomic<int>& ticks) : CThread(true), m_ticks(ticks) {}
    ~Looper() override { stopThread(); }
    void Run() override {
        // The loop has no other exit, so IsRunning() must turn false during teardown or
        // stopThread() would wait for ever.
        while (IsRunning()) {
            ++m_ticks;
            std::this_thread::sleep_for(1ms);
        }
    }

private:
    std::atomic<int>& m_ticks;
};

TEST(CThread, TeardownStopsLoopAndWaitsForIt) {
    std::atomic<int> ticks{0};
    auto* l = new Looper(ticks);
    l->onStart();
    ASSERT_TRUE(waitFor([&] { return ticks > 3; }));
    delete l;
    // Read after the delete has returned: a loop still alive would raise the count during the
    // sleep.
    int after = ticks;
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ticks, after);
}

TEST(MyMutex, LockSerialisesThreads) {
    MyMutex m;
    // A plain long on purpose: without the lock, increments could be lost and the total fall short
    // of 3 * 20000.
    long counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            Lock lock(m);
            ++counter;
        }
    };
    std::thread a(work), b(work), d(work);
    a.join();
    b.join();
    d.join();
    EXPECT_EQ(counter, 60000);
}

}  // namespace
