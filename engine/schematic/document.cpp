// The schematic document: identifiers, new documents and items, repair, and
// the box every item occupies.
#include <algorithm>
#include <unordered_set>

#include "schematic/catalogue/registry.hpp"
#include "schematic/schematic.hpp"

namespace quarn::schematic {
namespace {

constexpr double kDefaultWidth = 960;
constexpr double kDefaultHeight = 620;

// Module-wide, as the identifiers of one page load must differ.
unsigned long long sequence = 0;

void base36(std::string& out, unsigned long long v) {
    char digits[16];
    int n = 0;
    do {
        const int d = static_cast<int>(v % 36);
        digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
        v /= 36;
    } while (v > 0);
    while (n > 0) out += digits[--n];
}

bool missing(double v) { return !std::isfinite(v); }

// Number of lines and the longest line in UTF-16 code units.
void measureLines(std::string_view text, double& lines, double& longest) {
    lines = 1;
    longest = 0;
    double current = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            longest = std::max(longest, current);
            current = 0;
            ++lines;
        } else if ((byte & 0xC0) != 0x80) {
            current += byte >= 0xF0 ? 2 : 1;   // outside the BMP: a surrogate pair
        }
    }
    longest = std::max(longest, current);
}

}  // namespace

std::string uid(double nowMs) {
    std::string id = "sc";
    const double t = std::isfinite(nowMs) && nowMs > 0 ? std::floor(nowMs) : 0;
    base36(id, static_cast<unsigned long long>(std::min(t, 9.0e15)));
    base36(id, ++sequence);
    return id;
}

bool isLinkArrow(std::string_view type) {
    return type == "arrow" || type == "arrowdash" || type == "arrowact" || type == "inhib";
}

bool hasNoLabel(std::string_view type) {
    return type == "text" || type == "badge" || type == "divider" || type == "scalebar";
}

Schematic newDoc(const std::optional<std::string>& name, double width, double height, double nowMs) {
    Schematic doc;
    doc.id = uid(nowMs);
    doc.name = name && !name->empty() ? *name : "示意图";
    doc.width = std::isfinite(width) && width > 0 ? width : kDefaultWidth;
    doc.height = std::isfinite(height) && height > 0 ? height : kDefaultHeight;
    return doc;
}

void normalize(Schematic& doc, double nowMs) {
    // A size that is absent, 0, negative or not a number falls back to the
    // default: nothing could be drawn on it.
    if (missing(doc.width) || doc.width <= 0) {
        doc.width = kDefaultWidth;
        doc.sizeChanged = true;
    }
    if (missing(doc.height) || doc.height <= 0) {
        doc.height = kDefaultHeight;
        doc.sizeChanged = true;
    }
    std::unordered_set<std::string> seen;
    seen.reserve(doc.items.size());
    for (Item& it : doc.items) {
        // A repeated id would make selection and links ambiguous: the later
        // item gets a fresh one, the first keeps it (links keep their meaning).
        if (it.id.empty() || !seen.insert(it.id).second) {
            it.id = uid(nowMs);
            seen.insert(it.id);
            it.changed |= kChangedId;
        }
        if (missing(it.x)) {
            it.x = doc.width / 2;
            it.changed |= kChangedX;
        }
        if (missing(it.y)) {
            it.y = doc.height / 2;
            it.changed |= kChangedY;
        }
        if (missing(it.scale)) {
            it.scale = 1;
            it.changed |= kChangedScale;
        }
    }
}

Item* addItem(Schematic& doc, std::string_view type, double x, double y, double nowMs) {
    if (!findComponent(type)) return nullptr;
    Item it;
    it.id = uid(nowMs);
    it.type = std::string(type);
    it.x = x;
    it.y = y;
    it.scale = 1;
    it.rot = 0;
    it.flip = false;
    doc.items.push_back(std::move(it));
    return &doc.items.back();
}

Item* addLink(Schematic& doc, std::string_view type, std::string_view a, std::string_view b, double nowMs) {
    if (!isLinkArrow(type) || a.empty() || b.empty() || a == b) return nullptr;
    const double w = std::isfinite(doc.width) && doc.width > 0 ? doc.width : kDefaultWidth;
    const double h = std::isfinite(doc.height) && doc.height > 0 ? doc.height : kDefaultHeight;
    // The ids first: they may view ids of items the append is about to move.
    Link link{std::string(a), std::string(b)};
    Item* arrow = addItem(doc, type, w / 2, h / 2, nowMs);
    arrow->link = std::move(link);
    syncLinks(doc);
    return &doc.items.back();
}

Box boxOf(const Item& item) {
    if (item.type == "text") {
        const double size = std::isfinite(item.fontSize) ? item.fontSize : 17;
        double lines, longest;
        measureLines(item.text ? std::string_view(*item.text) : kTextPlaceholder, lines, longest);
        longest = std::max(1.0, longest);
        return {std::max(42.0, longest * size * 0.62 + 12), std::max(size * 1.3, lines * size * 1.3)};
    }
    if (isLinkArrow(item.type) && std::isfinite(item.len)) return {item.len, 26};
    if (const Component* c = findComponent(item.type)) return {c->w, c->h};
    return {60, 60};
}

}  // namespace quarn::schematic
