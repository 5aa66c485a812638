// Plants: the model plant, a leaf, roots, a flower, seeds, a seedling and a
// tissue-culture jar. Leaves are leafArt turned into place.
#include <cmath>

#include "schematic/catalogue/pieces.hpp"
#include "schematic/catalogue/registry.hpp"

namespace quarn::schematic {
namespace {

// Stem colour, also used as the outline of every leaf drawn through leafAt.
constexpr std::string_view kStem = "#6f9a63";

// A leaf of length L and half-width W, its base at (x, y), turned by deg.
void leafAt(Canvas& c, double x, double y, double deg, double L, double W, std::string_view fill) {
    // With translate listed first, the leaf turns about its base and is then moved to (x, y).
    // Since y points down, -90 points the leaf straight up, and -30 and -150 are mirror images
    // about the vertical.
    c.begin("translate(" + fq(x) + " " + fq(y) + ") rotate(" + fq(deg) + ")");
    leafArt(c, L, W, fill, kStem);
    c.end();
}

// Four white petals round a yellow centre.
void crossFlower(Canvas& c, double x, double y) {
    for (const double d : {0.0, 90.0, 180.0, 270.0}) {
        const double a = d * 3.14159265358979323846 / 180;
        // Petals 3.6 from the centre with radius 3.4 overlap each other; the yellow dot goes last,
        // on top.
        c.circle(x + std::cos(a) * 3.6, y + std::sin(a) * 3.6, 3.4, Paint::fill(colour::white).stroke("#b9c7ad", 0.8));
    }
    dot(c, x, y, 2, "#f2c94c");
}

void soil(Canvas& c, double y, double half) {
    c.line(-half, y, half, y, Paint::line("#b98b5e", 1.4).dash("5 4"));
}

void arabidopsis(Canvas& c, const Look& l) {
    c.path("M0 34C-2 10 2 -18 0 -40M0 -6C-6 -14 -10 -20 -16 -28M1 -18C6 -24 10 -30 16 -34",
           Paint::line(kStem, 1.6).roundCap());
    // The flowers sit just past the stem tips at (0, -40), (-16, -28) and (16, -34).
    crossFlower(c, 0, -44);
    crossFlower(c, -17, -31);
    crossFlower(c, 17, -37);
    // The rosette seen slightly from above: a flattened ring of eight leaves.
    c.begin("translate(0 36) scale(1 0.5)");
    for (int i = 0; i < 8; ++i) {
        c.begin("rotate(" + fq(22.5 + 45 * i) + ")");
        leafArt(c, 46, 12, l.fill(), kStem);
        c.end();
    }
    c.end();
}

void leaf(Canvas& c, const Look& l) {
    // The petiole ends at (-46, 0), the base given to leafAt, and the 100-long leaf reaches x =
    // 54.
    c.path("M-57 9L-46 0", Paint::line(kStem, 2.4).roundCap());
    leafAt(c, -46, 0, 0, 100, 28, l.fill());
    PathData veins;
    veins.M(-44, 0).L(50, 0);
    for (int i = 0; i < 4; ++i) {
        // Veins at x = -30, -10, 10 and 30 run 14 forward; the last one is shortened to 11 to stay
        // inside the narrowing tip.
        const double x = -30 + 20 * i, reach = i == 3 ? 11 : 16;
        veins.M(x, 0).L(x + 14, -reach).M(x, 0).L(x + 14, reach);
    }
    c.path(veins.str(), Paint::line(kStem, 1).opacity(0.75).roundCap());
}

void root(Canvas& c, const Look&) {
    const std::string_view brown = "#b98b5e";
    soil(c, -32, 46);
    c.path("M0 -32V-44", Paint::line(kStem, 1.8).roundCap());
    // Seed leaves at -150 and -30, mirror images of each other, grow from the stem top at (0,
    // -44).
    leafAt(c, 0, -44, -150, 22, 7, "#dcefd2");
    leafAt(c, 0, -44, -30, 22, 7, "#dcefd2");
    // A tapered fill from 6 wide at the soil line y = -32 down to a point at (0, 58).
    c.path("M-3 -32C-2 0 -2 30 0 58L3 -32Z", Paint::fill(brown).stroke(brown, 1).roundJoin());
    c.path("M-1 -16C-12 -10 -22 -4 -32 6M0 -14C12 -8 22 0 30 10M-1 6C-10 12 -16 18 -24 30"
           "M0 8C10 14 16 22 22 34M0 28C-6 34 -10 40 -14 48M0 30C6 36 8 42 12 50",
           Paint::line(brown, 1.4).roundCap());
    c.path("M-20 0L-22 4M-26 4L-29 7M18 -2L19 3M24 4L27 7M-14 22L-18 24M14 24L18 26M-8 40L-12 42M6 42L10 44",
           Paint::line(brown, 0.7).opacity(0.7).roundCap());
}

void flower(Canvas& c, const Look& l) {
    c.path("M0 52C-2 30 2 6 0 -20", Paint::line(kStem, 2.2).roundCap());
    leafAt(c, 0, 22, -30, 30, 8, "#d9ecc9");
    for (int i = 0; i < 5; ++i) {
        // Five petals 72° apart about (0, -28). Each ellipse is centred 13 out with radius 13, so
        // each petal spans from the centre out to 26.
        c.begin("translate(0 -28) rotate(" + fq(72 * i) + ")");
        c.ellipse(0, -13, 9, 13, Paint::fill(l.fill()).stroke("#d97aa0", 1.1));
        c.end();
    }
    c.circle(0, -28, 6, Paint::fill("#f2c94c").stroke("#d9a52a", 1));
}

void seed(Canvas& c, const Look& l) {
    const double seeds[][3] = {{-22, 10, -25}, {4, -12, 15}, {24, 12, 48}};
    for (const auto& s : seeds) {
        // Each row is {x, y, degrees}; the ellipse and ridge are drawn in the seed's own turned
        // frame.
        c.begin("translate(" + fq(s[0]) + " " + fq(s[1]) + ") rotate(" + fq(s[2]) + ")");
        c.ellipse(0, 0, 15, 10, Paint::fill(l.fill()).stroke("#a9744f", 1.3));
        c.path("M-11 0Q0 -4 11 0", Paint::line("#a9744f", 1).opacity(0.7).roundCap());
        c.end();
    }
}

void seedling(Canvas& c, const Look& l) {
    const std::string_view brown = "#b98b5e";
    soil(c, 22, 44);
    c.path("M0 22C-2 34 -8 42 -14 50M0 22C0 34 1 44 0 54M0 22C3 32 8 40 14 48", Paint::line(brown, 1.3).roundCap());
    c.path("M0 22C-1 4 1 -12 0 -24", Paint::line(kStem, 2.2).roundCap());
    // Two leaf pairs mirrored about the vertical: -160/-20 for the larger leaves and -112/-68 for
    // the small upper pair.
    leafAt(c, 0, -24, -160, 34, 11, l.fill());
    leafAt(c, 0, -24, -20, 34, 11, l.fill());
    leafAt(c, 0, -26, -112, 18, 6, "#bfe0ae");
    leafAt(c, 0, -26, -68, 18, 6, "#bfe0ae");
}

void cultureJar(Canvas& c, const Look& l) {
    c.rect(-30, -58, 60, 14, 3, Paint::fill("#d6cfe3").stroke("#8d8798", 1.2));
    c.rect(-36, -44, 72, 98, 10, Paint::fill("#f6f9fc").stroke("#9aa6b8", 1.4));
    c.path("M-35 20H35V44C35 50 30 53 26 53H-26C-30 53 -35 50 -35 44Z", Paint::fill(l.fill()).stroke("#9aa6b8", 0.8));
    for (const double x : {-18.0, 0.0, 18.0}) {
        // Plantlet stems rise from the medium's surface at y = 20 up to -6, and the -90 leaf tops
        // each one.
        c.path("M" + fq(x) + " 20V-6", Paint::line(kStem, 1.4).roundCap());
        leafAt(c, x, 4, -150, 12, 4, "#a9d58f");
        leafAt(c, x, -2, -30, 12, 4, "#a9d58f");
        leafAt(c, x, -6, -90, 10, 3.5, "#a9d58f");
    }
    c.path("M-28 -34V10", Paint::line(colour::white, 3).opacity(0.8).roundCap());
}

}  // namespace

void addPlants(std::vector<Component>& out) {
    out.insert(out.end(), {
        {"arabidopsis", "拟南芥", "plant", 112, 108, "#dcefd2", {}, arabidopsis},
        {"leaf", "叶片", "plant", 116, 66, "#d9ecc9", {}, leaf},
        {"root", "根系", "plant", 100, 124, {}, {}, root},
        {"flower", "花", "plant", 96, 108, "#f7c6d8", {}, flower},
        {"seed", "种子", "plant", 88, 64, "#dcb27e", {}, seed},
        {"seedling", "幼苗", "plant", 100, 110, "#dcefd2", {}, seedling},
        {"culturejar", "组培瓶", "plant", 94, 118, "#dcebd2", {}, cultureJar},
    });
}

}  // namespace quarn::schematic
