// Mini charts: a few values drawn as bars, a line or a scatter with its
// least-squares line, on small axes. The item's `data` are the values.
#include <algorithm>

#include "schematic/catalogue/pieces.hpp"
#include "schematic/catalogue/registry.hpp"

namespace quarn::schematic {
namespace {

// The finite values, or the chart's own sample; always at least two, scaled
// so that the largest is 1 (negatives count as 0).
std::vector<double> values(const Item& it, std::vector<double> sample) {
    // Non-finite entries are skipped. If the item has no data, or every value is NaN or infinite,
    // the sample is used instead. The sample must not be empty, since max_element is dereferenced
    // below.
    std::vector<double> v;
    if (it.data) {
        for (const double d : *it.data) {
            if (std::isfinite(d)) v.push_back(d);
        }
    }
    if (v.empty()) v = std::move(sample);
    if (v.size() == 1) v.push_back(v[0]);
    const double largest = *std::max_element(v.begin(), v.end());
    // If the largest value is zero or negative, the divisor falls back to 1, so the values are not
    // rescaled.
    const double divisor = std::isfinite(largest) && largest > 0 ? largest : 1;
    // Worked examples: {NaN, 2, 4} becomes {2, 4} and then {0.5, 1}. {5} becomes {5, 5} and then
    // {1, 1}. {-2, -1} keeps divisor 1 and clamps to {0, 0}.
    for (double& d : v) d = std::max(0.0, d / divisor);
    return v;
}

// Draws the axes, then a grey baseline at y 42. That line is the zero level every chart below
// measures from.
void frame(Canvas& c) {
    miniAxes(c, 124, 78);
    c.line(-60, 42, 60, 42, Paint::line("#c9c3d6", 0.8));
}

void miniBar(Canvas& c, const Look& l) {
    const std::vector<double> v = values(l.item(), {42, 66, 50, 86, 72});
    frame(c);
    // Five values give a step of 22.4 and a bar of 13.9. Two values give a step of 56, and the bar
    // is capped at 15.
    const double step = 112 / static_cast<double>(v.size());
    const double bar = std::max(4.0, std::min(15.0, step * 0.62));
    for (std::size_t i = 0; i < v.size(); ++i) {
        // A value of 1 rises 62 units, from y 42 up to -20. A zero still draws a bar 1 tall.
        const double h = std::max(1.0, v[i] * 62);
        c.rect(-56 + static_cast<double>(i) * step + (step - bar) / 2, 42 - h, bar, h, 2,
               Paint::fill(l.fill()).stroke("#8465e8", 0.8));
    }
}

void miniLine(Canvas& c, const Look& l) {
    const std::vector<double> v = values(l.item(), {35, 50, 42, 66, 78, 90});
    frame(c);
    // Dividing by n-1 puts the first point at x -56 and the last at 56. Since `values` returns at
    // least two, this never divides by zero.
    const double step = 112 / static_cast<double>(v.size() - 1);
    PathData points;
    for (std::size_t i = 0; i < v.size(); ++i) points.pt(-56 + static_cast<double>(i) * step, 42 - v[i] * 62);
    c.polyline(points.str(), Paint::line(l.stroke(), 1.8));
    // The dots are drawn after the polyline so they sit on top of it.
    for (std::size_t i = 0; i < v.size(); ++i) {
        c.circle(-56 + static_cast<double>(i) * step, 42 - v[i] * 62, 2.6,
                 Paint::fill(l.fill()).stroke(colour::white, 1));
    }
}

void miniScatter(Canvas& c, const Look& l) {
    const std::vector<double> v = values(l.item(), {20, 38, 30, 52, 44, 66, 58, 78, 70, 88, 80, 96});
    frame(c);
    const double n = static_cast<double>(v.size());
    // The points span 104 units, from x -56 to 48.
    const double step = 104 / (n - 1);
    double sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const double x = -56 + static_cast<double>(i) * step, y = 42 - v[i] * 62;
        c.circle(x, y, 3, Paint::fill(l.fill()).opacity(0.75));
        sx += x;
        sy += y;
        sxy += x * y;
        sxx += x * x;
    }
    // Least-squares fit y = k·x + b in drawing coordinates, where y grows downward. If the divisor
    // is 0, the guard gives a flat line at the mean y.
    const double divisor = n * sxx - sx * sx;
    const double k = divisor != 0 ? (n * sxy - sx * sy) / divisor : 0;
    const double b = (sy - k * sx) / n;
    // The dashed fit line runs from x -58 to 50, 2 units past the points on each side.
    c.line(-58, k * -58 + b, 50, k * 50 + b, Paint::line(l.stroke(), 1.2).dash("4 3").opacity(0.8));
}

}  // namespace

void addMiniCharts(std::vector<Component>& out) {
    out.insert(out.end(), {
        {"minibar", "迷你柱状图", "chart", 150, 108, "#b9a4ee", {}, miniBar},
        {"miniline", "迷你折线图", "chart", 150, 108, "#3975c4", "#3975c4", miniLine},
        {"miniscatter", "迷你散点图", "chart", 150, 108, "#d96c9b", "#bd4f80", miniScatter},
    });
}

}  // namespace quarn::schematic
