// Automatic layout: the items joined by links are laid out in columns from
// left to right by the longest path that reaches them; the others stay put.
#include <algorithm>
#include <unordered_map>

#include "schematic/schematic.hpp"

namespace quarn::schematic {
namespace {

constexpr double kGapX = 96, kGapY = 34, kMargin = 72, kExtraHeight = 56, kMaxCanvas = 3000;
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

    const auto heightOf = [](const Item& it) { return boxOf(it).h * it.scale + kExtraHeight; };
    double total = 2 * kMargin + kGapX * static_cast<double>(columns.size() - 1);
    double tallest = 0;
    for (Column& col : columns) {
        for (const Item* it : col.items) {
            col.width = std::max(col.width, boxOf(*it).w * it->scale);
            col.height += heightOf(*it);
        }
        col.height += kGapY * static_cast<double>(col.items.size() - 1);
        total += col.width;
        tallest = std::max(tallest, col.height);
    }
    if (total > doc.width) {
        doc.width = std::min(kMaxCanvas, std::ceil(total));
        doc.sizeChanged = true;
    }
    if (tallest + 80 > doc.height) {
        doc.height = std::min(kMaxCanvas, std::ceil(tallest + 100));
        doc.sizeChanged = true;
    }

    double left = kMargin;
    for (const Column& col : columns) {
        double top = doc.height / 2 - col.height / 2;
        for (Item* it : col.items) {
            const double h = heightOf(*it);
            it->x = roundTo(left + col.width / 2, 1);
            it->y = roundTo(top + h / 2, 1);
            it->changed |= kChangedX | kChangedY;
            top += h + kGapY;
        }
        left += col.width + kGapX;
    }
    syncLinks(doc);
    return true;
}

}  // namespace quarn::schematic
