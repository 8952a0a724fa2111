#pragma once
// Frame times of the client host's session: each engine frame is timed on
// the wall clock, and what it handled (a hand start, a deal, a scene build)
// is marked by the code that saw it. At the end, a summary: the count, the
// median, p99 and maximum, the three slowest frames with what they handled,
// and the slowest frame of each kind. Main thread only.
#include <string>
#include <vector>

namespace framestats {

void begin();
void end();
// What the frame running now handled; between frames, the frame just ended.
void mark(const char* what);
// The summary lines (none before the first frame).
std::vector<std::string> summary();

}  // namespace framestats
