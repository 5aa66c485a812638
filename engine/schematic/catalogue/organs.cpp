// Organs of the tissue category, each seen from the front (the brain from
// above), in the organ's own colour with its landmarks.
#include "schematic/catalogue/pieces.hpp"
#include "schematic/catalogue/registry.hpp"

namespace quarn::schematic {
namespace {

// A tube: an outline stroke under a narrower stroke of the inside colour.
void tube(Canvas& c, std::string_view d, std::string_view outline, std::string_view inside, double width) {
    // The inside stroke is 3 narrower, leaving 1.5 of outline on each side, so width must exceed
    // 3; e.g. 11 gives an 8-wide inside.
    c.path(d, Paint::line(outline, width).roundCap());
    c.path(d, Paint::line(inside, width - 3).roundCap());
}

void lung(Canvas& c, const Look& l) {
    const std::string_view line = "#cf8fa9";
    const Paint lobe = Paint::fill(l.fill()).stroke(line, 1.6).roundJoin();
    // The two lobes share one Paint and are exact mirror images in x = 0.
    c.path("M-9 -26C-22 -36 -46 -30 -55 -6C-62 16 -60 44 -50 54C-40 60 -20 56 -11 46C-7 30 -6 0 -9 -26Z", lobe);
    c.path("M9 -26C22 -36 46 -30 55 -6C62 16 60 44 50 54C40 60 20 56 11 46C7 30 6 0 9 -26Z", lobe);
    // Drawn after the lobes, so the tube and its rings at y = -52 … -31 lie on top.
    tube(c, "M0 -58V-24", line, "#fdf3f6", 11);
    c.path("M-4 -52H4M-4 -45H4M-4 -38H4M-4 -31H4", Paint::line(line, 1).opacity(0.7));
    // Branches start from the tube's foot at (0, -24); the right half repeats the left with x
    // negated.
    c.path("M0 -24L-16 -8L-28 10M-16 -8L-20 24M-28 10L-42 24M-28 10L-32 36M-20 24L-24 42"
           "M0 -24L16 -8L28 10M16 -8L20 24M28 10L42 24M28 10L32 36M20 24L24 42",
           Paint::line(line, 1.6).round());
}

void liver(Canvas& c, const Look& l) {
    const std::string_view line = "#b97b72";
    c.path("M-62 -18C-62 -42 -20 -46 22 -40C46 -37 64 -30 64 -20C64 -8 42 4 22 14C2 26 -20 40 -40 38"
           "C-58 36 -64 10 -62 -18Z",
           Paint::fill(l.fill()).stroke(line, 1.6).roundJoin());
    c.path("M-2 -40C-8 -20 -4 0 -14 24M30 -30C24 -16 20 -6 8 4", Paint::line(line, 1.2).opacity(0.6).roundCap());
    // A separate shape with its own colours, drawn after the body so it overlaps the lower edge at
    // about y = 20..46.
    c.path("M-24 20C-30 30 -26 46 -16 46C-8 46 -6 34 -10 22Z", Paint::fill("#8cc56b").stroke("#5d9a44", 1.2));
}

void spleen(Canvas& c, const Look& l) {
    const std::string_view line = "#a87788";
    c.path("M-48 -6C-46 -30 -10 -34 18 -26C40 -20 52 -6 48 10C44 26 20 30 0 24C-10 20 -16 28 -30 26"
           "C-46 22 -50 10 -48 -6Z",
           Paint::fill(l.fill()).stroke(line, 1.6).roundJoin());
    // The hilum sits in the notch of the lower edge, vessels entering it.
    c.path("M-26 20C-18 12 -4 12 4 20", Paint::line(line, 1.3).opacity(0.7).roundCap());
    // The two dots sit on the curve above, near y = 14, and are drawn after it.
    dot(c, -16, 14, 2.2, "#c0566f", 0.7);
    dot(c, -6, 14, 2.2, "#5a78b8", 0.7);
}

void kidney(Canvas& c, const Look& l) {
    const std::string_view line = "#b97b86";
    // A 4-wide stroke from the notch at (18, 6) down to (24, 50), drawn before the body.
    c.path("M18 6C28 16 30 32 24 50", Paint::line(line, 4).roundCap());
    c.path("M8 -46C-22 -52 -42 -30 -42 0C-42 30 -22 50 6 44C20 40 24 26 16 18C8 12 8 -12 16 -18"
           "C24 -26 22 -42 8 -46Z",
           Paint::fill(l.fill()).stroke(line, 1.6).roundJoin());
    // This inner shape closes the notch between (16, -12) and (16, 10) and is drawn on top of the
    // body.
    c.path("M16 -12C2 -10 0 8 16 10", Paint::fill("#f8ecee").stroke(line, 1.2));
    // Two translucent ellipses on the outer half of the body, one above and one below y = 0.
    c.ellipse(-24, -12, 6, 9, Paint::fill("#e9c3ca").opacity(0.8));
    c.ellipse(-22, 16, 6, 9, Paint::fill("#e9c3ca").opacity(0.8));
}

void heart(Canvas& c, const Look& l) {
    const std::string_view line = "#b8534f";
    // Both tubes go first so the body, drawn after, covers their lower ends at y = -30 and y =
    // -28.
    tube(c, "M-8 -30V-44C-8 -56 12 -56 14 -44", line, "#f3b9b7", 10);
    tube(c, "M12 -28L20 -50", line, "#c9d8f2", 9);
    c.path("M0 50C-30 30 -47 8 -47 -12C-47 -32 -32 -40 -20 -40C-10 -40 -4 -34 0 -28C4 -34 10 -40 20 -40"
           "C32 -40 47 -32 47 -12C47 8 30 30 0 50Z",
           Paint::fill(l.fill()).stroke(line, 1.7).roundJoin());
    c.path("M6 -26C-2 0 8 22 0 44", Paint::line(line, 1.3).opacity(0.55).roundCap());
}

void brain(Canvas& c, const Look& l) {
    const std::string_view line = "#9a7fb0";
    c.path("M0 -48C-32 -52 -56 -30 -56 -2C-56 28 -34 50 0 48C34 50 56 28 56 -2C56 -30 32 -52 0 -48Z",
           Paint::fill(l.fill()).stroke(line, 1.7).roundJoin());
    // The midline at x = 0 is the axis that the mirrored gyri below reflect about.
    c.path("M0 -46V46", Paint::line(line, 1.4));
    const std::string_view gyri =
        "M-8 -36C-22 -34 -20 -24 -34 -22M-8 -14C-24 -10 -20 2 -40 2M-8 12C-22 16 -16 26 -32 32"
        "M-38 -34C-46 -24 -42 -14 -50 -6M-44 12C-40 22 -46 28 -40 38M-20 -46C-18 -40 -26 -36 -22 -30";
    c.path(gyri, Paint::line(line, 1.3).opacity(0.75).roundCap());
    // scale(-1 1) mirrors the same gyri string into the right half, so editing the string changes
    // both sides.
    c.begin("scale(-1 1)");
    c.path(gyri, Paint::line(line, 1.3).opacity(0.75).roundCap());
    c.end();
}

}  // namespace

void addOrgans(std::vector<Component>& out) {
    out.insert(out.end(), {
        {"lung", "肺", "tissue", 128, 122, "#fde8ee", {}, lung},
        {"liver", "肝", "tissue", 130, 104, "#f6e0dd", {}, liver},
        {"spleen", "脾", "tissue", 108, 76, "#f0dfe7", {}, spleen},
        {"kidney", "肾", "tissue", 96, 104, "#f3dfe3", {}, kidney},
        {"heart", "心脏", "tissue", 104, 112, "#f9dcdc", {}, heart},
        {"brain", "脑", "tissue", 118, 104, "#f1e7f6", {}, brain},
    });
}

}  // namespace quarn::schematic
