#include "chart/ticks.hpp"

#include <algorithm>
#include <cmath>

#include "common/numform.hpp"

namespace quarn::chart {
namespace {

constexpr double kLn10 = 2.302585092994046;
const char* const kMinus = "\u2212";

// Steps too small to move v any more (extreme magnitudes with a tiny span)
// would loop forever; no axis needs more ticks than this.
constexpr std::size_t kMaxTicks = 10000;

}  // namespace

double log10Of(double x) { return std::log(x) / kLn10; }

Ticks niceTicks(double lo, double hi, int count) {
    if (!std::isfinite(lo) || !std::isfinite(hi)) {
        lo = 0;
        hi = 1;
    }
    if (hi == lo) hi = lo + 1;
    // Beyond 2^53 adding 1 changes nothing; widen relative to the value instead.
    if (hi == lo) hi = lo + std::fabs(lo) * 1e-12;
    if (count == 0) count = 6;
    const double raw = (hi - lo) / std::max(2, count);
    const double mag = std::pow(10.0, std::floor(log10Of(raw)));
    const double norm = raw / mag;
    double step = norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 5 ? 5 : 10;
    step *= mag;
    const double start = std::floor(lo / step) * step;
    const double end = std::ceil(hi / step) * step;

    Ticks ticks;
    ticks.step = step;
    // Repeated addition, not start + i × step: the labels rely on these sums.
    for (double v = start; v <= end + step * 1e-6 && ticks.values.size() < kMaxTicks;) {
        ticks.values.push_back(std::fabs(v) < step * 1e-9 ? 0.0 : v);
        const double next = v + step;
        if (!(next > v)) break;
        v = next;
    }
    if (ticks.values.empty()) {
        // A lower bound above the upper one has no step: show the two bounds.
        ticks.values = {lo, hi};
        ticks.step = std::nan("");
    }
    ticks.min = ticks.values.front();
    ticks.max = ticks.values.back();
    return ticks;
}

std::string tickLabel(double v, double step) {
    if (v == 0) return "0";
    const double magnitude = std::fabs(v);
    if (magnitude >= 1e6) {
        const bool whole = std::fmod(magnitude, 1e6) == 0;
        return fixed(v / 1e6, whole ? 0 : 1) + "M";
    }
    if (magnitude >= 1e4) return fixed(v / 1e3, 0) + "k";
    if (magnitude < 0.001) {
        const Decimal d = roundSignificant(v, 1);
        std::string text = v < 0 ? "-" : "";
        text += d.digits.empty() ? '0' : d.digits[0];
        text += 'e';
        const int exponent = d.pointPos - 1;
        if (exponent < 0) text += kMinus;
        text += std::to_string(std::abs(exponent));
        return text;
    }
    int decimals = 0;
    if (step < 1) decimals = static_cast<int>(std::min(4.0, std::max(0.0, std::ceil(-log10Of(step)))));
    std::string text = fixed(v, decimals);
    if (!text.empty() && text[0] == '-') text.replace(0, 1, kMinus);
    return text;
}

}  // namespace quarn::chart
