// Axis ranges and the mapping from data to pixels.
#pragma once

#include <string>
#include <vector>

#include "chart/chart.hpp"
#include "chart/layout.hpp"
#include "chart/ticks.hpp"

namespace quarn::chart {

// Half-width of a group's error bar by the graph's `errorBars`.
double errorHalfWidth(const GroupStats& stats, const std::string& errorBars);

struct YAxis {
    Ticks ticks;
    double min = 0, max = 1;  // bottom and top of the axis (min > max grows downwards)
};

YAxis yAxis(const Graph& graph, bool categorical, const std::vector<Series>& series);

struct XAxis {
    enum class Kind { groups, linear, log };
    Kind kind = Kind::linear;
    double min = 0, max = 1;      // group index, x value or decade
    std::vector<double> ticks;    // tick positions in axis units: group index, x value or decade
    std::vector<std::string> labels;  // group names (user text) or tick labels
};

// A logarithmic X axis: type "dose" always, "xy" and "corr" with `logX`.
bool isLogX(const Graph& graph, const std::string& type);

XAxis xAxis(bool categorical, bool logX, const std::vector<Series>& series);

class Frame {
public:
    Frame(const Layout& layout, const XAxis& x, const YAxis& y);

    const Layout& layout() const { return layout_; }
    const XAxis& xAxis() const { return x_; }
    const YAxis& yAxis() const { return y_; }
    bool logX() const { return x_.kind == XAxis::Kind::log; }

    double x(double value) const;  // group index, or x on a linear or log axis
    double xAt(double position) const;  // a position in axis units (ticks)
    double y(double value) const;
    double band() const;           // B, the width of a group's slot

private:
    Layout layout_;
    XAxis x_;
    YAxis y_;
};

}  // namespace quarn::chart
