// The schematic engine on any document: repair, links, automatic layout and drawing
// never crash or hang, and what they draw is a sound SVG text.
#include "fuzz/fuzz_input.hpp"
#include "fuzz/svg_checks.hpp"
#include "schematic/schematic.hpp"

namespace {

using namespace quarn::schematic;

const std::vector<std::string>& catalogueKeys() {
    // Built once, on the first call, from every entry of every library category, in library order.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> all;
        for (const Category& category : library())
            for (const CatalogueEntry& entry : category.entries) all.emplace_back(entry.key);
        return all;
    }();
    return keys;
}

const char* const kIds[] = {"a", "b", "c", "d", ""};
// Colours ranging from a plain hex value to one carrying a quote and markup, which the SVG must
// keep inside its attribute.
const char* const kColours[] = {"#e05a47", "none", "red", "url(#x)", "\"/><script>"};

std::optional<std::string> optionalText(quarn::fuzz::Input& in, std::size_t max) {
    if (in.flag()) return std::nullopt;
    return in.text(max);
}

Item itemOf(quarn::fuzz::Input& in) {
    const auto& keys = catalogueKeys();
    Item item;
    item.id = in.oneOf(kIds);
    // count can return keys.size() itself, and then the type is arbitrary text rather than a
    // catalogue key.
    const std::size_t pick = in.count(keys.size());
    item.type = pick < keys.size() ? keys[pick] : in.text(6);
    item.x = in.number();
    item.y = in.number();
    item.scale = in.number();
    item.rot = in.number();
    item.flip = in.flag();
    if (in.flag()) item.fill = in.oneOf(kColours);
    if (in.flag()) item.stroke = in.oneOf(kColours);
    item.strokeWidth = in.number();
    item.label = optionalText(in, 8);
    item.labelSize = in.number();
    item.text = optionalText(in, 8);
    item.fontSize = in.number();
    item.bold = in.flag();
    if (in.flag()) item.data = in.numbers(12);
    // Link ends are drawn from the same small id list, so they may name missing items, an empty id
    // or the item itself.
    if (in.flag()) item.link = Link{in.oneOf(kIds), in.oneOf(kIds)};
    item.len = in.number();
    return item;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quarn::fuzz::Input in(data, size);
    // One timestamp, which may be any double including NaN, is handed to every edit and render
    // below.
    const double now = in.number();
    Schematic doc;
    doc.id = in.oneOf(kIds);
    doc.name = in.text(6);
    doc.width = in.number();
    doc.height = in.number();
    for (std::size_t i = in.count(10); i > 0; --i) doc.items.push_back(itemOf(in));

    // The first render sees the document as read; the second, below, sees it after the edits.
    quarn::fuzz::checkSvg(render(doc, in.oneOf(kIds), now).svg);
    const auto& keys = catalogueKeys();
    // Only catalogue keys are picked here, unlike the type in itemOf.
    const std::size_t arrow = in.count(keys.size() - 1);
    addLink(doc, keys[arrow], in.oneOf(kIds), in.oneOf(kIds), now);
    addItem(doc, keys[in.count(keys.size() - 1)], in.number(), in.number(), now);
    if (in.flag()) autoLayout(doc, now);
    if (!doc.items.empty()) {
        // Places a new item beside the most recent one, toward an id that may not exist, with a
        // rectangle made of four arbitrary numbers.
        const std::optional<Point> at = placeBeside(doc, doc.items.back().id, in.oneOf(kIds),
                                                    Rect{in.number(), in.number(), in.number(), in.number()});
        // A place for a new item is always a number.
        if (!at || !std::isfinite(at->x) || !std::isfinite(at->y)) __builtin_trap();
    }
    quarn::fuzz::checkSvg(render(doc, in.oneOf(kIds), now).svg);
    return 0;
}
