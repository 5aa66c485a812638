// Canvas, margins and the drawing area.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "chart/chart.hpp"

namespace quarn::chart {

// Font sizes of the chart's texts, in pixels: what is drawn is what is measured.
constexpr double kTitleFont = 15;
constexpr double kAxisTitleFont = 12.8;
constexpr double kTickFont = 11.5;
constexpr double kLegendFont = 11.5;

// The least room between any ink and the canvas edge.
constexpr double kEdge = 4;

struct Layout {
    double width = 760, height = 520;  // canvas W × H
    double top = 30, right = 30, bottom = 66, left = 78;
    double areaWidth = 0, areaHeight = 0;  // aw × ah, the drawing area at (left, top)
    double rotation = 0;  // degrees of the group labels; 0 for the XY family
    bool legend = false;
    // Rotated group labels wider than this many pixels are cut to it, so that
    // the drawing area keeps a useful height; infinite for a chart of
    // ordinary labels.
    double rotatedLabelLimit = HUGE_VAL;
};

// The kind of chart: "columnScatter", "bar", "box" draw groups; every other
// type draws point series.
std::string chartType(const Graph& graph, const Table* table);
bool isCategorical(const std::string& type);

Layout computeLayout(const Graph& graph, bool categorical, const std::vector<Series>& series);

}  // namespace quarn::chart
