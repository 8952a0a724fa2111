// The write queue: texts from several threads reach each descriptor whole
// and in the order each thread queued them; a failed descriptor is kept.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/WriteQueue.h"

namespace {

std::string readAll(int fd) {
    std::string out;
    char buf[4096];
    ssize_t n;
    lseek(fd, 0, SEEK_SET);
    while ((n = ::read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    return out;
}

int tempFile() {
    char path[] = "/tmp/write_queue_XXXXXX";
    int fd = mkstemp(path);
    unlink(path);
    return fd;
}

TEST(WriteQueue, LinesOfEachThreadArriveWholeAndInOrder) {
    int a = tempFile(), b = tempFile();
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    constexpr int kThreads = 4, kLines = 500;
    {
        eng::WriteQueue q;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < kLines; ++i) {
                    const std::string line = "t" + std::to_string(t) + " " + std::to_string(i) + "\n";
                    q.push(a, line);
                    q.push(b, line);
                }
            });
        for (std::thread& th : threads) th.join();
        q.flush();
        EXPECT_EQ(q.failure(a), 0);
        // Flushed: everything is in the files before the queue ends.
        for (int fd : {a, b}) {
            std::string text = readAll(fd);
            std::vector<int> next(kThreads, 0);
            size_t at = 0, lines = 0;
            while (at < text.size()) {
                size_t end = text.find('\n', at);
                ASSERT_NE(end, std::string::npos);
                int t = -1, i = -1;
                ASSERT_EQ(std::sscanf(text.c_str() + at, "t%d %d", &t, &i), 2) << text.substr(at, end - at);
                ASSERT_TRUE(t >= 0 && t < kThreads);
                EXPECT_EQ(i, next[t]++) << "thread " << t;
                at = end + 1;
                ++lines;
            }
            EXPECT_EQ(lines, static_cast<size_t>(kThreads * kLines));
        }
        q.push(a, "last\n");
    }
    // The end writes what is still queued.
    EXPECT_EQ(readAll(a).substr(readAll(a).size() - 5), "last\n");
    close(a);
    close(b);
}

TEST(WriteQueue, FailedDescriptorIsKeptAndOthersGoOn) {
    int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    int ok = tempFile();
    eng::WriteQueue q;
    q.push(full, "lost\n");
    q.push(ok, "one\n");
    q.flush();
    EXPECT_EQ(q.failure(full), ENOSPC);
    EXPECT_EQ(q.failure(ok), 0);
    q.push(full, "dropped\n");
    q.push(ok, "two\n");
    q.flush();
    EXPECT_EQ(readAll(ok), "one\ntwo\n");
    close(full);
    close(ok);
}

// A queue that slept after a quiet spell still writes the next text: woken
// by the push or, with wakes held, by wake() or its own look.
TEST(WriteQueue, WritesAfterAQuietSpell) {
    enum How { kPush, kWake, kOwnLook };
    for (How how : {kPush, kWake, kOwnLook}) {
        SCOPED_TRACE(how);
        int fd = tempFile();
        eng::WriteQueue q;
        q.holdWakes(how != kPush);
        q.push(fd, "a\n");
        q.flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        q.push(fd, "b\n");
        if (how == kWake) q.wake();
        for (int i = 0; i < 200 && readAll(fd) != "a\nb\n"; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(readAll(fd), "a\nb\n") << "no flush: the writer came by itself";
        q.flush();  // done with the descriptor before it closes
        close(fd);
    }
}

}  // namespace
