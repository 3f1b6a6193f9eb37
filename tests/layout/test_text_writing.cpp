// The text writing the libraries share: each UTF-8 length at both ends of its range, and
// the decimal comma with its rounding, sign and alignment.
#include "layout/text_writing.h"

#include <gtest/gtest.h>
#include <string>

using namespace cardan;

TEST(TextWriting, CodePointsAtTheEndsOfEachUtf8Length) {
    const struct {
        char32_t codePoint;
        std::string bytes;
    } cases[] = {
        {U'\0', std::string(1, '\0')},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {U'Я', "Я"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {U'€', "€"},
        {0xFFFD, "\xEF\xBF\xBD"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        std::string out = "x";
        appendUtf8(out, c.codePoint);
        EXPECT_EQ(out, "x" + c.bytes) << "U+" << std::hex << std::uint32_t(c.codePoint);
    }
}

TEST(TextWriting, DecimalCommaRoundsAndAligns) {
    EXPECT_EQ(decimalComma(12.5), "12,500");
    EXPECT_EQ(decimalComma(-0.0004), "-0,000");
    EXPECT_EQ(decimalComma(2.0005), "2,001");  // the nearest double lies above the half
    EXPECT_EQ(decimalComma(0.125, 2), "0,12"); // an exact half goes to the even digit
    EXPECT_EQ(decimalComma(1234.56, 1), "1234,6");
    EXPECT_EQ(decimalComma(-3.25, 3, 9), "   -3,250");
    EXPECT_EQ(decimalComma(123456.0, 3, 4), "123456,000"); // wider than asked, never cut
}

// The numeric fields' text: an exact half goes away from zero (as the fields always
// showed it), a value that rounds to zero has no sign, and the undefined values are named.
TEST(TextWriting, FieldNumberAsTheFieldsShowIt) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0.25, 1, "0,3"},
        {-0.25, 1, "-0,3"},
        {2.5, 0, "3"},
        {0.125, 2, "0,13"},
        {0.35, 1, "0,3"},
        {0.45, 1, "0,5"},
        {2.0005, 3, "2,001"},
        {1234.56, 1, "1234,6"},
        {-0.04, 1, "0,0"},
        {-0.0, 1, "0,0"},
        {-1e-300, 2, "0,00"},
        {6.05, 1, "6,0"},
        {1e21, 1, "1000000000000000000000,0"},
        {-3.14159, 0, "-3"},
        {std::nan(""), 1, "NAN"},
        {INFINITY, 1, "INF"},
        {-INFINITY, 2, "-INF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fieldNumber(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
}
