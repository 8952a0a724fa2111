#pragma once
// The engine's clock. Time is kept in integer microseconds since the epoch so
// that tests can assert exact times. It starts at the wall clock and moves
// only when the director steps (or a test sets/advances it): everything that
// reads "now" on the main thread sees the same value during one frame.
#include <cstdint>

namespace eng {

class Clock {
public:
    static int64_t nowMicros();
    static int64_t nowMillis() { return nowMicros() / 1000; }
    static int64_t nowSeconds() { return nowMicros() / 1000000; }
    // Moves the clock forward by a step (negative steps are ignored).
    static void advance(int64_t micros);
    static void set(int64_t micros);
    // Back to the wall clock's current time.
    static void resetToWallClock();
    static int64_t wallClockMicros();
    // Seconds as whole microseconds (rounded); zero or less (and NaN) gives 0.
    static int64_t secondsToMicros(double seconds);
};

}  // namespace eng
