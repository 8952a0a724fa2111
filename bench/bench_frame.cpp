// Main-thread work of single frames: the hand start (two saved settings) and
// the hint search over a dealt hand.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "Classes/CGameLogic.h"
#include "Classes/CPokerLogic.h"
#include "bench/BenchTable.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

namespace {

// The settings file goes to a folder on the build's disk, where a sync costs
// what it costs on a device.
void BM_HandStartFrame(benchmark::State& state) {
    char tmpl[] = "bench_settings_XXXXXX";
    if (!mkdtemp(tmpl)) {
        state.SkipWithError("no folder");
        return;
    }
    const std::string dir = std::string(tmpl) + "/";
    eng::UserDefault::destroyInstance();
    eng::FileUtils::getInstance()->setWritablePath(dir);
    CGameLogic* logic = new CGameLogic();
    logic->SetLoop(true);
    std::vector<double> samples;
    int64_t day = 20000;
    for (auto _ : state) {
        // A new day each hand: both settings change.
        eng::Clock::set((++day * 86400 + 43200) * 1000000LL);
        logic->onGameStart();
        auto t0 = std::chrono::steady_clock::now();
        logic->update(0.016f);
        samples.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    logic->SetLoop(false);
    logic->release();
    eng::UserDefault::destroyInstance();
    eng::Clock::resetToWallClock();
    qcbench::reportSamples(state, samples);
    std::system(("rm -rf '" + dir + "'").c_str());
}
BENCHMARK(BM_HandStartFrame)->Iterations(400)->Unit(benchmark::kMicrosecond);

void BM_isExistType(benchmark::State& state) {
    std::mt19937 rng(42);
    std::vector<int> deck;
    for (int s : {1, 2, 4, 8})
        for (int p = 1; p <= 13; ++p) deck.push_back(s << 4 | p);
    std::vector<std::vector<int>> hands;
    for (int i = 0; i < 1024; ++i) {
        std::shuffle(deck.begin(), deck.end(), rng);
        hands.emplace_back(deck.begin(), deck.begin() + 8);
    }
    size_t i = 0;
    long allocations = 0;
    for (auto _ : state) {
        const std::vector<int>& hand = hands[i++ & 1023];
        long before = qcbench::allocationCount();
        auto found = CPokerLogic::Instance()->isExistType(hand);
        allocations += qcbench::allocationCount() - before;
        benchmark::DoNotOptimize(found);
    }
    state.counters["allocs"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_isExistType)->Repetitions(5);

}  // namespace
