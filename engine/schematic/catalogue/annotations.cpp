// Texts, arrows, frames and marks. The four straight arrows can be linked:
// their length then follows the link (`len`), their heads keep their size.
#include <algorithm>

#include "schematic/catalogue/pieces.hpp"
#include "schematic/catalogue/registry.hpp"

namespace quarn::schematic {
namespace {

// Half the span of a straight arrow.
double halfLength(const Item& it) { return std::max(16.0, (std::isfinite(it.len) ? it.len : 96) / 2); }

// Returns the item's stroke width when it is finite and above zero, otherwise the caller's
// default. So 0, a negative value or NaN all fall back; for `arrow`, width 0 draws at 2.4.
double widthOr(const Item& it, double fallback) {
    return std::isfinite(it.strokeWidth) && it.strokeWidth > 0 ? it.strokeWidth : fallback;
}

void text(Canvas& c, const Look& l) {
    // Only the palette draws this: on the canvas a text item draws its own text.
    c.text(0, 6, "Aa 文字", Font{17, l.fill(), 500, {}});
}

// With no linked length, len is 96 and h is 48. The shaft then runs from -44 to 37 and arrowHead
// is placed at x 48. If the link gives len 20, h stays 16, not 10.
void arrow(Canvas& c, const Look& l) {
    const double h = halfLength(l.item());
    c.line(-h + 4, 0, h - 11, 0, Paint::line(l.lineColor(), widthOr(l.item(), 2.4)).roundCap());
    arrowHead(c, h, 0, Toward::right, l.lineColor());
}

// Same geometry as `arrow`, with a 7-on, 5-off dash on the shaft only.
void arrowDash(Canvas& c, const Look& l) {
    const double h = halfLength(l.item());
    c.line(-h + 4, 0, h - 11, 0, Paint::line(l.lineColor(), widthOr(l.item(), 2.2)).dash("7 5").roundCap());
    arrowHead(c, h, 0, Toward::right, l.lineColor());
}

// The shaft starts at -h+6 rather than -h+4, which leaves room for the radius-3 dot centred at
// -h+3.
void arrowAct(Canvas& c, const Look& l) {
    const double h = halfLength(l.item());
    c.line(-h + 6, 0, h - 11, 0, Paint::line(l.lineColor(), widthOr(l.item(), 2.6)).roundCap());
    dot(c, -h + 3, 0, 3, l.lineColor());
    arrowHead(c, h, 0, Toward::right, l.lineColor());
}

// The shaft stops at h-8, just before the 20-tall bar at h-3. The bar's width stays 3.2 whatever
// the item's stroke width is.
void inhib(Canvas& c, const Look& l) {
    const double h = halfLength(l.item());
    c.line(-h + 4, 0, h - 8, 0, Paint::line(l.lineColor(), widthOr(l.item(), 2.4)).roundCap());
    c.line(h - 3, -10, h - 3, 10, Paint::line(l.lineColor(), 3.2).roundCap());
}

// Fixed geometry: neither the item's len nor its stroke width has any effect here.
void arrowCurve(Canvas& c, const Look& l) {
    c.path("M-46 18C-26 -22 20 -24 38 -4", Paint::line(l.lineColor(), 2.3).roundCap());
    c.polygon("46,2 37,-8 35,4", Paint::fill(l.lineColor()));
}

void arrowBlock(Canvas& c, const Look& l) {
    // Uses the Look's fill and stroke, not lineColor, so it colours like a shape rather than like
    // the line arrows.
    c.polygon("-46,-10 6,-10 6,-20 46,0 6,20 6,10 -46,10", Paint::fill(l.fill()).stroke(l.stroke(), 1.4).roundJoin());
}

void dashBox(Canvas& c, const Look& l) {
    c.rect(-90, -50, 180, 100, 10, Paint::fill(l.fill()).stroke(l.stroke(), 1.4).dash("7 5").opacity(0.9));
}

void divider(Canvas& c, const Look& l) {
    c.line(0, -290, 0, 290, Paint::line(l.stroke(), 1.2).dash("6 6"));
}

void scaleBar(Canvas& c, const Look& l) {
    c.path("M-52 6H52M-52 0V12M52 0V12M0 2V10", Paint::line(l.lineColor(), 1.6));
    const Item& it = l.item();
    // Shows the item's text when it has one, otherwise the fallback label.
    c.text(0, 25, it.text ? std::string_view(*it.text) : "10 μm",
           Font{10.5, l.lineColor(), 0, "Arial, PingFang SC, Microsoft YaHei, sans-serif"});
}

void badge(Canvas& c, const Look& l) {
    c.circle(0, 0, 14, Paint::fill(l.fill()));
    const Item& it = l.item();
    // White text on the filled circle. Without item text it shows "1".
    c.text(0, 4.5, it.text ? std::string_view(*it.text) : "1", Font{13, colour::white, 700, "Arial, sans-serif"});
}

}  // namespace

// Appends eleven entries after whatever `out` holds. Every line-style arrow gets the same shared
// ink colour.
void addAnnotations(std::vector<Component>& out) {
    const std::string_view ink = colour::ink;
    out.insert(out.end(), {
        {"text", "文字", "annot", 160, 40, "#3b3549", {}, text},
        {"arrow", "实线箭头", "annot", 96, 26, {}, ink, arrow},
        {"arrowdash", "虚线箭头", "annot", 96, 26, {}, ink, arrowDash},
        {"arrowact", "激活箭头", "annot", 96, 26, {}, ink, arrowAct},
        {"inhib", "抑制箭头（T 形）", "annot", 96, 26, {}, ink, inhib},
        {"arrowcurve", "弧形箭头", "annot", 100, 52, {}, ink, arrowCurve},
        {"arrowblock", "块状箭头", "annot", 104, 42, "#e3daff", "#6b4bd6", arrowBlock},
        {"dashbox", "虚线框", "annot", 190, 110, "none", "#8465e8", dashBox},
        {"divider", "虚线分隔", "annot", 12, 600, {}, "#c9c3d6", divider},
        {"scalebar", "比例尺", "annot", 128, 34, {}, ink, scaleBar},
        {"badge", "编号圆标", "annot", 34, 34, "#8465e8", {}, badge},
    });
}

}  // namespace quarn::schematic
