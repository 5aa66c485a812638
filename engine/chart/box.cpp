// Box and whiskers: quartile box, median, whiskers to the most extreme values
// inside the 1.5 × IQR fences, hollow circles for the values beyond them.
#include <algorithm>
#include <cmath>

#include "chart/jitter.hpp"
#include "chart/marks.hpp"

namespace quarn::chart {
namespace {

void strokeLine(const Plot& plot, std::size_t index, double x1, double y1, double x2, double y2) {
    plot.svg.open("line").fixed("x1", x1).fixed("y1", y1).fixed("x2", x2).fixed("y2", y2)
        .attr("stroke", plot.colour(index)).attr("stroke-width", "1.3").close();
}

}  // namespace

void drawBoxGroup(const Plot& plot, std::size_t index) {
    const Series& group = plot.series[index];
    if (!group.stats) return;
    const GroupStats& st = *group.stats;
    const Frame& frame = plot.frame;
    const double cx = frame.x(static_cast<double>(index));
    const double band = frame.band();
    const char* colour = plot.colour(index);

    // With q1 = 2 and q3 = 4 the IQR is 2, so the fences are -1 and 7, and a value of 8 is drawn
    // as an outlier.
    const double iqr = st.q3 - st.q1;
    const double lowFence = st.q1 - 1.5 * iqr;
    const double highFence = st.q3 + 1.5 * iqr;
    std::vector<double> outliers;
    // Starting from the opposite extremes lets the first kept value replace both ends.
    double low = st.max, high = st.min;
    for (double v : group.values) {
        if (v < lowFence || v > highFence) {
            outliers.push_back(v);
        } else {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    if (low > high) {  // fences that keep nothing (overflowing quartiles): whiskers span the data
        low = st.min;
        high = st.max;
    }
    // Outliers are sorted so their circles are drawn from the lowest value up.
    std::sort(outliers.begin(), outliers.end());

    // Caps cover the middle 60 % of the band, e.g. cx - 12 to cx + 12 for a 40 px band.
    const double capLeft = cx - band / 2 + 0.2 * band;
    const double capRight = cx + band / 2 - 0.2 * band;
    // Each whisker runs from its end to the nearer quartile, leaving the box itself uncrossed.
    strokeLine(plot, index, cx, frame.y(low), cx, frame.y(st.q1));
    strokeLine(plot, index, cx, frame.y(st.q3), cx, frame.y(high));
    strokeLine(plot, index, capLeft, frame.y(low), capRight, frame.y(low));
    strokeLine(plot, index, capLeft, frame.y(high), capRight, frame.y(high));

    // On an axis that grows downwards q3 lies below q1: the box still gets a
    // positive height, which SVG requires.
    const double yQ3 = frame.y(st.q3), yQ1 = frame.y(st.q1);
    plot.svg.open("rect").fixed("x", cx - band / 2).fixed("y", std::min(yQ3, yQ1)).fixed("width", band)
        .fixed("height", std::fabs(yQ1 - yQ3)).attr("fill", colour).attr("opacity", "0.16")
        .attr("stroke", colour).attr("stroke-width", "1.3").attr("rx", "1").close();
    const double yMedian = frame.y(st.median);
    // The median spans the full band, drawn after the box so it lies on top.
    plot.svg.open("line").fixed("x1", cx - band / 2).fixed("y1", yMedian).fixed("x2", cx + band / 2)
        .fixed("y2", yMedian).attr("stroke", colour).attr("stroke-width", "2.4").close();

    for (double v : outliers) {
        // Outliers are hollow white circles in the group's colour, placed on the centre line
        // without jitter.
        plot.svg.open("circle").fixed("cx", cx).fixed("cy", frame.y(v)).attr("r", "2.6").attr("fill", "#fff")
            .attr("stroke", colour).attr("stroke-width", "1.2").close();
    }

    // In a box plot points are off unless asked for, and then they are smaller and fainter than in
    // bar charts.
    if (plot.graph.showPoints.value_or(false)) {
        const double spread = plot.graph.jitter.value_or(0.3) * band / 2;
        const double seed = static_cast<double>(index) + 3;
        const DotRun dots("2.4", colour, "0.4");
        for (std::size_t k = 0; k < group.values.size(); ++k) {
            // Offsets use position k + 2 and seed index + 3, different from the bar chart's k + 1
            // and index + 1.
            const double x = cx + hashJitter(static_cast<double>(k) + 2, seed) * spread;
            dots.draw(plot.svg, x, frame.y(group.values[k]));
        }
    }
}

}  // namespace quarn::chart
