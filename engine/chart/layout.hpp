// Canvas, margins and the drawing area.
#pragma once

#include <string>
#include <vector>

#include "chart/chart.hpp"

namespace quarn::chart {

struct Layout {
    double width = 760, height = 520;  // canvas W × H
    double top = 30, right = 30, bottom = 66, left = 78;
    double areaWidth = 0, areaHeight = 0;  // aw × ah, the drawing area at (left, top)
    double rotation = 0;  // degrees of the group labels; 0 for the XY family
    bool legend = false;
};

// The kind of chart: "columnScatter", "bar", "box" draw groups; every other
// type draws point series.
std::string chartType(const Graph& graph, const Table* table);
bool isCategorical(const std::string& type);

Layout computeLayout(const Graph& graph, bool categorical, const std::vector<Series>& series);

}  // namespace quarn::chart
