// Student t, F and normal distribution functions.
#include "stats/detail.hpp"
#include "stats/stats.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace quarn::stats {

using detail::NaN;

// Returns ln Γ(z) for z > 0: tmp becomes (z + 5.5) − (z + 0.5)·ln(z + 5.5), so the result is (z +
// 0.5)·ln(z + 5.5) − (z + 5.5) plus the log of the scaled series divided by z.
double logGamma(double z) {
    // Six-term Lanczos series.
    static const double c[6] = {76.18009172947146,     -86.50532032941677,
                                24.01409824083091,     -1.231739572450155,
                                0.1208650973866179e-2, -0.5395239384953e-5};
    double tmp = z + 5.5;
    tmp -= (z + 0.5) * std::log(tmp);
    double ser = 1.000000000190015;
    for (int j = 0; j < 6; ++j) ser += c[j] / (z + j + 1);
    return -tmp + std::log(2.5066282746310005 * ser / z);
}

// Evaluates the continued fraction that ibeta multiplies by its prefactor; c and d are the Lentz
// ratios and h the running product, and each round folds in one even-indexed term and then one
// odd-indexed term.
double betacf(double a, double b, double x) {
    // Modified Lentz evaluation of the continued fraction.
    constexpr int MAXIT = 200;
    constexpr double EPS = 3e-12;
    constexpr double FPMIN = 1e-300;
    // Any denominator within 1e-300 of zero becomes +1e-300, tiny negatives included, so no step
    // divides by zero.
    const auto floored = [](double v) { return std::fabs(v) < FPMIN ? FPMIN : v; };

    const double qab = a + b, qap = a + 1, qam = a - 1;
    double c = 1;
    double d = 1 / floored(1 - qab * x / qap);
    double h = d;
    for (int m = 1; m <= MAXIT; ++m) {
        const int m2 = 2 * m;
        double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
        d = 1 / floored(1 + aa * d);
        c = floored(1 + aa / c);
        h *= d * c;
        aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
        d = 1 / floored(1 + aa * d);
        c = floored(1 + aa / c);
        const double del = d * c;
        h *= del;
        // Stops once the latest factor changes h by less than 3e-12 relative; after 200 rounds the
        // loop ends anyway.
        if (std::fabs(del - 1) < EPS) break;
    }
    return h;   // also without convergence: the caller gets the best estimate
}

// Regularised incomplete beta I_x(a, b); x at or beyond the ends of [0, 1] returns 0 or 1 before
// any logarithm is taken.
double ibeta(double a, double b, double x) {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    // bt is x^a (1 − x)^b / B(a, b), formed in logs so that large a or b do not overflow.
    const double bt = std::exp(logGamma(a + b) - logGamma(a) - logGamma(b) + a * std::log(x) +
                               b * std::log(1 - x));
    // The fraction converges quickly only for x below (a + 1)/(a + b + 2); above that, I_x(a, b) =
    // 1 − I_{1−x}(b, a) swaps the roles. Example: a = 2, b = 0.5 splits at 3/4.5 ≈ 0.667, so x =
    // 0.9 takes the second branch.
    if (x < (a + 1) / (a + b + 2)) return bt * betacf(a, b, x) / a;
    return 1 - bt * betacf(b, a, 1 - x) / b;
}

// Lower-tail Student t probability: with x = df/(df + t²), half of I_x(df/2, 1/2) is the tail
// beyond |t|, so a positive t returns its complement. At t = 0, x = 1, ibeta returns 1 and the
// result is 0.5.
double tCDF(double t, double df) {
    const double x = df / (df + t * t);
    const double q = 0.5 * ibeta(df / 2, 0.5, x);
    return t > 0 ? 1 - q : q;
}

double tTwoTail(double t, double df) {
    // A non-finite t (zero standard error) has no P value rather than P = 0.
    if (!std::isfinite(t) || !std::isfinite(df) || df <= 0) return NaN;
    // Two-sided P is twice the upper tail beyond |t|, capped at 1.
    return detail::atMostOne(2 * (1 - tCDF(std::fabs(t), df)));
}

// Bisects [0, 40] for the t at which tCDF reaches 0.975. There is no convergence test; the 80
// halvings always all run. If tCDF is still below 0.975 at 40, the result stays near 40.
double tCrit(double df) {
    if (!std::isfinite(df) || df <= 0) return 1.96;
    double lo = 0, hi = 40;
    for (int step = 0; step < 80; ++step) {
        const double mid = (lo + hi) / 2;
        if (tCDF(mid, df) < 0.975) lo = mid;
        else hi = mid;
    }
    return (lo + hi) / 2;
}

// Lower-tail F probability from the incomplete beta with x = d2/(d2 + d1·f); zero and negative f
// give 0.
double fCDF(double f, double d1, double d2) {
    if (f <= 0) return 0;
    return 1 - ibeta(d2 / 2, d1 / 2, d2 / (d2 + d1 * f));
}

double normalCDF(double z) {
    // Abramowitz and Stegun 26.2.17.
    const double t = 1 / (1 + 0.2316419 * std::fabs(z));
    const double d = 0.3989423 * std::exp(-z * z / 2);
    const double q =
        d * t * (0.3193815 + t * (-0.3565638 + t * (1.781478 + t * (-1.821256 + t * 1.330274))));
    // q is the upper tail beyond |z|, so it is the answer for z ≤ 0, and its complement is the
    // answer for z > 0.
    return z > 0 ? 1 - q : q;
}

// ---- accurate forms for the added analyses -----------------------------------

double normalUpper(double z) {
    // Upper normal tail through erfc, which keeps relative accuracy far out where 1 − lower tail
    // would round to 0.
    return 0.5 * std::erfc(z / std::sqrt(2.0));
}

double normalQuantile(double p) {
    // p outside (0, 1): exactly 0 gives −∞, exactly 1 gives +∞, and anything else, NaN included,
    // gives NaN.
    if (!(p > 0 && p < 1)) return p == 0 ? -detail::Inf : p == 1 ? detail::Inf : NaN;
    // Acklam's rational approximation, then two Halley steps on erfc.
    static const double a[6] = {-3.969683028665376e+01, 2.209460984245205e+02, -2.759285104469687e+02,
                                1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
    static const double b[5] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                                6.680131188771972e+01,  -1.328068155288572e+01};
    static const double c[6] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                                -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
    static const double d[4] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                                3.754408661907416e+00};
    // Below 0.02425, and above 1 − 0.02425, the tails use a rational function of √(−2 ln p);
    // between those bounds the central form in p − 0.5 is used.
    const double low = 0.02425;
    double x;
    if (p < low) {
        const double q = std::sqrt(-2 * std::log(p));
        x = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
            ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    } else if (p <= 1 - low) {
        const double q = p - 0.5, r = q * q;
        x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
            (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
    } else {
        const double q = std::sqrt(-2 * std::log(1 - p));
        // The upper region mirrors the lower one, using 1 − p and flipping the sign.
        x = -(((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
            ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    }
    // Each Halley step takes e as the error in probability and u = e·√(2π)·exp(x²/2) as the Newton
    // step; dividing by 1 + x·u/2 adds the curvature term.
    for (int step = 0; step < 2; ++step) {
        // Work in the smaller tail so that p near 1 keeps its digits.
        const double e = x < 0 ? 0.5 * std::erfc(-x / std::sqrt(2.0)) - p : (1 - p) - normalUpper(x);
        const double u = e * std::sqrt(2 * M_PI) * std::exp(x * x / 2);
        x = x - u / (1 + x * u / 2);
    }
    return x;
}

namespace {

// Finds x in [lo, hi] with f(x) = target for an increasing f (Illinois
// regula falsi, bisecting when it stalls); the bracket grows upwards first.
double solveIncreasing(const std::function<double(double)>& f, double target, double lo, double hi) {
    double flo = f(lo) - target, fhi = f(hi) - target;
    // While f at hi is still below target, the bracket slides upward at most 60 times: the old hi
    // becomes lo and hi doubles. Example: starting from [0, 8], a root near 20 moves the bracket
    // to [8, 16] and then [16, 32].
    for (int grow = 0; fhi < 0 && grow < 60; ++grow) {
        lo = hi;
        flo = fhi;
        hi *= 2;
        fhi = f(hi) - target;
    }
    // Without a sign change across the bracket, including when f is NaN, there is no root to find
    // and NaN is returned.
    if (!(flo <= 0 && fhi >= 0)) return NaN;
    int side = 0;
    // Ends when the bracket width falls below 1e-12 times max(1, |hi|), or after 200 steps.
    for (int it = 0; it < 200 && hi - lo > 1e-12 * std::max(1.0, std::fabs(hi)); ++it) {
        double x = (flo * hi - fhi * lo) / (flo - fhi);
        // The secant point through both ends is replaced by the midpoint when it leaves the open
        // bracket, and also on every eighth step.
        if (!(x > lo && x < hi) || it % 8 == 7) x = (lo + hi) / 2;
        const double fx = f(x) - target;
        if (fx == 0) return x;
        if (fx < 0) {
            lo = x;
            flo = fx;
            // Illinois rule: when the same end moves twice in a row, the other end's value is
            // halved. This pulls the next secant point toward that end so it does not stay fixed.
            if (side == -1) fhi /= 2;
            side = -1;
        } else {
            hi = x;
            fhi = fx;
            if (side == 1) flo /= 2;
            side = 1;
        }
    }
    return (lo + hi) / 2;
}

// Gauss–Legendre nodes and weights on [-1, 1], by Newton's method on P_n.
struct Rule {
    std::vector<double> x, w;
};
const Rule& legendre16() {
    // Built once on the first call by the static local initialiser and shared by every later call.
    static const Rule rule = [] {
        constexpr int n = 16;
        Rule r;
        r.x.resize(n);
        r.w.resize(n);
        for (int i = 0; i < n; ++i) {
            // Cosine starting guess for the i-th root of P_16; i = 0 starts near 1, so the roots
            // come out in descending order.
            double z = std::cos(M_PI * (i + 0.75) / (n + 0.5)), dp = 0;
            for (int it = 0; it < 100; ++it) {
                double p0 = 1, p1 = 0;
                // Recurrence j·P_j = (2j − 1)·z·P_{j−1} − (j − 1)·P_{j−2}; it leaves P_16(z) in p0
                // and P_15(z) in p1.
                for (int j = 1; j <= n; ++j) {
                    const double p2 = p1;
                    p1 = p0;
                    p0 = ((2 * j - 1) * z * p1 - (j - 1) * p2) / j;
                }
                // Derivative P'_n = n·(z·P_n − P_{n−1})/(z² − 1), which feeds the Newton step and
                // the weight.
                dp = n * (z * p0 - p1) / (z * z - 1);
                const double dz = p0 / dp;
                z -= dz;
                if (std::fabs(dz) < 1e-16) break;
            }
            r.x[i] = z;
            // Weight 2/((1 − z²)·P'_n(z)²), using dp from the last Newton step.
            r.w[i] = 2 / ((1 - z * z) * dp * dp);
        }
        return r;
    }();
    return rule;
}

// ∫ f over [lo, hi] in `panels` equal panels of 16-point Gauss–Legendre.
template <class F>
double integrate(const F& f, double lo, double hi, int panels) {
    const Rule& rule = legendre16();
    // Each panel maps the nodes from [−1, 1] onto itself (centre mid, half-width half) and scales
    // its sum by half. Example: lo = 0, hi = 2 with 2 panels gives centres 0.5 and 1.5 and half =
    // 0.5.
    const double width = (hi - lo) / panels;
    double total = 0;
    for (int k = 0; k < panels; ++k) {
        const double mid = lo + (k + 0.5) * width, half = width / 2;
        double part = 0;
        for (std::size_t i = 0; i < rule.x.size(); ++i) part += rule.w[i] * f(mid + half * rule.x[i]);
        total += part * half;
    }
    return total;
}

double density(double z) { return 0.3989422804014327 * std::exp(-0.5 * z * z); }
// Lower normal tail through erfc, keeping accuracy for large negative z.
double lowerNormal(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }

// Degrees of freedom above this count as infinite: the scale's spread is then
// far below what the integration resolves.
constexpr double kLargeDf = 25000;

// ∫ g(s) over the density of s = √(χ²_df ÷ df), or g(1) for a large df.
template <class G>
double overScale(const G& g, double df) {
    // A df at or above kLargeDf, and also a NaN df, skips integration and treats s as exactly 1.
    if (!(df < kLargeDf)) return g(1.0);
    // Wilson–Hilferty bounds nine standard deviations out cover the density.
    const double v = 2 / (9 * df);
    // chiAt(z) is the Wilson–Hilferty χ² value z standard deviations from the centre; it gives 0
    // when the cube base goes negative.
    const auto chiAt = [&](double z) {
        const double c = 1 - v + z * std::sqrt(v);
        return c > 0 ? df * c * c * c : 0.0;
    };
    // Example: for df = 10, v ≈ 0.0222, the lower cube base is negative so lo = 0, and hi =
    // √(2.319³) ≈ 3.53.
    const double lo = std::sqrt(chiAt(-9) / df), hi = std::sqrt(chiAt(9) / df);
    // Log of the normalising constant of the density of s, whose shape is s^(df−1)·exp(−df·s²/2).
    const double logNorm = std::log(2.0) + (df / 2) * std::log(df / 2) - std::lgamma(df / 2);
    const auto weighted = [&](double s) {
        if (s <= 0) return 0.0;
        return g(s) * std::exp(logNorm + (df - 1) * std::log(s) - df * s * s / 2);
    };
    return integrate(weighted, lo, hi, 12);
}

// P(range of k standard normals ≤ w).
double normalRangeCDF(double w, int k) {
    if (w <= 0) return 0;
    const auto f = [&](double z) {
        const double inside = lowerNormal(z + w) - lowerNormal(z);
        return density(z) * std::pow(inside, k - 1);
    };
    return std::min(1.0, k * integrate(f, -8.5, 8.5, 8));
}

}  // namespace

double tQuantile(double p, double df) {
    if (!(p > 0 && p < 1) || !(df > 0)) return NaN;
    if (p == 0.5) return 0;
    // p below one half is answered by symmetry, so the solver searches only t ≥ 0, starting from
    // [0, 8] and doubling hi as needed.
    if (p < 0.5) return -tQuantile(1 - p, df);
    return solveIncreasing([df](double t) { return tCDF(t, df); }, p, 0, 8);
}

double chiSquareUpper(double x, double df) {
    if (std::isnan(x) || !(df > 0)) return NaN;
    if (x <= 0) return 1;
    // Regularised upper incomplete gamma Q(a, y): series below a + 1, else
    // the continued fraction (modified Lentz).
    const double a = df / 2, y = x / 2;
    // front is y^a·e^(−y)/Γ(a), shared by both branches and formed in logs.
    const double front = std::exp(-y + a * std::log(y) - std::lgamma(a));
    // For y < a + 1 the series for the lower part P(a, y) = front·Σ converges quickly; the result
    // is its complement, floored at 0 against rounding.
    if (y < a + 1) {
        double term = 1 / a, total = term;
        for (int n = 1; n < 100000; ++n) {
            term *= y / (a + n);
            total += term;
            if (std::fabs(term) < std::fabs(total) * 1e-16) break;
        }
        return std::max(0.0, 1 - total * front);
    }
    const double tiny = 1e-300;
    // Otherwise Q is taken directly from its continued fraction by modified Lentz, with
    // denominators held at least 1e-300 in size.
    double b = y + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
    for (int i = 1; i < 100000; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        const double del = d * c;
        h *= del;
        if (std::fabs(del - 1) < 1e-16) break;
    }
    return front * h;
}

double rangeCDF(double q, int k, double df) {
    if (std::isnan(q) || k < 2 || !(df > 0)) return NaN;
    if (q <= 0) return 0;
    if (std::isinf(q)) return 1;
    // Studentized range: the normal range probability at q·s, averaged over the distribution of
    // the scale s.
    return std::min(1.0, overScale([&](double s) { return normalRangeCDF(q * s, k); }, df));
}

double rangeQuantile(double p, int k, double df) {
    if (!(p > 0 && p < 1) || k < 2 || !(df > 0)) return NaN;
    return solveIncreasing([&](double q) { return rangeCDF(q, k, df); }, p, 0, 8);
}

// P(every |T_i| ≤ c) for statistics sharing one normal z: given z and the scale s, each T_i is
// normal with mean λ_i·z and sd τ_i = √(1 − λ_i²). The joint probability is therefore a product of
// interval probabilities, integrated over z and then over s; this needs |λ_i| < 1.
double dunnettCDF(double c, const Values& lambda, double df) {
    if (std::isnan(c) || lambda.empty() || !(df > 0)) return NaN;
    if (c <= 0) return 0;
    if (std::isinf(c)) return 1;
    Values tau(lambda.size());
    for (std::size_t i = 0; i < lambda.size(); ++i) tau[i] = std::sqrt(1 - lambda[i] * lambda[i]);
    const auto given = [&](double s) {
        const double bound = c * s;
        const auto f = [&](double z) {
            double product = density(z);
            // Once the product reaches 0, the remaining factors cannot change it.
            for (std::size_t i = 0; i < lambda.size() && product > 0; ++i) {
                const double centre = lambda[i] * z;
                product *= lowerNormal((bound - centre) / tau[i]) - lowerNormal((-bound - centre) / tau[i]);
            }
            return product;
        };
        return integrate(f, -8.5, 8.5, 8);
    };
    return std::min(1.0, overScale(given, df));
}

double dunnettQuantile(double p, const Values& lambda, double df) {
    if (!(p > 0 && p < 1) || lambda.empty() || !(df > 0)) return NaN;
    return solveIncreasing([&](double c) { return dunnettCDF(c, lambda, df); }, p, 0, 8);
}

}  // namespace quarn::stats
