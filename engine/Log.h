#pragma once
// Engine log: printf-style lines with a priority, written to stderr or to a
// sink that tests install. Safe to call from any thread.
#include <atomic>
#include <functional>
#include <string>

namespace eng {

enum class LogPriority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

using LogSink = std::function<void(LogPriority, const std::string&)>;

// Replaces the sink; an empty sink restores stderr. Returns the previous sink.
LogSink setLogSink(LogSink sink);

// Lines below the level are dropped unformatted; Info by default, so Debug
// and Verbose lines print only once the level is lowered. Any thread.
void setLogLevel(LogPriority level);
namespace detail {
extern std::atomic<int> g_logLevel;
}
// Inline: per-packet lines ask it on every packet.
inline bool logEnabled(LogPriority prio) {
    return static_cast<int>(prio) >= detail::g_logLevel.load(std::memory_order_relaxed);
}

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logPriority(LogPriority prio, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// The error form: the line carries the source file, function and line.
void logError(const char* file, const char* func, int line, const char* fmt, ...)
    __attribute__((format(printf, 4, 5)));

}  // namespace eng

#define ENG_LOG(...) ::eng::log(__VA_ARGS__)
#define ENG_LOG_ERROR(...) ::eng::logError(__FILE__, __func__, __LINE__, __VA_ARGS__)
