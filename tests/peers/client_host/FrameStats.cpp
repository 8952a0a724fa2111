/*
 * Collects one record per engine frame, its wall time and its marks, and turns them into text
 * lines at the end. begin() and end() must come in pairs around a frame; marks gather in g_marks
 * while it runs and move into its record in end(). The state is global and has no lock, and
 * g_frames grows until the process ends.
 */
#include "tests/peers/client_host/FrameStats.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

namespace framestats {
namespace {

struct Frame {
    double us = 0;
    std::vector<std::string> marks;
};

std::vector<Frame> g_frames;
std::vector<std::string> g_marks;  // of the frame running now
std::chrono::steady_clock::time_point g_start;
bool g_inFrame = false;

// The arguments are doubles so that counts can go through the same "%.0f" formats. A line is cut
// at 159 characters.
std::string format(const char* f, double a, double b = 0, double c = 0, double d = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, f, a, b, c, d);
    return buf;
}

std::string handled(const Frame& f) {
    if (f.marks.empty()) return "nothing marked";
    std::string s;
    for (const std::string& m : f.marks) s += (s.empty() ? "" : ", ") + m;
    return s;
}

}  // namespace

void begin() {
    g_marks.clear();
    g_inFrame = true;
    g_start = std::chrono::steady_clock::now();
}

void end() {
    Frame f;
    f.us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - g_start).count();
    f.marks = std::move(g_marks);
    // A moved-from vector has no promised content, so it is emptied before it is used again.
    g_marks.clear();
    g_inFrame = false;
    g_frames.push_back(std::move(f));
}

void mark(const char* what) {
    // Before the first frame there is no record to add to; such marks go to g_marks and the first
    // begin() drops them.
    std::vector<std::string>& marks = g_inFrame || g_frames.empty() ? g_marks : g_frames.back().marks;
    if (std::find(marks.begin(), marks.end(), what) == marks.end()) marks.push_back(what);
}

std::vector<std::string> summary() {
    std::vector<std::string> out;
    if (g_frames.empty()) return out;
    std::vector<double> times;
    times.reserve(g_frames.size());
    for (const Frame& f : g_frames) times.push_back(f.us);
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    out.push_back(format("frames: %.0f, median %.0f us, p99 %.0f us, max %.0f us", static_cast<double>(n),
                         times[n / 2], times[std::min(n - 1, n * 99 / 100)], times.back()));
    std::vector<const Frame*> order;
    for (const Frame& f : g_frames) order.push_back(&f);
    // Stable, so frames of equal time stay in the order they ran.
    std::stable_sort(order.begin(), order.end(), [](const Frame* a, const Frame* b) { return a->us > b->us; });
    for (size_t i = 0; i < order.size() && i < 3; ++i)
        out.push_back(format("slow frame %.0f: %.0f us, handled: ", static_cast<double>(i + 1), order[i]->us) +
                      handled(*order[i]));
    // The slowest frame of each kind, in the order the kinds first came.
    std::vector<std::string> kinds;
    std::map<std::string, std::pair<double, int>> worst;  // max us, frames
    for (const Frame& f : g_frames) {
        for (const std::string& m : f.marks) {
            auto& w = worst[m];
            // The count is 0 only at a kind's first frame, which puts each kind in the list once.
            // A frame with several marks counts in full for each of them.
            if (w.second++ == 0) kinds.push_back(m);
            w.first = std::max(w.first, f.us);
        }
    }
    for (const std::string& k : kinds)
        out.push_back("slowest " + k + " frame: " + format("%.0f us of %.0f", worst[k].first, worst[k].second));
    return out;
}

}  // namespace framestats
