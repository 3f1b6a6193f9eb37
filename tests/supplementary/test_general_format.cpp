// The general number format of the critical speed caption: three significant digits, the
// decimal comma, scientific notation past three integer digits or below 0,00001.
#include "supplementary/records.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using cardan::formatGeneral3;

namespace {

TEST(GeneralFormat, Table) {
    const struct {
        double value;
        const char* shown;
    } cases[] = {
        {46.4406, "46,4"},
        {100, "100"},
        {1234.5, "1,23E3"},
        {1000, "1E3"},
        {0.5, "0,5"},
        {0.0000123, "0,0000123"},
        {0.00000123, "1,23E-6"},
        {-46.4406, "-46,4"},
        {-1234.5, "-1,23E3"},
        {-0.0000123, "-0,0000123"},
        {0.00001, "0,00001"},
        {0.0000099, "9,9E-6"},
        {999.4, "999"},
        {999.6, "1E3"}, // rounding carries into a fourth integer digit
        {99.96, "100"},
        {0.000009996, "0,00001"}, // rounds up to the threshold: fixed again
        {12345678, "1,23E7"},
        {1.5e-20, "1,5E-20"},
        {46.25, "46,3"}, // an exact tie rounds away from zero
        {-46.25, "-46,3"},
        {46.35, "46,4"}, // held just above the tie
        {7, "7"},
        {12.0, "12"},
        {0.1, "0,1"},
        {0.012, "0,012"},
        {0, "0"},
        {-0.0, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatGeneral3(c.value), c.shown) << c.value;
}

TEST(GeneralFormat, ValuesThatAreNotNumbers) {
    EXPECT_EQ(formatGeneral3(std::numeric_limits<double>::infinity()), "INF");
    EXPECT_EQ(formatGeneral3(-std::numeric_limits<double>::infinity()), "-INF");
    EXPECT_EQ(formatGeneral3(std::nan("")), "NAN");
}

} // namespace
