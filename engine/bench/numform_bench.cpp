// Cost of the number forms on the values a chart writes most.
#include "common/numform.hpp"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// 4096 uniform values in [0, 800) under seed 1, built once per benchmark outside the timed loop.
std::vector<double> pixelValues() {
    std::mt19937_64 random(1);
    std::uniform_real_distribution<double> pixel(0, 800);
    std::vector<double> values(4096);
    for (auto& v : values) v = pixel(random);
    return values;
}

void BM_FixedOneDecimal(benchmark::State& state) {
    const auto values = pixelValues();
    std::string out;
    // Reserving 64 KiB up front and clearing each iteration keeps string growth out of the timing,
    // since clear keeps the capacity.
    out.reserve(1 << 16);
    for (auto _ : state) {
        out.clear();
        for (double v : values) quarn::appendFixed(out, v, 1);
        benchmark::DoNotOptimize(out.data());
    }
    // Counting every formatted value as an item makes the report a per-number rate, comparable
    // between the two forms.
    state.SetItemsProcessed(state.iterations() * values.size());
}
BENCHMARK(BM_FixedOneDecimal);

void BM_Plain(benchmark::State& state) {
    const auto values = pixelValues();
    std::string out;
    // Reserves twice the capacity of the one-decimal case (128 KiB) for the same 4096 values.
    out.reserve(1 << 17);
    for (auto _ : state) {
        out.clear();
        for (double v : values) quarn::appendPlain(out, v);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * values.size());
}
BENCHMARK(BM_Plain);

}  // namespace
