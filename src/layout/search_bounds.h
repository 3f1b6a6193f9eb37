// Length bounds with which the main window opens the shaft search: from the shaft lengths
// between flange faces at nominal, bump and rebound positions of the suspension.
#pragma once

#include <algorithm>
#include <cmath>

namespace cardan {

struct SearchLengthBounds {
    double lminMm = 0;
    double lmaxMm = 0;
};

// The lower bound is the shorter of Lfp and Lf cut toward zero; the upper bound the longer of
// Lfo and Lf rounded to the nearest whole millimetre, a half going to the even neighbour.
inline SearchLengthBounds searchLengthBounds(double flangeNominalMm, double flangeBumpMm,
                                             double flangeReboundMm) {
    const double shortest = std::min(flangeBumpMm, flangeNominalMm);
    const double longest = std::max(flangeReboundMm, flangeNominalMm);
    // nearbyint follows the default rounding mode, which is to nearest, ties to even.
    return {std::trunc(shortest), std::nearbyint(longest)};
}

} // namespace cardan
