#pragma once
// The client benchmarks' summary: every benchmark's time per iteration and
// counters are collected, then printed as one table of the measures, each
// against its reference from the same run.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace qcbench {

struct Result {
    double ns = 0;  // time per iteration: CPU time, or the benchmark's manual time
    std::map<std::string, double> counters;
};

// Collects the runs; prints nothing per benchmark.
class CollectingReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override;
    const std::map<std::string, Result>& results() const { return m_results; }

private:
    std::map<std::string, Result> m_results;
};

void printTable(const std::map<std::string, Result>& results);

// Median and maximum of the samples (microseconds) as counters of the state.
void reportSamples(benchmark::State& state, std::vector<double> micros);

// Allocations through operator new so far (all threads).
long allocationCount();

}  // namespace qcbench
