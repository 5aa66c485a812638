// Band densitometry on any strip the page could hand over: any size and lane
// count and any pixel bytes. It measures or refuses with invalid_argument, and
// what it measures is sound: one record per lane, finite, bounds inside the
// strip around the peak, no negative density.
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "blot/densitometry.hpp"
#include "fuzz/fuzz_input.hpp"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quarn::fuzz::Input in(data, size);
    const std::size_t width = in.count(96), height = in.count(48), lanes = in.count(30);
    // The picture: a few plain tones and gradients, or the fuzzer's bytes.
    std::vector<std::uint8_t> pixels(width * height * 4);
    const int kind = in.integer(0, 3);
    const int a = in.integer(0, 255), b = in.integer(0, 255), alpha = in.integer(0, 255);
    for (std::size_t i = 0; i < width * height; ++i) {
        const std::size_t x = i % width, y = i / width;
        std::uint8_t* p = &pixels[i * 4];
        if (kind == 0) {
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(a);
            p[3] = 255;
        } else if (kind == 1) {
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>((x * a + y * b) & 255);
            p[3] = static_cast<std::uint8_t>(alpha);
        } else {
            for (int c = 0; c < 4; ++c) p[c] = static_cast<std::uint8_t>(in.integer(0, 255));
        }
    }
    quarn::blot::Densitometry result;
    try {
        result = quarn::blot::densitometry(pixels.data(), width, height, lanes);
    } catch (const std::invalid_argument&) {
        require(lanes == 0 || width == 0 || height < quarn::blot::kMinStripRows ||
                width / lanes < quarn::blot::kMinLanePixels);
        return 0;
    }
    require(result.lanes.size() == lanes);
    for (const auto& lane : result.lanes) {
        require(std::isfinite(lane.density) && lane.density >= 0);
        require(std::isfinite(lane.background));
        require(lane.top <= lane.peak && lane.peak <= lane.bottom && lane.bottom < height);
    }
    return 0;
}
