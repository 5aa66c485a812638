// Two-way ANOVA with Type III sums of squares (sum-to-zero contrasts), valid
// on unbalanced designs, and Šidák-adjusted comparisons of B within each A.
//
// With every cell filled the model is the cell-means model, and each Type III
// sum of squares is the Wald form of its hypothesis on the cell means μ:
// SS = (Lμ)ᵀ (L·diag(1/n)·Lᵀ)⁻¹ (Lμ) — the same numbers as dropping the
// term's sum-to-zero columns from the full model, without forming Σy².
#include "stats/detail.hpp"
#include "stats/stats.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace quarn::stats {

using detail::Inf;
using detail::NaN;

namespace {

const char* const kTwoLevels = "每个因素至少需要 2 个水平";
const char* const kEmptyCell = "每个单元格至少需要 1 个有效数值";
const char* const kTooManyCells = "单元格过多（最多 400 个）";
const char* const kNoWithin = "数据不足，无法计算组内误差";

constexpr double kMaxCells = 400;

// (Lμ)ᵀ (L·W·Lᵀ)⁻¹ (Lμ) for the rows of L (each a dense list over the cells)
// and the weights W = 1/n; NaN when L·W·Lᵀ is not positive definite.
double waldSumOfSquares(const std::vector<Values>& L, const Values& mu, const Values& w) {
    const std::size_t q = L.size();
    Values lm(q, 0.0), M(q * q, 0.0);
    for (std::size_t r = 0; r < q; ++r) {
        for (std::size_t c = 0; c < mu.size(); ++c) lm[r] += L[r][c] * mu[c];
        for (std::size_t s = 0; s <= r; ++s) {
            double v = 0;
            for (std::size_t c = 0; c < mu.size(); ++c) v += L[r][c] * w[c] * L[s][c];
            M[r * q + s] = v;
        }
    }
    // Cholesky M = C·Cᵀ (lower triangle in place), then C·z = Lμ and SS = zᵀz.
    for (std::size_t i = 0; i < q; ++i) {
        for (std::size_t j = 0; j <= i; ++j) {
            double v = M[i * q + j];
            for (std::size_t k = 0; k < j; ++k) v -= M[i * q + k] * M[j * q + k];
            if (i == j) {
                if (!(v > 0)) return NaN;
                M[i * q + i] = std::sqrt(v);
            } else {
                M[i * q + j] = v / M[j * q + j];
            }
        }
    }
    double ss = 0;
    Values z(q);
    for (std::size_t i = 0; i < q; ++i) {
        double v = lm[i];
        for (std::size_t k = 0; k < i; ++k) v -= M[i * q + k] * z[k];
        z[i] = v / M[i * q + i];
        ss += z[i] * z[i];
    }
    return ss;
}

Anova2Row effectRow(const char* source, double ss, double df, double msResidual, double dfResidual) {
    Anova2Row row{source, ss, df, ss / df, NaN, NaN};
    if (msResidual == 0) {
        // No spread within cells: any effect is infinitely clear, none is undefined.
        row.F = row.ms > 0 ? Inf : NaN;
        row.p = row.ms > 0 ? 0 : NaN;
    } else {
        row.F = row.ms / msResidual;
        row.p = std::isnan(row.F) ? NaN : 1 - fCDF(row.F, df, dfResidual);
    }
    return row;
}

}  // namespace

Outcome<Anova2> anova2(const std::vector<TwoWayCell>& input) {
    double levelsA = 0, levelsB = 0;
    for (const TwoWayCell& c : input) {
        if (c.a < 0 || c.b < 0) throw std::invalid_argument("negative level index");
        levelsA = std::max(levelsA, c.a + 1.0);
        levelsB = std::max(levelsB, c.b + 1.0);
    }
    if (levelsA < 2 || levelsB < 2) return Outcome<Anova2>::failure(kTwoLevels);
    if (levelsA * levelsB > kMaxCells) return Outcome<Anova2>::failure(kTooManyCells);
    const auto A = static_cast<std::size_t>(levelsA), B = static_cast<std::size_t>(levelsB);
    const std::size_t cells = A * B;

    // A cell named twice holds the replicates of both.
    std::vector<detail::Moments> moments(cells);
    std::vector<Values> merged(cells);
    for (const TwoWayCell& c : input) {
        const std::size_t at = static_cast<std::size_t>(c.a) * B + static_cast<std::size_t>(c.b);
        for (double v : c.values)
            if (detail::valid(v)) merged[at].push_back(v);
    }
    double N = 0, ssResidual = 0;
    Values mu(cells), w(cells);
    for (std::size_t at = 0; at < cells; ++at) {
        moments[at] = detail::moments(merged[at]);
        if (moments[at].n == 0) return Outcome<Anova2>::failure(kEmptyCell);
        N += static_cast<double>(moments[at].n);
        ssResidual += moments[at].ss;
        mu[at] = moments[at].mean;
        w[at] = 1 / static_cast<double>(moments[at].n);
    }
    const double dfResidual = N - static_cast<double>(cells);
    if (dfResidual <= 0) return Outcome<Anova2>::failure(kNoWithin);
    const double msResidual = ssResidual / dfResidual;

    const auto cell = [B](std::size_t i, std::size_t j) { return i * B + j; };
    std::vector<Values> LA, LB, LAB;
    for (std::size_t i = 0; i + 1 < A; ++i) {
        Values row(cells, 0.0);
        for (std::size_t j = 0; j < B; ++j) {
            row[cell(i, j)] += 1.0 / static_cast<double>(B);
            row[cell(A - 1, j)] -= 1.0 / static_cast<double>(B);
        }
        LA.push_back(std::move(row));
    }
    for (std::size_t j = 0; j + 1 < B; ++j) {
        Values row(cells, 0.0);
        for (std::size_t i = 0; i < A; ++i) {
            row[cell(i, j)] += 1.0 / static_cast<double>(A);
            row[cell(i, B - 1)] -= 1.0 / static_cast<double>(A);
        }
        LB.push_back(std::move(row));
    }
    for (std::size_t i = 0; i + 1 < A; ++i) {
        for (std::size_t j = 0; j + 1 < B; ++j) {
            Values row(cells, 0.0);
            row[cell(i, j)] = 1;
            row[cell(i, B - 1)] = -1;
            row[cell(A - 1, j)] = -1;
            row[cell(A - 1, B - 1)] = 1;
            LAB.push_back(std::move(row));
        }
    }

    Anova2 out;
    out.n = static_cast<int>(N);
    out.rows.push_back(effectRow("A", waldSumOfSquares(LA, mu, w), levelsA - 1, msResidual, dfResidual));
    out.rows.push_back(effectRow("B", waldSumOfSquares(LB, mu, w), levelsB - 1, msResidual, dfResidual));
    out.rows.push_back(effectRow("AB", waldSumOfSquares(LAB, mu, w), (levelsA - 1) * (levelsB - 1), msResidual,
                                 dfResidual));
    out.rows.push_back({"residual", ssResidual, dfResidual, msResidual, NaN, NaN});

    for (std::size_t i = 0; i < A; ++i) {
        for (std::size_t j = 0; j < B; ++j) {
            const detail::Moments& m = moments[cell(i, j)];
            const double sdev = std::sqrt(m.variance);
            out.cells.push_back({static_cast<int>(i), static_cast<int>(j), static_cast<int>(m.n), m.mean, sdev,
                                 sdev / std::sqrt(static_cast<double>(m.n))});
        }
    }

    // Šidák over the whole family: every pair of B levels within every A level.
    const double family = levelsA * levelsB * (levelsB - 1) / 2;
    const double critical = tQuantile(1 - (1 - std::pow(0.95, 1 / family)) / 2, dfResidual);
    for (std::size_t i = 0; i < A; ++i) {
        for (std::size_t j = 0; j < B; ++j) {
            for (std::size_t k = j + 1; k < B; ++k) {
                WithinPair c;
                c.level = static_cast<int>(i);
                c.a = static_cast<int>(j);
                c.b = static_cast<int>(k);
                c.diff = mu[cell(i, j)] - mu[cell(i, k)];
                c.se = std::sqrt(msResidual * (w[cell(i, j)] + w[cell(i, k)]));
                c.stat = c.diff / c.se;
                const double raw = tTwoTail(c.stat, dfResidual);
                c.p = std::isnan(raw) ? NaN : detail::atMostOne(-std::expm1(family * std::log1p(-raw)));
                const double margin = msResidual > 0 ? critical * c.se : NaN;
                c.ciLow = c.diff - margin;
                c.ciHigh = c.diff + margin;
                out.pairs.push_back(c);
            }
        }
    }
    return out;
}

}  // namespace quarn::stats
