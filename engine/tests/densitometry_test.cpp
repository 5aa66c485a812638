// Band densitometry against synthetic strips whose truth is known: Gaussian
// bands of set integrated intensity drawn on flat, sloped and uneven
// backgrounds with noise, ordinary and inverted, then rounded to bytes as a
// picture holds them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "blot/densitometry.hpp"

namespace quarn::blot {
namespace {

constexpr double kPi = 3.14159265358979323846;

// One band: a 2-D Gaussian of peak depth `depth` grey levels centred in its
// lane, `offset` rows below the strip's middle.
struct Band {
    double depth;
    double offset = 0;
};

using Background = std::function<double(double x, double y, double width, double height)>;

struct Strip {
    std::size_t width, height, lanes;
    Background background;
    double noise = 0;               // standard deviation of the added noise, grey levels
    double sigmaX = 0, sigmaY = 0;  // band widths; 0 = a tenth of the lane, a tenth of the height
    bool inverted = false;
    std::vector<Band> bands;       // one per lane
    std::vector<Band> extra = {};  // a second, lesser band per lane (depth 0 = none)
    unsigned seed = 1;

    double sx() const { return sigmaX > 0 ? sigmaX : static_cast<double>(width) / lanes / 10; }
    double sy() const { return sigmaY > 0 ? sigmaY : static_cast<double>(height) / 10; }
    // Integrated intensity of lane i's main band (grey levels × pixels).
    double truth(std::size_t i) const { return bands[i].depth * 2 * kPi * sx() * sy(); }

    std::vector<std::uint8_t> pixels() const {
        std::mt19937 random(seed);
        std::normal_distribution<double> jitter(0, noise > 0 ? noise : 1);
        std::vector<std::uint8_t> out(width * height * 4);
        const double laneWidth = static_cast<double>(width) / lanes;
        for (std::size_t y = 0; y < height; ++y) {
            for (std::size_t x = 0; x < width; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                const std::size_t lane = std::min<std::size_t>(lanes - 1, static_cast<std::size_t>(px / laneWidth));
                const double cx = laneWidth * (lane + 0.5);
                double depth = 0;
                const auto add = [&](const Band& b) {
                    const double cy = height / 2.0 + b.offset;
                    const double dx = (px - cx) / sx(), dy = (py - cy) / sy();
                    depth += b.depth * std::exp(-0.5 * (dx * dx + dy * dy));
                };
                add(bands[lane]);
                if (lane < extra.size()) add(extra[lane]);
                double grey = background(px, py, width, height) - depth + (noise > 0 ? jitter(random) : 0);
                if (inverted) grey = 255 - grey;
                const auto level = static_cast<std::uint8_t>(std::lround(std::clamp(grey, 0.0, 255.0)));
                std::uint8_t* p = &out[(y * width + x) * 4];
                p[0] = p[1] = p[2] = level;
                p[3] = 255;
            }
        }
        return out;
    }
};

double flat(double, double, double, double) { return 222; }
// Lighter on the left and at the top, as under an unevenly lit scanner lid.
double sloped(double x, double y, double w, double h) { return 236 - 30 * x / w - 12 * y / h; }
// Blotches across the membrane (lanes sit on different levels, and the level
// changes within a lane), with a top-to-bottom gradient that differs from
// lane to lane. Down one lane the background stays straight under the band:
// a bend within the band's own height is indistinguishable from the band.
double uneven(double x, double y, double w, double h) {
    const double u = x / w, v = y / h;
    return 212 + 16 * std::sin(2 * kPi * 1.3 * u + 0.7) + 7 * std::cos(2 * kPi * 2.9 * u) +
           (6 + 5 * std::sin(2 * kPi * 0.8 * u)) * (v - 0.5);
}

std::vector<Band> depths(std::initializer_list<double> list) {
    std::vector<Band> out;
    for (double d : list) out.push_back({d});
    return out;
}

Densitometry measure(const Strip& s) {
    const auto pixels = s.pixels();
    return densitometry(pixels.data(), s.width, s.height, s.lanes);
}

struct AccuracyCase {
    std::string name;
    Strip strip;
};

void PrintTo(const AccuracyCase& c, std::ostream* out) { *out << c.name; }

class Accuracy : public ::testing::TestWithParam<AccuracyCase> {};

// Each lane relative to the strongest, against the same ratio of the truth:
// within 3 %; a lane without a band reads (almost) nothing.
TEST_P(Accuracy, RelativeDensitiesMatchTheTruth) {
    const Strip& s = GetParam().strip;
    const Densitometry result = measure(s);
    ASSERT_EQ(result.lanes.size(), s.lanes);
    EXPECT_EQ(result.inverted, s.inverted);

    std::size_t reference = 0;
    for (std::size_t i = 1; i < s.lanes; ++i)
        if (s.bands[i].depth > s.bands[reference].depth) reference = i;
    const double measuredReference = result.lanes[reference].density;
    ASSERT_GT(measuredReference, 0);
    // The scale itself is grey levels × pixels: the strongest band's integral.
    EXPECT_NEAR(measuredReference / s.truth(reference), 1, 0.03);

    double worst = 0;
    for (std::size_t i = 0; i < s.lanes; ++i) {
        const LaneDensity& lane = result.lanes[i];
        const double relative = lane.density / measuredReference;
        if (s.bands[i].depth == 0) {
            EXPECT_LT(relative, 0.01) << "lane " << i << " has no band";
            continue;
        }
        const double expected = s.truth(i) / s.truth(reference);
        const double error = std::fabs(relative / expected - 1);
        worst = std::max(worst, error);
        EXPECT_LT(error, 0.03) << "lane " << i << ": " << relative << " against " << expected;
        // The band's place: the peak on the band's centre row, the bounds around it.
        const double centre = s.height / 2.0 + s.bands[i].offset - 0.5;
        EXPECT_NEAR(static_cast<double>(lane.peak), centre, 1.5) << "lane " << i;
        EXPECT_LE(static_cast<double>(lane.top), centre - 2 * s.sy()) << "lane " << i;
        EXPECT_GE(static_cast<double>(lane.bottom), centre + 2 * s.sy()) << "lane " << i;
        EXPECT_FALSE(lane.saturated) << "lane " << i;
    }
    std::printf("[ %-26s ] worst relative error %.2f %%\n", GetParam().name.c_str(), 100 * worst);
}

INSTANTIATE_TEST_SUITE_P(
    Strips, Accuracy,
    ::testing::Values(
        AccuracyCase{"flat", {600, 80, 6, flat, 1.5, 0, 0, false, depths({150, 90, 45, 30, 120, 180})}},
        AccuracyCase{"sloped", {600, 80, 6, sloped, 1.5, 0, 0, false, depths({150, 90, 45, 30, 120, 180}), {}, 2}},
        AccuracyCase{"uneven", {600, 80, 6, uneven, 1.5, 0, 0, false, depths({150, 90, 45, 30, 120, 180}), {}, 3}},
        AccuracyCase{"empty lane", {500, 70, 5, sloped, 1.5, 0, 0, false, depths({140, 0, 70, 0, 35}), {}, 4}},
        AccuracyCase{"one lane", {300, 60, 1, uneven, 1.5, 0, 0, false, depths({130}), {}, 5}},
        AccuracyCase{"twelve lanes",
                     {1200, 160, 12, uneven, 1.5, 0, 0, false,
                      depths({170, 150, 130, 110, 95, 80, 65, 50, 40, 35, 30, 160}), {}, 6}},
        AccuracyCase{"bands off the middle",
                     {480, 90, 4, sloped, 1.5, 0, 6, false,
                      {{150, -12}, {100, 8}, {60, -4}, {35, 14}}, {}, 7}},
        AccuracyCase{"wide and flat bands",
                     {480, 60, 4, flat, 1.5, 20, 3, false, depths({160, 80, 40, 120}), {}, 8}},
        AccuracyCase{"a lesser band below",
                     {400, 120, 4, flat, 1.5, 0, 6, false, {{150, -20}, {100, -20}, {60, -20}, {130, -20}},
                      {{50, 25}, {40, 25}, {60, 25}, {30, 25}}, 9}},
        AccuracyCase{"inverted", {600, 80, 6, flat, 1.5, 0, 0, true, depths({150, 90, 45, 30, 120, 180}), {}, 10}},
        AccuracyCase{"inverted, uneven",
                     {600, 80, 6, uneven, 1.5, 0, 0, true, depths({150, 0, 45, 30, 120, 180}), {}, 11}}),
    [](const ::testing::TestParamInfo<AccuracyCase>& info) {
        std::string name;
        for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// A crop that cut through the bands: each lane keeps the same share of its
// band, so the lanes still compare; the baseline comes from the one side
// there is, and the band reaches the edge.
TEST(Densitometry, BandsCutByTheStripEdgeStillCompare) {
    for (const double offset : {-24.0, 24.0}) {
        Strip s{400, 60, 4, sloped, 1.5, 0, 6, false, {{150, offset}, {100, offset}, {60, offset}, {120, offset}}};
        const Densitometry result = measure(s);
        for (std::size_t i = 0; i < 4; ++i) {
            const double relative = result.lanes[i].density / result.lanes[0].density;
            EXPECT_NEAR(relative / (s.truth(i) / s.truth(0)), 1, 0.03) << "lane " << i << ", offset " << offset;
            if (offset < 0) EXPECT_EQ(result.lanes[i].top, 0u) << "lane " << i;
            else EXPECT_EQ(result.lanes[i].bottom, s.height - 1) << "lane " << i;
        }
    }
}

TEST(Densitometry, BackgroundIsTheMembraneLevelInSignalUnits) {
    struct Case {
        bool inverted;
        double expected;  // 255 − 222 on a photograph of dark bands, 255 − (255 − 222) on an inverted one
    };
    for (const Case c : {Case{false, 33}, Case{true, 33}}) {
        Strip s{400, 60, 4, flat, 2, 0, 0, c.inverted, depths({100, 60, 30, 80})};
        const Densitometry result = measure(s);
        for (const LaneDensity& lane : result.lanes) EXPECT_NEAR(lane.background, c.expected, 0.5);
    }
}

// A band deeper than the membrane is light clips at black: flagged, and only
// in its own lanes; the same on an inverted picture (clipped at white).
TEST(Densitometry, SaturatedBandsAreFlagged) {
    for (const bool inverted : {false, true}) {
        Strip s{600, 80, 6, flat, 2, 0, 0, inverted, depths({400, 120, 600, 60, 300, 210})};
        const Densitometry result = measure(s);
        const bool expected[] = {true, false, true, false, true, false};
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_EQ(result.lanes[i].saturated, expected[i]) << "lane " << i << (inverted ? " inverted" : "");
    }
}

// A strip with only membrane and noise: every lane reads nothing worth a band
// (well under 1 % of a modest band's integral).
TEST(Densitometry, BlankStripReadsNearZero) {
    for (const Background& bg : {Background(flat), Background(sloped), Background(uneven)}) {
        Strip s{600, 80, 6, bg, 3, 0, 0, false, depths({0, 0, 0, 0, 0, 0})};
        Strip banded = s;
        banded.bands = depths({50, 50, 50, 50, 50, 50});
        for (const LaneDensity& lane : measure(s).lanes) EXPECT_LT(lane.density, 0.01 * banded.truth(0));
    }
}

// A pixel is laid over white by its alpha, as the cropper lays a picture on
// a white canvas: the signal scales with the alpha, and a fully transparent
// strip is blank.
TEST(Densitometry, AlphaLaysPixelsOverWhite) {
    const Strip s{200, 40, 2, flat, 0, 0, 0, false, depths({120, 60})};
    const std::vector<std::uint8_t> solid = s.pixels();
    const Densitometry opaque = densitometry(solid.data(), s.width, s.height, s.lanes);
    for (const int alpha : {0, 51, 128}) {
        std::vector<std::uint8_t> pixels = solid;
        for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = static_cast<std::uint8_t>(alpha);
        const Densitometry faded = densitometry(pixels.data(), s.width, s.height, s.lanes);
        EXPECT_FALSE(faded.inverted) << "alpha " << alpha;
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_NEAR(faded.lanes[i].density / opaque.lanes[i].density, alpha / 255.0, 0.01)
                << "alpha " << alpha << ", lane " << i;
    }
}

TEST(Densitometry, RefusesWhatItCannotMeasure) {
    const std::vector<std::uint8_t> pixels(40 * 8 * 4, 200);
    struct Case {
        std::size_t width, height, lanes;
        const char* message;
    };
    const Case cases[] = {
        {40, 8, 0, "no lanes to measure"},
        {0, 8, 2, "the strip has no pixels"},
        {40, 0, 2, "the strip has no pixels"},
        {40, 8, 11, "fewer than 4 pixels per lane"},
        {40, 3, 2, "fewer than 4 rows of pixels"},
    };
    for (const Case& c : cases) {
        try {
            densitometry(pixels.data(), c.width, c.height, c.lanes);
            ADD_FAILURE() << c.width << " × " << c.height << " with " << c.lanes << " lanes was measured";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // The smallest strip that is measured: ten lanes of 4 columns, 4 rows.
    EXPECT_EQ(densitometry(pixels.data(), 40, 4, 10).lanes.size(), 10u);
}

}  // namespace
}  // namespace quarn::blot
