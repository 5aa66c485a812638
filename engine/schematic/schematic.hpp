// QuarnSchematic: the schematic document (items on a fixed canvas, arrows
// linked to two items), its SVG rendering, link geometry, the automatic
// layout, the component catalogue and the ready-made templates.
//
// The engine has no clock: every operation that may make an identifier takes
// the current time in milliseconds from its caller.
#pragma once

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarn::schematic {

constexpr double kAbsent = std::numeric_limits<double>::quiet_NaN();

struct Link {
    std::string a;   // start item id; empty when missing
    std::string b;   // end item id; empty when missing
};

// Fields an operation wrote, so that a caller holding richer records (a page's
// objects carry fields the engine never reads) can write back just those.
enum Changed : unsigned {
    kChangedId = 1u << 0,
    kChangedX = 1u << 1,
    kChangedY = 1u << 2,
    kChangedScale = 1u << 3,
    kChangedRot = 1u << 4,
    kChangedFlip = 1u << 5,
    kChangedLen = 1u << 6,
};

// One schematic item. Numbers are NaN when absent or not a number; texts are
// empty optionals when absent.
struct Item {
    std::string id;   // empty when missing
    std::string type;
    double x = kAbsent;
    double y = kAbsent;
    double scale = kAbsent;
    double rot = kAbsent;
    bool flip = false;
    std::optional<std::string> fill;
    std::optional<std::string> stroke;
    double strokeWidth = kAbsent;
    std::optional<std::string> label;
    double labelSize = kAbsent;
    std::optional<std::string> labelColor;
    std::optional<std::string> text;
    double fontSize = kAbsent;
    bool bold = false;
    std::optional<std::vector<double>> data;   // non-numbers as NaN
    std::optional<Link> link;
    double len = kAbsent;
    unsigned changed = 0;   // Changed bits
};

struct Schematic {
    std::string id;
    std::string name;
    double width = kAbsent;
    double height = kAbsent;
    std::vector<Item> items;
    bool sizeChanged = false;   // width or height written by an operation
};

struct Box {
    double w;
    double h;
};

struct Figure {
    std::string svg;
    double width;
    double height;
};

// What a text item without text shows.
inline constexpr std::string_view kTextPlaceholder = "双击编辑文字";

// "sc" + time in base 36 + the module's sequence number (from 1) in base 36.
std::string uid(double nowMs);

// A new empty schematic: "示意图" without a name, 960 × 620 without a size.
Schematic newDoc(const std::optional<std::string>& name, double width, double height, double nowMs);

// Repairs in place: canvas size, and each item's id (missing or repeated),
// position and scale.
void normalize(Schematic& doc, double nowMs);

// Appends an item of a catalogue type at (x, y); nullptr for other types.
// The pointer is valid until the list changes again.
Item* addItem(Schematic& doc, std::string_view type, double x, double y, double nowMs);

// A link arrow of `type` from item `a` to item `b`, placed by syncLinks;
// nullptr when the type cannot link or the ids are missing or equal.
Item* addLink(Schematic& doc, std::string_view type, std::string_view a, std::string_view b, double nowMs);

// Places every linked arrow between the edges of its two items.
void syncLinks(Schematic& doc);

// Longest-path layering of the linked items, left to right, in bands when
// too wide for the largest canvas; the other items stay unless the layout
// covers them or they lie off the canvas, and then move to the nearest free
// place (the canvas grows when there is none). False when there is no link.
bool autoLayout(Schematic& doc, double nowMs);

// The item's unscaled box.
Box boxOf(const Item& item);

// ----- the room items take -----

struct Rect {
    double left;
    double top;
    double right;
    double bottom;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

struct Point {
    double x;
    double y;
};

// Canvas area of the item's drawing: its box scaled and turned as placed.
Rect drawingRect(const Item& item);
// Canvas area of the caption under the item, by its rendered width; nullopt
// for an item that draws none.
std::optional<Rect> captionRect(const Item& item);
// The drawing and its caption together (a text item: its text).
Rect footprint(const Item& item);
// Whether two areas share more than a line, counting `gap` of clearance.
bool overlaps(const Rect& a, const Rect& b, double gap = 0);
// Whether the segment from p to q passes through the area.
bool crosses(Point p, Point q, const Rect& r);
// The two ends of a straight arrow (tail, tip) as drawn on the canvas.
std::pair<Point, Point> arrowEnds(const Item& item);

// Where the item `itemId` goes when added without a place: beside the item
// `afterId` (the one added before it) when that one can be seen, else in the
// middle of what can be seen, always inside `visible` (canvas px; the whole
// canvas when empty) and clear of the other items when there is room.
std::optional<Point> placeBeside(const Schematic& doc, std::string_view itemId, std::string_view afterId, Rect visible);

// Repairs, syncs the links, and draws; `selectId` names the item that gets
// the selection frame (empty: none).
Figure render(Schematic& doc, std::string_view selectId, double nowMs);

// Arrows that can be linked, and types without caption.
bool isLinkArrow(std::string_view type);
bool hasNoLabel(std::string_view type);

// The number form of every coordinate: rounded to two decimals, halves
// upwards, shortest text; 0 for what is not a finite number.
double roundTo(double v, double unitsPerOne);
std::string fq(double v);

// ----- the catalogue -----

struct CatalogueEntry {
    std::string_view key;
    std::string_view name;
    double w;
    double h;
};

struct Category {
    std::string_view key;
    std::string_view name;
    std::vector<CatalogueEntry> entries;
};

// The ten categories in palette order, each with its entries in catalogue order.
std::vector<Category> library();
bool has(std::string_view key);
// The component's name, or the key itself for a key not in the catalogue.
std::string compName(std::string_view key);
// Small SVG of the component with default colours; empty for a key not in
// the catalogue.
std::string preview(std::string_view key, double height = 40);

// ----- the templates -----

struct TemplateInfo {
    std::string_view key;
    std::string_view name;
    std::string_view desc;
};

std::vector<TemplateInfo> templates();
// A new schematic built from the template; nullopt for an unknown key.
std::optional<Schematic> makeTemplate(std::string_view key, double nowMs);

}  // namespace quarn::schematic
