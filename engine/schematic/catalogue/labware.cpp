// Consumables: syringe, vial, dish, tube, 96-well plate and pipette tip, in
// clear plastic or glass with the liquid in the component's fill.
#include "schematic/catalogue/pieces.hpp"
#include "schematic/catalogue/registry.hpp"

namespace quarn::schematic {
namespace {

// Shared glass colour and edge colour; the edge colour outlines most parts in this file.
constexpr std::string_view kGlass = "#f6f9fc", kEdge = "#8fa3bd";

// Drawn left to right along y = 0, with later shapes covering earlier ones. The barrel rect spans
// x -42..40, so the nozzle path starts at x = 40 and the needle runs from the nozzle tip at 50 out
// to 74. The Look is not read, which matches the empty fill and stroke in this entry.
void syringe(Canvas& c, const Look&) {
    c.rect(-72, -12, 6, 24, 2, Paint::fill("#cfd6e2").stroke(kEdge, 1.2));
    c.rect(-66, -2.5, 24, 5, 1, Paint::fill("#dfe5ee").stroke(kEdge, 1));
    c.rect(-44, -10, 8, 20, 1.5, Paint::fill("#9aa6b8").stroke(kEdge, 1));
    c.rect(-42, -13, 82, 26, 3, Paint::fill(kGlass).stroke(kEdge, 1.4));
    c.rect(-36, -9, 74, 18, 1, Paint::fill("#cfe4fb"));
    c.path("M-24 -13V-6M-12 -13V-8M0 -13V-6M12 -13V-8M24 -13V-6", Paint::line(kEdge, 1));
    c.path("M40 -5L50 -3V3L40 5Z", Paint::fill("#dfe5ee").stroke(kEdge, 1.1).roundJoin());
    c.line(50, 0, 74, 0, Paint::line("#9aa6b8", 1.4).roundCap());
}

void vial(Canvas& c, const Look& l) {
    c.path("M-12 -26V-30H12V-26C22 -22 24 -16 24 -8V36C24 41 20 44 16 44H-16C-20 44 -24 41 -24 36V-8"
           "C-24 -16 -22 -22 -12 -26Z",
           Paint::fill(kGlass).stroke(kEdge, 1.4).roundJoin());
    // The liquid sits one unit inside the glass (±23 against ±24) and fills from y = 4 down to the
    // base. It is drawn after the glass so it shows.
    c.path("M-23 4H23V36C23 40 20 43 16 43H-16C-20 43 -23 40 -23 36Z", Paint::fill(l.fill()));
    c.rect(-15, -44, 30, 15, 3, Paint::fill("#e3c16f").stroke("#b8932f", 1.2));
    c.path("M-15 -36H15", Paint::line("#b8932f", 1).opacity(0.7));
    // The highlight stroke goes last so it lies over both the glass and the liquid.
    c.path("M-16 -4V32", Paint::line(colour::white, 3).opacity(0.7).roundCap());
}

void petri(Canvas& c, const Look& l) {
    c.path("M-46 -6V8C-46 22 -24 32 0 32C24 32 46 22 46 8V-6", Paint::fill(kGlass).stroke(kEdge, 1.4));
    c.ellipse(0, -6, 46, 22, Paint::fill(kGlass).stroke(kEdge, 1.4));
    c.ellipse(0, -4, 40, 17, Paint::fill(l.fill()).stroke("#e0c9a6", 1));
    const double colonies[][3] = {{-20, -8, 3.6}, {-6, 2, 3}, {10, -12, 4}, {22, -2, 3}, {-24, 4, 2.6}, {4, -6, 2.2}};
    // Each row is {x, y, r}, and the vertical radius is 0.7·r to follow the flattened dish; e.g.
    // {10, -12, 4} gives a 4 × 2.8 ellipse.
    for (const auto& k : colonies) c.ellipse(k[0], k[1], k[2], k[2] * 0.7, Paint::fill("#f0d8a8").stroke("#c9a66a", 0.8));
}

void tube(Canvas& c, const Look& l) {
    c.path("M-13 -30H13V22L2 44H-2L-13 22Z", Paint::fill(kGlass).stroke(kEdge, 1.4).roundJoin());
    // Inset by 0.7 from the glass outline so the glass edge stays visible around the liquid.
    c.path("M-12.3 0H12.3V22L1.6 43H-1.6L-12.3 22Z", Paint::fill(l.fill()));
    c.rect(-17, -44, 34, 14, 3, Paint::fill("#cfd6e2").stroke(kEdge, 1.3));
    c.path("M4 -14H13M4 8H13", Paint::line(kEdge, 1));
    c.path("M-8 -24V16", Paint::line(colour::white, 2.6).opacity(0.8).roundCap());
}

void plate96(Canvas& c, const Look& l) {
    c.rect(-62, -50, 132, 92, 6, Paint::fill("#eef2f7").stroke(kEdge, 1));
    // The back plate is the same 132 × 92 shifted by (8, -6) to give depth; only the front plate
    // takes the item fill.
    c.rect(-70, -44, 132, 92, 6, Paint::fill(l.fill()).stroke(kEdge, 1.4));
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 12; ++col) {
            // 8 × 12 = 96 wells on an 11-unit pitch, with centres from x -64.5 to 56.5 and y -36.5
            // to 40.5. At radius 4, every well stays inside the front plate's -70..62 by -44..48.
            c.circle(-64.5 + 11 * col, -36.5 + 11 * row, 4, Paint::fill("#e1ebf7").stroke("#9fb6d1", 0.8));
        }
    }
}

void pipette(Canvas& c, const Look& l) {
    c.path("M-12 -38H12L3 50H-3Z", Paint::fill(kGlass).stroke(kEdge, 1.3).roundJoin());
    c.path("M-5.4 14H5.4L2.9 49H-2.9Z", Paint::fill(l.fill()));
    c.rect(-16, -50, 32, 12, 3, Paint::fill("#dfe5ee").stroke(kEdge, 1.3));
    c.path("M-12 -44H12", Paint::line(kEdge, 0.8).opacity(0.7));
}

}  // namespace

void addLabware(std::vector<Component>& out) {
    out.insert(out.end(), {
        {"syringe", "注射器", "lab", 150, 46, {}, {}, syringe},
        {"vial", "西林瓶", "lab", 58, 88, "#d7e8fb", {}, vial},
        {"petri", "培养皿", "lab", 100, 72, "#fdf3e6", {}, petri},
        {"tube", "离心管", "lab", 46, 96, "#dbeafe", {}, tube},
        {"plate96", "96 孔板", "lab", 142, 104, "#f7fafd", {}, plate96},
        {"pipette", "移液枪头", "lab", 42, 106, "#dbeafe", {}, pipette},
    });
}

}  // namespace quarn::schematic
