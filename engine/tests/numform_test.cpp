/*
 * Checks the number formatting in common/numform three ways: against texts JavaScript produced for
 * the same doubles, against hand-picked tables, and against random bit patterns. fromHexBits
 * rebuilds each fixture double from its stored bytes, and the fixture test compares jsNumberText,
 * expText and fixed case by case. The table tests pin plain, fixed and roundSignificant on signed
 * zero, NaN, infinities, exact ties and very large or small values. The random test checks that
 * jsNumberText reads back to the same double and that shortestDecimal cannot lose a digit.
 */
#include "common/numform.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

namespace {

// Expects 16 hex digits, two per byte. Example: "000000000000f03f" puts 3f in the top byte and
// gives 1.0. A shorter string makes substr or stoul throw, which fails the test.
double fromHexBits(const std::string& hex) {
    // The fixture stores the little-endian bytes of the double.
    std::uint64_t bits = 0;
    // The loop runs from the last byte down, and each step shifts the earlier bytes up. So the
    // byte at the start of the string ends as the least significant.
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | std::stoul(hex.substr(2 * i, 2), nullptr, 16);
    double v;
    // memcpy reads the 64 bits as a double without breaking aliasing rules. This needs double to
    // be 8 bytes.
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Texts JavaScript printed for the same doubles (scripts/make-numform-fixtures.js).
TEST(NumberForms, AgreeWithJavaScriptOnEveryFixtureDouble) {
    // QUARN_FIXTURE_DIR must expand to a string literal so it joins the path at compile time.
    std::ifstream in(QUARN_FIXTURE_DIR "/numform_js.json");
    ASSERT_TRUE(in) << "missing fixture";
    const auto fixture = nlohmann::json::parse(in);
    int checked = 0;
    for (const auto& c : fixture["cases"]) {
        const double v = fromHexBits(c["bits"]);
        // Each failure then names the JavaScript text of the case it came from.
        SCOPED_TRACE(c["text"].get<std::string>());
        EXPECT_EQ(quarn::jsNumberText(v), c["text"].get<std::string>());
        EXPECT_EQ(quarn::expText(v, 1), c["exp1"].get<std::string>());
        EXPECT_EQ(quarn::expText(v, 2), c["exp2"].get<std::string>());
        // The fixed forms are compared only where the fixture has them. Cases holding null there
        // are checked on the shortest and exponent forms alone.
        if (!c["fixed0"].is_null()) {
            EXPECT_EQ(quarn::fixed(v, 0), c["fixed0"].get<std::string>());
            EXPECT_EQ(quarn::fixed(v, 1), c["fixed1"].get<std::string>());
            EXPECT_EQ(quarn::fixed(v, 2), c["fixed2"].get<std::string>());
            EXPECT_EQ(quarn::fixed(v, 4), c["fixed4"].get<std::string>());
        }
        ++checked;
    }
    // This guards against a fixture that parses but holds few cases, so a truncated file cannot
    // pass quietly.
    EXPECT_GT(checked, 2000);
}

// plain never writes an exponent, even at 1e21 and above. A negative zero, NaN and the infinities
// all come out as "0".
TEST(NumberForms, PlainIsShortestWithoutExponent) {
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {338, "338"},
        {107.40929214352103, "107.40929214352103"},
        {-0.5, "-0.5"},
        {0, "0"},
        {-0.0, "0"},
        {1e-7, "0.0000001"},
        {1.5e-10, "0.00000000015"},
        {1e21, "1000000000000000000000"},
        {2.5e22, "25000000000000000000000"},
        {0.1 + 0.2, "0.30000000000000004"},
        {NAN, "0"},
        {INFINITY, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(quarn::plain(c.v), c.text) << c.v;
}

// fixed works on the exact stored binary value. A true tie such as 2.5 or 0.125 rounds away from
// zero, while 1.005 is stored just below the tie and gives "1.00". A negative value that rounds to
// zero keeps its minus sign; negative zero itself does not.
TEST(NumberForms, FixedRoundsExactValueTiesAwayFromZero) {
    const struct {
        double v;
        int decimals;
        std::string text;
    } cases[] = {
        {2.5, 0, "3"},          // exact tie
        {-2.5, 0, "-3"},
        {0.125, 2, "0.13"},     // exact tie
        {1.005, 2, "1.00"},     // stored just below 1.005
        {-0.04, 1, "-0.0"},     // keeps its sign
        {-0.0, 1, "0.0"},
        {173.3, 1, "173.3"},
        {1e300, 1, "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375080447864043704443832883878176942523235360430575644792184786706982848387200926575803737830233794788090059368953234970799945081119038967640880074652742780142494579258788820056842838115669472196386865459400540160.0"},  // every digit of the stored value,
        {-1e-300, 2, "-0.00"},
        {5e-324, 3, "0.000"},
        {NAN, 1, "0.0"},
        {1e20 + 16384, 1, "100000000000000016384.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(quarn::fixed(c.v, c.decimals), c.text) << c.v;
}

TEST(NumberForms, RoundSignificantKeepsExactDigits) {
    const struct {
        double v;
        int significant;
        const char* digits;
        int pointPos;
    } cases[] = {
        {1234.5, 4, "1235", 4},
        {999.95, 4, "1", 4},      // 999.950000000000045... rounds up across the point
        {0.001234, 3, "123", -2},
        {-0.0004567, 3, "457", -3},
        {7.96, 2, "8", 1},
        {12.5, 4, "125", 2},
    };
    for (const auto& c : cases) {
        const auto d = quarn::roundSignificant(c.v, c.significant);
        EXPECT_EQ(d.digits, c.digits) << c.v;
        EXPECT_EQ(d.pointPos, c.pointPos) << c.v;
        EXPECT_EQ(d.negative, c.v < 0) << c.v;
    }
}

// The fixed seed 7 makes the 20000 bit patterns the same on every run. NaN and infinity patterns
// are skipped because they have no decimal text to read back.
TEST(NumberForms, ShortestTextReadsBackForRandomDoubles) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        const std::string text = quarn::jsNumberText(v);
        // The text must parse back to exactly the same double, not just a close one.
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
        const auto d = quarn::shortestDecimal(v);
        if (d.digits.size() > 1) {
            // One digit fewer never reads back.
            const auto shorter = quarn::roundSignificant(v, static_cast<int>(d.digits.size()) - 1);
            const std::string candidate = shorter.digits + "e" +
                std::to_string(shorter.pointPos - static_cast<int>(shorter.digits.size()));
            // The candidate carries no sign, so both sides are compared as magnitudes.
            EXPECT_NE(std::fabs(std::strtod(candidate.c_str(), nullptr)), std::fabs(v)) << text;
        }
    }
}

}  // namespace
