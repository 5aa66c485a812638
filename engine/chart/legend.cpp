// Legend to the right of the drawing area: a swatch and the name of every
// series, also of groups without values.
#include "chart/marks.hpp"
#include "chart/text.hpp"

namespace quarn::chart {

void drawLegend(const Plot& plot) {
    const Layout& L = plot.frame.layout();
    const double x0 = L.left + L.areaWidth + 18;
    for (std::size_t i = 0; i < plot.series.size(); ++i) {
        const double y = L.top + 8 + 22 * static_cast<double>(i);
        plot.svg.open("rect").plain("x", x0).plain("y", y - 7).attr("width", "10").attr("height", "10")
            .attr("rx", "2").attr("fill", plot.colour(i)).close();
        plot.svg.open("text").plain("x", x0 + 16).plain("y", y + 2).plain("font-size", kLegendFont)
            .attr("fill", plot.theme.sub);
        plot.svg.userText("text", cutText(plot.series[i].name, kLegendNameUnits));
    }
}

}  // namespace quarn::chart
