// Checks of an analysis's assumptions: normality (Shapiro–Wilk, Royston's
// approximation as in AS R94) and equal spread (Brown–Forsythe).
#include "stats/detail.hpp"
#include "stats/stats.hpp"

#include <algorithm>
#include <cmath>

namespace quarn::stats {

using detail::NaN;

namespace {

const char* const kShapiroSize = "正态性检验需要 3 到 5000 个有效数值";
const char* const kShapiroConstant = "数值全部相同，无法检验正态性";
const char* const kTooFewGroups = "至少需要 2 组有效数据";

// c[0] + c[1]·x + … + c[n − 1]·x^(n − 1)
double poly(const double* c, int n, double x) {
    double v = 0;
    // Horner's rule from the highest coefficient down; for c = {1, 2, 3} and x = 2 it computes
    // (3·2 + 2)·2 + 1 = 17.
    for (int i = n - 1; i >= 0; --i) v = v * x + c[i];
    return v;
}

}  // namespace

Outcome<ShapiroWilk> shapiroWilk(Cells values) {
    Values x = clean(values);
    const std::size_t n = x.size();
    // The size limits apply after invalid cells are dropped, so n counts only usable values.
    if (n < 3 || n > 5000) return Outcome<ShapiroWilk>::failure(kShapiroSize);
    std::sort(x.begin(), x.end());
    const double range = x.back() - x.front();
    // A zero range would cause division by zero when the values are scaled below; the negated test
    // also rejects a NaN range.
    if (!(range > 0)) return Outcome<ShapiroWilk>::failure(kShapiroConstant);

    const double an = static_cast<double>(n);
    // Only half the coefficients are kept because they are antisymmetric; for odd n the middle
    // value gets weight zero and never enters the sum.
    const std::size_t half = n / 2;
    Values a(half);
    if (n == 3) {
        a[0] = std::sqrt(0.5);
    } else {
        static const double c1[6] = {0, 0.221157, -0.147981, -2.07119, 4.434685, -2.706056};
        static const double c2[6] = {0, 0.042981, -0.293762, -1.752461, 5.682633, -3.582633};
        Values m(half);
        double summ2 = 0;
        for (std::size_t i = 0; i < half; ++i) {
            // m approximates the expected normal order statistics of the lower half from (i −
            // 0.375)/(n + 0.25); for n = 10 and i = 1 that is 0.625/10.25 ≈ 0.061. The values are
            // negative, hence −m below.
            m[i] = normalQuantile((static_cast<double>(i + 1) - 0.375) / (an + 0.25));
            summ2 += m[i] * m[i];
        }
        summ2 *= 2;
        const double ssumm2 = std::sqrt(summ2), rsn = 1 / std::sqrt(an);
        const double a1 = poly(c1, 6, rsn) - m[0] / ssumm2;
        std::size_t first;
        double fac;
        // Above 5 values the two outermost coefficients come from polynomials, and fac rescales
        // the rest so that all n coefficients have unit sum of squares; for 4 or 5 values only the
        // first does.
        if (n > 5) {
            const double a2 = -m[1] / ssumm2 + poly(c2, 6, rsn);
            fac = std::sqrt((summ2 - 2 * m[0] * m[0] - 2 * m[1] * m[1]) / (1 - 2 * a1 * a1 - 2 * a2 * a2));
            a[1] = a2;
            first = 2;
        } else {
            fac = std::sqrt((summ2 - 2 * m[0] * m[0]) / (1 - 2 * a1 * a1));
            first = 1;
        }
        a[0] = a1;
        for (std::size_t i = first; i < half; ++i) a[i] = -m[i] / fac;
    }

    // W on values scaled by their range, as the coefficients' source does.
    double mean = 0;
    for (double v : x) mean += v / range;
    mean /= an;
    double ssq = 0;
    for (double v : x) ssq += (v / range - mean) * (v / range - mean);
    double num = 0;
    for (std::size_t i = 0; i < half; ++i) num += a[i] * (x[n - 1 - i] - x[i]) / range;
    ShapiroWilk out;
    out.n = static_cast<int>(n);
    // Capped at 1 against rounding, since the ratio cannot exceed 1 in exact arithmetic.
    out.W = std::min(1.0, num * num / ssq);

    if (n == 3) {
        // Exact for three values.
        out.p = std::max(0.0, 6 / M_PI * (std::asin(std::sqrt(out.W)) - M_PI / 3));
        return out;
    }
    // y0 is log(1 − W), which grows as W falls, so a larger y0 means a smaller p below.
    const double y0 = std::log1p(-out.W);
    const double lnN = std::log(an);
    double y, mu, sigma;
    if (n <= 11) {
        static const double g[2] = {-2.273, 0.459};
        static const double c3[4] = {0.544, -0.39978, 0.025054, -6.714e-4};
        static const double c4[4] = {1.3822, -0.77857, 0.062767, -0.0020322};
        const double gamma = poly(g, 2, an);
        if (y0 >= gamma) {
            out.p = 1e-99;   // beyond the approximation's reach: vanishingly small
            return out;
        }
        y = -std::log(gamma - y0);
        mu = poly(c3, 4, an);
        sigma = std::exp(poly(c4, 4, an));
    } else {
        static const double c5[4] = {-1.5861, -0.31082, -0.083751, 0.0038915};
        static const double c6[3] = {-0.4803, -0.082676, 0.0030302};
        y = y0;
        mu = poly(c5, 4, lnN);
        sigma = std::exp(poly(c6, 3, lnN));
    }
    out.p = normalUpper((y - mu) / sigma);
    return out;
}

Outcome<BrownForsythe> brownForsythe(const std::vector<Group>& groups) {
    // One-way ANOVA on each value's distance from its group's median.
    std::vector<Group> deviations;
    for (const Group& g : groups) {
        Values v = clean(g.values);
        // Groups without valid values are skipped instead of failing, so the check below counts
        // only non-empty groups.
        if (v.empty()) continue;
        const double centre = median(v);
        // For example, {1, 2, 6} has median 2 and becomes {1, 0, 4}.
        for (double& d : v) d = std::fabs(d - centre);
        deviations.push_back({g.name, std::move(v)});
    }
    if (deviations.size() < 2) return Outcome<BrownForsythe>::failure(kTooFewGroups);
    const auto anova = anova1(deviations);
    // A failure from anova1 passes through with its own message.
    if (!anova.ok()) return Outcome<BrownForsythe>::failure(anova.error());
    BrownForsythe out;
    out.F = anova->F;
    out.df1 = anova->dfB;
    out.df2 = anova->dfW;
    out.p = anova->p;
    return out;
}

}  // namespace quarn::stats
