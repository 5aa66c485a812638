/*
 * Picks the chart's type and sets up its starting canvas, margins, label rotation and legend flag.
 * A graph without a type takes it from the table's layout, and isCategorical splits the group
 * charts from the point charts. computeLayout gives first margins only; fitLegendAndLabels and
 * fitSides then grow them to the measured texts and recompute the area.
 */
#include "chart/layout.hpp"

#include <algorithm>
#include <cmath>

#include "chart/text.hpp"

namespace quarn::chart {
namespace {

constexpr double kPi = 3.141592653589793;

double canvasSize(double requested, double fallback) {
    // Zero, negative or non-finite sizes cannot make a drawable canvas.
    return std::isfinite(requested) && requested > 0 ? requested : fallback;
}

}  // namespace

std::string chartType(const Graph& graph, const Table* table) {
    if (!graph.type.empty()) return graph.type;
    return table && table->xyLayout ? "xy" : "columnScatter";
}

bool isCategorical(const std::string& type) {
    return type == "columnScatter" || type == "bar" || type == "box";
}

Layout computeLayout(const Graph& graph, bool categorical, const std::vector<Series>& series) {
    Layout layout;
    layout.width = canvasSize(graph.width, 760);
    layout.height = canvasSize(graph.height, 520);
    layout.rotation = categorical && std::isfinite(graph.xLabelRotate) ? graph.xLabelRotate : 0;
    layout.legend = graph.showLegend && series.size() >= 2;

    layout.top = graph.title.empty() ? 30 : 58;
    layout.right = layout.legend ? 162 : 30;
    if (layout.rotation != 0) {
        double longest = 0;
        for (const auto& s : series) longest = std::max(longest, textWidth(s.name, 11.5));
        const double angle = std::fabs(layout.rotation) * kPi / 180;
        // For 45° and a 100-px longest name: 12 + 70.7 + 8.1 + 36 ≈ 126.8, so the bottom grows
        // past its 66 minimum.
        layout.bottom = std::max(66.0, 12 + std::sin(angle) * longest + std::cos(angle) * 11.5 + 36);
    }
    layout.areaWidth = layout.width - layout.left - layout.right;
    layout.areaHeight = layout.height - layout.top - layout.bottom;
    return layout;
}

}  // namespace quarn::chart
