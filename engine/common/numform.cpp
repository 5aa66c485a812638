/*
 * Turns doubles into text from their exact binary value. decompose splits a double into an integer
 * mantissa and a power of two, BigDecimal expands that into every decimal digit, and exactDecimal
 * stores the digits as a Decimal. The rounding helpers cut that digit string. shortestDecimal
 * searches precisions 1 to 17 for the fewest digits that strtod reads back as the same double.
 * Fixed-point output first tries writeFixedFast, integer arithmetic on the mantissa, and falls
 * back to the exact decimal only when that returns nullptr.
 */
#include "common/numform.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace quarn {
namespace {

// A double is mantissa * 2^exponent exactly (mantissa < 2^53).
struct Binary {
    std::uint64_t mantissa;
    int exponent;
};

// A biased exponent of 0 is subnormal: no implicit bit, scale 2^-1074. Normal values gain the
// implicit bit 2^52, and the scale is biased - 1075 because the mantissa is taken as an integer.
// For 1.0, biased is 1023, so 2^52 * 2^-52.
Binary decompose(double magnitude) {
    std::uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0) return {fraction, -1074};
    return {fraction | (std::uint64_t{1} << 52), biased - 1075};
}

// Unsigned big integer in base 1e9 limbs, least significant first: base 1e9
// makes the decimal text a plain walk over the limbs.
class BigDecimal {
public:
    explicit BigDecimal(std::uint64_t v) {
        // do-while, so zero still gets one limb and text() always has a back() to read.
        do {
            limbs_.push_back(static_cast<std::uint32_t>(v % kBase));
            v /= kBase;
        } while (v != 0);
    }

    // A limb is below 1e9 and the factor below 2^32, so each product plus carry fits in 64 bits. A
    // leftover carry grows the number by new top limbs.
    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product % kBase);
            carry = product / kBase;
        }
        while (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
            carry /= kBase;
        }
    }

    void multiplyByPowerOf2(int count) {
        // Chunks of 2^29, and below of 5^13, keep every factor within 32 bits; 5^14 would not fit.
        for (; count >= 29; count -= 29) multiply(std::uint32_t{1} << 29);
        if (count > 0) multiply(std::uint32_t{1} << count);
    }

    void multiplyByPowerOf5(int count) {
        for (; count >= 13; count -= 13) multiply(1220703125u);  // 5^13
        std::uint32_t rest = 1;
        while (count-- > 0) rest *= 5;
        if (rest != 1) multiply(rest);
    }

    // The top limb is written without padding and every lower limb as exactly 9 digits. Limbs {5,
    // 12}, least significant first, give "12" + "000000005".
    std::string text() const {
        std::string out = std::to_string(limbs_.back());
        char chunk[10];
        for (auto it = limbs_.rbegin() + 1; it != limbs_.rend(); ++it) {
            std::uint32_t limb = *it;
            for (int i = 8; i >= 0; --i) {
                chunk[i] = static_cast<char>('0' + limb % 10);
                limb /= 10;
            }
            out.append(chunk, 9);
        }
        return out;
    }

private:
    static constexpr std::uint64_t kBase = 1000000000;
    std::vector<std::uint32_t> limbs_;
};

void trimTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    // Keeps Decimal canonical: zero is always empty digits with pointPos 0, whatever rounding
    // produced.
    if (d.digits.empty()) d.pointPos = 0;
}

// Every digit of a finite double; it always terminates since the value is m / 2^k.
Decimal exactDecimal(double v) {
    Decimal d;
    d.negative = std::signbit(v);
    const double magnitude = std::fabs(v);
    // Zero returns empty digits but keeps its sign, so -0.0 stays negative.
    if (magnitude == 0) return d;
    const Binary b = decompose(magnitude);
    BigDecimal n(b.mantissa);
    if (b.exponent >= 0) {
        n.multiplyByPowerOf2(b.exponent);
        d.digits = n.text();
        d.pointPos = static_cast<int>(d.digits.size());
    } else {
        // m / 2^k = m * 5^k / 10^k
        n.multiplyByPowerOf5(-b.exponent);
        d.digits = n.text();
        // For 0.75 = 3·2^51 · 2^-53, m·5^53 is 75 followed by 51 zeros (53 digits). pointPos is 53
        // - 53 = 0, and trimming leaves "75", i.e. 0.75.
        d.pointPos = static_cast<int>(d.digits.size()) + b.exponent;
    }
    trimTrailingZeros(d);
    return d;
}

// Adds one unit in the last kept digit.
void incrementLast(Decimal& d) {
    int i = static_cast<int>(d.digits.size()) - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
        ++d.digits[i];
    } else {
        d.digits.insert(d.digits.begin(), '1');
        ++d.pointPos;
    }
    trimTrailingZeros(d);
}

// Keeps the first `keep` digits of an exact decimal, rounding half away from
// zero: with exact digits a tie is a first dropped 5, so that digit decides.
Decimal roundToDigits(Decimal exact, int keep) {
    if (keep >= static_cast<int>(exact.digits.size())) return exact;
    // A negative keep means the value lies below the kept place entirely and rounds to zero.
    if (keep < 0) {
        exact.digits.clear();
        exact.pointPos = 0;
        return exact;
    }
    // Exact digits make the first dropped digit decisive: below 5 rounds down, and 5 or more (tie
    // or above) rounds up, away from zero.
    const bool up = exact.digits[keep] >= '5';
    exact.digits.resize(keep);
    if (up) {
        // Keeping no digits but rounding up gives one unit at the place above: roundFixed(0.6, 0)
        // has keep 0 and first digit 5, so "1" at pointPos 1, i.e. 1.
        if (keep == 0) {
            exact.digits = "1";
            ++exact.pointPos;
        } else {
            incrementLast(exact);
        }
    }
    trimTrailingZeros(exact);
    return exact;
}

bool readsBackAs(const Decimal& d, double target) {
    // Digits and an exponent only: no radix character, so no locale can change the reading.
    std::string text = d.digits.empty() ? std::string("0") : d.digits;
    text += 'e';
    text += std::to_string(d.pointPos - static_cast<int>(d.digits.size()));
    return std::strtod(text.c_str(), nullptr) == target;
}

// Nearest decimal with `precision` digits that reads back as `magnitude`, if any.
bool shortestAt(const Decimal& exact, double magnitude, int precision, Decimal& found) {
    // The exact value lies between the truncation and the truncation plus one unit, so these are
    // the only two candidates at this precision.
    if (precision >= static_cast<int>(exact.digits.size())) {
        found = exact;
        return true;
    }
    Decimal down = exact;
    down.digits.resize(precision);
    Decimal up = down;
    incrementLast(up);
    trimTrailingZeros(down);
    const bool downOk = readsBackAs(down, magnitude);
    const bool upOk = readsBackAs(up, magnitude);
    if (!downOk && !upOk) return false;
    if (downOk != upOk) {
        found = downOk ? down : up;
        return true;
    }
    // Both read back: the nearer wins; on an exact tie, the even last digit.
    const char first = exact.digits[precision];
    const bool restZero = exact.digits.find_first_not_of('0', precision + 1) == std::string::npos;
    bool pickUp = first > '5' || (first == '5' && !restZero);
    // An exact tie keeps whichever candidate ends in an even digit: an odd last kept digit picks
    // up.
    if (first == '5' && restZero) pickUp = ((exact.digits[precision - 1] - '0') % 2) != 0;
    found = pickUp ? up : down;
    return true;
}

void appendDigitsPositional(std::string& out, const Decimal& d) {
    if (d.negative) out += '-';
    const int k = static_cast<int>(d.digits.size());
    const int n = d.pointPos;
    if (n <= 0) {
        out += "0.";
        out.append(-n, '0');
        out += d.digits;
    } else if (n >= k) {
        out += d.digits;
        out.append(n - k, '0');
    } else {
        out.append(d.digits, 0, n);
        out += '.';
        out.append(d.digits, n, std::string::npos);
    }
}

void appendUnsigned(std::string& out, std::uint64_t v) {
    char buffer[20];
    int i = 20;
    do {
        buffer[--i] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    out.append(buffer + i, 20 - i);
}

// Writes q with `decimals` implied decimals, e.g. (5, 1) → "0.5"; returns the end.
char* writeScaled(char* out, std::uint64_t q, int decimals) {
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + q % 10);
        q /= 10;
    } while (q != 0);
    while (count <= decimals) digits[count++] = '0';   // at least one integer digit
    for (int i = count - 1; i >= decimals; --i) *out++ = digits[i];
    if (decimals > 0) {
        *out++ = '.';
        for (int i = decimals - 1; i >= 0; --i) *out++ = digits[i];
    }
    return out;
}

}  // namespace

// Rounds the magnitude half up, i.e. ties away from zero, then writes the sign. For 0.75 at 1
// decimal: scaled = 30·2^51 and shift = 53, so q = 7 with remainder 2^52, which equals half; q
// becomes 8 and the text is "0.8".
char* writeFixedFast(char* out, double v, int decimals) {
    // Exact fixed-point rounding in 128-bit integers: covers every value a chart
    // draws (|v| below about 2^63 / 10^decimals) without building the full decimal.
    if (decimals < 0 || decimals > 9 || !std::isfinite(v)) return nullptr;
    static constexpr std::uint32_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000,
                                               10000000, 100000000, 1000000000};
    const Binary b = decompose(std::fabs(v));
    // Most values fit 64 bits, where WebAssembly has native arithmetic (its
    // 128-bit operations are library calls).
    if (b.mantissa <= UINT64_MAX / kPow10[decimals] && b.exponent < 0 && b.exponent > -64) {
        const std::uint64_t scaled = b.mantissa * kPow10[decimals];
        const int shift = -b.exponent;
        std::uint64_t q = scaled >> shift;
        if (scaled - (q << shift) >= (std::uint64_t{1} << (shift - 1))) ++q;
        if (v < 0) *out++ = '-';
        return writeScaled(out, q, decimals);
    }
    const unsigned __int128 scaled = static_cast<unsigned __int128>(b.mantissa) * kPow10[decimals];
    unsigned __int128 q;
    if (b.exponent >= 0) {
        // Larger exponents are left to the slow path rather than shifted.
        if (b.exponent > 10) return nullptr;
        q = scaled << b.exponent;
    } else if (-b.exponent >= 120) {
        q = 0;  // below 2^-37: rounds to zero at any supported precision
    } else {
        const int shift = -b.exponent;
        q = scaled >> shift;
        const unsigned __int128 remainder = scaled - (q << shift);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        if (remainder >= half) ++q;
    }
    // A quotient beyond 64 bits cannot go through writeScaled, so the caller falls back.
    if (q > UINT64_MAX) return nullptr;
    if (v < 0) *out++ = '-';
    return writeScaled(out, static_cast<std::uint64_t>(q), decimals);
}

Decimal shortestDecimal(double v) {
    const Decimal exact = exactDecimal(v);
    if (exact.digits.empty()) return exact;
    const double magnitude = std::fabs(v);
    // Reading back is monotone in the precision: search for the least that works.
    int lo = 1, hi = 17;
    Decimal best;
    shortestAt(exact, magnitude, hi, best);
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        Decimal candidate;
        if (shortestAt(exact, magnitude, mid, candidate)) {
            hi = mid;
            best = candidate;
        } else {
            lo = mid + 1;
        }
    }
    best.negative = exact.negative;
    return best;
}

Decimal roundSignificant(double v, int significant) {
    const Decimal exact = exactDecimal(v);
    // A count below 1 is clamped to 1 digit.
    return roundToDigits(exact, significant < 1 ? 1 : significant);
}

Decimal roundFixed(double v, int decimals) {
    const Decimal exact = exactDecimal(v);
    if (exact.digits.empty()) return exact;
    // The kept digit count is the integer digits plus the decimals: 123.456 has pointPos 3, so 2
    // decimals keep 5 digits, 123.46.
    return roundToDigits(exact, exact.pointPos + decimals);
}

std::string jsNumberText(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    if (v == 0) return "0";
    const Decimal d = shortestDecimal(v);
    const int k = static_cast<int>(d.digits.size());
    const int n = d.pointPos;
    std::string out;
    // The positional window follows JavaScript. 1e-6 has pointPos -5 and prints "0.000001"; 1e-7
    // has pointPos -6 and prints "1e-7"; 1e21 has pointPos 22 and prints "1e+21".
    if (n > -6 && n <= 21) {
        appendDigitsPositional(out, d);
        return out;
    }
    if (d.negative) out += '-';
    out += d.digits[0];
    if (k > 1) {
        out += '.';
        out.append(d.digits, 1, std::string::npos);
    }
    const int e = n - 1;
    out += e < 0 ? "e-" : "e+";
    out += std::to_string(e < 0 ? -e : e);
    return out;
}

void appendPlain(std::string& out, double v) {
    if (!std::isfinite(v) || v == 0) {
        out += '0';
        return;
    }
    // Integers below 2^53 are written directly, with no shortest-digit search.
    if (std::fabs(v) < 9007199254740992.0 && v == std::trunc(v)) {
        if (v < 0) out += '-';
        appendUnsigned(out, static_cast<std::uint64_t>(std::fabs(v)));
        return;
    }
    appendDigitsPositional(out, shortestDecimal(v));
}

std::string plain(double v) {
    std::string out;
    appendPlain(out, v);
    return out;
}

// A negative decimals count becomes 0 and a non-finite value becomes 0 before either path runs.
void appendFixed(std::string& out, double v, int decimals) {
    if (decimals < 0) decimals = 0;
    if (!std::isfinite(v)) v = 0;
    char buffer[kFixedFastMax];
    if (char* end = writeFixedFast(buffer, v, decimals)) {
        out.append(buffer, end);
        return;
    }
    Decimal d = roundFixed(v, decimals);
    // The sign comes from v, not from d, so a negative value that rounds away keeps "-" ("-0.00").
    if (v < 0) out += '-';
    // Write the integer part, then exactly `decimals` decimals.
    const int k = static_cast<int>(d.digits.size());
    const int n = d.digits.empty() ? 0 : d.pointPos;
    if (n <= 0) {
        out += '0';
    } else {
        out.append(d.digits, 0, std::min(n, k));
        if (n > k) out.append(n - k, '0');
    }
    if (decimals == 0) return;
    out += '.';
    for (int i = 0; i < decimals; ++i) {
        const int index = n + i;
        // Digits are taken by position from the point, and any place past the kept digits is a
        // zero: digits "12346" at pointPos 3 with 2 decimals give "123.46".
        out += (index >= 0 && index < k) ? d.digits[index] : '0';
    }
}

std::string fixed(double v, int decimals) {
    std::string out;
    appendFixed(out, v, decimals);
    return out;
}

std::string expText(double v, int fractionDigits) {
    if (!std::isfinite(v)) return jsNumberText(v);
    if (fractionDigits < 0) fractionDigits = 0;
    std::string out;
    if (v < 0) out += '-';
    int exponent = 0;
    std::string digits;
    // Zero prints as all zeros with exponent "e+0".
    if (v == 0) {
        digits.assign(fractionDigits + 1, '0');
    } else {
        const Decimal d = roundSignificant(v, fractionDigits + 1);
        digits = d.digits;
        digits.resize(fractionDigits + 1, '0');
        // Rounding can carry into a new digit, which pointPos reflects. 9.96 with 1 fraction digit
        // rounds to "1" at pointPos 2, is padded to "10", and prints "1.0e+1".
        exponent = d.pointPos - 1;
    }
    out += digits[0];
    if (fractionDigits > 0) {
        out += '.';
        out.append(digits, 1, std::string::npos);
    }
    out += exponent < 0 ? "e-" : "e+";
    out += std::to_string(exponent < 0 ? -exponent : exponent);
    return out;
}

}  // namespace quarn
