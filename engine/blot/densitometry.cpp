#include "blot/densitometry.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace quarn::blot {
namespace {

// Grey of one pixel: Rec. 601 luma (the Y a JPEG stores), laid over white
// by its alpha as the cropper lays a picture over a white canvas.
double greyOf(const std::uint8_t* p) {
    const double luma = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    return 255.0 - (255.0 - luma) * (p[3] / 255.0);
}

// Median grey of the strip's outermost rows and columns. A strip is cropped
// around a row of bands, so its border is mostly membrane.
double borderGrey(const std::vector<float>& grey, std::size_t width, std::size_t height) {
    std::array<std::size_t, 256> histogram{};
    std::size_t count = 0;
    const auto add = [&](std::size_t x, std::size_t y) {
        ++histogram[static_cast<std::size_t>(std::lround(grey[y * width + x]))];
        ++count;
    };
    for (std::size_t x = 0; x < width; ++x) {
        add(x, 0);
        add(x, height - 1);
    }
    for (std::size_t y = 1; y + 1 < height; ++y) {
        add(0, y);
        add(width - 1, y);
    }
    std::size_t seen = 0;
    for (std::size_t level = 0; level < histogram.size(); ++level) {
        seen += histogram[level];
        if (2 * seen >= count) return static_cast<double>(level);
    }
    return 255;
}

std::vector<double> movingAverage(const std::vector<double>& values, std::size_t half) {
    const std::size_t n = values.size();
    std::vector<double> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t from = i >= half ? i - half : 0, to = std::min(n - 1, i + half);
        double sum = 0;
        for (std::size_t j = from; j <= to; ++j) sum += values[j];
        out[i] = sum / static_cast<double>(to - from + 1);
    }
    return out;
}

// The lowest envelope: the lower convex hull of the profile, read at every row.
std::vector<double> lowerHull(const std::vector<double>& values) {
    const std::size_t n = values.size();
    std::vector<std::size_t> hull;
    for (std::size_t i = 0; i < n; ++i) {
        while (hull.size() >= 2) {
            const std::size_t a = hull[hull.size() - 2], b = hull.back();
            // b lies on or above the chord from a to i: not on the lower hull.
            const double cross = (values[b] - values[a]) * static_cast<double>(i - a) -
                                 (values[i] - values[a]) * static_cast<double>(b - a);
            if (cross >= 0) hull.pop_back();
            else break;
        }
        hull.push_back(i);
    }
    std::vector<double> out(n);
    for (std::size_t k = 0; k + 1 < hull.size(); ++k) {
        const std::size_t a = hull[k], b = hull[k + 1];
        for (std::size_t i = a; i <= b; ++i)
            out[i] = values[a] + (values[b] - values[a]) * static_cast<double>(i - a) / static_cast<double>(b - a);
    }
    if (hull.size() == 1) out[0] = values[0];
    return out;
}

// Noise of a profile from its row-to-row steps (median absolute deviation),
// which a band's few steep rows barely move.
double profileNoise(const std::vector<double>& values) {
    if (values.size() < 3) return 0;
    std::vector<double> steps(values.size() - 1);
    for (std::size_t i = 0; i + 1 < values.size(); ++i) steps[i] = values[i + 1] - values[i];
    const auto middle = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double centre = middle(steps);
    for (double& s : steps) s = std::fabs(s - centre);
    return 1.4826 * middle(steps) / std::sqrt(2.0);
}

struct Line {
    double intercept = 0, slope = 0;
    double at(std::size_t row) const { return intercept + slope * static_cast<double>(row); }
};

// Least-squares line through (row, value) of the given rows.
Line fitLine(const std::vector<std::size_t>& rows, const std::vector<double>& values) {
    double sx = 0, sy = 0;
    for (std::size_t r : rows) {
        sx += static_cast<double>(r);
        sy += values[r];
    }
    const double n = static_cast<double>(rows.size());
    const double mx = sx / n, my = sy / n;
    double sxx = 0, sxy = 0;
    for (std::size_t r : rows) {
        const double dx = static_cast<double>(r) - mx;
        sxx += dx * dx;
        sxy += dx * (values[r] - my);
    }
    const double slope = sxx > 0 ? sxy / sxx : 0;
    return {my - slope * mx, slope};
}

// One lane's band on its profile (mean signal of each row across the lane).
//
// The baseline is a lowest envelope, not a rolling ball: a ball needs a
// radius in a unit that mixes rows and grey levels, and any radius small
// enough to follow the background also rises into wide or faint bands. The
// envelope has nothing to tune and is exact on flat and sloped backgrounds,
// which is what a strip a few dozen rows tall mostly shows. It rests on the
// lowest noise, though, so it only locates the band; the baseline under the
// band is then a straight line fitted through the background rows on both
// sides (the noise's mean, not its minimum).
struct Band {
    bool found = false;
    std::size_t peak = 0, top = 0, bottom = 0;
    std::vector<double> baseline;  // per row of the strip
};

Band findBand(const std::vector<double>& profile) {
    const std::size_t n = profile.size();
    const std::size_t reach = n >= 24 ? 2 : 1;  // rows either side in the smoothing
    const std::vector<double> smooth = movingAverage(profile, reach);
    const std::vector<double> envelope = lowerHull(smooth);
    std::vector<double> above(n);
    for (std::size_t i = 0; i < n; ++i) above[i] = smooth[i] - envelope[i];

    Band band;
    band.peak = static_cast<std::size_t>(std::max_element(above.begin(), above.end()) - above.begin());
    const double noise = profileNoise(profile) / std::sqrt(static_cast<double>(2 * reach + 1));
    // The envelope sits a few noise widths under the background, hence 5.
    const double threshold = std::max({0.02 * above[band.peak], 5 * noise, 1e-9});

    // Each flank: walked down to the threshold, and on to 2.6 times the
    // half-maximum distance (3 standard deviations of a Gaussian band, 99.7 %
    // of it), so faint and strong bands of one shape lose the same share of
    // their tails. Both walks stop at a valley where the profile climbs again
    // into a neighbouring band.
    // (On a band barely above the noise the threshold stands in for the half maximum.)
    const double half = std::max(above[band.peak] / 2, threshold);
    const auto flank = [&](int step) {
        std::size_t at = band.peak;
        double lowest = above[at];
        double halfDistance = 0;  // rows from the peak to the half-maximum crossing
        for (std::size_t rows = 1;; ++rows) {
            const std::ptrdiff_t next = static_cast<std::ptrdiff_t>(at) + step;
            if (next < 0 || next >= static_cast<std::ptrdiff_t>(n)) break;
            const double value = above[static_cast<std::size_t>(next)];
            if (value > lowest + threshold) break;
            if (halfDistance == 0 && value <= half) {
                const double drop = above[at] - value;
                halfDistance = static_cast<double>(rows - 1) + (drop > 0 ? (above[at] - half) / drop : 1);
            }
            const bool inTails = halfDistance > 0 && static_cast<double>(rows) > 2.6 * halfDistance;
            if (value <= threshold && inTails) break;
            at = static_cast<std::size_t>(next);
            lowest = std::min(lowest, value);
        }
        return at;
    };
    const std::size_t top = flank(-1), bottom = flank(+1);
    band.top = top;
    band.bottom = bottom;

    // Background rows: beside the band within its width, not part of another band.
    const std::size_t span = std::max<std::size_t>(bottom - top + 1, kMinStripRows);
    std::vector<std::size_t> rows;
    bool before = false, after = false;
    for (std::size_t r = top > span ? top - span : 0; r < top; ++r) {
        if (above[r] <= threshold) rows.push_back(r), before = true;
    }
    for (std::size_t r = bottom + 1; r < n && r <= bottom + span; ++r) {
        if (above[r] <= threshold) rows.push_back(r), after = true;
    }

    band.baseline.resize(n);
    if (rows.size() >= 2 && ((before && after) || rows.size() >= kMinStripRows)) {
        // Both sides, or (the band runs off the strip) one side carried on under it.
        const Line line = fitLine(rows, profile);
        for (std::size_t i = 0; i < n; ++i) band.baseline[i] = line.at(i);
    } else {
        // Next to no background: the envelope's shape, lifted to the mean of
        // the background rows there are.
        double lift = 0;
        for (std::size_t r : rows) lift += profile[r] - envelope[r];
        if (!rows.empty()) lift /= static_cast<double>(rows.size());
        for (std::size_t i = 0; i < n; ++i) band.baseline[i] = envelope[i] + lift;
    }

    // Is the peak a band at all? It must stand out from the background's own
    // unevenness as well as from the pixel noise: JPEG smooths the noise
    // away but leaves blocks whose shading a profile can take for a faint band.
    double wobble = 0;
    for (std::size_t r : rows) wobble += (smooth[r] - band.baseline[r]) * (smooth[r] - band.baseline[r]);
    wobble = rows.size() >= 3 ? std::sqrt(wobble / static_cast<double>(rows.size())) : 0;
    const double height = smooth[band.peak] - band.baseline[band.peak];
    band.found = height > 8 * noise && height > 6 * wobble && height > 1e-6;
    return band;
}

}  // namespace

Densitometry densitometry(const std::uint8_t* rgba, std::size_t width, std::size_t height, std::size_t lanes) {
    if (lanes == 0) throw std::invalid_argument("no lanes to measure");
    if (width == 0 || height == 0 || rgba == nullptr) throw std::invalid_argument("the strip has no pixels");
    if (width / lanes < kMinLanePixels) throw std::invalid_argument("fewer than 4 pixels per lane");
    if (height < kMinStripRows) throw std::invalid_argument("fewer than 4 rows of pixels");

    std::vector<float> grey(width * height);
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<float>(greyOf(rgba + 4 * i));

    Densitometry out;
    out.inverted = borderGrey(grey, width, height) < 127.5;
    // Signal: dark bands (or light ones on an inverted picture) count positive.
    std::vector<float>& signal = grey;
    if (!out.inverted) {
        for (float& g : signal) g = 255.0f - g;
    }
    const float saturatedLevel = 255.0f - kSaturationTolerance;

    out.lanes.reserve(lanes);
    std::vector<double> profile(height);
    for (std::size_t lane = 0; lane < lanes; ++lane) {
        // The lane slots of the figure, on the strip's own pixel columns.
        const std::size_t left = width * lane / lanes, right = width * (lane + 1) / lanes;
        const double columns = static_cast<double>(right - left);
        for (std::size_t y = 0; y < height; ++y) {
            const float* row = &signal[y * width];
            double sum = 0;
            for (std::size_t x = left; x < right; ++x) sum += row[x];
            profile[y] = sum / columns;
        }
        const Band band = findBand(profile);

        LaneDensity d;
        d.peak = band.peak;
        d.top = band.top;
        d.bottom = band.bottom;
        d.background = band.baseline[band.peak];
        double density = 0;
        std::size_t saturated = 0;
        for (std::size_t y = band.top; y <= band.bottom; ++y) {
            density += (profile[y] - band.baseline[y]) * columns;
            const float* row = &signal[y * width];
            for (std::size_t x = left; x < right; ++x) saturated += row[x] >= saturatedLevel;
        }
        d.density = band.found ? std::max(0.0, density) : 0.0;
        const double pixels = columns * static_cast<double>(band.bottom - band.top + 1);
        d.saturated = static_cast<double>(saturated) > kSaturatedShare * pixels;
        out.lanes.push_back(d);
    }
    return out;
}

}  // namespace quarn::blot
