// Non-linear least squares (Levenberg–Marquardt) and the two curve fits built on it.
#include "stats/detail.hpp"
#include "stats/stats.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quarn::stats {

using detail::Inf;
using detail::valid;

namespace {

const char* const kFourPLTooFew = "至少需要 5 个 X > 0 的有效数据点";
const char* const kExpDecayTooFew = "至少需要 4 个有效数据点";

// Gauss–Jordan with partial pivoting on the n × (n + 1) augmented matrix M,
// row-major; on success the solution is left in the last column.
bool solveInPlace(double* M, std::size_t n) {
    const std::size_t w = n + 1;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t pivot = i;
        double largest = std::fabs(M[i * w + i]);
        for (std::size_t r = i + 1; r < n; ++r) {
            if (std::fabs(M[r * w + i]) > largest) {
                largest = std::fabs(M[r * w + i]);
                pivot = r;
            }
        }
        if (largest < 1e-14) return false;
        if (pivot != i) std::swap_ranges(M + pivot * w, M + pivot * w + w, M + i * w);
        double* row = M + i * w;
        const double pv = row[i];
        for (std::size_t c = i; c < w; ++c) row[c] /= pv;
        for (std::size_t r = 0; r < n; ++r) {
            if (r == i) continue;
            double* other = M + r * w;
            const double f = other[i];
            if (f == 0) continue;
            for (std::size_t c = i; c < w; ++c) other[c] -= f * row[c];
        }
    }
    return true;
}

double totalSumOfSquares(const Values& ys) {
    const double m = mean(ys);
    double sst = 0;
    for (double y : ys) sst += (y - m) * (y - m);
    return sst;
}

// Models split in two: a costly part (an exponential, a power) that depends on
// some parameters only, and a cheap combination with the others. The value is
// model(costly(x, q), q); a Jacobian column of a parameter the costly part does
// not depend on reuses it, which takes the same arithmetic as computing it
// afresh and saves most of the work on long inputs.
template <class Fn>
struct WholeModel {
    const Fn& fn;
    static bool costlyDependsOn(std::size_t) { return true; }
    double costly(double x, const Values& q) const { return fn(x, q); }
    double operator()(double costly, const Values&) const { return costly; }
};

// The fitter, generic over the model and the clamp so the fits' inner loops
// call them directly. clamp(params&) adjusts in place.
template <class SplitModel, class ClampFn>
LmResult levenbergMarquardt(const Values& xs, const Values& ys, const SplitModel& model,
                            const Values& p0, int iters, const ClampFn& clamp) {
    const std::size_t n = std::min(xs.size(), ys.size());
    const std::size_t m = p0.size();
    const auto valueAt = [&](double x, const Values& q) { return model(model.costly(x, q), q); };

    // The sum of squared residuals, the residuals left in `residual`; infinite
    // (and the residuals incomplete) as soon as the model is not finite.
    const auto sseOf = [&](const Values& q, Values& residual) {
        double s = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const double f = valueAt(xs[k], q);
            if (!std::isfinite(f)) return Inf;
            const double r = ys[k] - f;
            residual[k] = r;
            s += r * r;
        }
        return s;
    };

    Values p = p0, best = p0, candidate(m), residual(n), trial(n), g(m), h(m), row(m);
    Values A(m * m), M(m * (m + 1));
    std::vector<Values> plus(m, p0), minus(m, p0);
    double lambda = 0.001;
    double sse = sseOf(p, residual);
    bool residualKnown = std::isfinite(sse);
    double bestSse = sse;

    for (int iter = 0; iter < iters; ++iter) {
        // Jacobian by central differences, one row at a time, summed straight
        // into JᵀJ (upper triangle; the lower is the same products) and Jᵀr,
        // each sum over the points in order.
        for (std::size_t j = 0; j < m; ++j) {
            h[j] = std::max(1e-7, std::fabs(p[j]) * 1e-4);
            plus[j] = p;
            minus[j] = p;
            plus[j][j] += h[j];
            minus[j][j] -= h[j];
        }
        std::fill(A.begin(), A.end(), 0.0);
        std::fill(g.begin(), g.end(), 0.0);
        for (std::size_t k = 0; k < n; ++k) {
            const double x = xs[k];
            const double shared = model.costly(x, p);
            for (std::size_t j = 0; j < m; ++j) {
                const bool own = SplitModel::costlyDependsOn(j);
                const double up = model(own ? model.costly(x, plus[j]) : shared, plus[j]);
                const double down = model(own ? model.costly(x, minus[j]) : shared, minus[j]);
                row[j] = (up - down) / (2 * h[j]);
            }
            const double r = residualKnown ? residual[k] : ys[k] - model(shared, p);
            for (std::size_t i = 0; i < m; ++i) {
                for (std::size_t j = i; j < m; ++j) A[i * m + j] += row[i] * row[j];
                g[i] += row[i] * r;
            }
        }
        for (std::size_t i = 0; i < m; ++i)
            for (std::size_t j = 0; j < i; ++j) A[i * m + j] = A[j * m + i];

        bool accepted = false;
        for (int attempt = 0; attempt < 8; ++attempt) {
            for (std::size_t i = 0; i < m; ++i) {
                for (std::size_t j = 0; j < m; ++j)
                    M[i * (m + 1) + j] = i == j ? A[i * m + j] * (1 + lambda) : A[i * m + j];
                M[i * (m + 1) + m] = g[i];
            }
            if (!solveInPlace(M.data(), m)) {
                lambda *= 10;   // a singular system uses up its try
                continue;
            }
            for (std::size_t i = 0; i < m; ++i) candidate[i] = p[i] + M[i * (m + 1) + m];
            clamp(candidate);
            const double s = sseOf(candidate, trial);
            if (std::isfinite(s) && s < sse) {
                p = candidate;
                sse = s;
                residual.swap(trial);
                residualKnown = true;
                lambda = std::max(1e-9, lambda / 3);
                if (s < bestSse) {
                    best = p;
                    bestSse = s;
                }
                accepted = true;
                break;
            }
            lambda *= 6;
        }
        if (!accepted) break;
        if (std::fabs(bestSse) < 1e-14) break;
    }

    const double sst = totalSumOfSquares(ys);
    LmResult out;
    out.params = best;
    out.sse = bestSse;
    out.r2 = sst > 0 ? 1 - bestSse / sst : detail::NaN;
    out.n = static_cast<int>(n);
    return out;
}

struct NoClamp {
    void operator()(Values&) const {}
};

double logistic(double lx, double bottom, double top, double logEC50, double hill) {
    return bottom + (top - bottom) / (1 + std::pow(10.0, (logEC50 - lx) * hill));
}

// logistic() split for the fitter: the power depends on logEC50 and hill only.
struct FourPLModel {
    static bool costlyDependsOn(std::size_t j) { return j >= 2; }
    double costly(double lx, const Values& q) const { return std::pow(10.0, (q[2] - lx) * q[3]); }
    double operator()(double power, const Values& q) const { return q[0] + (q[1] - q[0]) / (1 + power); }
};

double decay(double x, double plateau, double span, double k) {
    return plateau + span * std::exp(-k * x);
}

// decay() split for the fitter: the exponential depends on k only.
struct ExpDecayModel {
    static bool costlyDependsOn(std::size_t j) { return j == 2; }
    double costly(double x, const Values& q) const { return std::exp(-q[2] * x); }
    double operator()(double e, const Values& q) const { return q[0] + q[1] * e; }
};

}  // namespace

std::optional<Values> solve(std::vector<Values> A, Values b) {
    const std::size_t n = b.size();
    if (A.size() != n) return std::nullopt;
    Values M(n * (n + 1));
    for (std::size_t i = 0; i < n; ++i) {
        if (A[i].size() != n) return std::nullopt;
        std::copy(A[i].begin(), A[i].end(), M.begin() + i * (n + 1));
        M[i * (n + 1) + n] = b[i];
    }
    if (!solveInPlace(M.data(), n)) return std::nullopt;
    Values x(n);
    for (std::size_t i = 0; i < n; ++i) x[i] = M[i * (n + 1) + n];
    return x;
}

LmResult lmFit(const Values& xs, const Values& ys, const Model& model, const Values& p0, int iters,
               const Clamp& clamp) {
    const WholeModel<Model> whole{model};
    if (!clamp) return levenbergMarquardt(xs, ys, whole, p0, iters, NoClamp{});
    const auto apply = [&clamp](Values& q) {
        Values clamped = clamp(q);
        // A clamp that returns the wrong size would corrupt the step; keep the candidate then.
        if (clamped.size() == q.size()) q = std::move(clamped);
    };
    return levenbergMarquardt(xs, ys, whole, p0, iters, apply);
}

double FourPL::curve(double x) const {
    return logistic(std::log10(x), bottom, top, logEC50, hill);
}

double ExpDecay::curve(double x) const {
    return decay(x, plateau, span, k);
}

namespace {

// Asymptotic standard errors from s²·(JᵀJ)⁻¹ with the model's own derivatives
// at the fit, and Wald intervals with t on n − 4 degrees of freedom.
void fourPLIntervals(FourPL& r, const Values& lx, double sse) {
    const double n = static_cast<double>(lx.size()), df = n - 4;
    std::vector<Values> A(4, Values(4, 0.0));
    const double ln10 = std::log(10.0);
    for (double x : lx) {
        const double u = std::pow(10.0, (r.logEC50 - x) * r.hill), d = 1 + u;
        const double g[4] = {u / d, 1 / d, -(r.top - r.bottom) * u * ln10 * r.hill / (d * d),
                             -(r.top - r.bottom) * u * ln10 * (r.logEC50 - x) / (d * d)};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) A[i][j] += g[i] * g[j];
    }
    const double s2 = df > 0 ? sse / df : detail::NaN;
    double se[4];
    for (int j = 0; j < 4; ++j) {
        Values unit(4, 0.0);
        unit[j] = 1;
        const auto column = solve(A, unit);
        se[j] = column && (*column)[j] >= 0 ? std::sqrt(s2 * (*column)[j]) : detail::NaN;
    }
    r.se = {se[0], se[1], se[2], se[3]};
    const double critical = df > 0 ? tQuantile(0.975, df) : detail::NaN;
    const auto interval = [&](double v, double e) { return Interval{v - critical * e, v + critical * e}; };
    r.ci.bottom = interval(r.bottom, se[0]);
    r.ci.top = interval(r.top, se[1]);
    r.ci.logEC50 = interval(r.logEC50, se[2]);
    r.ci.hill = interval(r.hill, se[3]);
    r.ec50Ci = {std::pow(10.0, r.ci.logEC50[0]), std::pow(10.0, r.ci.logEC50[1])};
}

}  // namespace

Outcome<FourPL> fourPL(Cells x, Cells y) {
    auto pairs = detail::validPairs(x, y, [](double xi, double) { return xi > 0; });
    if (pairs.size() < 5) return Outcome<FourPL>::failure(kFourPLTooFew);
    for (double& xi : pairs.x) xi = std::log10(xi);
    const Values& lx = pairs.x;

    const auto range = std::minmax_element(pairs.y.begin(), pairs.y.end());
    const double yMin = *range.first, yMax = *range.second;
    const double span = yMax - yMin == 0 ? 1 : yMax - yMin;
    const Values start = {yMin, yMax, median(lx), 1};
    const auto clamp = [&](Values& q) {
        q[0] = std::clamp(q[0], yMin - 2 * span, yMax + 2 * span);
        q[1] = std::clamp(q[1], yMin - 2 * span, yMax + 2 * span);
        q[2] = std::clamp(q[2], -12.0, 12.0);
        q[3] = std::clamp(q[3], 0.05, 15.0);
    };
    const LmResult fit = levenbergMarquardt(lx, pairs.y, FourPLModel{}, start, 300, clamp);

    FourPL out;
    out.bottom = fit.params[0];
    out.top = fit.params[1];
    out.logEC50 = fit.params[2];
    out.ec50 = std::pow(10.0, out.logEC50);
    out.hill = fit.params[3];
    out.r2 = fit.r2;
    out.n = fit.n;
    fourPLIntervals(out, lx, fit.sse);
    // U+2212 minus before logX, U+00D7 multiplication sign.
    out.equation = "Y = " + fmt(out.bottom) + " + (" + fmt(out.top - out.bottom) +
                   ") / (1 + 10^((" + fmt(out.logEC50, 4) + " \u2212 logX) \u00d7 " +
                   fmt(out.hill) + "))";
    return out;
}

Outcome<ExpDecay> expDecay(Cells x, Cells y) {
    const auto pairs = detail::validPairs(x, y);
    if (pairs.size() < 4) return Outcome<ExpDecay>::failure(kExpDecayTooFew);
    const auto range = std::minmax_element(pairs.y.begin(), pairs.y.end());
    const Values start = {*range.first, *range.second - *range.first, 0.5};
    const auto clamp = [](Values& q) { q[2] = std::clamp(q[2], 1e-5, 50.0); };
    const LmResult fit = levenbergMarquardt(pairs.x, pairs.y, ExpDecayModel{}, start, 200, clamp);

    ExpDecay out;
    out.plateau = fit.params[0];
    out.span = fit.params[1];
    out.k = fit.params[2];
    out.halfLife = std::log(2.0) / out.k;
    out.r2 = fit.r2;
    out.n = fit.n;
    return out;
}

}  // namespace quarn::stats
