// Bench instruments, each with the part that names it: the microscope's
// optics, the centrifuge's rotor, the cycler's wells, a green display.
#include <cmath>

#include "schematic/catalogue/pieces.hpp"
#include "schematic/catalogue/registry.hpp"

namespace quarn::schematic {
namespace {

// Colours shared by every instrument, so outlines, displays and dark parts match across the set.
constexpr std::string_view kLine = "#7d8797";
constexpr std::string_view kScreen = "#dff3e6", kScreenLine = "#2f8a62", kLight = "#43a97c";
constexpr std::string_view kDark = "#4a5060";

// The main-body paint: the Look's fill with the shared outline. Each call builds a new Paint.
Paint body(const Look& l) { return Paint::fill(l.fill()).stroke(kLine, 1.4).roundJoin(); }

// A green screen with a small rising curve.
void screen(Canvas& c, double x, double y, double w, double h) {
    // The curve goes from 3 in from the bottom-left corner to 3 in from the top-right corner. For
    // screen(-44, -10, 34, 22) it runs from (-41, 9) to (-13, -7), with control points (-30.4, 9)
    // and (-27, -7).
    c.rect(x, y, w, h, 2, Paint::fill(kScreen).stroke(kScreenLine, 1));
    PathData d;
    d.M(x + 3, y + h - 3).C(x + w * 0.4, y + h - 3, x + w * 0.5, y + 3, x + w - 3, y + 3);
    c.path(d.str(), Paint::line(kScreenLine, 1.1).roundCap());
}

void microscope(Canvas& c, const Look& l) {
    // The base and the short block drawn first sit under the curved part, which is painted over
    // them.
    c.rect(-42, 46, 84, 12, 4, body(l));
    c.rect(14, 30, 14, 18, 2, body(l));
    // The arm: a C from the base up to the head.
    c.path("M21 38C38 18 38 -14 16 -30", Paint::line(kLine, 15).roundCap());
    c.path("M21 38C38 18 38 -14 16 -30", Paint::line(l.fill(), 12).roundCap());
    c.rect(-40, 6, 64, 8, 2, body(l));
    c.rect(-32, 2, 30, 4, 1, Paint::fill("#d7e8fb").stroke(kLine, 0.8));
    // Rotates by -32 degrees about (-2, -32), so the tube and its dark cap tilt together until
    // end.
    c.begin("rotate(-32 -2 -32)");
    c.rect(-8, -66, 13, 36, 3, body(l));
    c.rect(-10, -70, 17, 7, 2, Paint::fill(kDark));
    c.end();
    // This block is drawn after the tilted tube so it covers the tube's lower end.
    c.rect(-14, -38, 38, 16, 5, body(l));
    c.path("M-8 -22H6L4 -6H-6Z", Paint::fill("#cfd6e2").stroke(kLine, 1.2).roundJoin());
    c.rect(-6, -8, 10, 4, 1, Paint::fill(kDark));
    c.circle(30, 18, 7.5, Paint::fill("#cfd6e2").stroke(kLine, 1.3));
    dot(c, 30, 18, 2.4, kLine);
}

void centrifuge(Canvas& c, const Look& l) {
    c.rect(-46, 4, 92, 44, 8, body(l));
    // The dome is drawn after the box, and the ellipse with its six marks goes over the dome.
    c.path("M-44 6C-44 -40 44 -40 44 6Z", Paint::fill("#f4f6fa").stroke(kLine, 1.4).roundJoin());
    c.ellipse(0, -8, 30, 12, Paint::fill("#d9dfe9").stroke(kLine, 1.1));
    for (int i = 0; i < 6; ++i) {
        const double a = i * 3.14159265358979323846 / 3;
        // Six marks 60 degrees apart. The x radius is 19 and the y radius 7.4, which squashes
        // their ring in about the same ratio as the 30-by-12 ellipse they sit on.
        c.ellipse(std::cos(a) * 19, -8 + std::sin(a) * 7.4, 3.4, 2, Paint::fill(kDark));
    }
    dot(c, 0, -8, 2.6, kLine);
    c.rect(-30, 18, 32, 14, 2, Paint::fill(kScreen).stroke(kScreenLine, 1));
    c.path("M-25 25H-3", Paint::line(kScreenLine, 1.2).dash("3 2"));
    c.circle(18, 25, 5, Paint::fill("#cfd6e2").stroke(kLine, 1.1));
    c.circle(33, 25, 5, Paint::fill("#cfd6e2").stroke(kLine, 1.1));
}

void pcr(Canvas& c, const Look& l) {
    c.rect(-52, -20, 104, 62, 7, body(l));
    c.path("M-48 -20L-42 -40H42L48 -20Z", Paint::fill("#dde2ec").stroke(kLine, 1.4).roundJoin());
    c.line(-40, -30, 40, -30, Paint::line(kLine, 0.9).opacity(0.6));
    screen(c, -44, -10, 34, 22);
    // Two rows of six circles. The columns are 8.6 apart, from x -2 to 41, and the rows sit at y
    // -4 and 6.
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 6; ++col) {
            c.circle(-2 + 8.6 * col, -4 + 10 * row, 3, Paint::fill("#f7fafd").stroke(kLine, 0.9));
        }
    }
    c.circle(-27, 28, 5, Paint::fill("#cfd6e2").stroke(kLine, 1.1));
    c.rect(-4, 25, 44, 5, 2, Paint::fill(kDark));
}

void spectrophotometer(Canvas& c, const Look& l) {
    c.rect(-52, -22, 104, 64, 7, body(l));
    // The raised top is drawn before the dark rect and its light window, which are painted over
    // the body.
    c.path("M0 -22V-36C0 -40 4 -42 8 -42H44C48 -42 50 -40 50 -36V-22Z", Paint::fill("#dde2ec").stroke(kLine, 1.4));
    c.rect(12, -14, 24, 10, 2, Paint::fill(kDark));
    c.rect(20, -12, 8, 6, 1, Paint::fill("#bfe0f8"));
    screen(c, -44, -12, 38, 24);
    c.circle(22, 24, 5, Paint::fill("#cfd6e2").stroke(kLine, 1.1));
    c.circle(38, 24, 5, Paint::fill("#cfd6e2").stroke(kLine, 1.1));
}

void incubator(Canvas& c, const Look& l) {
    // Painted from the outside in: the body, the display strip, the door, the inner window and its
    // shelves, then the handle.
    c.rect(-44, -58, 88, 116, 6, body(l));
    c.rect(-40, -54, 80, 14, 3, Paint::fill(kScreen).stroke(kScreenLine, 1));
    c.path("M-34 -47H-8", Paint::line(kScreenLine, 1.4).dash("3 2"));
    dot(c, 30, -47, 2.6, kLight);
    c.rect(-38, -34, 70, 82, 4, Paint::fill("#f6f7fa").stroke(kLine, 1.2));
    c.rect(-30, -26, 52, 48, 3, Paint::fill("#e3eef9").stroke(kLine, 1));
    c.path("M-30 -10H22M-30 6H22", Paint::line(kLine, 1.2));
    c.rect(26, -16, 4, 30, 2, Paint::fill(kLine));
    c.path("M-26 34H-6M-26 39H-6M-26 44H-6", Paint::line(kLine, 1).opacity(0.7));
}

void balance(Canvas& c, const Look& l) {
    c.ellipse(0, -30, 34, 6, Paint::fill("#eef1f6").stroke(kLine, 1.4));
    c.rect(-4, -26, 8, 12, 1, Paint::fill("#cfd6e2").stroke(kLine, 1));
    c.path("M-44 -14H44L40 36H-40Z", body(l));
    c.rect(-32, -2, 40, 16, 2, Paint::fill(kScreen).stroke(kScreenLine, 1));
    // Fixed text, not taken from the item.
    c.text(-12, 10, "0.000", Font{9, kScreenLine, 700, "Arial, sans-serif"});
    c.circle(20, 6, 4.5, Paint::fill("#cfd6e2").stroke(kLine, 1));
    c.circle(32, 6, 4.5, Paint::fill("#cfd6e2").stroke(kLine, 1));
    c.rect(-36, 36, 10, 6, 2, Paint::fill(kDark));
    c.rect(26, 36, 10, 6, 2, Paint::fill(kDark));
}

// The Look is ignored and every colour is fixed, so this piece never recolours.
void workstation(Canvas& c, const Look&) {
    c.rect(-52, -46, 104, 68, 5, Paint::fill("#3f4656").stroke("#2e3440", 1.4));
    c.rect(-46, -40, 92, 56, 2, Paint::fill(colour::white));
    // Each row is {x, height}. Every bar's bottom sits at y 12.
    const double bars[][2] = {{-38, 20}, {-28, 30}, {-18, 24}, {-8, 36}};
    for (const auto& b : bars) c.rect(b[0], 12 - b[1], 7, b[1], 1, Paint::fill("#b9a4ee").stroke(colour::violet, 0.8));
    c.path("M6 6L16 -6L26 0L38 -22", Paint::line(colour::violetD, 1.6).round());
    c.path("M4 12H42M4 12V-30", Paint::line("#c9c3d6", 0.8));
    c.path("M-6 22H6L10 34H-10Z", Paint::fill("#cfd6e2").stroke(kLine, 1.1));
    c.path("M-56 40H56L60 48H-60Z", Paint::fill("#e3e7ee").stroke(kLine, 1.2).roundJoin());
    c.path("M-48 44H48", Paint::line(kLine, 1).dash("3 2").opacity(0.7));
}

void vortex(Canvas& c, const Look& l) {
    // Rotates by 12 degrees about (0, -24), so the tube and its cap tilt together. The upright
    // body is drawn after end.
    c.begin("rotate(12 0 -24)");
    c.path("M-6 -40H6V-14L0 -6L-6 -14Z", Paint::fill("#dbeafe").stroke(kLine, 1.1).roundJoin());
    c.rect(-7, -44, 14, 5, 1.5, Paint::fill("#cfd6e2").stroke(kLine, 1));
    c.end();
    c.ellipse(0, -12, 14, 5, Paint::fill(kDark));
    c.path("M-30 36L-24 -6C-22 -12 22 -12 24 -6L30 36Z", body(l));
    c.rect(-38, 32, 76, 8, 3, Paint::fill("#cfd6e2").stroke(kLine, 1.2));
    c.circle(-8, 16, 7, Paint::fill("#cfd6e2").stroke(kLine, 1.2));
    c.path("M-8 11V16", Paint::line(kDark, 1.4).roundCap());
    dot(c, 12, 16, 3, kLight);
}

}  // namespace

// Appends eight instrument entries after whatever `out` already holds. The workstation gives no
// colours, since its drawing ignores the Look.
void addInstruments(std::vector<Component>& out) {
    out.insert(out.end(), {
        {"microscope", "显微镜", "instrument", 106, 124, "#e6ebf3", {}, microscope},
        {"centrifuge", "离心机", "instrument", 104, 104, "#e8ecf4", {}, centrifuge},
        {"pcr", "PCR 仪", "instrument", 112, 92, "#eceff5", {}, pcr},
        {"spectrophotometer", "分光光度计", "instrument", 112, 92, "#eceff5", {}, spectrophotometer},
        {"incubator", "培养箱", "instrument", 100, 124, "#eef0f5", {}, incubator},
        {"balance", "电子天平", "instrument", 100, 92, "#eceff5", {}, balance},
        {"workstation", "分析工作站", "instrument", 126, 96, {}, {}, workstation},
        {"vortex", "涡旋仪", "instrument", 84, 84, "#e8ecf4", {}, vortex},
    });
}

}  // namespace quarn::schematic
