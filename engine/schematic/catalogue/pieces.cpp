/*
 * Drawing helpers that the category files share, each drawing through Canvas in the caller's
 * current frame. Paths are built with PathData, except that nucleus() appends relative q/t
 * commands by hand to the text PathData produces.
 */
#include "schematic/catalogue/pieces.hpp"

namespace quarn::schematic {

void cellBase(Canvas& c, double r, std::string_view fill, std::string_view stroke) {
    c.circle(0, 0, r, Paint::fill(fill).stroke(stroke, 1.5));
    c.circle(0, 0, roundTo(r - 3.2, 10), Paint::line(stroke, 0.7).opacity(0.3));
    // The highlight is placed up and to the left in proportion to r; e.g. r = 50 puts a 17 × 10
    // ellipse at (-16, -19).
    c.ellipse(-0.32 * r, -0.38 * r, 0.34 * r, 0.2 * r, Paint::fill(colour::white).opacity(0.42));
}

void nucleus(Canvas& c, double cx, double cy, double r, std::string_view fill, std::string_view stroke) {
    c.circle(cx, cy, r, Paint::fill(fill).stroke(stroke, 1));
    PathData d;
    d.M(cx - 0.55 * r, cy - 0.1 * r);
    std::string s = d.str();
    // Relative SVG commands from the start point (cx - 0.55r, cy - 0.1r): a quadratic to (cx +
    // 0.07r, cy - 0.1r), then a smooth quadratic on by (0.5r, 0.2r).
    s += "q" + fq(0.3 * r) + ' ' + fq(-0.5 * r) + ' ' + fq(0.62 * r) + " 0";
    s += "t" + fq(0.5 * r) + ' ' + fq(0.2 * r);
    c.path(s, Paint::line(stroke, 0.8).opacity(0.38));
}

void dot(Canvas& c, double cx, double cy, double r, std::string_view fill, double opacity) {
    c.circle(cx, cy, r, Paint::fill(fill).opacity(opacity));
}

void arrowHead(Canvas& c, double x, double y, Toward dir, std::string_view colour, double s) {
    // Pointing right, then turned: (back, across) in the arrow's own frame.
    auto at = [&](double back, double across) {
        switch (dir) {
            case Toward::right: return std::pair{x - back, y + across};
            case Toward::left: return std::pair{x + back, y - across};
            case Toward::up: return std::pair{x + across, y + back};
            case Toward::down: break;
        }
        // Toward::down is handled here, after the switch. E.g. pointing right with s = 9, the base
        // corners are (x - 9, y ∓ 5.4).
        return std::pair{x - across, y - back};
    };
    PathData p;
    p.pt(x, y);
    const auto [x1, y1] = at(s, -0.6 * s);
    const auto [x2, y2] = at(s, 0.6 * s);
    p.pt(x1, y1).pt(x2, y2);
    c.polygon(p.str(), Paint::fill(colour));
}

void leafArt(Canvas& c, double L, double W, std::string_view fill, std::string_view stroke) {
    const double near = roundTo(0.24 * L, 10), far = roundTo(0.72 * L, 10);
    PathData d;
    // Both control points sit at ±W, so each curve reaches 0.75·W from the axis at its midpoint.
    d.M(0, 0).C(near, -W, far, -W, L, 0).C(far, W, near, W, 0, 0).Z();
    c.path(d.str(), Paint::fill(fill).stroke(stroke, 1.2).roundJoin());
}

void miniAxes(Canvas& c, double w, double h) {
    PathData d;
    d.M(-w / 2, -h / 2).L(-w / 2, h / 2).L(w / 2, h / 2);
    c.path(d.str(), Paint::line("#9a94a6", 1.2));
}

}  // namespace quarn::schematic
