// Descriptive statistics, sample quantiles and mid-ranks.
#include "stats/detail.hpp"
#include "stats/stats.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quarn::stats {

using detail::Inf;
using detail::NaN;
using detail::valid;

// Keeps the input order and drops every value valid() rejects.
Values clean(Cells values) {
    Values out;
    out.reserve(values.size());
    for (double v : values) {
        if (valid(v)) out.push_back(v);
    }
    return out;
}

double sum(Cells a) {
    double s = 0;
    for (double v : a) s += v;
    return s;
}

double mean(Cells a) {
    detail::MeanSum s;
    for (double v : a) s.add(v);
    return s.mean();
}

double variance(Cells a) {
    // Unlike quantile, min, max and moments, this function (like sum and mean) does not skip
    // invalid values.
    if (a.size() < 2) return NaN;
    const double m = mean(a);
    double ss = 0;
    for (double v : a) ss += (v - m) * (v - m);
    // Sample variance with divisor n − 1; for {1, 2, 3}, ss is 2 and the result is 1.
    return ss / static_cast<double>(a.size() - 1);
}

double sd(Cells a) {
    return std::sqrt(variance(a));
}

double sem(Cells a) {
    return sd(a) / std::sqrt(static_cast<double>(a.size()));
}

// Interpolates between order statistics at h = (n − 1)·p over valid values only; for n = 5 and p =
// 0.3, h is 1.2, giving x(1) + 0.2·(x(2) − x(1)) with ranks counted from 0.
double quantile(Cells a, double p) {
    std::size_t n = 0;
    double lo = Inf, hi = -Inf;
    for (double v : a) {
        if (!valid(v)) continue;
        ++n;
        lo = v < lo ? v : lo;
        hi = v > hi ? v : hi;
    }
    if (n == 0) return NaN;
    if (n == 1) return lo;
    if (!(p >= 0 && p <= 1)) return NaN;   // outside [0, 1] there is no order statistic to read
    const double h = static_cast<double>(n - 1) * p;
    const double floorH = std::floor(h);
    const auto k = static_cast<std::size_t>(floorH);
    // Fetches the k-th smallest value and the one after it without sorting the whole input.
    const auto pair = detail::orderStatistics(a, k, n, lo, hi);
    if (h == floorH) return pair.kth;
    return pair.kth + (pair.next - pair.kth) * (h - floorH);
}

double median(Cells a) {
    return quantile(a, 0.5);
}

// With no valid value, min returns +Inf and max returns −Inf.
double min(Cells a) {
    double m = Inf;
    for (double v : a) {
        if (valid(v) && v < m) m = v;
    }
    return m;
}

double max(Cells a) {
    double m = -Inf;
    for (double v : a) {
        if (valid(v) && v > m) m = v;
    }
    return m;
}

Values ranks(Cells a) {
    double ties = 0;
    // The tie correction that midRanks accumulates is thrown away here.
    return detail::midRanks(a, &ties);
}

namespace detail {

// Two passes, first the mean and then the centred sum of squares, which avoids the cancellation of
// Σv² − n·mean²; variance is set only when n is at least 2.
Moments moments(Cells a) {
    MeanSum s;
    for (double v : a) {
        if (valid(v)) s.add(v);
    }
    Moments out;
    out.total = s;
    out.n = s.count();
    out.mean = s.mean();
    for (double v : a) {
        if (valid(v)) out.ss += (v - out.mean) * (v - out.mean);
    }
    if (out.n >= 2) out.variance = out.ss / static_cast<double>(out.n - 1);
    return out;
}

OrderPair orderStatistics(Cells a, std::size_t k, std::size_t n, double lo, double hi) {
    // When all valid values are equal, every order statistic is lo.
    if (lo == hi) return {lo, k + 1 < n ? lo : NaN};
    // A histogram of [lo, hi] finds the bucket that holds rank k (and the one that
    // holds rank k + 1); only their values are looked at again. Read-only passes
    // with rarely taken branches cost far less than copying and reordering a big column.
    constexpr int kBuckets = 1024;
    constexpr std::size_t kFew = 4096;
    const double offset = lo * 0.5;
    const double scale = kBuckets / (hi * 0.5 - offset);   // halved: hi − lo may overflow
    // Small inputs, or a scale that overflowed, skip the histogram and treat every value as bucket
    // 0, with inBucket already n.
    const bool bucketed = n > kFew && std::isfinite(scale);
    const auto bucketOf = [offset, scale](double v) {
        const int b = static_cast<int>((v * 0.5 - offset) * scale);   // monotone in v
        // hi maps to exactly kBuckets, so it is clamped into the last bucket.
        return b < kBuckets ? b : kBuckets - 1;
    };

    int j = 0, following = -1;   // buckets of rank k and, if elsewhere, of rank k + 1
    std::size_t below = 0, inBucket = n;
    if (bucketed) {
        std::size_t count[kBuckets] = {};
        for (double v : a) {
            if (valid(v)) ++count[bucketOf(v)];
        }
        while (k >= below + count[j]) below += count[j++];
        inBucket = count[j];
        // When rank k is the last value in its bucket, rank k + 1 is the smallest value of the
        // next non-empty bucket, so that bucket is recorded.
        if (k + 1 == below + inBucket) {
            for (int i = j + 1; i < kBuckets && following < 0; ++i) {
                if (count[i] != 0) following = i;
            }
        }
    }
    Values few;
    few.reserve(inBucket);
    double next = Inf;
    for (double v : a) {
        if (!valid(v)) continue;
        const int b = bucketed ? bucketOf(v) : 0;
        if (b == j) few.push_back(v);
        else if (b == following && v < next) next = v;
    }
    // r is rank k's position among the values of its own bucket.
    const std::size_t r = k - below;
    std::nth_element(few.begin(), few.begin() + r, few.end());
    // When rank k + 1 lies in the same bucket, it is the smallest value to the right of position
    // r, where nth_element leaves every larger value.
    if (r + 1 < few.size()) next = *std::min_element(few.begin() + r + 1, few.end());
    return {few[r], k + 1 < n ? next : NaN};
}

Values midRanks(Cells a, double* ties) {
    const std::size_t n = a.size();
    // Each value is paired with its index so ranks can be written back in input order.
    std::vector<std::pair<double, std::size_t>> sorted(n);
    for (std::size_t i = 0; i < n; ++i) sorted[i] = {a[i], i};
    // NaN sorts last so a stray one cannot break the ordering.
    std::sort(sorted.begin(), sorted.end(), [](const auto& l, const auto& r) {
        return l.first < r.first || (!std::isnan(l.first) && std::isnan(r.first));
    });
    Values out(n);
    std::size_t i = 0;
    while (i < n) {
        std::size_t j = i;
        while (j + 1 < n && sorted[j + 1].first == sorted[i].first) ++j;
        // A tied run at sorted positions i to j gets the average of ranks i + 1 to j + 1; two
        // equal values at positions 1 and 2 both get 2.5.
        const double rank = static_cast<double>(i + j) / 2 + 1;
        for (std::size_t k = i; k <= j; ++k) out[sorted[k].second] = rank;
        const double t = static_cast<double>(j - i + 1);
        // Adds t³ − t for each tied run to *ties, which the caller must initialise; a run of 2
        // adds 6.
        if (t > 1) *ties += t * t * t - t;
        i = j + 1;
    }
    return out;
}

}  // namespace detail
}  // namespace quarn::stats
