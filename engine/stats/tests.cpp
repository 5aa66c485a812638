// Two-sample tests: t tests, Mann-Whitney U, Wilcoxon signed-rank, one-way ANOVA.
#include "stats/detail.hpp"
#include "stats/stats.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quarn::stats {

using detail::Inf;
using detail::NaN;
using detail::valid;

namespace {

// Messages handed to Outcome::failure and shown to the user as they stand; each one names a
// different reason an analysis cannot run.
const char* const kPairedTooFew = "配对样本不足或差值为常数";
const char* const kGroupTooSmall = "每组至少需要 2 个有效数值";
const char* const kWilcoxonTooFew = "有效配对少于 5 对";
const char* const kAnovaTooFewGroups = "至少需要 2 组有效数据";
const char* const kAnovaNoWithin = "数据不足，无法计算组内误差";

// Doubles the upper normal tail beyond |z|, so the sign of z does not matter: z = −1.96 gives 2 ×
// (1 − 0.975) ≈ 0.05, and detail::atMostOne keeps the doubled tail from passing 1.
double twoSidedNormalP(double z) {
    return detail::atMostOne(2 * (1 - normalCDF(std::fabs(z))));
}

// Exact P values are given while the counting stays small and exact.
constexpr std::size_t kExactBelow = 50;

// Two-sided exact P of the rank-sum statistic U1 (untied samples of n1 and
// n2): frequencies of U by the recurrence f(i, j, u) = f(i − 1, j, u − j) +
// f(i, j − 1, u), the lower or upper tail doubled, at most 1.
double exactMannWhitneyP(double U1, std::size_t n1, std::size_t n2) {
    const std::size_t top = n1 * n2;
    // prev[j] = frequencies for (i − 1, j); cur[j] for (i, j).
    std::vector<Values> prev(n2 + 1, Values(top + 1, 0.0)), cur = prev;
    // With no items from the first sample, U can only be 0, so every column starts with one
    // arrangement at u = 0.
    for (std::size_t j = 0; j <= n2; ++j) prev[j][0] = 1;   // i = 0: U is 0
    for (std::size_t i = 1; i <= n1; ++i) {
        for (std::size_t j = 0; j <= n2; ++j) {
            Values& f = cur[j];
            std::fill(f.begin(), f.end(), 0.0);
            // Only u up to i·j can occur for these sizes, and the slots above keep the zero
            // written just before. cur[j − 1] was already finished in this pass because j rises,
            // so it supplies the f(i, j − 1, u) term; at j = 0 only the prev term is left.
            for (std::size_t u = 0; u <= i * j; ++u) {
                double v = j > 0 ? cur[j - 1][u] : 0.0;
                if (u >= j) v += prev[j][u - j];
                f[u] = v;
            }
        }
        std::swap(prev, cur);
    }
    // This is row n1, column n2. For n1 = n2 = 2 the frequencies of U = 0…4 are 1, 1, 2, 1, 1 out
    // of 6, so U1 = 0 gives 2 × 1 ÷ 6 ≈ 0.333.
    const Values& freq = prev[n2];
    double total = 0, lower = 0, upper = 0;
    for (std::size_t u = 0; u <= top; ++u) {
        total += freq[u];
        if (u <= U1) lower += freq[u];
        if (u >= U1) upper += freq[u];
    }
    // The tail on U1's side of the centre is doubled. Both tails include U1 itself, and at the
    // exact centre the lower tail holds at least half the mass, so P comes out as 1.
    const double tail = U1 > static_cast<double>(top) / 2 ? upper : lower;
    return detail::atMostOne(2 * tail / total);
}

// Two-sided exact P of the signed-rank statistic W on n untied differences.
double exactSignedRankP(double W, std::size_t n) {
    const std::size_t top = n * (n + 1) / 2;
    Values freq(top + 1, 0.0);
    freq[0] = 1;
    // Counts the subsets of ranks 1…n by their sum; s runs downward so each rank is added at most
    // once. For n = 3 the counts of W = 0…6 are 1, 1, 1, 2, 1, 1, 1 out of 8, so W = 6 gives 2 × 1
    // ÷ 8 = 0.25.
    for (std::size_t r = 1; r <= n; ++r)
        for (std::size_t s = top; s >= r; --s) freq[s] += freq[s - r];
    double total = 0, lower = 0, upper = 0;
    for (std::size_t s = 0; s <= top; ++s) {
        total += freq[s];
        if (s <= W) lower += freq[s];
        if (s >= W) upper += freq[s];
    }
    const double tail = W > static_cast<double>(top) / 2 ? upper : lower;
    return detail::atMostOne(2 * tail / total);
}

Outcome<TTest> pairedTTest(Cells a, Cells b) {
    // Rows are matched by position up to the shorter column. A row where either side is not finite
    // is dropped from all three lists together, so they stay aligned.
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    Values first, second, d;
    for (std::size_t i = 0; i < n; ++i) {
        if (!valid(a[i]) || !valid(b[i])) continue;
        first.push_back(a[i]);
        second.push_back(b[i]);
        d.push_back(a[i] - b[i]);
    }
    const auto nn = static_cast<int>(d.size());
    const double md = mean(d);
    const double sdd = sd(d);
    // Constant differences give sd 0 and would divide by zero below, so they fail with the same
    // message as too few pairs.
    if (nn < 2 || sdd == 0) return Outcome<TTest>::failure(kPairedTooFew);

    TTest r;
    r.kind = "paired";
    // For differences {1, 2, 3}: mean 2 and sd 1, so se = 1/√3 ≈ 0.577 and t ≈ 3.46 on 2 df.
    r.se = sdd / std::sqrt(static_cast<double>(nn));
    r.t = md / r.se;
    r.df = nn - 1;
    r.p = tTwoTail(r.t, r.df);
    // The means come from the same kept rows as the differences, so mean1 − mean2 equals meanDiff.
    r.mean1 = mean(first);
    r.mean2 = mean(second);
    r.sd1 = sd(first);
    r.sd2 = sd(second);
    r.n1 = r.n2 = r.n = nn;
    r.meanDiff = md;
    const double margin = tCrit(r.df) * r.se;
    r.ciLow = md - margin;
    r.ciHigh = md + margin;
    return r;
}

Outcome<TTest> unpairedTTest(Cells a, Cells b) {
    const detail::Moments A = detail::moments(a), B = detail::moments(b);
    // The Welch df below divides by n − 1 for each group, so each group needs two counted values.
    if (A.n < 2 || B.n < 2) return Outcome<TTest>::failure(kGroupTooSmall);
    const double n1 = static_cast<double>(A.n), n2 = static_cast<double>(B.n);
    const double m1 = A.mean, m2 = B.mean, v1 = A.variance, v2 = B.variance;

    TTest r;
    r.kind = "unpaired";
    r.mean1 = m1;
    r.mean2 = m2;
    r.sd1 = std::sqrt(v1);
    r.sd2 = std::sqrt(v2);
    r.n1 = static_cast<int>(A.n);
    r.n2 = static_cast<int>(B.n);
    r.meanDiff = m1 - m2;

    // Welch, the reported test; df by Welch–Satterthwaite, not rounded.
    const double s2 = v1 / n1 + v2 / n2;
    r.se = std::sqrt(s2);
    r.t = (m1 - m2) / r.se;
    // Worked example: v1 = 4, n1 = 5, v2 = 9, n2 = 10 give s2 = 0.8 + 0.9 = 1.7 and df = 2.89 ÷
    // (0.16 + 0.09) = 11.56.
    r.df = s2 * s2 / (v1 * v1 / (n1 * n1 * (n1 - 1)) + v2 * v2 / (n2 * n2 * (n2 - 1)));
    r.p = tTwoTail(r.t, r.df);
    const double margin = tCrit(r.df) * r.se;
    r.ciLow = r.meanDiff - margin;
    r.ciHigh = r.meanDiff + margin;

    // Student, pooled variance.
    r.dfStudent = n1 + n2 - 2;
    // Each variance is weighted by its n − 1. With the numbers above, sp2 = (16 + 81) ÷ 13 ≈ 7.46
    // and seStudent ≈ √(7.46 × 0.3) ≈ 1.50.
    const double sp2 = ((n1 - 1) * v1 + (n2 - 1) * v2) / r.dfStudent;
    r.seStudent = std::sqrt(sp2 * (1 / n1 + 1 / n2));
    r.tStudent = (m1 - m2) / r.seStudent;
    r.pStudent = tTwoTail(r.tStudent, r.dfStudent);
    r.varianceRatio = v1 / v2;
    return r;
}

}  // namespace

Outcome<TTest> tTest(Cells a, Cells b, bool paired) {
    return paired ? pairedTTest(a, b) : unpairedTTest(a, b);
}

Outcome<MannWhitney> mannWhitney(Cells a, Cells b) {
    const Values A = clean(a), B = clean(b);
    if (A.size() < 2 || B.size() < 2) return Outcome<MannWhitney>::failure(kGroupTooSmall);
    const double n1 = static_cast<double>(A.size()), n2 = static_cast<double>(B.size());
    const double N = n1 + n2;

    // Pooling A first makes the first A.size() ranks belong to A, which the sum into R1 relies on.
    Values pooled = A;
    pooled.insert(pooled.end(), B.begin(), B.end());
    double T = 0;
    // midRanks also reports a tie term through T. T is 0 only when nothing ties; it shrinks σ
    // below and gates the exact P.
    const Values r = detail::midRanks(pooled, &T);
    double R1 = 0;
    for (std::size_t i = 0; i < A.size(); ++i) R1 += r[i];

    MannWhitney out;
    // U1 is A's rank sum less the smallest it could be. For A = {1, 2} and B = {3, 4}, R1 = 3 and
    // U1 = 0, and U is the smaller of U1 and n1·n2 − U1.
    out.U1 = R1 - n1 * (n1 + 1) / 2;
    out.U = std::fmin(out.U1, n1 * n2 - out.U1);
    const double mu = n1 * n2 / 2;
    const double sigma = std::sqrt(n1 * n2 / 12 * ((N + 1) - T / (N * (N - 1))));
    if (sigma > 0) {
        // U is at most μ, so adding 0.5 moves it toward the mean as a continuity correction. With
        // n1 = n2 = 2, no ties and U = 0: σ = √(4/12 × 5) ≈ 1.29 and z ≈ −1.16.
        out.z = (out.U - mu + 0.5) / sigma;
        out.p = twoSidedNormalP(out.z);
    } else {
        // Every pooled value is the same: σ is 0 and z has no value. Reported
        // as NaN (shown "—", never significant), as the t test reports two
        // constant groups; 0.5 ÷ 0 would otherwise claim P = 0.
        out.z = NaN;
        out.p = NaN;
    }
    out.n1 = static_cast<int>(A.size());
    out.n2 = static_cast<int>(B.size());
    out.median1 = median(A);
    out.median2 = median(B);
    // The exact table is given U1, not U; the tail choice inside it handles either side.
    out.pExact = A.size() < kExactBelow && B.size() < kExactBelow && T == 0
                     ? exactMannWhitneyP(out.U1, A.size(), B.size())
                     : NaN;
    return out;
}

Outcome<Wilcoxon> wilcoxon(Cells a, Cells b) {
    // The predicate keeps only pairs whose sides differ, so zero differences never reach the ranks
    // and n counts only nonzero differences.
    const auto pairs = detail::validPairs(a, b, [](double x, double y) { return x != y; });
    const std::size_t n = pairs.size();
    if (n < 5) return Outcome<Wilcoxon>::failure(kWilcoxonTooFew);
    Values d(n), magnitude(n);
    for (std::size_t i = 0; i < n; ++i) {
        d[i] = pairs.x[i] - pairs.y[i];
        magnitude[i] = std::fabs(d[i]);
    }
    double ties = 0;
    // Ranks are taken of |d|. The tie count only gates the exact P; σ below uses the untied
    // formula.
    const Values r = detail::midRanks(magnitude, &ties);

    Wilcoxon out;
    out.W = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (d[i] > 0) out.W += r[i];
    }
    const double nn = static_cast<double>(n);
    const double mu = nn * (nn + 1) / 4;
    // With n = 5, μ = 7.5 and σ = √13.75 ≈ 3.71, so five positive differences (W = 15) give z ≈
    // 2.02.
    const double sigma = std::sqrt(nn * (nn + 1) * (2 * nn + 1) / 24);
    out.z = (out.W - mu) / sigma;
    out.p = twoSidedNormalP(out.z);
    out.n = static_cast<int>(n);
    out.medianDiff = median(d);
    // A zero difference dropped by the pairing is a tie at zero: no exact P then.
    const std::size_t rows = a.size() < b.size() ? a.size() : b.size();
    bool zeros = false;
    for (std::size_t i = 0; i < rows && !zeros; ++i) zeros = valid(a[i]) && valid(b[i]) && a[i] == b[i];
    out.pExact = n < kExactBelow && ties == 0 && !zeros ? exactSignedRankP(out.W, n) : NaN;
    return out;
}

Outcome<Anova> anova1(const std::vector<Group>& groups) {
    struct Kept {
        const Group* group;
        detail::Moments moments;
    };
    // Kept points into the caller's groups for the length of the call. Groups with no counted
    // value are skipped, so k counts only the groups that are not empty.
    std::vector<Kept> kept;
    detail::MeanSum all;
    for (const Group& g : groups) {
        const detail::Moments m = detail::moments(g.values);
        if (m.n == 0) continue;
        kept.push_back({&g, m});
        // Merging each kept group's totals makes N and the grand mean cover every counted value,
        // rather than a mean of group means.
        all.merge(m.total);
    }
    if (kept.size() < 2) return Outcome<Anova>::failure(kAnovaTooFewGroups);

    const double k = static_cast<double>(kept.size());
    const double N = static_cast<double>(all.count());
    const double grand = all.mean();
    Anova out;
    out.ssB = 0;
    out.ssW = 0;
    for (const Kept& g : kept) {
        const double n = static_cast<double>(g.moments.n);
        // Worked example: groups {1, 2, 3} and {4, 5, 6} have grand mean 3.5, ssB = 3 × 2.25 × 2 =
        // 13.5 and ssW = 2 + 2 = 4. That gives F = 13.5 on 1 and 4 df, and eta2 = 13.5 ÷ 17.5 ≈
        // 0.77.
        out.ssB += n * (g.moments.mean - grand) * (g.moments.mean - grand);
        out.ssW += g.moments.ss;
    }
    out.dfB = k - 1;
    out.dfW = N - k;
    // N − k is 0 when every group holds a single value, which leaves no spread to estimate.
    if (out.dfW <= 0) return Outcome<Anova>::failure(kAnovaNoWithin);
    out.msB = out.ssB / out.dfB;
    out.msW = out.ssW / out.dfW;
    // Groups that differ while each is constant inside give msW of 0 and msB above 0. F is set to
    // infinity and P to 0 instead of dividing.
    if (out.msW == 0 && out.msB != 0) {
        out.F = Inf;
        out.p = 0;
    } else {
        // With every value equal both mean squares are 0: F, p and eta2 come
        // out NaN (shown "—", never significant), like a t test on two
        // constant groups; the data carry no evidence either way.
        out.F = out.msB / out.msW;
        out.p = 1 - fCDF(out.F, out.dfB, out.dfW);
    }
    out.eta2 = out.ssB / (out.ssB + out.ssW);

    for (const Kept& g : kept) {
        const double n = static_cast<double>(g.moments.n);
        const double sdev = std::sqrt(g.moments.variance);
        out.groups.push_back({g.group->name, static_cast<int>(g.moments.n), g.moments.mean, sdev,
                              sdev / std::sqrt(n), median(g.group->values)});
    }
    // Pair P values are multiplied by the number of pairs: with k = 3 there are 3 pairs, so a raw
    // 0.02 becomes 0.06, capped at 1.
    const double comparisons = k * (k - 1) / 2;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        for (std::size_t j = i + 1; j < kept.size(); ++j) {
            const detail::Moments& g = kept[i].moments;
            const detail::Moments& h = kept[j].moments;
            PairComparison c;
            c.a = kept[i].group->name;
            c.b = kept[j].group->name;
            // Pairs follow the kept order with i before j, and diff is the earlier group minus the
            // later one. Every pair uses the pooled msW and dfW of all groups.
            c.diff = g.mean - h.mean;
            c.se = std::sqrt(out.msW * (1 / static_cast<double>(g.n) + 1 / static_cast<double>(h.n)));
            c.t = c.diff / c.se;
            c.p = detail::atMostOne(tTwoTail(c.t, out.dfW) * comparisons);
            out.pairs.push_back(c);
        }
    }
    return out;
}

}  // namespace quarn::stats
