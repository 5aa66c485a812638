/*
 * Escapes &, <, > and the double quote in user text. Unchanged stretches are copied in one append
 * each, with the replacement entity between them. escapeText returns a new string built this way,
 * and an absent optional gives empty text.
 */
#include "common/escape.hpp"

namespace quarn {

void appendEscaped(std::string& out, std::string_view text) {
    std::size_t run = 0;  // start of the pending unescaped run
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* replacement = nullptr;
        switch (text[i]) {
            case '&': replacement = "&amp;"; break;
            case '<': replacement = "&lt;"; break;
            case '>': replacement = "&gt;"; break;
            case '"': replacement = "&quot;"; break;
            default: continue;
        }
        // For "a<b": "a" is copied, then "&lt;", and run moves to 2 so the final append adds "b".
        out.append(text, run, i - run);
        out += replacement;
        run = i + 1;
    }
    out.append(text, run, std::string_view::npos);
}

std::string escapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendEscaped(out, text);
    return out;
}

std::string escapeText(const std::optional<std::string>& text) {
    return text ? escapeText(std::string_view(*text)) : std::string();
}

}  // namespace quarn
