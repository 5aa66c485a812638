// What every figure's SVG text must be, whatever the record held: one svg element
// from start to end, markup that user text cannot break, and no non-finite number
// written into a geometry attribute.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace quarn::fuzz {

inline void fail(const char* what, const std::string& svg) {
    std::fprintf(stderr, "broken SVG: %s\n%.2000s\n", what, svg.c_str());
    std::abort();
}

inline bool isGeometryAttribute(std::string_view name) {
    static const char* const names[] = {"x", "y", "x1", "y1", "x2", "y2", "cx", "cy", "r", "rx", "ry", "width",
                                        "height", "d", "points", "viewBox", "transform", "stroke-width", "font-size"};
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

inline void checkSvg(const std::string& svg) {
    if (svg.rfind("<svg ", 0) != 0) fail("does not start with <svg", svg);
    if (svg.size() < 6 || svg.compare(svg.size() - 6, 6, "</svg>") != 0) fail("does not end with </svg>", svg);
    // Outside tags no "<" or ">" may stand unescaped; inside them attribute values are
    // quoted and hold no "<", ">" or stray quote.
    bool inTag = false, inValue = false;
    std::string attribute;
    std::size_t valueStart = 0;
    for (std::size_t i = 0; i < svg.size(); ++i) {
        const char c = svg[i];
        if (inValue) {
            if (c == '<' || c == '>') fail("markup character inside an attribute value", svg);
            if (c != '"') continue;
            inValue = false;
            if (isGeometryAttribute(attribute)) {
                const std::string_view value(svg.data() + valueStart, i - valueStart);
                if (value.find("nan") != std::string_view::npos || value.find("inf") != std::string_view::npos ||
                    value.find("NaN") != std::string_view::npos || value.find("Infinity") != std::string_view::npos)
                    fail("non-finite number in a geometry attribute", svg);
            }
        } else if (inTag) {
            if (c == '<') fail("\"<\" inside a tag", svg);
            if (c == '>') {
                inTag = false;
            } else if (c == '"') {
                const std::size_t eq = svg.rfind('=', i);
                const std::size_t nameStart = svg.rfind(' ', eq) + 1;
                attribute.assign(svg, nameStart, eq - nameStart);
                inValue = true;
                valueStart = i + 1;
            }
        } else if (c == '<') {
            inTag = true;
        } else if (c == '>') {
            fail("unescaped \">\" in text", svg);
        }
    }
    if (inTag || inValue) fail("unterminated tag", svg);
}

}  // namespace quarn::fuzz
