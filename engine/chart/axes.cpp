// Title, grid lines, ticks, axis lines and axis titles.
#include "chart/marks.hpp"
#include "chart/text.hpp"

namespace quarn::chart {
namespace {

constexpr std::size_t kGroupLabelUnits = 7;

void drawYTicks(const Plot& plot) {
    const Layout& L = plot.frame.layout();
    const YAxis& axis = plot.frame.yAxis();
    const double bottom = L.top + L.areaHeight;
    auto inBand = [&](double y) { return y >= L.top - 1 && y <= bottom + 1; };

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
        plot.svg.open("text").plain("x", L.left - 9).fixed("y", y + 3.6).attr("text-anchor", "end")
            .attr("font-size", "11.5").attr("fill", plot.theme.sub);
        plot.svg.programText("text", tickLabel(tick, axis.ticks.step));
    }
}

void drawXTicks(const Plot& plot) {
    const Layout& L = plot.frame.layout();
    const XAxis& axis = plot.frame.xAxis();
    const double bottom = L.top + L.areaHeight;
    const bool groups = axis.kind == XAxis::Kind::groups;

    for (std::size_t i = 0; i < axis.ticks.size(); ++i) {
        const double x = plot.frame.xAt(axis.ticks[i]);
        plot.svg.open("line").fixed("x1", x).plain("y1", bottom).fixed("x2", x).plain("y2", bottom + 5)
            .attr("stroke", plot.theme.axis).attr("stroke-width", "1").close();

        plot.svg.open("text");
        if (L.rotation != 0) {
            plot.svg.beginAttr("transform").raw("translate(").fixed(x).raw(" ").fixed(bottom + 12)
                .raw(") rotate(").plain(L.rotation).raw(")").endAttr();
            plot.svg.attr("text-anchor", "end");
        } else {
            plot.svg.fixed("x", x).plain("y", bottom + 21).attr("text-anchor", "middle");
        }
        plot.svg.attr("font-size", "11.5").attr("fill", plot.theme.sub);
        if (!groups) {
            plot.svg.programText("text", axis.labels[i]);
        } else if (L.rotation != 0) {
            plot.svg.userText("text", axis.labels[i]);  // rotated labels are never cut
        } else {
            plot.svg.userText("text", cutText(axis.labels[i], kGroupLabelUnits));
        }
    }
}

}  // namespace

void drawAxes(const Plot& plot, const std::string& xTitle, const std::string& yTitle) {
    const Layout& L = plot.frame.layout();
    const double bottom = L.top + L.areaHeight;
    const double centreX = L.left + L.areaWidth / 2;

    if (!plot.graph.title.empty()) {
        plot.svg.open("text").plain("x", centreX).attr("y", "30").attr("text-anchor", "middle")
            .attr("font-size", "15").attr("font-weight", "600").attr("fill", plot.theme.ink);
        plot.svg.userText("text", plot.graph.title);
    }
    drawYTicks(plot);
    drawXTicks(plot);

    plot.svg.open("line").plain("x1", L.left).plain("y1", L.top).plain("x2", L.left).plain("y2", bottom)
        .attr("stroke", plot.theme.ink).attr("stroke-width", "1.2").close();
    plot.svg.open("line").plain("x1", L.left).plain("y1", bottom).plain("x2", L.left + L.areaWidth)
        .plain("y2", bottom).attr("stroke", plot.theme.ink).attr("stroke-width", "1.2").close();

    if (!xTitle.empty()) {
        plot.svg.open("text").plain("x", centreX).plain("y", L.height - 18).attr("text-anchor", "middle")
            .attr("font-size", "12.8").attr("font-weight", "600").attr("fill", plot.theme.ink);
        plot.svg.userText("text", xTitle);
    }
    if (!yTitle.empty()) {
        plot.svg.open("text").beginAttr("transform").raw("translate(20 ").plain(L.top + L.areaHeight / 2)
            .raw(") rotate(-90)").endAttr().attr("text-anchor", "middle").attr("font-size", "12.8")
            .attr("font-weight", "600").attr("fill", plot.theme.ink);
        plot.svg.userText("text", yTitle);
    }
}

}  // namespace quarn::chart
