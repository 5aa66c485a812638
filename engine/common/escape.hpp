// The escaping rule for user text put into generated HTML or SVG.
//
// Generated attribute values are always written in double quotes, so the
// apostrophe can stay as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quarn {

// "&" first, then "<", ">" and the double quote; nothing else changes.
std::string escapeText(std::string_view text);
// An absent value escapes to the empty text.
std::string escapeText(const std::optional<std::string>& text);
void appendEscaped(std::string& out, std::string_view text);

}  // namespace quarn
