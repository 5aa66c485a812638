#include <string>

#include "blot/blot.hpp"
#include "blot/layout.hpp"

namespace quarn::blot {
namespace {

std::string base36(std::int64_t v) {
    if (v <= 0) return "0";
    std::string digits;
    for (; v > 0; v /= 36) digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[v % 36]);
    return digits;
}

}  // namespace

NewBlot newBlot(const std::string& name, std::int64_t nowMs) {
    NewBlot out;
    out.id = "bl" + base36(nowMs);
    out.name = name.empty() ? "免疫印迹拼图" : name;
    out.blot.width = kDefaultWidth;
    out.blot.labelW = kDefaultLabelWidth;
    // Nothing of the demonstration figure: panel notes are left for the
    // user's own, and the lanes are numbered until named.
    out.blot.meta = {"", "", ""};
    out.blot.lanes = {"1", "2", "3", "4", "5"};
    return out;
}

}  // namespace quarn::blot
