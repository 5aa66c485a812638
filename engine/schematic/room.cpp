// The room items take on the canvas (drawing, caption, text), and the search
// for a free place that new items and the automatic layout share.
#include <algorithm>

#include "common/text_width.hpp"
#include "schematic/catalogue/registry.hpp"
#include "schematic/room.hpp"

namespace quarn::schematic {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kCaptionSize = 11.5;
constexpr double kCaptionBelow = 15;
// Glyphs rise about this far above the baseline and fall below it, in ems.
constexpr double kAscent = 0.88, kDescent = 0.24;
// Rings the search for a free place looks through at most.
constexpr double kMaxRings = 128;
constexpr double kMaxSpan = 1e6;

double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// The placement transform of an item applied to a point of its drawing.
Point place(const Item& it, double lx, double ly) {
    const double s = finiteOr(it.scale, 1);
    const double sx = it.flip ? -s : s;
    const double r = finiteOr(it.rot, 0) * kPi / 180;
    const double x = lx * sx, y = ly * s;
    const double c = std::cos(r), sn = std::sin(r);
    return {finiteOr(it.x, 0) + x * c - y * sn, finiteOr(it.y, 0) + x * sn + y * c};
}

// The canvas bounds of a rectangle of the item's drawing.
Rect placedRect(const Item& it, double l, double t, double r, double b) {
    const Point corners[] = {place(it, l, t), place(it, r, t), place(it, l, b), place(it, r, b)};
    Rect out{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Point& p : corners) {
        out.left = std::min(out.left, p.x);
        out.right = std::max(out.right, p.x);
        out.top = std::min(out.top, p.y);
        out.bottom = std::max(out.bottom, p.y);
    }
    return out;
}

Rect unite(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// A text item's lines as drawn, measured by their rendered width.
Rect textRect(const Item& it) {
    const Box box = boxOf(it);
    const double size = finiteOr(it.fontSize, 17);
    const std::string_view text = it.text ? std::string_view(*it.text) : kTextPlaceholder;
    double widest = 0;
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        widest = std::max(widest, renderedWidth(line, size, it.bold ? FontWeight::bold : FontWeight::regular));
        at = end + 1;
    }
    const double w = std::max(box.w, widest + 4);
    return placedRect(it, -w / 2, -box.h / 2, w / 2, box.h / 2);
}

}  // namespace

Rect drawingRect(const Item& item) {
    if (item.type == "text") return textRect(item);
    const Box b = boxOf(item);
    return placedRect(item, -b.w / 2, -b.h / 2, b.w / 2, b.h / 2);
}

std::optional<Rect> captionRect(const Item& item) {
    if (hasNoLabel(item.type) || !item.label || item.label->empty()) return std::nullopt;
    const Component* comp = findComponent(item.type);
    if (!comp) return std::nullopt;
    const double size = finiteOr(item.labelSize, kCaptionSize);
    const double w = renderedWidth(*item.label, size);
    const double base = comp->h / 2 + kCaptionBelow;
    return placedRect(item, -w / 2, base - kAscent * size, w / 2, base + kDescent * size);
}

Rect footprint(const Item& item) {
    const Rect drawing = drawingRect(item);
    const std::optional<Rect> caption = captionRect(item);
    return caption ? unite(drawing, *caption) : drawing;
}

bool overlaps(const Rect& a, const Rect& b, double gap) {
    return a.left < b.right + gap && b.left < a.right + gap && a.top < b.bottom + gap && b.top < a.bottom + gap;
}

bool crosses(Point p, Point q, const Rect& r) {
    // Clip the segment to the rectangle (Liang–Barsky); it crosses when
    // something is left.
    double t0 = 0, t1 = 1;
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double ps[] = {-dx, dx, -dy, dy};
    const double qs[] = {p.x - r.left, r.right - p.x, p.y - r.top, r.bottom - p.y};
    for (int i = 0; i < 4; ++i) {
        if (ps[i] == 0) {
            if (qs[i] < 0) return false;
            continue;
        }
        const double t = qs[i] / ps[i];
        if (ps[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

std::pair<Point, Point> arrowEnds(const Item& item) {
    if (item.type == "arrowblock") return {place(item, -46, 0), place(item, 46, 0)};
    if (item.type == "arrowcurve") return {place(item, -46, 18), place(item, 46, 2)};
    const double h = std::max(16.0, finiteOr(item.len, 96) / 2);
    return {place(item, -h, 0), place(item, h, 0)};
}

bool Obstacles::blocks(const Rect& r, double gap) const {
    for (const Rect& o : rects) {
        if (overlaps(r, o, gap)) return true;
    }
    const Rect wide{r.left - gap - kLineRoom, r.top - gap - kLineRoom, r.right + gap + kLineRoom, r.bottom + gap + kLineRoom};
    for (const auto& [p, q] : lines) {
        if (crosses(p, q, wide)) return true;
    }
    return false;
}

void Obstacles::add(const Item& it) {
    if (it.link && isLinkArrow(it.type)) {
        const auto ends = arrowEnds(it);
        lines.push_back(ends);
    } else {
        // The drawing and its caption apart: the caption of a wide item
        // leaves room on both sides of it.
        rects.push_back(drawingRect(it));
        if (const std::optional<Rect> cap = captionRect(it)) rects.push_back(*cap);
    }
}

std::optional<Point> nearestFree(const Rect& room, Point want, const Rect& area, const Obstacles& obstacles,
                                 double gap, double step) {
    if (!(step > 0)) return std::nullopt;
    // `room` is the area taken relative to the item's centre; the centre may
    // go where the whole room stays inside `area`.
    const double minX = area.left - room.left, maxX = area.right - room.right;
    const double minY = area.top - room.top, maxY = area.bottom - room.bottom;
    if (minX > maxX || minY > maxY) return std::nullopt;
    const Point start{std::clamp(want.x, minX, maxX), std::clamp(want.y, minY, maxY)};
    const auto freeAt = [&](double x, double y) {
        return !obstacles.blocks({x + room.left, y + room.top, x + room.right, y + room.bottom}, gap);
    };
    // Rings of growing distance around the wished place (held inside the
    // area); the best spot of a ring is kept until no later ring can come
    // closer. A huge area is searched on a coarser grid, so that the search
    // ends after a bounded number of rings.
    const double span = std::max(maxX - minX, maxY - minY);
    // No canvas is that large; odd documents are not searched.
    if (!(span < kMaxSpan)) return std::nullopt;
    step = std::max(step, span / kMaxRings);
    std::optional<Point> best;
    double bestDist = 0;
    const auto consider = [&](double x, double y) {
        if (x < minX || x > maxX || y < minY || y > maxY) return;
        const double d = std::hypot(x - start.x, y - start.y);
        if (best && d >= bestDist) return;
        if (!freeAt(x, y)) return;
        best = Point{x, y};
        bestDist = d;
    };
    consider(start.x, start.y);
    for (double r = step; r <= span + step; r += step) {
        if (best && r - step > bestDist) break;
        for (double k = -r; k <= r; k += step) {
            consider(start.x + k, start.y - r);
            consider(start.x + k, start.y + r);
            if (k > -r && k < r) {
                consider(start.x - r, start.y + k);
                consider(start.x + r, start.y + k);
            }
        }
    }
    return best;
}

std::optional<Point> placeBeside(const Schematic& doc, std::string_view itemId, std::string_view afterId, Rect visible) {
    const Item* item = nullptr;
    const Item* after = nullptr;
    for (const Item& it : doc.items) {
        if (it.id == itemId) item = &it;
        else if (!afterId.empty() && it.id == afterId) after = &it;
    }
    if (!item) return std::nullopt;
    const double W = finiteOr(doc.width, 960) > 0 ? finiteOr(doc.width, 960) : 960;
    const double H = finiteOr(doc.height, 620) > 0 ? finiteOr(doc.height, 620) : 620;
    const Rect canvas{kEdgeRoom, kEdgeRoom, W - kEdgeRoom, H - kEdgeRoom};
    Rect area = canvas;
    if (std::isfinite(visible.left) && std::isfinite(visible.top) && std::isfinite(visible.right) &&
        std::isfinite(visible.bottom)) {
        const Rect seen{std::max(canvas.left, visible.left + kEdgeRoom), std::max(canvas.top, visible.top + kEdgeRoom),
                        std::min(canvas.right, visible.right - kEdgeRoom), std::min(canvas.bottom, visible.bottom - kEdgeRoom)};
        if (seen.width() > 0 && seen.height() > 0) area = seen;
    }
    const Rect fp = footprint(*item);
    const double cx = finiteOr(item->x, 0), cy = finiteOr(item->y, 0);
    const Rect room{fp.left - cx, fp.top - cy, fp.right - cx, fp.bottom - cy};
    // Too big for what can be seen: the canvas is all there is.
    if (room.width() > area.width() || room.height() > area.height()) area = canvas;

    Obstacles obstacles;
    for (const Item& it : doc.items) {
        if (&it != item) obstacles.add(it);
    }
    Point want{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    std::optional<Rect> anchor;
    if (after) {
        const Rect a = footprint(*after);
        if (overlaps(a, area)) anchor = a;
    }
    if (anchor) {
        const double ay = (anchor->top + anchor->bottom) / 2;
        want = {anchor->right + kBeside - room.left, ay};
        // Past the right edge of what can be seen: the next row, from the left.
        if (want.x + room.right > area.right) {
            want = {area.left - room.left, anchor->bottom + kBeside - room.top};
            // Past the bottom too: back to the top left.
            if (want.y + room.bottom > area.bottom) want = {area.left - room.left, area.top - room.top};
        }
    }
    if (const std::optional<Point> spot = nearestFree(room, want, area, obstacles, kBeside / 2, kSearchStep)) {
        return Point{std::round(spot->x), std::round(spot->y)};
    }
    // Crowded: the wished place, inside what can be seen.
    double x = std::clamp(want.x, area.left - room.left, std::max(area.left - room.left, area.right - room.right));
    double y = std::clamp(want.y, area.top - room.top, std::max(area.top - room.top, area.bottom - room.bottom));
    // An item whose size is no number: the middle of what can be seen.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        x = (area.left + area.right) / 2;
        y = (area.top + area.bottom) / 2;
    }
    if (!std::isfinite(x) || !std::isfinite(y)) x = y = 0;
    return Point{std::round(x), std::round(y)};
}

}  // namespace quarn::schematic
