// Helpers shared by the statistics files; not part of the library's surface.
#pragma once

#include "stats/stats.hpp"

#include <cmath>
#include <cstddef>
#include <limits>

namespace quarn::stats::detail {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

inline bool valid(double v) { return std::isfinite(v); }

// P values are capped at 1; a NaN stays NaN (std::min would turn it into 1).
inline double atMostOne(double p) { return p > 1 ? 1.0 : p; }

// Running sum for a mean. When every value added is the same double the mean
// is that double exactly: Σa ÷ n can miss it by an ulp (0.1 three times), and
// the tiny deviations left over would pass for real spread, hiding the
// zero-variance cases that must come out as NaN or ±∞.
class MeanSum {
public:
    void add(double v) {
        if (n_ == 0) first_ = v;
        else if (v != first_) constant_ = false;
        sum_ += v;
        ++n_;
    }
    // As if every value of `other` had been added after these (up to summation order).
    void merge(const MeanSum& other) {
        if (other.n_ == 0) return;
        if (n_ == 0) first_ = other.first_;
        constant_ = constant_ && other.constant_ && other.first_ == first_;
        sum_ += other.sum_;
        n_ += other.n_;
    }
    std::size_t count() const { return n_; }
    double sum() const { return sum_; }
    double mean() const {
        if (n_ == 0) return NaN;
        return constant_ ? first_ : sum_ / static_cast<double>(n_);
    }

private:
    double sum_ = 0;
    double first_ = 0;
    std::size_t n_ = 0;
    bool constant_ = true;
};

// Count, mean and sample variance of the valid cells, without copying them.
struct Moments {
    MeanSum total;
    std::size_t n = 0;
    double mean = NaN;
    double ss = 0;           // Σ(v − mean)²
    double variance = NaN;   // ss ÷ (n − 1); NaN when n < 2
};
Moments moments(Cells a);

// The k-th and (k + 1)-th smallest of the n valid cells (0-based ranks), given the
// smallest (lo) and largest (hi) of them; next is NaN when k + 1 = n.
struct OrderPair {
    double kth, next;
};
OrderPair orderStatistics(Cells a, std::size_t k, std::size_t n, double lo, double hi);

// Mid-ranks in input order; adds Σ(t³ − t) over runs of t > 1 equal values to *ties.
Values midRanks(Cells a, double* ties);

// The valid pairs (x[i], y[i]) over the shorter length.
struct Pairs {
    Values x, y;
    std::size_t size() const { return x.size(); }
};
template <class Keep>
Pairs validPairs(Cells x, Cells y, Keep keep) {
    Pairs out;
    const std::size_t n = x.size() < y.size() ? x.size() : y.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (valid(x[i]) && valid(y[i]) && keep(x[i], y[i])) {
            out.x.push_back(x[i]);
            out.y.push_back(y[i]);
        }
    }
    return out;
}
inline Pairs validPairs(Cells x, Cells y) {
    return validPairs(x, y, [](double, double) { return true; });
}

}  // namespace quarn::stats::detail
