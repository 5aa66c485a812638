// The chart renderer on any graph settings and table: it draws or refuses with a
// ChartError, and what it draws is a sound SVG text.
#include "chart/chart.hpp"
#include "fuzz/fuzz_input.hpp"
#include "fuzz/svg_checks.hpp"

namespace {

using namespace quarn::chart;

// Includes an empty type, and oneOf sometimes picks arbitrary text instead, so unknown types reach
// render.
const char* const kTypes[] = {"", "columnScatter", "bar", "box", "xy", "dose", "corr"};
const char* const kThemes[] = {"journal", "nature", "lancet", "mono"};
const char* const kErrorBars[] = {"sem", "sd", "ci", "none"};
const char* const kFits[] = {"none", "linear", "fourpl", "exp"};
const char* const kBarStyles[] = {"hollow", "solid"};
const char* const kSignifStyles[] = {"dots", "bracket"};

Graph graphOf(quarn::fuzz::Input& in) {
    Graph g;
    g.type = in.oneOf(kTypes);
    g.theme = in.oneOf(kThemes);
    g.title = in.text(12);
    g.xTitle = in.text(6);
    g.yTitle = in.text(6);
    g.errorBars = in.oneOf(kErrorBars);
    g.showError = in.flag();
    g.showLegend = in.flag();
    // When the first flag is false, showPoints keeps its default, so the unset case is exercised
    // too.
    if (in.flag()) g.showPoints = in.flag();
    g.jitter = in.optionalNumber();
    g.showGrid = in.flag();
    g.width = in.number();
    g.height = in.number();
    g.barStyle = in.oneOf(kBarStyles);
    g.xLabelRotate = in.number();
    g.signifStyle = in.oneOf(kSignifStyles);
    // Significance marks with arbitrary endpoints, including NaN and values outside the data, plus
    // their labels.
    for (std::size_t i = in.count(4); i > 0; --i) g.signif.push_back({in.number(), in.number(), in.text(4)});
    g.connect = in.flag();
    g.fit = in.oneOf(kFits);
    g.logX = in.flag();
    g.yMin = in.optionalNumber();
    g.yMax = in.optionalNumber();
    return g;
}

Table tableOf(quarn::fuzz::Input& in) {
    Table t;
    t.xyLayout = in.flag();
    t.yLabel = in.text(6);
    for (std::size_t i = in.count(6); i > 0; --i) {
        Column c;
        c.name = in.text(6);
        c.isX = in.flag();
        c.values = in.numbers(40);
        t.columns.push_back(std::move(c));
    }
    if (in.flag()) {
        Grouping grouping;
        for (std::size_t i = in.count(6); i > 0; --i) grouping.rowTitles.push_back(in.text(6));
        for (std::size_t i = in.count(6); i > 0; --i) {
            grouping.groupNames.push_back(in.text(6));
            // count(8) - 2 gives sizes from -2 to 6, so negative and zero group sizes are
            // exercised.
            grouping.groupSizes.push_back(static_cast<int>(in.count(8)) - 2);
        }
        t.grouping = std::move(grouping);
    }
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quarn::fuzz::Input in(data, size);
    const Graph graph = graphOf(in);
    // The second flag is read only when the first is false, so which bytes the later fields take
    // depends on the first.
    const bool withTable = in.flag() || in.flag();
    const Table table = tableOf(in);
    const Table* drawn = withTable ? &table : nullptr;
    // extract runs on the same input, possibly null. Its result is ignored, and only a crash
    // counts.
    extract(drawn);
    try {
        const RenderResult result = render(graph, drawn);
        quarn::fuzz::checkSvg(result.svg);
    } catch (const ChartError& refused) {
        // A refusal must carry a message; an empty one aborts.
        if (std::string(refused.what()).empty()) std::abort();
    }
    return 0;
}
