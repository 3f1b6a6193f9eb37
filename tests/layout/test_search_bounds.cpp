// Length bounds the main window hands to the shaft search: the shortest of nominal, bump and
// rebound cut toward zero, the longest rounded half to even, whichever way the travel goes.
#include "layout/search_bounds.h"

#include <gtest/gtest.h>

using namespace cardan;

namespace {

TEST(SearchLengthBounds, FromTheFlangeLengths) {
    const struct {
        double nominal, bump, rebound;
        double lmin, lmax;
    } cases[] = {
        {1240.0, 1234.9, 1251.5, 1234, 1252}, // .5 rounds to the even 1252
        {1240.7, 1240.7, 1240.7, 1240, 1241},
        {0, 0, 0, 0, 0}, // before any calculation
        {1318.034, 1308.253, 1336.321, 1308, 1336},
        // Axle joint above the power-unit joint: bump longer, rebound shorter, and the range
        // still reaches both ends of the travel.
        {1200.0, 1210.0, 1190.0, 1190, 1210},
        {1200.4, 1210.5, 1189.7, 1189, 1210}, // 1210.5 goes to the even 1210
        {1200.0, 1200.0, 1199.5, 1199, 1200}, // axle joint level with it: rebound shortest
        {1000.0, 999.0, 1002.5, 999, 1002},   // 1002.5 goes to the even 1002
        {1000.0, 999.0, 1003.5, 999, 1004},
    };
    for (const auto& c : cases) {
        const SearchLengthBounds b = searchLengthBounds(c.nominal, c.bump, c.rebound);
        EXPECT_EQ(b.lminMm, c.lmin) << c.nominal << " " << c.bump;
        EXPECT_EQ(b.lmaxMm, c.lmax) << c.nominal << " " << c.rebound;
    }
}

} // namespace
