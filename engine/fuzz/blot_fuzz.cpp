// The blot renderer on any figure record: it always draws, and what it draws is a
// sound SVG text.
#include "blot/blot.hpp"
#include "fuzz/fuzz_input.hpp"
#include "fuzz/svg_checks.hpp"

namespace {

using namespace quarn::blot;

// Image values for rows: empty, short data URIs of several formats, and values carrying quotes,
// markup or a script scheme, which the SVG must keep inside one attribute. oneOf may also pick any
// text instead.
const char* const kImages[] = {"", "data:image/png;base64,iVBORw0KGgo=", "data:image/jpeg;base64,/9j/4AAQ",
                               "data:image/webp;base64,UklGR", "data:image/svg+xml,<svg onload=x>",
                               "javascript:alert(1)", "data:image/png;base64,\"><script>"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quarn::fuzz::Input in(data, size);
    Blot blot;
    blot.width = in.number();
    blot.labelW = in.number();
    blot.meta = {in.text(8), in.text(8), in.text(8)};
    for (std::size_t i = in.count(12); i > 0; --i) blot.lanes.push_back(in.text(6));
    for (std::size_t i = in.count(6); i > 0; --i) {
        Row row;
        row.antibody = in.text(6);
        row.height = in.number();
        row.image = in.oneOf(kImages);
        row.bands = in.numbers(12);
        row.border = in.flag();
        blot.rows.push_back(std::move(row));
    }
    // render runs outside any try, so a throw ends the run as a failure, just as any checkSvg
    // complaint does.
    quarn::fuzz::checkSvg(render(blot).svg);
    return 0;
}
