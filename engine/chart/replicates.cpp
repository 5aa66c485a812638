// Dose charts of replicate columns: one mean per dose, with its error bar.
#include <cmath>
#include <map>

#include "chart/marks.hpp"

namespace quarn::chart {

std::vector<MeanPoint> replicateMeans(const std::vector<Series>& series, const std::string& errorBars) {
    // Keying by dose pools equal x values across every replicate column and yields the doses in
    // ascending order.
    std::map<double, std::vector<double>> byDose;  // ascending x
    for (const Series& s : series)
        for (const Point& p : s.points)
            if (std::isfinite(p.x) && std::isfinite(p.y)) byDose[p.x].push_back(p.y);
    std::vector<MeanPoint> means;
    for (const auto& [x, ys] : byDose) {
        const auto stats = groupStats(ys);
        // A dose whose values yield no statistics gives no mean point.
        if (!stats) continue;
        means.push_back({x, stats->mean, errorHalfWidth(*stats, errorBars)});
    }
    return means;
}

void drawReplicateErrors(const Plot& plot, const std::vector<MeanPoint>& means) {
    if (!plot.graph.showError) return;
    for (const MeanPoint& m : means) {
        // A zero or NaN half-width draws no bar, and neither does a dose the axis cannot show,
        // such as x ≤ 0 on a log axis.
        if (!(m.e > 0) || !isDrawable(plot.frame, {m.x, m.mean})) continue;
        // High is the pixel row of mean + e; each cap spans 4 px either side of the dose.
        const double x = plot.frame.x(m.x), high = plot.frame.y(m.mean + m.e), low = plot.frame.y(m.mean - m.e);
        plot.svg.open("g").attr("stroke", plot.theme.ink).attr("stroke-width", "1.2").openEnd();
        plot.svg.open("line").fixed("x1", x).fixed("y1", high).fixed("x2", x).fixed("y2", low).close();
        plot.svg.open("line").fixed("x1", x - 4).fixed("y1", high).fixed("x2", x + 4).fixed("y2", high).close();
        plot.svg.open("line").fixed("x1", x - 4).fixed("y1", low).fixed("x2", x + 4).fixed("y2", low).close();
        plot.svg.end("g");
    }
}

}  // namespace quarn::chart
