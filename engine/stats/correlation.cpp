// Pearson and Spearman correlation, simple linear regression.
#include "stats/detail.hpp"
#include "stats/stats.hpp"

#include <algorithm>
#include <cmath>

namespace quarn::stats {

using detail::NaN;

namespace {

const char* const kTooFewPoints = "有效数据点少于 3 个";
const char* const kConstantX = "X 值全部相同，无法拟合";

// Centred sums of the kept pairs.
struct CrossSums {
    // meanX and meanY are set when the object is made; the three sums start at zero and are
    // accumulated by crossSums.
    double meanX, meanY, sxx = 0, syy = 0, sxy = 0;
};

// x and y are paired by index, and only x's length bounds the loop, so y must be at least as long.
CrossSums crossSums(const Values& x, const Values& y) {
    CrossSums s{mean(x), mean(y)};
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double dx = x[i] - s.meanX, dy = y[i] - s.meanY;
        s.sxx += dx * dx;
        s.syy += dy * dy;
        s.sxy += dx * dy;
    }
    return s;
}

Correlation correlate(const Values& x, const Values& y) {
    const CrossSums s = crossSums(x, y);
    Correlation c;
    c.n = static_cast<int>(x.size());
    // When either side is constant, r is NaN and t follows as NaN.
    c.r = (s.sxx == 0 || s.syy == 0) ? NaN : s.sxy / std::sqrt(s.sxx * s.syy);
    c.df = c.n - 2;
    const double r2 = c.r * c.r;
    // 1 − r² is floored so a perfect correlation keeps a finite t.
    c.t = std::isnan(c.r) ? NaN : c.r * std::sqrt(c.df / std::max(1e-12, 1 - r2));
    c.p = tTwoTail(c.t, c.df);
    c.r2 = r2;
    // rho repeats r, so spearman, which correlates ranks, reports its coefficient in both fields.
    c.rho = c.r;
    return c;
}

}  // namespace

Outcome<Correlation> pearson(Cells x, Cells y) {
    const auto pairs = detail::validPairs(x, y);
    if (pairs.size() < 3) return Outcome<Correlation>::failure(kTooFewPoints);
    // n and every sum use only the pairs validPairs keeps.
    return correlate(pairs.x, pairs.y);
}

Outcome<Correlation> spearman(Cells x, Cells y) {
    const auto pairs = detail::validPairs(x, y);
    if (pairs.size() < 3) return Outcome<Correlation>::failure(kTooFewPoints);
    // Ranks are taken over the kept pairs only, with ties given mid-ranks; Pearson's r on those
    // ranks is Spearman's coefficient.
    return correlate(ranks(pairs.x), ranks(pairs.y));
}

Outcome<Linear> linear(Cells x, Cells y) {
    const auto pairs = detail::validPairs(x, y);
    if (pairs.size() < 3) return Outcome<Linear>::failure(kTooFewPoints);
    const CrossSums s = crossSums(pairs.x, pairs.y);
    if (s.sxx == 0) return Outcome<Linear>::failure(kConstantX);

    Linear out;
    out.n = static_cast<int>(pairs.size());
    out.slope = s.sxy / s.sxx;
    out.intercept = s.meanY - out.slope * s.meanX;
    out.sse = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const double e = pairs.y[i] - (out.intercept + out.slope * pairs.x[i]);
        out.sse += e * e;
    }
    out.sst = s.syy;
    out.r2 = 1 - out.sse / out.sst;
    out.df = out.n - 2;
    // Two degrees of freedom go to the slope and intercept, which is why at least three pairs are
    // required.
    const double mse = out.sse / out.df;
    out.seSlope = std::sqrt(mse / s.sxx);
    out.t = out.slope / out.seSlope;
    out.p = tTwoTail(out.t, out.df);
    out.se = std::sqrt(mse);
    const double n = static_cast<double>(out.n);
    out.seIntercept = std::sqrt(mse * (1 / n + s.meanX * s.meanX / s.sxx));
    out.tIntercept = out.intercept / out.seIntercept;
    out.pIntercept = tTwoTail(out.tIntercept, out.df);
    // Both intervals use the same critical value from tCrit at df.
    const double critical = tCrit(out.df);
    out.ciSlope = {out.slope - critical * out.seSlope, out.slope + critical * out.seSlope};
    out.ciIntercept = {out.intercept - critical * out.seIntercept, out.intercept + critical * out.seIntercept};
    return out;
}

}  // namespace quarn::stats
