// Margins grown to fit the texts at the chart's edges.
#include <algorithm>
#include <cmath>

#include "chart/scales.hpp"
#include "chart/text.hpp"
#include "common/text_width.hpp"

namespace quarn::chart {
namespace {

constexpr double kPi = 3.141592653589793;

void resize(Layout& L) {
    L.areaWidth = L.width - L.left - L.right;
    L.areaHeight = L.height - L.top - L.bottom;
}

double labelWidth(const std::string& text) { return renderedWidth(text, kTickFont); }

}  // namespace

std::string drawnXLabel(const XAxis& x, std::size_t i, const Layout& layout) {
    if (x.kind != XAxis::Kind::groups) return x.labels[i];
    if (layout.rotation != 0) return cutToWidth(x.labels[i], layout.rotatedLabelLimit, kTickFont);
    return cutText(x.labels[i], kGroupLabelUnits);
}

void fitLegendAndLabels(Layout& L, const XAxis& x, const std::vector<Series>& series) {
    if (L.legend) {
        // Swatch at 18, name at 34 from the drawing area.
        double widest = 0;
        for (const Series& s : series)
            widest = std::max(widest, renderedWidth(cutText(s.name, kLegendNameUnits), kLegendFont));
        L.right = std::max(L.right, 34 + widest + kEdge + 2);
    }
    if (L.rotation != 0) {
        double longest = 0;
        for (const std::string& label : x.labels) longest = std::max(longest, labelWidth(label));
        const double angle = std::fabs(L.rotation) * kPi / 180;
        // Labels may take the bottom down to 45 % of the canvas, and reach at
        // most 35 % of its width to the left of their group; longer ones are cut.
        const double most = std::max(66.0, 0.45 * L.height);
        const double byHeight = (most - 12 - std::cos(angle) * kTickFont - 36) / std::max(std::sin(angle), 1e-9);
        const double byWidth = 0.35 * L.width / std::max(std::cos(angle), 1e-9);
        if (longest > std::min(byHeight, byWidth)) {
            L.rotatedLabelLimit = std::max(40.0, std::min(byHeight, byWidth));
            L.bottom = 12 + std::sin(angle) * L.rotatedLabelLimit + std::cos(angle) * kTickFont + 36;
        } else {
            L.bottom = std::max(L.bottom, 12 + std::sin(angle) * longest + std::cos(angle) * kTickFont + 36);
        }
    }
    resize(L);
}

void fitSides(Layout& L, const XAxis& x, const YAxis& y, bool yTitle) {
    // Tick labels end 9 px left of the axis; the Y title stands at x 20 and
    // its glyphs reach about 24.
    double widest = 0;
    for (double tick : y.ticks.values) widest = std::max(widest, labelWidth(tickLabel(tick, y.ticks.step)));
    L.left = std::max(L.left, 9 + widest + (yTitle ? 28 : kEdge));
    resize(L);

    if (x.ticks.empty() || !(x.max > x.min)) return;
    const double angle = std::fabs(L.rotation) * kPi / 180;
    auto reach = [&](std::size_t i) {  // ink left and right of a label's anchor
        const double w = labelWidth(drawnXLabel(x, i, L));
        // A rotated label also reaches left by its glyphs' height.
        return L.rotation != 0 ? std::make_pair(std::cos(angle) * w + std::sin(angle) * kTickFont, 0.0)
                               : std::make_pair(w / 2, w / 2);
    };
    // Growing one side moves every group, so the fit is repeated a few times.
    for (int pass = 0; pass < 4; ++pass) {
        bool grown = false;
        for (std::size_t i = 0; i < x.ticks.size(); ++i) {
            const double at = L.left + (x.ticks[i] - x.min) / (x.max - x.min) * L.areaWidth;
            const auto [before, after] = reach(i);
            if (at - before < kEdge) {
                L.left += kEdge - (at - before);
                grown = true;
            }
            if (at + after > L.width - kEdge) {
                L.right += at + after - (L.width - kEdge);
                grown = true;
            }
            resize(L);
        }
        if (!grown) break;
    }
}

}  // namespace quarn::chart
