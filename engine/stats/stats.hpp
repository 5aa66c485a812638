// The workbench's statistics: descriptive statistics, distributions, tests,
// correlation, regression, curve fits and the display forms of numbers.
//
// Every function is pure. Missing values are NaN (or ±∞): anything that is not
// finite takes no part in a computation. Nothing here throws on data; an
// analysis that cannot run returns an Outcome holding the user-facing message.
#pragma once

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
Outcome<TTest> tTest(Cells a, Cells b, bool paired);
Outcome<MannWhitney> mannWhitney(Cells a, Cells b);
Outcome<Wilcoxon> wilcoxon(Cells a, Cells b);
Outcome<Anova> anova1(const std::vector<Group>& groups);
Outcome<Correlation> pearson(Cells x, Cells y);
Outcome<Correlation> spearman(Cells x, Cells y);
Outcome<Linear> linear(Cells x, Cells y);
Outcome<FourPL> fourPL(Cells x, Cells y);
Outcome<ExpDecay> expDecay(Cells x, Cells y);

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
