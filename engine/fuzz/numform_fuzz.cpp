// The number forms on any double: the shortest forms read back as the same double,
// the fixed-point fast path writes exactly what the general path writes, and the
// JavaScript form matches JavaScript's spelling of non-finite values.
#include "common/numform.hpp"
#include "fuzz/fuzz_input.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void require(bool holds, const char* what, double v, const std::string& text) {
    if (holds) return;
    // %.17g prints enough digits to tell the failing double apart from its neighbours.
    std::fprintf(stderr, "%s: %.17g -> \"%s\"\n", what, v, text.c_str());
    std::abort();
}

bool readsBackAs(const std::string& text, double v) {
    char* end = nullptr;
    const double back = std::strtod(text.c_str(), &end);
    // The whole text must be consumed. A signed zero that reads back with either sign also counts
    // as a match.
    return *end == '\0' && (back == v || (v == 0 && back == 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quarn::fuzz::Input in(data, size);
    const double v = in.number();
    const int decimals = in.integer(0, 12);
    const int significant = in.integer(1, 20);

    const std::string js = quarn::jsNumberText(v);
    if (std::isnan(v)) {
        require(js == "NaN", "NaN spelled", v, js);
    } else if (std::isinf(v)) {
        require(js == (v > 0 ? "Infinity" : "-Infinity"), "infinity spelled", v, js);
    } else {
        require(readsBackAs(js, v), "JavaScript form does not read back", v, js);
        const std::string plain = quarn::plain(v);
        require(readsBackAs(plain, v), "plain form does not read back", v, plain);
        require(plain.find_first_of("eE") == std::string::npos, "plain form has an exponent", v, plain);
        // The results of roundSignificant and expText are not checked here; these calls only need
        // to finish without crashing.
        quarn::roundSignificant(v, significant);
        quarn::expText(v, decimals);
    }

    const std::string fixed = quarn::fixed(v, decimals);
    char buffer[quarn::kFixedFastMax];
    // A null return means the fast path declined. Otherwise its output, measured up to the
    // returned end, must equal fixed.
    if (const char* end = quarn::writeFixedFast(buffer, v, decimals)) {
        require(std::string(buffer, std::size_t(end - buffer)) == fixed, "fast fixed form differs", v, fixed);
    }
    if (std::isfinite(v)) {
        char* end = nullptr;
        const double back = std::strtod(fixed.c_str(), &end);
        require(*end == '\0', "fixed form is not a number", v, fixed);
        // The allowed error is half a unit in the last kept decimal plus a slight relative slack.
        // With decimals 2 and v = 1234.5678, the text must lie within about 0.005, as 1234.57
        // does.
        require(std::fabs(back - v) <= 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9) + std::fabs(v) * 1e-15,
                "fixed form is off by more than half a unit", v, fixed);
    }
    return 0;
}
