// Fitted curves through the first series: a regression line, a
// four-parameter logistic with its EC50 marker, or an exponential decay.
#include <algorithm>
#include <cmath>

#include "chart/marks.hpp"
#include "common/text_width.hpp"
#include "stats/stats.hpp"

namespace quarn::chart {
namespace {

// The logistic curve is drawn through 161 vertices (segments plus one), the decay curve through
// 81.
constexpr int kLogisticSegments = 160;
constexpr int kDecaySegments = 80;

// "none" means the type's own fit: a dose chart always fits the logistic, a
// correlation chart a line.
std::string fitKind(const Plot& plot) {
    // An empty fit setting is read as "none", so it too falls back to the chart type's own fit
    // below.
    const std::string kind = plot.graph.fit.empty() ? "none" : plot.graph.fit;
    if (kind == "none" && plot.type == "dose") return "fourpl";
    if (kind == "none" && plot.type == "corr") return "linear";
    return kind;
}

void drawCurve(const Plot& plot, const std::vector<Point>& vertices) {
    // On false nothing was written and no element is open, so the attributes below are only added
    // to the polyline that beginPolyline started.
    if (!beginPolyline(plot, vertices)) return;
    plot.svg.attr("fill", "none").attr("stroke", plot.theme.palette[0]).attr("stroke-width", "2.2")
        .attr("stroke-linejoin", "round").close();
}

void drawEc50(const Plot& plot, double ec50) {
    const Layout& L = plot.frame.layout();
    // The marker's pixel column comes from the frame's X mapping, so on a logarithmic axis it
    // lands at the EC50's log position.
    const double x = plot.frame.x(ec50);
    plot.svg.open("line").fixed("x1", x).plain("y1", L.top + L.areaHeight).fixed("x2", x).plain("y2", L.top)
        .attr("stroke", plot.theme.palette[0]).attr("stroke-width", "1").attr("stroke-dasharray", "4 4")
        .attr("opacity", "0.45").close();
    const std::string label = "EC50 = " + stats::fmt(ec50);
    plot.svg.open("text");
    // Beside the marker on its right, or on its left where the canvas ends first.
    if (x + 5 + renderedWidth(label, 10.5) > L.width - kEdge) {
        plot.svg.fixed("x", x - 5).plain("y", L.top + 14).attr("text-anchor", "end");
    } else {
        plot.svg.fixed("x", x + 5).plain("y", L.top + 14);
    }
    plot.svg.attr("font-size", "10.5").attr("fill", plot.theme.palette[0]);
    plot.svg.programText("text", label);
}

}  // namespace

void drawFitEquation(const Plot& plot, const Fit& fit) {
    const auto* line = std::get_if<stats::Linear>(&fit);
    if (!line) return;
    const Layout& L = plot.frame.layout();
    // A negative intercept is written as a minus sign before its absolute value, so the text never
    // reads "+ -".
    const std::string sign = line->intercept < 0 ? " \u2212 " : " + ";
    const std::string text = "y = " + stats::fmt(line->slope) + "x" + sign + stats::fmt(std::fabs(line->intercept)) +
                             ", R\u00b2 = " + stats::fmt(line->r2);
    plot.svg.open("text").plain("x", L.left + 10).plain("y", L.top + 14).attr("font-size", "11.5")
        .attr("fill", plot.theme.palette[0]);
    // The equation starts 10 px inside the area, so it is cut to the area width less 20 to keep a
    // matching gap on the right.
    plot.svg.programText("text", cutToWidth(text, L.areaWidth - 20, 11.5));
}

FitOutcome drawFit(const Plot& plot) {
    FitOutcome outcome;
    const std::string kind = fitKind(plot);
    // Any other kind, such as "none" on a plain XY chart, draws no curve and leaves fitType empty.
    if (kind != "linear" && kind != "fourpl" && kind != "exp") return outcome;
    if (plot.series.empty() || plot.series.front().points.size() < 3) return outcome;
    // The kind is recorded before fitting, so a fit that fails still reports what was attempted,
    // with no fit value.
    outcome.fitType = kind;

    const auto& points = plot.series.front().points;
    std::vector<double> xs, ys;
    xs.reserve(points.size());
    ys.reserve(points.size());
    for (const Point& p : points) {
        xs.push_back(p.x);
        ys.push_back(p.y);
    }
    // Points are in ascending x.
    const double smallest = xs.front(), largest = xs.back();
    std::vector<Point> vertices;

    if (kind == "linear") {
        const auto fit = stats::linear(xs, ys);
        if (!fit.ok()) return outcome;
        // A straight line needs only its two end vertices.
        vertices = {{smallest, fit->intercept + fit->slope * smallest},
                    {largest, fit->intercept + fit->slope * largest}};
        drawCurve(plot, vertices);
        outcome.fit = fit.value();
    } else if (kind == "fourpl") {
        const auto fit = stats::fourPL(xs, ys);
        if (!fit.ok()) return outcome;
        // The lower end is clamped to 1e-12 because the geometric spacing below divides by it; for
        // lo 0.1 and hi 100, vertex 80 of 160 sits at 0.1 × 1000^0.5 ≈ 3.16.
        const double lo = std::max(1e-12, smallest), hi = largest;
        vertices.reserve(kLogisticSegments + 1);
        for (int k = 0; k <= kLogisticSegments; ++k) {
            const double x = lo * std::pow(hi / lo, static_cast<double>(k) / kLogisticSegments);
            vertices.push_back({x, fit->curve(x)});
        }
        drawCurve(plot, vertices);
        // The EC50 marker and label are written after the curve, so they draw on top of it.
        drawEc50(plot, fit->ec50);
        outcome.fit = fit.value();
    } else {
        const auto fit = stats::expDecay(xs, ys);
        if (!fit.ok()) return outcome;
        vertices.reserve(kDecaySegments + 1);
        for (int k = 0; k <= kDecaySegments; ++k) {
            // Unlike the logistic, the decay's vertices are spaced evenly in linear x.
            const double x = smallest + (largest - smallest) * k / kDecaySegments;
            vertices.push_back({x, fit->curve(x)});
        }
        drawCurve(plot, vertices);
        outcome.fit = fit.value();
    }
    return outcome;
}

}  // namespace quarn::chart
