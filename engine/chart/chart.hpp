// The chart renderer: one Graph and the Table it draws in, one SVG text out.
//
// Pure: no state, no text measuring, nothing read but the two inputs. The SVG
// text is an output format (element order, attribute order, number forms), so
// the figure exports and the graph view see exactly the same string.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "stats/stats.hpp"

namespace quarn::chart {

// ---- inputs ------------------------------------------------------------------

struct Column {
    std::string name;
    bool isX = false;
    std::vector<double> values;  // index = row; NaN (any non-finite) = empty cell
};

// A grouped table's layout: each row is a level of one factor (a cluster
// along X, named by its title), each run of `groupSizes` columns a level of
// the other (a bar in every cluster, named in the legend).
struct Grouping {
    std::vector<std::string> rowTitles;   // one per row drawn
    std::vector<std::string> groupNames;
    std::vector<int> groupSizes;          // columns per group, left to right
};

struct Table {
    bool xyLayout = false;  // type "xy"; anything else is a column table
    std::string yLabel;
    std::vector<Column> columns;
    std::optional<Grouping> grouping;   // type "grouped"
};

struct SignifMark {
    double a = 0, b = 0;  // group indices as read; NaN when not a number
    std::string label;
};

// The stored settings of one chart. Empty texts and unset options mean
// "absent": the renderer applies its defaults.
struct Graph {
    std::string type;         // "" → from the table's layout
    std::string theme;        // unknown → "journal"
    std::string title, xTitle, yTitle;
    std::string errorBars;    // "sem" (default), "sd", "ci", "none"
    bool showError = true;    // only an explicit false turns these off
    bool showLegend = true;
    std::optional<bool> showPoints;
    std::optional<double> jitter;
    bool showGrid = false;
    double width = 0, height = 0;   // 0, negative or non-finite → 760 × 520
    std::string barStyle;     // "hollow" or solid
    double xLabelRotate = 0;  // degrees; non-finite → 0
    std::string signifStyle;  // "dots" or bracket
    std::vector<SignifMark> signif;
    bool connect = false;
    std::string fit;          // "none", "linear", "fourpl", "exp"
    bool logX = false;
    bool linearX = false;       // a dose chart whose log box was cleared (`logX` false)
    bool showEquation = false;  // a linear fit's equation and R² on the chart
    std::optional<double> yMin, yMax;  // non-finite → automatic
};

// ---- series --------------------------------------------------------------------

struct GroupStats {
    int n = 0;
    double mean = 0, sd = 0, sem = 0, median = 0, q1 = 0, q3 = 0, min = 0, max = 0;
};

struct Point {
    double x, y;
};

// A categorical series has values and stats; an XY series has points.
struct Series {
    std::string name;
    std::vector<double> values;
    std::optional<GroupStats> stats;
    std::vector<Point> points;
};

struct Extraction {
    bool xy = false;  // points (XY table) or values (column table)
    std::vector<Series> series;
    std::string xName;  // XY tables only
};

// A grouped table as clusters: `clusters` one per row holding a value (its
// title, its values across every group), `groups` one per group (its name),
// `cells` cluster by cluster, group by group (clusters × groups).
struct GroupedExtraction {
    std::vector<Series> clusters, groups, cells;
};

// ---- themes --------------------------------------------------------------------

struct Theme {
    const char* key;
    const char* label;
    const char* palette[8];
    const char* ink;  // title, axis lines, axis titles, error bars
    const char* sub;  // tick labels, legend texts
    const char* grid;
    const char* axis;  // tick marks
};

// In the order the inspector lists them.
const std::vector<Theme>& themes();
// An unknown key draws with "journal".
const Theme& themeFor(const std::string& key);

// ---- operations ----------------------------------------------------------------

using Fit = std::variant<stats::Linear, stats::FourPL, stats::ExpDecay>;

struct RenderResult {
    std::string svg;
    double width = 0, height = 0;
    Extraction extraction;
    std::optional<Fit> fit;   // only when a fit ran and succeeded
    std::string fitType;      // the kind attempted; empty when none ran
    bool categorical = false;
};

// A chart that cannot be drawn at all; the message is shown to the user.
class ChartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Statistics of the finite values; none when there are none.
std::optional<GroupStats> groupStats(const std::vector<double>& values);
Extraction extract(const Table* table);
GroupedExtraction extractGrouped(const Table& table);
RenderResult render(const Graph& graph, const Table* table);

}  // namespace quarn::chart
