// Molecules and particles: antibody, DNA, protein, virus, exosome, cytokines
// and a drug capsule.
#include <cmath>

#include "schematic/catalogue/pieces.hpp"
#include "schematic/catalogue/registry.hpp"

namespace quarn::schematic {
namespace {

constexpr double kPi = 3.14159265358979323846;

void antibody(Canvas& c, const Look& l) {
    // The two thin curves are drawn first so the thick Y stroke covers their inner ends. Only the
    // stroke colour follows the item, since this entry's fill is empty.
    c.path("M-27 -18Q-22 -6 -13 -3M27 -18Q22 -6 13 -3", Paint::line("#a9c7ef", 4).roundCap());
    c.path("M0 28V2M0 2L-19 -24M0 2L19 -24", Paint::line(l.stroke(), 6).round());
}

void dna(Canvas& c, const Look& l) {
    // Two strands half a turn apart; the rungs join them every 9 px.
    const double period = 50, amplitude = 16;
    // Because sin(θ + π) = −sin θ, the second strand is the first mirrored in y = 0; e.g. at x =
    // -45 the strands sit at about +9.4 and -9.4.
    const auto strand = [&](double x, double phase) { return amplitude * std::sin(2 * kPi * x / period + phase); };
    PathData rungs;
    // Rungs sit at x = -45, -36, …, 45 (11 of them) and are drawn before the dots, so the dots
    // cover their ends. The dots step 2 units from -50 to 50, giving 51 per strand.
    for (double x = -45; x <= 45; x += 9) rungs.M(x, strand(x, 0)).L(x, strand(x, kPi));
    c.path(rungs.str(), Paint::line("#c9c3d6", 1.3));
    for (double x = -50; x <= 50; x += 2) {
        dot(c, x, strand(x, 0), 1.5, l.stroke());
        dot(c, x, strand(x, kPi), 1.5, "#bd4f80");
    }
}

void protein(Canvas& c, const Look& l) {
    c.path("M-26 -6C-30 -22 -12 -28 -2 -20C6 -30 26 -24 26 -10C34 -2 30 16 18 18C12 28 -6 28 -10 18"
           "C-24 22 -34 8 -26 -6Z",
           Paint::fill(l.fill()).stroke("#43a97c", 1.5).roundJoin());
    c.path("M-16 2C-8 -10 4 8 12 -4", Paint::line("#43a97c", 1.2).opacity(0.6).roundCap());
    dot(c, 10, 10, 3, "#2f8a62", 0.7);
}

void virus(Canvas& c, const Look& l) {
    const std::string_view line = "#7d5bd6";
    PathData spikes;
    for (int i = 0; i < 12; ++i) {
        // Twelve directions 30° apart. Spikes run from the body's radius 16 out to 23, and the
        // knobs at 25.5 with radius 2.8 reach 28.3, inside the 58-unit box.
        const double a = i * kPi / 6;
        spikes.M(std::cos(a) * 16, std::sin(a) * 16).L(std::cos(a) * 23, std::sin(a) * 23);
    }
    c.path(spikes.str(), Paint::line(line, 1.6));
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6;
        c.circle(std::cos(a) * 25.5, std::sin(a) * 25.5, 2.8, Paint::fill("#c9b6f5").stroke(line, 1));
    }
    c.circle(0, 0, 16, Paint::fill(l.fill()).stroke(line, 1.6));
    // The faint cross-hatch stays within the body's radius 16; its diagonals reach about 11.3 from
    // the centre.
    c.path("M-8 -8L8 8M8 -8L-8 8M0 -11V11M-11 0H11", Paint::line(line, 0.8).opacity(0.35));
}

void exosome(Canvas& c, const Look& l) {
    const std::string_view line = "#4f8fe0";
    PathData marks;
    for (const double deg : {-90.0, 30.0, 150.0}) {
        // Three marks 120° apart. With y pointing down, -90° puts the first mark straight above
        // the centre at (0, -15).
        const double a = deg * kPi / 180;
        marks.M(std::cos(a) * 15, std::sin(a) * 15).L(std::cos(a) * 20, std::sin(a) * 20);
    }
    c.path(marks.str(), Paint::line("#3975c4", 2.2).roundCap());
    c.circle(0, 0, 15, Paint::fill(l.fill()).stroke(line, 1.5));
    c.circle(0, 0, 11.5, Paint::line(line, 0.9).opacity(0.55));
    dot(c, -4, 2, 2.6, "#d96c9b");
    dot(c, 4, -3, 2.2, "#d99a3d");
}

void cytokine(Canvas& c, const Look&) {
    PathData rays;
    for (int i = 0; i < 8; ++i) {
        // The 22.5° offset puts the eight rays between the axes. Along x the rays run 17→23 and
        // along y 15→21, so the ring is a little wider than tall.
        const double a = (i * 45 + 22.5) * kPi / 180;
        rays.M(std::cos(a) * 17, std::sin(a) * 15).L(std::cos(a) * 23, std::sin(a) * 21);
    }
    c.path(rays.str(), Paint::line("#e0a2bd", 1.3).roundCap().dash("2 2"));
    c.circle(-9, -5, 6.5, Paint::fill("#f6bcd3").stroke("#d96c9b", 1.2));
    c.circle(9, -7, 6, Paint::fill("#f7d69f").stroke("#d99a3d", 1.2));
    c.circle(1, 9, 6, Paint::fill("#f6bcd3").stroke("#d96c9b", 1.2));
}

void drug(Canvas& c, const Look& l) {
    const std::string_view line = "#8465e8";
    // Both halves and the stripe are drawn in a frame turned by -18°, so this begin must stay
    // paired with the end below. The left half stays white; only the right half takes the item
    // fill.
    c.begin("rotate(-18)");
    c.path("M0 -11H-15A11 11 0 0 0 -15 11H0Z", Paint::fill(colour::white).stroke(line, 1.4));
    c.path("M0 -11H15A11 11 0 0 1 15 11H0Z", Paint::fill(l.fill()).stroke(line, 1.4));
    c.path("M-18 -5H-6", Paint::line(line, 1.4).opacity(0.3).roundCap());
    c.end();
}

}  // namespace

void addMolecules(std::vector<Component>& out) {
    out.insert(out.end(), {
        {"antibody", "抗体", "mol", 62, 66, {}, "#3975c4", antibody},
        {"dna", "DNA", "mol", 106, 62, {}, "#6b4bd6", dna},
        {"protein", "蛋白", "mol", 70, 60, "#e3f5ec", {}, protein},
        {"virus", "病毒", "mol", 58, 58, "#f0e9ff", {}, virus},
        {"exosome", "外泌体", "mol", 46, 46, "#e6f0fd", {}, exosome},
        {"cytokine", "细胞因子", "mol", 52, 48, {}, {}, cytokine},
        {"drug", "药物", "mol", 60, 40, "#d9c7f8", {}, drug},
    });
}

}  // namespace quarn::schematic
