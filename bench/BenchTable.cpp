/*
 * Turns benchmark runs into one Markdown table. ReportRuns stores the fastest repetition of each
 * benchmark under its name and arguments, and printTable then looks up its rows by those same
 * strings. The helpers between them format one cell each, and find and counter answer null or -1
 * for what is absent. A renamed benchmark therefore raises no error; its row just stops showing a
 * result. The goals are printed as text and not compared with the measured values.
 */
#include "bench/BenchTable.h"

#include <algorithm>
#include <cstdio>

namespace qcbench {

namespace {

// One frame at 60 frames per second, in microseconds: 1,000,000 / 60 is about 16,667.
const double kFrameUs = 16667.0;

// The result points into the map, so it stays valid only while that entry exists.
const Result* find(const std::map<std::string, Result>& r, const std::string& name) {
    auto it = r.find(name);
    return it == r.end() ? nullptr : &it->second;
}

// Accepts the null that find gives for an absent benchmark, so the two can be chained without a
// check between them. The counters read here are times and counts, so -1 cannot be mistaken for a
// measurement.
double counter(const Result* r, const char* name) {
    if (!r) return -1;
    auto it = r->counters.find(name);
    return it == r->counters.end() ? -1 : it->second;
}

// The widths are minimums: a longer text is printed whole and only pushes its row out of line.
void row(const char* measure, const std::string& now, const char* goal) {
    std::printf("| %-58s | %-34s | %-16s |\n", measure, now.c_str(), goal);
}

// The format may use up to three values, all as doubles; printf ignores the ones it does not name,
// which is why b and c can default to 0. Text beyond 127 characters is cut.
std::string fmt(const char* f, double a, double b = 0, double c = 0) {
    char buf[128];
    std::snprintf(buf, sizeof buf, f, a, b, c);
    return buf;
}

// Speed against the reference: reference time over ours.
std::string ratio(const std::map<std::string, Result>& r, const char* ours, const char* ref) {
    const Result* a = find(r, ours);
    const Result* b = find(r, ref);
    // Our time is the divisor, so zero counts as not run. Ours at 500 ns against 400 ns gives
    // 0.80x; above 1 means ours is faster.
    if (!a || !b || a->ns <= 0) return "not run";
    return fmt("%.2fx (%.0f ns vs %.0f ns)", b->ns / a->ns, a->ns, b->ns);
}

std::string frame(const std::map<std::string, Result>& r, const char* name) {
    const Result* a = find(r, name);
    if (!a) return "not run";
    double med = counter(a, "median_us"), max = counter(a, "max_us");
    // The share is taken from the median, not the maximum: 200 us prints as 1.2% of a frame.
    return fmt("%.0f us median, %.0f us max (%.1f%% of a frame)", med, max, 100.0 * med / kFrameUs);
}

std::string latency(const std::map<std::string, Result>& r, const char* name) {
    const Result* a = find(r, name);
    if (!a) return "not run";
    // The counters are in microseconds; dividing by 1000 gives the milliseconds shown.
    return fmt("%.2f ms median, %.2f ms max", counter(a, "median_us") / 1000, counter(a, "max_us") / 1000);
}

std::string micros(const std::map<std::string, Result>& r, const char* name) {
    const Result* a = find(r, name);
    if (!a) return "not run";
    // The presence of an allocs counter picks the form of the cell. Without it the time is set
    // against a frame: 1,666,700 ns prints as 1666.7 us and 10.00%.
    double allocs = counter(a, "allocs");
    if (allocs >= 0) return fmt("%.2f us, %.0f allocations", a->ns / 1000, allocs);
    return fmt("%.1f us (%.2f%% of a frame)", a->ns / 1000, 100.0 * a->ns / 1000 / kFrameUs);
}

// Reference time over ours from an interleaved row's medians.
std::string paired(const std::map<std::string, Result>& r, const char* name) {
    const Result* a = find(r, name);
    double ours = counter(a, "ours_us"), ref = counter(a, "ref_us");
    // One test covers an absent benchmark, an absent counter and a zero divisor, since the first
    // two arrive here as -1.
    if (ours <= 0 || ref <= 0) return "not run";
    // Our time alone picks the precision for both: 50 against 40 prints 0.80x (50.00 us vs 40.00
    // us), while from 100 us on the times are whole numbers.
    return fmt(ours < 100 ? "%.2fx (%.2f us vs %.2f us)" : "%.2fx (%.0f us vs %.0f us)", ref / ours, ours, ref);
}

std::string session(const std::map<std::string, Result>& r) {
    const Result* a = find(r, "BM_SessionFrames");
    if (!a) return "not run";
    return fmt("hand start %.0f, deal %.0f, deal end %.0f us", counter(a, "hand_us"), counter(a, "deal_us"),
               counter(a, "dealend_us"));
}

// The players row at 6,400 and its growth from 1,600 (4 is linear).
std::string players(const std::map<std::string, Result>& r, int what) {
    // The scenario is the benchmark's second argument and so the end of its key: 2 looks up
    // BM_PlayerLists/1600/2 and BM_PlayerLists/6400/2.
    const std::string tail = "/" + std::to_string(what);
    const Result* small = find(r, "BM_PlayerLists/1600" + tail);
    const Result* large = find(r, "BM_PlayerLists/6400" + tail);
    double s = counter(small, "ms"), l = counter(large, "ms");
    if (s <= 0 || l <= 0) return "not run";
    // For example, 5 ms at 1,600 and 20 ms at 6,400 prints x4.0, while quadratic work would come
    // out near x16.
    return fmt("%.1f ms (x%.1f from 1,600)", l, l / s);
}

}  // namespace

void CollectingReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // Leaves out failed runs, the aggregate rows (mean, median and so on) that repetitions
        // add, and runs without iterations, which would divide by zero.
        if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
        // The machine is shared: CPU time is steadier than wall time (manual
        // times are the benchmark's own), and of repetitions the fastest counts.
        double seconds = run.run_name.time_type.empty() ? run.cpu_accumulated_time : run.real_accumulated_time;
        // The accumulated seconds cover all iterations: 0.5 s over 1,000,000 iterations is 500 ns
        // each.
        double ns = seconds * 1e9 / static_cast<double>(run.iterations);
        // The key is built from function name and arguments only, such as BM_CMD5/64. The
        // repetition count and other parts of the run name stay out, so all repetitions meet in
        // one entry and printTable can use short names.
        Result& r = m_results[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)];
        // A new entry has ns 0 and takes the first run. A slower repetition is dropped together
        // with its counters, so the counters shown come from the run whose time is kept.
        if (r.ns > 0 && r.ns <= ns) continue;
        r.ns = ns;
        for (const auto& c : run.counters) r.counters[c.first] = c.second.value;
    }
}

void printTable(const std::map<std::string, Result>& r) {
    std::printf("| %-58s | %-34s | %-16s |\n", "measure", "this run", "goal");
    // The dashes are the column widths 58, 34 and 16 plus the space on either side of each cell.
    std::printf("|%s|%s|%s|\n", std::string(60, '-').c_str(), std::string(36, '-').c_str(),
                std::string(18, '-').c_str());
    row("hand-start frame, main thread", frame(r, "BM_HandStartFrame"), "< 200 us");
    row("main thread's wait for the servers lock, 4 busy connections", frame(r, "BM_ServersLockWait"),
        "< 100 us");
    row("reply: bytes at the socket to the connection's queue", latency(r, "BM_ReplyLatency"), "< 2 ms");
    row("request: queued on the main thread to bytes at the peer", latency(r, "BM_RequestLatency"), "< 2 ms");
    row("network side (split, parse, queue) vs bare parse, 8 a wake",
        ratio(r, "BM_ReceiveStream/8", "BM_BareParse"), ">= 0.6x");
    row("the same, 2,000 queued at once", ratio(r, "BM_ReceiveStream/2000", "BM_BareParse"), "");
    row("drained 2 KB reply (200) on the main thread", micros(r, "BM_DrainReply2K"), "no whole copy");
    row("drained 200 with 1,600 lookers", micros(r, "BM_DrainEnter1600"), "linear");
    row("CMD5 vs OpenSSL MD5, 64 B", ratio(r, "BM_CMD5/64", "BM_OpenSSLMD5/64"), ">= 0.8x");
    row("CMD5 vs OpenSSL MD5, 1 MB", ratio(r, "BM_CMD5/1048576", "BM_OpenSSLMD5/1048576"), ">= 0.8x");
    row("GameConfig load vs libxml2 parse alone", ratio(r, "BM_GameConfigLoad", "BM_Libxml2Parse"), ">= 0.85x");
    row("isExistType, 8 cards", micros(r, "BM_isExistType"), "< 2 us, few allocs");
    // The real paths, each against its reference in the same iterations.
    row("session's slowest frames (3 hands)", session(r), "< 150 us each");
    {
        const Result* a = find(r, "BM_SessionFrames");
        row("session's frames", a ? fmt("median %.0f us, p99 %.0f us, max %.0f us", counter(a, "median_us"),
                                         counter(a, "p99_us"), counter(a, "max_us"))
                                  : std::string("not run"),
            "");
    }
    {
        const Result* a = find(r, "BM_CachedPictureSet");
        row("cached picture set: file-system calls a set", a ? fmt("%.2f", counter(a, "file_calls_per_set")) : "not run",
            "0");
        row("cached picture set vs setting the texture", paired(r, "BM_CachedPictureSet"), "");
    }
    {
        const Result* a = find(r, "BM_FrameSettings");
        row("settings: file writes a frame (five sets)", a ? fmt("%.2f", counter(a, "writes_per_frame")) : "not run",
            "<= 1");
        row("settings: the frame's write, on the main thread", a ? fmt("%.0f us median, %.0f us p99, %.0f us max", counter(a, "median_us"),
                                                   counter(a, "p99_us"), counter(a, "max_us"))
                                             : std::string("not run"),
            "<= 30 us");
        row("the same loop: the text copied into a shared mapping", a ? fmt("%.1f us median, %.0f us max", counter(a, "ref_median_us"),
                                                   counter(a, "ref_max_us"))
                                             : std::string("not run"),
            "");
        row("settings: a set outside a frame (the file written in it)",
            a ? fmt("%.0f us median", counter(a, "outside_us")) : std::string("not run"), "");
    }
    // The last argument is the scenario number within BM_PlayerLists; the rows follow the table's
    // order, not the numbers.
    row("6,400 lookers: each changes once (211)", players(r, 2), "< 40 ms");
    row("6,400 lookers: all leave (212)", players(r, 3), "< 20 ms");
    row("6,400 lookers: enter one by one (210)", players(r, 1), "< 10 ms");
    row("200 with 6,400 lookers", players(r, 0), "linear");
    row("network side, session mix, in memory vs bare parse", paired(r, "BM_NetworkInMemory/0"), ">= 0.8x");
    row("network side, large-reply mix, in memory vs bare parse", paired(r, "BM_NetworkInMemory/1"), "");
    row("network side through sockets vs poll+recv+split+parse", paired(r, "BM_NetworkSocket"), ">= 0.7x");
    row("packaged configuration load vs file read + xmlReadMemory", paired(r, "BM_PackagedConfig"), ">= 0.85x");
    row("CMD5 vs MD5_Init/Update/Final, 64 B", paired(r, "BM_MD5LowLevel/64"), ">= 0.9x");
    row("CMD5 vs MD5_Init/Update/Final, 1 MB", paired(r, "BM_MD5LowLevel/1048576"), ">= 0.9x");
}

// The samples are taken by value, so sorting them leaves the caller's order alone.
void reportSamples(benchmark::State& state, std::vector<double> micros) {
    // An empty list has no middle or last element; the state then gets no counters, and a lookup
    // of them yields -1.
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    // For an even count this is the upper of the two middle samples: 1, 2, 3, 4 gives 3.
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["max_us"] = micros.back();
}

}  // namespace qcbench
