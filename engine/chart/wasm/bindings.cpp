// The chart renderer's JavaScript face. Settings arrive as a small record the
// adapter has already normalised (every field present, with its JS type);
// cells arrive as one block of doubles in the module's heap, never as text.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <string>
#include <vector>

#include "chart/chart.hpp"
#include "common/wasm/boundary.hpp"
#include "stats/wasm/fit_records.hpp"

namespace {

using emscripten::val;
using namespace quarn::chart;

// Null and undefined both mean "not set"; any other value goes through val::as<double>, so the
// adapter must send a number or nothing.
std::optional<double> optionalNumber(const val& v) {
    if (v.isNull() || v.isUndefined()) return std::nullopt;
    return v.as<double>();
}

// Reads each setting by name with no presence check, relying on the adapter's normalised record.
// Only showPoints, jitter, yMin and yMax may be absent, and they are left as unset optionals or
// the Graph default.
Graph graphOf(const val& s) {
    Graph g;
    g.type = s["type"].as<std::string>();
    g.theme = s["theme"].as<std::string>();
    g.title = s["title"].as<std::string>();
    g.xTitle = s["xTitle"].as<std::string>();
    g.yTitle = s["yTitle"].as<std::string>();
    g.errorBars = s["errorBars"].as<std::string>();
    g.showError = s["showError"].as<bool>();
    g.showLegend = s["showLegend"].as<bool>();
    const val showPoints = s["showPoints"];
    // A null showPoints leaves the Graph's own default in place rather than forcing false.
    if (!showPoints.isNull()) g.showPoints = showPoints.as<bool>();
    g.jitter = optionalNumber(s["jitter"]);
    g.showGrid = s["showGrid"].as<bool>();
    g.width = s["width"].as<double>();
    g.height = s["height"].as<double>();
    g.barStyle = s["barStyle"].as<std::string>();
    g.xLabelRotate = s["xLabelRotate"].as<double>();
    g.signifStyle = s["signifStyle"].as<std::string>();
    const val marks = s["signif"];
    // The marks are read through the array's length and copied in order, each as {a, b, label}.
    const auto count = marks["length"].as<unsigned>();
    for (unsigned i = 0; i < count; ++i) {
        const val m = marks[i];
        g.signif.push_back({m["a"].as<double>(), m["b"].as<double>(), m["label"].as<std::string>()});
    }
    g.connect = s["connect"].as<bool>();
    g.fit = s["fit"].as<std::string>();
    g.logX = s["logX"].as<bool>();
    g.showEquation = s["showEquation"].as<bool>();
    g.linearX = s["linearX"].as<bool>();
    g.yMin = optionalNumber(s["yMin"]);
    g.yMax = optionalNumber(s["yMax"]);
    return g;
}

// `cells` is the heap address of the first column's first cell; each column
// names its offset (in cells) and length.
std::optional<Table> tableOf(const val& t, std::uintptr_t cells) {
    // A null record gives no table; render and extract then get a null pointer.
    if (t.isNull()) return std::nullopt;
    Table table;
    table.xyLayout = t["xy"].as<bool>();
    table.yLabel = t["yLabel"].as<std::string>();
    const val columns = t["columns"];
    const auto count = columns["length"].as<unsigned>();
    // `cells` is an address in the module's linear memory. Each column copies `length` doubles
    // starting `offset` cells past it: offset 4 and length 3 take cells 4, 5 and 6.
    const auto* heap = reinterpret_cast<const double*>(cells);
    for (unsigned i = 0; i < count; ++i) {
        const val c = columns[i];
        Column column;
        column.name = c["name"].as<std::string>();
        column.isX = c["isX"].as<bool>();
        const auto offset = c["offset"].as<unsigned>();
        const auto length = c["length"].as<unsigned>();
        // assign copies the cells, so the Table no longer depends on the heap block once this
        // returns.
        column.values.assign(heap + offset, heap + offset + length);
        table.columns.push_back(std::move(column));
    }
    const val grouping = t["grouping"];
    // Grouping is optional: null or undefined leaves table.grouping unset.
    if (!grouping.isNull() && !grouping.isUndefined()) {
        Grouping g;
        g.rowTitles = emscripten::vecFromJSArray<std::string>(grouping["rowTitles"]);
        g.groupNames = emscripten::vecFromJSArray<std::string>(grouping["groupNames"]);
        g.groupSizes = emscripten::vecFromJSArray<int>(grouping["groupSizes"]);
        table.grouping = std::move(g);
    }
    return table;
}

// The source only has to live until slice returns, which is why a local vector's data can be
// passed in.
val float64Array(const double* data, std::size_t size) {
    // A copy: the view into the heap would not survive the next allocation.
    return val(emscripten::typed_memory_view(size, data)).call<val>("slice");
}

// Builds {xy, xName, series}. XY series carry "points", one Float64Array of x,y pairs. Other
// series carry "values", plus "stats" as a 9-number array or null.
val extractionValue(const Extraction& e) {
    val out = val::object();
    out.set("xy", e.xy);
    out.set("xName", e.xName);
    val series = val::array();
    for (const auto& s : e.series) {
        val item = val::object();
        item.set("name", s.name);
        if (e.xy) {
            // Pairs are flattened in order: points (1,2) and (3,4) become [1, 2, 3, 4].
            std::vector<double> xy;
            xy.reserve(2 * s.points.size());
            for (const auto& p : s.points) {
                xy.push_back(p.x);
                xy.push_back(p.y);
            }
            item.set("points", float64Array(xy.data(), xy.size()));
        } else {
            item.set("values", float64Array(s.values.data(), s.values.size()));
            if (s.stats) {
                const GroupStats& g = *s.stats;
                // The fixed order is n (as a double), mean, sd, sem, median, q1, q3, min, max; the
                // JS side reads by index.
                const double st[] = {static_cast<double>(g.n), g.mean, g.sd, g.sem, g.median, g.q1, g.q3, g.min, g.max};
                item.set("stats", float64Array(st, 9));
            } else {
                item.set("stats", val::null());
            }
        }
        series.call<void>("push", item);
    }
    out.set("series", series);
    return out;
}

// `curves` holds the adapter's curve factories, by fit kind ("fourpl", "exp").
struct FitValue {
    // A reference to chartRender's `curves` argument. It is valid only because the visitor is used
    // at once inside std::visit.
    const val& curves;
    val operator()(const quarn::stats::Linear& f) const { return quarn::stats::js::linearRecord(f); }
    val operator()(const quarn::stats::FourPL& f) const {
        return quarn::stats::js::fourPLRecord(f, curves["fourpl"]);
    }
    val operator()(const quarn::stats::ExpDecay& f) const {
        return quarn::stats::js::expDecayRecord(f, curves["exp"]);
    }
};

// `curves` gives the fit record its curve function.
val chartRender(val settings, val tableRecord, std::uintptr_t cells, val curves) {
    // Settings and table are read before the try. Only a ChartError thrown by render turns into an
    // "error" field; other exceptions reach the caller.
    const Graph graph = graphOf(settings);
    const std::optional<Table> table = tableOf(tableRecord, cells);
    val out = val::object();
    try {
        // The pointer aims inside the optional `table`, which outlives the call.
        const RenderResult r = render(graph, table ? &*table : nullptr);
        out.set("svg", quarn::wasm::text(r.svg));
        out.set("width", r.width);
        out.set("height", r.height);
        out.set("extraction", extractionValue(r.extraction));
        // No fit gives null; otherwise the variant's kind chooses the record builder and its curve
        // factory.
        out.set("fit", r.fit ? std::visit(FitValue{curves}, *r.fit) : val::null());
        // An empty fit type is reported as null rather than "".
        out.set("fitType", r.fitType.empty() ? val::null() : val(r.fitType));
        out.set("categorical", r.categorical);
    } catch (const ChartError& e) {
        out.set("error", std::string(e.what()));  // for the user, as it stands
    }
    return out;
}

// Reads the table the same way as chartRender but takes no settings. It has no catch, so anything
// extract throws goes to the caller.
val chartExtract(val tableRecord, std::uintptr_t cells) {
    const std::optional<Table> table = tableOf(tableRecord, cells);
    return extractionValue(extract(table ? &*table : nullptr));
}

// One object per entry of themes(), in its order, with each C string copied into a JS string and
// the palette kept in order.
val chartThemes() {
    val list = val::array();
    for (const auto& t : themes()) {
        val theme = val::object();
        theme.set("key", std::string(t.key));
        theme.set("label", std::string(t.label));
        val palette = val::array();
        for (const char* c : t.palette) palette.call<void>("push", std::string(c));
        theme.set("palette", palette);
        theme.set("ink", std::string(t.ink));
        theme.set("sub", std::string(t.sub));
        theme.set("grid", std::string(t.grid));
        theme.set("axis", std::string(t.axis));
        list.call<void>("push", theme);
    }
    return list;
}

}  // namespace

EMSCRIPTEN_BINDINGS(quarn_chart) {
    using quarn::wasm::function;
    // Five functions are exported under their C++ names. The two curve functions come from the
    // stats bindings and are exposed from this module too.
    function<&chartRender>("chartRender");
    function<&chartExtract>("chartExtract");
    function<&quarn::stats::js::fourPLCurve>("fourPLCurve");
    function<&quarn::stats::js::expDecayCurve>("expDecayCurve");
    function<&chartThemes>("chartThemes");
}
