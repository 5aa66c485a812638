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
    // Dividing by the largest magnitude keeps every term within ±1, so sums over the values stay
    // finite; the scale is above zero here because finite all-zero data never overflow.
    double scale = 0;
    for (double x : v) scale = std::max(scale, std::fabs(x));
    const double n = static_cast<double>(v.size());
    // Only a moment that overflowed is recomputed, and the finite one keeps its plain result.
    // Example: {1e308, 1e308} sums to infinity, but the scaled terms are 1 and 1, so the mean is 2
    // / 2 × 1e308 = 1e308.
    if (!std::isfinite(mean)) {
        double sum = 0;
        for (double x : v) sum += x / scale;
        mean = sum / n * scale;
    }
    // This runs after the mean is settled, because m is taken from that possibly corrected mean.
    if (!std::isfinite(sd)) {
        const double m = mean / scale;
        double ss = 0;
        for (double x : v) ss += (x / scale - m) * (x / scale - m);
        sd = std::sqrt(ss / (n - 1)) * scale;
    }
}

// std::isfinite is overloaded, so this single function gives copy_if one predicate to call.
bool isFinite(double v) { return std::isfinite(v); }

}  // namespace

// Non-finite cells are dropped before counting, so n, the mean and the quantiles all see the same
// values. No finite value yields no statistics at all.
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
    // sd is computed only for two or more values, since the n − 1 divisor would be zero otherwise.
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
    // values is non-empty here, so dereferencing min_element and max_element is well defined.
    s.min = *std::min_element(values.begin(), values.end());
    s.max = *std::max_element(values.begin(), values.end());
    return s;
}

// A null table gives an empty Extraction, with xy false and no series.
Extraction extract(const Table* table) {
    Extraction out;
    if (!table) return out;
    const auto& columns = table->columns;

    // In the column layout, each non-X column becomes one series of its finite values with their
    // group statistics.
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

    // xy is set before the empty check, so a table with an XY layout but no columns still reports
    // xy.
    out.xy = true;
    if (columns.empty()) return out;
    // The first column marked X supplies x; when none is marked, column 0 is used.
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
    // This fallback is reached only when every column is X, so xIndex is 0. Two X columns then
    // plot the second against the first, and a single column gives no series.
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
        // The stable sort keeps rows with equal x in their row order.
        std::stable_sort(s.points.begin(), s.points.end(),
                         [](const Point& a, const Point& b) { return a.x < b.x; });
        out.series.push_back(std::move(s));
    }
    return out;
}

GroupedExtraction extractGrouped(const Table& table) {
    GroupedExtraction out;
    if (!table.grouping) return out;
    const Grouping& grouping = *table.grouping;
    const auto& columns = table.columns;
    // Groups as far as the columns go; columns past the last group are not drawn.
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // first column, count
    std::size_t at = 0;
    // Sizes below 1 count as 1, and the last group is cut to the columns left. Example: 5 columns
    // with sizes {2, 0, 4} give spans (0,2), (2,1) and (3,2).
    for (std::size_t g = 0; g < grouping.groupSizes.size() && at < columns.size(); ++g) {
        const auto size = static_cast<std::size_t>(std::max(1, grouping.groupSizes[g]));
        const std::size_t count = std::min(size, columns.size() - at);
        spans.emplace_back(at, count);
        Series group;
        group.name = g < grouping.groupNames.size() ? grouping.groupNames[g] : std::string();
        out.groups.push_back(std::move(group));
        at += count;
    }
    std::size_t rows = 0;
    // The longest column sets the row count; shorter columns simply lack the later rows.
    for (const auto& column : columns) rows = std::max(rows, column.values.size());
    for (std::size_t r = 0; r < rows; ++r) {
        std::vector<Series> cells(spans.size());
        Series cluster;
        for (std::size_t g = 0; g < spans.size(); ++g) {
            for (std::size_t k = 0; k < spans[g].second; ++k) {
                const auto& values = columns[spans[g].first + k].values;
                if (r < values.size() && std::isfinite(values[r])) cells[g].values.push_back(values[r]);
            }
            cluster.values.insert(cluster.values.end(), cells[g].values.begin(), cells[g].values.end());
        }
        // A row with no finite cell adds nothing. Each kept row adds one cluster and one cell per
        // group, so cells[i × groups + g] belongs to clusters[i].
        if (cluster.values.empty()) continue;
        // The title is looked up by table row, not by the cluster's position among the kept rows.
        cluster.name = r < grouping.rowTitles.size() ? grouping.rowTitles[r] : std::string();
        cluster.stats = groupStats(cluster.values);
        for (std::size_t g = 0; g < spans.size(); ++g) {
            cells[g].name = out.groups[g].name;
            // A group with no finite value in this row still adds its cell, with empty statistics.
            cells[g].stats = groupStats(cells[g].values);
            out.cells.push_back(std::move(cells[g]));
        }
        out.clusters.push_back(std::move(cluster));
    }
    return out;
}

}  // namespace quarn::chart
