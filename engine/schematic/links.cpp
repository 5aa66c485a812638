// Linked arrows: each spans from the edge of its start item to the edge of
// its end item, along the line between their centres.
#include <unordered_map>

#include "schematic/schematic.hpp"

namespace quarn::schematic {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Where the ray from the item's centre along `dir` leaves its scaled box.
// Rotation and mirroring are ignored: the axis-aligned box is close enough
// for an arrow's end and keeps arrows steady while an item turns.
Point edgePoint(const Item& item, Point dir) {
    const Box b = boxOf(item);
    const double s = std::isfinite(item.scale) ? item.scale : 1;
    const double hx = b.w / 2 * s, hy = b.h / 2 * s;
    const double tx = std::fabs(dir.x) > 1e-6 ? hx / std::fabs(dir.x) : 1e9;
    const double ty = std::fabs(dir.y) > 1e-6 ? hy / std::fabs(dir.y) : 1e9;
    double t = std::min(tx, ty);
    if (!std::isfinite(t) || t <= 0) t = std::max(hx, hy);
    return {item.x + dir.x * t, item.y + dir.y * t};
}

}  // namespace

void syncLinks(Schematic& doc) {
    std::unordered_map<std::string_view, std::size_t> byId;
    byId.reserve(doc.items.size());
    for (std::size_t i = 0; i < doc.items.size(); ++i) byId.emplace(doc.items[i].id, i);
    for (Item& arrow : doc.items) {
        if (!arrow.link || arrow.link->a.empty() || arrow.link->b.empty() || !isLinkArrow(arrow.type)) continue;
        const auto a = byId.find(arrow.link->a), b = byId.find(arrow.link->b);
        if (a == byId.end() || b == byId.end() || a->second == b->second) continue;
        const Item& A = doc.items[a->second];
        const Item& B = doc.items[b->second];
        const double dx = B.x - A.x, dy = B.y - A.y;
        double dist = std::hypot(dx, dy);
        if (!(dist > 0)) dist = 1;
        const Point dir{dx / dist, dy / dist};
        const Point p1 = edgePoint(A, dir);
        const Point p2 = edgePoint(B, {-dir.x, -dir.y});
        arrow.x = roundTo((p1.x + p2.x) / 2, 10);
        arrow.y = roundTo((p1.y + p2.y) / 2, 10);
        arrow.rot = roundTo(std::atan2(p2.y - p1.y, p2.x - p1.x) * 180 / kPi, 10);
        arrow.len = roundTo(std::max(18.0, std::hypot(p2.x - p1.x, p2.y - p1.y)), 10);
        arrow.scale = 1;
        arrow.flip = false;
        arrow.changed |= kChangedX | kChangedY | kChangedRot | kChangedLen | kChangedScale | kChangedFlip;
    }
}

}  // namespace quarn::schematic
