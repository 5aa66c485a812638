// Which strip pictures a figure may show.
//
// Project files travel between people, and the address is written into the
// SVG as it is: only an inline JPEG, PNG or WebP picture in base64 form can
// neither break out of its attribute nor point the figure at an outside
// address. Anything else is treated as no picture.
#pragma once

#include <string_view>

namespace quarn::blot {

// "data:image/jpeg;base64,", "data:image/png;base64," or
// "data:image/webp;base64," followed by base64 text (letters, digits, "+",
// "/", at most two "=" at the end).
bool isStripImage(std::string_view address);

}  // namespace quarn::blot
