// XY series: an optional line joining the points in ascending x, then the points.
#include <cmath>

#include "chart/marks.hpp"

namespace quarn::chart {

bool isDrawable(const Frame& frame, const Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && (!frame.logX() || p.x > 0);
}

bool beginPolyline(const Plot& plot, const std::vector<Point>& vertices) {
    bool first = true;
    for (const Point& p : vertices) {
        if (!isDrawable(plot.frame, p)) continue;
        if (first) plot.svg.open("path").beginAttr("d");
        plot.svg.raw(first ? "M" : " L").fixed(plot.frame.x(p.x)).raw(" ").fixed(plot.frame.y(p.y));
        first = false;
    }
    if (first) return false;
    plot.svg.endAttr();
    return true;
}

void drawXySeries(const Plot& plot) {
    for (std::size_t i = 0; i < plot.series.size(); ++i) {
        const auto& points = plot.series[i].points;
        const char* colour = plot.colour(i);
        if (plot.graph.connect && beginPolyline(plot, points)) {
            plot.svg.attr("fill", "none").attr("stroke", colour).attr("stroke-width", "1.6")
                .attr("opacity", "0.85").close();
        }
        for (const Point& p : points) {
            if (!isDrawable(plot.frame, p)) continue;
            plot.svg.open("circle").fixed("cx", plot.frame.x(p.x)).fixed("cy", plot.frame.y(p.y))
                .attr("r", "3.2").attr("fill", colour).attr("opacity", "0.72").close();
        }
    }
}

}  // namespace quarn::chart
