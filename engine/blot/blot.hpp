// The blot figure renderer: one Western-blot panel record in, one SVG text out.
//
// Pure: no state, no clock, nothing read but the record. The SVG text is an
// output format (element order, attribute order, number forms) shared by the
// blot view and the figure exports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quarn::blot {

// Panel notes; an empty text is not shown.
struct Meta {
    std::string time, cellLine, leftTop;
};

// One antibody row. A height of 0 (or any value that is no positive finite
// number) means "absent": 46.
struct Row {
    std::string antibody;
    double height = 0;
    std::string image;          // the strip as a data address, or ""
    std::vector<double> bands;  // drawn example bands, used only without an image
    bool border = true;         // a frame around an image strip
    // The strip's own width over its height in pixels (0 = unknown). A row
    // with a strip and no height of its own is as tall as keeps this ratio.
    double aspect = 0;
};

// A width or label width of 0 (or no positive finite number) means "absent".
struct Blot {
    double width = 0, labelW = 0;
    Meta meta;
    std::vector<std::string> lanes;
    std::vector<Row> rows;
};

struct RenderResult {
    std::string svg;
    double width = 0, height = 0;
};

RenderResult render(const Blot& blot);

// A new figure as the workbench creates it: every default filled in.
struct NewBlot {
    std::string id, name;
    Blot blot;
};
// `nowMs` is the current time in milliseconds since 1970; it makes the id.
// An empty name takes the default name.
NewBlot newBlot(const std::string& name, std::int64_t nowMs);

}  // namespace quarn::blot
