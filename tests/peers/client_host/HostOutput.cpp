/*
 * Turns trail lines and engine messages into tagged text and hands them to a write queue, or
 * writes them directly while no queue exists. start() opens the log, makes the queue and installs
 * engineLine() as the engine's log sink, so it has to finish before other threads log: the tag and
 * the queue pointer are also read outside the lock. Text is built before g_mutex is taken, which
 * keeps the locked part to the handing over. Code that runs with the lock held must not log
 * through the sink, since the mutex is not recursive.
 */
#include "tests/peers/client_host/HostOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

#include "engine/Log.h"
#include "engine/WriteQueue.h"

namespace hostout {

namespace {

std::mutex g_mutex;
std::string g_tag = "host";
std::string g_logPath;
int g_logFd = -1;
bool g_verbose = false;
std::string g_failure;
// The writes, off the calling thread (a frame's lines cost no write).
std::unique_ptr<eng::WriteQueue> g_queue;

// write() may take part of the text: of 100 bytes with 60 taken, the next round offers the 40 from
// offset 60. An interrupted call is repeated; another error, or no progress, gives false.
bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// With the lock held.
void out(int fd, const std::string& text) {
    if (g_queue) g_queue->push(fd, text);
    else writeAll(fd, text);
}

// With the lock held.
void toLog(const std::string& text) {
    if (g_logFd >= 0) out(g_logFd, text);
}

const char* prioName(eng::LogPriority p) {
    switch (p) {
    case eng::LogPriority::Verbose: return "V";
    case eng::LogPriority::Debug: return "D";
    case eng::LogPriority::Info: return "I";
    case eng::LogPriority::Warn: return "W";
    case eng::LogPriority::Error: return "E";
    }
    return "?";
}

void engineLine(eng::LogPriority prio, const std::string& text) {
    // A line of many (the configuration dump) gets the prefix on each.
    std::string lines;
    std::string head = g_tag;
    head += " engine: [";
    head += prioName(prio);
    head += "] ";
    lines.reserve(head.size() + text.size() + 1);
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        // Blank lines after the first are dropped, so "a\nb\n" gives two lines and no bare prefix
        // at the end, while an empty message still leaves one prefixed line.
        if (end > at || at == 0) {
            lines += head;
            lines.append(text, at, end - at);
            lines += '\n';
        }
        at = end + 1;
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    toLog(lines);
    if (g_verbose || g_logFd < 0) out(2, lines);
}

}  // namespace

bool start(const std::string& tag, const std::string& logPath, bool verbose, std::string* error) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_tag = tag;
    g_verbose = verbose;
    g_logPath = logPath;
    if (!logPath.empty()) {
        g_logFd = ::open(logPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        // Leaves before the queue and the sink are set up, so a failed start does not reroute the
        // engine's lines.
        if (g_logFd < 0) {
            *error = "cannot open the log file " + logPath + ": " + std::strerror(errno);
            return false;
        }
    }
    if (!g_queue) g_queue = std::make_unique<eng::WriteQueue>();
    g_queue->holdWakes(true);
    eng::setLogSink(engineLine);
    return true;
}

void trail(const std::string& line) {
    const std::string text = g_tag + ": " + line + "\n";
    std::lock_guard<std::mutex> lock(g_mutex);
    out(1, text);
    toLog(text);
}

std::string writeFailure() {
    std::lock_guard<std::mutex> lock(g_mutex);
    // The queue is asked until it reports a failure on the log's descriptor; the text is then
    // kept, and later calls return that same reason.
    if (g_failure.empty() && g_queue && g_logFd >= 0) {
        if (int err = g_queue->failure(g_logFd))
            g_failure = "cannot write the log file " + g_logPath + ": " + std::strerror(err);
    }
    return g_failure;
}

void flush() {
    if (g_queue) g_queue->flush();
}

void wake() {
    if (g_queue) g_queue->wake();
}

}  // namespace hostout
