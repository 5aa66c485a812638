// Significance marks over pairs of groups: a bracket with its label, or the
// label alone over the higher of the two groups. Marks are not stacked.
#include <algorithm>
#include <cmath>

#include "chart/marks.hpp"

namespace quarn::chart {
namespace {

// A mark names groups by index; anything but a whole index of a drawn group
// (out of range, fractional, not a number) names no group.
bool isGroupIndex(double v, std::size_t groups) {
    return v >= 0 && v < static_cast<double>(groups) && v == std::floor(v);
}

// Pixel y of the top of a group: its mean plus the error bar's half-width.
double groupTop(const Plot& plot, std::size_t index) {
    const Series& group = plot.series[index];
    if (!group.stats) return plot.frame.y(0);
    const double e = plot.graph.showError ? errorHalfWidth(*group.stats, plot.graph.errorBars) : 0;
    return plot.frame.y(group.stats->mean + e);
}

}  // namespace

void drawSignificance(const Plot& plot) {
    const std::size_t groups = plot.series.size();
    const bool dots = plot.graph.signifStyle == "dots";
    SvgWriter& svg = plot.svg;

    for (const SignifMark& mark : plot.graph.signif) {
        if (!isGroupIndex(mark.a, groups) || !isGroupIndex(mark.b, groups)) continue;
        const auto a = static_cast<std::size_t>(mark.a);
        const auto b = static_cast<std::size_t>(mark.b);
        const double top = std::min(groupTop(plot, a), groupTop(plot, b));
        const std::string& label = mark.label.empty() ? std::string("*") : mark.label;
        const double xa = plot.frame.x(static_cast<double>(a));
        const double xb = plot.frame.x(static_cast<double>(b));

        if (dots) {
            svg.open("text").fixed("x", xb).fixed("y", top - 9).attr("text-anchor", "middle")
                .attr("font-size", "12.5").attr("font-weight", "700").attr("fill", kSignifInk);
            svg.userText("text", label);
            continue;
        }
        const double yb = top - 12;
        svg.open("g").attr("stroke", kSignifInk).attr("stroke-width", "1.1").attr("fill", "none").openEnd();
        svg.open("path").beginAttr("d")
            .raw("M").fixed(xa).raw(" ").fixed(yb + 5)
            .raw(" L").fixed(xa).raw(" ").fixed(yb)
            .raw(" L").fixed(xb).raw(" ").fixed(yb)
            .raw(" L").fixed(xb).raw(" ").fixed(yb + 5)
            .endAttr().close();
        svg.end("g");
        svg.open("text").fixed("x", (xa + xb) / 2).fixed("y", yb - 3).attr("text-anchor", "middle")
            .attr("font-size", "12").attr("font-weight", "700").attr("fill", kSignifInk);
        svg.userText("text", label);
    }
}

}  // namespace quarn::chart
