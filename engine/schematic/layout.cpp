// Automatic layout: the items joined by links are laid out in columns from
// left to right by the longest path that reaches them; the others stay put
// unless the layout covers them, and then move to the nearest free place.
#include <algorithm>
#include <unordered_map>

#include "schematic/room.hpp"
#include "schematic/schematic.hpp"

namespace quarn::schematic {
namespace {

constexpr double kGapX = 96, kGapY = 34, kMargin = 72, kExtraHeight = 56, kMaxCanvas = 3000;
// Between bands of columns when a chain is wider than the largest canvas.
constexpr double kBandGap = 60;
// Bounds the work on a cycle entered from the forced start, whose layers
// would otherwise rise for ever.
constexpr int kMaxSteps = 5000;

struct Node {
    std::vector<std::size_t> out;   // successors, in link order
    long inDegree = 0;
    long layer = -1;                // -1: no layer yet
    std::size_t firstLayered = 0;   // when it first received a layer
};

}  // namespace

bool autoLayout(Schematic& doc, double nowMs) {
    normalize(doc, nowMs);

    std::unordered_map<std::string_view, std::size_t> itemById;
    for (std::size_t i = 0; i < doc.items.size(); ++i) itemById.emplace(doc.items[i].id, i);

    std::vector<Node> nodes;
    std::vector<std::string_view> nodeIds;
    std::unordered_map<std::string_view, std::size_t> nodeById;
    const auto nodeOf = [&](std::string_view id) {
        const auto [it, fresh] = nodeById.emplace(id, nodes.size());
        if (fresh) {
            nodes.emplace_back();
            nodeIds.push_back(id);
        }
        return it->second;
    };
    bool anyLink = false;
    for (const Item& it : doc.items) {
        if (!it.link || it.link->a.empty() || it.link->b.empty() || !isLinkArrow(it.type)) continue;
        anyLink = true;
        const std::size_t a = nodeOf(it.link->a);
        const std::size_t b = nodeOf(it.link->b);
        if (itemById.count(it.link->a) && itemById.count(it.link->b)) {
            nodes[a].out.push_back(b);
            ++nodes[b].inDegree;
        }
    }
    if (!anyLink) return false;

    std::size_t layeredCount = 0;
    const auto giveLayer = [&](Node& n, long layer) {
        if (n.layer < 0) n.firstLayered = layeredCount++;
        n.layer = layer;
    };
    std::vector<std::size_t> queue;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].inDegree == 0) {
            giveLayer(nodes[i], 0);
            queue.push_back(i);
        }
    }
    if (queue.empty()) {   // a closed loop: its first node starts it
        giveLayer(nodes[0], 0);
        queue.push_back(0);
    }
    std::vector<long> remaining(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) remaining[i] = nodes[i].inDegree;
    for (std::size_t head = 0; head < queue.size() && head < static_cast<std::size_t>(kMaxSteps); ++head) {
        const std::size_t u = queue[head];
        for (const std::size_t v : nodes[u].out) {
            if (nodes[v].layer < nodes[u].layer + 1) giveLayer(nodes[v], nodes[u].layer + 1);
            if (--remaining[v] <= 0) queue.push_back(v);
        }
    }
    for (Node& n : nodes) {
        if (n.layer < 0) giveLayer(n, 0);
    }

    // Columns of existing items, by layer, each in first-layered order.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (itemById.count(nodeIds[i])) order.push_back(i);
    }
    if (order.empty()) return false;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (nodes[a].layer != nodes[b].layer) return nodes[a].layer < nodes[b].layer;
        return nodes[a].firstLayered < nodes[b].firstLayered;
    });
    struct Column {
        std::vector<Item*> items;
        double width = 0;
        double height = 0;
    };
    std::vector<Column> columns;
    long lastLayer = -1;
    for (const std::size_t n : order) {
        if (columns.empty() || nodes[n].layer != lastLayer) columns.emplace_back();
        lastLayer = nodes[n].layer;
        columns.back().items.push_back(&doc.items[itemById[nodeIds[n]]]);
    }

    // Each item's slot: its box with room for a caption, or its whole
    // footprint (a long caption, a turned drawing) when that is larger.
    struct Slot {
        Rect room;   // the footprint relative to the centre
        double w;
        double h;
    };
    std::unordered_map<const Item*, Slot> slots;
    for (const Column& col : columns) {
        for (const Item* it : col.items) {
            const Rect fp = footprint(*it);
            const Rect room{fp.left - it->x, fp.top - it->y, fp.right - it->x, fp.bottom - it->y};
            const double w = std::max(boxOf(*it).w * it->scale, room.width());
            const double h = std::max(boxOf(*it).h * it->scale + kExtraHeight, room.height() + 2 * kEdgeRoom);
            slots.emplace(it, Slot{room, w, h});
        }
    }
    // A column taller than the largest canvas goes on in the next column.
    const double tallestAllowed = kMaxCanvas - 100;
    std::vector<Column> fitted;
    for (Column& col : columns) {
        fitted.emplace_back();
        for (Item* it : col.items) {
            const Slot& s = slots.at(it);
            Column* cur = &fitted.back();
            if (!cur->items.empty() && cur->height + kGapY + s.h > tallestAllowed) {
                fitted.emplace_back();
                cur = &fitted.back();
            }
            if (!cur->items.empty()) cur->height += kGapY;
            cur->items.push_back(it);
            cur->height += s.h;
            cur->width = std::max(cur->width, s.w);
        }
    }
    columns = std::move(fitted);

    // Columns left to right in bands no wider than the largest canvas; a
    // chain too long for one band goes on in the band below.
    struct Band {
        std::size_t first = 0, end = 0;
        double width = 2 * kMargin;
        double height = 0;
    };
    std::vector<Band> bands(1);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        Band* b = &bands.back();
        const double add = columns[c].width + (c > b->first ? kGapX : 0);
        if (c > b->first && b->width + add > kMaxCanvas) {
            bands.push_back(Band{c, c});
            b = &bands.back();
            b->width += columns[c].width;
        } else {
            b->width += add;
        }
        b->end = c + 1;
        b->height = std::max(b->height, columns[c].height);
    }
    double widest = 0, stacked = kBandGap * static_cast<double>(bands.size() - 1);
    for (const Band& b : bands) {
        widest = std::max(widest, b.width);
        stacked += b.height;
    }
    if (widest > doc.width) {
        doc.width = std::min(kMaxCanvas, std::ceil(widest));
        doc.sizeChanged = true;
    }
    if (stacked + 80 > doc.height) {
        doc.height = std::min(kMaxCanvas, std::ceil(stacked + 100));
        doc.sizeChanged = true;
    }

    double bandTop = doc.height / 2 - stacked / 2;
    for (const Band& band : bands) {
        double left = kMargin;
        for (std::size_t c = band.first; c < band.end; ++c) {
            const Column& col = columns[c];
            double top = bands.size() == 1 ? doc.height / 2 - col.height / 2 : bandTop + (band.height - col.height) / 2;
            for (Item* it : col.items) {
                const Slot& s = slots.at(it);
                double x = left + col.width / 2, y = top + s.h / 2;
                // The footprint stays within the slot even where the caption
                // makes it lopsided.
                x = std::clamp(x, left - s.room.left, std::max(left - s.room.left, left + col.width - s.room.right));
                y = std::clamp(y, top - s.room.top, std::max(top - s.room.top, top + s.h - s.room.bottom));
                it->x = roundTo(x, 1);
                it->y = roundTo(y, 1);
                it->changed |= kChangedX | kChangedY;
                top += s.h + kGapY;
            }
            left += col.width + kGapX;
        }
        bandTop += band.height + kBandGap;
    }
    syncLinks(doc);

    // The other items keep their places where they are clear of the laid
    // out ones and inside the canvas; the rest move to the nearest free place.
    Obstacles taken;
    for (const auto& [it, slot] : slots) taken.add(*it);
    for (const Item& it : doc.items) {
        if (it.link && isLinkArrow(it.type)) taken.add(it);
    }
    for (Item& it : doc.items) {
        if (slots.count(&it) || (it.link && isLinkArrow(it.type))) continue;
        const Rect fp = footprint(it);
        const Rect inside{0, 0, doc.width, doc.height};
        const std::optional<Rect> caption = captionRect(it);
        if (fp.left >= inside.left && fp.top >= inside.top && fp.right <= inside.right && fp.bottom <= inside.bottom &&
            !taken.blocks(drawingRect(it), 0) && !(caption && taken.blocks(*caption, 0))) {
            taken.add(it);
            continue;
        }
        const Rect room{fp.left - it.x, fp.top - it.y, fp.right - it.x, fp.bottom - it.y};
        std::optional<Point> spot;
        for (int tries = 0; tries < 4; ++tries) {
            const Rect area{kEdgeRoom, kEdgeRoom, doc.width - kEdgeRoom, doc.height - kEdgeRoom};
            spot = nearestFree(room, {it.x, it.y}, area, taken, kEdgeRoom, kSearchStep);
            if (spot || !(doc.height < kMaxCanvas)) break;
            // No room left: the canvas grows downwards by the item's height.
            const double grown = std::min(kMaxCanvas, std::ceil(doc.height + room.height() + 2 * kEdgeRoom));
            if (!(grown > doc.height)) break;
            doc.height = grown;
            doc.sizeChanged = true;
        }
        if (!spot) {
            spot = Point{std::clamp(it.x, -room.left, std::max(-room.left, doc.width - room.right)),
                         std::clamp(it.y, -room.top, std::max(-room.top, doc.height - room.bottom))};
        }
        it.x = roundTo(spot->x, 1);
        it.y = roundTo(spot->y, 1);
        it.changed |= kChangedX | kChangedY;
        taken.add(it);
    }
    syncLinks(doc);
    return true;
}

}  // namespace quarn::schematic
