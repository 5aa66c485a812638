// One chart: series, layout, scales, then the SVG text in its fixed order.
#include "chart/chart.hpp"
#include "chart/layout.hpp"
#include "chart/marks.hpp"
#include "chart/scales.hpp"
#include "common/svg_writer.hpp"

namespace quarn::chart {
namespace {

// The font list for the root element, ending in the generic sans-serif fallback.
const char* const kFontFamily = "Helvetica Neue, Arial, PingFang SC, Microsoft YaHei, sans-serif";

// Thrown by render before any SVG text is started.
const char* const kColumnTableForXyChart =
    "Column 分组表没有 X 列，无法绘制 XY 类图表（XY 折线 / 散点、剂量-反应曲线、相关性散点）；"
    "请改用 XY 表，或选择柱状 + 散点、分组柱状图或箱线图";

// Enough room for the whole text, so it is built without reallocating:
// a dot or a point is under 100 characters, a joined point about 16 more.
std::size_t expectedSize(const Extraction& extraction, bool connect) {
    // A base for the axes and texts, plus per series; 10 values and no points add 512 + 960 =
    // 1472.
    std::size_t size = 8192;
    for (const auto& s : extraction.series) {
        size += 512 + 96 * s.values.size() + (connect ? 112 : 96) * s.points.size();
    }
    return size;
}

std::string xTitleOf(const Graph& graph, const Extraction& extraction, bool categorical) {
    // An explicit title wins, then the X column's name, then "X" for point charts; categorical
    // charts fall back to no title.
    if (!graph.xTitle.empty()) return graph.xTitle;
    if (!extraction.xName.empty()) return extraction.xName;
    return categorical ? "" : "X";
}

std::string yTitleOf(const Graph& graph, const Table* table) {
    if (!graph.yTitle.empty()) return graph.yTitle;
    // Without a table there is no label to fall back on, so the title stays empty.
    return table ? table->yLabel : std::string();
}

// A bar or column-scatter chart of a grouped table: one cluster per row
// along X, one bar per group inside it in the group's colour, the groups
// named in the legend. Significance marks belong to plain groups and are
// not drawn here.
RenderResult renderGrouped(const Graph& graph, const Table& table, const std::string& type) {
    RenderResult result;
    // The plain extraction is what the result reports; the drawing below uses the grouped one.
    result.extraction = extract(&table);
    result.categorical = true;
    const GroupedExtraction grouped = extractGrouped(table);
    // The copy without significance marks is what every later step reads, so none can be drawn.
    Graph plain = graph;
    plain.signif.clear();

    const std::string yTitle = yTitleOf(graph, &table);
    // Layout is measured on the clusters, so label rotation room follows the row titles.
    Layout layout = computeLayout(plain, true, grouped.clusters);
    // Unlike the plain path, one group is enough for a legend here, since the legend names the
    // groups.
    layout.legend = graph.showLegend && !grouped.groups.empty();
    layout.right = layout.legend ? 162 : 30;
    // Only the right margin changed, so only the area width needs recomputing.
    layout.areaWidth = layout.width - layout.left - layout.right;
    const XAxis x = xAxis(true, false, grouped.clusters);
    fitLegendAndLabels(layout, x, grouped.groups);
    // The Y axis is fitted to every cell, so the scale spans all bars of all clusters.
    const YAxis y = yAxis(plain, true, grouped.cells, layout.areaHeight);
    fitSides(layout, x, y, !yTitle.empty());
    const Frame frame(layout, x, y);
    result.width = layout.width;
    result.height = layout.height;

    SvgWriter svg(expectedSize(result.extraction, false));
    svg.open("svg").attr("xmlns", "http://www.w3.org/2000/svg").plain("width", layout.width)
        .plain("height", layout.height).beginAttr("viewBox").raw("0 0 ").plain(layout.width).raw(" ")
        .plain(layout.height).endAttr().attr("font-family", kFontFamily).openEnd();
    svg.open("rect").plain("width", layout.width).plain("height", layout.height).attr("fill", "#ffffff").close();

    // The plot's series are the groups, so colour(g) and the legend follow the group index.
    const Plot plot{plain, themeFor(graph.theme), frame, grouped.groups, type, svg};
    drawAxes(plot, xTitleOf(graph, result.extraction, true), yTitle);
    const std::size_t groups = grouped.groups.size();
    if (groups) {
        // Each cluster's band is split evenly: a band of 80 px with 4 groups gives 20-px slots
        // centred at 10, 30, 50 and 70 from its left edge, each bar 16.8 wide.
        const double slot = frame.band() / static_cast<double>(groups);
        for (std::size_t i = 0; i < grouped.clusters.size(); ++i) {
            const double left = frame.x(static_cast<double>(i)) - frame.band() / 2;
            for (std::size_t g = 0; g < groups; ++g) {
                // Cells are stored cluster by cluster, so cluster i's group g is at i × groups +
                // g.
                drawGroupedCell(plot, g, left + slot * (static_cast<double>(g) + 0.5), slot * 0.84,
                                grouped.cells[i * groups + g]);
            }
        }
    }
    if (layout.legend) drawLegend(plot);
    svg.end("svg");
    result.svg = svg.take();
    return result;
}

}  // namespace

RenderResult render(const Graph& graph, const Table* table) {
    const std::string type = chartType(graph, table);
    const bool categorical = isCategorical(type);
    if (!categorical && table && !table->xyLayout) throw ChartError(kColumnTableForXyChart);
    // Box charts never take the grouped path; they are drawn from the plain extraction.
    if (categorical && type != "box" && table && table->grouping) return renderGrouped(graph, *table, type);

    RenderResult result;
    result.extraction = extract(table);
    result.categorical = categorical;
    // Replicate columns of a dose chart: one mean per dose stands for them
    // all, in the axes, the points and the fit.
    const bool replicates = type == "dose" && result.extraction.series.size() >= 2;
    std::vector<MeanPoint> means;
    std::vector<Series> meanSeries, rangeSeries;
    if (replicates) {
        means = replicateMeans(result.extraction.series, graph.errorBars);
        Series mean{result.extraction.series.front().name, {}, std::nullopt, {}};
        Series range = mean;
        for (const MeanPoint& m : means) {
            mean.points.push_back({m.x, m.mean});
            range.points.push_back({m.x, m.mean});
            // The range series carries mean ± e as extra points so the Y axis makes room for the
            // error bars; without error bars it holds only the means.
            if (graph.showError) {
                range.points.push_back({m.x, m.mean - m.e});
                range.points.push_back({m.x, m.mean + m.e});
            }
        }
        meanSeries.push_back(std::move(mean));
        rangeSeries.push_back(std::move(range));
    }
    const auto& series = replicates ? meanSeries : result.extraction.series;

    const std::string xTitle = xTitleOf(graph, result.extraction, categorical);
    const std::string yTitle = yTitleOf(graph, table);
    Layout layout = computeLayout(graph, categorical, series);
    // Only point charts can have a logarithmic X axis.
    const XAxis x = xAxis(categorical, !categorical && isLogX(graph, type), series);
    fitLegendAndLabels(layout, x, series);
    const YAxis y = yAxis(graph, categorical, replicates ? rangeSeries : series, layout.areaHeight);
    fitSides(layout, x, y, !yTitle.empty());
    const Frame frame(layout, x, y);
    result.width = layout.width;
    result.height = layout.height;

    // The buffer is sized from the raw extraction, which for replicate columns is no smaller than
    // the means drawn.
    SvgWriter svg(expectedSize(result.extraction, graph.connect));
    svg.open("svg").attr("xmlns", "http://www.w3.org/2000/svg").plain("width", layout.width)
        .plain("height", layout.height).beginAttr("viewBox").raw("0 0 ").plain(layout.width).raw(" ")
        .plain(layout.height).endAttr().attr("font-family", kFontFamily).openEnd();
    svg.open("rect").plain("width", layout.width).plain("height", layout.height).attr("fill", "#ffffff").close();

    const Plot plot{graph, themeFor(graph.theme), frame, series, type, svg};
    drawAxes(plot, xTitle, yTitle);

    if (categorical) {
        // A categorical chart of an XY table has no group statistics: no marks.
        for (std::size_t i = 0; i < series.size(); ++i) {
            if (type == "box") {
                drawBoxGroup(plot, i);
            } else {
                drawBarOrScatterGroup(plot, i);
            }
        }
        drawSignificance(plot);
    } else {
        // The means are empty unless replicates were found, in which case this draws nothing.
        drawReplicateErrors(plot, means);
        drawXySeries(plot);
        FitOutcome fit = drawFit(plot);
        // drawFitEquation writes text only for a linear fit, so other successful fits add nothing
        // here.
        if (fit.fit && graph.showEquation) drawFitEquation(plot, *fit.fit);
        result.fit = std::move(fit.fit);
        result.fitType = std::move(fit.fitType);
    }
    // The legend is written last, after every mark.
    if (layout.legend) drawLegend(plot);
    svg.end("svg");
    result.svg = svg.take();
    return result;
}

}  // namespace quarn::chart
