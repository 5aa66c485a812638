/*
 * Estimates the drawn width of UTF-8 text so layouts can reserve room or shorten labels.
 * renderedWidth decodes characters with nextChar, adds their advanceOf widths in thousandths of an
 * em and scales the sum by the font size. cutToWidth walks the text the same way and keeps the
 * longest start that leaves room for an ellipsis.
 */
#include "common/text_width.hpp"

namespace quarn {
namespace {

// Printable ASCII, space (32) to tilde (126).
constexpr int kRegular[95] = {
    318, 401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361, 318, 337,
    636, 636, 636, 636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531,
    1000, 684, 686, 698, 770, 632, 575, 775, 752, 295, 295, 656, 557, 863, 748, 787,
    603, 787, 695, 635, 611, 732, 684, 989, 685, 611, 685, 390, 337, 390, 838, 500,
    500, 613, 635, 550, 635, 615, 352, 635, 634, 278, 278, 579, 278, 974, 634, 612,
    635, 635, 411, 521, 392, 634, 592, 818, 592, 592, 525, 636, 337, 636, 838,
};
// Indexed like kRegular, by code point minus 32.
constexpr int kBold[95] = {
    348, 456, 521, 838, 696, 1002, 872, 306, 457, 457, 523, 838, 380, 415, 380, 365,
    696, 696, 696, 696, 696, 696, 696, 696, 696, 696, 400, 400, 838, 838, 838, 580,
    1000, 774, 762, 734, 830, 683, 683, 821, 837, 372, 372, 775, 637, 995, 837, 850,
    733, 850, 770, 720, 682, 812, 774, 1103, 771, 724, 725, 457, 365, 457, 838, 500,
    500, 675, 716, 593, 716, 678, 435, 716, 712, 343, 343, 665, 343, 1042, 712, 687,
    716, 716, 493, 595, 478, 712, 652, 924, 645, 652, 582, 712, 365, 712, 838,
};

// True for the listed ranges and for every code point from 0x1F000 up; advanceOf gives all of
// these one em.
bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x1F000;
}

// One character from UTF-8; a malformed byte counts as one character of its own.
char32_t nextChar(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A sequence cut off by the end of the text falls back to a single byte, so the loop below
    // never reads past the text.
    if (i + length > text.size()) length = 1;
    // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. For é
    // (C3 A9), 0xC3 & 0x1F = 3, then 3 << 6 | 0x29 = 0xE9.
    char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += length;
    return c;
}

}  // namespace

int advanceOf(char32_t c, FontWeight weight) {
    const bool bold = weight == FontWeight::bold;
    if (c >= 32 && c <= 126) return (bold ? kBold : kRegular)[c - 32];
    if (c < 32) return 0;
    if (isWide(c)) return 1000;
    // Accented Latin, Greek and Cyrillic letters run about as wide as the
    // broad Latin capitals; punctuation, arrows and symbols up to an em.
    if (c < 0x0530) return bold ? 780 : 720;
    if (c >= 0x2200 && c <= 0x22FF) return 838;  // mathematical operators, as "+" and "="
    return 1000;
}

double renderedWidth(std::string_view text, double size, FontWeight weight) {
    long units = 0;
    for (std::size_t i = 0; i < text.size();) units += advanceOf(nextChar(text, i), weight);
    // Integer units are summed first and scaled once at the end: 1500 units at size 12 give 18
    // pixels.
    return static_cast<double>(units) * size / 1000;
}

std::string cutToWidth(std::string_view text, double width, double size, FontWeight weight) {
    if (renderedWidth(text, size, weight) <= width) return std::string(text);
    // When the ellipsis alone is wider than width, room is negative, no character is kept and the
    // result is just the ellipsis.
    const double room = width - renderedWidth("\u2026", size, weight);
    double used = 0;
    std::size_t end = 0;
    for (std::size_t i = 0; i < text.size();) {
        used += advanceOf(nextChar(text, i), weight) * size / 1000;
        if (used > room) break;
        // end is the byte offset just past the last character that fits, so a multi-byte character
        // is never split.
        end = i;
    }
    std::string cut(text.substr(0, end));
    cut += "\u2026";
    return cut;
}

}  // namespace quarn
