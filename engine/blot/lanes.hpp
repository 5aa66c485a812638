// Lane names as the user types them: one line of names separated by commas.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quarn::blot {

// Split at every ASCII comma "," and full-width comma "，"; each piece is
// trimmed of white space (as JavaScript's trim counts it, so the ideographic
// space too) and empty pieces are dropped.
std::vector<std::string> splitLanes(std::string_view text);

}  // namespace quarn::blot
