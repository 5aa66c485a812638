// Number-to-text forms shared by every engine component.
//
// All forms work on the exact binary value of the double, never on the C
// library's locale, so native and WebAssembly builds print the same text.
#pragma once

#include <string>

namespace quarn {

// A decimal written as significant digits and a power of ten:
// value = (negative ? -1 : 1) * 0.d1d2d3... * 10^pointPos.
// Zero has empty digits.
struct Decimal {
    std::string digits;
    int pointPos = 0;
    bool negative = false;
};

// Shortest digits that read back as v (v finite). When two candidates of the
// shortest length read back, the one nearer to v wins, as in JavaScript.
Decimal shortestDecimal(double v);

// The exact value of v rounded to `significant` digits (>= 1), ties away from zero.
Decimal roundSignificant(double v, int significant);

// The exact value of v rounded to `decimals` digits after the point (>= 0),
// ties away from zero. The result may have no digits (rounds to zero).
Decimal roundFixed(double v, int decimals);

// JavaScript's Number#toString for a double: "NaN", "Infinity", "-Infinity",
// "0" for both zeros, exponent form below 1e-6 and from 1e21 on.
std::string jsNumberText(double v);

// Shortest round-trip text without exponent ("338", "107.40929214352103",
// "0.000001"). Non-finite values print as "0": callers never let them through.
std::string plain(double v);
void appendPlain(std::string& out, double v);

// Fixed-point text with `decimals` decimals of the exact value, ties away from
// zero; a negative value that rounds to zero keeps its sign ("-0.0").
// Non-finite values print as zero in that form.
std::string fixed(double v, int decimals);
void appendFixed(std::string& out, double v, int decimals);

// The same text written straight into a buffer with room for kFixedFastMax
// characters, for the common case (finite, |v| below about 2^63 / 10^decimals,
// decimals 0 to 9); returns the end of the text, or nullptr when the value
// needs appendFixed. Hot loops that write millions of numbers use it.
constexpr int kFixedFastMax = 32;
char* writeFixedFast(char* out, double v, int decimals);

// Exponent form of the exact value with `fractionDigits` digits after the
// mantissa's point, ties away from zero, and an exponent with its sign and no
// leading zeros: expText(123456, 2) == "1.23e+5", expText(0.00042, 1) == "4.2e-4".
std::string expText(double v, int fractionDigits);

}  // namespace quarn
