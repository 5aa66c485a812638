// Rendered text widths, so that layouts can make room for what they draw.
//
// The widths are advance widths in thousandths of an em, for the sans-serif
// faces a figure's font list ends in on each system; where the listed faces
// differ, the wider one is held, so a text never needs more room than
// measured. Wide (CJK, full-width) characters take one em.
#pragma once

#include <string>
#include <string_view>

namespace quarn {

enum class FontWeight { regular, bold };

// Width in pixels of `text` (UTF-8) set at `size` pixels.
double renderedWidth(std::string_view text, double size, FontWeight weight = FontWeight::regular);

// The longest start of `text` that, with "…" appended, is at most `width`
// pixels wide at `size`; the whole text when it fits. Characters are never split.
std::string cutToWidth(std::string_view text, double width, double size, FontWeight weight = FontWeight::regular);

// Advance of one character in thousandths of an em.
int advanceOf(char32_t c, FontWeight weight);

}  // namespace quarn
