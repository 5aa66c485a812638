// Title, grid lines, ticks, axis lines and axis titles.
#include <algorithm>
#include <cmath>

#include "chart/marks.hpp"
#include "chart/text.hpp"
#include "common/text_width.hpp"

namespace quarn::chart {
namespace {

// A bold title centred near `centre` along a side of `extent` pixels: moved
// inward when it would reach past an end, and set smaller when the whole
// side cannot hold it.
struct PlacedTitle {
    // centre is a position along the side, and size is the font size the title is finally set in.
    double centre, size;
};
PlacedTitle placeTitle(const std::string& text, double size, double centre, double extent, double start = 0) {
    // A little more than measured: the bold face a system substitutes may
    // run wider than the table holds.
    auto measure = [&](double at) { return renderedWidth(text, at, FontWeight::bold) * 1.04; };
    // The 4 % margin is applied at every size measured, including after shrinking.
    double width = measure(size);
    // The room left is the side minus its start and the edge gap at both ends.
    const double room = extent - start - 2 * kEdge;
    // Requiring width > 0 avoids dividing by zero for an empty or unmeasurable title.
    if (width > room && width > 0) {
        // The font scales by room / width and is floored to one decimal so that it stays within
        // the room: size 14, width 300 and room 240 give 11.2. The size never goes below 1.
        size = std::max(1.0, std::floor(size * room / width * 10) / 10);
        width = measure(size);
    }
    // First the title is pushed right off the start edge; then the end check may pull it back
    // left, but never left of the side's midpoint. A title still too wide after shrinking
    // therefore ends up centred.
    if (centre - width / 2 < start + kEdge) centre = start + kEdge + width / 2;
    if (centre + width / 2 > extent - kEdge) centre = std::max((start + extent) / 2, extent - kEdge - width / 2);
    return {centre, size};
}

void drawYTicks(const Plot& plot) {
    const Layout& L = plot.frame.layout();
    const YAxis& axis = plot.frame.yAxis();
    const double bottom = L.top + L.areaHeight;
    // Ticks more than 1 px outside the plotting area are skipped, which leaves rounding slack at
    // the area's ends.
    auto inBand = [&](double y) { return y >= L.top - 1 && y <= bottom + 1; };

    // Grid lines are drawn in their own pass before any tick, so every tick and label paints above
    // every grid line.
    if (plot.graph.showGrid) {
        for (double tick : axis.ticks.values) {
            const double y = plot.frame.y(tick);
            if (!inBand(y)) continue;
            plot.svg.open("line").plain("x1", L.left).fixed("y1", y).plain("x2", L.left + L.areaWidth)
                .fixed("y2", y).attr("stroke", plot.theme.grid).attr("stroke-width", "1").close();
        }
    }
    for (double tick : axis.ticks.values) {
        const double y = plot.frame.y(tick);
        if (!inBand(y)) continue;
        plot.svg.open("line").plain("x1", L.left - 5).fixed("y1", y).plain("x2", L.left).fixed("y2", y)
            .attr("stroke", plot.theme.axis).attr("stroke-width", "1").close();
        // The label ends 9 px left of the axis, 4 px beyond the 5 px tick, and drops 3.6 px to
        // centre its digits on the tick.
        plot.svg.open("text").plain("x", L.left - 9).fixed("y", y + 3.6).attr("text-anchor", "end")
            .plain("font-size", kTickFont).attr("fill", plot.theme.sub);
        // Each label is formatted with the axis's tick step as well as the tick value.
        plot.svg.programText("text", tickLabel(tick, axis.ticks.step));
    }
}

void drawXTicks(const Plot& plot) {
    const Layout& L = plot.frame.layout();
    const XAxis& axis = plot.frame.xAxis();
    const double bottom = L.top + L.areaHeight;
    const bool groups = axis.kind == XAxis::Kind::groups;

    for (std::size_t i = 0; i < axis.ticks.size(); ++i) {
        // X ticks have no in-band filter: every tick in the axis list is drawn.
        const double x = plot.frame.xAt(axis.ticks[i]);
        plot.svg.open("line").fixed("x1", x).plain("y1", bottom).fixed("x2", x).plain("y2", bottom + 5)
            .attr("stroke", plot.theme.axis).attr("stroke-width", "1").close();

        plot.svg.open("text");
        if (L.rotation != 0) {
            // A rotated label hangs from a point 12 px below the axis at its tick and is anchored
            // at its end, so the text finishes at the tick and runs away from it.
            plot.svg.beginAttr("transform").raw("translate(").fixed(x).raw(" ").fixed(bottom + 12)
                .raw(") rotate(").plain(L.rotation).raw(")").endAttr();
            plot.svg.attr("text-anchor", "end");
        } else {
            // An unrotated label is centred under its tick, with its baseline 21 px below the
            // axis.
            plot.svg.fixed("x", x).plain("y", bottom + 21).attr("text-anchor", "middle");
        }
        plot.svg.plain("font-size", kTickFont).attr("fill", plot.theme.sub);
        // Rotated group labels are cut only where they would crowd out the drawing
        // area; tick labels are the program's own.
        if (groups) {
            // Group names come from the user, and drawnXLabel may cut them to fit the layout.
            plot.svg.userText("text", drawnXLabel(axis, i, L));
        } else {
            plot.svg.programText("text", axis.labels[i]);
        }
    }
}

}  // namespace

void drawAxes(const Plot& plot, const std::string& xTitle, const std::string& yTitle) {
    const Layout& L = plot.frame.layout();
    const double bottom = L.top + L.areaHeight;
    const double centreX = L.left + L.areaWidth / 2;

    if (!plot.graph.title.empty()) {
        // The chart title is centred over the plotting area, not the canvas, and only moves when
        // it would pass a canvas edge.
        const PlacedTitle title = placeTitle(plot.graph.title, kTitleFont, centreX, L.width);
        plot.svg.open("text").plain("x", title.centre).attr("y", "30").attr("text-anchor", "middle")
            .plain("font-size", title.size).attr("font-weight", "600").attr("fill", plot.theme.ink);
        plot.svg.userText("text", plot.graph.title);
    }
    drawYTicks(plot);
    drawXTicks(plot);

    // Axis lines are drawn after the grid and ticks so they lie on top of both.
    plot.svg.open("line").plain("x1", L.left).plain("y1", L.top).plain("x2", L.left).plain("y2", bottom)
        .attr("stroke", plot.theme.ink).attr("stroke-width", "1.2").close();
    plot.svg.open("line").plain("x1", L.left).plain("y1", bottom).plain("x2", L.left + L.areaWidth)
        .plain("y2", bottom).attr("stroke", plot.theme.ink).attr("stroke-width", "1.2").close();

    if (!xTitle.empty()) {
        const PlacedTitle title = placeTitle(xTitle, kAxisTitleFont, centreX, L.width);
        plot.svg.open("text").plain("x", title.centre).plain("y", L.height - 18).attr("text-anchor", "middle")
            .plain("font-size", title.size).attr("font-weight", "600").attr("fill", plot.theme.ink);
        plot.svg.userText("text", xTitle);
    }
    if (!yTitle.empty()) {
        // Beside the axis, not down into the labels under it.
        const double side = std::min(L.height, L.top + L.areaHeight + std::min(L.bottom, 40.0));
        // A 36 px start keeps the rotated title out of the band where the chart title sits, its
        // baseline being at 30.
        const double start = plot.graph.title.empty() ? 0 : 36;  // under the chart's title
        const PlacedTitle title = placeTitle(yTitle, kAxisTitleFont, L.top + L.areaHeight / 2, side, start);
        // The rotation by -90 turns placeTitle's position along the side into a y coordinate at x
        // = 20.
        plot.svg.open("text").beginAttr("transform").raw("translate(20 ").plain(title.centre)
            .raw(") rotate(-90)").endAttr().attr("text-anchor", "middle").plain("font-size", title.size)
            .attr("font-weight", "600").attr("fill", plot.theme.ink);
        plot.svg.userText("text", yTitle);
    }
}

}  // namespace quarn::chart
