/*
 * Holds the engine time in one process-wide atomic that advance and set change and nowMicros
 * reads; the system clock is read only for the starting value and on a reset.
 */
#include "engine/Clock.h"

#include <atomic>
#include <cmath>
#include <ctime>

namespace eng {
namespace {
std::atomic<int64_t>& value() {
    static std::atomic<int64_t> v{Clock::wallClockMicros()};
    return v;
}
}  // namespace

int64_t Clock::wallClockMicros() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

int64_t Clock::nowMicros() { return value().load(std::memory_order_relaxed); }

void Clock::advance(int64_t micros) {
    if (micros > 0) value().fetch_add(micros, std::memory_order_relaxed);
}

void Clock::set(int64_t micros) { value().store(micros, std::memory_order_relaxed); }

void Clock::resetToWallClock() { set(wallClockMicros()); }

int64_t Clock::secondsToMicros(double seconds) {
    // Rounds rather than truncates: 0.0166667 s becomes 16667 microseconds, not 16666.
    return seconds > 0.0 ? static_cast<int64_t>(std::llround(seconds * 1e6)) : 0;
}

}  // namespace eng
