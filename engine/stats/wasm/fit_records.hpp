// Fit records as JavaScript sees them, shared by every component that hands
// out a fit (the statistics library and the chart renderer): keys in the
// library's order, and `curve` made by the page adapter's factory
// `curveOf(parameters...)`, whose function calls back into the engine.
#pragma once

#include <emscripten/val.h>

#include "stats/stats.hpp"

namespace quarn::stats::js {

inline emscripten::val interval(const Interval& v) {
    emscripten::val pair = emscripten::val::array();
    pair.call<void>("push", v[0]);
    pair.call<void>("push", v[1]);
    return pair;
}

inline emscripten::val linearRecord(const Linear& r) {
    emscripten::val j = emscripten::val::object();
    j.set("slope", r.slope);
    j.set("intercept", r.intercept);
    j.set("r2", r.r2);
    j.set("n", r.n);
    j.set("df", r.df);
    j.set("seSlope", r.seSlope);
    j.set("t", r.t);
    j.set("p", r.p);
    j.set("sse", r.sse);
    j.set("sst", r.sst);
    j.set("se", r.se);
    j.set("seIntercept", r.seIntercept);
    j.set("tIntercept", r.tIntercept);
    j.set("pIntercept", r.pIntercept);
    j.set("ciSlope", interval(r.ciSlope));
    j.set("ciIntercept", interval(r.ciIntercept));
    return j;
}

inline emscripten::val fourPLRecord(const FourPL& r, const emscripten::val& curveOf) {
    emscripten::val j = emscripten::val::object();
    j.set("bottom", r.bottom);
    j.set("top", r.top);
    j.set("logEC50", r.logEC50);
    j.set("ec50", r.ec50);
    j.set("hill", r.hill);
    j.set("r2", r.r2);
    j.set("n", r.n);
    j.set("curve", curveOf(r.bottom, r.top, r.logEC50, r.hill));
    j.set("equation", r.equation);
    emscripten::val se = emscripten::val::object(), ci = emscripten::val::object();
    se.set("bottom", r.se.bottom);
    se.set("top", r.se.top);
    se.set("logEC50", r.se.logEC50);
    se.set("hill", r.se.hill);
    ci.set("bottom", interval(r.ci.bottom));
    ci.set("top", interval(r.ci.top));
    ci.set("logEC50", interval(r.ci.logEC50));
    ci.set("hill", interval(r.ci.hill));
    j.set("se", se);
    j.set("ci", ci);
    j.set("ec50Ci", interval(r.ec50Ci));
    return j;
}

inline emscripten::val expDecayRecord(const ExpDecay& r, const emscripten::val& curveOf) {
    emscripten::val j = emscripten::val::object();
    j.set("plateau", r.plateau);
    j.set("span", r.span);
    j.set("k", r.k);
    j.set("halfLife", r.halfLife);
    j.set("r2", r.r2);
    j.set("n", r.n);
    j.set("curve", curveOf(r.plateau, r.span, r.k));
    return j;
}

// The fitted curves at x, from the parameters a record carries.
inline double fourPLCurve(double bottom, double top, double logEC50, double hill, double x) {
    FourPL f{};
    f.bottom = bottom;
    f.top = top;
    f.logEC50 = logEC50;
    f.hill = hill;
    return f.curve(x);
}

inline double expDecayCurve(double plateau, double span, double k, double x) {
    ExpDecay f{};
    f.plateau = plateau;
    f.span = span;
    f.k = k;
    return f.curve(x);
}

}  // namespace quarn::stats::js
