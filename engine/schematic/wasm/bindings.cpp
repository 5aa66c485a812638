// The schematic engine's JavaScript face. A document crosses as two blocks of
// doubles in the heap (per item a fixed row of numbers; the mini charts'
// values one after another) and one text holding every item's text fields;
// the adapter has already turned each field into its JS type. What an
// operation wrote comes back as a patch the adapter writes onto the page's own
// records, which carry fields the engine never reads.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/wasm/boundary.hpp"
#include "schematic/schematic.hpp"

namespace {

using emscripten::val;
using namespace quarn::schematic;

// The row of numbers of one item (adapter.js writes the same order).
enum Number : int { kX, kY, kScale, kRot, kFlip, kStrokeWidth, kLabelSize, kFontSize, kBold, kLen, kHasLink,
                    // kDataAt is the index of the item's first mini chart value in the values
                    // block, negative when it has none, and kDataCount is how many values follow.
                    // kNumbers is the row length, so item i's row starts i·kNumbers doubles into
                    // the block.
                    kDataAt, kDataCount, kNumbers };
// The text fields of one item, each followed by kSeparator; kAbsent alone
// stands for a field that is not there.
enum Text : int { kId, kType, kFill, kStroke, kLabel, kLabelColor, kText, kLinkA, kLinkB, kTexts };
// Every text field ends with this character, so each item adds exactly kTexts separators to texts;
// a field that contains it would split in two and shift every later field.
constexpr char kSeparator = '\x01';
// Only a field equal to this marker in full reads as absent; the same character inside a longer
// field stays part of the text.
constexpr std::string_view kAbsentText = "\x02";

// Rebuilds a Schematic from the packed arguments: numbers points at count rows of kNumbers
// doubles, values at valueCount chart values, and texts holds count·kTexts fields read in item
// order. It throws std::invalid_argument when texts runs out or a chart range passes valueCount,
// and it ignores any fields after the last item's. The two blocks arrive as heap addresses passed
// as integers, so they are read in place and must stay valid for the whole call.
Schematic unpack(double width, double height, std::uintptr_t numbers, unsigned count, std::uintptr_t values,
                 unsigned valueCount, const std::string& texts) {
    Schematic doc;
    doc.width = width;
    doc.height = height;
    const auto* row = reinterpret_cast<const double*>(numbers);
    const auto* data = reinterpret_cast<const double*>(values);
    std::size_t at = 0;
    // The cursor `at` carries across items, so texts must list item 0's fields from kId to kLinkB,
    // then item 1's, and so on.
    const auto nextText = [&]() -> std::optional<std::string> {
        const std::size_t end = texts.find(kSeparator, at);
        if (end == std::string::npos) throw std::invalid_argument("item texts are cut short");
        const std::string_view field(texts.data() + at, end - at);
        at = end + 1;
        if (field == kAbsentText) return std::nullopt;
        return std::string(field);
    };
    doc.items.resize(count);
    // row advances by kNumbers each item; with 13 numbers per row, item 2 reads doubles 26 through
    // 38.
    for (unsigned i = 0; i < count; ++i, row += kNumbers) {
        Item& it = doc.items[i];
        std::optional<std::string> t[kTexts];
        // All kTexts fields are consumed for every item, whether or not it has a link, which keeps
        // the cursor aligned with the next item.
        for (auto& field : t) field = nextText();
        // id and type are plain strings on Item, so an absent one becomes the empty string.
        it.id = t[kId].value_or("");
        it.type = t[kType].value_or("");
        it.fill = std::move(t[kFill]);
        it.stroke = std::move(t[kStroke]);
        it.label = std::move(t[kLabel]);
        it.labelColor = std::move(t[kLabelColor]);
        it.text = std::move(t[kText]);
        // A link exists only when kHasLink is nonzero, and its ends then come from kLinkA and
        // kLinkB (empty if absent); without the flag, those two texts are read and dropped.
        if (row[kHasLink] != 0) it.link = Link{t[kLinkA].value_or(""), t[kLinkB].value_or("")};
        it.x = row[kX];
        it.y = row[kY];
        it.scale = row[kScale];
        it.rot = row[kRot];
        // Flags cross as doubles, so any nonzero value, NaN included, reads as true.
        it.flip = row[kFlip] != 0;
        it.strokeWidth = row[kStrokeWidth];
        it.labelSize = row[kLabelSize];
        it.fontSize = row[kFontSize];
        it.bold = row[kBold] != 0;
        it.len = row[kLen];
        // A negative kDataAt leaves it.data untouched. Otherwise, kDataAt 4 with kDataCount 3
        // copies values 4, 5 and 6 and needs valueCount of at least 7.
        if (row[kDataAt] >= 0) {
            const auto first = static_cast<std::size_t>(row[kDataAt]);
            const auto n = static_cast<std::size_t>(row[kDataCount]);
            if (first + n > valueCount) throw std::invalid_argument("mini chart values out of range");
            it.data = std::vector<double>(data + first, data + first + n);
        }
    }
    return doc;
}

// An absent text becomes JS undefined rather than an empty string.
val optionalText(const std::optional<std::string>& t) { return t ? quarn::wasm::text(*t) : val::undefined(); }

// A new item as a page record: the fields addItem gives every item, then the
// ones a template set.
val itemValue(const Item& it) {
    val out = val::object();
    out.set("id", quarn::wasm::text(it.id));
    out.set("type", quarn::wasm::text(it.type));
    out.set("x", it.x);
    out.set("y", it.y);
    out.set("scale", it.scale);
    out.set("rot", it.rot);
    out.set("flip", it.flip);
    // Optional fields are set only when present, so the record lacks the key entirely; fontSize
    // and len count as unset when they are not finite.
    if (it.text) out.set("text", optionalText(it.text));
    if (std::isfinite(it.fontSize)) out.set("fontSize", it.fontSize);
    if (it.bold) out.set("bold", true);
    if (it.fill) out.set("fill", optionalText(it.fill));
    if (it.stroke) out.set("stroke", optionalText(it.stroke));
    if (it.label) out.set("label", optionalText(it.label));
    if (it.link) {
        val link = val::object();
        link.set("a", quarn::wasm::text(it.link->a));
        link.set("b", quarn::wasm::text(it.link->b));
        out.set("link", link);
    }
    if (std::isfinite(it.len)) out.set("len", it.len);
    return out;
}

// Builds a whole document as a page record, with id, name, size and an items array made by
// itemValue, so each item carries the same fields a new item does.
val docValue(const Schematic& doc) {
    val out = val::object();
    out.set("id", quarn::wasm::text(doc.id));
    out.set("name", quarn::wasm::text(doc.name));
    out.set("width", doc.width);
    out.set("height", doc.height);
    val items = val::array();
    for (const Item& it : doc.items) items.call<void>("push", itemValue(it));
    out.set("items", items);
    return out;
}

// What the operation wrote: `changes` holds per changed item its index, its
// Changed bits and x, y, scale, rot, len, flip; `ids` the fresh identifiers
// in item order; `added` the items appended after the first `known`.
val patchValue(const Schematic& doc, std::size_t known) {
    // Each changed item adds eight doubles in a fixed order. For example, item 3 with bits b gives
    // [3, b, x, y, scale, rot, len, 0 or 1 for flip].
    std::vector<double> changes;
    val ids = val::array();
    // Only items below known can be reported as changed; items from known onward go out whole in
    // added, and the size bound stops a known past the end from reading beyond the items.
    for (std::size_t i = 0; i < known && i < doc.items.size(); ++i) {
        const Item& it = doc.items[i];
        if (!it.changed) continue;
        changes.insert(changes.end(), {static_cast<double>(i), static_cast<double>(it.changed), it.x, it.y, it.scale,
                                       it.rot, it.len, it.flip ? 1.0 : 0.0});
        // ids grows only for items with kChangedId set and in index order, so the n-th id belongs
        // to the n-th entry in changes whose bits include kChangedId.
        if (it.changed & kChangedId) ids.call<void>("push", quarn::wasm::text(it.id));
    }
    val added = val::array();
    for (std::size_t i = known; i < doc.items.size(); ++i) added.call<void>("push", itemValue(doc.items[i]));
    val out = val::object();
    // The typed view points straight into changes' storage, which is freed on return, so slice
    // copies it into a JS-owned Float64Array first.
    out.set("changes", val(emscripten::typed_memory_view(changes.size(), changes.data())).call<val>("slice"));
    out.set("ids", ids);
    out.set("added", added);
    out.set("size", doc.sizeChanged);
    out.set("width", doc.width);
    out.set("height", doc.height);
    return out;
}

// Every document operation has the same first arguments: the packed document.
#define QUARN_DOC_ARGS                                                                                    \
    double width, double height, std::uintptr_t numbers, unsigned count, std::uintptr_t values,        \
        unsigned valueCount, const std::string &texts
// Each call unpacks a fresh Schematic and nothing persists between calls, so an operation's effect
// reaches the page only through what it returns.
#define QUARN_DOC unpack(width, height, numbers, count, values, valueCount, texts)

val renderDoc(QUARN_DOC_ARGS, std::string selectId, double now) {
    Schematic doc = QUARN_DOC;
    const Figure f = render(doc, selectId, now);
    val out = val::object();
    out.set("svg", quarn::wasm::text(f.svg));
    out.set("width", f.width);
    out.set("height", f.height);
    // count is the number of items that came in, so anything the operation appended lands in added
    // and not in changes.
    out.set("patch", patchValue(doc, count));
    return out;
}

val normalizeDoc(QUARN_DOC_ARGS, double now) {
    Schematic doc = QUARN_DOC;
    normalize(doc, now);
    return patchValue(doc, count);
}

val syncDoc(QUARN_DOC_ARGS) {
    Schematic doc = QUARN_DOC;
    syncLinks(doc);
    return patchValue(doc, count);
}

val layoutDoc(QUARN_DOC_ARGS, double now) {
    Schematic doc = QUARN_DOC;
    // made reports autoLayout's result, and the patch is returned whether it is true or false.
    const bool made = autoLayout(doc, now);
    val out = patchValue(doc, count);
    out.set("made", made);
    return out;
}

val linkDoc(QUARN_DOC_ARGS, std::string type, std::string a, std::string b, double now) {
    Schematic doc = QUARN_DOC;
    addLink(doc, type, a, b, now);
    return patchValue(doc, count);
}

val boxOfItem(QUARN_DOC_ARGS) {
    const Schematic doc = QUARN_DOC;
    // Only the first item is measured, so the adapter sends a one-item document; an empty document
    // yields a 60 by 60 box.
    const Box b = doc.items.empty() ? Box{60, 60} : boxOf(doc.items[0]);
    val out = val::object();
    out.set("w", b.w);
    out.set("h", b.h);
    return out;
}

// Where a new item goes without a place; null for an item not in the document.
val placeDoc(QUARN_DOC_ARGS, std::string itemId, std::string afterId, double left, double top, double right,
             double bottom) {
    const Schematic doc = QUARN_DOC;
    // left, top, right and bottom are passed on to placeBeside as a Rect.
    const std::optional<Point> at = placeBeside(doc, itemId, afterId, Rect{left, top, right, bottom});
    if (!at) return val::null();
    val out = val::object();
    out.set("x", at->x);
    out.set("y", at->y);
    return out;
}

#undef QUARN_DOC
#undef QUARN_DOC_ARGS

val newDocValue(val name, double width, double height, double now) {
    // Any value that is not a string, such as undefined or null, reaches newDoc as an absent name.
    const std::optional<std::string> n = name.isString() ? std::optional(name.as<std::string>()) : std::nullopt;
    return docValue(newDoc(n, width, height, now));
}

val newItemValue(std::string type, double x, double y, double now) {
    // addItem needs a document to add to; the scratch one is discarded, so only the item's record
    // comes back, or null when addItem returns none.
    Schematic scratch;
    const Item* it = addItem(scratch, type, x, y, now);
    return it ? itemValue(*it) : val::null();
}

val templateDoc(std::string key, double now) {
    // Yields null when makeTemplate produces no document for key.
    const std::optional<Schematic> doc = makeTemplate(key, now);
    return doc ? docValue(*doc) : val::null();
}

val templateList() {
    val list = val::array();
    for (const TemplateInfo& t : templates()) {
        val entry = val::object();
        entry.set("key", quarn::wasm::text(std::string(t.key)));
        entry.set("name", quarn::wasm::text(std::string(t.name)));
        entry.set("desc", quarn::wasm::text(std::string(t.desc)));
        list.call<void>("push", entry);
    }
    return list;
}

val libraryValue() {
    val out = val::array();
    for (const Category& cat : library()) {
        val entry = val::object();
        entry.set("key", quarn::wasm::text(std::string(cat.key)));
        entry.set("name", quarn::wasm::text(std::string(cat.name)));
        val items = val::array();
        for (const CatalogueEntry& e : cat.entries) {
            val item = val::object();
            item.set("key", quarn::wasm::text(std::string(e.key)));
            item.set("name", quarn::wasm::text(std::string(e.name)));
            item.set("w", e.w);
            item.set("h", e.h);
            // Each entry's preview is built here with preview's default height, so building the
            // library renders every catalogue entry once.
            item.set("preview", quarn::wasm::text(preview(e.key)));
            items.call<void>("push", item);
        }
        entry.set("items", items);
        out.call<void>("push", entry);
    }
    return out;
}

val previewText(std::string key, double height) { return quarn::wasm::text(preview(key, height)); }
val compNameText(std::string key) { return quarn::wasm::text(compName(key)); }
bool hasKey(std::string key) { return has(key); }
val uidText(double now) { return quarn::wasm::text(uid(now)); }

}  // namespace

// Registers each wrapper under its JS name; newDoc, newItem, library, preview, compName, has and
// uid are exported under names that differ from the C++ functions.
EMSCRIPTEN_BINDINGS(quarn_schematic) {
    using quarn::wasm::function;
    function<&renderDoc>("renderDoc");
    function<&normalizeDoc>("normalizeDoc");
    function<&syncDoc>("syncDoc");
    function<&layoutDoc>("layoutDoc");
    function<&linkDoc>("linkDoc");
    function<&boxOfItem>("boxOfItem");
    function<&placeDoc>("placeDoc");
    function<&newDocValue>("newDoc");
    function<&newItemValue>("newItem");
    function<&templateDoc>("templateDoc");
    function<&templateList>("templateList");
    function<&libraryValue>("library");
    function<&previewText>("preview");
    function<&compNameText>("compName");
    function<&hasKey>("has");
    function<&uidText>("uid");
}
