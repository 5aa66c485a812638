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

// `areaHeight` (pixels) sizes the room that stacked significance brackets
// need above the groups; without it the room of one level is kept.
YAxis yAxis(const Graph& graph, bool categorical, const std::vector<Series>& series, double areaHeight = 0);

// Significance marks that name two drawn groups, in list order, with the
// span of groups they cover and their stacking level (1 = lowest).
struct MarkSpan {
    std::size_t mark;      // index in the graph's list
    std::size_t a, b;      // the groups as named
    std::size_t lo, hi;    // the span, lo ≤ hi
    int level;
};
constexpr double kBracketGap = 20;  // pixels between stacked brackets
constexpr double kDotsGap = 14;     // pixels between labels over one group
std::vector<MarkSpan> markSpans(const Graph& graph, std::size_t groups);
// The number of stacked levels the brackets take (1 for the "dots" style).
int bracketLevels(const Graph& graph, std::size_t groups);
// The highest mean plus error bar among the groups that marks span.
double highestMarkedTop(const Graph& graph, const std::vector<Series>& series);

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

// Margins that grow to hold the texts at the edges, measured at the sizes
// they are drawn at; a chart whose texts fit keeps the margins it had.
// Before the Y axis: the legend column and the room under rotated labels.
void fitLegendAndLabels(Layout& layout, const XAxis& x, const std::vector<Series>& series);
// After it: the Y tick labels (and the Y title beside them) and the outer
// X labels, which may not reach past either side.
void fitSides(Layout& layout, const XAxis& x, const YAxis& y, bool yTitle);

// Labels as drawn under the X axis: group names are cut unless rotated.
std::string drawnXLabel(const XAxis& x, std::size_t i, const Layout& layout);
constexpr std::size_t kGroupLabelUnits = 7;
constexpr std::size_t kLegendNameUnits = 16;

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
