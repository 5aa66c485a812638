#include "chart/text.hpp"

namespace quarn::chart {
namespace {

// Byte length of the UTF-8 sequence that starts with `lead`; invalid leads
// count as one byte, the way a lenient reader skips them.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

double textWidth(std::string_view text, double size) {
    // Weights are summed first and scaled once: 1 for a code unit above 127,
    // 0.6 for any other.
    double units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = sequenceLength(lead);
        if (length == 1) {
            units += lead < 0x80 ? 0.6 : 1;
        } else if (length == 4) {
            units += 1;  // two code units, both above 127
            units += 1;
        } else {
            units += 1;
        }
        i += length;
    }
    return units * size;
}

std::size_t utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = sequenceLength(static_cast<unsigned char>(text[i]));
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

std::string cutText(std::string_view text, std::size_t units) {
    if (utf16Length(text) <= units) return std::string(text);
    std::size_t taken = 0, end = 0;
    while (end < text.size()) {
        const std::size_t length = sequenceLength(static_cast<unsigned char>(text[end]));
        const std::size_t unitCount = length == 4 ? 2 : 1;
        if (taken + unitCount > units) break;
        taken += unitCount;
        end += length;
    }
    std::string cut(text.substr(0, end));
    cut += "\u2026";
    return cut;
}

}  // namespace quarn::chart
