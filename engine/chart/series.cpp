// Series of a table and the statistics of a group.
#include <algorithm>
#include <cmath>

#include "chart/chart.hpp"
#include "stats/stats.hpp"

namespace quarn::chart {
namespace {

// Mean and standard deviation scaled by the largest magnitude: used only when
// the plain sums overflow (values near ±1e300), so ordinary data keep the
// exact arithmetic of the plain formulas.
void scaledMoments(const std::vector<double>& v, double& mean, double& sd) {
    double scale = 0;
    for (double x : v) scale = std::max(scale, std::fabs(x));
    const double n = static_cast<double>(v.size());
    if (!std::isfinite(mean)) {
        double sum = 0;
        for (double x : v) sum += x / scale;
        mean = sum / n * scale;
    }
    if (!std::isfinite(sd)) {
        const double m = mean / scale;
        double ss = 0;
        for (double x : v) ss += (x / scale - m) * (x / scale - m);
        sd = std::sqrt(ss / (n - 1)) * scale;
    }
}

bool isFinite(double v) { return std::isfinite(v); }

}  // namespace

std::optional<GroupStats> groupStats(const std::vector<double>& cells) {
    std::vector<double> values;
    values.reserve(cells.size());
    std::copy_if(cells.begin(), cells.end(), std::back_inserter(values), isFinite);
    if (values.empty()) return std::nullopt;

    GroupStats s;
    s.n = static_cast<int>(values.size());
    const double n = static_cast<double>(values.size());
    double sum = 0;
    for (double v : values) sum += v;
    s.mean = sum / n;
    if (values.size() > 1) {
        double ss = 0;
        for (double v : values) ss += (v - s.mean) * (v - s.mean);
        s.sd = std::sqrt(ss / (n - 1));
    }
    if (!std::isfinite(s.mean) || !std::isfinite(s.sd)) scaledMoments(values, s.mean, s.sd);
    s.sem = s.sd / std::sqrt(n);
    s.median = stats::quantile(values, 0.5);
    s.q1 = stats::quantile(values, 0.25);
    s.q3 = stats::quantile(values, 0.75);
    s.min = *std::min_element(values.begin(), values.end());
    s.max = *std::max_element(values.begin(), values.end());
    return s;
}

Extraction extract(const Table* table) {
    Extraction out;
    if (!table) return out;
    const auto& columns = table->columns;

    if (!table->xyLayout) {
        for (const auto& column : columns) {
            if (column.isX) continue;
            Series s;
            s.name = column.name;
            s.values.reserve(column.values.size());
            std::copy_if(column.values.begin(), column.values.end(), std::back_inserter(s.values), isFinite);
            s.stats = groupStats(s.values);
            out.series.push_back(std::move(s));
        }
        return out;
    }

    out.xy = true;
    if (columns.empty()) return out;
    std::size_t xIndex = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].isX) {
            xIndex = i;
            break;
        }
    }
    const Column& xColumn = columns[xIndex];
    out.xName = xColumn.name;

    std::vector<const Column*> yColumns;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (i != xIndex && !columns[i].isX) yColumns.push_back(&columns[i]);
    if (yColumns.empty())
        for (std::size_t i = 1; i < columns.size(); ++i) yColumns.push_back(&columns[i]);

    const auto& xs = xColumn.values;
    for (const Column* column : yColumns) {
        Series s;
        s.name = column->name;
        const auto& ys = column->values;
        // Rows past the end of a shorter column read as empty.
        const std::size_t rows = std::min(xs.size(), ys.size());
        s.points.reserve(rows);
        for (std::size_t r = 0; r < rows; ++r)
            if (std::isfinite(xs[r]) && std::isfinite(ys[r])) s.points.push_back({xs[r], ys[r]});
        std::stable_sort(s.points.begin(), s.points.end(),
                         [](const Point& a, const Point& b) { return a.x < b.x; });
        out.series.push_back(std::move(s));
    }
    return out;
}

}  // namespace quarn::chart
