// Drawing a schematic: every item in list order inside its placement
// transform, with its hit area and caption, then the selection frame.
#include <algorithm>

#include "schematic/catalogue/registry.hpp"
#include "schematic/draw.hpp"
#include "schematic/schematic.hpp"

namespace quarn::schematic {

namespace {

constexpr std::string_view kFonts = "Helvetica Neue, Arial, PingFang SC, Microsoft YaHei, sans-serif";
constexpr std::string_view kSelect = "#7c5cff";

double scaleOf(const Item& it) { return std::isfinite(it.scale) ? it.scale : 1; }

// translate, then rotate and scale about the item's centre (every component
// is drawn around its origin).
void writeTransform(SvgWriter& w, const Item& it) {
    // The translate is always written; a rotation is added only when it is finite and non-zero, so
    // an absent or NaN angle leaves the item unturned.
    w.beginAttr("transform").raw("translate(").raw(fq(it.x)).raw(" ").raw(fq(it.y)).raw(")");
    if (std::isfinite(it.rot) && it.rot != 0) w.raw(" rotate(").raw(fq(it.rot)).raw(")");
    const double s = scaleOf(it);
    // A flip mirrors only across the vertical axis by negating the x scale. The scale term is left
    // out only when both factors are 1, so a flipped item at scale 1 still gets "scale(-1 1)".
    const double sx = it.flip ? -s : s;
    if (sx != 1 || s != 1) w.raw(" scale(").raw(fq(sx)).raw(" ").raw(fq(s)).raw(")");
    w.endAttr();
}

void drawText(Canvas& c, const Item& it, std::string_view colour) {
    // The fallback of 17 and the split on '\n' match textRect in room.cpp, so the drawn text and
    // its measured footprint agree.
    const double size = std::isfinite(it.fontSize) ? it.fontSize : 17;
    const std::string_view text = it.text ? std::string_view(*it.text) : kTextPlaceholder;
    std::vector<std::string_view> lines;
    // Splits on '\n'. An empty text gives one empty line, and a trailing newline gives an empty
    // last line, which still counts towards the block height.
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    const double lh = size * 1.3;
    // Centres the block of lines about the origin, with baselines shifted down by 0.34 em. For
    // example, 3 lines at size 17 give lh = 22.1 and first = -22.1 + 5.78 = -16.32, so the
    // baselines fall at -16.32, 5.78 and 27.88.
    const double first = -(static_cast<double>(lines.size()) - 1) * lh / 2 + size * 0.34;
    const Font font{size, colour, it.bold ? 700 : 500, kFonts};
    for (std::size_t i = 0; i < lines.size(); ++i) c.text(0, first + static_cast<double>(i) * lh, lines[i], font);
}

void drawItem(Canvas& c, const Item& it) {
    const Component* comp = findComponent(it.type);
    // A type missing from the catalogue draws nothing, not even its group, so it has no hit area
    // either.
    if (!comp) return;
    const Box b = boxOf(it);
    const bool captioned = !hasNoLabel(it.type);
    SvgWriter& w = c.writer();
    w.open("g").userAttr("data-item", it.id);
    writeTransform(w, it);
    w.openEnd();
    // An invisible hit area: the box padded by 6 on every side and lengthened by 20 at the bottom
    // when a caption can show, so a click on the caption also lands on the item.
    c.rect(-b.w / 2 - 6, -b.h / 2 - 6, b.w + 12, b.h + 12 + (captioned ? 20 : 0), 0,
           Paint::fill("#fff").fillOpacity(0).stroke("none", -1));
    const Look look(it, *comp);
    // Text items are drawn by drawText in the look's fill colour instead of by the component's own
    // drawing.
    if (it.type == "text") {
        drawText(c, it, look.fill());
    } else {
        comp->draw(c, look);
    }
    // Draws a caption only for types that take one and only for a non-empty label. The baseline
    // sits 15 below the component's unscaled half height, inside the transform, as captionRect in
    // room.cpp measures it.
    if (captioned && it.label && !it.label->empty()) {
        const double size = std::isfinite(it.labelSize) ? it.labelSize : 11.5;
        const std::string_view colour =
            it.labelColor && isColour(*it.labelColor) ? std::string_view(*it.labelColor) : "#5f5870";
        c.text(0, comp->h / 2 + 15, *it.label, Font{size, colour, 0, kFonts});
    }
    w.end("g");
}

void drawSelection(Canvas& c, const Item& it) {
    const Box b = boxOf(it);
    SvgWriter& w = c.writer();
    w.open("g");
    writeTransform(w, it);
    w.openEnd();
    // Selection marks keep their stroke width under the item's scale and let pointer events pass
    // through to what lies below.
    auto frame = [&](const char* element) -> SvgWriter& {
        w.open(element);
        w.attr("vector-effect", "non-scaling-stroke").attr("pointer-events", "none");
        return w;
    };
    frame("rect");
    c.number("x", -b.w / 2);
    c.number("y", -b.h / 2);
    c.number("width", b.w);
    c.number("height", b.h);
    Paint::line(kSelect, 1.3).dash("6 4").write(w);
    w.close();
    // Linked arrows get no resize handles; only the dashed frame is drawn for them.
    if (!it.link) {
        const double s = scaleOf(it);
        struct Corner {
            const char* name;
            double x, y;
        };
        const Corner corners[] = {{"nw", -b.w / 2, -b.h / 2}, {"ne", b.w / 2, -b.h / 2},
                                  {"sw", -b.w / 2, b.h / 2}, {"se", b.w / 2, b.h / 2}};
        for (const Corner& k : corners) {
            w.open("circle").attr("class", "sch-resize-hit").attr("data-resize", k.name);
            c.number("cx", k.x);
            c.number("cy", k.y);
            // The radius is divided by the scale because the circle sits inside the scaled group.
            // For example, at s = 2 a local radius of 5.5 shows as 11 on the canvas.
            c.number("r", 11 / s);
            Paint::fill("#fff").fillOpacity(0).write(w);
            w.close();
            frame("circle");
            c.number("cx", k.x);
            c.number("cy", k.y);
            c.number("r", 4 / s);
            Paint::fill("#fff").stroke(kSelect, 1.4).write(w);
            w.close();
        }
    }
    w.end("g");
}

}  // namespace

Figure render(Schematic& doc, std::string_view selectId, double nowMs) {
    // Changes the document in place: ids and sizes are repaired first, and then the linked arrows
    // are placed between their items before anything is drawn.
    normalize(doc, nowMs);
    syncLinks(doc);
    const double W = doc.width, H = doc.height;
    // Reserves an estimated buffer size that grows with the item count.
    SvgWriter w(4096 + doc.items.size() * 1536);
    Canvas c(w);
    w.open("svg").attr("xmlns", "http://www.w3.org/2000/svg");
    c.number("width", W);
    c.number("height", H);
    w.beginAttr("viewBox").raw("0 0 ").raw(fq(W)).raw(" ").raw(fq(H)).endAttr();
    w.attr("font-family", kFonts);
    w.openEnd();
    w.open("rect");
    c.number("width", W);
    c.number("height", H);
    w.attr("fill", "#ffffff").close();
    w.open("g").attr("class", "sch-layer").openEnd();
    // Items are drawn in list order, so a later item lies over an earlier one.
    for (const Item& it : doc.items) drawItem(c, it);
    w.end("g");
    // The selection is drawn after the layer so it lies above every item. Only the first item
    // whose id matches is framed, and an unknown id draws no frame.
    if (!selectId.empty()) {
        const auto it = std::find_if(doc.items.begin(), doc.items.end(),
                                     [&](const Item& item) { return item.id == selectId; });
        if (it != doc.items.end()) drawSelection(c, *it);
    }
    w.end("svg");
    return {w.take(), W, H};
}

std::string preview(std::string_view key, double height) {
    const Component* comp = findComponent(key);
    if (!comp) return {};
    const double w = comp->w + 10, h = comp->h + 10;
    SvgWriter out(2048);
    Canvas c(out);
    out.open("svg").attr("xmlns", "http://www.w3.org/2000/svg");
    // Components draw around the origin, so the viewBox is centred on it with 5 units of margin on
    // each side.
    out.beginAttr("viewBox").raw(fq(-w / 2)).raw(" ").raw(fq(-h / 2)).raw(" ").raw(fq(w)).raw(" ").raw(fq(h)).endAttr();
    out.attr("width", "100%");
    // A height that is not a finite positive number falls back to 40.
    c.number("height", std::isfinite(height) && height > 0 ? height : 40);
    out.attr("preserveAspectRatio", "xMidYMid meet").attr("aria-hidden", "true").attr("font-family", kFonts);
    out.openEnd();
    // An item carrying only its type, so the look uses the component's default colours.
    Item blank;
    blank.type = std::string(key);
    const Look look(blank, *comp);
    comp->draw(c, look);
    out.end("svg");
    return out.take();
}

}  // namespace quarn::schematic
