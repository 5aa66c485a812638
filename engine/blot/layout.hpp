// Where everything of a blot figure goes: canvas, label column, strip, the
// header block, the lane band and the rows.
#pragma once

#include <cstddef>

#include "blot/blot.hpp"

namespace quarn::blot {

constexpr double kPad = 26;          // outer margin
constexpr double kRowGap = 9;        // between rows
constexpr double kLaneBand = 42;     // room for the slanted lane names
constexpr double kHeaderBlock = 30;  // time and cell line over a rule
constexpr double kNoteBlock = 20;    // the top-left note
constexpr double kMinHeight = 150;
constexpr double kMinStripWidth = 120;

constexpr double kDefaultWidth = 760;
constexpr double kDefaultLabelWidth = 94;
constexpr double kDefaultRowHeight = 46;
// No figure is this large; the ceiling keeps every sum of sizes a finite number.
constexpr double kMaxSize = 1e6;

// Font sizes of the figure's texts, in pixels: what is drawn is what is measured.
constexpr double kLabelFont = 12;   // antibody names
constexpr double kLaneFont = 11.5;  // slanted lane names
constexpr double kEdge = 4;         // least room between any text and the canvas edge
// Rows that follow their strip stay within the heights a row may be given.
constexpr double kMinRowHeight = 16;
constexpr double kMaxRowHeight = 160;

struct Layout {
    double width = kDefaultWidth;  // canvas W
    double height = kMinHeight;    // canvas H
    double stripLeft = 0;          // bx: left edge of the strips (and of the lane slots)
    double stripWidth = 0;         // bw
    bool header = false;           // time or cell line shown
    bool note = false;             // top-left note shown
    double laneBand = 0;           // room for the slanted lane names (0 without lanes)
    // Antibody and lane names wider than these (pixels) are cut to them, so
    // that the strip keeps most of the canvas.
    double labelLimit = 0, laneLimit = 0;
};

// A stored size, or its default when it is absent (0, negative or no
// number); at most kMaxSize.
double sizeOr(double stored, double fallback);
// The row's height: its own, or for a strip without one, the height that
// keeps the strip's proportions at the layout's strip width, or 46.
double rowHeight(const Row& row, const Layout& layout);

Layout computeLayout(const Blot& blot);

// The strip is divided into `count` equal slots, one per lane (or per drawn
// band); slot i spans [left, right] with its centre between.
struct Slot {
    double left, centre, right;
};
Slot laneSlot(const Layout& layout, std::size_t i, std::size_t count);

}  // namespace quarn::blot
