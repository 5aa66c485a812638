#include "chart/scales.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quarn::chart {
namespace {

// Ranges are computed within ±kRangeLimit so that spans and paddings of
// extreme data cannot overflow; the data themselves are mapped unchanged.
constexpr double kRangeLimit = 1e307;

// Pixels further than this are far off any canvas; keeping them finite keeps
// the text free of infinities, and a line that far out looks the same.
constexpr double kPixelLimit = 1e9;

double limitRange(double v) { return std::clamp(v, -kRangeLimit, kRangeLimit); }

double keepOnSheet(double pixel) {
    if (std::isnan(pixel)) return 0;
    return std::clamp(pixel, -kPixelLimit, kPixelLimit);
}

// Two equal bounds become a range: ±1, or relative to the value where adding
// 1 no longer changes a double.
void widenEqual(double& lo, double& hi) {
    if (lo != hi) return;
    lo -= 1;
    hi += 1;
    if (lo == hi) {
        const double delta = std::fabs(lo) * 1e-12;
        lo -= delta;
        hi += delta;
    }
}

// Running smallest and largest of the collected values.
struct Extent {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    bool any = false;
    bool finite = true;

    void add(double v) {
        any = true;
        if (!std::isfinite(v)) {
            finite = false;
            return;
        }
        if (v < lo) lo = v;
        if (v > hi) hi = v;
    }
};

}  // namespace

double errorHalfWidth(const GroupStats& stats, const std::string& errorBars) {
    if (errorBars == "sd") return stats.sd;
    if (errorBars == "ci") return 1.96 * stats.sem;
    if (errorBars == "none") return 0;
    return stats.sem;
}

YAxis yAxis(const Graph& graph, bool categorical, const std::vector<Series>& series, double areaHeight) {
    Extent extent;
    if (categorical) {
        for (const auto& s : series) {
            if (!s.stats) continue;
            const GroupStats& st = *s.stats;
            extent.add(st.mean);
            if (graph.showError) {
                const double e = errorHalfWidth(st, graph.errorBars);
                extent.add(st.mean - e);
                extent.add(st.mean + e);
            }
            for (double v : s.values) extent.add(v);
        }
        extent.add(0);
    } else {
        for (const auto& s : series)
            for (const auto& p : s.points) extent.add(p.y);
    }

    double lo = 0, hi = 1, smallest = 0;
    if (extent.any && extent.finite) {
        lo = limitRange(extent.lo);
        hi = limitRange(extent.hi);
        smallest = extent.lo;
        widenEqual(lo, hi);
    }
    const double pad = (hi - lo) * 0.08;
    lo -= pad;
    hi += pad;
    if (smallest >= 0 && lo < 0) lo = 0;
    if (graph.yMin && std::isfinite(*graph.yMin)) lo = limitRange(*graph.yMin);
    if (graph.yMax && std::isfinite(*graph.yMax)) hi = limitRange(*graph.yMax);
    const bool fixedMax = graph.yMax && std::isfinite(*graph.yMax);
    if (categorical && !graph.signif.empty() && !fixedMax) hi += (hi - lo) * 0.16;

    YAxis axis;
    axis.ticks = niceTicks(lo, hi, 6);
    axis.min = std::min(lo, axis.ticks.min);
    axis.max = std::max(hi, axis.ticks.max);

    // Stacked brackets: the highest one, its label included, must stay inside
    // the drawing area, so the top grows until the room above the highest
    // marked group holds every level.
    const int levels = categorical && !fixedMax && areaHeight > 0 ? bracketLevels(graph, series.size()) : 0;
    if (levels > 1) {
        const double room = 12 + kBracketGap * (levels - 1) + 16;
        const double f = room / areaHeight;
        const double highest = highestMarkedTop(graph, series);
        for (int pass = 0; pass < 3 && f < 0.9 && std::isfinite(highest); ++pass) {
            if ((axis.max - highest) / (axis.max - axis.min) >= f) break;
            hi = std::max(hi, (highest - f * axis.min) / (1 - f));
            axis.ticks = niceTicks(lo, hi, 6);
            axis.min = std::min(lo, axis.ticks.min);
            axis.max = std::max(hi, axis.ticks.max);
        }
    }
    // Equal fixed bounds, or bounds widened past each other by rounding,
    // would leave no span to map onto.
    if (axis.min == axis.max) widenEqual(axis.min, axis.max);
    return axis;
}

bool isLogX(const Graph& graph, const std::string& type) {
    if (type == "dose") return !graph.linearX;
    return graph.logX && (type == "xy" || type == "corr");
}

XAxis xAxis(bool categorical, bool logX, const std::vector<Series>& series) {
    XAxis axis;
    if (categorical) {
        axis.kind = XAxis::Kind::groups;
        const double n = static_cast<double>(series.size());
        axis.min = -0.62;
        axis.max = std::max(0.62, n - 0.38);
        for (std::size_t i = 0; i < series.size(); ++i) {
            axis.ticks.push_back(static_cast<double>(i));
            axis.labels.push_back(series[i].name);
        }
        return axis;
    }

    if (logX) {
        axis.kind = XAxis::Kind::log;
        Extent extent;
        for (const auto& s : series)
            for (const auto& p : s.points)
                if (p.x > 0) extent.add(p.x);
        int dmin = 0, dmax = 1;
        if (extent.any) {
            double lo = extent.lo, hi = extent.hi;
            if (lo == hi) {
                // Widening a single x of 1 or below would reach zero, which
                // has no logarithm: that side then stays at the value itself.
                hi += 1;
                if (lo - 1 > 0) lo -= 1;
            }
            dmin = static_cast<int>(std::floor(log10Of(lo)));
            dmax = static_cast<int>(std::ceil(log10Of(hi)));
            if (dmax - dmin < 1) dmax = dmin + 1;
        }
        // Without any x above 0 the axis spans the one decade 1 to 10, as an
        // empty linear axis spans 0 to 1.
        axis.min = dmin;
        axis.max = dmax;
        for (int e = dmin; e <= dmax; ++e) {
            const double value = std::pow(10.0, e);
            axis.ticks.push_back(e);
            axis.labels.push_back(tickLabel(value, e >= 0 ? 1 : value));
        }
        return axis;
    }

    axis.kind = XAxis::Kind::linear;
    Extent extent;
    for (const auto& s : series)
        for (const auto& p : s.points) extent.add(p.x);
    double lo = 0, hi = 1;
    if (extent.any) {
        lo = limitRange(extent.lo);
        hi = limitRange(extent.hi);
        widenEqual(lo, hi);
    }
    const Ticks ticks = niceTicks(lo, hi, 6);
    axis.min = ticks.min;
    axis.max = ticks.max;
    if (axis.min == axis.max) widenEqual(axis.min, axis.max);
    axis.ticks = ticks.values;
    for (double v : ticks.values) axis.labels.push_back(tickLabel(v, ticks.step));
    return axis;
}

Frame::Frame(const Layout& layout, const XAxis& x, const YAxis& y) : layout_(layout), x_(x), y_(y) {}

double Frame::x(double value) const {
    return xAt(x_.kind == XAxis::Kind::log ? log10Of(value) : value);
}

double Frame::xAt(double position) const {
    return keepOnSheet(layout_.left + (position - x_.min) / (x_.max - x_.min) * layout_.areaWidth);
}

double Frame::y(double value) const {
    return keepOnSheet(layout_.top + layout_.areaHeight -
                       (value - y_.min) / (y_.max - y_.min) * layout_.areaHeight);
}

double Frame::band() const { return 0.64 / (x_.max - x_.min) * layout_.areaWidth; }

}  // namespace quarn::chart
