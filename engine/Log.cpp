/*
 * Turns printf-style arguments into one string and passes it to a shared output step, which calls
 * the installed sink or, when there is none, writes to stderr. The sink is shared state guarded by
 * a mutex; the level is a separate atomic read without it. logPriority() checks the level before
 * formatting, while log() and logError() print at any level.
 */
#include "engine/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace eng {
namespace detail {
std::atomic<int> g_logLevel{static_cast<int>(LogPriority::Info)};
}  // namespace detail

namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

const char* prioName(LogPriority p) {
    switch (p) {
        case LogPriority::Verbose: return "V";
        case LogPriority::Debug: return "D";
        case LogPriority::Info: return "I";
        case LogPriority::Warn: return "W";
        case LogPriority::Error: return "E";
    }
    return "?";
}

std::string vformat(const char* fmt, va_list ap) {
    // Most lines fit the buffer: formatted once.
    char small[256];
    va_list copy;
    // vsnprintf uses up the list it reads, so the first pass takes a copy and leaves ap for the
    // second.
    va_copy(copy, ap);
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n <= 0) return std::string();
    // n leaves out the terminator: 255 characters fit the 256 bytes, 256 need a second pass into
    // 257.
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, ap);
    return std::string(buf.data(), static_cast<size_t>(n));
}

void emit(LogPriority prio, const std::string& line) {
    // Held through the sink call, so a sink must not log or call setLogSink(): the mutex is not
    // recursive.
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink& sink = currentSink();
    if (sink) {
        sink(prio, line);
    } else {
        std::fprintf(stderr, "[%s] %s\n", prioName(prio), line.c_str());
    }
}

}  // namespace

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink old = std::move(currentSink());
    currentSink() = std::move(sink);
    return old;
}

void setLogLevel(LogPriority level) { detail::g_logLevel.store(static_cast<int>(level), std::memory_order_relaxed); }

void log(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string line = vformat(fmt, ap);
    va_end(ap);
    emit(LogPriority::Info, line);
}

void logPriority(LogPriority prio, const char* fmt, ...) {
    if (!logEnabled(prio)) return;
    va_list ap;
    va_start(ap, fmt);
    std::string line = vformat(fmt, ap);
    va_end(ap);
    emit(prio, line);
}

void logError(const char* file, const char* func, int line, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string text = vformat(fmt, ap);
    va_end(ap);
    char where[512];
    std::snprintf(where, sizeof where, "%s:%d %s: ", file ? file : "?", line, func ? func : "?");
    emit(LogPriority::Error, where + text);
}

}  // namespace eng
