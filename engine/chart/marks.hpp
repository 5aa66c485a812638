// What every part of the drawing shares, and the drawing steps in the order
// the text is written: axes, marks of one family, legend.
#pragma once

#include <optional>
#include <string>

#include "chart/chart.hpp"
#include "chart/scales.hpp"
#include "common/svg_writer.hpp"

namespace quarn::chart {

constexpr const char* kSignifInk = "#2a2530";  // significance marks under every theme

struct Plot {
    const Graph& graph;
    const Theme& theme;
    const Frame& frame;
    const std::vector<Series>& series;
    const std::string& type;
    SvgWriter& svg;

    const char* colour(std::size_t series) const { return theme.palette[series % 8]; }
};

// Title, grid, ticks with their labels, axis lines and axis titles.
void drawAxes(const Plot& plot, const std::string& xTitle, const std::string& yTitle);

// A group of a "bar" or "columnScatter" chart: body, error bar, dots.
void drawBarOrScatterGroup(const Plot& plot, std::size_t index);
// A bar (or a mean line) in colour `colour`, centred at cx, `band` wide, with its
// error bar and dots: a plain group's body, and each cell of a grouped chart.
void drawGroupedCell(const Plot& plot, std::size_t colour, double cx, double band, const Series& cell);
// A group of a "box" chart: whiskers, box, median, outliers, dots.
void drawBoxGroup(const Plot& plot, std::size_t index);
// Brackets or dots over pairs of groups, after all groups.
void drawSignificance(const Plot& plot);

// One dot per value: `<circle cx=".." cy=".."` then the constant rest, which is
// the same for the whole run: ` r=".." fill=".." opacity=".."/>`.
struct DotRun {
    std::string rest;
    DotRun(const char* r, const char* fill, const char* opacity);
    void draw(SvgWriter& svg, double cx, double cy) const {
        svg.raw("<circle cx=\"").fixed(cx).raw("\" cy=\"").fixed(cy).raw(rest);
    }
};

// Connecting lines and points of every series.
void drawXySeries(const Plot& plot);

// On a logarithmic axis only x above 0 can be drawn; a vertex whose value is
// not finite (a curve that overflowed) is left out as well.
bool isDrawable(const Frame& frame, const Point& p);
// `d` of a line through the drawable vertices: "M" x " " y, then " L" x " " y.
// Returns false, writing nothing, when no vertex is drawable.
bool beginPolyline(const Plot& plot, const std::vector<Point>& vertices);

struct FitOutcome {
    std::optional<Fit> fit;
    std::string fitType;  // empty when no fit ran
};
// The curve through the first series, and for a four-parameter fit the EC50 marker.
FitOutcome drawFit(const Plot& plot);

void drawLegend(const Plot& plot);

// A dose chart of replicate columns draws and fits one mean per dose; `e` is
// the error bar's half-width by the graph's `errorBars`.
struct MeanPoint {
    double x, mean, e;
};
std::vector<MeanPoint> replicateMeans(const std::vector<Series>& series, const std::string& errorBars);
void drawReplicateErrors(const Plot& plot, const std::vector<MeanPoint>& means);

// The fitted line's equation and R², in the drawing area's upper left corner.
void drawFitEquation(const Plot& plot, const Fit& fit);

}  // namespace quarn::chart
