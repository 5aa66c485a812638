// The workbench's statistics: descriptive statistics, distributions, tests,
// correlation, regression, curve fits and the display forms of numbers.
//
// Every function is pure. Missing values are NaN (or ±∞): anything that is not
// finite takes no part in a computation. Nothing here throws on data; an
// analysis that cannot run returns an Outcome holding the user-facing message.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quarn::stats {

using Values = std::vector<double>;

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
Values clean(const Values& values);            // finite values in input order
double sum(const Values& a);                   // callers pass clean values
double mean(const Values& a);
double variance(const Values& a);
double sd(const Values& a);
double sem(const Values& a);
double quantile(const Values& a, double p);    // filters by itself (type 7)
double median(const Values& a);
double min(const Values& a);                   // +inf when nothing is valid
double max(const Values& a);                   // -inf when nothing is valid

// ---- distributions ---------------------------------------------------------
double logGamma(double z);
double betacf(double a, double b, double x);
double ibeta(double a, double b, double x);
double tCDF(double t, double df);
double tTwoTail(double t, double df);
double tCrit(double df);                       // two-sided 95% critical value
double fCDF(double f, double d1, double d2);
double normalCDF(double z);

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
};

struct Wilcoxon {
    double W, z, p;
    int n;
    double medianDiff;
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

struct Correlation {
    double r;
    int n;
    double t, df, p, r2;
    double rho;                                // Spearman only (equals r)
};

struct Linear {
    double slope, intercept, r2;
    int n;
    double df, seSlope, t, p, sse, sst, se;
};

struct FourPL {
    double bottom, top, logEC50, ec50, hill, r2;
    int n;
    std::string equation;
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
Outcome<TTest> tTest(const Values& a, const Values& b, bool paired);
Outcome<MannWhitney> mannWhitney(const Values& a, const Values& b);
Outcome<Wilcoxon> wilcoxon(const Values& a, const Values& b);
Outcome<Anova> anova1(const std::vector<Group>& groups);
Outcome<Correlation> pearson(const Values& x, const Values& y);
Outcome<Correlation> spearman(const Values& x, const Values& y);
Outcome<Linear> linear(const Values& x, const Values& y);
Outcome<FourPL> fourPL(const Values& x, const Values& y);
Outcome<ExpDecay> expDecay(const Values& x, const Values& y);

// ---- internals shared by the models --------------------------------------
Values ranks(const Values& a);                 // mid-ranks, input order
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
