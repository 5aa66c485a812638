// Significance marks over pairs of groups: a bracket with its label, or the
// label alone over the higher of the two groups.
//
// A bracket clears every group it spans. Brackets whose spans share a group
// are stacked, placed narrow spans first: each goes as low as it can while it
// stays a fixed gap away from every placed bracket it shares a group with,
// and above every placed bracket that lies within its span, so that which
// label belongs to which pair can always be told. Marks that share no group
// stand at their own groups' height.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "chart/marks.hpp"

namespace quarn::chart {
namespace {

// A mark names groups by index; anything but a whole index of a drawn group
// (out of range, fractional, not a number) names no group.
bool isGroupIndex(double v, std::size_t groups) {
    return v >= 0 && v < static_cast<double>(groups) && v == std::floor(v);
}

// The value at the top of a group: its mean plus the error bar's half-width.
double groupTopValue(const Graph& graph, const Series& group) {
    if (!group.stats) return 0;
    const double e = graph.showError ? errorHalfWidth(*group.stats, graph.errorBars) : 0;
    return group.stats->mean + e;
}

bool spansMeet(const MarkSpan& p, const MarkSpan& q) { return p.lo <= q.hi && q.lo <= p.hi; }
bool spanHolds(const MarkSpan& outer, const MarkSpan& inner) { return outer.lo <= inner.lo && inner.hi <= outer.hi; }

// Placing order: narrow spans first, then list order.
std::vector<std::size_t> placingOrder(const std::vector<MarkSpan>& spans) {
    std::vector<std::size_t> order(spans.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t p, std::size_t q) {
        return spans[p].hi - spans[p].lo < spans[q].hi - spans[q].lo;
    });
    return order;
}

}  // namespace

std::vector<MarkSpan> markSpans(const Graph& graph, std::size_t groups) {
    std::vector<MarkSpan> spans;
    for (std::size_t i = 0; i < graph.signif.size(); ++i) {
        const SignifMark& mark = graph.signif[i];
        if (!isGroupIndex(mark.a, groups) || !isGroupIndex(mark.b, groups)) continue;
        const auto a = static_cast<std::size_t>(mark.a);
        const auto b = static_cast<std::size_t>(mark.b);
        spans.push_back({i, a, b, std::min(a, b), std::max(a, b), 1});
    }
    // Levels: the lowest one that is free among the brackets it shares a
    // group with and above those within its span.
    const std::vector<std::size_t> order = placingOrder(spans);
    for (std::size_t k = 0; k < order.size(); ++k) {
        MarkSpan& span = spans[order[k]];
        std::vector<int> taken;
        int least = 1;
        for (std::size_t j = 0; j < k; ++j) {
            const MarkSpan& placed = spans[order[j]];
            if (!spansMeet(span, placed)) continue;
            taken.push_back(placed.level);
            if (spanHolds(span, placed)) least = std::max(least, placed.level + 1);
        }
        span.level = least;
        while (std::find(taken.begin(), taken.end(), span.level) != taken.end()) ++span.level;
    }
    return spans;
}

int bracketLevels(const Graph& graph, std::size_t groups) {
    if (graph.signifStyle == "dots") return 1;
    int levels = 0;
    for (const MarkSpan& span : markSpans(graph, groups)) levels = std::max(levels, span.level);
    return levels;
}

double highestMarkedTop(const Graph& graph, const std::vector<Series>& series) {
    double top = -HUGE_VAL;
    for (const MarkSpan& span : markSpans(graph, series.size()))
        for (std::size_t g = span.lo; g <= span.hi; ++g) top = std::max(top, groupTopValue(graph, series[g]));
    return top;
}

void drawSignificance(const Plot& plot) {
    const bool dots = plot.graph.signifStyle == "dots";
    SvgWriter& svg = plot.svg;
    const std::vector<MarkSpan> spans = markSpans(plot.graph, plot.series.size());
    auto top = [&](std::size_t g) { return plot.frame.y(groupTopValue(plot.graph, plot.series[g])); };

    // Bracket heights (pixel y of the line), placed in the same order as the
    // levels. The candidates are the bracket's own height and the heights a
    // gap above or below each placed neighbour; the lowest one allowed wins.
    std::vector<double> heights(spans.size());
    const std::vector<std::size_t> order = placingOrder(spans);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const MarkSpan& span = spans[order[k]];
        double own = HUGE_VAL;
        for (std::size_t g = span.lo; g <= span.hi; ++g) own = std::min(own, top(g) - 12);
        std::vector<double> candidates{own};
        for (std::size_t j = 0; j < k; ++j) {
            if (!spansMeet(span, spans[order[j]])) continue;
            candidates.push_back(heights[order[j]] - kBracketGap);
            candidates.push_back(heights[order[j]] + kBracketGap);
        }
        auto allowed = [&](double yb) {
            if (yb > own) return false;
            for (std::size_t j = 0; j < k; ++j) {
                const MarkSpan& placed = spans[order[j]];
                if (!spansMeet(span, placed)) continue;
                const double other = heights[order[j]];
                if (spanHolds(span, placed) ? yb > other - kBracketGap : std::fabs(yb - other) < kBracketGap - 1e-9)
                    return false;
            }
            return true;
        };
        double best = -HUGE_VAL;
        for (double yb : candidates)
            if (yb > best && allowed(yb)) best = yb;
        // Always one candidate is allowed: a gap above the highest neighbour.
        heights[order[k]] = best;
    }

    std::vector<int> dotsAbove(plot.series.size(), 0);  // labels already over a group
    for (std::size_t k = 0; k < spans.size(); ++k) {
        const MarkSpan& span = spans[k];
        const SignifMark& mark = plot.graph.signif[span.mark];
        const std::string& label = mark.label.empty() ? std::string("*") : mark.label;
        const double xa = plot.frame.x(static_cast<double>(span.a));
        const double xb = plot.frame.x(static_cast<double>(span.b));

        if (dots) {
            // Several labels over one group stand one above the other.
            const double y = std::min(top(span.a), top(span.b)) - 9 - kDotsGap * dotsAbove[span.b]++;
            svg.open("text").fixed("x", xb).fixed("y", y).attr("text-anchor", "middle")
                .attr("font-size", "12.5").attr("font-weight", "700").attr("fill", kSignifInk);
            svg.userText("text", label);
            continue;
        }
        const double yb = heights[k];
        svg.open("g").attr("stroke", kSignifInk).attr("stroke-width", "1.1").attr("fill", "none").openEnd();
        svg.open("path").beginAttr("d")
            .raw("M").fixed(xa).raw(" ").fixed(yb + 5)
            .raw(" L").fixed(xa).raw(" ").fixed(yb)
            .raw(" L").fixed(xb).raw(" ").fixed(yb)
            .raw(" L").fixed(xb).raw(" ").fixed(yb + 5)
            .endAttr().close();
        svg.end("g");
        svg.open("text").fixed("x", (xa + xb) / 2).fixed("y", yb - 3).attr("text-anchor", "middle")
            .attr("font-size", "12").attr("font-weight", "700").attr("fill", kSignifInk);
        svg.userText("text", label);
    }
}

}  // namespace quarn::chart
