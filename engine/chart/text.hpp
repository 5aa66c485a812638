// Text lengths as the page counts them: in UTF-16 code units.
#pragma once

#include <string>
#include <string_view>

namespace quarn::chart {

// Width estimate at a font size: `size` per code unit above 127, 0.6 × size
// for any other. Stands in for measuring; it only sizes the bottom margin.
double textWidth(std::string_view text, double size = 11.5);

std::size_t utf16Length(std::string_view text);

// The first `units` code units followed by "…" when the text is longer.
// A character of two units is never split.
std::string cutText(std::string_view text, std::size_t units);

}  // namespace quarn::chart
