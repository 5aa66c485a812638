// XY series: an optional line joining the points in ascending x, then the points.
#include <cmath>

#include "chart/marks.hpp"

namespace quarn::chart {

// The constant tail of every dot in a series (radius, fill, opacity, then "/>") is built once
// here, so each dot adds only its own position before it.
DotRun::DotRun(const char* r, const char* fill, const char* opacity) {
    rest = "\" r=\"";
    rest += r;
    rest += "\" fill=\"";
    rest += fill;
    rest += "\" opacity=\"";
    rest += opacity;
    rest += "\"/>";
}

bool isDrawable(const Frame& frame, const Point& p) {
    // On a log x axis, x must be positive as well as finite.
    return std::isfinite(p.x) && std::isfinite(p.y) && (!frame.logX() || p.x > 0);
}

// Writes the d attribute from the drawable vertices in their given order: the first is "M" and the
// rest are " L", and undrawable ones are skipped without breaking the line. When none is drawable
// it writes nothing and returns false. On true the path element is left open after d, and the
// caller must add attributes and close it.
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
        // The line is written before the dots, so in SVG order the dots sit on top of it.
        if (plot.graph.connect && beginPolyline(plot, points)) {
            plot.svg.attr("fill", "none").attr("stroke", colour).attr("stroke-width", "1.6")
                .attr("opacity", "0.85").close();
        }
        const DotRun dots("3.2", colour, "0.72");
        for (const Point& p : points) {
            if (isDrawable(plot.frame, p)) dots.draw(plot.svg, plot.frame.x(p.x), plot.frame.y(p.y));
        }
    }
}

}  // namespace quarn::chart
