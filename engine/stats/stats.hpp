// The workbench's statistics: descriptive statistics, distributions, tests,
// correlation, regression, curve fits and the display forms of numbers.
//
// Every function is pure. Missing values are NaN (or ±∞): anything that is not
// finite takes no part in a computation. Nothing here throws on data; an
// analysis that cannot run returns an Outcome holding the user-facing message.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quarn::stats {

using Values = std::vector<double>;

// A read-only run of cells, taken as an argument only (it does not own them):
// a vector or a block of memory, so the WebAssembly face can hand over its
// heap copy of a column without another copy.
class Cells {
public:
    Cells() = default;
    Cells(const double* data, std::size_t size) : data_(data), size_(size) {}
    Cells(const Values& values) : data_(values.data()), size_(values.size()) {}
    const double* begin() const { return data_; }
    const double* end() const { return data_ + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    double operator[](std::size_t i) const { return data_[i]; }

private:
    const double* data_ = nullptr;
    std::size_t size_ = 0;
};

// A record, or the message that says why it could not be computed.
template <class Record>
class Outcome {
public:
    Outcome(Record record) : record_(std::move(record)) {}
    static Outcome failure(std::string message) { return Outcome(std::move(message), 0); }
    bool ok() const { return record_.has_value(); }
    const Record& value() const { return *record_; }
    const Record* operator->() const { return &*record_; }
    const std::string& error() const { return error_; }

private:
    Outcome(std::string message, int) : error_(std::move(message)) {}
    std::optional<Record> record_;
    std::string error_;
};

// ---- descriptive ---------------------------------------------------------
Values clean(Cells values);            // finite values in input order
double sum(Cells a);                   // callers pass clean values
double mean(Cells a);
double variance(Cells a);
double sd(Cells a);
double sem(Cells a);
double quantile(Cells a, double p);    // filters by itself (type 7)
double median(Cells a);
double min(Cells a);                   // +inf when nothing is valid
double max(Cells a);                   // -inf when nothing is valid

// ---- distributions ---------------------------------------------------------
double logGamma(double z);
double betacf(double a, double b, double x);
double ibeta(double a, double b, double x);
double tCDF(double t, double df);
double tTwoTail(double t, double df);
double tCrit(double df);                       // two-sided 95% critical value
double fCDF(double f, double d1, double d2);
double normalCDF(double z);

// Accurate forms for the analyses added beside the original six (the original
// records keep the approximations their P values have always used).
double normalUpper(double z);                  // P(Z > z), from erfc
double normalQuantile(double p);               // Φ⁻¹(p)
double tQuantile(double p, double df);         // P(T ≤ t) = p
double chiSquareUpper(double x, double df);    // P(χ² > x)
double rangeCDF(double q, int k, double df);   // studentized range, P(Q ≤ q); df ∞ allowed
double rangeQuantile(double p, int k, double df);
// Dunnett's many-to-one statistic: P(max |T_i| ≤ c) for t statistics whose
// correlations are λ_i·λ_j (λ_i = √(n_i ÷ (n_i + n_control))).
double dunnettCDF(double c, const Values& lambda, double df);
double dunnettQuantile(double p, const Values& lambda, double df);

// ---- records ---------------------------------------------------------------
struct TTest {
    std::string kind;                          // "paired" or "unpaired"
    double t, df, p, mean1, mean2, sd1, sd2;
    int n1, n2;
    double meanDiff, se, ciLow, ciHigh;
    int n = 0;                                 // paired only
    double tStudent = 0, dfStudent = 0, pStudent = 0, seStudent = 0, varianceRatio = 0;  // unpaired only
};

struct MannWhitney {
    double U, U1, z, p;
    int n1, n2;
    double median1, median2;
    double pExact;       // both samples under 50 and no ties; NaN otherwise
};

struct Wilcoxon {
    double W, z, p;
    int n;
    double medianDiff;
    double pExact;       // under 50 differences, none tied and none zero; NaN otherwise
};

struct Group {
    std::string name;
    Values values;
};

struct GroupSummary {
    std::string name;
    int n;
    double mean, sd, sem, median;
};

struct PairComparison {
    std::string a, b;
    double diff, se, t, p;
};

struct Anova {
    double F, dfB, dfW, p, ssB, ssW, msB, msW, eta2;
    std::vector<GroupSummary> groups;
    std::vector<PairComparison> pairs;
};

// Multiple comparisons after a one-way ANOVA.
struct PosthocPair {
    std::string a, b;
    double diff, se, stat, p, ciLow, ciHigh;   // stat: q for Tukey, t otherwise
};

struct Posthoc {
    std::string method;
    double dfW, msW;
    std::vector<PosthocPair> pairs;
};

struct RankGroup {
    std::string name;
    int n;
    double meanRank, median;
};

struct DunnPair {
    std::string a, b;
    double diff, z, p;                         // diff: mean rank difference
};

struct Kruskal {
    double H, df, p;
    int n;
    std::vector<RankGroup> groups;
    std::vector<DunnPair> pairs;
};

struct ShapiroWilk {
    double W, p;
    int n;
};

struct BrownForsythe {
    double F, df1, df2, p;
};

// One cell of a two-factor design: level indexes of A and B and its replicates.
struct TwoWayCell {
    int a, b;
    Values values;
};

struct Anova2Row {
    std::string source;                        // "A", "B", "AB" or "residual"
    double ss, df, ms, F, p;
};

struct CellSummary {
    int a, b, n;
    double mean, sd, sem;
};

// B levels a and b compared within level `level` of A.
struct WithinPair {
    int level, a, b;
    double diff, se, stat, p, ciLow, ciHigh;
};

struct Anova2 {
    std::vector<Anova2Row> rows;
    int n;
    std::vector<CellSummary> cells;
    std::vector<WithinPair> pairs;
};

struct Correlation {
    double r;
    int n;
    double t, df, p, r2;
    double rho;                                // Spearman only (equals r)
};

using Interval = std::array<double, 2>;        // [low, high]

struct Linear {
    double slope, intercept, r2;
    int n;
    double df, seSlope, t, p, sse, sst, se;
    double seIntercept, tIntercept, pIntercept;
    Interval ciSlope, ciIntercept;             // 95 %
};

struct FourPLParams {
    double bottom, top, logEC50, hill;
};

struct FourPL {
    double bottom, top, logEC50, ec50, hill, r2;
    int n;
    std::string equation;
    FourPLParams se;                           // asymptotic standard errors
    struct {
        Interval bottom, top, logEC50, hill;
    } ci;                                      // 95 %, t on n − 4 df
    Interval ec50Ci;                           // 10 to the logEC50 interval
    double curve(double x) const;              // raw x > 0 → y
};

struct ExpDecay {
    double plateau, span, k, halfLife, r2;
    int n;
    double curve(double x) const;
};

struct LmResult {
    Values params;
    double sse, r2;
    int n;
};

// ---- tests and models -----------------------------------------------------
Outcome<TTest> tTest(Cells a, Cells b, bool paired);
Outcome<MannWhitney> mannWhitney(Cells a, Cells b);
Outcome<Wilcoxon> wilcoxon(Cells a, Cells b);
Outcome<Anova> anova1(const std::vector<Group>& groups);
Outcome<Correlation> pearson(Cells x, Cells y);
Outcome<Correlation> spearman(Cells x, Cells y);
Outcome<Linear> linear(Cells x, Cells y);
Outcome<FourPL> fourPL(Cells x, Cells y);
Outcome<ExpDecay> expDecay(Cells x, Cells y);

// method: "bonferroni", "tukey", "dunnett" (against groups[control]) or
// "holm-sidak"; any other method, or a control index outside the list, is a
// caller's fault and throws std::invalid_argument.
Outcome<Posthoc> posthoc(const std::vector<Group>& groups, const std::string& method, int control = 0);
Outcome<Kruskal> kruskal(const std::vector<Group>& groups);
Outcome<ShapiroWilk> shapiroWilk(Cells values);
Outcome<BrownForsythe> brownForsythe(const std::vector<Group>& groups);
// Negative level indexes throw std::invalid_argument.
Outcome<Anova2> anova2(const std::vector<TwoWayCell>& cells);

// ---- internals shared by the models --------------------------------------
Values ranks(Cells a);                 // mid-ranks, input order
std::optional<Values> solve(std::vector<Values> A, Values b);   // nullopt when singular

using Model = std::function<double(double x, const Values& params)>;
using Clamp = std::function<Values(Values params)>;
LmResult lmFit(const Values& xs, const Values& ys, const Model& model, const Values& p0,
               int iters = 200, const Clamp& clamp = nullptr);

// ---- display forms --------------------------------------------------------
std::string fmt(double v, int digits = 3);     // digits 0 means 3
std::string formatP(double p);
std::string stars(double p);
std::string pText(double p);

}  // namespace quarn::stats
