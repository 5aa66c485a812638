// Pathway parts: membrane, receptors and a channel crossing it, the nucleus
// and the phosphate mark.
#include <cmath>

#include "schematic/catalogue/pieces.hpp"
#include "schematic/catalogue/registry.hpp"

namespace quarn::schematic {
namespace {

// A short piece of bilayer behind a membrane protein: head rows and tails.
void membraneStrip(Canvas& c, double half) {
    // Background 2·half wide and 24 tall, behind the lipids.
    c.rect(-half, -12, 2 * half, 24, 0, Paint::fill("#f3f7fd"));
    PathData tails, heads;
    // Lipids are placed every 10 units from -half + 5 while x ≤ half - 4; e.g. half = 46 gives 9
    // (x = -41 … 39) and half = 50 gives 10 (x = -45 … 45). The heads loop below uses the same
    // bounds, so tails and heads line up.
    for (double x = -half + 5; x <= half - 4; x += 10) {
        tails.M(x, -8).L(x, -1).M(x, 8).L(x, 1);
    }
    c.path(tails.str(), Paint::line("#9dbfe9", 1));
    for (double x = -half + 5; x <= half - 4; x += 10) {
        c.circle(x, -9.5, 3.2, Paint::fill("#cfe0f8").stroke("#4f8fe0", 0.8));
        c.circle(x, 9.5, 3.2, Paint::fill("#cfe0f8").stroke("#4f8fe0", 0.8));
    }
}

void membrane(Canvas& c, const Look& l) {
    const std::string_view line = "#4f8fe0";
    // The 320 × 26 band matches the entry's 320-unit width. The 16 lipid positions below run from
    // x = -150 to 150, 20 apart.
    c.rect(-160, -13, 320, 26, 0, Paint::fill(l.fill()).opacity(0.7));
    PathData tails;
    for (int i = 0; i < 16; ++i) {
        const double x = -150 + 20 * i;
        tails.M(x - 2, -11).L(x - 2, -2).M(x + 2, -11).L(x + 2, -3);
        tails.M(x - 2, 11).L(x - 2, 2).M(x + 2, 11).L(x + 2, 3);
    }
    c.path(tails.str(), Paint::line(line, 1).opacity(0.7));
    // Heads at y = ±15 with radius 4.6 reach ±19.6, inside the 46-unit box. They are drawn after
    // the tails so they cover the tail ends.
    for (int i = 0; i < 16; ++i) {
        const double x = -150 + 20 * i;
        c.circle(x, -15, 4.6, Paint::fill(l.fill()).stroke(line, 1.2));
        c.circle(x, 15, 4.6, Paint::fill(l.fill()).stroke(line, 1.2));
    }
}

void receptor(Canvas& c, const Look& l) {
    // The strip spans 92 of the 96-unit box. Stem, cap and lower ellipse share one Paint, so fill
    // and stroke overrides apply to all three.
    membraneStrip(c, 46);
    const Paint body = Paint::fill(l.fill()).stroke(l.stroke(), 1.5).roundJoin();
    c.rect(-6, -30, 12, 50, 3, body);
    c.path("M-28 -30C-30 -64 30 -64 28 -30C18 -24 -18 -24 -28 -30Z", body);
    c.ellipse(0, 36, 20, 14, body);
    c.path("M-14 -40Q0 -50 14 -40", Paint::line(l.stroke(), 1).opacity(0.5).roundCap());
}

void gpcr(Canvas& c, const Look& l) {
    membraneStrip(c, 50);
    const std::string_view line = l.stroke();
    PathData loops;
    loops.M(-36, -20).C(-40, -40, -30, -52, -22, -58);   // N-terminus outside
    for (int i = 0; i < 6; ++i) {
        // Loop i joins helix centres x1 and x1 + 12. Loops alternate below (y = 20, even i) and
        // above (y = -20), bulging 12 further out; e.g. i = 0 joins -36 and -24 at y = 20 through
        // y = 32.
        const double x1 = -36 + 12 * i, x2 = x1 + 12;
        const double y = i % 2 == 0 ? 20 : -20;
        loops.M(x1, y).C(x1, y + (y > 0 ? 12 : -12), x2, y + (y > 0 ? 12 : -12), x2, y);
    }
    loops.M(36, 20).C(40, 36, 30, 46, 38, 58);   // C-terminal tail inside
    c.path(loops.str(), Paint::line(line, 1.8).roundCap());
    // Seven helices with centres at -36 … 36, drawn after the loops. Their y range of -22..22
    // hides the loop ends at ±20.
    for (int i = 0; i < 7; ++i) c.rect(-40.5 + 12 * i, -22, 9, 44, 4.5, Paint::fill(l.fill()).stroke(line, 1.3));
}

void channel(Canvas& c, const Look& l) {
    c.rect(-46, -12, 92, 24, 0, Paint::fill("#f1eef5").stroke("#c9c3d6", 0.8));
    const Paint half = Paint::fill(l.fill()).stroke(l.stroke(), 1.5);
    c.rect(-34, -34, 24, 68, 10, half);
    c.rect(10, -34, 24, 68, 10, half);
    // The dash stops at y = 30; the arrowhead's tip is at 40 with size 7, so its base is at 33.
    c.path("M0 -38V30", Paint::line(l.stroke(), 1.2).dash("3 3"));
    arrowHead(c, 0, 40, Toward::down, l.stroke(), 7);
    const double ions[][2] = {{-8, -52}, {7, -56}, {0, -44}};
    for (const auto& p : ions) c.circle(p[0], p[1], 3.6, Paint::fill("#f6cf8e").stroke("#d99a3d", 1));
}

void nucleusPart(Canvas& c, const Look& l) {
    const std::string_view line = l.stroke();
    c.ellipse(0, 0, 92, 68, Paint::fill(l.fill()).stroke(line, 1.6));
    c.ellipse(0, 0, 85, 61, Paint::line(line, 1).opacity(0.6));
    c.path("M-58 -20C-40 -36 -30 -4 -12 -18M-50 24C-30 12 -22 40 0 26C14 18 24 38 40 28M30 -40C42 -30 56 -44 64 -28",
           Paint::line(line, 1.2).opacity(0.45).roundCap());
    c.circle(24, -6, 17, Paint::fill("#f3b2cd").stroke(line, 1.1));
    for (int i = 0; i < 9; ++i) {
        // Nine pores 40° apart starting at 20°. They sit on an 88.5 × 64.5 ellipse, halfway
        // between the outer 92 × 68 and inner 85 × 61 outlines.
        const double a = (20 + 40 * i) * 3.14159265358979323846 / 180;
        c.circle(std::cos(a) * 88.5, std::sin(a) * 64.5, 3.4, Paint::fill(colour::white).stroke(line, 1.1));
    }
}

void pmark(Canvas& c, const Look& l) {
    c.circle(0, 0, 12, Paint::fill(l.fill()).stroke("#b87c25", 1.2));
    c.text(0, 4.6, "P", Font{14, colour::white, 700, "Arial, sans-serif"});
}

}  // namespace

void addPathwayParts(std::vector<Component>& out) {
    // receptor, gpcr, channel and nucleus set both fill and stroke, so both item overrides apply
    // to them. The key nucleus is drawn by nucleusPart.
    out.insert(out.end(), {
        {"membrane", "细胞膜", "pathway", 320, 46, "#e6f0fd", {}, membrane},
        {"receptor", "膜受体", "pathway", 96, 124, "#efe9ff", "#8465e8", receptor},
        {"gpcr", "GPCR", "pathway", 104, 128, "#efe9ff", "#8465e8", gpcr},
        {"channel", "离子通道", "pathway", 92, 124, "#e6f0fd", "#4f8fe0", channel},
        {"nucleus", "细胞核", "pathway", 200, 160, "#fdeaf2", "#d96c9b", nucleusPart},
        {"pmark", "磷酸化 P", "pathway", 28, 28, "#d99a3d", {}, pmark},
    });
}

}  // namespace quarn::schematic
