// Cells: round lymphocytes with their receptors, an antigen-presenting cell
// with dendrites, a macrophage, a tumour cell, blood cells and a fibroblast.
#include "schematic/catalogue/pieces.hpp"
#include "schematic/catalogue/registry.hpp"

namespace quarn::schematic {
namespace {

// A small Y (receptor or antibody) standing on the rim at `r`, turned by `deg`
// from straight up.
void rimY(Canvas& c, double deg, double r, std::string_view colour) {
    // The rotation has no centre point, so it turns about the origin, which is the cell's centre;
    // the Y therefore moves around the rim of radius r. The stem runs from -r to -r-3.5 and the
    // arms reach x ±3 at -r-6.5.
    c.begin("rotate(" + fq(deg) + ")");
    PathData d;
    d.M(0, -r).L(0, -r - 3.5).M(0, -r - 3.5).L(-3, -r - 6.5).M(0, -r - 3.5).L(3, -r - 6.5);
    c.path(d.str(), Paint::line(colour, 1.4).round());
    c.end();
}

// cellBase and the nucleus are drawn before the receptors. The receptors stand at -38, 0 and 38
// degrees, so all three sit on the upper rim.
void tcell(Canvas& c, const Look& l) {
    cellBase(c, 22, l.fill(), "#8465e8");
    nucleus(c, 0, 2, 11, "#d8ccfa", "#8465e8");
    for (const double deg : {-38.0, 0.0, 38.0}) rimY(c, deg, 22, "#6b4bd6");
}

void bcell(Canvas& c, const Look& l) {
    cellBase(c, 22, l.fill(), "#4f8fe0");
    nucleus(c, 0, 2, 11, "#c9ddf8", "#4f8fe0");
    // Five receptors 72 degrees apart, spread evenly around the whole rim.
    for (const double deg : {0.0, 72.0, 144.0, 216.0, 288.0}) rimY(c, deg, 22, "#3975c4");
}

void dcell(Canvas& c, const Look& l) {
    const std::string_view outline = "#8465e8";
    const double lengths[] = {24, 30, 36};
    // Each dendrite is a tube: a wide outline stroke under a narrower fill stroke.
    for (int pass = 0; pass < 2; ++pass) {
        PathData d;
        for (int i = 0; i < 10; ++i) {
            // Ten spokes at 10 + 36·i degrees, converted to radians. Their lengths cycle through
            // 22, 28 and 34 because 2 is taken off each entry of `lengths`.
            const double a = (10 + 36 * i) * 3.14159265358979 / 180, len = lengths[i % 3] - 2;
            // Each spoke forks at 68% of its length. For len 22 the fork is at 14.96, just inside
            // the radius-15 body, so on the shortest spokes only the two branches show.
            const double fork = len * 0.68;
            const double fx = std::cos(a) * fork, fy = std::sin(a) * fork;
            // Each spoke starts at radius 12, so the body circle drawn after both passes covers
            // its inner end.
            d.M(std::cos(a) * 12, std::sin(a) * 12).L(fx, fy);
            // Two branches leave the fork at ±0.42 radians and end at the spoke's full length.
            for (const double side : {-0.42, 0.42}) {
                d.M(fx, fy).L(std::cos(a + side) * len, std::sin(a + side) * len);
            }
        }
        // Both passes build the same path. The first strokes it 4.4 wide in the outline colour,
        // the second 2.2 wide in the fill on top, leaving 1.1 of outline per side.
        c.path(d.str(), pass == 0 ? Paint::line(outline, 4.4).round() : Paint::line(l.fill(), 2.2).round());
    }
    // Drawn after both passes so it hides where the spokes begin.
    c.circle(0, 0, 15, Paint::fill(l.fill()).stroke(outline, 1.5));
    nucleus(c, 0, 0, 7, "#ddd0fb", outline);
}

// Fixed shapes only: one fill-coloured outline, one inner shape and three small circles drawn over
// it.
void macrophage(Canvas& c, const Look& l) {
    const std::string_view outline = "#9a63d8";
    c.path("M-24 -6C-31 -19 -15 -29 -4 -22C4 -31 21 -28 22 -16C31 -12 31 1 24 6C30 17 19 28 8 22"
           "C0 30 -16 28 -18 18C-30 16 -31 2 -24 -6Z",
           Paint::fill(l.fill()).stroke(outline, 1.5).roundJoin());
    c.path("M-9 -9C-2 -15 9 -12 10 -3C11 5 5 10 -1 7C-4 5 -6 9 -10 7C-15 3 -14 -5 -9 -9Z",
           Paint::fill("#e4d3fa").stroke(outline, 1));
    c.circle(13, 10, 3.2, Paint::fill("#d8c2f4").stroke(outline, 0.8));
    c.circle(-12, 13, 2.6, Paint::fill("#d8c2f4").stroke(outline, 0.8));
    c.circle(13, -12, 2.3, Paint::fill("#d8c2f4").stroke(outline, 0.8));
}

void tumor(Canvas& c, const Look& l) {
    const std::string_view outline = "#d96c9b";
    // Blebs first: the body covers their inner halves.
    c.circle(20, -17, 5, Paint::fill(l.fill()).stroke(outline, 1.2));
    c.circle(-24, 8, 4.5, Paint::fill(l.fill()).stroke(outline, 1.2));
    c.circle(6, 26, 4, Paint::fill(l.fill()).stroke(outline, 1.2));
    c.path("M-20 -14C-14 -25 4 -28 14 -20C25 -15 28 -2 24 8C22 19 12 26 0 24C-12 25 -24 18 -25 5"
           "C-27 -3 -25 -8 -20 -14Z",
           Paint::fill(l.fill()).stroke(outline, 1.6).roundJoin());
    c.ellipse(0, 0, 13, 10.5, Paint::fill("#f5c4d9").stroke(outline, 1.1));
    dot(c, -4, -2, 2.6, "#bd4f80");
    dot(c, 5, 3, 1.8, "#bd4f80");
}

// The inner circle is drawn at 0.7 opacity and the white ellipse at 0.5, so the fill shows through
// both.
void rbc(Canvas& c, const Look& l) {
    c.circle(0, 0, 17, Paint::fill(l.fill()).stroke("#c9564f", 1.5));
    c.circle(0, 0, 8.5, Paint::fill("#f6d2ce").stroke("#c9564f", 0.8).opacity(0.7));
    c.ellipse(-6, -8, 5, 2.6, Paint::fill(colour::white).opacity(0.5));
}

void platelet(Canvas& c, const Look& l) {
    c.path("M-12 -3L-7 -10L0 -8L6 -12L12 -5L10 2L13 8L5 11L-2 9L-9 11L-13 4Z",
           Paint::fill(l.fill()).stroke("#b87c25", 1.2).roundJoin());
    dot(c, 0, 0, 2.8, "#d99a3d");
}

void nk(Canvas& c, const Look& l) {
    cellBase(c, 21, l.fill(), "#7a57d0");
    nucleus(c, -3, 1, 10, "#d9cdf6", "#7a57d0");
    // Each row is an {x, y} position, all within the radius-21 cell.
    const double granules[][2] = {{10, -9}, {13, 2}, {9, 11}, {-4, 14}, {2, -14}};
    for (const auto& g : granules) dot(c, g[0], g[1], 2, "#7a57d0", 0.8);
}

void neutrophil(Canvas& c, const Look& l) {
    cellBase(c, 21, l.fill(), "#c08a58");
    // A segmented nucleus: three lobes joined by thin bridges.
    c.path("M-10 4L-1 -4L9 3", Paint::line("#8f5fa8", 2.2).roundCap());
    // Each row is {x, y, radius} for one circle.
    const double lobes[][3] = {{-10, 5, 5.5}, {-1, -5, 6}, {9, 4, 5.5}};
    for (const auto& b : lobes) c.circle(b[0], b[1], b[2], Paint::fill("#b796d4").stroke("#8f5fa8", 1));
    const double granules[][2] = {{-12, -10}, {10, -11}, {-4, 13}, {6, 14}, {14, -2}, {-15, 12}};
    for (const auto& g : granules) dot(c, g[0], g[1], 1.3, "#d0a36f", 0.9);
}

void fibroblast(Canvas& c, const Look& l) {
    const std::string_view outline = "#43a97c";
    // Two faint curved lines above and below, drawn before the body so it covers their ends.
    c.path("M-39 -13Q0 -27 39 -13", Paint::line(outline, 1).opacity(0.45).roundCap());
    c.path("M-39 14Q0 28 39 14", Paint::line(outline, 1).opacity(0.45).roundCap());
    c.path("M-40 0C-24 -5 -12 -13 0 -12C12 -13 24 -5 40 0C24 5 12 13 0 12C-12 13 -24 5 -40 0Z",
           Paint::fill(l.fill()).stroke(outline, 1.5).roundJoin());
    c.ellipse(0, 0, 11, 5, Paint::fill("#bde5cf").stroke(outline, 1));
}

}  // namespace

// Appends ten cell entries in the order listed, after whatever `out` already holds.
void addCells(std::vector<Component>& out) {
    out.insert(out.end(), {
        {"tcell", "T 细胞", "cell", 52, 54, "#efe9ff", {}, tcell},
        {"bcell", "B 细胞", "cell", 52, 54, "#e6f0fd", {}, bcell},
        {"dcell", "树突状细胞", "cell", 66, 66, "#f3eeff", {}, dcell},
        {"macrophage", "巨噬细胞", "cell", 62, 60, "#f6ecff", {}, macrophage},
        {"tumor", "肿瘤细胞", "cell", 62, 62, "#fdeaf2", {}, tumor},
        {"rbc", "红细胞", "cell", 40, 40, "#fbe7e5", {}, rbc},
        {"platelet", "血小板", "cell", 32, 32, "#fcf0da", {}, platelet},
        {"nk", "NK 细胞", "cell", 48, 48, "#f1e9ff", {}, nk},
        {"neutrophil", "中性粒细胞", "cell", 48, 50, "#fbf2e8", {}, neutrophil},
        {"fibroblast", "成纤维细胞", "cell", 82, 42, "#e3f5ec", {}, fibroblast},
    });
}

}  // namespace quarn::schematic
