// Multiple comparisons after a one-way ANOVA (Bonferroni, Tukey–Kramer,
// Dunnett, Holm–Šidák) and the Kruskal–Wallis test with Dunn's comparisons.
#include "stats/detail.hpp"
#include "stats/stats.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <queue>
#include <stdexcept>

namespace quarn::stats {

using detail::NaN;

namespace {

const char* const kTooFewGroups = "至少需要 2 组有效数据";
const char* const kNoWithin = "数据不足，无法计算组内误差";
const char* const kControlEmpty = "对照组没有有效数值";

// A group with at least one valid value, its moments, and its index among the caller's groups;
// group points into the caller's vector, which must outlive the Kept list.
struct Kept {
    const Group* group;
    detail::Moments moments;
    int index;                 // position in the caller's list
};

// Drops groups with no valid values and keeps the rest in their original order.
std::vector<Kept> keptGroups(const std::vector<Group>& groups) {
    std::vector<Kept> kept;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const detail::Moments m = detail::moments(groups[g].values);
        if (m.n > 0) kept.push_back({&groups[g], m, static_cast<int>(g)});
    }
    return kept;
}

// A NaN z returns NaN directly instead of passing through the tail.
double twoSidedNormal(double z) {
    return std::isnan(z) ? NaN : detail::atMostOne(2 * normalUpper(std::fabs(z)));
}

}  // namespace

Outcome<Posthoc> posthoc(const std::vector<Group>& groups, const std::string& method, int control) {
    const bool bonferroni = method == "bonferroni", tukey = method == "tukey",
               dunnett = method == "dunnett", holmSidak = method == "holm-sidak";
    // An unknown method or an out-of-range control index is a caller error and throws, whereas
    // problems with the data return a failure Outcome.
    if (!bonferroni && !tukey && !dunnett && !holmSidak)
        throw std::invalid_argument("unknown post-hoc method: " + method);
    if (dunnett && (control < 0 || static_cast<std::size_t>(control) >= groups.size()))
        throw std::invalid_argument("control group index outside the groups");

    const std::vector<Kept> kept = keptGroups(groups);
    if (kept.size() < 2) return Outcome<Posthoc>::failure(kTooFewGroups);
    double N = 0, ssW = 0;
    for (const Kept& g : kept) {
        N += static_cast<double>(g.moments.n);
        ssW += g.moments.ss;
    }
    const double k = static_cast<double>(kept.size());
    Posthoc out;
    out.method = method;
    // N − k within-group degrees of freedom; for example, three groups of 4 give 12 − 3 = 9.
    out.dfW = N - k;
    if (out.dfW <= 0) return Outcome<Posthoc>::failure(kNoWithin);
    out.msW = ssW / out.dfW;

    // The pairs to compare, as positions in `kept`.
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    if (dunnett) {
        const auto c = std::find_if(kept.begin(), kept.end(), [&](const Kept& g) { return g.index == control; });
        // The control index was in range, but that group had no valid values and keptGroups
        // dropped it.
        if (c == kept.end()) return Outcome<Posthoc>::failure(kControlEmpty);
        const std::size_t ci = static_cast<std::size_t>(c - kept.begin());
        for (std::size_t j = 0; j < kept.size(); ++j)
            if (j != ci) pairs.push_back({ci, j});
    } else {
        for (std::size_t i = 0; i < kept.size(); ++i)
            for (std::size_t j = i + 1; j < kept.size(); ++j) pairs.push_back({i, j});
    }
    const double m = static_cast<double>(pairs.size());
    const auto nOf = [&](std::size_t i) { return static_cast<double>(kept[i].moments.n); };

    // Simultaneous 95 % critical values on the scale of diff ÷ se.
    double critical = NaN;
    Values lambda;
    if (tukey) {
        // Tukey–Kramer: the studentized range quantile for all kept groups is divided by √2,
        // because each statistic here is diff/se and the range statistic equals t·√2.
        critical = rangeQuantile(0.95, static_cast<int>(kept.size()), out.dfW) / std::sqrt(2.0);
    } else if (dunnett) {
        const double n0 = nOf(pairs.front().first);
        // Weights passed to dunnettCDF, one per comparison, √(n_j/(n_j + n_0)). Example: n_0 = 10
        // and n_j = 5 give √(5/15) ≈ 0.577.
        for (const auto& pr : pairs) lambda.push_back(std::sqrt(nOf(pr.second) / (nOf(pr.second) + n0)));
        critical = dunnettQuantile(0.95, lambda, out.dfW);
    } else if (bonferroni) {
        // Bonferroni: the two-sided 5 % level is split over m comparisons; m = 3 gives tQuantile(1
        // − 0.025/3) = tQuantile(0.99167).
        critical = tQuantile(1 - 0.025 / m, out.dfW);
    } else {
        // Šidák: the per-comparison level is 1 − 0.95^(1/m), halved for two tails; m = 3 gives
        // about 0.01695, so the quantile is taken at about 0.99152.
        critical = tQuantile(1 - (1 - std::pow(0.95, 1 / m)) / 2, out.dfW);
    }

    Values raw;
    for (const auto& [i, j] : pairs) {
        PosthocPair c;
        c.a = kept[i].group->name;
        c.b = kept[j].group->name;
        c.diff = kept[i].moments.mean - kept[j].moments.mean;
        c.se = std::sqrt(out.msW * (1 / nOf(i) + 1 / nOf(j)));
        const double t = c.diff / c.se;
        const bool known = std::isfinite(t);
        if (tukey) {
            c.stat = std::fabs(t) * std::sqrt(2.0);
            c.p = known ? detail::atMostOne(1 - rangeCDF(c.stat, static_cast<int>(kept.size()), out.dfW)) : NaN;
        } else if (dunnett) {
            c.stat = t;
            c.p = known ? detail::atMostOne(1 - dunnettCDF(std::fabs(t), lambda, out.dfW)) : NaN;
        } else {
            c.stat = t;
            // tTwoTail already returns NaN for a non-finite t, so only Bonferroni multiplies here.
            c.p = tTwoTail(t, out.dfW);
            if (bonferroni) c.p = detail::atMostOne(c.p * m);
        }
        // A zero within-group mean square leaves no interval either.
        const double margin = out.msW > 0 ? critical * c.se : NaN;
        c.ciLow = c.diff - margin;
        c.ciHigh = c.diff + margin;
        raw.push_back(c.p);
        out.pairs.push_back(c);
    }
    if (holmSidak) {
        // Step down from the smallest P: each adjusted by the comparisons left,
        // and never below the one before it.
        std::vector<std::size_t> order(raw.size());
        std::iota(order.begin(), order.end(), 0);
        // Orders P ascending with NaN last; stable_sort keeps equal P values in pair order.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
            return raw[x] < raw[y] || (!std::isnan(raw[x]) && std::isnan(raw[y]));
        });
        double floor = 0;
        for (std::size_t r = 0; r < order.size(); ++r) {
            const double p = raw[order[r]];
            if (std::isnan(p)) continue;
            // Example with m = 3 and raw P 0.01, 0.04, 0.03: in order 0.01, 0.03, 0.04 they give 1
            // − 0.99³ ≈ 0.0297, 1 − 0.97² ≈ 0.0591, and 0.04, which the running maximum raises to
            // 0.0591.
            const double left = m - static_cast<double>(r);
            // 1 − (1 − p)^left without losing small P values.
            const double adjusted = -std::expm1(left * std::log1p(-p));
            floor = std::max(floor, adjusted);
            out.pairs[order[r]].p = detail::atMostOne(floor);
        }
    }
    return out;
}

Outcome<Kruskal> kruskal(const std::vector<Group>& groups) {
    const std::vector<Kept> kept = keptGroups(groups);
    if (kept.size() < 2) return Outcome<Kruskal>::failure(kTooFewGroups);
    // Rank sums by merging the groups' sorted values: each run of equal values
    // takes its mid-rank, shared by the groups holding it. Sorting the groups
    // apart and merging is several times faster than ranking the pooled column.
    std::vector<Values> sorted;
    double N = 0;
    for (const Kept& g : kept) {
        Values v = clean(g.group->values);
        std::sort(v.begin(), v.end());
        N += static_cast<double>(v.size());
        sorted.push_back(std::move(v));
    }
    using Head = std::pair<double, std::size_t>;   // (value, group)
    // Min-heap of each group's next unread value, so values leave it in ascending order across all
    // groups.
    std::priority_queue<Head, std::vector<Head>, std::greater<Head>> heads;
    std::vector<std::size_t> next(sorted.size(), 0);
    for (std::size_t g = 0; g < sorted.size(); ++g) heads.push({sorted[g][0], g});
    Values rankSum(sorted.size(), 0.0);
    std::vector<std::size_t> inRun(sorted.size(), 0);
    std::vector<std::size_t> touched;
    double ties = 0, below = 0;
    while (!heads.empty()) {
        const double value = heads.top().first;
        double run = 0;
        touched.clear();
        // Takes every group whose next value equals the current one, consumes its whole run of
        // that value, and pushes the group back with its next larger value.
        while (!heads.empty() && heads.top().first == value) {
            const std::size_t g = heads.top().second;
            heads.pop();
            std::size_t& at = next[g];
            const std::size_t from = at;
            while (at < sorted[g].size() && sorted[g][at] == value) ++at;
            if (inRun[g] == 0) touched.push_back(g);
            inRun[g] += at - from;
            run += static_cast<double>(at - from);
            if (at < sorted[g].size()) heads.push({sorted[g][at], g});
        }
        // A run of equal values occupies ranks below + 1 through below + run, whose average is
        // below + (run + 1)/2. Example: with 3 values below and a run of 2, both get rank 4.5.
        const double midRank = below + (run + 1) / 2;
        for (std::size_t g : touched) {
            rankSum[g] += midRank * static_cast<double>(inRun[g]);
            inRun[g] = 0;
        }
        // Adds t³ − t for each tied run; a run of 2 adds 6.
        if (run > 1) ties += run * run * run - run;
        below += run;
    }

    Kruskal out;
    out.n = static_cast<int>(N);
    out.df = static_cast<double>(kept.size()) - 1;
    double sumSquares = 0;
    for (std::size_t g = 0; g < kept.size(); ++g) {
        const double n = static_cast<double>(kept[g].moments.n);
        sumSquares += rankSum[g] * rankSum[g] / n;
        out.groups.push_back({kept[g].group->name, static_cast<int>(kept[g].moments.n), rankSum[g] / n,
                              median(kept[g].group->values)});
    }
    // Tie correction 1 − Σ(t³ − t)/(N³ − N); it reaches 0 when all N values form one run.
    const double correction = 1 - ties / (N * N * N - N);
    // Every value tied: no ranking information, H has no value.
    out.H = correction > 0 ? (12 / (N * (N + 1)) * sumSquares - 3 * (N + 1)) / correction : NaN;
    out.p = chiSquareUpper(out.H, out.df);

    // Dunn's variance of a rank, N(N + 1)/12, less the tie term over 12(N − 1).
    const double variance = N * (N + 1) / 12 - ties / (12 * (N - 1));
    const double k = static_cast<double>(kept.size());
    const double comparisons = k * (k - 1) / 2;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        for (std::size_t j = i + 1; j < kept.size(); ++j) {
            DunnPair c;
            c.a = out.groups[i].name;
            c.b = out.groups[j].name;
            c.diff = out.groups[i].meanRank - out.groups[j].meanRank;
            const double se = variance > 0 ? std::sqrt(variance * (1.0 / out.groups[i].n + 1.0 / out.groups[j].n)) : NaN;
            c.z = c.diff / se;
            // Each P is multiplied by all k(k − 1)/2 pairs (3 for three groups) and capped at 1; a
            // NaN z leaves P as NaN.
            c.p = detail::atMostOne(twoSidedNormal(c.z) * comparisons);
            out.pairs.push_back(c);
        }
    }
    return out;
}

}  // namespace quarn::stats
