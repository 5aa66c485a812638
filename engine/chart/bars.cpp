// Bars and column scatter: the body of a group (a bar from 0 to the mean, or
// a mean line), its error bar and its jittered dots.
#include <algorithm>
#include <cmath>

#include "chart/jitter.hpp"
#include "chart/marks.hpp"

namespace quarn::chart {
namespace {

void drawBar(const Plot& plot, std::size_t index, double cx, double band, double mean) {
    // Both ends go through the frame's y mapping, so std::min and std::fabs give a non-negative
    // height whichever way the axis grows.
    const double t = plot.frame.y(std::max(0.0, mean));  // a negative mean gives a bar of height 0
    const double z = plot.frame.y(0);
    plot.svg.open("rect").fixed("x", cx - band / 2).fixed("y", std::min(t, z)).fixed("width", band)
        .fixed("height", std::fabs(z - t));
    // Only "hollow" gets a white fill with a coloured outline; any other style value draws a
    // filled bar at 0.82 opacity.
    if (plot.graph.barStyle == "hollow") {
        plot.svg.attr("fill", "#ffffff").attr("opacity", "1").attr("stroke", plot.colour(index))
            .attr("stroke-width", "1.8");
    } else {
        plot.svg.attr("fill", plot.colour(index)).attr("opacity", "0.82");
    }
    plot.svg.attr("rx", "2").close();
}

void drawMeanLine(const Plot& plot, std::size_t index, double cx, double band, double mean) {
    const double y = plot.frame.y(mean);
    // The line reaches band / 2.6 to each side, about 77 % of the band's width.
    plot.svg.open("line").fixed("x1", cx - band / 2.6).fixed("y1", y).fixed("x2", cx + band / 2.6)
        .fixed("y2", y).attr("stroke", plot.colour(index)).attr("stroke-width", "2.6")
        .attr("stroke-linecap", "round").close();
}

void drawErrorBar(const Plot& plot, double cx, double band, double mean, double e) {
    const double high = plot.frame.y(mean + e);
    const double low = plot.frame.y(mean - e);
    // Each cap reaches w = min(9, band / 3) to each side, e.g. 9 px for a 30 px band and 4 px for
    // a 12 px band.
    const double w = std::min(9.0, band / 3);
    SvgWriter& svg = plot.svg;
    // The stroke is set once on the group, so the whisker and both caps inherit the ink colour and
    // width.
    svg.open("g").attr("stroke", plot.theme.ink).attr("stroke-width", "1.2").openEnd();
    svg.open("line").fixed("x1", cx).fixed("y1", high).fixed("x2", cx).fixed("y2", low).close();
    svg.open("line").fixed("x1", cx - w).fixed("y1", high).fixed("x2", cx + w).fixed("y2", high).close();
    svg.open("line").fixed("x1", cx - w).fixed("y1", low).fixed("x2", cx + w).fixed("y2", low).close();
    svg.end("g");
}

void drawDots(const Plot& plot, std::size_t index, double cx, double band, const std::vector<double>& values) {
    // Dots spread over the given fraction of half the band, 0.34 by default.
    const double spread = plot.graph.jitter.value_or(0.34) * band / 2;
    const double seed = static_cast<double>(index) + 1;
    const DotRun dots("3", plot.colour(index), "0.62");
    for (std::size_t k = 0; k < values.size(); ++k) {
        // Each dot's offset comes from hashJitter applied to its position k + 1 and to the group's
        // seed index + 1.
        const double x = cx + hashJitter(static_cast<double>(k) + 1, seed) * spread;
        dots.draw(plot.svg, x, plot.frame.y(values[k]));
    }
}

}  // namespace

void drawBarOrScatterGroup(const Plot& plot, std::size_t index) {
    // A group without values keeps its slot, colour and label only.
    drawGroupedCell(plot, index, plot.frame.x(static_cast<double>(index)), plot.frame.band(), plot.series[index]);
}

void drawGroupedCell(const Plot& plot, std::size_t colour, double cx, double band, const Series& cell) {
    // A cell without statistics draws nothing at all.
    if (!cell.stats) return;
    const GroupStats& st = *cell.stats;
    // Only the type "bar" draws a bar; every other type that reaches here draws a mean line
    // instead.
    if (plot.type == "bar") {
        drawBar(plot, colour, cx, band, st.mean);
    } else {
        drawMeanLine(plot, colour, cx, band, st.mean);
    }
    if (plot.graph.showError) {
        const double e = errorHalfWidth(st, plot.graph.errorBars);
        // An error bar is drawn only for a positive half-width, so a zero or negative result
        // leaves just the body.
        if (e > 0) drawErrorBar(plot, cx, band, st.mean, e);
    }
    // Dots show unless the graph turns them off; box plots default the other way.
    if (plot.graph.showPoints.value_or(true)) drawDots(plot, colour, cx, band, cell.values);
}

}  // namespace quarn::chart
