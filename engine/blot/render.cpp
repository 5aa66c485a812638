// One blot figure: header, top-left note, slanted lane names, then one row per
// antibody (its strip, its drawn bands or a placeholder).
#include <algorithm>
#include <cmath>
#include <vector>

#include "blot/blot.hpp"
#include "blot/image_address.hpp"
#include "blot/layout.hpp"
#include "common/svg_writer.hpp"
#include "common/text_width.hpp"

namespace quarn::blot {
namespace {

// Only this family name has a comment; the root svg element carries it as font-family, so every
// text in the figure inherits it.
const char* const kFontFamily = "Helvetica Neue, Arial, PingFang SC, Microsoft YaHei, sans-serif";
const char* const kInk = "#1d1a24";
const char* const kRule = "#2a2530";
const char* const kHint = "#a9a3b8";
const char* const kPlaceholderText = "导入胶图并裁剪条带";
const char* const kEmptyFigureText = "点击右上角「导入胶图」开始拼图";


// A band's intensity as drawn: 0 to 1; anything unreadable is 0.
double intensity(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

// Room for the whole text at once: the strips dominate, each written twice.
std::size_t expectedSize(const Blot& blot) {
    // The 2048 bytes cover the root element, background, blur filter and header, and each lane
    // gets 160 bytes for its text element plus its own name; for the five lanes "1" to "5" and no
    // rows this gives 2048 + 800 + 5 = 2853.
    std::size_t size = 2048 + 160 * blot.lanes.size();
    for (const auto& lane : blot.lanes) size += lane.size();
    // The image address counts twice because drawRow writes it into both href and xlink:href, and
    // each drawn band adds 160 bytes for its ellipse element.
    for (const Row& row : blot.rows) size += 512 + row.antibody.size() + 2 * row.image.size() + 160 * row.bands.size();
    return size;
}

void drawHeader(SvgWriter& svg, const Meta& meta, const Layout& l, double y) {
    // The baseline sits 10 px into the 30 px header block, and the rule lies 7 px below it at 17
    // px, so both fit inside kHeaderBlock.
    const double hy = y + 10;
    if (!meta.time.empty()) {
        // The time starts at the strip's left edge, while the cell line is centred over the strip,
        // so the two can share one baseline.
        svg.open("text").plain("x", l.stripLeft).plain("y", hy).attr("font-size", "12.5").attr("fill", kInk)
            .userText("text", meta.time);
    }
    if (!meta.cellLine.empty()) {
        svg.open("text").plain("x", l.stripLeft + l.stripWidth / 2).plain("y", hy).attr("text-anchor", "middle")
            .attr("font-size", "12.5").attr("fill", kInk).userText("text", meta.cellLine);
    }
    // The rule spans exactly the strip's width. render calls drawHeader only when layout.header is
    // set, so at least one of the two texts is drawn above it.
    svg.open("line").plain("x1", l.stripLeft).plain("y1", hy + 7).plain("x2", l.stripLeft + l.stripWidth)
        .plain("y2", hy + 7).attr("stroke", kRule).attr("stroke-width", "1").close();
}

void drawLanes(SvgWriter& svg, const std::vector<std::string>& lanes, const Layout& l, double y) {
    // Names stand 8 px above the bottom of the lane band, so the first row starts just below their
    // feet.
    const double base = y + l.laneBand - 8;
    // Slots divide the strip by the lane count, the same division computeLayout used when it
    // narrowed the strip so that the last name's rise stays inside the canvas.
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        // Anchored at its start, so the name rises to the right from its slot's centre.
        svg.open("text").beginAttr("transform").raw("translate(").fixed(laneSlot(l, i, lanes.size()).centre, 1)
            .raw(" ").plain(base).raw(") rotate(-45)").endAttr().attr("font-size", "11.5").attr("fill", kRule)
            .userText("text", cutToWidth(lanes[i], l.laneLimit, kLaneFont));
    }
}

void drawBands(SvgWriter& svg, const Row& row, const Layout& l, double y, double h) {
    const std::size_t m = row.bands.size();
    // drawBands is reached only with at least one band, so m is never 0; each ellipse spans 30 %
    // of its slot but no less than 6 px, e.g. a 500 px strip with 10 bands gives rx 15, and with
    // 100 bands gives rx 6.
    const double rx = std::max(6.0, l.stripWidth / static_cast<double>(m) * 0.3);
    for (std::size_t j = 0; j < m; ++j) {
        // Intensity sets both size and darkness: with h = 46, v = 1 gives ry 9.2 and opacity 0.95,
        // and v = 0 gives ry 4.6 and opacity 0.1.
        const double v = intensity(row.bands[j]);
        // Neighbours sit a little apart, as bands never line up exactly on a gel.
        const double shift = j % 2 == 1 ? 1.5 : -1.5;
        // Band slots divide the strip by the band count, not the lane count, so bands line up
        // under lanes only when the two counts match. The blur filter is defined by render
        // whenever some row reaches this function.
        svg.open("ellipse").fixed("cx", laneSlot(l, j, m).centre + shift, 1).fixed("cy", y + h / 2, 1)
            .fixed("rx", rx, 1).fixed("ry", std::max(3.0, h * (0.1 + 0.1 * v)), 1).attr("fill", kInk)
            .fixed("opacity", 0.1 + 0.85 * v, 2).attr("filter", "url(#blotBlur)").close();
    }
}

void drawRow(SvgWriter& svg, const Row& row, bool pictured, const Layout& l, double y) {
    const double h = rowHeight(row, l);
    const double bx = l.stripLeft, bw = l.stripWidth;
    // The label ends 10 px left of the strip, which matches the gap computeLayout leaves; its
    // baseline sits 4 px below the row's middle so the 12 px text looks centred.
    svg.open("text").plain("x", bx - 10).plain("y", y + h / 2 + 4).attr("text-anchor", "end").attr("font-size", "12")
        .attr("fill", kInk).userText("text", cutToWidth(row.antibody, l.labelLimit, kLabelFont));
    // Only addresses that render accepted through isStripImage reach href; any other row falls
    // through to bands or the placeholder.
    if (pictured) {
        // Filling the row's box: a row that follows its strip keeps the
        // strip's proportions, one given its own height stretches it.
        svg.open("image").plain("x", bx).plain("y", y).plain("width", bw).plain("height", h)
            .attr("preserveAspectRatio", "none").attr("href", row.image).attr("xlink:href", row.image).close();
        if (row.border) {
            svg.open("rect").plain("x", bx).plain("y", y).plain("width", bw).plain("height", h).attr("fill", "none")
                .attr("stroke", "#ddd8e6").attr("stroke-width", "0.8").close();
        }
    } else if (!row.bands.empty()) {
        drawBands(svg, row, l, y, h);
    } else {
        // Placeholder text goes through programText because it is the program's own, while
        // antibody names, lanes and notes go through userText.
        svg.open("rect").plain("x", bx).plain("y", y).plain("width", bw).plain("height", h).attr("fill", "#f7f5fb")
            .attr("stroke", "#e2dded").attr("stroke-dasharray", "4 4").close();
        svg.open("text").plain("x", bx + bw / 2).plain("y", y + h / 2 + 4).attr("text-anchor", "middle")
            .attr("font-size", "11").attr("fill", kHint).programText("text", kPlaceholderText);
    }
}

}  // namespace

RenderResult render(const Blot& blot) {
    const Layout l = computeLayout(blot);
    // Which rows show their strip, checked once: strips are long.
    std::vector<bool> pictured(blot.rows.size());
    bool bands = false;
    for (std::size_t i = 0; i < blot.rows.size(); ++i) {
        pictured[i] = isStripImage(blot.rows[i].image);
        // A row whose picture is accepted draws that picture and never its bands. Only rows that
        // will actually draw bands make the blur filter necessary.
        bands = bands || (!pictured[i] && !blot.rows[i].bands.empty());
    }

    SvgWriter svg(expectedSize(blot));
    // The viewBox equals the canvas size, so one user unit is one pixel of the layout.
    svg.open("svg").attr("xmlns", "http://www.w3.org/2000/svg").attr("xmlns:xlink", "http://www.w3.org/1999/xlink")
        .plain("width", l.width).plain("height", l.height).beginAttr("viewBox").raw("0 0 ").plain(l.width).raw(" ")
        .plain(l.height).endAttr().attr("font-family", kFontFamily).openEnd();
    // The white background comes first so that every later element paints over it.
    svg.open("rect").plain("width", l.width).plain("height", l.height).attr("fill", "#ffffff").close();
    if (bands) {
        svg.raw("<defs><filter id=\"blotBlur\" x=\"-20%\" y=\"-80%\" width=\"140%\" height=\"260%\">"
                "<feGaussianBlur stdDeviation=\"1.5\"/></filter></defs>");
    }

    // y advances in the same order and by the same amounts that computeLayout summed into the
    // height: padding, header, note, lane band, then each row with its gap. If the two ever
    // differ, the last row runs past the canvas.
    double y = kPad;
    if (l.header) {
        drawHeader(svg, blot.meta, l, y);
        y += kHeaderBlock;
    }
    if (l.note) {
        svg.open("text").plain("x", l.stripLeft).plain("y", y + 8).attr("font-size", "11.5").attr("fill", "#3a3543")
            .userText("text", blot.meta.leftTop);
        y += kNoteBlock;
    }
    if (!blot.lanes.empty()) {
        drawLanes(svg, blot.lanes, l, y);
        y += l.laneBand;
    }
    for (std::size_t i = 0; i < blot.rows.size(); ++i) {
        drawRow(svg, blot.rows[i], pictured[i], l, y);
        // rowHeight is recomputed with the same layout that drawRow used, so the step matches the
        // drawn row.
        y += rowHeight(blot.rows[i], l) + kRowGap;
    }
    if (blot.rows.empty()) {
        // With no rows, y is still the top of where rows would go. For a new blot that is 26 + 42
        // = 68, which puts this hint at 92, inside the 150 px minimum height.
        svg.open("text").plain("x", l.stripLeft + l.stripWidth / 2).plain("y", y + 24).attr("text-anchor", "middle")
            .attr("font-size", "12").attr("fill", kHint).programText("text", kEmptyFigureText);
    }
    svg.end("svg");
    // The canvas size travels with the text so the caller can size its element without parsing the
    // SVG.
    return {svg.take(), l.width, l.height};
}

}  // namespace quarn::blot
