// The statistics as seen from JavaScript. Columns arrive as blocks of doubles
// the adapter copied into the heap (NaN marks an empty cell); records leave as
// plain objects whose keys follow the workbench's record layout, in order.
#include "common/wasm/boundary.hpp"
#include "stats/stats.hpp"
#include "stats/wasm/fit_records.hpp"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using emscripten::val;
namespace S = quarn::stats;

// The address is a byte offset into the WebAssembly heap and is read as doubles in place. Nothing
// is copied, so the block must stay allocated until the call returns.
S::Cells column(std::uintptr_t address, unsigned length) {
    return S::Cells(reinterpret_cast<const double*>(address), length);
}

// The failure shape: an object whose only key is error, holding the Outcome's message in place of
// the record's keys.
template <class Record>
val errorRecord(const S::Outcome<Record>& outcome) {
    val record = val::object();
    record.set("error", outcome.error());
    return record;
}

// A JavaScript array of one object per item, each filled in by `fill(object, item)`.
template <class Item, class Fill>
val listOf(const std::vector<Item>& items, Fill fill) {
    // Items keep their vector order and are pushed one at a time onto a JavaScript array.
    val list = val::array();
    for (const Item& item : items) {
        val object = val::object();
        fill(object, item);
        list.call<void>("push", object);
    }
    return list;
}

// The fields every simultaneous comparison of two groups carries.
template <class Pair>
void setComparison(val& s, const Pair& c) {
    // Shared by post-hoc pairs and two-way within-level pairs, because both carry exactly these
    // fields, with stat as the generic statistic key.
    s.set("a", c.a);
    s.set("b", c.b);
    s.set("diff", c.diff);
    s.set("se", c.se);
    s.set("stat", c.stat);
    s.set("p", c.p);
    s.set("ciLow", c.ciLow);
    s.set("ciHigh", c.ciHigh);
}

val clean(std::uintptr_t a, unsigned n) {
    // A column with no finite cell gives an empty Float64Array.
    const S::Values kept = S::clean(column(a, n));
    // A copy made on the JavaScript side: the vector dies with this call.
    return val::global("Float64Array").new_(emscripten::typed_memory_view(kept.size(), kept.data()));
}

// Defines, for each column function, a wrapper of the same name that takes a heap address and a
// length. Inside it, S:: names the library version, which the wrapper's own name would otherwise
// hide.
#define QUARN_OF_COLUMN(name) \
    double name(std::uintptr_t a, unsigned n) { return S::name(column(a, n)); }
QUARN_OF_COLUMN(sum)
QUARN_OF_COLUMN(mean)
QUARN_OF_COLUMN(variance)
QUARN_OF_COLUMN(sd)
QUARN_OF_COLUMN(sem)
QUARN_OF_COLUMN(median)
QUARN_OF_COLUMN(min)
QUARN_OF_COLUMN(max)
#undef QUARN_OF_COLUMN

double quantile(std::uintptr_t a, unsigned n, double p) {
    // Kept apart from the macro only because it takes the extra probability p.
    return S::quantile(column(a, n), p);
}

val tTest(std::uintptr_t a, unsigned na, std::uintptr_t b, unsigned nb, bool paired) {
    const auto o = S::tTest(column(a, na), column(b, nb), paired);
    if (!o.ok()) return errorRecord(o);
    const S::TTest& r = o.value();
    val j = val::object();
    j.set("kind", r.kind);
    j.set("t", r.t);
    j.set("df", r.df);
    j.set("p", r.p);
    j.set("mean1", r.mean1);
    j.set("mean2", r.mean2);
    j.set("sd1", r.sd1);
    j.set("sd2", r.sd2);
    j.set("n1", r.n1);
    j.set("n2", r.n2);
    j.set("meanDiff", r.meanDiff);
    j.set("se", r.se);
    j.set("ciLow", r.ciLow);
    j.set("ciHigh", r.ciHigh);
    // The branch follows the paired argument rather than r.kind. A paired record gains n, an
    // unpaired one gains the Student fields and the variance ratio, and neither carries the other
    // kind's zero defaults.
    if (paired) {
        j.set("n", r.n);
    } else {
        j.set("tStudent", r.tStudent);
        j.set("dfStudent", r.dfStudent);
        j.set("pStudent", r.pStudent);
        j.set("seStudent", r.seStudent);
        j.set("varianceRatio", r.varianceRatio);
    }
    return j;
}

val mannWhitney(std::uintptr_t a, unsigned na, std::uintptr_t b, unsigned nb) {
    const auto o = S::mannWhitney(column(a, na), column(b, nb));
    if (!o.ok()) return errorRecord(o);
    const S::MannWhitney& r = o.value();
    val j = val::object();
    j.set("U", r.U);
    j.set("U1", r.U1);
    // A NaN z, p or pExact reaches JavaScript as NaN.
    j.set("z", r.z);
    j.set("p", r.p);
    j.set("n1", r.n1);
    j.set("n2", r.n2);
    j.set("median1", r.median1);
    j.set("median2", r.median2);
    j.set("pExact", r.pExact);
    return j;
}

val wilcoxon(std::uintptr_t a, unsigned na, std::uintptr_t b, unsigned nb) {
    const auto o = S::wilcoxon(column(a, na), column(b, nb));
    if (!o.ok()) return errorRecord(o);
    const S::Wilcoxon& r = o.value();
    val j = val::object();
    j.set("W", r.W);
    j.set("z", r.z);
    j.set("p", r.p);
    j.set("n", r.n);
    j.set("medianDiff", r.medianDiff);
    j.set("pExact", r.pExact);
    return j;
}

// values: every group's cells one after another; counts: one double per group.
std::vector<S::Group> groupsOf(std::uintptr_t values, std::uintptr_t counts, unsigned k, const val& names) {
    // Counts arrive as doubles and are truncated to sizes. cells moves past each group, so counts
    // {3, 2} give the first group cells 0–2 and the second cells 3–4. Values are copied into each
    // Group, and names must hold at least k entries.
    std::vector<S::Group> groups(k);
    const double* cells = reinterpret_cast<const double*>(values);
    const double* sizes = reinterpret_cast<const double*>(counts);
    for (unsigned g = 0; g < k; ++g) {
        const auto n = static_cast<std::size_t>(sizes[g]);
        groups[g].name = names[g].as<std::string>();
        groups[g].values.assign(cells, cells + n);
        cells += n;
    }
    return groups;
}

val anova1(std::uintptr_t values, std::uintptr_t counts, unsigned k, val names) {
    const auto o = S::anova1(groupsOf(values, counts, k, names));
    if (!o.ok()) return errorRecord(o);
    const S::Anova& r = o.value();
    val j = val::object();
    j.set("F", r.F);
    j.set("dfB", r.dfB);
    j.set("dfW", r.dfW);
    j.set("p", r.p);
    j.set("ssB", r.ssB);
    j.set("ssW", r.ssW);
    j.set("msB", r.msB);
    j.set("msW", r.msW);
    j.set("eta2", r.eta2);
    j.set("groups", listOf(r.groups, [](val& s, const auto& g) {
        s.set("name", g.name);
        s.set("n", g.n);
        s.set("mean", g.mean);
        s.set("sd", g.sd);
        s.set("sem", g.sem);
        s.set("median", g.median);
    }));
    // One-way pairs carry t and no interval, so setComparison does not fit them and their keys are
    // written here.
    j.set("pairs", listOf(r.pairs, [](val& s, const auto& c) {
        s.set("a", c.a);
        s.set("b", c.b);
        s.set("diff", c.diff);
        s.set("se", c.se);
        s.set("t", c.t);
        s.set("p", c.p);
    }));
    return j;
}

val posthoc(std::uintptr_t values, std::uintptr_t counts, unsigned k, val names, std::string method, int control) {
    // An unknown method or an out-of-range control makes S::posthoc throw std::invalid_argument,
    // and nothing here catches it.
    const auto o = S::posthoc(groupsOf(values, counts, k, names), method, control);
    if (!o.ok()) return errorRecord(o);
    const S::Posthoc& r = o.value();
    val j = val::object();
    j.set("method", r.method);
    j.set("dfW", r.dfW);
    j.set("msW", r.msW);
    j.set("pairs", listOf(r.pairs, [](val& s, const auto& c) {
        setComparison(s, c);
    }));
    return j;
}

val kruskal(std::uintptr_t values, std::uintptr_t counts, unsigned k, val names) {
    const auto o = S::kruskal(groupsOf(values, counts, k, names));
    if (!o.ok()) return errorRecord(o);
    const S::Kruskal& r = o.value();
    val j = val::object();
    j.set("H", r.H);
    j.set("df", r.df);
    j.set("p", r.p);
    j.set("n", r.n);
    j.set("groups", listOf(r.groups, [](val& s, const auto& g) {
        s.set("name", g.name);
        s.set("n", g.n);
        s.set("meanRank", g.meanRank);
        s.set("median", g.median);
    }));
    j.set("pairs", listOf(r.pairs, [](val& s, const auto& c) {
        s.set("a", c.a);
        s.set("b", c.b);
        s.set("diff", c.diff);
        s.set("z", c.z);
        s.set("p", c.p);
    }));
    return j;
}

val shapiroWilk(std::uintptr_t a, unsigned n) {
    const auto o = S::shapiroWilk(column(a, n));
    if (!o.ok()) return errorRecord(o);
    val j = val::object();
    j.set("W", o->W);
    j.set("p", o->p);
    j.set("n", o->n);
    return j;
}

val brownForsythe(std::uintptr_t values, std::uintptr_t counts, unsigned k, val names) {
    const auto o = S::brownForsythe(groupsOf(values, counts, k, names));
    if (!o.ok()) return errorRecord(o);
    val j = val::object();
    j.set("F", o->F);
    j.set("df1", o->df1);
    j.set("df2", o->df2);
    j.set("p", o->p);
    return j;
}

// values: every cell's replicates one after another; counts, levelsA and
// levelsB: one double per cell (the adapter checked the levels are whole
// numbers from 0).
val anova2(std::uintptr_t values, std::uintptr_t counts, std::uintptr_t levelsA, std::uintptr_t levelsB, unsigned k) {
    std::vector<S::TwoWayCell> cells(k);
    const double* at = reinterpret_cast<const double*>(values);
    const double* sizes = reinterpret_cast<const double*>(counts);
    const double* as = reinterpret_cast<const double*>(levelsA);
    const double* bs = reinterpret_cast<const double*>(levelsB);
    for (unsigned c = 0; c < k; ++c) {
        // The test is written as a negation so that a NaN level, for which every comparison is
        // false, is rejected too. The 1e9 bound keeps the cast to int in range. The throw happens
        // before any cell reaches S::anova2.
        if (!(as[c] >= 0 && bs[c] >= 0 && as[c] <= 1e9 && bs[c] <= 1e9))
            throw std::invalid_argument("level index outside 0 to 1e9");
        // The casts truncate the counts and levels. Replicates are copied out of the shared block
        // in cell order, the same way as in groupsOf.
        const auto n = static_cast<std::size_t>(sizes[c]);
        cells[c].a = static_cast<int>(as[c]);
        cells[c].b = static_cast<int>(bs[c]);
        cells[c].values.assign(at, at + n);
        at += n;
    }
    const auto o = S::anova2(cells);
    if (!o.ok()) return errorRecord(o);
    const S::Anova2& r = o.value();
    val j = val::object();
    j.set("rows", listOf(r.rows, [](val& s, const auto& row) {
        s.set("source", row.source);
        s.set("ss", row.ss);
        s.set("df", row.df);
        s.set("ms", row.ms);
        s.set("F", row.F);
        s.set("p", row.p);
    }));
    j.set("n", r.n);
    j.set("cells", listOf(r.cells, [](val& s, const auto& c) {
        s.set("a", c.a);
        s.set("b", c.b);
        s.set("n", c.n);
        s.set("mean", c.mean);
        s.set("sd", c.sd);
        s.set("sem", c.sem);
    }));
    // Within-level pairs add the A level ahead of the shared comparison fields.
    j.set("pairs", listOf(r.pairs, [](val& s, const auto& c) {
        s.set("level", c.level);
        setComparison(s, c);
    }));
    return j;
}

// Pearson and Spearman share this shape; only Spearman adds rho.
val correlation(const S::Outcome<S::Correlation>& o, bool withRho) {
    if (!o.ok()) return errorRecord(o);
    const S::Correlation& r = o.value();
    val j = val::object();
    j.set("r", r.r);
    j.set("n", r.n);
    j.set("t", r.t);
    j.set("df", r.df);
    j.set("p", r.p);
    j.set("r2", r.r2);
    if (withRho) j.set("rho", r.rho);
    return j;
}

val pearson(std::uintptr_t x, unsigned nx, std::uintptr_t y, unsigned ny) {
    return correlation(S::pearson(column(x, nx), column(y, ny)), false);
}

val spearman(std::uintptr_t x, unsigned nx, std::uintptr_t y, unsigned ny) {
    return correlation(S::spearman(column(x, nx), column(y, ny)), true);
}

val linear(std::uintptr_t x, unsigned nx, std::uintptr_t y, unsigned ny) {
    const auto o = S::linear(column(x, nx), column(y, ny));
    // The record is built by S::js::linearRecord; a failure gives the same error-only object as
    // the tests.
    return o.ok() ? S::js::linearRecord(o.value()) : errorRecord(o);
}

// curveOf(params...) is the adapter's factory of JavaScript curve functions.
val fourPL(std::uintptr_t x, unsigned nx, std::uintptr_t y, unsigned ny, val curveOf) {
    const auto o = S::fourPL(column(x, nx), column(y, ny));
    // curveOf is passed on unchanged to the record builder, together with the fitted record.
    return o.ok() ? S::js::fourPLRecord(o.value(), curveOf) : errorRecord(o);
}

val expDecay(std::uintptr_t x, unsigned nx, std::uintptr_t y, unsigned ny, val curveOf) {
    const auto o = S::expDecay(column(x, nx), column(y, ny));
    return o.ok() ? S::js::expDecayRecord(o.value(), curveOf) : errorRecord(o);
}

// Wraps fmt so the binding gets a plain two-argument function. A function pointer carries no
// default arguments, so JavaScript always supplies digits.
std::string fmt(double v, int digits) { return S::fmt(v, digits); }

}  // namespace

// Registers every export under its JavaScript name. The column functions bind the local
// address-and-length wrappers. The distribution functions and p-value display forms take plain
// numbers, so the library versions are bound directly.
EMSCRIPTEN_BINDINGS(quarn_stats) {
    using quarn::wasm::function;
    function<&clean>("clean");
    function<&sum>("sum");
    function<&mean>("mean");
    function<&variance>("variance");
    function<&sd>("sd");
    function<&sem>("sem");
    function<&median>("median");
    function<&quantile>("quantile");
    function<&min>("min");
    function<&max>("max");
    function<&S::tCDF>("tCDF");
    function<&S::tTwoTail>("tTwoTail");
    function<&S::fCDF>("fCDF");
    function<&S::normalCDF>("normalCDF");
    function<&tTest>("tTest");
    function<&mannWhitney>("mannWhitney");
    function<&wilcoxon>("wilcoxon");
    function<&anova1>("anova1");
    function<&pearson>("pearson");
    function<&spearman>("spearman");
    function<&linear>("linear");
    function<&fourPL>("fourPL");
    function<&expDecay>("expDecay");
    function<&S::js::fourPLCurve>("fourPLCurve");
    function<&S::js::expDecayCurve>("expDecayCurve");
    function<&fmt>("fmt");
    function<&S::formatP>("formatP");
    function<&S::stars>("stars");
    function<&S::pText>("pText");
    function<&posthoc>("posthoc");
    function<&kruskal>("kruskal");
    function<&shapiroWilk>("shapiroWilk");
    function<&brownForsythe>("brownForsythe");
    function<&anova2>("anova2");
}
