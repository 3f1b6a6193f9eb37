// The general number format with the decimal comma, typed numbers, case folding and the
// prefix test over folded text.
#include "catalogue/text.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using namespace cardan::catalogue;

namespace {

struct FormatCase {
    double value;
    const char* shown;
};

class FormatGeneral : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatGeneral, ShowsUpTo15SignificantDigitsWithADecimalComma) {
    EXPECT_EQ(formatGeneral(GetParam().value), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FormatGeneral,
    ::testing::Values(FormatCase{250.5, "250,5"}, FormatCase{7, "7"}, FormatCase{11.5, "11,5"},
                      FormatCase{-900, "-900"}, FormatCase{0, "0"}, FormatCase{-0.0, "0"},
                      FormatCase{0.1 + 0.2, "0,3"}, FormatCase{1.0 / 3, "0,333333333333333"},
                      FormatCase{2000.123456789012345, "2000,12345678901"},
                      FormatCase{123456789012345.0, "123456789012345"},
                      FormatCase{1234567890123456.0, "1,23456789012346E15"},
                      FormatCase{0.00001, "0,00001"}, FormatCase{0.000001, "1E-6"},
                      FormatCase{-0.0000015, "-1,5E-6"}, FormatCase{999999999999999.9, "1E15"}));

TEST(FormatGeneral, ShowsWhatTheEngineHoldsForInfiniteAndUndefined) {
    EXPECT_EQ(formatGeneral(std::numeric_limits<double>::infinity()), "INF");
    EXPECT_EQ(formatGeneral(-std::numeric_limits<double>::infinity()), "-INF");
    EXPECT_EQ(formatGeneral(std::nan("")), "NAN");
}

TEST(ParseNumber, ReadsACommaOrAPointAndRefusesTheRest) {
    EXPECT_EQ(parseNumber("250,5"), 250.5);
    EXPECT_EQ(parseNumber(" 250.5 "), 250.5);
    EXPECT_EQ(parseNumber("-3"), -3.0);
    EXPECT_EQ(parseNumber("1E-6"), 1e-6);
    for (const char* bad : {"", "  ", "12a", "1,2,3", "--1", "12 3"})
        EXPECT_FALSE(parseNumber(bad).has_value()) << bad;
    // What formatGeneral shows reads back as the same value.
    for (double v : {250.5, 0.1 + 0.2, -1.5e-6, 1.23456789012346e15})
        EXPECT_DOUBLE_EQ(*parseNumber(formatGeneral(v)), v);
}

TEST(FoldCase, MakesCyrillicAndLatinCaseAlike) {
    EXPECT_EQ(foldCase("МК-15Б"), foldCase("мк-15б"));
    EXPECT_EQ(foldCase("ZF-Ёлка"), foldCase("zf-ёЛКА"));
    EXPECT_NE(foldCase("Т-150"), foldCase("T-150")); // Cyrillic Те is not Latin T
    EXPECT_EQ(characterCount("жук"), 3);
    EXPECT_EQ(characterCount(""), 0);
}

// The prefix test folds only as far as the prefix reaches, yet must answer exactly as
// folding the whole value and comparing its beginning does.
struct BeginsCase {
    const char* value;
    const char* prefix;
    bool begins;
};

class FoldedBeginsWith : public ::testing::TestWithParam<BeginsCase> {};

TEST_P(FoldedBeginsWith, AnswersAsTheWholeValueFolded) {
    const BeginsCase& c = GetParam();
    const std::string prefix = foldCase(c.prefix);
    EXPECT_EQ(foldedBeginsWith(c.value, prefix), c.begins) << c.value << " / " << c.prefix;
    EXPECT_EQ(foldCase(c.value).compare(0, prefix.size(), prefix) == 0, c.begins)
        << c.value << " / " << c.prefix;
}

INSTANTIATE_TEST_SUITE_P(
    Values, FoldedBeginsWith,
    ::testing::Values(BeginsCase{"Вал-000123", "вАЛ-0001", true}, // Cyrillic, then digits
                      BeginsCase{"Вал-000123", "Вал-1", false},   // differs after the letters
                      BeginsCase{"КамАЗ", "КамАЗ-1", false},      // the value ends first
                      BeginsCase{"Ёлка", "ёЛ", true},             // Ё and ё
                      BeginsCase{"Т-200", "T", false},            // Cyrillic Т is not Latin T
                      BeginsCase{"ZF-Ёлка", "zf-ё", true},        // Latin, then Cyrillic
                      BeginsCase{"Straße-7", "STRASSE", false},   // letter for letter: ß
                      BeginsCase{"STRASSE-7", "straß", false},    //   is not "ss"
                      BeginsCase{"Ωμέγα", "ωΜ", true},            // Greek
                      BeginsCase{"Éclair", "éc", true},           // a Latin accented letter
                      BeginsCase{"abc", "", true},                // an empty prefix
                      BeginsCase{"", "a", false},                 // an empty value
                      BeginsCase{"a\xFF\xFEz", "a", true},        // bytes Qt replaces, after
                      BeginsCase{"\xFFz", "z", false},            //   and before
                      BeginsCase{"\xD0", "\xD0", true},           // cut short, replaced alike
                      BeginsCase{"\xEF\xBB\xBFxyz", "xy", true},  // a leading byte order mark
                      BeginsCase{"\xC0\x80z", "\xC0\x80", true},  // an overlong zero
                      BeginsCase{"\xF0\x9F\x94\xA7 ключ", "\xF0\x9F\x94\xA7 К", true}));

} // namespace
