// Records for the fuzz targets, read from the fuzzer's bytes as the page could send
// them: any number a double can hold (NaN, infinities, signed zeros, subnormals,
// extremes) mixed with ordinary measurements, and texts of any characters in UTF-8.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace quarn::fuzz {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : p_(data, size) {}

    bool flag() { return p_.ConsumeBool(); }
    std::size_t count(std::size_t max) { return p_.ConsumeIntegralInRange<std::size_t>(0, max); }
    int integer(int min, int max) { return p_.ConsumeIntegralInRange<int>(min, max); }

    double number() {
        using L = std::numeric_limits<double>;
        switch (p_.ConsumeIntegralInRange<int>(0, 15)) {
            case 0: return L::quiet_NaN();
            case 1: return L::infinity();
            case 2: return -L::infinity();
            case 3: return -0.0;
            case 4: return L::denorm_min();
            case 5: return L::max();
            case 6: return L::lowest();
            case 7: return p_.ConsumeFloatingPoint<double>();  // any finite double
            case 8: return p_.ConsumeIntegralInRange<int>(-3, 3);  // ties and tiny groups
            default: {
                // An ordinary measurement: a few significant digits at some scale.
                const double mantissa = p_.ConsumeIntegralInRange<int>(-99999, 99999) / 100.0;
                static const double scales[] = {1e-9, 1e-3, 1, 1, 1, 10, 1e3, 1e9};
                return mantissa * scales[p_.ConsumeIntegralInRange<int>(0, 7)];
            }
        }
    }

    std::optional<double> optionalNumber() {
        if (flag()) return std::nullopt;
        return number();
    }

    std::vector<double> numbers(std::size_t max) {
        std::vector<double> values(count(max));
        for (double& v : values) v = number();
        return values;
    }

    // Valid UTF-8, as the page's strings arrive: markup and quote characters, control
    // characters, Chinese, wide and combining characters.
    std::string text(std::size_t maxChars) {
        static const char* const pieces[] = {
            "a", "Z", "0", "7", ".", "-", " ", "&", "<", ">", "\"", "'", "\t", "\n", "\r", "\x01",
            "\x7f", "实验", "组", "µ", "é", "\xcc\x81", "\xf0\x9f\xa7\xaa", "\xef\xbf\xbd", "%", "\\",
            "&amp;", "]]>", "<!--", "NaN", "Infinity", "1e308",
        };
        constexpr int kPieces = sizeof pieces / sizeof pieces[0];
        std::string out;
        const std::size_t n = count(maxChars);
        for (std::size_t i = 0; i < n; ++i) out += pieces[p_.ConsumeIntegralInRange<int>(0, kPieces - 1)];
        return out;
    }

    // One of the known choices, or now and then any text.
    template <std::size_t N>
    std::string oneOf(const char* const (&choices)[N]) {
        const std::size_t i = p_.ConsumeIntegralInRange<std::size_t>(0, N);
        return i < N ? std::string(choices[i]) : text(8);
    }

private:
    FuzzedDataProvider p_;
};

}  // namespace quarn::fuzz
