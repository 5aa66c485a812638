/*
 * Turns drawing calls into SVG elements through one SvgWriter: each Canvas shape opens its
 * element, writes its numeric attributes through fq, lets the Paint add its presentation
 * attributes, then closes the element. fq rounds to hundredths and, below 1e12, writes the
 * shortest decimal straight from the integer number of hundredths; larger values go through plain
 * instead. PathData builds path data and point lists from the same fq text. Each begin must be
 * matched by an end, because begin leaves its <g> open so that the following shapes nest inside
 * it.
 */
#include "schematic/draw.hpp"

#include <cmath>

#include "common/numform.hpp"

namespace quarn::schematic {

// Rounds to the nearest 1/unitsPerOne, with halves going towards plus infinity: -1.5 with
// unitsPerOne 1 gives floor -2 and a remainder of 0.5, so the result is -1.
double roundTo(double v, double unitsPerOne) {
    // Halves upwards, exact also just below one half (floor(x + 0.5) is not).
    const double scaled = v * unitsPerOne;
    double r = std::floor(scaled);
    if (scaled - r >= 0.5) r += 1;
    r /= unitsPerOne;
    // -0.004 at 100 becomes -0.4, then floor -1 and a remainder of 0.6, giving -0 / 100 = -0;
    // since -0 compares equal to 0, a plain 0.0 is returned instead.
    return r == 0 ? 0.0 : r;   // no "-0"
}

namespace {

// Below this size the rounded value k/100 is the double nearest to that
// decimal and no shorter decimal reads back as it, so its shortest text is
// the decimal itself: written from the integer k without any search.
constexpr double kDirectLimit = 1e12;

// Values from the direct limit up are written in full (up to 309 digits), so
// they take the general number form instead of the small buffer below.
bool beyondDirectLimit(double v) {
    return std::isfinite(v) && std::fabs(v) >= kDirectLimit;
}

// The text of fq below the direct limit into `out` (room for 32 characters);
// returns its end.
char* writeFq(char* out, double v) {
    // NaN and infinities are written as "0".
    if (!std::isfinite(v)) {
        *out++ = '0';
        return out;
    }
    // Uses the same rounding as roundTo(v, 100), but keeps k as a whole number of hundredths, so
    // no division is needed.
    const double scaled = v * 100;
    double k = std::floor(scaled);
    if (scaled - k >= 0.5) k += 1;
    if (k == 0) {
        *out++ = '0';
        return out;
    }
    if (k < 0) *out++ = '-';
    // -3.5 gives k = -350: the '-' is written, units becomes 3 and cents 50, giving "3.5". 0.07
    // gives units 0 and cents 7, giving "0.07".
    auto units = static_cast<unsigned long long>(std::fabs(k));
    const auto cents = static_cast<unsigned>(units % 100);
    units /= 100;
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + units % 10);
        units /= 10;
    } while (units > 0);
    while (n > 0) *out++ = digits[--n];
    // The tens digit of the hundredths is always written when there is a fraction, and the
    // trailing zero is dropped.
    if (cents) {
        *out++ = '.';
        *out++ = static_cast<char>('0' + cents / 10);
        if (cents % 10) *out++ = static_cast<char>('0' + cents % 10);
    }
    return out;
}

// Writes the same text as fq straight into the writer, so no std::string is built for each
// attribute.
void fqInto(SvgWriter& w, double v) {
    if (beyondDirectLimit(v)) {
        w.raw(plain(roundTo(v, 100)));
        return;
    }
    char buffer[32];
    w.raw(std::string_view(buffer, static_cast<std::size_t>(writeFq(buffer, v) - buffer)));
}

}  // namespace

std::string fq(double v) {
    if (beyondDirectLimit(v)) return plain(roundTo(v, 100));
    char buffer[32];
    return std::string(buffer, writeFq(buffer, v));
}

void Paint::write(SvgWriter& w) const {
    w.userAttr("fill", fill_);
    if (!stroke_.empty()) w.userAttr("stroke", stroke_);
    // -1 marks an attribute as unset; a width or opacity of 0 is still written.
    if (width_ >= 0) {
        w.beginAttr("stroke-width");
        fqInto(w, width_);
        w.endAttr();
    }
    if (dash_.size()) w.attr("stroke-dasharray", dash_);
    if (roundCap_) w.attr("stroke-linecap", "round");
    if (roundJoin_) w.attr("stroke-linejoin", "round");
    if (fillOpacity_ >= 0) {
        w.beginAttr("fill-opacity");
        fqInto(w, fillOpacity_);
        w.endAttr();
    }
    if (opacity_ >= 0) {
        w.beginAttr("opacity");
        fqInto(w, opacity_);
        w.endAttr();
    }
}

PathData& PathData::op(char c) {
    d_ += c;
    return *this;
}

PathData& PathData::xy(double x, double y) {
    // Adds no separator after an uppercase command letter and a space otherwise, so M(1, 2).L(3,
    // 4) yields "M1 2L3 4".
    const char last = d_.empty() ? ' ' : d_.back();
    if (last != ' ' && !(last >= 'A' && last <= 'Z')) d_ += ' ';
    d_ += fq(x);
    d_ += ' ';
    d_ += fq(y);
    return *this;
}

PathData& PathData::pt(double x, double y) {
    // Pairs are joined as "x,y" and separated by single spaces, which fits the polygon and
    // polyline points attribute.
    if (!d_.empty()) d_ += ' ';
    d_ += fq(x);
    d_ += ',';
    d_ += fq(y);
    return *this;
}

SvgWriter& Canvas::number(const char* name, double v) {
    w_.beginAttr(name);
    fqInto(w_, v);
    return w_.endAttr();
}

void Canvas::circle(double cx, double cy, double r, const Paint& p) {
    w_.open("circle");
    number("cx", cx);
    number("cy", cy);
    number("r", r);
    p.write(w_);
    w_.close();
}

void Canvas::ellipse(double cx, double cy, double rx, double ry, const Paint& p) {
    w_.open("ellipse");
    number("cx", cx);
    number("cy", cy);
    number("rx", rx);
    number("ry", ry);
    p.write(w_);
    w_.close();
}

void Canvas::rect(double x, double y, double w, double h, double rx, const Paint& p) {
    w_.open("rect");
    number("x", x);
    number("y", y);
    number("width", w);
    number("height", h);
    // The corner radius is written only when positive, so 0 gives square corners.
    if (rx > 0) number("rx", rx);
    p.write(w_);
    w_.close();
}

void Canvas::line(double x1, double y1, double x2, double y2, const Paint& p) {
    w_.open("line");
    number("x1", x1);
    number("y1", y1);
    number("x2", x2);
    number("y2", y2);
    p.write(w_);
    w_.close();
}

void Canvas::path(std::string_view d, const Paint& p) {
    w_.open("path").attr("d", d);
    p.write(w_);
    w_.close();
}

void Canvas::polygon(std::string_view points, const Paint& p) {
    w_.open("polygon").attr("points", points);
    p.write(w_);
    w_.close();
}

void Canvas::polyline(std::string_view points, const Paint& p) {
    w_.open("polyline").attr("points", points);
    p.write(w_);
    w_.close();
}

void Canvas::text(double x, double y, std::string_view content, const Font& f) {
    w_.open("text");
    number("x", x);
    number("y", y);
    w_.attr("text-anchor", "middle");
    number("font-size", f.size);
    // Only positive weights are written, and any weight other than 700 is written as "500".
    if (f.weight > 0) w_.attr("font-weight", f.weight == 700 ? "700" : "500");
    w_.userAttr("fill", f.fill);
    if (!f.family.empty()) w_.attr("font-family", f.family);
    w_.userText("text", content);
}

// openEnd closes the start tag so that later shapes become children, until end writes the closing
// </g>.
void Canvas::begin(std::string_view transform) {
    w_.open("g").attr("transform", transform);
    w_.openEnd();
}

void Canvas::end() { w_.end("g"); }

}  // namespace quarn::schematic
