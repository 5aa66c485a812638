// The small drawing vocabulary every component is written in: shapes with a
// paint, path data from computed numbers, texts. Numbers computed at run time
// pass through fq; numbers typed into path literals are already in that form.
#pragma once

#include <string>
#include <string_view>

#include "common/svg_writer.hpp"
#include "schematic/schematic.hpp"

namespace quarn::schematic {

// Fill, outline and the few presentation attributes the drawings use.
// Colours are program constants or an item's checked colour.
class Paint {
public:
    static Paint fill(std::string_view colour) {
        Paint p;
        p.fill_ = colour;
        return p;
    }
    static Paint line(std::string_view colour, double width) {
        Paint p;
        p.stroke_ = colour;
        p.width_ = width;
        return p;
    }
    Paint& stroke(std::string_view colour, double width) {
        stroke_ = colour;
        width_ = width;
        return *this;
    }
    Paint& opacity(double v) {
        opacity_ = v;
        return *this;
    }
    Paint& fillOpacity(double v) {
        fillOpacity_ = v;
        return *this;
    }
    Paint& dash(std::string_view pattern) {
        dash_ = pattern;
        return *this;
    }
    Paint& roundCap() {
        roundCap_ = true;
        return *this;
    }
    Paint& roundJoin() {
        roundJoin_ = true;
        return *this;
    }
    Paint& round() { return roundCap().roundJoin(); }

    void write(SvgWriter& w) const;

private:
    std::string_view fill_ = "none";
    std::string_view stroke_;
    double width_ = -1;
    double opacity_ = -1;
    double fillOpacity_ = -1;
    std::string_view dash_;
    bool roundCap_ = false;
    bool roundJoin_ = false;
};

struct Font {
    double size;
    std::string_view fill;
    int weight = 0;                  // 0: not written
    std::string_view family;         // empty: inherited
};

// Path data or point lists from computed numbers.
class PathData {
public:
    PathData& M(double x, double y) { return op('M').xy(x, y); }
    PathData& L(double x, double y) { return op('L').xy(x, y); }
    PathData& Q(double x1, double y1, double x, double y) { return op('Q').xy(x1, y1).xy(x, y); }
    PathData& C(double x1, double y1, double x2, double y2, double x, double y) {
        return op('C').xy(x1, y1).xy(x2, y2).xy(x, y);
    }
    PathData& Z() { return op('Z'); }
    // one "x,y" pair of a points list
    PathData& pt(double x, double y);
    const std::string& str() const { return d_; }

private:
    PathData& op(char c);
    PathData& xy(double x, double y);
    std::string d_;
};

class Canvas {
public:
    explicit Canvas(SvgWriter& w) : w_(w) {}

    void circle(double cx, double cy, double r, const Paint& p);
    void ellipse(double cx, double cy, double rx, double ry, const Paint& p);
    void rect(double x, double y, double w, double h, double rx, const Paint& p);
    void line(double x1, double y1, double x2, double y2, const Paint& p);
    void path(std::string_view d, const Paint& p);
    void polygon(std::string_view points, const Paint& p);
    void polyline(std::string_view points, const Paint& p);
    // Centred text; `content` is user text and is escaped.
    void text(double x, double y, std::string_view content, const Font& f);
    // <g transform="..."> around pieces drawn turned or moved.
    void begin(std::string_view transform);
    void end();

    // ` name="n"` through fq, for callers that write their own elements.
    SvgWriter& number(const char* name, double v);
    SvgWriter& writer() { return w_; }

private:
    SvgWriter& w_;
};

}  // namespace quarn::schematic
