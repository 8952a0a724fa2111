// Card rules timings; each iteration is one call, so time per iteration is
// the time per call.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Classes/CPokerLogic.h"

namespace {

// Builds 52 distinct card codes: one of the bits 1, 2, 4 or 8 shifted above a low four-bit number
// from 1 to 13. For example, 2 and 13 give 32 | 13 = 45.
std::vector<int> deck() {
    std::vector<int> d;
    for (int s : {1, 2, 4, 8})
        for (int p = 1; p <= 13; ++p) d.push_back(s << 4 | p);
    return d;
}

void BM_isExistType(benchmark::State& state) {
    std::mt19937 rng(42);
    std::vector<int> d = deck();
    // The hands are dealt before the timed loop, so shuffling costs nothing in the result, and the
    // fixed seed repeats the same sequence on each run.
    std::vector<std::vector<int>> hands;
    for (int i = 0; i < 1024; ++i) {
        std::shuffle(d.begin(), d.end(), rng);
        hands.emplace_back(d.begin(), d.begin() + 8);
    }
    size_t i = 0;
    for (auto _ : state) {
        // 1023 masks the counter to the 1,024 hands, so the count must stay a power of two.
        auto found = CPokerLogic::Instance()->isExistType(hands[i++ & 1023]);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_isExistType);

void BM_check_poker(benchmark::State& state) {
    std::vector<int> d = deck();
    // Holds each three-card combination once: 52 * 51 * 50 / 6 = 22,100 rows.
    std::vector<std::vector<int>> rows;
    for (size_t i = 0; i < d.size(); ++i)
        for (size_t j = i + 1; j < d.size(); ++j)
            for (size_t k = j + 1; k < d.size(); ++k) rows.push_back({d[i], d[j], d[k]});
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CPokerLogic::Instance()->check_poker(rows[i]));
        // 22,100 is not a power of two, so the index wraps by comparison instead of a mask.
        if (++i == rows.size()) i = 0;
    }
}
BENCHMARK(BM_check_poker);

void BM_Compair_poker(benchmark::State& state) {
    std::mt19937 rng(7);
    std::vector<int> d = deck();
    std::vector<std::pair<std::vector<int>, std::vector<int>>> pairs;
    for (int i = 0; i < 4096; ++i) {
        std::shuffle(d.begin(), d.end(), rng);
        // Each side gets two or three cards. The second starts where the first ends, so the two
        // never share a card.
        size_t na = 2 + (rng() & 1), nb = 2 + (rng() & 1);
        pairs.emplace_back(std::vector<int>(d.begin(), d.begin() + na),
                           std::vector<int>(d.begin() + na, d.begin() + na + nb));
    }
    size_t i = 0;
    for (auto _ : state) {
        auto& p = pairs[i++ & 4095];
        benchmark::DoNotOptimize(CPokerLogic::Instance()->Compair_poker(p.first, p.second));
    }
}
BENCHMARK(BM_Compair_poker);

}  // namespace

BENCHMARK_MAIN();
