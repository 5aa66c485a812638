// Student t, F and normal distribution functions.
#include "stats/detail.hpp"
#include "stats/stats.hpp"

#include <cmath>

namespace quarn::stats {

using detail::NaN;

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

double betacf(double a, double b, double x) {
    // Modified Lentz evaluation of the continued fraction.
    constexpr int MAXIT = 200;
    constexpr double EPS = 3e-12;
    constexpr double FPMIN = 1e-300;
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
        if (std::fabs(del - 1) < EPS) break;
    }
    return h;   // also without convergence: the caller gets the best estimate
}

double ibeta(double a, double b, double x) {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    const double bt = std::exp(logGamma(a + b) - logGamma(a) - logGamma(b) + a * std::log(x) +
                               b * std::log(1 - x));
    if (x < (a + 1) / (a + b + 2)) return bt * betacf(a, b, x) / a;
    return 1 - bt * betacf(b, a, 1 - x) / b;
}

double tCDF(double t, double df) {
    const double x = df / (df + t * t);
    const double q = 0.5 * ibeta(df / 2, 0.5, x);
    return t > 0 ? 1 - q : q;
}

double tTwoTail(double t, double df) {
    // A non-finite t (zero standard error) has no P value rather than P = 0.
    if (!std::isfinite(t) || !std::isfinite(df) || df <= 0) return NaN;
    return detail::atMostOne(2 * (1 - tCDF(std::fabs(t), df)));
}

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
    return z > 0 ? 1 - q : q;
}

}  // namespace quarn::stats
