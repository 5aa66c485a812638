#include "blot/image_address.hpp"

namespace quarn::blot {
namespace {

// A strip is tens of kilobytes and every render checks it: no early exit and
// no branches, so the compiler can test many characters at once.
bool isBase64Text(std::string_view text) {
    std::size_t end = text.size();
    for (int padding = 0; padding < 2 && end > 0 && text[end - 1] == '='; ++padding) --end;
    if (end == 0) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    unsigned char bad = 0;
    for (std::size_t i = 0; i < end; ++i) {
        const unsigned char c = bytes[i];
        const bool digit = static_cast<unsigned char>(c - 'A') < 26 || static_cast<unsigned char>(c - 'a') < 26 ||
                           static_cast<unsigned char>(c - '0') < 10 || c == '+' || c == '/';
        bad |= static_cast<unsigned char>(!digit);
    }
    return bad == 0;
}

}  // namespace

bool isStripImage(std::string_view address) {
    for (std::string_view prefix : {"data:image/jpeg;base64,", "data:image/png;base64,", "data:image/webp;base64,"}) {
        if (address.substr(0, prefix.size()) == prefix) return isBase64Text(address.substr(prefix.size()));
    }
    return false;
}

}  // namespace quarn::blot
