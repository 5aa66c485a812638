// The chart renderer against its worked numbers, the demonstration charts
// (golden files) and inputs that must never break the text.
//
// QUARN_UPDATE_GOLDEN=1 rewrites engine/tests/golden/*.svg from the current
// renderer; review every changed picture before committing it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "chart/chart.hpp"
#include "chart/jitter.hpp"
#include "chart/layout.hpp"
#include "chart/scales.hpp"
#include "chart/text.hpp"
#include "chart/ticks.hpp"
#include "common/escape.hpp"
#include "common/numform.hpp"
#include "common/text_width.hpp"
#include "svg_check.hpp"

namespace quarn::chart {
namespace {

using nlohmann::json;
using namespace quarn::test;

// The fixture directory comes in as a compile-time macro, and the golden pictures sit in a sibling
// directory, so both tests that refresh them (Demo and Grouped) write through this path.
const std::string kFixtureDir = QUARN_FIXTURE_DIR;
const std::string kGoldenDir = kFixtureDir + "/../golden";
// The typographic minus (U+2212). Tick labels put it before negative decimals and in exponents,
// while the k and M forms keep a plain hyphen (see TickLabel.Forms).
const std::string kMinus = "\u2212";
// NaN stands for an empty cell everywhere below: numberOf produces it, and extract and groupStats
// leave it out.
const double kNaN = std::nan("");

// ---- records from JSON, read the way the page's adapter reads them ---------------

std::string textOf(const json& v) {
    // Null gives an empty text and a string is kept as it is. Any other JSON value becomes its
    // dump, so a numeric column name 5 reads as "5".
    if (v.is_null()) return "";
    if (v.is_string()) return v.get<std::string>();
    return v.dump();
}

// Only JSON numbers count. A numeric string such as "3", a bool or null becomes NaN, which is an
// empty cell.
double numberOf(const json& v) { return v.is_number() ? v.get<double>() : kNaN; }

// A missing "columns" key gives a table with no columns, and a missing "values" key gives an empty
// column.
Table tableFromJson(const json& j) {
    Table t;
    // Only the exact type "xy" turns on the XY layout. A missing type or any other type reads as a
    // column table.
    t.xyLayout = j.value("type", "") == "xy";
    t.yLabel = textOf(j.value("yLabel", json()));
    for (const auto& c : j.value("columns", json::array())) {
        Column column;
        column.name = textOf(c.value("name", json()));
        column.isX = c.value("isX", false);
        for (const auto& cell : c.value("values", json::array())) column.values.push_back(numberOf(cell));
        t.columns.push_back(std::move(column));
    }
    return t;
}

// Each lambda fixes how one kind of key is read, so an absent or mistyped key falls back instead
// of throwing.
Graph graphFromJson(const json& j) {
    Graph g;
    // An enumerated key is taken only from a JSON string. Anything else, including a number,
    // leaves it empty.
    auto key = [&](const char* name) { return j.contains(name) && j[name].is_string() ? j[name].get<std::string>() : ""; };
    auto text = [&](const char* name) { return j.contains(name) ? textOf(j[name]) : ""; };
    // notFalse defaults to true and turns false only for the JSON value false. truthy is the
    // reverse: it is true only for the JSON value true.
    auto notFalse = [&](const char* name) { return !(j.contains(name) && j[name] == false); };
    auto truthy = [&](const char* name) { return j.contains(name) && j[name] == true; };
    // Only finite JSON numbers give a value. Missing keys, strings and infinite or NaN numbers
    // give nullopt, so the renderer sees no bound or jitter at all.
    auto finite = [&](const char* name) -> std::optional<double> {
        if (j.contains(name) && j[name].is_number() && std::isfinite(j[name].get<double>())) return j[name].get<double>();
        return std::nullopt;
    };
    g.type = key("type");
    g.theme = key("theme");
    g.title = text("title");
    g.xTitle = text("xTitle");
    g.yTitle = text("yTitle");
    g.errorBars = key("errorBars");
    g.showError = notFalse("showError");
    g.showLegend = notFalse("showLegend");
    // showPoints is assigned only from a real boolean. Otherwise the Graph keeps its own default,
    // which the renderer may treat differently per chart type (see the box and dot tests).
    if (j.contains("showPoints") && j["showPoints"].is_boolean()) g.showPoints = j["showPoints"].get<bool>();
    g.jitter = finite("jitter");
    g.showGrid = truthy("showGrid");
    // A missing or non-finite size becomes 0, which computeLayout replaces by 760 × 520
    // (Layout.MarginsAndDrawingArea).
    g.width = finite("width").value_or(0);
    g.height = finite("height").value_or(0);
    g.barStyle = key("barStyle");
    // A rotation can come as a number or as text. Any other JSON type (bool, null) gives 0.
    if (j.contains("xLabelRotate")) {
        const json& r = j["xLabelRotate"];
        // strtod reads the leading number of a string, so " -30 " gives −30 and an empty string
        // gives 0.
        g.xLabelRotate = r.is_number() ? r.get<double>() : r.is_string() ? std::strtod(r.get<std::string>().c_str(), nullptr) : 0;
        if (r.is_string() && r.get<std::string>().find_first_not_of("-+.0123456789 ") != std::string::npos) g.xLabelRotate = kNaN;
    }
    g.signifStyle = key("signifStyle");
    // The group indexes are read with numberOf, so a non-numeric index becomes NaN and that mark
    // is later skipped when drawing. The label goes through textOf.
    for (const auto& m : j.value("signif", json::array()))
        g.signif.push_back({numberOf(m.value("a", json())), numberOf(m.value("b", json())), textOf(m.value("label", json()))});
    g.connect = truthy("connect");
    g.fit = key("fit");
    g.logX = truthy("logX");
    // Fixed Y bounds exist only for finite numbers. Otherwise the axis follows the data.
    g.yMin = finite("yMin");
    g.yMax = finite("yMax");
    return g;
}

// Every group becomes a non-X column, with members in the order name, isX, values.
Table columnTable(std::vector<std::pair<std::string, std::vector<double>>> groups) {
    Table t;
    for (auto& [name, values] : groups) t.columns.push_back({name, false, values});
    return t;
}

// The X column always comes first and is named "X", followed by one flagged-false column per
// series in the given order.
Table xyTable(std::vector<double> xs, std::vector<std::pair<std::string, std::vector<double>>> ys) {
    Table t;
    t.xyLayout = true;
    t.columns.push_back({"X", true, xs});
    for (auto& [name, values] : ys) t.columns.push_back({name, false, values});
    return t;
}

// ---- text width, ticks, labels, jitter ---------------------------------------------

TEST(TextWidth, CountsWideAndNarrowCodeUnits) {
    // Widths are counted per UTF-16 code unit: 0.6 em for narrow units and 1 em for wide ones. For
    // example, "abc" at 10 is 3 × 6 = 18. "顺铂 + siFBXO16" is 2 wide units (23) plus 11 narrow ones
    // (11 × 6.9 = 75.9), which gives 98.9. The emoji is two surrogate units of 1 em each, which
    // gives 20.
    const struct { const char* text; double size; double width; } cases[] = {
        {"", 11.5, 0},
        {"abc", 10, 18},
        {"对照", 11.5, 23},
        {"顺铂 + siFBXO16", 11.5, 98.9},
        {"\xF0\x9F\x98\x80", 10, 20},  // one character, two code units
    };
    for (const auto& c : cases) EXPECT_NEAR(textWidth(c.text, c.size), c.width, 1e-9) << c.text;
}

// renderedWidth uses a per-character width table instead. Narrow letters differ from wide ones,
// bold is wider, width scales linearly with size, and a character outside the BMP is one character
// of 1 em.
TEST(TextWidth, RenderedWidthsFromTheTable) {
    EXPECT_DOUBLE_EQ(renderedWidth("", 12), 0);
    EXPECT_DOUBLE_EQ(renderedWidth("蛋白", 10), 20);          // wide characters take an em each
    EXPECT_DOUBLE_EQ(renderedWidth("\xF0\x9F\x98\x80", 10), 10);  // outside the BMP, one character
    EXPECT_LT(renderedWidth("iiii", 10), renderedWidth("WWWW", 10));
    EXPECT_GT(renderedWidth("Western", 12, FontWeight::bold), renderedWidth("Western", 12));
    EXPECT_DOUBLE_EQ(renderedWidth("ab", 20), 2 * renderedWidth("ab", 10));
    EXPECT_GT(renderedWidth("\xff\xfe", 10), 0);  // malformed bytes still take room
}

// cutText keeps at most `units` UTF-16 code units and adds an ellipsis only when something was
// dropped. "123456😀" has 8 units, and cutting at 7 would split the surrogate pair, so only 6 are
// kept. Two emoji are exactly 4 units and stay whole.
TEST(TextCut, CutsAtCodeUnitsAndNeverSplitsAPair) {
    const struct { const char* text; std::size_t units; const char* cut; } cases[] = {
        {"1234567", 7, "1234567"},
        {"12345678", 7, "1234567\u2026"},
        {"顺铂 + siFBXO16", 7, "顺铂 + si\u2026"},
        {"123456\xF0\x9F\x98\x80", 7, "123456\u2026"},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 4, "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(cutText(c.text, c.units), c.cut) << c.text;
}

TEST(NiceTicks, WorkedRanges) {
    const struct { double lo, hi; double step; std::vector<std::string> labels; } cases[] = {
        {0, 61.776, 20, {"0", "20", "40", "60", "80"}},
        {0, 1.16, 0.2, {"0", "0.2", "0.4", "0.6", "0.8", "1.0", "1.2"}},
        {0, 1, 0.2, {"0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
        {-1.2, 0.5, 0.5, {kMinus + "1.5", kMinus + "1.0", kMinus + "0.5", "0", "0.5"}},
        {3, 3, 0.2, {"3.0", "3.2", "3.4", "3.6", "3.8", "4.0"}},  // equal bounds: hi = lo + 1
        {kNaN, 5, 0.2, {"0", "0.2", "0.4", "0.6", "0.8", "1.0"}},  // non-finite: 0 and 1
    };
    // min and max must be the outer ticks, not the requested bounds, so the axis always ends on a
    // labelled value.
    for (const auto& c : cases) {
        const Ticks t = niceTicks(c.lo, c.hi, 6);
        EXPECT_DOUBLE_EQ(t.step, c.step) << c.lo << ".." << c.hi;
        std::vector<std::string> labels;
        for (double v : t.values) labels.push_back(tickLabel(v, t.step));
        EXPECT_EQ(labels, c.labels) << c.lo << ".." << c.hi;
        EXPECT_EQ(t.min, t.values.front());
        EXPECT_EQ(t.max, t.values.back());
    }
}

// Exact equality with a running sum pins how the values are built. Each value is the previous one
// plus the step, so the fourth carries the rounding of three additions.
TEST(NiceTicks, AddsTheStepRepeatedly) {
    const Ticks t = niceTicks(0, 1.16, 6);
    ASSERT_EQ(t.values.size(), 7u);
    double v = 0;
    // The index i and the expected running sum v advance together in the loop header.
    for (std::size_t i = 0; i < t.values.size(); ++i, v += 0.2) EXPECT_EQ(t.values[i], v) << i;
    EXPECT_EQ(t.values[3], 0.6000000000000001);  // not 3 × 0.2
}

// Summing the step from a negative start can leave a residue next to zero. Any value smaller than
// 1e-12 must be stored as an exact 0, so the label reads "0" and the zero tick can be found by
// equality.
TEST(NiceTicks, StoresNearZeroAsZero) {
    const Ticks t = niceTicks(-0.3, 0.3, 6);
    EXPECT_NE(std::find(t.values.begin(), t.values.end(), 0.0), t.values.end());
    for (double v : t.values) EXPECT_FALSE(v != 0 && std::fabs(v) < 1e-12) << v;
}

// Reversed bounds skip the tick search. The two bounds come back in the order given with a NaN
// step, and tickLabel then prints the plain value.
TEST(NiceTicks, LowerBoundAboveUpperGivesTheTwoBounds) {
    const Ticks t = niceTicks(50, 10, 6);
    EXPECT_EQ(t.values, (std::vector<double>{50, 10}));
    EXPECT_TRUE(std::isnan(t.step));
    EXPECT_EQ(tickLabel(t.values[0], t.step), "50");
}

// These magnitudes probe the edges of double: lo + 1 equals lo at 1e300, 2^53 + 1 cannot be held
// exactly, and 5e-324 is the smallest denormal. The ticks must still be finite and number between
// 2 and 20.
TEST(NiceTicks, EndsForExtremeMagnitudes) {
    for (double lo : {1e300, -1e300, 1e17, 9007199254740993.0, 1e-300, 5e-324}) {
        const Ticks t = niceTicks(lo, lo, 6);
        EXPECT_GE(t.values.size(), 2u) << lo;
        EXPECT_LE(t.values.size(), 20u) << lo;
        for (double v : t.values) EXPECT_TRUE(std::isfinite(v)) << lo;
    }
}

TEST(TickLabel, Forms) {
    const struct { double v, step; std::string text; } cases[] = {
        {0, 1, "0"},
        {2.5e6, 5e5, "2.5M"},
        {3e6, 1e6, "3M"},
        {-3e6, 1e6, "-3M"},
        {2e4, 5e3, "20k"},
        {12345, 1, "12k"},
        {-2e4, 5e3, "-20k"},
        {0.0005, 0.0001, "5e" + kMinus + "4"},
        {-0.0005, 0.0001, "-5e" + kMinus + "4"},
        {0.00096, 0.0001, "1e" + kMinus + "3"},
        {-0.5, 0.5, kMinus + "0.5"},
        {1, 0.2, "1.0"},
        {0.001, 0.001, "0.001"},
        {0.1, 0.1, "0.1"},
        {1000, 1, "1000"},
        {0.25, 0.00001, "0.2500"},  // at most 4 decimals
        {7, kNaN, "7"},
    };
    for (const auto& c : cases) EXPECT_EQ(tickLabel(c.v, c.step), c.text) << c.v << " step " << c.step;
}

// The pinned values keep jittered dot positions, and so the golden files, the same from run to
// run. The loop checks the half-open range [−1, 1) over many indexes.
TEST(HashJitter, DeterministicSpread) {
    const struct { double i, seed, value; } cases[] = {
        {1, 1, -0.79064}, {2, 1, 0.60021}, {1, 2, -0.03424},
    };
    for (const auto& c : cases) EXPECT_NEAR(hashJitter(c.i, c.seed), c.value, 1e-5);
    for (int i = 1; i < 2000; ++i) {
        const double v = hashJitter(i, 3);
        EXPECT_GE(v, -1);
        EXPECT_LT(v, 1);
    }
}

// log10Of divides natural logs, so 1000 gives 2.9999999999999996 and floors to 2. DoseDecades
// depends on this when it places the first decade.
TEST(Log10, IsNaturalLogOverLn10) {
    EXPECT_EQ(log10Of(1000), 2.9999999999999996);
    EXPECT_EQ(std::floor(log10Of(1000)), 2);
}

// ---- group statistics and extraction -------------------------------------------------

TEST(GroupStats, SummariesOfAGroup) {
    // NaN and infinity are both left out, which leaves 1, 2, 3, 4. The mean is 2.5. The sample
    // variance divides the squared deviations (2.25 + 0.25 + 0.25 + 2.25 = 5) by n − 1 = 3, and
    // the SEM is sd / √4.
    const auto s = groupStats({4, kNaN, 1, 3, 2, INFINITY});
    ASSERT_TRUE(s);
    EXPECT_EQ(s->n, 4);
    EXPECT_DOUBLE_EQ(s->mean, 2.5);
    EXPECT_DOUBLE_EQ(s->sd, std::sqrt(5.0 / 3));
    EXPECT_DOUBLE_EQ(s->sem, std::sqrt(5.0 / 3) / 2);
    EXPECT_DOUBLE_EQ(s->median, 2.5);
    // The quartiles interpolate linearly in the sorted values. q1 sits at position 0.75, between 1
    // and 2, which gives 1.75. q3 sits at position 2.25, which gives 3.25.
    EXPECT_DOUBLE_EQ(s->q1, 1.75);
    EXPECT_DOUBLE_EQ(s->q3, 3.25);
    EXPECT_EQ(s->min, 1);
    EXPECT_EQ(s->max, 4);

    // One value gives a spread of 0 rather than NaN. No finite value at all gives no statistics.
    const auto one = groupStats({7});
    ASSERT_TRUE(one);
    EXPECT_EQ(one->sd, 0);
    EXPECT_EQ(one->sem, 0);
    EXPECT_FALSE(groupStats({kNaN, kNaN}));
    EXPECT_FALSE(groupStats({}));
}

// Squaring 1e300 directly would overflow. The SD must still come out as √2 × 1e300, the sample
// value for ±1e300.
TEST(GroupStats, HugeValuesKeepFiniteSpread) {
    const auto s = groupStats({1e300, -1e300});
    ASSERT_TRUE(s);
    EXPECT_EQ(s->mean, 0);
    EXPECT_NEAR(s->sd / 1e300, std::sqrt(2.0), 1e-12);
    // The plain sum 3.2e308 exceeds the largest double, yet the mean 1.6e308 must still come out
    // finite.
    const auto big = groupStats({1.5e308, 1.7e308});
    ASSERT_TRUE(big);
    EXPECT_NEAR(big->mean / 1e308, 1.6, 1e-12);
    EXPECT_TRUE(std::isfinite(big->sd));
}

// Empty cells are dropped per column. A column left with no values is still a series (it keeps its
// place and colour) but has no stats. A null table gives no series.
TEST(Extract, ColumnTableGivesGroupsWithoutEmptyCells) {
    Table t = columnTable({{"A", {1, kNaN, 3}}, {"B", {}}});
    const Extraction e = extract(&t);
    EXPECT_FALSE(e.xy);
    ASSERT_EQ(e.series.size(), 2u);
    EXPECT_EQ(e.series[0].values, (std::vector<double>{1, 3}));
    EXPECT_TRUE(e.series[0].stats);
    EXPECT_FALSE(e.series[1].stats);
    EXPECT_EQ(e.xName, "");
    EXPECT_TRUE(extract(nullptr).series.empty());
}

// The X column is found by its flag, not its position, and the series are the unflagged columns in
// order.
TEST(Extract, XyTablePairsRowsAndSortsStably) {
    Table t;
    t.xyLayout = true;
    // Rows pair by index: (3,5), (1,6), (NaN,7) is dropped, (1,8), and (0.5, —) is dropped because
    // y1 has only four values. A stable sort by x then gives (1,6), (1,8), (3,5).
    t.columns = {{"y1", false, {5, 6, 7, 8}}, {"dose", true, {3, 1, kNaN, 1, 0.5}}, {"y2", false, {1, 2}}};
    const Extraction e = extract(&t);
    EXPECT_TRUE(e.xy);
    EXPECT_EQ(e.xName, "dose");
    ASSERT_EQ(e.series.size(), 2u);
    EXPECT_EQ(e.series[0].name, "y1");
    const auto& p = e.series[0].points;  // row 2 has no x; row 4 has no y
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].x, 1);
    EXPECT_EQ(p[0].y, 6);
    EXPECT_EQ(p[1].x, 1);
    EXPECT_EQ(p[1].y, 8);  // equal x keep row order
    EXPECT_EQ(p[2].x, 3);
    EXPECT_EQ(e.series[1].points.size(), 2u);

    // When every column is flagged as X, the first one is the X column and all columns after it
    // become series.
    Table onlyX;
    onlyX.xyLayout = true;
    onlyX.columns = {{"x", true, {1}}, {"y", true, {2}}};
    const Extraction fallback = extract(&onlyX);  // no unflagged column: all after the first
    ASSERT_EQ(fallback.series.size(), 1u);
    EXPECT_EQ(fallback.series[0].name, "y");
}

// ---- layout and scales ------------------------------------------------------------------

std::vector<Series> named(std::vector<std::string> names) {
    // Series with names and nothing else are enough here, because the layout reads only the names.
    std::vector<Series> out;
    for (auto& n : names) out.push_back({n, {}, std::nullopt, {}});
    return out;
}

// With a title the top margin grows from 30 to 58. With no legend the margins are 30 on the right,
// 66 at the bottom and 78 on the left. That leaves an area of 760 − 78 − 30 = 652 by 520 − 58 − 66
// = 396.
TEST(Layout, MarginsAndDrawingArea) {
    Graph titled;
    titled.title = "T";
    titled.showLegend = false;
    const Layout a = computeLayout(titled, true, named({"a", "b", "c", "d"}));
    EXPECT_EQ(a.top, 58);
    EXPECT_EQ(a.right, 30);
    EXPECT_EQ(a.bottom, 66);
    EXPECT_EQ(a.left, 78);
    EXPECT_EQ(a.areaWidth, 652);
    EXPECT_EQ(a.areaHeight, 396);

    Graph plainGraph;
    // The legend defaults to on: a column chart of two series widens the right margin to 162 for
    // it.
    const Layout legend = computeLayout(plainGraph, true, named({"a", "b"}));
    EXPECT_TRUE(legend.legend);
    EXPECT_EQ(legend.right, 162);
    EXPECT_EQ(legend.top, 30);
    plainGraph.showLegend = true;
    // Here one XY series gets no legend even though showLegend is set, so the right margin stays
    // at 30.
    const Layout single = computeLayout(plainGraph, false, named({"a"}));
    EXPECT_FALSE(single.legend);
    EXPECT_EQ(single.right, 30);

    // A width of 0 or a negative height falls back to the 760 × 520 canvas.
    Graph sized;
    sized.width = 0;
    sized.height = -5;
    const Layout defaults = computeLayout(sized, true, {});
    EXPECT_EQ(defaults.width, 760);
    EXPECT_EQ(defaults.height, 520);
}

// Under −30° the longest name, "顺铂 + siFBXO16", needs a deeper bottom margin than the default 66.
// The value is pinned to full precision.
TEST(Layout, RotatedLabelsWidenTheBottomMargin) {
    Graph g;
    g.xLabelRotate = -30;
    const Layout rotated = computeLayout(g, true, named({"对照", "顺铂", "顺铂 + siFBXO16"}));
    EXPECT_EQ(plain(rotated.bottom), "107.40929214352103");
    EXPECT_EQ(rotated.rotation, -30);

    const Layout xy = computeLayout(g, false, named({"对照", "顺铂 + siFBXO16"}));  // XY: never rotated
    EXPECT_EQ(xy.rotation, 0);
    EXPECT_EQ(xy.bottom, 66);

    g.xLabelRotate = -30;
    EXPECT_EQ(computeLayout(g, true, named({"a"})).bottom, 66);  // short names keep 66

    g.xLabelRotate = kNaN;  // a rotation text that is not a number
    EXPECT_EQ(computeLayout(g, true, named({"顺铂 + siFBXO16"})).rotation, 0);
}

// The pinned centres are evenly spaced 153.8 apart, and the first lies 95.3 right of the area's
// left edge at 78. The group labels in TitlesAndLabelsOfTheWorkedLayout use the same centres.
TEST(Scales, GroupCentresAndBand) {
    Graph g;
    g.title = "T";
    g.showLegend = false;
    const auto series = named({"a", "b", "c", "d"});
    const Layout layout = computeLayout(g, true, series);
    const Frame frame(layout, xAxis(true, false, series), yAxis(g, true, series));
    const char* centres[] = {"173.3", "327.1", "480.9", "634.7"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(fixed(frame.x(i), 1), centres[i]);
    EXPECT_EQ(fixed(frame.band(), 1), "98.4");
}

// "sd" gives the SD and "ci" gives 1.96 × SEM = 0.98. "none" gives 0, while "", "sem" and any
// unknown kind give the SEM.
TEST(Scales, ErrorHalfWidthByKind) {
    GroupStats s;
    s.sd = 2;
    s.sem = 0.5;
    const struct { const char* kind; double e; } cases[] = {
        {"sd", 2}, {"sem", 0.5}, {"", 0.5}, {"ci", 0.98}, {"none", 0}, {"other", 0.5},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(errorHalfWidth(s, c.kind), c.e) << c.kind;
}

std::vector<std::string> yLabels(const Graph& g, const Table& t) {
    const std::string svg = render(g, &t).svg;
    return textsWithFill(svg, themeFor(g.theme).sub);
}

TEST(Scales, YRangeRules) {
    // The transfection fixture (table 0) fits its data and SEM bars under ticks 0 to 80 in steps
    // of 20.
    const Table transfection = tableFromJson(readJson(kFixtureDir + "/demo_graphs.json")["tables"][0]);
    Graph g;
    g.showLegend = false;
    const YAxis axis = yAxis(g, true, extract(&transfection).series);
    EXPECT_EQ(axis.ticks.values, (std::vector<double>{0, 20, 40, 60, 80}));
    EXPECT_EQ(axis.min, 0);
    EXPECT_EQ(axis.max, 80);

    // A fixed yMax of 95 is widened out to the tick that encloses it, 100.
    Graph fixedMax;
    fixedMax.yMax = 95;
    const YAxis widened = yAxis(fixedMax, true, extract(&transfection).series);
    EXPECT_EQ(widened.max, 100);  // fixed bounds widen to the enclosing ticks

    Graph marks = fixedMax;
    marks.signif = {{0, 1, ""}};
    EXPECT_EQ(yAxis(marks, true, extract(&transfection).series).max, 100);  // no headroom with a fixed yMax
    // Headroom for marks is added once, whatever the marks name: 10.8 grows to 12.528,
    // which takes steps of 5.
    const Table ten = columnTable({{"A", {10, 10}}});
    // Without marks the padded top 10.8 takes ticks up to 12. Marks multiply it by 1.16 to 12.528,
    // which needs steps of 5 and ends at 15. The three marks, including an out-of-range one and a
    // same-group one, still add headroom only once.
    Graph noMarks;
    EXPECT_EQ(yAxis(noMarks, true, extract(&ten).series).max, 12);
    Graph manyMarks;
    manyMarks.signif = {{0, 9, ""}, {0, 0, ""}, {1, 2, ""}};
    EXPECT_EQ(yAxis(manyMarks, true, extract(&ten).series).max, 15);
}

TEST(Scales, CiErrorBarsSpanTheirRange) {
    // Mean 13, SD √(20/3) ≈ 2.58 and SEM ≈ 1.29. The CI half-width is therefore ≈ 2.53, the widest
    // of the kinds except SD.
    const Table t = columnTable({{"A", {10, 12, 14, 16}}});
    const auto s = *groupStats(t.columns[0].values);
    for (const char* kind : {"ci", "sd", "sem", "none"}) {
        Graph g;
        g.errorBars = kind;
        const YAxis axis = yAxis(g, true, extract(&t).series);
        const double e = errorHalfWidth(s, kind);
        EXPECT_LE(axis.min, s.mean - e) << kind;
        EXPECT_GE(axis.max, s.mean + e) << kind;

        // Each drawn error bar is one group stroked in the theme's ink, so a single group gives
        // one bar, and "none" gives none.
        const std::string svg = render(g, &t).svg;
        const auto bars = select(svg, "g", {{"stroke", themeFor("").ink}});
        EXPECT_EQ(bars.size(), std::string(kind) == "none" ? 0u : 1u) << kind;
        if (std::string(kind) == "ci") {
            EXPECT_NEAR(e, 1.96 * s.sem, 1e-12);
            // The frame is rebuilt from the same layout and axes the renderer uses, so frame.y
            // maps values to the exact pixel rows it printed with one decimal.
            const Frame frame(computeLayout(g, true, extract(&t).series), xAxis(true, false, extract(&t).series), axis);
            const auto lines = select(svg, "line");
            bool found = false;
            // The vertical bar is the line with exactly four attributes. Its y1 is the upper end,
            // mean + e, which is the smaller SVG y.
            for (const auto& l : lines)
                if (l.attrs.size() == 4 && l.attrs.at("y1") == fixed(frame.y(s.mean + e), 1) &&
                    l.attrs.at("y2") == fixed(frame.y(s.mean - e), 1))
                    found = true;
            EXPECT_TRUE(found) << "vertical of the ±1.96 × SEM bar";
        }
    }
}

TEST(Scales, DoseDecades) {
    const json fixture = readJson(kFixtureDir + "/demo_graphs.json");
    // The dose fixture is table 1. Its positive doses span the decades from 10^−1 to 10^3, and
    // each decade is labelled through tickLabel.
    const Table dose = tableFromJson(fixture["tables"][1]);
    const XAxis axis = xAxis(false, true, extract(&dose).series);
    EXPECT_EQ(axis.min, -1);
    EXPECT_EQ(axis.max, 3);
    EXPECT_EQ(axis.labels, (std::vector<std::string>{"0.1", "1", "10", "100", "1000"}));

    // Because log10Of(1000) floors to 2, a range starting at 1000 opens one decade lower.
    Table thousand = xyTable({1000, 5000}, {{"y", {1, 2}}});
    EXPECT_EQ(xAxis(false, true, extract(&thousand).series).min, 2);  // log10(1000) floors to 2

    // A wide range shows the label forms side by side: an exponent below 0.001, plain numbers,
    // then k and M.
    Table wide = xyTable({0.0001, 1e6}, {{"y", {1, 2}}});
    EXPECT_EQ(xAxis(false, true, extract(&wide).series).labels,
              (std::vector<std::string>{"1e" + kMinus + "4", "0.001", "0.01", "0.1", "1", "10", "100", "1000",
                                        "10k", "100k", "1M"}));
}

TEST(Scales, LogAxisWithoutAUsableRange) {
    // No x above 0: the one decade 1 to 10. One x of 1 or below: from its own
    // decade to the decade of x + 1.
    const struct { std::vector<double> xs; double min, max; } cases[] = {
        {{}, 0, 1},
        {{-5, 0}, 0, 1},
        {{0.5}, -1, 1},
        {{1, 1}, 0, 1},
        {{0.001}, -3, 1},
        {{5}, 0, 1},
        {{-1, 30}, 1, 2},
    };
    for (const auto& c : cases) {
        Table t = xyTable(c.xs, {{"y", std::vector<double>(c.xs.size(), 1)}});
        const XAxis axis = xAxis(false, true, extract(&t).series);
        EXPECT_EQ(axis.min, c.min) << c.xs.size();
        EXPECT_EQ(axis.max, c.max) << c.xs.size();
        EXPECT_EQ(axis.ticks.size(), static_cast<std::size_t>(c.max - c.min + 1));
    }
}

// ---- marks -------------------------------------------------------------------------------

TEST(Marks, BoxWhiskersStopInsideTheFences) {
    // In A = {1, 2, 3, 4, 100}, q1 = 2 and q3 = 4, so the IQR is 2 and the upper fence is 4 + 3 =
    // 7. The high whisker stops at 4, and 100 is drawn as an outlier.
    Graph g;
    g.type = "box";
    g.showLegend = false;
    const Table t = columnTable({{"A", {1, 2, 3, 4, 100}}, {"B", {5, 6, 7}}});
    const std::string svg = render(g, &t).svg;
    const auto series = extract(&t).series;
    const Frame frame(computeLayout(g, true, series), xAxis(true, false, series), yAxis(g, true, series));
    const std::string colour = themeFor("").palette[0];

    // Only group A is drawn in palette colour 0. Its four lines in 1.3 width are the low whisker,
    // the high whisker, then the two caps.
    const auto whiskers = select(svg, "line", {{"stroke", colour}, {"stroke-width", "1.3"}});
    ASSERT_EQ(whiskers.size(), 4u);
    EXPECT_EQ(whiskers[0].attrs.at("y1"), fixed(frame.y(1), 1));  // low
    EXPECT_EQ(whiskers[0].attrs.at("y2"), fixed(frame.y(2), 1));  // q1
    EXPECT_EQ(whiskers[1].attrs.at("y1"), fixed(frame.y(4), 1));  // q3
    EXPECT_EQ(whiskers[1].attrs.at("y2"), fixed(frame.y(4), 1));  // high: 100 is beyond q3 + 1.5 IQR
    EXPECT_EQ(whiskers[3].attrs.at("y1"), fixed(frame.y(4), 1));  // upper cap at the whisker end
    // Outliers are hollow circles (white fill) outlined in the group's colour, at the outlier's
    // own value.
    const auto outliers = select(svg, "circle", {{"fill", "#fff"}});
    ASSERT_EQ(outliers.size(), 1u);
    EXPECT_EQ(outliers[0].attrs.at("cy"), fixed(frame.y(100), 1));
    EXPECT_EQ(outliers[0].attrs.at("stroke"), colour);
    EXPECT_TRUE(select(svg, "circle", {{"r", "2.4"}}).empty());  // box dots only when asked

    // With points on, every value is drawn as a dot, the outlier included: 5 + 3 = 8.
    g.showPoints = true;
    EXPECT_EQ(select(render(g, &t).svg, "circle", {{"r", "2.4"}}).size(), 8u);
}

TEST(Marks, BarsStartAtZeroAndNegativeMeansHaveNoHeight) {
    Graph g;
    g.type = "bar";
    g.showLegend = false;
    // Bars grow from zero. A negative mean is clamped to a bar of height 0 rather than drawn
    // downwards.
    const Table t = columnTable({{"up", {4, 6}}, {"down", {-4, -6}}});
    const std::string svg = render(g, &t).svg;
    const auto bars = select(svg, "rect", {{"rx", "2"}});
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_GT(bars[0].num("height"), 0);
    EXPECT_EQ(bars[1].attrs.at("height"), "0.0");
    EXPECT_EQ(bars[0].attrs.at("opacity"), "0.82");

    // A hollow bar keeps its shape but is filled white, with a thicker outline.
    g.barStyle = "hollow";
    const auto hollow = select(render(g, &t).svg, "rect", {{"rx", "2"}});
    EXPECT_EQ(hollow[0].attrs.at("fill"), "#ffffff");
    EXPECT_EQ(hollow[0].attrs.at("stroke-width"), "1.8");
}

TEST(Marks, DotsFollowTheJitterAndTheSwitch) {
    const Table t = columnTable({{"A", {1, 2, 3}}});
    Graph g;
    // A jitter of 0 puts every dot on the group centre. With no jitter set, the renderer spreads
    // the dots by its default.
    g.jitter = 0;
    const auto centred = select(render(g, &t).svg, "circle");
    ASSERT_EQ(centred.size(), 3u);
    for (const auto& c : centred) EXPECT_EQ(c.attrs.at("cx"), centred[0].attrs.at("cx"));
    g.jitter.reset();
    const auto spread = select(render(g, &t).svg, "circle");
    EXPECT_NE(spread[0].attrs.at("cx"), spread[1].attrs.at("cx"));
    g.showPoints = false;
    EXPECT_TRUE(select(render(g, &t).svg, "circle").empty());
}

TEST(Marks, SignificanceMarksSkipBadIndexes) {
    const Table t = columnTable({{"A", {1, 2}}, {"B", {3, 4}}, {"C", {5, 6}}, {"D", {7, 8}}});
    // A mark is drawn only when both indexes are whole numbers naming existing groups. 5 is past
    // the four groups, and −1, NaN and 1.5 are rejected. A mark between a group and itself, (2,2),
    // is still drawn.
    const struct { std::vector<SignifMark> marks; std::size_t drawn; } cases[] = {
        {{{0, 3, "**"}}, 1},
        {{{0, 5, "*"}}, 0},
        {{{-1, 2, "*"}}, 0},
        {{{kNaN, 1, "*"}}, 0},
        {{{1.5, 2, "*"}}, 0},
        {{{4, 0, "*"}, {1, 2, ""}, {2, 2, "ns"}}, 2},
    };
    for (const char* style : {"bracket", "dots"}) {
        for (const auto& c : cases) {
            Graph g;
            g.signifStyle = style;
            g.signif = c.marks;
            const std::string svg = render(g, &t).svg;
            // Each drawn mark leaves one label in the mark colour #2a2530. The bracket style adds
            // one stroked group per mark, and the dots style adds none.
            EXPECT_EQ(select(svg, "text", {{"fill", "#2a2530"}}).size(), c.drawn) << style;
            EXPECT_EQ(select(svg, "g", {{"stroke", "#2a2530"}}).size(), std::string(style) == "dots" ? 0 : c.drawn);
            expectNoNonFinite(svg);
        }
    }
}

TEST(Marks, BracketShapeAndDotsPlacement) {
    // Each group has two values one SD of √2 apart, so its SEM is 1: A's top is 2 + 1 and B's is
    // 11 + 1. The bracket's bar sits 12 px above the higher of the two tops.
    const Table t = columnTable({{"A", {1, 3}}, {"B", {10, 12}}});
    Graph g;
    g.showLegend = false;
    g.signif = {{0, 1, ""}};
    const auto series = extract(&t).series;
    const Frame frame(computeLayout(g, true, series), xAxis(true, false, series), yAxis(g, true, series));
    const double top = std::min(frame.y(2 + 1), frame.y(11 + 1));  // mean + SEM of each group
    const double xa = frame.x(0), xb = frame.x(1), yb = top - 12;

    const std::string bracket = render(g, &t).svg;
    const auto path = select(bracket, "path");
    ASSERT_EQ(path.size(), 1u);
    // The path goes down 5 px, across, and down 5 px: left leg, bar, right leg.
    EXPECT_EQ(path[0].attrs.at("d"), "M" + fixed(xa, 1) + " " + fixed(yb + 5, 1) + " L" + fixed(xa, 1) + " " +
                                         fixed(yb, 1) + " L" + fixed(xb, 1) + " " + fixed(yb, 1) + " L" +
                                         fixed(xb, 1) + " " + fixed(yb + 5, 1));
    const auto label = select(bracket, "text", {{"fill", "#2a2530"}});
    // An empty label is drawn as "*", 3 px above the bar and centred between the groups.
    EXPECT_EQ(label[0].text, "*");
    EXPECT_EQ(label[0].attrs.at("y"), fixed(yb - 3, 1));
    EXPECT_EQ(label[0].attrs.at("x"), fixed((xa + xb) / 2, 1));

    // In the dots style the label stands over the second group, 9 px above the highest top, at
    // font size 12.5.
    g.signifStyle = "dots";
    const auto dots = select(render(g, &t).svg, "text", {{"fill", "#2a2530"}});
    EXPECT_EQ(dots[0].attrs.at("x"), fixed(xb, 1));
    EXPECT_EQ(dots[0].attrs.at("y"), fixed(top - 9, 1));
    EXPECT_EQ(dots[0].attrs.at("font-size"), "12.5");
}

// ---- stacked significance brackets ---------------------------------------------------

struct Segment {
    // An axis-parallel line between two points, in SVG pixels.
    double x1, y1, x2, y2;
};

// The three segments of each bracket's path "M x y L x y L x y L x y".
std::vector<std::vector<Segment>> bracketSegments(const std::string& svg) {
    // The M and L letters are blanked so the stream reads the 8 numbers as four points, giving
    // three segments. Segment [1] is the horizontal bar.
    std::vector<std::vector<Segment>> brackets;
    for (const auto& path : select(svg, "path")) {
        std::vector<double> v;
        std::string d = path.attrs.at("d");
        for (char& c : d)
            if (c == 'M' || c == 'L') c = ' ';
        std::istringstream in(d);
        for (double n; in >> n;) v.push_back(n);
        EXPECT_EQ(v.size(), 8u);
        std::vector<Segment> segments;
        for (std::size_t i = 0; i + 3 < v.size(); i += 2) segments.push_back({v[i], v[i + 1], v[i + 2], v[i + 3]});
        brackets.push_back(segments);
    }
    return brackets;
}

// Axis-parallel segments that share any point (a gap under 1 px counts).
bool segmentsMeet(const Segment& p, const Segment& q) {
    // The bounding boxes are compared on each axis with a 1 px allowance. For example, bars at y =
    // 100 and y = 100.8 meet, and bars at 100 and 101.5 do not.
    const double pxl = std::min(p.x1, p.x2), pxh = std::max(p.x1, p.x2);
    const double pyl = std::min(p.y1, p.y2), pyh = std::max(p.y1, p.y2);
    const double qxl = std::min(q.x1, q.x2), qxh = std::max(q.x1, q.x2);
    const double qyl = std::min(q.y1, q.y2), qyh = std::max(q.y1, q.y2);
    return pxl <= qxh + 1 && qxl <= pxh + 1 && pyl <= qyh + 1 && qyl <= pyh + 1;
}

TEST(Marks, StackedBracketsNeverMeetEachOtherOrTheGroups) {
    // A to D have means 12, 34, 21 and 45.3, so the bars rise unevenly and brackets must clear
    // different heights.
    const Table t = columnTable({{"A", {10, 12, 14}}, {"B", {30, 34, 38}}, {"C", {18, 20, 25}}, {"D", {40, 44, 52}}});
    const struct {
        const char* name;
        std::vector<SignifMark> marks;
        std::size_t levels;
    } cases[] = {
        {"overlapping", {{0, 2, "*"}, {1, 3, "**"}}, 2},
        {"nested", {{0, 3, "***"}, {1, 2, "ns"}}, 2},
        {"sharing a group", {{0, 1, "*"}, {1, 2, "*"}}, 2},
        {"disjoint", {{0, 1, "*"}, {2, 3, "**"}}, 1},
        {"six over four", {{0, 1, "*"}, {0, 2, "**"}, {0, 3, "***"}, {1, 2, "ns"}, {1, 3, "*"}, {2, 3, "**"}}, 5},
        {"reversed pair", {{3, 0, "*"}, {2, 1, "*"}}, 2},
    };
    for (const char* type : {"bar", "columnScatter"}) {
        for (const auto& c : cases) {
            Graph g;
            g.type = type;
            g.errorBars = "sd";
            g.signif = c.marks;
            const std::string svg = render(g, &t).svg;
            const std::string what = std::string(type) + " " + c.name;
            const auto brackets = bracketSegments(svg);
            ASSERT_EQ(brackets.size(), c.marks.size()) << what;
            // The level count is the number of stacked rows. Overlapping, nested and shared-group
            // pairs need 2, disjoint pairs fit one row, and all six pairs over four groups need 5.
            EXPECT_EQ(static_cast<std::size_t>(bracketLevels(g, 4)), c.levels) << what;
            expectWellFormed(svg, "brackets");

            for (std::size_t i = 0; i < brackets.size(); ++i)
                for (std::size_t j = i + 1; j < brackets.size(); ++j)
                    for (const Segment& p : brackets[i])
                        for (const Segment& q : brackets[j])
                            EXPECT_FALSE(segmentsMeet(p, q)) << what << ": brackets " << i << " and " << j;

            // Bars and error bars (lines without a stroke of their own) stay below every bracket over them.
            std::vector<Segment> bodies;
            // Error-bar lines take their stroke from their group and carry none of their own. This
            // is how they are told apart from the axes and ticks.
            for (const auto& line : select(svg, "line"))
                if (!line.attrs.count("stroke")) bodies.push_back({line.num("x1"), line.num("y1"), line.num("x2"), line.num("y2")});
            for (const auto& bar : select(svg, "rect", {{"rx", "2"}}))
                bodies.push_back({bar.num("x"), bar.num("y"), bar.num("x") + bar.num("width"), bar.num("y") + bar.num("height")});
            ASSERT_FALSE(bodies.empty());
            for (const auto& bracket : brackets)
                for (const Segment& s : bracket)
                    for (const Segment& body : bodies) EXPECT_FALSE(segmentsMeet(s, body)) << what;

            // Each label stands on its own bracket, clear of the brackets above it, inside the canvas.
            const auto labels = select(svg, "text", {{"fill", "#2a2530"}});
            ASSERT_EQ(labels.size(), brackets.size());
            for (std::size_t i = 0; i < labels.size(); ++i) {
                // Each label sits 3 px above its own bar, and its top (taken as 12 px up) must
                // stay inside the canvas.
                const double y = labels[i].num("y"), x = labels[i].num("x");
                EXPECT_DOUBLE_EQ(y, brackets[i][1].y1 - 3) << what;
                EXPECT_GT(y - 12, 0) << what;
                // A 16 × 10 box over the label text, centred on x, must not touch any other
                // bracket.
                const Segment box{x - 8, y - 10, x + 8, y};
                for (std::size_t j = 0; j < brackets.size(); ++j)
                    for (const Segment& s : brackets[j])
                        if (j != i) EXPECT_FALSE(segmentsMeet(box, s)) << what << ": label " << i << " on bracket " << j;
            }
        }
    }
}

TEST(Marks, UnstackedBracketsDrawAsEachAloneAndHeadroomGrowsWithLevels) {
    // Two disjoint marks need no stacking, so each one's path must be the same as when it is drawn
    // alone.
    const Table t = columnTable({{"A", {10, 12, 14}}, {"B", {30, 34, 38}}, {"C", {18, 20, 25}}, {"D", {40, 44, 52}}});
    Graph both;
    both.type = "bar";
    both.height = 300;
    both.signif = {{0, 1, "*"}, {2, 3, "**"}};
    const std::string svg = render(both, &t).svg;
    for (const SignifMark& mark : both.signif) {
        Graph alone = both;
        alone.signif = {mark};
        const auto path = select(render(alone, &t).svg, "path");
        ASSERT_EQ(path.size(), 1u);
        bool found = false;
        for (const auto& p : select(svg, "path")) found = found || p.attrs.at("d") == path[0].attrs.at("d");
        EXPECT_TRUE(found) << path[0].attrs.at("d");
    }

    // The Y axis reaches higher as the levels pile up, unless its top is fixed.
    auto axisTop = [&](const Graph& g) {
        const auto series = extract(&t).series;
        // Passing the layout's area height lets yAxis size the headroom for the stacked levels.
        return yAxis(g, true, series, computeLayout(g, true, series).areaHeight).max;
    };
    Graph six = both;
    six.signif = {{0, 1, "*"}, {0, 2, "**"}, {0, 3, "***"}, {1, 2, "ns"}, {1, 3, "*"}, {2, 3, "**"}};
    EXPECT_GT(axisTop(six), axisTop(both));
    // A fixed top is kept exactly, however many levels there are.
    six.yMax = 60;
    EXPECT_EQ(axisTop(six), 60);

    // Dots over one group stand one above the other.
    Graph dots;
    dots.signifStyle = "dots";
    // Both marks name group 3, so their labels share its x and stack, the first one kDotsGap
    // lower.
    dots.signif = {{0, 3, "*"}, {1, 3, "#"}};
    const auto labels = select(render(dots, &t).svg, "text", {{"fill", "#2a2530"}});
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].attrs.at("x"), labels[1].attrs.at("x"));
    EXPECT_DOUBLE_EQ(labels[0].num("y") - labels[1].num("y"), kDotsGap);
}

// ---- long texts make room instead of running off the canvas ---------------------------

TEST(Layout, LongTextsStayInsideTheCanvas) {
    // Latin, CJK and mixed texts are each used as title, both axis titles and group names. This is
    // done at three rotations and again for a dose chart.
    const std::string latin = "Phospho-ERK1/2 (Thr202/Tyr204) Wmax sum!";           // 40 characters
    const std::string cjk = "磷酸化细胞外信号调节激酶蛋白表达水平相对于对照组的倍数变化值以及标准误差范围说明文字";  // 40
    const std::string mixed = "p-ERK1/2 相对表达量 (Thr202/Tyr204) 归一化至 GAPDH 后";
    const std::string texts[] = {latin, cjk, mixed};
    for (int k = 0; k < 3; ++k) {
        const std::string& text = texts[k];
        const std::string tag = std::to_string(k);
        const Table columns = columnTable({{text, {1, 2, 3}}, {"B", {2, 3, 4}}, {text + "2", {3, 4, 5}}});
        for (double rotate : {0.0, -30.0, -60.0}) {
            Graph g;
            g.title = text;
            g.xTitle = text;
            g.yTitle = text;
            g.xLabelRotate = rotate;
            const std::string svg = render(g, &columns).svg;
            // The tag names each case in a failure message, for example long_column_1_60.
            expectNoInkOnEdge(svg, "long_column_" + tag + "_" + std::to_string(static_cast<int>(-rotate)));
            expectNoNonFinite(svg);
        }
        const Table xy = xyTable({0.001, 0.01, 0.1, 1, 10, 100000}, {{text, {1, 2, 3, 4, 5, 6}}, {text, {2, 3, 4, 5, 6, 9}}});
        Graph dose;
        dose.type = "dose";
        dose.title = text;
        dose.yTitle = text;
        expectNoInkOnEdge(render(dose, &xy).svg, "long_dose_" + tag);
    }

    // A chart whose texts fit keeps the margins it always had.
    const Table plain = columnTable({{"A", {1}}, {"B", {2}}});
    Graph g;
    const RenderResult fits = render(g, &plain);
    // Texts that fit keep the usual legend: its swatch x is 760 − 162 + 18 = 616.
    EXPECT_EQ(select(fits.svg, "rect", {{"width", "10"}})[0].attrs.at("x"), "616");  // 760 − 162 + 18
    // A long legend name widens the legend column, so the drawing area narrows.
    const Table wide = columnTable({{"A", {1}}, {"一二三四五六七八九十一二三四五六", {2}}});
    EXPECT_LT(std::stod(select(render(g, &wide).svg, "rect", {{"width", "10"}})[0].attrs.at("x")), 616);
}

TEST(Marks, LabelsAreCutAndEscaped) {
    // The first group label is cut to 7 UTF-16 units, "<b>&\"'l", before it is escaped, so the
    // escapes cannot be cut in half.
    Table t = columnTable({{"<b>&\"'long name", {1}}, {"B", {2}}});
    Graph g;
    const std::string svg = render(g, &t).svg;
    // The output escapes <, > and & and the double quote, but leaves the apostrophe as it is.
    EXPECT_NE(svg.find(">&lt;b&gt;&amp;&quot;'l\u2026</text>"), std::string::npos);   // 7 units
    EXPECT_NE(svg.find(">&lt;b&gt;&amp;&quot;'long name</text>"), std::string::npos);  // legend: 16 units
    // Rotated group labels are drawn whole.
    g.xLabelRotate = -45;
    g.showLegend = false;
    EXPECT_NE(render(g, &t).svg.find(">&lt;b&gt;&amp;&quot;'long name</text>"), std::string::npos);  // rotated: whole

    Graph titled;
    // The string is split into two literals so that \xff does not swallow the "b". The control
    // byte and the invalid byte are both replaced by U+FFFD.
    titled.title = "a\x01" "b\xff";
    titled.yTitle = "<y>";
    const std::string repaired = render(titled, &t).svg;
    EXPECT_NE(repaired.find(">a\uFFFDb\uFFFD</text>"), std::string::npos);
    EXPECT_NE(repaired.find(">&lt;y&gt;</text>"), std::string::npos);
    expectWellFormed(repaired, "escaped");
}

TEST(Marks, XySeriesLinesAndFits) {
    const json fixture = readJson(kFixtureDir + "/demo_graphs.json");
    // Table 5 of the fixture has two series of six points: with connect set, there is one line per
    // series and 12 dots.
    const Table scratch = tableFromJson(fixture["tables"][5]);
    Graph g;
    g.connect = true;
    const RenderResult lines = render(g, &scratch);
    EXPECT_EQ(select(lines.svg, "path").size(), 2u);
    EXPECT_EQ(select(lines.svg, "circle", {{"r", "3.2"}}).size(), 12u);
    EXPECT_FALSE(lines.fit);
    EXPECT_EQ(lines.fitType, "");

    const Table dose = tableFromJson(fixture["tables"][1]);
    Graph doseGraph;
    // A dose chart without a fit name fits the four-parameter logistic. It draws it with 160
    // segments, a dashed EC50 marker and a label formatted by stats::fmt.
    doseGraph.type = "dose";  // fit "none" means the logistic
    const RenderResult logistic = render(doseGraph, &dose);
    EXPECT_EQ(logistic.fitType, "fourpl");
    ASSERT_TRUE(logistic.fit);
    const auto& fourPL = std::get<stats::FourPL>(*logistic.fit);
    const auto curve = select(logistic.svg, "path", {{"stroke-width", "2.2"}});
    ASSERT_EQ(curve.size(), 1u);
    EXPECT_EQ(std::count(curve[0].attrs.at("d").begin(), curve[0].attrs.at("d").end(), 'L'), 160);
    const auto marker = select(logistic.svg, "line", {{"stroke-dasharray", "4 4"}});
    ASSERT_EQ(marker.size(), 1u);
    const auto ec50 = select(logistic.svg, "text", {{"font-size", "10.5"}});
    ASSERT_EQ(ec50.size(), 1u);
    EXPECT_EQ(ec50[0].text, "EC50 = " + stats::fmt(fourPL.ec50));

    Graph expGraph;
    expGraph.fit = "exp";
    // An exponential fit draws 80 segments, and a correlation chart's line has a single segment
    // between two ends.
    const Table decay = xyTable({0, 1, 2, 3, 4, 5}, {{"y", {100, 60, 37, 22, 14, 8}}});
    const RenderResult exp = render(expGraph, &decay);
    EXPECT_EQ(exp.fitType, "exp");
    ASSERT_TRUE(exp.fit);
    const auto expCurve = select(exp.svg, "path", {{"stroke-width", "2.2"}});
    ASSERT_EQ(expCurve.size(), 1u);
    EXPECT_EQ(std::count(expCurve[0].attrs.at("d").begin(), expCurve[0].attrs.at("d").end(), 'L'), 80);

    Graph corr;
    corr.type = "corr";
    const RenderResult line = render(corr, &decay);
    EXPECT_EQ(line.fitType, "linear");
    const auto regression = select(line.svg, "path", {{"stroke-width", "2.2"}});
    ASSERT_EQ(regression.size(), 1u);
    EXPECT_EQ(std::count(regression[0].attrs.at("d").begin(), regression[0].attrs.at("d").end(), 'L'), 1);

    // A fit that fails its own preconditions draws nothing but is reported as attempted.
    const Table few = xyTable({1, 2, 3}, {{"y", {1, 2, 3}}});
    const RenderResult failed = render(doseGraph, &few);
    EXPECT_EQ(failed.fitType, "fourpl");
    EXPECT_FALSE(failed.fit);
    EXPECT_TRUE(select(failed.svg, "path").empty());
    const Table two = xyTable({1, 2}, {{"y", {1, 2}}});
    EXPECT_EQ(render(doseGraph, &two).fitType, "");  // fewer than three points: no fit runs
}

TEST(Marks, DoseChartsOfReplicatesFitTheMeansAndCarryTheirAnalysis) {
    const std::vector<double> xs = {0.1, 1, 10, 100, 1000, 3000};
    // The per-dose means of the three replicates are 3, 12, 43, 83, 97 and 98. These are exactly
    // meanTable, so both fits must give the same EC50.
    const Table reps = xyTable(xs, {{"Rep 1", {2, 10, 40, 80, 95, 97}},
                                    {"Rep 2", {4, 14, 46, 86, 99, 99}},
                                    {"Rep 3", {3, 12, 43, 83, 97, 98}}});
    Graph dose;
    dose.type = "dose";
    const RenderResult r = render(dose, &reps);
    // One mean per dose: six points, six error bars, no legend of replicates.
    EXPECT_EQ(select(r.svg, "circle").size(), 6u);
    EXPECT_EQ(select(r.svg, "g").size(), 6u);
    EXPECT_TRUE(select(r.svg, "rect", {{"width", "10"}}).empty());
    ASSERT_TRUE(r.fit);
    const Table meanTable = xyTable(xs, {{"mean", {3, 12, 43, 83, 97, 98}}});
    const RenderResult single = render(dose, &meanTable);
    ASSERT_TRUE(single.fit);
    EXPECT_NEAR(std::get<stats::FourPL>(*r.fit).ec50, std::get<stats::FourPL>(*single.fit).ec50, 1e-9);
    // SD bars are longer than SEM bars.
    auto barLength = [](const std::string& svg) {
        const auto lines = select(svg, "line");
        for (const auto& l : lines)
            if (!l.attrs.count("stroke") && l.attrs.at("x1") == l.attrs.at("x2")) return l.num("y2") - l.num("y1");
        return 0.0;
    };
    Graph sd = dose;
    sd.errorBars = "sd";
    EXPECT_GT(barLength(render(sd, &reps).svg), barLength(r.svg));

    // A cleared log box draws the dose axis linear; absent keeps it logarithmic.
    Graph linear = dose;
    // The label 3000 is a tick on a linear axis but not one of the log decades.
    linear.linearX = true;
    EXPECT_EQ(select(render(linear, &reps).svg, "text", {{"font-size", "11.5"}}).back().text,
              select(render(linear, &meanTable).svg, "text", {{"font-size", "11.5"}}).back().text);
    EXPECT_NE(render(linear, &meanTable).svg.find(">3000<"), std::string::npos);
    EXPECT_EQ(render(dose, &meanTable).svg.find(">3000<"), std::string::npos);

    // A regression graph carries its equation.
    const Table line = xyTable({1, 2, 3, 4, 5}, {{"y", {1, 3, 5, 7, 9.5}}});
    Graph corr;
    corr.type = "corr";
    // The equation and R² appear only when showEquation is set, and they start with the slope in
    // stats::fmt form.
    EXPECT_EQ(render(corr, &line).svg.find("R\u00b2"), std::string::npos);
    corr.showEquation = true;
    const RenderResult eq = render(corr, &line);
    const auto& fit = std::get<stats::Linear>(*eq.fit);
    const auto equation = select(eq.svg, "text", {{"font-size", "11.5"}, {"fill", themeFor("").palette[0]}});
    ASSERT_EQ(equation.size(), 1u);
    EXPECT_EQ(equation[0].text.rfind("y = " + stats::fmt(fit.slope) + "x", 0), 0u) << equation[0].text;
    EXPECT_NE(equation[0].text.find("R\u00b2 = " + stats::fmt(fit.r2)), std::string::npos) << equation[0].text;
}

TEST(Marks, LogAxisLeavesOutNonPositiveX) {
    // On a log axis x = −1 and x = 0 are left out. That leaves 3 dots, and the connecting path has
    // 2 segments.
    const Table t = xyTable({-1, 0, 1, 10, 100}, {{"y", {1, 2, 3, 4, 5}}});
    Graph g;
    g.logX = true;
    g.connect = true;
    const std::string svg = render(g, &t).svg;
    EXPECT_EQ(select(svg, "circle").size(), 3u);
    const auto path = select(svg, "path");
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(std::count(path[0].attrs.at("d").begin(), path[0].attrs.at("d").end(), 'L'), 2);
    g.logX = false;
    EXPECT_EQ(select(render(g, &t).svg, "circle").size(), 5u);
}

TEST(Legend, ListsEverySeriesAndCutsLongNames) {
    // A group with no values still gets its legend row and keeps palette colour 1 by its position.
    Table t = columnTable({{"A", {1}}, {"没有数值", {}}, {"a name longer than sixteen", {2}}});
    Graph g;
    const std::string svg = render(g, &t).svg;
    const auto swatches = select(svg, "rect", {{"width", "10"}});
    ASSERT_EQ(swatches.size(), 3u);
    EXPECT_EQ(swatches[1].attrs.at("fill"), themeFor("").palette[1]);
    // Without a title the legend rows start at 30 + 8 and each row is 22 px lower, so the third is
    // at 38 + 44 − 7 = 75. Names are cut at 16 units.
    EXPECT_EQ(swatches[2].attrs.at("x"), "616");  // 78 + 520 + 18
    EXPECT_EQ(swatches[2].attrs.at("y"), "75");   // 30 + 8 + 44 − 7
    const auto names = select(svg, "text", {{"x", "632"}});
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[2].text, "a name longer th\u2026");

    g.showLegend = false;
    EXPECT_TRUE(select(render(g, &t).svg, "rect", {{"width", "10"}}).empty());
}

TEST(Render, ThemesAndTheirFallback) {
    // An unknown theme key falls back to the first theme, journal.
    ASSERT_EQ(themes().size(), 4u);
    EXPECT_STREQ(themes()[0].key, "journal");
    EXPECT_STREQ(themes()[3].label, "灰度");
    EXPECT_STREQ(themeFor("no-such").key, "journal");
    EXPECT_STREQ(themeFor("lancet").palette[1], "#ed0000");
}

TEST(Render, ColumnTableCannotDrawAnXyChart) {
    const Table t = columnTable({{"A", {1, 2}}});
    // The XY chart types refuse a column table with a ChartError naming both layouts. Without any
    // table they draw empty axes instead.
    for (const char* type : {"xy", "dose", "corr"}) {
        Graph g;
        g.type = type;
        try {
            render(g, &t);
            ADD_FAILURE() << type << " did not fail";
        } catch (const ChartError& e) {
            EXPECT_NE(std::string(e.what()).find("XY"), std::string::npos);
            EXPECT_NE(std::string(e.what()).find("分组表"), std::string::npos);
        }
    }
    Graph xy;
    xy.type = "xy";
    EXPECT_NO_THROW(render(xy, nullptr));  // no table: empty axes
}

TEST(Render, XyTableWithACategoricalTypeDrawsNoMarks) {
    // A bar chart of an XY table treats each series as a group but draws no marks. It keeps 7 y
    // labels, 2 group labels and 2 legend names.
    const Table t = xyTable({1, 2}, {{"s1", {1, 2}}, {"s2", {3, 4}}});
    Graph g;
    g.type = "bar";
    const RenderResult r = render(g, &t);
    EXPECT_TRUE(r.categorical);
    EXPECT_TRUE(select(r.svg, "circle").empty());
    EXPECT_TRUE(select(r.svg, "rect", {{"opacity", "0.82"}}).empty());
    EXPECT_EQ(select(r.svg, "rect", {{"width", "10"}}).size(), 2u);  // legend
    EXPECT_EQ(textsWithFill(r.svg, themeFor("").sub).size(), 7u + 2 + 2);  // y labels, group labels, legend
}

TEST(Render, StartAndCanvas) {
    Graph g;
    // Only the width is set, so the height falls back to 520. The output must be a single line
    // that starts with this exact header.
    g.width = 500.5;
    const RenderResult r = render(g, nullptr);
    EXPECT_EQ(r.svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"500.5\" height=\"520\" "
                          "viewBox=\"0 0 500.5 520\" font-family=\"Helvetica Neue, Arial, PingFang SC, "
                          "Microsoft YaHei, sans-serif\"><rect width=\"500.5\" height=\"520\" fill=\"#ffffff\"/>",
                          0),
              0u);
    EXPECT_EQ(r.svg.substr(r.svg.size() - 6), "</svg>");
    EXPECT_EQ(r.svg.find('\n'), std::string::npos);
    EXPECT_EQ(r.width, 500.5);
    EXPECT_EQ(r.height, 520);
    EXPECT_TRUE(r.categorical);
}

TEST(Render, TitlesAndLabelsOfTheWorkedLayout) {
    // 760 × 520, a title, no legend, no rotation: drawing area 652 × 396 at (78, 58).
    const Table t = columnTable({{"a", {1}}, {"b", {2}}, {"c", {3}}, {"d", {4}}});
    Graph g;
    g.title = "T";
    g.xTitle = "X";
    g.yTitle = "Y";
    g.showLegend = false;
    const std::string svg = render(g, &t).svg;
    const auto title = select(svg, "text", {{"font-size", "15"}});
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].attrs.at("x"), "404");
    EXPECT_EQ(title[0].attrs.at("y"), "30");
    const auto axisTitles = select(svg, "text", {{"font-size", "12.8"}});
    ASSERT_EQ(axisTitles.size(), 2u);
    EXPECT_EQ(axisTitles[0].attrs.at("x"), "404");
    EXPECT_EQ(axisTitles[0].attrs.at("y"), "502");
    EXPECT_EQ(axisTitles[1].attrs.at("transform"), "translate(20 256) rotate(-90)");
    const auto groupLabels = select(svg, "text", {{"text-anchor", "middle"}, {"font-size", "11.5"}});
    ASSERT_EQ(groupLabels.size(), 4u);
    const char* centres[] = {"173.3", "327.1", "480.9", "634.7"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(groupLabels[i].attrs.at("y"), "475");
        EXPECT_EQ(groupLabels[i].attrs.at("x"), centres[i]);
    }
    const auto axes = select(svg, "line", {{"stroke-width", "1.2"}});
    ASSERT_EQ(axes.size(), 2u);
    EXPECT_EQ(axes[0].attrs.at("x1"), "78");
    EXPECT_EQ(axes[0].attrs.at("y1"), "58");
    EXPECT_EQ(axes[0].attrs.at("y2"), "454");
    EXPECT_EQ(axes[1].attrs.at("x2"), "730");
}

TEST(Render, LowerBoundAboveUpperGrowsDownwards) {
    // With reversed fixed bounds the axis runs downwards: 50 labels the bottom at 454 and 10
    // labels the top at 30. Each label is nudged 3.6 px down.
    const Table t = columnTable({{"A", {1, 2}}});
    Graph g;
    g.yMin = 50;
    g.yMax = 10;
    const std::string svg = render(g, &t).svg;
    const auto ticks = select(svg, "text", {{"text-anchor", "end"}});
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ticks[0].text, "50");
    EXPECT_EQ(ticks[0].attrs.at("y"), "457.6");  // the bottom: 454 + 3.6
    EXPECT_EQ(ticks[1].text, "10");
    EXPECT_EQ(ticks[1].attrs.at("y"), "33.6");   // the top
}

TEST(Render, OneValueGetsNoErrorBar) {
    // A single value has no spread, so only B's error bar is drawn.
    const Table t = columnTable({{"A", {5}}, {"B", {5, 7}}});
    Graph g;
    g.errorBars = "sd";
    EXPECT_EQ(select(render(g, &t).svg, "g", {{"stroke-width", "1.2"}}).size(), 1u);
}

TEST(Render, EmptyTablesDrawEmptyAxes) {
    // No values at all still draw a Y axis of 0 to 1.2 and the two group names. The XY table, with
    // no complete pair, adds an X axis of 0 to 1.0.
    const Table blank = columnTable({{"A", {kNaN, kNaN}}, {"B", {}}});
    Graph g;
    const std::string svg = render(g, &blank).svg;
    const auto labels = textsWithFill(svg, themeFor("").sub);
    EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 9),
              (std::vector<std::string>{"0", "0.2", "0.4", "0.6", "0.8", "1.0", "1.2", "A", "B"}));
    EXPECT_TRUE(select(svg, "circle").empty());

    const Table noPairs = xyTable({1, kNaN}, {{"y", {kNaN, 2}}});
    Graph xy;
    const auto xyLabels = textsWithFill(render(xy, &noPairs).svg, themeFor("").sub);
    EXPECT_EQ(xyLabels, (std::vector<std::string>{"0", "0.2", "0.4", "0.6", "0.8", "1.0", "1.2", "0", "0.2",
                                                  "0.4", "0.6", "0.8", "1.0"}));
}

// ---- inputs that must not break the text ---------------------------------------------

struct BadInput {
    // The name goes to SCOPED_TRACE. A table left as nullopt is rendered as a null table.
    const char* name;
    Graph graph;
    std::optional<Table> table;
};

// Starts from a default Graph so each case lists only the fields it changes.
Graph with(std::function<void(Graph&)> set) {
    Graph g;
    set(g);
    return g;
}

std::vector<BadInput> badInputs() {
    // The values under test are paired with an ordinary group B, and xy wraps them as one series.
    const auto column = [](std::vector<double> v) { return columnTable({{"A", v}, {"B", {1, 2}}}); };
    const auto xy = [](std::vector<double> x, std::vector<double> y) { return xyTable(x, {{"y", y}}); };
    return {
        {"no table", Graph{}, std::nullopt},
        {"no table xy", with([](Graph& g) { g.type = "dose"; }), std::nullopt},
        {"empty columns", Graph{}, Table{}},
        {"blank cells", Graph{}, column({kNaN, kNaN})},
        {"one value", with([](Graph& g) { g.type = "bar"; g.errorBars = "sd"; }), column({5})},
        {"all equal", with([](Graph& g) { g.type = "box"; g.showPoints = true; }), column({3, 3, 3, 3})},
        {"all equal xy", with([](Graph& g) { g.fit = "linear"; }), xy({2, 2, 2}, {3, 3, 3})},
        {"huge", Graph{}, column({1e300, -1e300})},
        {"huge bar", with([](Graph& g) { g.type = "bar"; g.errorBars = "ci"; }), column({1e300, -1e300, 1e300})},
        {"near max", with([](Graph& g) { g.type = "box"; }), column({1.7e308, -1.7e308, 1e308})},
        {"huge equal", Graph{}, column({1e300, 1e300})},
        {"tiny", Graph{}, column({1e-300, 2e-300, 1e-300})},
        {"denormal", Graph{}, column({5e-324, 1e-320})},
        {"huge xy", with([](Graph& g) { g.connect = true; }), xy({-1e300, 1e300}, {1e300, -1e300})},
        {"huge xy equal", Graph{}, xy({1e300, 1e300}, {-1e300, -1e300})},
        {"tiny xy", with([](Graph& g) { g.fit = "exp"; }), xy({1e-300, 2e-300, 3e-300, 4e-300}, {1e-300, 1, 2, 3})},
        {"yMin above yMax", with([](Graph& g) { g.yMin = 50; g.yMax = 10; g.type = "box"; }), column({1, 2, 3, 40})},
        {"yMin above data", with([](Graph& g) { g.yMin = 500; g.type = "bar"; g.signif = {{0, 1, "*"}}; }), column({1, 2})},
        {"yMax below data", with([](Graph& g) { g.yMax = -5; }), xy({1, 2}, {3, 4})},
        {"equal bounds", with([](Graph& g) { g.yMin = 5; g.yMax = 5; }), column({1, 2})},
        {"extreme bounds", with([](Graph& g) { g.yMin = -1.7e308; g.yMax = 1.7e308; }), column({1, 2})},
        {"rotation not a number", with([](Graph& g) { g.xLabelRotate = kNaN; }), column({1})},
        {"rotation infinite", with([](Graph& g) { g.xLabelRotate = INFINITY; }), column({1})},
        {"bad marks", with([](Graph& g) { g.signif = {{kNaN, 1, ""}, {0, 99, ""}, {-3, 0, "x"}, {0.5, 1, ""}, {INFINITY, 0, ""}}; }), column({1, 2})},
        {"log without positive x", with([](Graph& g) { g.type = "dose"; g.connect = true; }), xy({-3, 0, -1}, {1, 2, 3})},
        {"log one x below 1", with([](Graph& g) { g.type = "dose"; }), xy({0.2, 0.2, 0.2}, {1, 2, 3})},
        {"log one x of 1", with([](Graph& g) { g.logX = true; }), xy({1}, {1})},
        {"log fit through non-positive x", with([](Graph& g) { g.type = "dose"; g.fit = "linear"; }), xy({-2, -1, 0, 5, 10}, {1, 2, 3, 4, 5})},
        {"log extreme x", with([](Graph& g) { g.logX = true; }), xy({5e-324, 1.7e308}, {1, 2})},
        {"size not finite", with([](Graph& g) { g.width = NAN; g.height = -INFINITY; }), column({1})},
        {"tiny canvas", with([](Graph& g) { g.width = 40; g.height = 30; }), column({1, 2})},
        {"jitter huge", with([](Graph& g) { g.jitter = 1e300; }), column({1, 2, 3})},
    };
}

TEST(BadInput, NeverLeaksIntoTheText) {
    // Any exception thrown by render is reported by the test framework as a failure of the traced
    // case.
    for (const auto& c : badInputs()) {
        SCOPED_TRACE(c.name);
        const RenderResult r = render(c.graph, c.table ? &*c.table : nullptr);
        expectNoNonFinite(r.svg);
        expectWellFormed(r.svg, "bad");
    }
}

// ---- the demonstration charts ------------------------------------------------------------

struct Demo {
    // The id both names the golden file and keys the checks in WorkedNumbers.
    std::string id;
    Graph graph;
    Table table;
};

std::vector<Demo> demos() {
    // Tables are indexed by their id, and each graph picks its table by tableId. at() throws if a
    // graph names a table that is not there.
    const json fixture = readJson(kFixtureDir + "/demo_graphs.json");
    std::map<std::string, Table> tables;
    for (const auto& t : fixture["tables"]) tables[t["id"].get<std::string>()] = tableFromJson(t);
    std::vector<Demo> out;
    for (const auto& g : fixture["graphs"])
        out.push_back({g["id"].get<std::string>(), graphFromJson(g), tables.at(g["tableId"].get<std::string>())});
    return out;
}

TEST(Demo, MatchesTheGoldenFiles) {
    // Only the variable's presence counts, so any value, even empty, rewrites the files. The
    // comparison then passes by construction.
    const bool update = std::getenv("QUARN_UPDATE_GOLDEN") != nullptr;
    const auto list = demos();
    // The fixture must hold exactly eight graphs.
    ASSERT_EQ(list.size(), 8u);
    for (const auto& d : list) {
        SCOPED_TRACE(d.id);
        const std::string svg = render(d.graph, &d.table).svg;
        const std::string path = kGoldenDir + "/" + d.id + ".svg";
        if (update) writeFile(path, svg);
        EXPECT_EQ(svg, readFile(path));
    }
}

TEST(Demo, WellFormedAndRasterisesWithoutWarnings) {
    for (const auto& d : demos()) {
        SCOPED_TRACE(d.id);
        const std::string svg = render(d.graph, &d.table).svg;
        expectNoNonFinite(svg);
        expectWellFormed(svg, d.id);
        expectRasterises(svg, d.id);
    }
}

TEST(Demo, WorkedNumbers) {
    std::map<std::string, std::string> svg;
    for (const auto& d : demos()) svg[d.id] = render(d.graph, &d.table).svg;

    // Transfection: Y ticks 0 to 80, SEM bars, four groups.
    const auto labels1 = textsWithFill(svg["g_demo_1"], "#4b4759");
    EXPECT_EQ(std::vector<std::string>(labels1.begin(), labels1.begin() + 5),
              (std::vector<std::string>{"0", "20", "40", "60", "80"}));
    // Dose: decades −1 to 3 and the logistic's EC50.
    const auto labels2 = textsWithFill(svg["g_demo_2"], "#3f4450");
    EXPECT_EQ(std::vector<std::string>(labels2.end() - 5, labels2.end()),
              (std::vector<std::string>{"0.1", "1", "10", "100", "1000"}));
    EXPECT_NE(svg["g_demo_2"].find(">EC50 = "), std::string::npos);
    // Apoptosis: the rotated labels' margin puts the X axis at 520 − 107.409…
    EXPECT_NE(svg["g_demo_5"].find("y1=\"" + plain(520 - 107.40929214352103) + "\""), std::string::npos);
    EXPECT_NE(svg["g_demo_5"].find(">顺铂 + siFBXO16</text>"), std::string::npos);
    // Scratch healing: title, connect lines, legend with the 162 margin.
    EXPECT_NE(svg["g_demo_6"].find(">划痕愈合曲线</text>"), std::string::npos);
    EXPECT_EQ(select(svg["g_demo_6"], "rect", {{"width", "10"}})[0].attrs.at("x"), "616");
    // Significance dots on hollow bars.
    EXPECT_EQ(select(svg["g_demo_8"], "text", {{"fill", "#2a2530"}}).size(), 3u);
    EXPECT_EQ(select(svg["g_demo_4"], "text", {{"fill", "#2a2530"}}).size(), 2u);
}

// ---- grouped tables: clusters of bars with a legend ----------------------------------

namespace {

// Three rows (the middle one empty), two groups of three replicates, and a
// column past the last group that is not drawn.
Table groupedTable() {
    // The table has three rows of seven columns. Row 1 is empty in the six grouped columns, and
    // only the seventh column, outside both groups of three, has a value there (99 in every row).
    Table t;
    const double e = kNaN;
    const std::vector<std::vector<double>> columns = {
        {8.02, e, 13.39}, {7.26, e, 12.66}, {11.14, e, 11.2},
        {11.64, e, 14.17}, {12.37, e, 15.8}, {10.46, e, 12.91}, {99, 99, 99}};
    for (std::size_t c = 0; c < columns.size(); ++c) t.columns.push_back({"c" + std::to_string(c), false, columns[c]});
    // The grouping gives the row titles, the two group names and their sizes. Columns 0–2 form the
    // first group and 3–5 the second.
    t.grouping = Grouping{{"野生型", "空行", "敲除"}, {"对照", "处理"}, {3, 3}};
    return t;
}

Graph groupedGraph(const std::string& type) {
    Graph g;
    g.type = type;
    g.yTitle = "Y";
    // The legend is switched on because it names the groups.
    g.showLegend = true;
    return g;
}

}  // namespace

TEST(Grouped, MatchesTheGoldenFiles) {
    const bool update = std::getenv("QUARN_UPDATE_GOLDEN") != nullptr;
    // Both chart types are compared against their own golden file, with the same update switch as
    // the demos.
    for (const std::string type : {"bar", "columnScatter"}) {
        SCOPED_TRACE(type);
        const Table table = groupedTable();
        const std::string svg = render(groupedGraph(type), &table).svg;
        const std::string path = kGoldenDir + "/grouped_" + type + ".svg";
        if (update) writeFile(path, svg);
        EXPECT_EQ(svg, readFile(path));
        expectNoNonFinite(svg);
        expectWellFormed(svg, "grouped_" + type);
        expectRasterises(svg, "grouped_" + type);
    }
}

TEST(Grouped, ClustersPerFilledRowBarsPerGroupLegendForGroups) {
    const Graph g = groupedGraph("bar");
    const Theme& theme = themeFor(g.theme);
    const Table table = groupedTable();
    const std::string svg = render(g, &table).svg;
    // Cluster labels are the filled rows' titles; the legend names the groups.
    const auto labels = textsWithFill(svg, theme.sub);
    // The last four texts in the sub colour are the cluster labels of the filled rows, then the
    // legend names. The empty row's title does not appear.
    EXPECT_EQ(std::vector<std::string>(labels.end() - 4, labels.end()),
              (std::vector<std::string>{"野生型", "敲除", "对照", "处理"}));
    // One bar per cell in its group's colour, the legend swatches in the same colours.
    std::vector<Element> bars;
    for (const auto& r : select(svg, "rect"))
        if (r.attrs.count("opacity") && r.attrs.at("opacity") == "0.82") bars.push_back(r);
    // There is one bar per filled row and group: row 0 groups 0 and 1, then row 2 groups 0 and 1.
    // The colours therefore alternate between palette 0 and 1.
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_EQ(bars[0].attrs.at("fill"), theme.palette[0]);
    EXPECT_EQ(bars[1].attrs.at("fill"), theme.palette[1]);
    EXPECT_EQ(bars[2].attrs.at("fill"), theme.palette[0]);
    EXPECT_EQ(bars[3].attrs.at("fill"), theme.palette[1]);
    EXPECT_EQ(select(svg, "rect", {{"width", "10"}, {"height", "10"}}).size(), 2u);
    // Bars of one cluster sit side by side, left of the next cluster's; the
    // column past the last group (99) never reaches the axis.
    EXPECT_LT(bars[0].num("x") + bars[0].num("width"), bars[1].num("x"));
    EXPECT_LT(bars[1].num("x") + bars[1].num("width"), bars[2].num("x"));
    // If the 99s were drawn, the axis would have to reach a tick of 100.
    EXPECT_EQ(std::find(labels.begin(), labels.end(), "100"), labels.end());
    // Heights follow the cell means (8.807 < 11.49 < 12.42 < 14.29).
    EXPECT_GT(bars[0].num("height"), 0);
    EXPECT_LT(bars[0].num("height"), bars[1].num("height"));
    EXPECT_LT(bars[2].num("height"), bars[3].num("height"));
    EXPECT_LT(bars[1].num("height"), bars[2].num("height"));
}

TEST(Grouped, OddLayoutsStillDraw) {
    const Graph g = groupedGraph("columnScatter");
    std::vector<Table> tables;
    Table wide = groupedTable();
    // Each case must still give finite, well-formed SVG. Here the sizes add to 45, more than the
    // seven columns.
    wide.grouping->groupSizes = {5, 40};       // wider than the columns
    tables.push_back(wide);
    Table none = groupedTable();
    none.grouping->groupSizes.clear();         // no groups at all
    tables.push_back(none);
    Table empty = groupedTable();
    for (auto& c : empty.columns) c.values.assign(3, kNaN);  // no values
    tables.push_back(empty);
    Table untitled = groupedTable();
    untitled.grouping->rowTitles.clear();
    // According to the test, sizes of 0 and −2 are read as one column each.
    untitled.grouping->groupSizes = {0, -2};   // read as one column each
    tables.push_back(untitled);
    for (std::size_t i = 0; i < tables.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string svg = render(g, &tables[i]).svg;
        expectNoNonFinite(svg);
        expectWellFormed(svg, "grouped_odd_" + std::to_string(i));
    }
    // A box chart of a grouped table draws its columns as plain groups.
    Graph box = g;
    box.type = "box";
    const Table grouped = groupedTable();
    Table plainTable = groupedTable();
    plainTable.grouping.reset();
    EXPECT_EQ(render(box, &grouped).svg, render(box, &plainTable).svg);
}

}  // namespace
}  // namespace quarn::chart
