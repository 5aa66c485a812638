// Animals and model organisms, side views facing right (the fly from above).
#include "schematic/catalogue/pieces.hpp"
#include "schematic/catalogue/registry.hpp"

namespace quarn::schematic {
namespace {

// Every animal except the fly and the worm uses this eye colour, so their eyes match; each drawing
// keeps its own outline colour in a local `line`.
constexpr std::string_view kEye = "#3f3a4d";

// Shapes are painted in call order, each over the ones before, so the tail and both legs come
// first and the body then hides their inner ends. Only shapes painted with the Look's fill change
// when it changes; every other shape keeps a fixed colour.
void mouse(Canvas& c, const Look& l) {
    const std::string_view line = "#94745a";
    c.path("M-40 12C-56 18 -62 2 -73 -4", Paint::line("#c9a98e", 2.6).roundCap());
    // One Paint serves both legs. Each leg is 8 wide and 14 tall, starting at y 14 or 12, so the
    // body path drawn next overlaps their tops.
    const Paint leg = Paint::fill(l.fill()).stroke(line, 1.2);
    c.rect(-30, 14, 8, 14, 3, leg);
    c.rect(24, 12, 8, 14, 3, leg);
    c.path("M-42 10C-46 -10 -24 -26 4 -26C26 -26 40 -18 50 -8C58 -4 66 -1 69 4C66 10 56 12 44 14"
           "C30 24 -10 26 -30 22C-38 20 -42 16 -42 10Z",
           Paint::fill(l.fill()).stroke(line, 1.5).roundJoin());
    // This lighter band is drawn over the body at 0.9 opacity, so a little of the body colour
    // shows through it.
    c.path("M-30 18C-12 24 16 22 32 15", Paint::fill("#f3ebe1").stroke(line, 0.8).opacity(0.9));
    // The outer circle (radius 11) takes the fill and the inner one (radius 6) a fixed colour.
    // Both come after the body, so they sit on top of its outline.
    c.circle(33, -21, 11, Paint::fill(l.fill()).stroke(line, 1.4));
    c.circle(33, -21, 6, Paint::fill("#f2c4c4"));
    dot(c, 50, -8, 2.3, kEye);
    dot(c, 68, 3, 2.7, "#e89aa8");
    // Three separate M…L segments in one path, fanning out from x 62, so a single Paint styles all
    // of them.
    c.path("M62 3L76 -3M62 5L77 5M62 7L75 12", Paint::line(line, 0.7).opacity(0.8).roundCap());
}

void rabbit(Canvas& c, const Look& l) {
    const std::string_view line = "#9a8877";
    const Paint fur = Paint::fill(l.fill()).stroke(line, 1.4).roundJoin();
    // Drawn before the body. The circle reaches x -41, and the body path starts at x -42, so the
    // body hides most of it.
    c.circle(-50, 26, 9, fur);
    // Each begin opens a rotation about that ellipse pair's own centre, so the outer and inner
    // ellipse turn together. The matching end must follow, or later shapes would inherit the turn.
    // The angles -10 and +12 splay the two apart.
    c.begin("rotate(-10 22 -50)");
    c.ellipse(22, -50, 7, 24, fur);
    c.ellipse(22, -50, 3.2, 17, Paint::fill("#f3c6c6"));
    c.end();
    c.begin("rotate(12 36 -48)");
    c.ellipse(36, -48, 7, 24, fur);
    c.ellipse(36, -48, 3.2, 17, Paint::fill("#f3c6c6"));
    c.end();
    c.path("M-42 30C-46 0 -26 -8 -4 -6C12 -4 22 4 24 20C26 40 14 58 -10 58C-30 58 -40 48 -42 30Z", fur);
    // The pale oval goes over the body but before the two lower ellipses and the head, so those
    // overlap it.
    c.ellipse(-2, 34, 18, 18, Paint::fill("#fbf8f3"));
    c.ellipse(-22, 56, 22, 8, fur);
    c.ellipse(18, 58, 10, 5, fur);
    // The head circle is drawn after the body and overlaps its upper right edge. The features
    // after it all sit on the head.
    c.circle(30, -16, 20, fur);
    c.ellipse(44, -10, 8, 7, fur);
    dot(c, 34, -20, 2.4, kEye);
    dot(c, 51, -12, 2.2, "#e89aa8");
    c.path("M50 -9Q48 -4 44 -5", Paint::line(line, 0.9).roundCap());
    c.path("M48 -10L62 -15M48 -8L63 -7M48 -6L61 0", Paint::line(line, 0.7).opacity(0.8).roundCap());
}

void monkey(Canvas& c, const Look& l) {
    const std::string_view line = "#8a6242", pale = "#ecd3b6";
    const Paint fur = Paint::fill(l.fill()).stroke(line, 1.4).roundJoin();
    // The curve is stroked twice: 6 wide in the outline colour, then 3.4 wide in the fill on top,
    // which leaves 1.3 of outline on each side. Swapping the two calls would hide the fill.
    c.path("M22 44C44 50 56 36 54 18C52 4 40 2 38 12C36 20 46 22 46 14", Paint::line(line, 6).roundCap());
    c.path("M22 44C44 50 56 36 54 18C52 4 40 2 38 12C36 20 46 22 46 14", Paint::line(l.fill(), 3.4).roundCap());
    c.ellipse(-16, 50, 16, 9, fur);
    c.ellipse(16, 50, 16, 9, fur);
    c.ellipse(0, 20, 28, 30, fur);
    c.ellipse(0, 26, 16, 20, Paint::fill(pale));
    // Each arm uses the same two-stroke trick, 9 wide under 6 wide, leaving 1.5 of outline per
    // side. Both arms are drawn after the torso, so they lie over it.
    for (const char* arm : {"M-24 6C-34 22 -30 36 -18 44", "M24 6C34 22 30 36 18 44"}) {
        c.path(arm, Paint::line(line, 9).roundCap());
        c.path(arm, Paint::line(l.fill(), 6).roundCap());
    }
    // The side circles sit at x ±22 with radius 8. The radius-21 circle drawn after them at the
    // same height covers their inner halves.
    c.circle(-22, -30, 8, fur);
    c.circle(22, -30, 8, fur);
    c.circle(-22, -30, 4, Paint::fill(pale));
    c.circle(22, -30, 4, Paint::fill(pale));
    c.circle(0, -30, 21, fur);
    c.path("M-4 -51Q0 -60 3 -51M2 -51Q7 -58 8 -49", Paint::line(line, 1.4).roundCap());
    // The pale patch is drawn over the head circle. The eyes, muzzle and mouth follow so that they
    // land on the patch.
    c.path("M0 -40C-10 -46 -16 -36 -14 -28C-16 -18 -10 -12 0 -12C10 -12 16 -18 14 -28C16 -36 10 -46 0 -40Z",
           Paint::fill(pale).stroke(line, 0.8));
    c.path("M-11 -34Q-6 -38 -2 -34M2 -34Q6 -38 11 -34", Paint::line(line, 1.2).roundCap());
    dot(c, -6, -30, 2.1, kEye);
    dot(c, 6, -30, 2.1, kEye);
    c.ellipse(0, -19, 7, 5, Paint::fill("#f4e2cc").stroke(line, 0.8));
    c.path("M-3 -16Q0 -14 3 -16", Paint::line(line, 0.9).roundCap());
}

void cow(Canvas& c, const Look& l) {
    const std::string_view line = "#8b8175", patch = "#58524c";
    const Paint hide = Paint::fill(l.fill()).stroke(line, 1.4).roundJoin();
    c.path("M-58 -14C-68 -4 -68 14 -66 26", Paint::line(line, 1.8).roundCap());
    c.ellipse(-66, 29, 3, 5, Paint::fill(patch));
    // Each leg is a rect from y 18 to 48 with a patch-coloured cap from y 44 to 50. The cap
    // overlaps the leg's last 4 units and extends 2 below it. The body drawn next hides everything
    // above y 26.
    for (const double x : {-48.0, -32.0, 16.0, 30.0}) {
        c.rect(x, 18, 8, 30, 2, hide);
        c.rect(x, 44, 8, 6, 1, Paint::fill(patch));
    }
    // The body comes after the tail and legs so it covers their ends. The three fill-only patches
    // after it lie on top.
    c.path("M-60 -8C-60 -22 -50 -26 -30 -26H26C40 -26 50 -20 50 -6V10C50 22 40 26 26 26H-40C-54 26 -60 18 -60 6Z",
           hide);
    c.path("M-44 -22C-34 -26 -22 -20 -26 -10C-30 -2 -44 -4 -46 -12Z", Paint::fill(patch));
    c.path("M-2 -4C6 -12 20 -8 18 2C16 12 4 14 -2 8Z", Paint::fill(patch));
    c.path("M30 -24C38 -24 44 -18 40 -12C36 -8 28 -12 28 -18Z", Paint::fill(patch));
    c.path("M40 -22C46 -30 52 -34 58 -34", Paint::line(line, 1.4));
    c.path("M56 -38Q52 -50 44 -50M66 -38Q70 -50 78 -50", Paint::line("#c8bb98", 3).roundCap());
    // These two ellipses reach x 43–57 and 67–81. The head path drawn next spans x 48–76, so it
    // hides their inner ends.
    c.ellipse(50, -34, 7, 4, hide);
    c.ellipse(74, -34, 7, 4, hide);
    c.path("M52 -38C56 -44 68 -44 72 -38L76 -10C78 0 72 6 62 6C52 6 48 0 48 -10Z", hide);
    c.ellipse(62, 0, 11, 7, Paint::fill("#f2c9c4").stroke(line, 1));
    dot(c, 58, 0, 1.4, patch);
    dot(c, 66, 0, 1.4, patch);
    dot(c, 56, -24, 2.1, kEye);
    dot(c, 68, -24, 2.1, kEye);
}

void pig(Canvas& c, const Look& l) {
    const std::string_view line = "#c08b86", hoof = "#a8726d";
    const Paint skin = Paint::fill(l.fill()).stroke(line, 1.4).roundJoin();
    c.path("M-60 -6C-70 -8 -72 2 -66 4C-60 6 -60 -4 -66 -6C-70 -8 -74 -4 -72 0",
           Paint::line(line, 1.6).roundCap());
    // Same leg pattern as the cow: rects from y 26 to 46 with caps from 42 to 47. The body ellipse
    // (centre y 4, radius 33) reaches y 37 and hides the leg tops.
    for (const double x : {-42.0, -26.0, 14.0, 30.0}) {
        c.rect(x, 26, 10, 20, 3, skin);
        c.rect(x, 42, 10, 5, 1, Paint::fill(hoof));
    }
    c.ellipse(-6, 4, 56, 33, skin);
    // A white stroke at 0.55 opacity lightens a band across the top of the body without hiding it.
    c.path("M-40 -20Q-6 -34 30 -22", Paint::line(colour::white, 4).opacity(0.55).roundCap());
    c.circle(46, -2, 22, skin);
    // The triangle is drawn after the head circle so its base overlaps the head outline.
    c.path("M34 -20L46 -36L50 -18Z", skin);
    c.ellipse(68, 4, 7, 9, Paint::fill("#f2b8b2").stroke(line, 1.2));
    dot(c, 67, 1, 1.3, hoof);
    dot(c, 67, 7, 1.3, hoof);
    dot(c, 52, -8, 2.2, kEye);
    c.path("M54 14Q58 18 62 14", Paint::line(line, 1).roundCap());
}

void chicken(Canvas& c, const Look& l) {
    const std::string_view line = "#a89a86", red = "#d9534f", beak = "#e8a13c";
    const Paint feather = Paint::fill(l.fill()).stroke(line, 1.3).roundJoin();
    // Legs and toes are one path of separate segments, drawn first so the body ellipse covers
    // where they meet it.
    c.path("M-8 30L-10 46M-10 46L-16 50M-10 46L-4 50M8 30L10 46M10 46L4 50M10 46L16 50",
           Paint::line(beak, 2.2).round());
    // The three shapes before the body are all painted with `feather`. The body ellipse drawn next
    // covers their lower ends.
    c.path("M-28 -2C-42 -22 -46 -38 -38 -46C-32 -32 -26 -22 -20 -14Z", feather);
    c.path("M-30 4C-48 -6 -54 -22 -50 -30C-42 -18 -34 -10 -24 -4Z", feather);
    c.path("M-26 -8C-34 -28 -30 -44 -24 -48C-22 -34 -18 -24 -14 -16Z", feather);
    c.ellipse(-4, 10, 32, 25, feather);
    c.path("M12 -4C16 -16 20 -24 24 -30L34 -22C30 -12 26 0 22 8Z", feather);
    c.path("M-18 2C-4 -6 14 -2 18 10C8 20 -8 20 -18 2Z", Paint::fill("#f4efe4").stroke(line, 1));
    // The red shape reaches down to about y -36. The head circle (centre y -28, radius 12) rises
    // to y -40, so it hides the lower edge.
    c.path("M18 -38Q19 -48 24 -41Q28 -51 31 -41Q35 -47 36 -36Z", Paint::fill(red).stroke("#b4453f", 0.8));
    c.circle(26, -28, 12, feather);
    c.polygon("37,-31 47,-27 37,-23", Paint::fill(beak).stroke("#c8832a", 0.8).roundJoin());
    c.ellipse(35, -16, 3.5, 5.5, Paint::fill(red));
    dot(c, 29, -31, 2, kEye);
}

void zebrafish(Canvas& c, const Look& l) {
    const std::string_view line = "#5f8fbf", stripe = "#3d6fa3";
    const Paint fin = Paint::fill("#c7dcf2").stroke(line, 1.1).roundJoin();
    // The three fins are drawn before the body, so its outline crosses their bases.
    c.path("M-42 0L-61 -18C-56 -6 -56 6 -61 18Z", fin);
    c.path("M-8 -17Q4 -30 18 -16Z", fin);
    c.path("M-6 15Q6 26 16 15Z", fin);
    c.path("M-44 0C-30 -16 10 -20 40 -12C52 -8 60 -3 62 2C58 8 44 14 30 16C0 20 -30 12 -44 0Z",
           Paint::fill(l.fill()).stroke(line, 1.5).roundJoin());
    // Four stripes in one path at 0.75 opacity, so the body's fill blends through them.
    c.path("M-38 -4C-10 -12 20 -12 46 -7M-40 1C-10 -4 20 -4 50 -1M-38 6C-10 4 20 4 48 5M-30 10C-6 11 16 11 38 10",
           Paint::line(stripe, 1.6).opacity(0.75).roundCap());
    c.path("M36 -10Q31 0 36 11", Paint::line(line, 1.2).roundCap());
    c.path("M30 6L21 15L34 12Z", fin);
    // A white circle of radius 3.6, with a dark dot of radius 1.8 shifted 1 unit right inside it.
    c.circle(48, -3, 3.6, Paint::fill(colour::white).stroke(line, 0.9));
    dot(c, 49, -3, 1.8, kEye);
}

void fly(Canvas& c, const Look& l) {
    const std::string_view line = "#8a6a4b";
    // Six jointed legs as one path, drawn first so the wings and body cover their roots.
    c.path("M12 -4L20 -22L26 -26M10 -6L8 -26L2 -30M4 -6L-6 -22L-12 -26"
           "M12 4L20 22L26 26M10 6L8 26L2 30M4 6L-6 22L-12 26",
           Paint::line(line, 1.3).round());
    for (const char* t : {"rotate(18 -12 -14)", "rotate(-18 -12 14)"}) {
        c.begin(t);
        // The wing's y is read from the transform string. t[7] is the first character after
        // "rotate(", so "rotate(-18 …" gives 14 and "rotate(18 …" gives -14, matching each
        // rotation centre's y. Editing either string alone moves the wing off its pivot.
        const double y = t[7] == '-' ? 14 : -14;
        c.ellipse(-14, y, 28, 10, Paint::fill("#e4edf7").stroke("#9aa9bd", 1).fillOpacity(0.7));
        PathData veins;
        // A main vein runs from x 12 to -38 along the wing's centre line. Two side veins start at
        // x 0 and 2 and end 6 above and below that line; for y 14 they end at y 20 and 8.
        veins.M(12, y).L(-38, y).M(0, y).L(-30, y + (y > 0 ? 6 : -6)).M(2, y).L(-28, y - (y > 0 ? 6 : -6));
        c.path(veins.str(), Paint::line("#9aa9bd", 0.7));
        c.end();
    }
    // The fill-coloured ellipse goes over both wings. The bands, the middle ellipse and the front
    // circles are drawn over it in turn.
    c.ellipse(-14, 0, 20, 11.5, Paint::fill(l.fill()).stroke(line, 1.3));
    c.path("M-24 -10V10M-16 -11.5V11.5M-8 -11V11", Paint::line("#6b4f35", 2.2).opacity(0.7));
    c.ellipse(10, 0, 11, 10, Paint::fill("#b8875a").stroke(line, 1.3));
    c.circle(26, 0, 7, Paint::fill("#b8875a").stroke(line, 1.2));
    // The two red circles sit at y ±5 on the front circle, centred 2 units ahead of it.
    c.circle(28, -5, 4, Paint::fill("#d9534f").stroke("#b4453f", 0.8));
    c.circle(28, 5, 4, Paint::fill("#d9534f").stroke("#b4453f", 0.8));
}

void worm(Canvas& c, const Look& l) {
    const std::string_view line = "#b58977";
    // The curve is kept in one string so both strokes below follow exactly the same line.
    const std::string_view body = "M-42 6C-30 -22 -6 -20 0 0C6 20 30 22 44 -8";
    // The small triangle is drawn first so the thick body stroke covers its joint.
    c.path("M-40 2L-55 16L-43 12Z", Paint::fill(l.fill()).stroke(line, 1.2).roundJoin());
    // The curve is stroked 13 wide in the outline colour, then 10 wide in the fill, leaving 1.5 of
    // outline on each side.
    c.path(body, Paint::line(line, 13).roundCap());
    c.path(body, Paint::line(l.fill(), 10).roundCap());
    // Half-opacity white strokes run inside the body curve on both bends.
    c.path("M-38 -2C-28 -18 -10 -16 -4 -6M6 10C14 20 28 18 38 4", Paint::line(colour::white, 1.6).opacity(0.5).roundCap());
    dot(c, 47, -11, 1.4, "#8a5f4f");
}

}  // namespace

// Appends nine entries after whatever `out` already holds, without checking for repeated ids. The
// drawing functions live in an anonymous namespace, so these entries are the only way other code
// reaches them.
void addAnimals(std::vector<Component>& out) {
    out.insert(out.end(), {
        {"mouse", "小鼠", "animal", 150, 74, "#e2d3c0", {}, mouse},
        {"rabbit", "兔", "animal", 132, 140, "#f4efe7", {}, rabbit},
        {"monkey", "猴", "animal", 120, 124, "#c99a72", {}, monkey},
        {"cow", "牛", "animal", 164, 112, "#fefdfb", {}, cow},
        {"pig", "猪", "animal", 150, 102, "#f7d6d2", {}, pig},
        {"chicken", "鸡", "animal", 108, 104, "#fdfcf8", {}, chicken},
        {"zebrafish", "斑马鱼", "animal", 126, 66, "#dcecfb", {}, zebrafish},
        {"fly", "果蝇", "animal", 94, 68, "#c99a6b", {}, fly},
        {"worm", "线虫", "animal", 112, 54, "#e8c6b8", {}, worm},
    });
}

}  // namespace quarn::schematic
