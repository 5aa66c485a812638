#include "blot/lanes.hpp"

#include <cstdint>

namespace quarn::blot {
namespace {

constexpr std::string_view kFullWidthComma = "\xEF\xBC\x8C";  // U+FF0C

// Length of the white-space character at the start of `s`, or 0. The set is
// JavaScript's: ASCII spaces and line ends, NBSP, U+1680, U+2000 to U+200A,
// the line and paragraph separators, U+202F, U+205F, U+3000 and U+FEFF.
std::size_t spaceAt(std::string_view s) {
    if (s.empty()) return 0;
    const auto b = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    if (s[0] == ' ' || (s[0] >= '\t' && s[0] <= '\r')) return 1;
    if (s.size() >= 2 && b(0) == 0xC2 && b(1) == 0xA0) return 2;
    if (s.size() < 3) return 0;
    const std::uint32_t cp = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    if ((b(0) & 0xF0) != 0xE0 || (b(1) & 0xC0) != 0x80 || (b(2) & 0xC0) != 0x80) return 0;
    const bool space = cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 ||
                       cp == 0x202F || cp == 0x205F || cp == 0x3000 || cp == 0xFEFF;
    return space ? 3 : 0;
}

// Length of the white-space character that ends `s`, or 0.
std::size_t spaceBefore(std::string_view s) {
    for (std::size_t length = 1; length <= 3 && length <= s.size(); ++length) {
        const std::string_view tail = s.substr(s.size() - length);
        if (spaceAt(tail) == length) return length;
    }
    return 0;
}

std::string_view trim(std::string_view s) {
    for (std::size_t n; (n = spaceAt(s)) > 0;) s.remove_prefix(n);
    for (std::size_t n; (n = spaceBefore(s)) > 0;) s.remove_suffix(n);
    return s;
}

}  // namespace

std::vector<std::string> splitLanes(std::string_view text) {
    std::vector<std::string> lanes;
    std::size_t start = 0;
    const auto piece = [&](std::size_t end) {
        const std::string_view name = trim(text.substr(start, end - start));
        if (!name.empty()) lanes.emplace_back(name);
    };
    for (std::size_t i = 0; i < text.size();) {
        std::size_t separator = 0;
        if (text[i] == ',') separator = 1;
        else if (text.substr(i, kFullWidthComma.size()) == kFullWidthComma) separator = kFullWidthComma.size();
        if (separator == 0) {
            ++i;
            continue;
        }
        piece(i);
        i += separator;
        start = i;
    }
    piece(text.size());
    return lanes;
}

}  // namespace quarn::blot
