// The client benchmarks: runs them all (Google Benchmark flags apply) and
// prints the summary table.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/BenchTable.h"
#include "engine/Log.h"

namespace {
// Atomic because allocations on other threads, such as the benchmarks' writer threads, count here
// too.
std::atomic<long> g_allocations{0};
}

// Counts each call before allocating, so a failed one is counted as well. Size 0 becomes 1 because
// malloc(0) may return null, which would end in bad_alloc.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Must stay paired with the malloc in operator new.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace qcbench {
long allocationCount() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace qcbench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The empty sink drops log messages while the benchmarks run.
    eng::setLogSink([](eng::LogPriority, const std::string&) {});
    qcbench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    eng::setLogSink(nullptr);
    qcbench::printTable(reporter.results());
    return 0;
}
