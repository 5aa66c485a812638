// Rendering cost of the largest charts a worksheet makes, natively.
// Goal: 100 000 drawn values in at most 15 ms.
#include <benchmark/benchmark.h>

#include <random>

#include "chart/chart.hpp"

namespace {

using namespace quarn::chart;

// Draws n values from a normal distribution under a fixed seed, so every run renders the same
// data; mt19937_64 yields the same sequence on every platform, though normal_distribution may map
// it differently between standard libraries.
std::vector<double> normalValues(std::size_t n, double mean, double sd, unsigned seed) {
    std::mt19937_64 random(seed);
    std::normal_distribution<double> normal(mean, sd);
    std::vector<double> out(n);
    for (auto& v : out) v = normal(random);
    return out;
}

void BM_ColumnScatter_4x25000(benchmark::State& state) {
    Table table;
    // Four columns of 25 000 values make the 100 000 drawn values; the means step by 5 (10, 15,
    // 20, 25) with sd 2, and column g uses seed g + 1.
    for (int g = 0; g < 4; ++g)
        table.columns.push_back({"组 " + std::to_string(g + 1), false, normalValues(25000, 10 + 5 * g, 2, g + 1)});
    Graph graph;
    graph.type = "columnScatter";
    // Holds the size of the last render only, reported after the loop as megabytes of SVG.
    std::size_t bytes = 0;
    for (auto _ : state) {
        const RenderResult r = render(graph, &table);
        bytes = r.svg.size();
        // Keeps the render's output observable so the call cannot be optimised away.
        benchmark::DoNotOptimize(r.svg.data());
    }
    state.counters["svg_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_ColumnScatter_4x25000)->Unit(benchmark::kMillisecond);

void BM_XyConnect_3x20000(benchmark::State& state) {
    Table table;
    table.xyLayout = true;
    std::vector<double> xs(20000);
    // One shared X column of 20 000 evenly spaced values, 0 to 999.95 in steps of 0.05.
    for (std::size_t i = 0; i < xs.size(); ++i) xs[i] = static_cast<double>(i) * 0.05;
    table.columns.push_back({"时间", true, xs});
    // Three series with means 50, 60 and 70 and sd 8 (seeds 10 to 12), giving 60 000 points joined
    // by lines.
    for (int s = 0; s < 3; ++s) table.columns.push_back({"系列 " + std::to_string(s + 1), false, normalValues(20000, 50 + 10 * s, 8, 10 + s)});
    Graph graph;
    graph.type = "xy";
    graph.connect = true;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const RenderResult r = render(graph, &table);
        bytes = r.svg.size();
        benchmark::DoNotOptimize(r.svg.data());
    }
    state.counters["svg_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_XyConnect_3x20000)->Unit(benchmark::kMillisecond);

// An eight-point table with a four-parameter logistic fit, a log X axis and a theme: this measures
// the fixed cost of those features rather than data volume, so no size counter is kept.
void BM_DemonstrationDose_FourPL(benchmark::State& state) {
    Table table;
    table.xyLayout = true;
    table.columns = {{"浓度 (nM)", true, {0.1, 0.3, 1, 3, 10, 30, 100, 300}},
                     {"抑制率 (%)", false, {2.1, 6.8, 17.4, 38.9, 63.2, 81.5, 92.4, 96.1}}};
    Graph graph;
    graph.type = "dose";
    graph.theme = "nature";
    graph.fit = "fourpl";
    graph.logX = true;
    graph.xTitle = "浓度 (nM, log)";
    graph.yTitle = "抑制率 (%)";
    for (auto _ : state) {
        const RenderResult r = render(graph, &table);
        benchmark::DoNotOptimize(r.svg.data());
    }
}
BENCHMARK(BM_DemonstrationDose_FourPL)->Unit(benchmark::kMillisecond);

}  // namespace
