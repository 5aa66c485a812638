// Cost of the statistics at worksheet sizes and well beyond.
#include "stats/stats.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using quarn::stats::Values;

// Same generator as the chart benchmarks, returning Values; the fixed seed makes each sample
// identical across runs.
Values normalSample(std::size_t n, double mean, double sd, unsigned seed) {
    std::mt19937_64 random(seed);
    std::normal_distribution<double> normal(mean, sd);
    Values values(n);
    for (auto& v : values) v = normal(random);
    return values;
}

void BM_WelchTTest_2x1M(benchmark::State& state) {
    // Two samples of a million values, means 10 and 10.1 with unequal spreads (sd 2 and 3), built
    // once outside the timed loop.
    const Values a = normalSample(1000000, 10, 2, 1), b = normalSample(1000000, 10.1, 3, 2);
    for (auto _ : state) {
        auto r = quarn::stats::tTest(a, b, false);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_WelchTTest_2x1M)->Unit(benchmark::kMillisecond);

void BM_Anova_6x200k_WithBonferroni(benchmark::State& state) {
    std::vector<quarn::stats::Group> groups;
    for (int g = 0; g < 6; ++g)
        groups.push_back({"G" + std::to_string(g + 1), normalSample(200000, 50 + g * 0.1, 5, 10 + g)});
    for (auto _ : state) {
        auto r = quarn::stats::anova1(groups);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_Anova_6x200k_WithBonferroni)->Unit(benchmark::kMillisecond);

// Same six-group shape as the ANOVA case but with seeds 20 to 25; the Tukey and Kruskal–Wallis
// benchmarks each build it once before timing.
std::vector<quarn::stats::Group> sixGroups() {
    std::vector<quarn::stats::Group> groups;
    for (int g = 0; g < 6; ++g)
        groups.push_back({"G" + std::to_string(g + 1), normalSample(200000, 50 + g * 0.1, 5, 20 + g)});
    return groups;
}

void BM_Tukey_6x200k(benchmark::State& state) {
    const auto groups = sixGroups();
    for (auto _ : state) {
        auto r = quarn::stats::posthoc(groups, "tukey");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_Tukey_6x200k)->Unit(benchmark::kMillisecond);

void BM_KruskalWallis_6x200k(benchmark::State& state) {
    const auto groups = sixGroups();
    for (auto _ : state) {
        // Kruskal–Wallis ranks all 1.2 million values together, so sorting dominates this case.
        auto r = quarn::stats::kruskal(groups);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_KruskalWallis_6x200k)->Unit(benchmark::kMillisecond);

void BM_ShapiroWilk_5000(benchmark::State& state) {
    const Values x = normalSample(5000, 0, 1, 30);
    for (auto _ : state) {
        auto r = quarn::stats::shapiroWilk(x);
        benchmark::DoNotOptimize(r);
    }
}
// A 5000-value sample is fast enough to report in microseconds.
BENCHMARK(BM_ShapiroWilk_5000)->Unit(benchmark::kMicrosecond);

void BM_TwoWayAnova_4x3x10k(benchmark::State& state) {
    std::vector<quarn::stats::TwoWayCell> cells;
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 3; ++b) cells.push_back({a, b, normalSample(10000, 50 + a + b, 6, 40 + a * 3 + b)});
    for (auto _ : state) {
        auto r = quarn::stats::anova2(cells);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_TwoWayAnova_4x3x10k)->Unit(benchmark::kMillisecond);

void BM_Quantile_1M(benchmark::State& state) {
    const Values a = normalSample(1000000, 0, 1, 3);
    // The 0.9 quantile of a million values, timed on each call.
    for (auto _ : state) benchmark::DoNotOptimize(quarn::stats::quantile(a, 0.9));
}
BENCHMARK(BM_Quantile_1M)->Unit(benchmark::kMillisecond);

// Twelve doses in half-log steps, falling response with a little noise.
void BM_FourPL_12Points(benchmark::State& state) {
    Values x, y;
    std::mt19937_64 random(4);
    std::normal_distribution<double> noise(0, 2);
    for (int i = 0; i < 12; ++i) {
        // lx runs from −2 to 3.5 in steps of 0.5, so x goes from 0.01 to about 3162; y falls from
        // about 95 to about 5, crossing 50 at lx = 0.7 (x ≈ 5) with slope 1.2, plus noise of sd 2.
        const double lx = -2 + i * 0.5;
        x.push_back(std::pow(10.0, lx));
        y.push_back(95 - 90 / (1 + std::pow(10.0, (0.7 - lx) * 1.2)) + noise(random));
    }
    for (auto _ : state) {
        auto r = quarn::stats::fourPL(x, y);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_FourPL_12Points)->Unit(benchmark::kMicrosecond);

void BM_ExpDecay_12Points(benchmark::State& state) {
    Values x, y;
    std::mt19937_64 random(5);
    std::normal_distribution<double> noise(0, 1.5);
    for (int i = 0; i < 12; ++i) {
        x.push_back(i * 1.5);
        // x from 0 to 16.5 in steps of 1.5; y starts near 97 (12 + 85) and decays at rate 0.35
        // towards a plateau of 12, reaching about 12.3 at the last point.
        y.push_back(12 + 85 * std::exp(-0.35 * i * 1.5) + noise(random));
    }
    for (auto _ : state) {
        auto r = quarn::stats::expDecay(x, y);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ExpDecay_12Points)->Unit(benchmark::kMicrosecond);

// Long XY tables, goal: one fit of 100 000 points within 1 s. A decay fits in
// a few iterations; a rising line runs the fitter to its iteration limit.
void BM_ExpDecay_100kPoints(benchmark::State& state) {
    // Argument 0 selects the decaying curve, and 1 selects the line y = x plus noise.
    const bool decaying = state.range(0) == 0;
    Values x(100000), y(100000);
    std::mt19937_64 random(6);
    std::normal_distribution<double> noise(0, 1.5);
    for (std::size_t i = 0; i < x.size(); ++i) {
        // x spans 0 to just under 20 (i · 20 / 100 000), the same range in both cases.
        x[i] = i * 20.0 / x.size();
        y[i] = (decaying ? 12 + 85 * std::exp(-0.35 * x[i]) : x[i]) + noise(random);
    }
    for (auto _ : state) {
        auto r = quarn::stats::expDecay(x, y);
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel(decaying ? "decay" : "rising line");
}
// Registers the two cases, 0 and 1, as separate runs that the label tells apart.
BENCHMARK(BM_ExpDecay_100kPoints)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
