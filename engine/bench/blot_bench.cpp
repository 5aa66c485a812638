// Blot figures natively. Rendering a large figure: 12 antibody rows under 12
// lanes, each row a cropped strip (a 1200-pixel JPEG is about 60 KB of
// base64); goal at most 2 ms. Band densitometry of the largest strip the
// cropper keeps, 1200 × 160 pixels in 12 lanes; goal at most 5 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "blot/blot.hpp"
#include "blot/densitometry.hpp"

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

// RGBA pixels of a membrane with one dark Gaussian band per lane, and noise.
std::vector<std::uint8_t> bandStrip(std::size_t width, std::size_t height, std::size_t lanes) {
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0, 3);
    std::vector<std::uint8_t> pixels(width * height * 4);
    const double laneWidth = static_cast<double>(width) / lanes;
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            const auto lane = static_cast<std::size_t>(x / laneWidth);
            const double dx = (x + 0.5 - laneWidth * (lane + 0.5)) / (laneWidth / 8);
            const double dy = (y + 0.5 - height / 2.0) / (height / 10.0);
            const double grey = 220 - (40 + 10.0 * lane) * std::exp(-0.5 * (dx * dx + dy * dy)) + noise(random);
            std::uint8_t* p = &pixels[(y * width + x) * 4];
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(std::lround(std::fmin(255, std::fmax(0, grey))));
            p[3] = 255;
        }
    }
    return pixels;
}

void BM_Densitometry_1200x160_12Lanes(benchmark::State& state) {
    const std::vector<std::uint8_t> pixels = bandStrip(1200, 160, 12);
    for (auto _ : state) {
        const Densitometry d = densitometry(pixels.data(), 1200, 160, 12);
        benchmark::DoNotOptimize(d.lanes.data());
    }
}
BENCHMARK(BM_Densitometry_1200x160_12Lanes)->Unit(benchmark::kMillisecond);

}  // namespace
