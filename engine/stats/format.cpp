// Display forms of numbers, P values and significance marks.
#include "common/numform.hpp"
#include "stats/stats.hpp"

#include <cmath>
#include <string>

namespace quarn::stats {

namespace {

const char* const kDash = "\u2014";

// Plain decimal notation of a rounded decimal, without trailing zeros.
std::string plainDecimal(const Decimal& d) {
    std::string out = d.negative ? "-" : "";
    std::string digits = d.digits;
    // Zeros after the point go; zeros before it are written out below.
    while (!digits.empty() && digits.back() == '0' && static_cast<int>(digits.size()) > d.pointPos)
        digits.pop_back();
    const int kept = static_cast<int>(digits.size());
    if (d.pointPos <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-d.pointPos), '0');
        out += digits;
    } else if (d.pointPos >= kept) {
        out += digits;
        out.append(static_cast<std::size_t>(d.pointPos - kept), '0');
    } else {
        out.append(digits, 0, static_cast<std::size_t>(d.pointPos));
        out += '.';
        out.append(digits, static_cast<std::size_t>(d.pointPos), std::string::npos);
    }
    return out;
}

}  // namespace

std::string fmt(double v, int digits) {
    if (!std::isfinite(v)) return kDash;
    if (v == 0) return "0";
    // More than 17 significant digits would only show the binary value's tail.
    const int d = digits <= 0 ? 3 : digits > 17 ? 17 : digits;
    const double magnitude = std::fabs(v);
    if (magnitude >= 100000 || magnitude < 0.001) return expText(v, 2);
    const Decimal rounded = roundSignificant(v, d);
    if (rounded.pointPos > d) return expText(v, 2);
    return plainDecimal(rounded);
}

std::string formatP(double p) {
    if (!std::isfinite(p)) return kDash;
    if (p < 0.0001) return "< 0.0001";
    if (p < 0.001) return expText(p, 1);
    return fixed(p, 4);
}

std::string stars(double p) {
    if (!std::isfinite(p)) return "";
    if (p < 0.001) return "***";
    if (p < 0.01) return "**";
    if (p < 0.05) return "*";
    return "ns";
}

std::string pText(double p) {
    if (!std::isfinite(p)) return "P = \u2014";
    if (p < 0.0001) return "P < 0.0001";
    return "P = " + formatP(p);
}

}  // namespace quarn::stats
