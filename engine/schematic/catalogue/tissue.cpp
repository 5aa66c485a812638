// Tissues: the lymph node, a vessel, a tumour mass and a stained section.
// The organs of the same category are in organs.cpp.
#include <cmath>

#include "schematic/catalogue/pieces.hpp"
#include "schematic/catalogue/registry.hpp"

namespace quarn::schematic {
namespace {

// Multiplying a value in degrees by this gives radians, as std::cos and std::sin expect.
constexpr double kDegree = 3.14159265358979323846 / 180;

// Bean outline of the node, hilum on the right.
constexpr std::string_view kBean =
    "M-92 -8C-98 -50 -52 -70 -2 -68C48 -70 88 -54 90 -30C92 -14 74 -12 74 0C74 12 92 14 90 30"
    "C88 54 48 70 -2 68C-52 70 -98 50 -92 8Z";

// The efferent vessel starts at (72, 0), inside the bean, whose right edge at y 0 is x 74. Drawing
// the vessel before the bean lets the bean's fill cover that starting end.
void lymphnode(Canvas& c, const Look& l) {
    const std::string_view capsule = "#cf8fa9";
    // Efferent vessel leaving the hilum.
    c.path("M72 0C86 -2 96 6 112 4", Paint::line(capsule, 7).roundCap());
    // A narrower, lighter stroke over the same path leaves a wall of the capsule colour on both
    // sides, so the vessel reads as a tube.
    c.path("M72 0C86 -2 96 6 112 4", Paint::line("#fbe3ee", 3.6).roundCap());
    c.path(kBean, Paint::fill(l.fill()).stroke(capsule, 1.8).roundJoin());
    // The outline is centred near the origin, so scaling it by 0.8 gives a smaller, inner copy
    // that stays centred.
    c.begin("scale(0.8)");
    c.path(kBean, Paint::fill("#fdeef4").stroke(capsule, 1).opacity(0.8));
    c.end();
    // Trabeculae run from the capsule towards the medulla.
    c.path("M70 -2L24 -10M70 2L28 14M-40 -66L-30 -40M30 -66L22 -40M-40 66L-30 40M30 66L22 40",
           Paint::line("#e6b8ca", 1.3).roundCap());
    // Places 11 follicles at 38°, 66.4°, … 322° around an ellipse 70 by 46. This leaves the sector
    // from -38° to 38° free, which is the hilum side on the right.
    for (int i = 0; i < 11; ++i) {
        const double a = (38 + 28.4 * i) * kDegree;
        const double x = std::cos(a) * 70, y = std::sin(a) * 46;
        c.circle(x, y, 10, Paint::fill("#f6cbdc").stroke(capsule, 0.9));
        c.circle(x + 1, y + 1, 4.6, Paint::fill("#fdf0f5"));
    }
}

// The open end at x 130 uses ellipse half-heights 27 and 16, which match the wall rectangle (54
// tall) and the lumen rectangle (32 tall).
void vessel(Canvas& c, const Look& l) {
    const std::string_view wall = "#cc8f93";
    c.rect(-130, -27, 260, 54, 6, Paint::fill(l.fill()).stroke(wall, 1.5));
    c.rect(-130, -16, 260, 32, 0, Paint::fill("#fff8f7").stroke(wall, 0.8));
    c.ellipse(130, 0, 5, 27, Paint::fill(l.fill()).stroke(wall, 1.2));
    c.ellipse(130, 0, 2.6, 16, Paint::fill("#fff8f7").stroke(wall, 0.7));
    // Red cell centres stay within ±5 of the axis, well inside the lumen, whose half-height is 16.
    const double reds[][2] = {{-104, -4}, {-70, 5}, {-30, -5}, {14, 4}, {58, -4}, {96, 5}};
    for (const auto& r : reds) {
        c.ellipse(r[0], r[1], 8, 5.5, Paint::fill("#e8837b").stroke("#c9564f", 0.9));
        c.ellipse(r[0], r[1], 3.6, 2, Paint::fill("#f2aaa4"));
    }
    const double smalls[][2] = {{-88, 6}, {-8, 6}, {76, 7}, {-50, -7}, {36, -7}};
    for (const auto& s : smalls) c.circle(s[0], s[1], 4, Paint::fill("#cdbaf3").stroke("#8465e8", 0.9));
}

// Each cell's body, nucleus and dot are drawn before the next cell, so later cells cover the edges
// of earlier ones. Neighbours are about 57 apart against a combined radius of 62, so they overlap,
// and the centre cell, drawn last, lies on top.
void tumormass(Canvas& c, const Look& l) {
    const std::string_view outline = "#d96c9b";
    const double cells[][2] = {{-50, -28}, {0, -42}, {50, -28}, {50, 28}, {0, 42}, {-50, 28}, {0, 0}};
    for (const auto& p : cells) {
        c.circle(p[0], p[1], 31, Paint::fill(l.fill()).stroke(outline, 1.5));
        c.ellipse(p[0] + 2, p[1] + 1, 11, 9, Paint::fill("#f3b6cf").stroke(outline, 0.9));
        dot(c, p[0] - 1, p[1] - 1, 2.2, "#bd4f80");
    }
    // The dashed ring is drawn after all the cells, so it shows over the centre cell.
    c.circle(0, 0, 19, Paint::line("#bd4f80", 1.2).dash("4 3"));
}

void section(Canvas& c, const Look& l) {
    c.rect(-100, -54, 200, 108, 14, Paint::fill(l.fill()).stroke("#d8aaa2", 1.4));
    c.path("M-98 -20C-60 -36 -30 -4 0 -18C30 -32 62 -4 98 -20", Paint::line("#efc4cf", 7).opacity(0.55));
    c.path("M-98 22C-60 8 -30 38 0 22C30 8 62 36 98 20", Paint::line("#e6cdea", 7).opacity(0.55));
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            // The columns sit at x -66, -22, 22 and 66. The middle row is shifted 14 to the right
            // (to -52 … 80) to stagger the grid, and the rows lie at y -30, 0 and 30.
            const double x = -66 + 44 * col + (row == 1 ? 14 : 0), y = -30 + 30 * row;
            c.ellipse(x, y, 11, 8, Paint::fill("#f8e1e4").stroke("#d8aaa2", 1));
            dot(c, x + 1, y, 3.4, "#9a6fb8", 0.85);
        }
    }
}

}  // namespace

void addTissues(std::vector<Component>& out) {
    // The new entries are appended after any that are already in `out`. The stained section is
    // registered under the key "tissue", the same string as its category.
    out.insert(out.end(), {
        {"lymphnode", "淋巴结", "tissue", 226, 150, "#fff7fa", {}, lymphnode},
        {"vessel", "血管 / 淋巴管", "tissue", 272, 66, "#fdecea", {}, vessel},
        {"tumormass", "肿瘤团块", "tissue", 178, 150, "#fbe0ea", {}, tumormass},
        {"tissue", "组织切片", "tissue", 212, 124, "#fdf6f4", {}, section},
    });
}

}  // namespace quarn::schematic
