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
    if (a.size() < 2) return NaN;
    const double m = mean(a);
    double ss = 0;
    for (double v : a) ss += (v - m) * (v - m);
    return ss / static_cast<double>(a.size() - 1);
}

double sd(Cells a) {
    return std::sqrt(variance(a));
}

double sem(Cells a) {
    return sd(a) / std::sqrt(static_cast<double>(a.size()));
}

double quantile(Cells a, double p) {
    Values b = clean(a);
    return detail::quantileInPlace(b, p);
}

double median(Cells a) {
    return quantile(a, 0.5);
}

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
    return detail::midRanks(a, &ties);
}

namespace detail {

Moments moments(Cells a) {
    MeanSum s;
    for (double v : a) {
        if (valid(v)) s.add(v);
    }
    Moments out;
    out.n = s.count();
    out.mean = s.mean();
    for (double v : a) {
        if (valid(v)) out.ss += (v - out.mean) * (v - out.mean);
    }
    if (out.n >= 2) out.variance = out.ss / static_cast<double>(out.n - 1);
    return out;
}

double quantileInPlace(Values& b, double p) {
    const std::size_t n = b.size();
    if (n == 0) return NaN;
    if (n == 1) return b[0];
    if (!(p >= 0 && p <= 1)) return NaN;   // outside [0, 1] there is no order statistic to read
    const double h = static_cast<double>(n - 1) * p;
    const double floorH = std::floor(h);
    const auto lo = static_cast<std::size_t>(floorH);
    // Selection instead of a full sort: the value at ⌊h⌋, then the smallest above it.
    std::nth_element(b.begin(), b.begin() + lo, b.end());
    const double low = b[lo];
    if (h == floorH) return low;
    const double high = *std::min_element(b.begin() + lo + 1, b.end());
    return low + (high - low) * (h - floorH);
}

Values midRanks(Cells a, double* ties) {
    const std::size_t n = a.size();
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
        const double rank = static_cast<double>(i + j) / 2 + 1;
        for (std::size_t k = i; k <= j; ++k) out[sorted[k].second] = rank;
        const double t = static_cast<double>(j - i + 1);
        if (t > 1) *ties += t * t * t - t;
        i = j + 1;
    }
    return out;
}

}  // namespace detail
}  // namespace quarn::stats
