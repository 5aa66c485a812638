#include "blot/layout.hpp"

#include <algorithm>
#include <cmath>

#include "common/text_width.hpp"

namespace quarn::blot {

double sizeOr(double stored, double fallback) {
    return std::isfinite(stored) && stored > 0 ? std::min(stored, kMaxSize) : fallback;
}

double rowHeight(const Row& row, const Layout& layout) {
    if (std::isfinite(row.height) && row.height > 0) return std::min(row.height, kMaxSize);
    if (!row.image.empty() && std::isfinite(row.aspect) && row.aspect > 0)
        return std::clamp(layout.stripWidth / row.aspect, kMinRowHeight, kMaxRowHeight);
    return kDefaultRowHeight;
}

Layout computeLayout(const Blot& blot) {
    Layout l;
    l.width = sizeOr(blot.width, kDefaultWidth);
    // The label column grows to the widest antibody name, which ends 10 px
    // before the strip.
    double label = 0;
    for (const Row& row : blot.rows) label = std::max(label, renderedWidth(row.antibody, kLabelFont));
    l.labelLimit = std::max(60.0, 0.4 * l.width - 10 - kEdge);
    l.stripLeft = std::max(kPad + sizeOr(blot.labelW, kDefaultLabelWidth), std::min(label, l.labelLimit) + 10 + kEdge);
    l.stripWidth = std::max(kMinStripWidth, l.width - l.stripLeft - kPad);
    l.header = !blot.meta.time.empty() || !blot.meta.cellLine.empty();
    l.note = !blot.meta.leftTop.empty();

    if (!blot.lanes.empty()) {
        // Lane names rise at 45° from their slot's centre: the band grows to
        // the longest, and the strip narrows where the last would pass the edge.
        double lane = 0;
        for (const auto& name : blot.lanes) lane = std::max(lane, renderedWidth(name, kLaneFont));
        l.laneLimit = std::max(60.0, 0.2 * l.width / std::sqrt(0.5));
        lane = std::min(lane, l.laneLimit);
        const double rise = std::sqrt(0.5) * (lane + kLaneFont);
        l.laneBand = std::max(kLaneBand, std::min(rise + 4, kMaxSize));
        const double n = static_cast<double>(blot.lanes.size());
        const double room = (l.width - kEdge - rise - l.stripLeft) * n / (n - 0.5);
        if (room < l.stripWidth) l.stripWidth = std::max(kMinStripWidth, room);
    }

    double content = kPad + (l.header ? kHeaderBlock : 0) + (l.note ? kNoteBlock : 0) + l.laneBand;
    for (const Row& row : blot.rows) content += rowHeight(row, l) + kRowGap;
    // The last row has no gap below it; with no rows the term still goes.
    l.height = std::max(kMinHeight, content + kPad - kRowGap);
    return l;
}

Slot laneSlot(const Layout& layout, std::size_t i, std::size_t count) {
    const double bx = layout.stripLeft, bw = layout.stripWidth;
    const double n = static_cast<double>(count);
    const double k = static_cast<double>(i);
    // Written as bx + bw × (i + 0.5) / n, the order the figure's numbers were fixed in.
    return {bx + bw * k / n, bx + bw * (k + 0.5) / n, bx + bw * (k + 1) / n};
}

}  // namespace quarn::blot
