#include "blot/layout.hpp"

#include <algorithm>
#include <cmath>

namespace quarn::blot {

double sizeOr(double stored, double fallback) {
    return std::isfinite(stored) && stored > 0 ? std::min(stored, kMaxSize) : fallback;
}

double rowHeight(const Row& row) { return sizeOr(row.height, kDefaultRowHeight); }

Layout computeLayout(const Blot& blot) {
    Layout l;
    l.width = sizeOr(blot.width, kDefaultWidth);
    l.stripLeft = kPad + sizeOr(blot.labelW, kDefaultLabelWidth);
    l.stripWidth = std::max(kMinStripWidth, l.width - l.stripLeft - kPad);
    l.header = !blot.meta.time.empty() || !blot.meta.cellLine.empty();
    l.note = !blot.meta.leftTop.empty();

    double content = kPad + (l.header ? kHeaderBlock : 0) + (l.note ? kNoteBlock : 0) +
                     (blot.lanes.empty() ? 0 : kLaneBand);
    for (const Row& row : blot.rows) content += rowHeight(row) + kRowGap;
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
