// The blot renderer on any record a project file can hold: odd sizes, any
// bytes as texts and picture addresses, long and empty lists. The text must
// stay one SVG whose numbers are finite, whose pictures are only inline
// bitmaps and whose texts never open or close an element.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "blot/blot.hpp"
#include "blot/image_address.hpp"
#include "blot/lanes.hpp"

namespace {

using namespace quarn::blot;

double anySize(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0: return 0;
        case 1: return in.ConsumeFloatingPoint<double>();
        case 2: return in.ConsumeFloatingPointInRange(-50.0, 2000.0);
        default: {
            const double odd[] = {NAN, INFINITY, -INFINITY, 1e308, 5e-324};
            return in.PickValueInArray(odd);
        }
    }
}

std::string anyImage(FuzzedDataProvider& in) {
    const std::string prefixes[] = {"", "data:image/jpeg;base64,", "data:image/png;base64,", "data:image/svg+xml;base64,"};
    return in.PickValueInArray(prefixes) + in.ConsumeRandomLengthString(64);
}

std::string lastSvg;

void check(bool ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "broken: %s\n", what);
        if (std::getenv("QUARN_FUZZ_SHOW")) fprintf(stderr, "%s\n", lastSvg.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    Blot blot;
    blot.width = anySize(in);
    blot.labelW = anySize(in);
    blot.meta = {in.ConsumeRandomLengthString(24), in.ConsumeRandomLengthString(24), in.ConsumeRandomLengthString(24)};
    blot.lanes = splitLanes(in.ConsumeRandomLengthString(80));
    const int rows = in.ConsumeIntegralInRange(0, 8);
    for (int i = 0; i < rows; ++i) {
        Row row;
        row.antibody = in.ConsumeRandomLengthString(24);
        row.height = anySize(in);
        row.image = anyImage(in);
        const int bands = in.ConsumeIntegralInRange(0, 12);
        for (int j = 0; j < bands; ++j) row.bands.push_back(anySize(in));
        row.border = in.ConsumeBool();
        blot.rows.push_back(row);
    }

    const RenderResult r = render(blot);
    const std::string& svg = r.svg;
    lastSvg = svg;
    check(svg.rfind("<svg ", 0) == 0 && svg.size() >= 6 && svg.compare(svg.size() - 6, 6, "</svg>") == 0, "frame");
    check(std::isfinite(r.width) && std::isfinite(r.height) && r.height >= 150 && r.width > 0, "size");
    // Every number is a finite decimal.
    for (const char* name : {" x=\"", " y=\"", " width=\"", " height=\"", " cx=\"", " cy=\"", " rx=\"", " ry=\"",
                             " opacity=\"", " x1=\"", " y2=\""}) {
        const std::size_t skip = std::string_view(name).size();
        for (std::size_t at = svg.find(name); at != std::string::npos; at = svg.find(name, at + 1)) {
            const char* start = svg.c_str() + at + skip;
            char* end = nullptr;
            const double v = std::strtod(start, &end);
            check(end != start && (*end == '"' || *end == '%') && std::isfinite(v), name);
        }
    }
    // Every picture is an inline bitmap.
    for (std::size_t at = svg.find(" href=\""); at != std::string::npos; at = svg.find(" href=\"", at + 1)) {
        const std::size_t start = at + 7, end = svg.find('"', start);
        check(end != std::string::npos && isStripImage(std::string_view(svg).substr(start, end - start)), "picture");
    }
    // Texts never carry a raw "<" or ">": between ">" and "<" there is neither.
    int depth = 0;
    for (char c : svg) {
        if (c == '<') ++depth;
        if (c == '>') --depth;
        check(depth == 0 || depth == 1, "markup");
    }
    for (const auto& lane : splitLanes(blot.meta.time)) check(!lane.empty(), "empty lane");
    return 0;
}
