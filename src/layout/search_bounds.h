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

// The shaft must reach over the whole travel, whichever way the suspension makes it longer:
// with the axle joint below the power-unit joint bump shortens the shaft, at or above it bump
// lengthens it and rebound shortens it. So the lower bound is the shortest of Lf, Lfp and Lfo
// cut toward zero, the upper bound the longest rounded to the nearest whole millimetre, a
// half going to the even neighbour.
inline SearchLengthBounds searchLengthBounds(double flangeNominalMm, double flangeBumpMm,
                                             double flangeReboundMm) {
    const double shortest = std::min({flangeNominalMm, flangeBumpMm, flangeReboundMm});
    const double longest = std::max({flangeNominalMm, flangeBumpMm, flangeReboundMm});
    // nearbyint follows the default rounding mode, which is to nearest, ties to even.
    return {std::trunc(shortest), std::nearbyint(longest)};
}

} // namespace cardan
