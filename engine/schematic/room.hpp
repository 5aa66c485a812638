// What the layout and the placement of new items keep clear of, and the
// search for the free place nearest to a wished one.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "schematic/schematic.hpp"

namespace quarn::schematic {

// Room kept between a placed item and the canvas edge, and beside the item
// added before.
constexpr double kEdgeRoom = 8;
constexpr double kBeside = 16;
constexpr double kSearchStep = 8;
// Half the width of a linked arrow's line and head, kept clear of items.
constexpr double kLineRoom = 6;

struct Obstacles {
    std::vector<Rect> rects;                   // items' footprints
    std::vector<std::pair<Point, Point>> lines;   // linked arrows
    void add(const Item& it);
    bool blocks(const Rect& r, double gap) const;
};

// The centre nearest to `want` where `room` (relative to the centre) lies
// inside `area` and clear of the obstacles by `gap`, on a grid of `step`;
// nullopt when there is none.
std::optional<Point> nearestFree(const Rect& room, Point want, const Rect& area, const Obstacles& obstacles,
                                 double gap, double step);

}  // namespace quarn::schematic
