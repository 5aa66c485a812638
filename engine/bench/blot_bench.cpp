// Rendering cost of a large blot figure natively: 12 antibody rows under 12
// lanes, each row a cropped strip (a 1200-pixel JPEG is about 60 KB of base64).
// Goal: at most 2 ms.
#include <benchmark/benchmark.h>

#include <random>

#include "blot/blot.hpp"

namespace {

using namespace quarn::blot;

std::string stripAddress(std::size_t base64Length, unsigned seed) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::mt19937 random(seed);
    std::string out = "data:image/jpeg;base64,";
    for (std::size_t i = 0; i < base64Length; ++i) out += digits[random() % 64];
    return out;
}

void BM_Strips_12x12(benchmark::State& state) {
    Blot blot = newBlot("", 0).blot;
    blot.lanes.clear();
    for (int i = 0; i < 12; ++i) blot.lanes.push_back("siRNA" + std::to_string(i));
    for (int i = 0; i < 12; ++i) {
        Row row;
        row.antibody = "Antibody " + std::to_string(i);
        row.height = 46;
        row.image = stripAddress(60000, i + 1);
        blot.rows.push_back(row);
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        const RenderResult r = render(blot);
        bytes = r.svg.size();
        benchmark::DoNotOptimize(r.svg.data());
    }
    state.counters["svg_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_Strips_12x12)->Unit(benchmark::kMillisecond);

}  // namespace
