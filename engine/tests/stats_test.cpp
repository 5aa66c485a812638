// The statistics library: every statistic against R's reference values
// (fixtures/stats_reference.json, made by scripts/make-stats-fixtures), then
// the failure messages, degenerate data, the fitter's rules and the display forms.
#include "stats/stats.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

using namespace quarn::stats;
using json = nlohmann::json;

// NaN marks an empty cell throughout these tests; infinities count as invalid too, since the
// unpaired t test on {1, NaN, Inf} is rejected for having one valid value.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// ---- reading the fixture ------------------------------------------------------

const json& fixture() {
    // The fixture is parsed once, on the first call, and shared by every test. If the file cannot
    // be opened the result is a null JSON value, so checkReference reports it through its
    // contains("cases") assertion rather than through a parse exception.
    static const json loaded = [] {
        std::ifstream in(QUARN_FIXTURE_DIR "/stats_reference.json");
        return in ? json::parse(in) : json();
    }();
    return loaded;
}

// Fixture numbers: null is an empty cell, non-finite outputs are texts.
double number(const json& v) {
    // A null cell in the fixture reads as NaN, the same marker the engine uses for an empty cell.
    if (v.is_null()) return NaN;
    // JSON has no literal for non-finite numbers, so the fixture spells them as text. "Infinity"
    // and "-Infinity" map back to the infinities; any other text, "NaN" included, reads as NaN.
    if (v.is_string()) {
        const auto text = v.get<std::string>();
        if (text == "Infinity") return Inf;
        if (text == "-Infinity") return -Inf;
        return NaN;
    }
    // Any other JSON type reaching here makes get<double> throw, which fails the test that is
    // running.
    return v.get<double>();
}

Values cells(const json& list) {
    Values out;
    for (const auto& v : list) out.push_back(number(v));
    return out;
}

// This is the inverse of number, so results can be placed beside fixture values. For example
// out(-Inf) gives "-Infinity", which number turns back into -Inf.
json out(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return v;
}

json outList(const Values& values) {
    json list = json::array();
    for (double v : values) list.push_back(out(v));
    return list;
}

// ---- records as JSON, with the workbench's field names ------------------------

template <class Record>
json recordOrError(const Outcome<Record>& o, json (*fields)(const Record&)) {
    // A success is serialised through the record's fields overload. A failure becomes {"error":
    // message}, which expectNear then compares as exact text against the fixture's expected
    // message.
    return o.ok() ? fields(o.value()) : json{{"error", o.error()}};
}

// The keys follow the fixture's names. expectNear only walks the keys the fixture lists, so extra
// keys here are ignored, while a key the fixture lists but this object lacks fails the case.
json fields(const TTest& r) {
    json j = {{"kind", r.kind}, {"t", out(r.t)}, {"df", out(r.df)}, {"p", out(r.p)},
              {"mean1", out(r.mean1)}, {"mean2", out(r.mean2)}, {"sd1", out(r.sd1)},
              {"sd2", out(r.sd2)}, {"n1", r.n1}, {"n2", r.n2}, {"meanDiff", out(r.meanDiff)},
              {"se", out(r.se)}, {"ciLow", out(r.ciLow)}, {"ciHigh", out(r.ciHigh)}};
    // A paired record carries its pair count n. An unpaired record carries the Student (pooled)
    // columns and the variance ratio alongside the Welch ones.
    if (r.kind == "paired") {
        j["n"] = r.n;
    } else {
        j["tStudent"] = out(r.tStudent);
        j["dfStudent"] = out(r.dfStudent);
        j["pStudent"] = out(r.pStudent);
        j["seStudent"] = out(r.seStudent);
        j["varianceRatio"] = out(r.varianceRatio);
    }
    return j;
}

json fields(const MannWhitney& r) {
    return {{"U", out(r.U)}, {"U1", out(r.U1)}, {"z", out(r.z)}, {"p", out(r.p)}, {"n1", r.n1},
            {"n2", r.n2}, {"median1", out(r.median1)}, {"median2", out(r.median2)},
            {"pExact", out(r.pExact)}};
}

json fields(const Wilcoxon& r) {
    return {{"W", out(r.W)}, {"z", out(r.z)}, {"p", out(r.p)}, {"n", r.n},
            {"medianDiff", out(r.medianDiff)}, {"pExact", out(r.pExact)}};
}

// Two-element intervals become JSON arrays, so expectNear compares both ends under the field name
// of the whole interval.
json outPair(const Interval& v) { return json::array({out(v[0]), out(v[1])}); }

// Comparisons keep the engine's order, because expectNear matches array elements by index.
json fields(const Posthoc& r) {
    json pairs = json::array();
    for (const auto& c : r.pairs)
        pairs.push_back({{"a", c.a}, {"b", c.b}, {"diff", out(c.diff)}, {"se", out(c.se)},
                         {"stat", out(c.stat)}, {"p", out(c.p)}, {"ciLow", out(c.ciLow)},
                         {"ciHigh", out(c.ciHigh)}});
    return {{"method", r.method}, {"dfW", out(r.dfW)}, {"msW", out(r.msW)}, {"pairs", pairs}};
}

json fields(const Kruskal& r) {
    json groups = json::array(), pairs = json::array();
    for (const auto& g : r.groups)
        groups.push_back({{"name", g.name}, {"n", g.n}, {"meanRank", out(g.meanRank)}, {"median", out(g.median)}});
    for (const auto& c : r.pairs)
        pairs.push_back({{"a", c.a}, {"b", c.b}, {"diff", out(c.diff)}, {"z", out(c.z)}, {"p", out(c.p)}});
    return {{"H", out(r.H)}, {"df", out(r.df)}, {"p", out(r.p)}, {"n", r.n}, {"groups", groups}, {"pairs", pairs}};
}

json fields(const ShapiroWilk& r) { return {{"W", out(r.W)}, {"p", out(r.p)}, {"n", r.n}}; }

json fields(const BrownForsythe& r) {
    return {{"F", out(r.F)}, {"df1", out(r.df1)}, {"df2", out(r.df2)}, {"p", out(r.p)}};
}

// The two-way table has three parts: source rows (ss, df, ms, F, p), per-cell summaries indexed by
// the integer levels a and b, and pairwise comparisons tagged with a level.
json fields(const Anova2& r) {
    json rows = json::array(), cellList = json::array(), pairs = json::array();
    for (const auto& row : r.rows)
        rows.push_back({{"source", row.source}, {"ss", out(row.ss)}, {"df", out(row.df)}, {"ms", out(row.ms)},
                        {"F", out(row.F)}, {"p", out(row.p)}});
    for (const auto& c : r.cells)
        cellList.push_back({{"a", c.a}, {"b", c.b}, {"n", c.n}, {"mean", out(c.mean)}, {"sd", out(c.sd)},
                            {"sem", out(c.sem)}});
    for (const auto& c : r.pairs)
        pairs.push_back({{"level", c.level}, {"a", c.a}, {"b", c.b}, {"diff", out(c.diff)}, {"se", out(c.se)},
                         {"stat", out(c.stat)}, {"p", out(c.p)}, {"ciLow", out(c.ciLow)},
                         {"ciHigh", out(c.ciHigh)}});
    return {{"rows", rows}, {"n", r.n}, {"cells", cellList}, {"pairs", pairs}};
}

json fields(const Anova& r) {
    json groups = json::array(), pairs = json::array();
    for (const auto& g : r.groups)
        groups.push_back({{"name", g.name}, {"n", g.n}, {"mean", out(g.mean)}, {"sd", out(g.sd)},
                          {"sem", out(g.sem)}, {"median", out(g.median)}});
    for (const auto& c : r.pairs)
        pairs.push_back({{"a", c.a}, {"b", c.b}, {"diff", out(c.diff)}, {"se", out(c.se)},
                         {"t", out(c.t)}, {"p", out(c.p)}});
    return {{"F", out(r.F)}, {"dfB", out(r.dfB)}, {"dfW", out(r.dfW)}, {"p", out(r.p)},
            {"ssB", out(r.ssB)}, {"ssW", out(r.ssW)}, {"msB", out(r.msB)}, {"msW", out(r.msW)},
            {"eta2", out(r.eta2)}, {"groups", groups}, {"pairs", pairs}};
}

json fields(const Correlation& r) {
    return {{"r", out(r.r)}, {"n", r.n}, {"t", out(r.t)}, {"df", out(r.df)},
            {"p", out(r.p)}, {"r2", out(r.r2)}, {"rho", out(r.rho)}};
}

json fields(const Linear& r) {
    return {{"slope", out(r.slope)}, {"intercept", out(r.intercept)}, {"r2", out(r.r2)},
            {"n", r.n}, {"df", out(r.df)}, {"seSlope", out(r.seSlope)}, {"t", out(r.t)},
            {"p", out(r.p)}, {"sse", out(r.sse)}, {"sst", out(r.sst)}, {"se", out(r.se)},
            {"seIntercept", out(r.seIntercept)}, {"tIntercept", out(r.tIntercept)},
            {"pIntercept", out(r.pIntercept)}, {"ciSlope", outPair(r.ciSlope)},
            {"ciIntercept", outPair(r.ciIntercept)}};
}

// The fixture names the x values at which to read each fitted curve.
json curveAt(const json& expect, const std::function<double(double)>& curve) {
    // Each fixture point is [x, y]. The x is echoed back unchanged and the engine's curve value at
    // x is added, so only y can differ. A case without "curveAt" yields an empty list.
    json points = json::array();
    for (const auto& point : expect.value("curveAt", json::array()))
        points.push_back({point[0], out(curve(number(point[0])))});
    return points;
}

// The standard errors and intervals are nested under "se" and "ci" by parameter name. expectNear
// renames these keys to "se.bottom", "ci.hill" and so on, so that toleranceFor can give them the
// looser fit tolerance.
json fields(const FourPL& r, const json& expect) {
    return {{"bottom", out(r.bottom)}, {"top", out(r.top)}, {"logEC50", out(r.logEC50)},
            {"ec50", out(r.ec50)}, {"hill", out(r.hill)}, {"r2", out(r.r2)}, {"n", r.n},
            {"curveAt", curveAt(expect, [&](double x) { return r.curve(x); })},
            {"se", {{"bottom", out(r.se.bottom)}, {"top", out(r.se.top)}, {"logEC50", out(r.se.logEC50)},
                    {"hill", out(r.se.hill)}}},
            {"ci", {{"bottom", outPair(r.ci.bottom)}, {"top", outPair(r.ci.top)},
                    {"logEC50", outPair(r.ci.logEC50)}, {"hill", outPair(r.ci.hill)}}},
            {"ec50Ci", outPair(r.ec50Ci)}};
}

json fields(const ExpDecay& r, const json& expect) {
    return {{"plateau", out(r.plateau)}, {"span", out(r.span)}, {"k", out(r.k)},
            {"halfLife", out(r.halfLife)}, {"r2", out(r.r2)}, {"n", r.n},
            {"curveAt", curveAt(expect, [&](double x) { return r.curve(x); })}};
}

// The engine's answer to one fixture case, in the fixture's shape.
json run(const std::string& op, const json& args, const json& expect) {
    // a(i) reads argument i as a column of cells, and x(i) reads it as a single number. Both go
    // through number, so null and special texts become NaN and infinities.
    const auto a = [&](int i) { return cells(args[i]); };
    const auto x = [&](int i) { return number(args[i]); };
    if (op == "clean") return outList(clean(a(0)));
    if (op == "ranks") return outList(ranks(a(0)));
    // Every single-column statistic shares one signature, so these ops are dispatched through one
    // table. The Values from a(0) are passed where Cells is expected.
    static const std::map<std::string, double (*)(Cells)> ofValues = {
        {"sum", sum}, {"mean", mean}, {"variance", variance}, {"sd", sd}, {"sem", sem},
        {"median", median}, {"min", min}, {"max", max}};
    if (ofValues.count(op)) return out(ofValues.at(op)(a(0)));
    if (op == "quantile") return out(quantile(a(0), x(1)));
    // The engine gives one result, but it is returned under two keys because the fixture holds two
    // references for it. "value" is checked under kLanczos or kNormal, and "formula" under
    // kFormula.
    if (op == "logGamma") return {{"value", out(logGamma(x(0)))}, {"formula", out(logGamma(x(0)))}};
    if (op == "normalCDF") return {{"value", out(normalCDF(x(0)))}, {"formula", out(normalCDF(x(0)))}};
    if (op == "tCDF") return out(tCDF(x(0), x(1)));
    if (op == "tTwoTail") return out(tTwoTail(x(0), x(1)));
    if (op == "tCrit") return out(tCrit(x(0)));
    if (op == "fCDF") return out(fCDF(x(0), x(1), x(2)));
    if (op == "ibeta") return out(ibeta(x(0), x(1), x(2)));
    // The third argument is a boolean choosing the paired test.
    if (op == "tTest") return recordOrError(tTest(a(0), a(1), args[2].get<bool>()), fields);
    if (op == "mannWhitney") return recordOrError(mannWhitney(a(0), a(1)), fields);
    if (op == "wilcoxon") return recordOrError(wilcoxon(a(0), a(1)), fields);
    // This builder is only invoked for the group operations, because only for them is args[0] a
    // list of {name, values} objects.
    const auto groups = [&] {
        std::vector<Group> list;
        for (const auto& g : args[0]) list.push_back({g["name"].get<std::string>(), cells(g["values"])});
        return list;
    };
    if (op == "anova1") return recordOrError(anova1(groups()), fields);
    // Post-hoc arguments are the groups, a method name and an integer, in that order.
    // checkReference reads the same method name to spot Dunnett cases.
    if (op == "posthoc")
        return recordOrError(posthoc(groups(), args[1].get<std::string>(), args[2].get<int>()), fields);
    if (op == "kruskal") return recordOrError(kruskal(groups()), fields);
    if (op == "brownForsythe") return recordOrError(brownForsythe(groups()), fields);
    if (op == "shapiroWilk") return recordOrError(shapiroWilk(a(0)), fields);
    if (op == "anova2") {
        std::vector<TwoWayCell> list;
        // Each two-way cell is given as integer levels a and b plus its values.
        for (const auto& c : args[0]) list.push_back({c["a"].get<int>(), c["b"].get<int>(), cells(c["values"])});
        return recordOrError(anova2(list), fields);
    }
    if (op == "rangeCDF") return out(rangeCDF(x(0), args[1].get<int>(), x(2)));
    if (op == "rangeQuantile") return out(rangeQuantile(x(0), args[1].get<int>(), x(2)));
    if (op == "normalQuantile") return out(normalQuantile(x(0)));
    if (op == "tQuantile") return out(tQuantile(x(0), x(1)));
    if (op == "chiSquareUpper") return out(chiSquareUpper(x(0), x(1)));
    if (op == "pearson") return recordOrError(pearson(a(0), a(1)), fields);
    if (op == "spearman") return recordOrError(spearman(a(0), a(1)), fields);
    if (op == "linear") return recordOrError(linear(a(0), a(1)), fields);
    if (op == "fourPL") {
        const auto fit = fourPL(a(0), a(1));
        // The curve fits need the expected object as well, so that curveAt knows where to evaluate
        // the fitted curve.
        return fit.ok() ? fields(fit.value(), expect) : json{{"error", fit.error()}};
    }
    if (op == "expDecay") {
        const auto fit = expDecay(a(0), a(1));
        return fit.ok() ? fields(fit.value(), expect) : json{{"error", fit.error()}};
    }
    // An op with no branch here records a non-fatal failure and returns null. Comparing that null
    // against the expected object then fails as well, pointing at the case.
    ADD_FAILURE() << "no runner for fixture op " << op;
    return nullptr;
}

// ---- tolerances ------------------------------------------------------------------
// Each comparison passes when |engine − reference| ≤ abs + rel·|reference|.
struct Tolerance {
    double abs, rel;
};
// Plain arithmetic (means, sums of squares, statistics): only summation order differs from R.
constexpr Tolerance kArithmetic{1e-12, 1e-10};
// Through the incomplete beta (t and F distribution functions and their P values): the
// six-term Lanczos log-gamma is good to about 1e-10 relative, and 1 − (1 − q) loses
// everything below 1e-16 absolute.
constexpr Tolerance kDistribution{1e-15, 1e-9};
// The 95% critical value inherits the distribution's error; intervals scale with it.
constexpr Tolerance kCritical{1e-9, 1e-9};
// Abramowitz–Stegun 26.2.17 with these seven-digit constants is within 2.1e-7 of the
// normal CDF (largest near z = 0); a two-sided P value doubles that.
constexpr Tolerance kNormal{2.5e-7, 0};
// This is the one-sided bound doubled, used for the Mann–Whitney and Wilcoxon P values in
// toleranceFor.
constexpr Tolerance kNormalTwoSided{5e-7, 0};
// Lanczos log-gamma against the exact value: within 2.2e-10, 5e-12 relative, for z ≤ 1e4.
constexpr Tolerance kLanczos{2e-10, 1e-12};
// The same approximation evaluated by R: equal but for libm's last bits.
constexpr Tolerance kFormula{1e-15, 1e-13};
// Fitted parameters: both fitters stop near, not at, the least-squares minimum.
constexpr Tolerance kFit{1e-7, 1e-6};
// r² of the two curve fits is held tighter than their parameters.
constexpr Tolerance kFitR2{1e-9, 1e-9};
// Standard errors of fitted parameters: R differentiates the model numerically.
constexpr Tolerance kFitSe{1e-6, 1e-4};
// Quantiles and tails computed to full precision on both sides (erfc, lgamma).
constexpr Tolerance kAccurate{1e-13, 1e-10};
// The studentized range and Dunnett's distribution are integrals; R's own
// integrations (ptukey; pmvt asked for 1e-7) agree with ours to these.
constexpr Tolerance kIntegral{2e-6, 1e-5};
// Dunnett's reference comes from pmvt's randomised quasi-Monte Carlo, asked for
// 1e-6 and good to a few times that.
constexpr Tolerance kDunnett{1e-5, 1e-4};

// The first matching rule wins, so order matters. Fit standard errors come before the general fit
// rule, "posthoc/dunnett" comes before "posthoc", and anova2's interval ends come before anova2's
// general rule. For example, linear's "pIntercept" stops at the pIntercept line with
// kDistribution, and its "ciSlope" array gets kCritical for both ends. A Dunnett "diff" or "stat"
// falls through to kArithmetic.
Tolerance toleranceFor(const std::string& op, const std::string& field) {
    if (op == "fourPL" && (field.rfind("se.", 0) == 0 || field.rfind("ci.", 0) == 0 || field == "ec50Ci"))
        return kFitSe;
    if (op == "rangeCDF" || op == "rangeQuantile") return kIntegral;
    if (op == "posthoc/dunnett" && (field == "p" || field == "ciLow" || field == "ciHigh")) return kDunnett;
    if (op == "posthoc" && (field == "p" || field == "ciLow" || field == "ciHigh")) return kIntegral;
    if (op == "normalQuantile" || op == "chiSquareUpper" || op == "kruskal" || op == "shapiroWilk")
        return kAccurate;
    if (op == "tQuantile") return kCritical;
    if (op == "anova2" && (field == "ciLow" || field == "ciHigh")) return kCritical;
    if (op == "brownForsythe" || op == "anova2") return field == "p" ? kDistribution : kArithmetic;
    if (field == "pIntercept") return kDistribution;
    if (field == "ciSlope" || field == "ciIntercept") return kCritical;
    if (op == "logGamma") return field == "formula" ? kFormula : kLanczos;
    if (op == "normalCDF") return field == "formula" ? kFormula : kNormal;
    if (op == "tCDF" || op == "tTwoTail" || op == "fCDF" || op == "ibeta") return kDistribution;
    if (op == "tCrit" || field == "ciLow" || field == "ciHigh") return kCritical;
    if (op == "fourPL" || op == "expDecay") return field == "r2" ? kFitR2 : kFit;
    if (field == "p" || field == "pStudent")
        return (op == "mannWhitney" || op == "wilcoxon") ? kNormalTwoSided : kDistribution;
    return kArithmetic;
}

// Compares the engine's answer with the reference, field by field.
void expectNear(const json& expected, const json& actual, const std::string& op,
                const std::string& field) {
    // The trace names the key being compared, and nested traces build up a path down to a failing
    // number.
    SCOPED_TRACE(field);
    if (expected.is_object()) {
        ASSERT_TRUE(actual.is_object()) << actual.dump();
        // Only the fixture's keys are walked. A key the engine lacks stops this object's
        // comparison, because ASSERT returns from the current call only, while sibling objects are
        // still checked.
        for (const auto& [key, value] : expected.items()) {
            ASSERT_TRUE(actual.contains(key)) << "missing field " << key << " in " << actual.dump();
            // A fit's standard errors and intervals are named by parameter under "se" and "ci".
            const bool nested = op == "fourPL" && (field == "se" || field == "ci");
            expectNear(value, actual[key], op, nested ? field + "." + key : key);
        }
        return;
    }
    if (expected.is_array()) {
        ASSERT_TRUE(actual.is_array()) << actual.dump();
        // Arrays must have the same length, and the elements inherit the array's field name and
        // tolerance.
        ASSERT_EQ(expected.size(), actual.size());
        for (std::size_t i = 0; i < expected.size(); ++i) expectNear(expected[i], actual[i], op, field);
        return;
    }
    // Numbers and the three non-finite spellings are compared as numbers. Any other value, such as
    // group names, the test kind or error messages, must match exactly.
    const bool numeric = expected.is_number() || expected == "NaN" || expected == "Infinity" ||
                         expected == "-Infinity";
    if (!numeric) {
        EXPECT_EQ(expected, actual);
        return;
    }
    const double e = number(expected), a = number(actual);
    // An expected NaN needs a NaN, and an expected infinity needs the same infinity with the same
    // sign. Only finite references use a tolerance.
    if (std::isnan(e)) {
        EXPECT_TRUE(std::isnan(a)) << "expected NaN, got " << a;
    } else if (std::isinf(e)) {
        EXPECT_EQ(e, a);
    } else {
        const Tolerance tol = toleranceFor(op, field);
        EXPECT_NEAR(a, e, tol.abs + tol.rel * std::fabs(e));
    }
}

void checkReference(const std::set<std::string>& ops) {
    // Without the fixture there are no cases, so the test stops here instead of passing vacuously.
    ASSERT_TRUE(fixture().contains("cases")) << "missing fixture stats_reference.json";
    std::set<std::string> seen;
    for (const auto& c : fixture()["cases"]) {
        const auto op = c["op"].get<std::string>();
        if (!ops.count(op)) continue;
        SCOPED_TRACE(op + ": " + c["name"].get<std::string>());
        // Dunnett's cases are compared with the looser tolerance of their reference.
        const bool dunnett = op == "posthoc" && c["args"][1] == "dunnett";
        expectNear(c["expect"], run(op, c["args"], c["expect"]), dunnett ? "posthoc/dunnett" : op, "");
        seen.insert(op);
    }
    // Each requested op must have at least one case, so an op that vanished from the fixture fails
    // here instead of going unchecked.
    EXPECT_EQ(seen, ops) << "every operation has reference cases";
}

// The eight reference tests split the ops into topics. Together their sets equal the known list in
// EveryFixtureOperationIsChecked.
TEST(StatsReference, Descriptive) {
    checkReference({"clean", "sum", "mean", "variance", "sd", "sem", "median", "quantile", "min",
                    "max", "ranks"});
}

TEST(StatsReference, Distributions) {
    checkReference({"logGamma", "ibeta", "tCDF", "tTwoTail", "tCrit", "fCDF", "normalCDF"});
}

TEST(StatsReference, Tests) {
    checkReference({"tTest", "mannWhitney", "wilcoxon", "anova1"});
}

TEST(StatsReference, CorrelationAndRegression) {
    checkReference({"pearson", "spearman", "linear"});
}

TEST(StatsReference, CurveFits) {
    checkReference({"fourPL", "expDecay"});
}

TEST(StatsReference, MultipleComparisons) {
    checkReference({"posthoc", "kruskal", "rangeCDF", "rangeQuantile", "chiSquareUpper"});
}

TEST(StatsReference, Assumptions) {
    checkReference({"shapiroWilk", "brownForsythe", "normalQuantile", "tQuantile"});
}

TEST(StatsReference, TwoWayAnova) {
    checkReference({"anova2"});
}

// This is the reverse check of checkReference's seen set. An op that appears in the fixture but in
// no group would otherwise be skipped silently, because checkReference ignores ops it was not
// asked for.
TEST(StatsReference, EveryFixtureOperationIsChecked) {
    const std::set<std::string> known = {
        "clean", "sum", "mean", "variance", "sd", "sem", "median", "quantile", "min", "max",
        "ranks", "logGamma", "ibeta", "tCDF", "tTwoTail", "tCrit", "fCDF", "normalCDF", "tTest",
        "mannWhitney", "wilcoxon", "anova1", "pearson", "spearman", "linear", "fourPL", "expDecay",
        "posthoc", "kruskal", "shapiroWilk", "brownForsythe", "anova2", "rangeCDF", "rangeQuantile",
        "normalQuantile", "tQuantile", "chiSquareUpper"};
    for (const auto& c : fixture()["cases"]) EXPECT_TRUE(known.count(c["op"].get<std::string>())) << c["op"];
}

// ---- failures --------------------------------------------------------------------

using V = Values;

// A success is turned into placeholder text, so an unexpected success shows up as a readable
// mismatch instead of reading error() from a successful outcome.
template <class Record>
std::string errorOf(const Outcome<Record>& o) {
    return o.ok() ? "(no error)" : o.error();
}

// Messages are compared as exact strings, so any change to their wording fails here. The three
// shared messages are each used by several operations.
TEST(StatsFailures, EachOperationReportsItsMessage) {
    const std::string paired = "配对样本不足或差值为常数", perGroup = "每组至少需要 2 个有效数值",
                      fewPoints = "有效数据点少于 3 个";
    const struct {
        const char* what;
        std::string error;
        std::string message;
    } cases[] = {
        {"paired, one complete row", errorOf(tTest(V{1, 2, NaN}, V{2, NaN, 3}, true)), paired},
        {"paired, no rows", errorOf(tTest(V{}, V{}, true)), paired},
        {"paired, constant differences", errorOf(tTest(V{1, 2, 3, 4}, V{0, 1, 2, 3}, true)), paired},
        {"paired, constant differences of tenths",
         errorOf(tTest(V{0.3, 0.3, 0.3}, V{0.2, 0.2, 0.2}, true)), paired},
        {"unpaired, one valid value in the first group",
         errorOf(tTest(V{1, NaN, Inf}, V{1, 2, 3}, false)), perGroup},
        {"unpaired, one valid value in the second group", errorOf(tTest(V{1, 2}, V{NaN, 3}, false)),
         perGroup},
        {"Mann-Whitney, one valid value", errorOf(mannWhitney(V{1, 2, 3}, V{4, NaN})), perGroup},
        {"Wilcoxon, four non-zero differences",
         errorOf(wilcoxon(V{1, 2, 3, 4, 5, 6, 7}, V{0, 1, 2, 3, 5, 6, NaN})), "有效配对少于 5 对"},
        {"ANOVA, one group with values",
         errorOf(anova1({{"a", {1, 2, 3}}, {"b", {NaN, NaN}}})), "至少需要 2 组有效数据"},
        {"ANOVA, no groups", errorOf(anova1({})), "至少需要 2 组有效数据"},
        {"ANOVA, one value per group", errorOf(anova1({{"a", {1}}, {"b", {2, NaN}}, {"c", {3}}})),
         "数据不足，无法计算组内误差"},
        {"Pearson, two pairs", errorOf(pearson(V{1, 2, 3}, V{4, 5, NaN})), fewPoints},
        {"Spearman, two pairs", errorOf(spearman(V{1, NaN, 3, 4}, V{4, 5, 6})), fewPoints},
        {"linear, two pairs", errorOf(linear(V{1, 2}, V{4, 5})), fewPoints},
        {"linear, every x equal", errorOf(linear(V{0.1, 0.1, 0.1, NaN}, V{1, 2, 3, 4})),
         "X 值全部相同，无法拟合"},
        {"4PL, four points with x > 0",
         errorOf(fourPL(V{0, -1, 1, 2, 3, 4, NaN}, V{1, 2, 3, 4, 5, 6, 7})),
         "至少需要 5 个 X > 0 的有效数据点"},
        {"exponential decay, three pairs", errorOf(expDecay(V{1, 2, 3, NaN}, V{3, 2, 1, 0})),
         "至少需要 4 个有效数据点"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.error, c.message) << c.what;
}

// Each case is the smallest input on the accepted side of a limit exercised above. For example,
// ANOVA with groups of two and one value keeps N − k = 3 − 2 = 1.
TEST(StatsFailures, SmallestAcceptedInputsRun) {
    const struct {
        const char* what;
        bool ok;
    } cases[] = {
        {"paired, two rows", tTest(V{1, 2}, V{0, 2}, true).ok()},
        {"unpaired, two and two", tTest(V{1, 2}, V{3, 5}, false).ok()},
        {"Mann-Whitney, two and two", mannWhitney(V{1, 2}, V{3, 5}).ok()},
        {"Wilcoxon, five differences", wilcoxon(V{1, 2, 3, 4, 5, 6}, V{0, 0, 0, 0, 0, 6}).ok()},
        {"ANOVA, a single-value group", anova1({{"a", {1, 2}}, {"b", {3}}}).ok()},
        {"Pearson, three pairs", pearson(V{1, 2, 3}, V{1, 3, 2}).ok()},
        {"linear, three pairs", linear(V{1, 2, 3}, V{1, 3, 2}).ok()},
        {"4PL, five points", fourPL(V{1, 2, 3, 4, 5}, V{1, 2, 4, 5, 5}).ok()},
        {"exponential decay, four points", expDecay(V{0, 1, 2, 3}, V{8, 4, 2, 1}).ok()},
    };
    for (const auto& c : cases) EXPECT_TRUE(c.ok) << c.what;
}

// ---- degenerate data ---------------------------------------------------------------

// NaN matches NaN; everything else must be equal.
void expectSame(double actual, double expected, const char* what) {
    if (std::isnan(expected)) EXPECT_TRUE(std::isnan(actual)) << what << ": " << actual;
    else EXPECT_EQ(actual, expected) << what;
}

// Degenerate data still give successful outcomes. Division by zero spread shows up as infinities
// or NaN in the fields instead of an error.
TEST(StatsDegenerate, NonFiniteFieldsInsteadOfErrors) {
    const auto constant = tTest(V{0.1, 0.1, 0.1}, V{0.2, 0.2, 0.2, 0.2}, false);
    const auto same = tTest(V{3, 3}, V{3, 3, 3}, false);
    const auto walls = anova1({{"a", {0.1, 0.1, 0.1}}, {"b", {0.2, 0.2}}, {"c", {0.3, 0.3}}});
    const auto flat = anova1({{"a", {0.7, 0.7, 0.7}}, {"b", {0.7, 0.7}}});
    const auto ties = mannWhitney(V{2, 2, 2}, V{2, 2});
    const auto level = pearson(V{1, 2, 3, 4}, V{0.1, 0.1, 0.1, 0.1});
    const auto levelRanks = spearman(V{0.3, 0.3, 0.3}, V{1, 2, 3});
    const auto line = linear(V{1, 2, 3, 4}, V{3, 5, 7, 9});
    const auto levelFit = linear(V{1, 2, 3, 4}, V{0.1, 0.1, 0.1, 0.1});
    ASSERT_TRUE(constant.ok() && same.ok() && walls.ok() && flat.ok() && ties.ok() && level.ok() &&
                levelRanks.ok() && line.ok() && levelFit.ok());
    const struct {
        const char* what;
        double actual, expected;
    } cases[] = {
        {"mean of nothing", mean(V{}), NaN},
        {"variance of one value", variance(V{5}), NaN},
        {"sd of one value", sd(V{5}), NaN},
        {"sem of one value", sem(V{5}), NaN},
        {"sum of nothing", sum(V{}), 0},
        {"quantile of nothing valid", quantile(V{NaN, Inf}, 0.5), NaN},
        {"quantile outside [0, 1]", quantile(V{1, 2, 3}, 1.5), NaN},
        {"min of nothing valid", min(V{NaN}), Inf},
        {"max of nothing valid", max(V{NaN}), -Inf},
        {"tTwoTail, infinite t", tTwoTail(Inf, 5), NaN},
        {"tTwoTail, NaN t", tTwoTail(NaN, 5), NaN},
        {"tTwoTail, df 0", tTwoTail(2, 0), NaN},
        {"tTwoTail, negative df", tTwoTail(2, -1), NaN},
        {"tTwoTail, infinite df", tTwoTail(2, Inf), NaN},
        {"tCrit, df 0", tCrit(0), 1.96},
        {"tCrit, NaN df", tCrit(NaN), 1.96},
        {"tCrit, infinite df", tCrit(Inf), 1.96},
        {"fCDF at 0", fCDF(0, 2, 3), 0},
        {"fCDF below 0", fCDF(-1, 2, 3), 0},
        {"constant groups: t", constant->t, -Inf},
        {"constant groups: df", constant->df, NaN},
        {"constant groups: p", constant->p, NaN},
        {"constant groups: Student t", constant->tStudent, -Inf},
        {"constant groups: Student p", constant->pStudent, NaN},
        {"constant groups: interval collapses (low)", constant->ciLow, constant->meanDiff},
        {"constant groups: interval collapses (high)", constant->ciHigh, constant->meanDiff},
        {"identical constant groups: t", same->t, NaN},
        {"identical constant groups: p", same->p, NaN},
        {"constant within groups: F", walls->F, Inf},
        {"constant within groups: p", walls->p, 0},
        {"constant within groups: eta2", walls->eta2, 1},
        {"constant within groups: pair a-b p", walls->pairs[0].p, NaN},
        {"constant within groups: pair a-c p", walls->pairs[1].p, NaN},
        {"constant within groups: pair b-c p", walls->pairs[2].p, NaN},
        {"every value equal: F", flat->F, NaN},
        {"every value equal: p", flat->p, NaN},
        {"every value equal: eta2", flat->eta2, NaN},
        {"every value equal: pair p", flat->pairs[0].p, NaN},
        {"Mann-Whitney, every value equal: z", ties->z, NaN},
        {"Mann-Whitney, every value equal: p", ties->p, NaN},
        {"Mann-Whitney, every value equal: U", ties->U, 3},
        {"Pearson, constant column: r", level->r, NaN},
        {"Pearson, constant column: t", level->t, NaN},
        {"Pearson, constant column: p", level->p, NaN},
        {"Pearson, constant column: r2", level->r2, NaN},
        {"Spearman, constant column: rho", levelRanks->rho, NaN},
        {"Spearman, constant column: p", levelRanks->p, NaN},
        {"perfect line: sse", line->sse, 0},
        {"perfect line: r2", line->r2, 1},
        {"perfect line: seSlope", line->seSlope, 0},
        {"perfect line: t", line->t, Inf},
        {"perfect line: p", line->p, NaN},
        {"constant y: slope", levelFit->slope, 0},
        {"constant y: r2", levelFit->r2, NaN},
        {"constant y: p", levelFit->p, NaN},
    };
    for (const auto& c : cases) expectSame(c.actual, c.expected, c.what);
}

TEST(StatsDegenerate, FitsNeverFail) {
    // Constant data: the decay rate has no gradient, every step is singular and the
    // start values come back with a NaN r².
    const auto decay = expDecay(V{0, 1, 2, 3, 4}, V{5, 5, 5, 5, 5});
    ASSERT_TRUE(decay.ok());
    // The start values are compared exactly, so this pins the fitter's starting guesses for this
    // data.
    EXPECT_EQ(decay->plateau, 5);
    EXPECT_EQ(decay->span, 0);
    EXPECT_EQ(decay->k, 0.5);
    EXPECT_TRUE(std::isnan(decay->r2));

    // A flat response gives NaN r² but still counts all five points with x > 0.
    const auto flat = fourPL(V{1, 10, 100, 1000, 10000}, V{2, 2, 2, 2, 2});
    ASSERT_TRUE(flat.ok());
    EXPECT_TRUE(std::isnan(flat->r2));
    EXPECT_EQ(flat->n, 5);
}

// ---- rules stated for particular inputs ----------------------------------------------

TEST(StatsRules, DistributionLandmarks) {
    // At t = 0 the results must be exact, for fractional df as well as whole ones.
    for (double df : {0.5, 1.0, 3.0, 40.0}) {
        EXPECT_EQ(tCDF(0, df), 0.5) << df;
        EXPECT_EQ(tTwoTail(0, df), 1) << df;
    }
    // These are the tabulated two-sided 95% critical values for 1 and 10 degrees of freedom.
    EXPECT_NEAR(tCrit(1), 12.706, 5e-4);
    EXPECT_NEAR(tCrit(10), 2.228, 5e-4);
    EXPECT_EQ(normalCDF(0), 1 - normalCDF(1e-300));   // the branch at z = 0 takes q itself
}

TEST(StatsRules, QuantilesAndRanks) {
    // The quantile interpolates at h = (n − 1)·p. Here h = 3·0.25 = 0.75, giving 1 + (2 − 1)·0.75
    // = 1.75.
    EXPECT_EQ(quantile(V{1, 2, 3, 4}, 0.25), 1.75);
    EXPECT_EQ(median(V{3, 1, 2}), 2);
    // The median ignores NaN and Inf, leaving {3, 1, 2} and so 2.
    EXPECT_EQ(median(V{NaN, 3, 1, Inf, 2}), 2);
    // Tied values share the mean of their positions: the two 20s hold positions 2 and 3, so each
    // gets 2.5. Ranks are returned in input order.
    EXPECT_EQ(ranks(V{10, 20, 20, 30}), (V{1, 2.5, 2.5, 4}));
    EXPECT_EQ(ranks(V{30, 10, 20, 10}), (V{4, 1.5, 3, 1.5}));
    const double block[] = {4, NaN, 8};
    // Cells is built here from a pointer and a count. clean drops the NaN, leaving {4, 8} with
    // mean 6.
    EXPECT_EQ(mean(clean(Cells(block, 3))), 6);
}

// Big columns take the histogram path of the quantile; it must pick exactly the
// order statistics a full sort would.
TEST(StatsRules, QuantilesOfBigColumnsMatchSorting) {
    // A fixed seed makes every column, and so any failure, reproducible.
    std::mt19937_64 random(11);
    std::normal_distribution<double> normal(50, 5);
    std::exponential_distribution<double> skewed(0.3);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<int> digit(0, 9);
    const auto make = [&](std::size_t n, const std::function<double()>& draw) {
        V values(n);
        for (auto& v : values) v = draw();
        return values;
    };
    // Each column targets a case for a histogram. Wide spread covers values near ±1.75e308, whose
    // range overflows a double. Subnormal steps are multiples of the smallest positive subnormal.
    // The empty-cells column mixes in about 10% NaN and some −Inf.
    std::vector<std::pair<const char*, V>> columns = {
        {"normal", make(20001, [&] { return normal(random); })},
        {"skewed", make(12000, [&] { return skewed(random); })},
        {"digits, many ties", make(30000, [&] { return double(digit(random)); })},
        {"far outliers", make(9999, [&] { return unit(random); })},
        {"whole double range", make(8000, [&] { return (unit(random) - 0.5) * 2 * 1.75e308; })},
        {"subnormal steps", make(6000, [&] { return digit(random) * 5e-324; })},
        {"with empty cells", make(15000, [&] { return unit(random) < 0.1 ? NaN : unit(random) < 0.01 ? -Inf : normal(random); })},
    };
    // Two far outliers added to uniform data squeeze the bulk of the values into a tiny part of
    // the range.
    columns[3].second.push_back(1e300);
    columns[3].second.push_back(-1e300);
    // One −7 among 10000 copies of 2.5 tests that a single distinct value is found at the ends.
    columns.push_back({"one different value", V(10000, 2.5)});
    columns.back().second[1234] = -7;

    // The fixed probabilities include both ends and values a hair inside them, followed by 40
    // random ones.
    std::vector<double> ps = {0, 1e-9, 0.1, 0.25, 0.5, 0.75, 0.9, 0.999999, 1};
    for (int i = 0; i < 40; ++i) ps.push_back(unit(random));
    for (const auto& [what, column] : columns) {
        // The expected value comes from clean(column) followed by a full sort, so whatever clean
        // drops is also missing from the reference.
        V sorted = clean(column);
        std::sort(sorted.begin(), sorted.end());
        for (double p : ps) {
            // When h is a whole number the order statistic is taken directly, which also keeps p =
            // 1 from reading sorted[k + 1] past the end. For example, n = 20001 and p = 0.5 give h
            // = 10000, so sorted[10000] is used. Equality is exact, so the histogram path must
            // reproduce this arithmetic bit for bit.
            const double h = (sorted.size() - 1) * p, lo = std::floor(h);
            const auto k = static_cast<std::size_t>(lo);
            const double expected =
                h == lo ? sorted[k] : sorted[k] + (sorted[k + 1] - sorted[k]) * (h - lo);
            EXPECT_EQ(quantile(column, p), expected) << what << " at " << p;
        }
    }
}

TEST(StatsRules, StudentEqualsWelchForEqualSizes) {
    // With four values in each group, the pooled and Welch standard errors coincide, so the t
    // values agree. Student df is 4 + 4 − 2 = 6, while the Welch df depends on the unequal
    // variances.
    const auto r = tTest(V{4.1, 5.2, 6.3, 5.5}, V{7.7, 6.1, 9.0, 8.2}, false);
    ASSERT_TRUE(r.ok());
    EXPECT_DOUBLE_EQ(r->tStudent, r->t);
    EXPECT_EQ(r->dfStudent, 6);
    EXPECT_NE(r->df, r->dfStudent);
    EXPECT_EQ(r->kind, "unpaired");
}

TEST(StatsRules, PairedSkipsIncompleteRowsAndCountsPairs) {
    // The complete rows are (5,4), (9,6) and (4,2). The NaN rows are dropped, and so is the row
    // holding 100, which has no partner in the shorter second column. The means are (5 + 9 + 4)/3
    // = 6, with differences averaging 2.
    const auto r = tTest(V{5, NaN, 7, 9, 4, 100}, V{4, 1, NaN, 6, 2}, true);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->kind, "paired");
    EXPECT_EQ(r->n, 3);
    EXPECT_EQ(r->n1, 3);
    EXPECT_EQ(r->n2, 3);
    EXPECT_DOUBLE_EQ(r->meanDiff, 2);   // differences 1, 3, 2
    EXPECT_DOUBLE_EQ(r->mean1, 6);
}

TEST(StatsRules, MannWhitneyReportsTheSmallerU) {
    const V a = {1.5, 3.2, 4.4, 6.1, 2.2}, b = {5.5, 7.2, 8.8, 3.9};
    // Swapping the groups swaps U1 and n1·n2 − U1, whose sum is 5·4 = 20. The reported U is the
    // smaller one, at most 10, and P does not depend on the order.
    const auto ab = mannWhitney(a, b), ba = mannWhitney(b, a);
    ASSERT_TRUE(ab.ok() && ba.ok());
    EXPECT_EQ(ab->U, ba->U);
    EXPECT_EQ(ab->U1 + ba->U1, 20);
    EXPECT_LE(ab->U, 10);
    EXPECT_DOUBLE_EQ(ab->p, ba->p);
    // U1 exactly n1·n2/2: the continuity term leaves z = 0.5 ÷ σ, so P stays below 1.
    const auto even = mannWhitney(V{1, 2, 3, 4}, V{4, 3, 2, 1});
    ASSERT_TRUE(even.ok());
    EXPECT_EQ(even->U1, 8);
    EXPECT_GT(even->z, 0);
    EXPECT_LT(even->p, 1);
}

TEST(StatsRules, AnovaCountsKeptGroupsOnly) {
    // The all-NaN group is dropped, leaving three groups, three pairs and dfB = 3 − 1 = 2. Pairs
    // follow the input order of the groups that are kept.
    const auto r = anova1({{"A", {1, 2, 3, 4}}, {"empty", {NaN}}, {"B", {1.5, 2, 3, 4}}, {"C", {7, 8, 9}}});
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r->groups.size(), 3u);
    ASSERT_EQ(r->pairs.size(), 3u);
    EXPECT_EQ(r->dfB, 2);
    const char* order[][2] = {{"A", "B"}, {"A", "C"}, {"B", "C"}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r->pairs[i].a, order[i][0]);
        EXPECT_EQ(r->pairs[i].b, order[i][1]);
        const double raw = tTwoTail(r->pairs[i].t, r->dfW);
        // The raw two-sided P is recomputed from each pair's t and dfW, then multiplied by the
        // three comparisons among the kept groups and capped at 1.
        EXPECT_DOUBLE_EQ(r->pairs[i].p, std::fmin(1, raw * 3)) << "Bonferroni factor 3, not 6";
    }
    // A against B has means 2.5 and 2.625; its raw P times 3 exceeds 1.
    EXPECT_EQ(r->pairs[0].p, 1) << "adjusted P values are capped at 1";
}

TEST(StatsRules, FourPLExpressesFallingDataByBottomAboveTop) {
    const V dose = {0.01, 0.1, 1, 10, 100, 1000, 0, -5};
    V response;
    // The response falls from 80 to 20. In the form bottom + (top − bottom)/(1 + 10^((logEC50 −
    // logX)·hill)) this is bottom 80, top 20 and hill 1.3. The 999 responses sit at x ≤ 0 and must
    // be excluded.
    for (double x : dose) response.push_back(x > 0 ? 20 + 60 / (1 + std::pow(10.0, (std::log10(x) - 0.8) * 1.3)) : 999);
    const auto fit = fourPL(dose, response);
    ASSERT_TRUE(fit.ok());
    EXPECT_EQ(fit->n, 6) << "x ≤ 0 is dropped";
    EXPECT_GT(fit->bottom, fit->top);
    EXPECT_GT(fit->hill, 0);
    EXPECT_NEAR(fit->logEC50, 0.8, 1e-6);
    EXPECT_NEAR(fit->ec50, std::pow(10.0, 0.8), 1e-5);
    // At x = EC50 the power term is 10^0 = 1, so the curve sits halfway between bottom and top.
    EXPECT_NEAR(fit->curve(std::pow(10.0, fit->logEC50)), (fit->bottom + fit->top) / 2, 1e-9);
}

TEST(StatsRules, FourPLKeepsItsParametersInTheirBoxes) {
    // A step: the steepest curve wants an unbounded Hill slope.
    const auto step = fourPL(V{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, V{0, 0, 0, 0, 0, 100, 100, 100, 100, 100});
    ASSERT_TRUE(step.ok());
    EXPECT_EQ(step->hill, 15);
    EXPECT_GT(step->logEC50, std::log10(5.0));
    EXPECT_LT(step->logEC50, std::log10(6.0));

    // Only the foot of the curve: the top would run away; it stops at yMax + 2·span.
    V x, y;
    // The points span log x from −3 to −0.9, far below the generating curve's logEC50 of 2, so the
    // data rise slowly and reveal no top.
    for (int i = 0; i < 8; ++i) {
        x.push_back(std::pow(10.0, -3 + i * 0.3));
        y.push_back(2 + 100 / (1 + std::pow(10.0, 2 - std::log10(x.back()))));
    }
    const auto foot = fourPL(x, y);
    ASSERT_TRUE(foot.ok());
    // The data rise with x, so y.back() and y.front() are the largest and smallest responses. The
    // top must equal exactly yMax + 2·(yMax − yMin).
    EXPECT_EQ(foot->top, y.back() + 2 * (y.back() - y.front()));
}

TEST(StatsRules, FourPLEquationText) {
    const auto curve = [](double b, double t, double l, double h) {
        V x, y;
        // The 0.5 steps are exact in binary, so the loop reaches lx = 3 and produces nine points.
        for (double lx = -1; lx <= 3; lx += 0.5) {
            x.push_back(std::pow(10.0, lx));
            y.push_back(b + (t - b) / (1 + std::pow(10.0, (l - lx) * h)));
        }
        return fourPL(x, y);
    };
    const struct {
        double bottom, top, logEC50, hill;
        const char* equation;
    } cases[] = {
        {10, 110, 1, 1.5, "Y = 10 + (100) / (1 + 10^((1 \u2212 logX) \u00d7 1.5))"},
        {100, 0.5, 0.5, 1, "Y = 100 + (-99.5) / (1 + 10^((0.5 \u2212 logX) \u00d7 1))"},
        {2.5, 38.25, 1.2346, 0.8, "Y = 2.5 + (35.8) / (1 + 10^((1.235 \u2212 logX) \u00d7 0.8))"},
    };
    for (const auto& c : cases) {
        const auto fit = curve(c.bottom, c.top, c.logEC50, c.hill);
        ASSERT_TRUE(fit.ok());
        EXPECT_EQ(fit->equation, c.equation);
    }
}

// ---- linear solver and fitter ------------------------------------------------------

TEST(StatsSolver, GaussJordanWithPartialPivoting) {
    const struct {
        const char* what;
        std::vector<Values> A;
        Values b;
        std::optional<Values> x;
    } cases[] = {
        {"2 × 2", {{2, 1}, {1, 3}}, {3, 5}, Values{0.8, 1.4}},
        {"zero on the diagonal needs a swap", {{0, 1}, {1, 0}}, {2, 3}, Values{3, 2}},
        {"3 × 3", {{2, 1, -1}, {-3, -1, 2}, {-2, 1, 2}}, {8, -11, -3}, Values{2, 3, -1}},
        {"singular", {{1, 2}, {2, 4}}, {1, 2}, std::nullopt},
        {"pivot below 1e-14", {{1e-15, 0}, {0, 1}}, {1, 1}, std::nullopt},
        {"sizes do not match", {{1, 2}}, {1, 2}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto x = solve(c.A, c.b);
        ASSERT_EQ(x.has_value(), c.x.has_value()) << c.what;
        if (!x) continue;
        ASSERT_EQ(x->size(), c.x->size());
        for (std::size_t i = 0; i < x->size(); ++i) EXPECT_NEAR((*x)[i], (*c.x)[i], 1e-12) << c.what;
    }
}

TEST(StatsFitter, LevenbergMarquardtRules) {
    const Model line = [](double x, const Values& q) { return q[0] + q[1] * x; };
    const Values xs = {0, 1, 2, 3, 4}, exact = {1, 3, 5, 7, 9}, noisy = {1.2, 2.7, 5.1, 7.3, 8.8};

    // The omitted arguments are the iteration limit and the clamp, left at their defaults.
    const auto perfect = lmFit(xs, exact, line, {0, 0});
    EXPECT_NEAR(perfect.params[0], 1, 1e-7);
    EXPECT_NEAR(perfect.params[1], 2, 1e-7);
    EXPECT_LT(perfect.sse, 1e-14);
    EXPECT_EQ(perfect.n, 5);

    // The same minimum as ordinary least squares.
    const auto ls = linear(xs, noisy);
    const auto fitted = lmFit(xs, noisy, line, {0, 0});
    // For a model that is linear in its parameters, the minimum is the least-squares one, so the
    // fitter must match linear() to 1e-9.
    EXPECT_NEAR(fitted.params[0], ls->intercept, 1e-9);
    EXPECT_NEAR(fitted.params[1], ls->slope, 1e-9);
    EXPECT_NEAR(fitted.sse, ls->sse, 1e-12);
    EXPECT_NEAR(fitted.r2, ls->r2, 1e-12);

    // The fifth argument limits the number of iterations. With 0, the start {0, 0} returns
    // unchanged and its sse is the sum of y², since the model predicts 0 everywhere.
    const auto none = lmFit(xs, noisy, line, {0, 0}, 0);
    EXPECT_EQ(none.params, (Values{0, 0})) << "no iterations: the start comes back";
    EXPECT_DOUBLE_EQ(none.sse, 1.2 * 1.2 + 2.7 * 2.7 + 5.1 * 5.1 + 7.3 * 7.3 + 8.8 * 8.8);

    // Every candidate other than the start is non-finite: no step is accepted.
    const Model brittle = [](double x, const Values& q) { return q[0] == 0.5 ? x : NaN; };
    // Every candidate away from 0.5 gives a NaN residual and is never taken, so the start is
    // returned.
    const auto stuck = lmFit(xs, noisy, brittle, {0.5});
    EXPECT_EQ(stuck.params, (Values{0.5}));

    // A parameter the model ignores makes every system singular.
    const Model ignores = [](double, const Values& q) { return q[0] * 0; };
    EXPECT_EQ(lmFit(xs, noisy, ignores, {3, 4}).params, (Values{3, 4}));

    // The clamp holds the slope inside its box.
    const Clamp box = [](Values q) {
        q[1] = std::clamp(q[1], 0.0, 1.5);
        return q;
    };
    // The exact data call for slope 2, but the clamp caps the candidate at 1.5 and that value is
    // kept exactly.
    const auto clamped = lmFit(xs, exact, line, {0, 0}, 200, box);
    EXPECT_EQ(clamped.params[1], 1.5);

    // One iteration is one damped step: (JᵀJ with its diagonal × (1 + 0.001)) δ = Jᵀr.
    const auto once = lmFit(xs, exact, line, {0, 0}, 1);
    // From the start {0, 0}, the Jacobian columns are 1 and x and the residuals are y itself. Here
    // Σx = 10, Σx² = 30, Σy = 25 and Σxy = 70.
    double sx = 0, sxx = 0, sy = 0, sxy = 0;
    for (std::size_t k = 0; k < xs.size(); ++k) {
        sx += xs[k];
        sxx += xs[k] * xs[k];
        sy += exact[k];
        sxy += xs[k] * exact[k];
    }
    const auto step = solve({{5 * 1.001, sx}, {sx, sxx * 1.001}}, {sy, sxy});
    ASSERT_TRUE(step.has_value());
    EXPECT_NEAR(once.params[0], (*step)[0], 1e-6);
    EXPECT_NEAR(once.params[1], (*step)[1], 1e-6);
    // The undamped solution is exactly intercept 1 and slope 2. Scaling the diagonal by 1.001
    // moves the intercept by more than 1e-4.
    EXPECT_GT(std::fabs(once.params[0] - 1), 1e-4) << "damped, not the plain least-squares step";

    // Constant y leaves a total sum of squares of 0, so r² is 0/0.
    const auto flat = lmFit(xs, {2, 2, 2, 2, 2}, line, {0, 0});
    EXPECT_TRUE(std::isnan(flat.r2)) << "no spread in y: r² has no value";
}

// ---- display forms --------------------------------------------------------------------

TEST(StatsFormat, Fmt) {
    // digits counts significant figures. Trailing zeros are dropped in plain form ("12.5", "0.3",
    // "1") but kept in exponent form ("1.00e+5").
    const struct {
        double v;
        int digits;
        const char* text;
    } cases[] = {
        {0, 3, "0"},
        {-0.0, 3, "0"},
        {123456, 3, "1.23e+5"},
        {100000, 3, "1.00e+5"},
        {99999.5, 3, "1.00e+5"},
        {-0.0004567, 3, "-4.57e-4"},
        {0.00099996, 3, "1.00e-3"},
        {0.001, 3, "0.001"},
        {1234, 3, "1.23e+3"},
        {1234, 4, "1234"},
        {1234.5, 4, "1235"},
        {-1234.5, 4, "-1235"},
        {12345, 4, "1.23e+4"},
        {123, 2, "1.23e+2"},
        {999.6, 3, "1.00e+3"},
        {12.5, 4, "12.5"},
        {7.96, 2, "8"},
        {0.001234, 3, "0.00123"},
        {1.005, 3, "1"},
        {2.5, 1, "3"},
        {0.1 + 0.2, 3, "0.3"},
        {-12.3456, 0, "-12.3"},
        {98765.4321, 5, "98765"},
        {NaN, 3, "\u2014"},
        {Inf, 3, "\u2014"},
        {-Inf, 3, "\u2014"},
    };
    for (const auto& c : cases) EXPECT_EQ(fmt(c.v, c.digits), c.text) << c.v << " with " << c.digits;
    // Without a digit count the result agrees with three significant figures.
    EXPECT_EQ(fmt(3.14159), "3.14");
}

TEST(StatsFormat, PValues) {
    // The markers use strict thresholds: 0.05 itself is "ns", 0.01 is "*" and 0.001 is "**".
    // Values from 0.001 upward get four decimals, smaller values get two-figure exponent form, and
    // values below 0.0001 become "< 0.0001" while 0.0001 itself stays "1.0e-4".
    const struct {
        double p;
        const char *formatted, *marker, *text;
    } cases[] = {
        {0.05, "0.0500", "ns", "P = 0.0500"},
        {1, "1.0000", "ns", "P = 1.0000"},
        {0.0499, "0.0499", "*", "P = 0.0499"},
        {0.01, "0.0100", "*", "P = 0.0100"},
        {0.0099, "0.0099", "**", "P = 0.0099"},
        {0.001, "0.0010", "**", "P = 0.0010"},
        {0.12345, "0.1235", "ns", "P = 0.1235"},
        {0.00042, "4.2e-4", "***", "P = 4.2e-4"},
        {0.00099999, "1.0e-3", "***", "P = 1.0e-3"},
        {0.0001, "1.0e-4", "***", "P = 1.0e-4"},
        {0.00005, "< 0.0001", "***", "P < 0.0001"},
        {0, "< 0.0001", "***", "P < 0.0001"},
        {NaN, "\u2014", "", "P = \u2014"},
        {Inf, "\u2014", "", "P = \u2014"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatP(c.p), c.formatted) << c.p;
        EXPECT_EQ(stars(c.p), c.marker) << c.p;
        // pText writes "P <" rather than "P =" when formatP gives the "< 0.0001" form.
        EXPECT_EQ(pText(c.p), c.text) << c.p;
    }
}

}  // namespace
