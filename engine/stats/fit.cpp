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

// The fitter, generic over the model and the clamp so the fits' inner loops
// call them directly. model(x, params) → y; clamp(params&) adjusts in place.
template <class ModelFn, class ClampFn>
LmResult levenbergMarquardt(const Values& xs, const Values& ys, const ModelFn& model,
                            const Values& p0, int iters, const ClampFn& clamp) {
    const std::size_t n = std::min(xs.size(), ys.size());
    const std::size_t m = p0.size();

    const auto sseOf = [&](const Values& q) {
        double s = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const double f = model(xs[k], q);
            if (!std::isfinite(f)) return Inf;
            const double r = ys[k] - f;
            s += r * r;
        }
        return s;
    };

    Values p = p0, best = p0, plus(m), minus(m), candidate(m), residual(n), g(m);
    Values J(n * m), A(m * m), M(m * (m + 1));
    double lambda = 0.001;
    double sse = sseOf(p);
    double bestSse = sse;

    for (int iter = 0; iter < iters; ++iter) {
        // Jacobian by central differences.
        for (std::size_t j = 0; j < m; ++j) {
            const double h = std::max(1e-7, std::fabs(p[j]) * 1e-4);
            plus = p;
            minus = p;
            plus[j] += h;
            minus[j] -= h;
            for (std::size_t k = 0; k < n; ++k)
                J[k * m + j] = (model(xs[k], plus) - model(xs[k], minus)) / (2 * h);
        }
        for (std::size_t k = 0; k < n; ++k) residual[k] = ys[k] - model(xs[k], p);
        for (std::size_t i = 0; i < m; ++i) {
            for (std::size_t j = 0; j < m; ++j) {
                double s = 0;
                for (std::size_t k = 0; k < n; ++k) s += J[k * m + i] * J[k * m + j];
                A[i * m + j] = s;
            }
            double s = 0;
            for (std::size_t k = 0; k < n; ++k) s += J[k * m + i] * residual[k];
            g[i] = s;
        }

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
            const double s = sseOf(candidate);
            if (std::isfinite(s) && s < sse) {
                p = candidate;
                sse = s;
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

double fourPLModel(double lx, const Values& q) {
    return logistic(lx, q[0], q[1], q[2], q[3]);
}

double decay(double x, double plateau, double span, double k) {
    return plateau + span * std::exp(-k * x);
}

double expDecayModel(double x, const Values& q) {
    return decay(x, q[0], q[1], q[2]);
}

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
    if (!clamp) return levenbergMarquardt(xs, ys, model, p0, iters, NoClamp{});
    const auto apply = [&clamp](Values& q) {
        Values clamped = clamp(q);
        // A clamp that returns the wrong size would corrupt the step; keep the candidate then.
        if (clamped.size() == q.size()) q = std::move(clamped);
    };
    return levenbergMarquardt(xs, ys, model, p0, iters, apply);
}

double FourPL::curve(double x) const {
    return logistic(std::log10(x), bottom, top, logEC50, hill);
}

double ExpDecay::curve(double x) const {
    return decay(x, plateau, span, k);
}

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
    const LmResult fit = levenbergMarquardt(lx, pairs.y, fourPLModel, start, 300, clamp);

    FourPL out;
    out.bottom = fit.params[0];
    out.top = fit.params[1];
    out.logEC50 = fit.params[2];
    out.ec50 = std::pow(10.0, out.logEC50);
    out.hill = fit.params[3];
    out.r2 = fit.r2;
    out.n = fit.n;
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
    const LmResult fit = levenbergMarquardt(pairs.x, pairs.y, expDecayModel, start, 200, clamp);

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
