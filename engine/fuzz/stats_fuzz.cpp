// Every statistic on odd columns (empty, one value, ties, NaN and infinities, huge and
// subnormal values, unequal lengths): nothing throws or hangs, and what is reported as
// a probability or a correlation stays in its range.
#include "fuzz/fuzz_input.hpp"
#include "stats/stats.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

namespace S = quarn::stats;

void require(bool holds, const char* what, double value) {
    if (holds) return;
    std::fprintf(stderr, "%s: %.17g\n", what, value);
    std::abort();
}

// NaN is allowed everywhere: degenerate data yields non-finite fields.
void probability(double p, const char* what) { require(!(p < 0 || p > 1), what, p); }
void correlation(double r, const char* what) { require(!(r < -1 - 1e-12 || r > 1 + 1e-12), what, r); }

void displayForms(double v, int digits) {
    require(!S::fmt(v, digits).empty(), "fmt is empty", v);
    require(!S::formatP(v).empty(), "formatP is empty", v);
    S::stars(v);
    S::pText(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quarn::fuzz::Input in(data, size);
    const S::Values a = in.numbers(48);
    const S::Values b = in.flag() ? in.numbers(48) : a;  // same length, or not

    S::clean(a);
    const double lo = S::min(a), hi = S::max(a);
    S::sum(S::clean(a));
    S::mean(S::clean(a));
    S::variance(S::clean(a));
    S::sd(S::clean(a));
    S::sem(S::clean(a));
    S::median(a);
    const double p = in.number();
    const double q = S::quantile(a, p);
    // Between two values whose distance overflows, interpolation may overflow too: the
    // answer is then non-finite (shown as "—"), never a wrong finite number.
    if (p >= 0 && p <= 1 && std::isfinite(hi - lo)) {
        require(std::isnan(q) || (q >= lo && q <= hi), "quantile outside the values", q);
    }
    require(!std::isfinite(q) || (q >= lo && q <= hi), "finite quantile outside the values", q);
    S::ranks(a);

    for (bool paired : {false, true}) {
        const auto t = S::tTest(a, b, paired);
        if (t.ok()) probability(t->p, "t test p");
    }
    if (const auto u = S::mannWhitney(a, b); u.ok()) {
        probability(u->p, "Mann-Whitney p");
        probability(u->pExact, "Mann-Whitney exact p");
    }
    if (const auto w = S::wilcoxon(a, b); w.ok()) {
        probability(w->p, "Wilcoxon p");
        probability(w->pExact, "Wilcoxon exact p");
    }
    if (const auto sw = S::shapiroWilk(a); sw.ok()) {
        probability(sw->p, "Shapiro-Wilk p");
        require(!(sw->W < 0 || sw->W > 1), "Shapiro-Wilk W", sw->W);
    }

    std::vector<S::Group> groups;
    for (std::size_t i = in.count(5); i > 0; --i) groups.push_back({in.text(4), in.numbers(12)});
    if (const auto anova = S::anova1(groups); anova.ok()) {
        probability(anova->p, "ANOVA p");
        for (const auto& pair : anova->pairs) probability(pair.p, "Bonferroni p");
    }
    static const char* const methods[] = {"bonferroni", "tukey", "dunnett", "holm-sidak"};
    const char* method = methods[in.integer(0, 3)];
    const int control = static_cast<int>(in.integer(0, 5));
    try {
        if (const auto post = S::posthoc(groups, method, control); post.ok()) {
            for (const auto& pair : post->pairs) probability(pair.p, method);
        }
    } catch (const std::invalid_argument&) {
        // a control index outside the groups: the caller's fault, reported by throwing
        require(std::string(method) == "dunnett" && static_cast<std::size_t>(control) >= groups.size(),
                "post-hoc threw on valid arguments", control);
    }
    if (const auto kw = S::kruskal(groups); kw.ok()) {
        probability(kw->p, "Kruskal-Wallis p");
        for (const auto& pair : kw->pairs) probability(pair.p, "Dunn p");
    }
    if (const auto bf = S::brownForsythe(groups); bf.ok()) probability(bf->p, "Brown-Forsythe p");

    std::vector<S::TwoWayCell> cells;
    for (std::size_t i = in.count(8); i > 0; --i)
        cells.push_back({static_cast<int>(in.integer(0, 3)), static_cast<int>(in.integer(0, 3)), in.numbers(6)});
    if (const auto two = S::anova2(cells); two.ok()) {
        for (const auto& row : two->rows) probability(row.p, "two-way ANOVA p");
        for (const auto& pair : two->pairs) probability(pair.p, "Sidak p");
    }

    if (const auto r = S::pearson(a, b); r.ok()) {
        correlation(r->r, "Pearson r");
        probability(r->p, "Pearson p");
    }
    if (const auto r = S::spearman(a, b); r.ok()) {
        correlation(r->r, "Spearman r");
        probability(r->p, "Spearman p");
    }
    if (const auto fit = S::linear(a, b); fit.ok()) {
        probability(fit->p, "regression p");
        probability(fit->pIntercept, "intercept p");
    }
    if (const auto fit = S::fourPL(a, b); fit.ok()) fit->curve(in.number());
    if (const auto fit = S::expDecay(a, b); fit.ok()) fit->curve(in.number());

    // The distributions on any arguments: no crash, no hang. On the degrees of freedom
    // that analyses can produce (whole numbers from 1) they answer probabilities.
    const double x = in.number(), odd1 = in.number(), odd2 = in.number();
    S::logGamma(x);
    S::ibeta(odd1, odd2, x);
    S::tCDF(x, odd1);
    S::tTwoTail(x, odd1);
    S::tCrit(odd1);
    S::fCDF(x, odd1, odd2);
    const double d1 = in.integer(1, 10000000), d2 = in.integer(1, 10000000);
    const auto distribution = [&](double p, const char* what) {
        if (!(p < 0 || p > 1)) return;
        std::fprintf(stderr, "%s at x %.17g, d1 %.17g, d2 %.17g\n", what, x, d1, d2);
        require(false, what, p);
    };
    distribution(S::ibeta(d1 / 2, d2 / 2, x), "ibeta");
    distribution(S::tCDF(x, d1), "tCDF");
    distribution(S::tTwoTail(x, d1), "tTwoTail");
    distribution(S::fCDF(x, d1, d2), "fCDF");
    probability(S::normalCDF(x), "normalCDF");

    displayForms(x, in.integer(-2, 20));
    return 0;
}
