// Angle conversions and the single-precision rounding of scene coordinates.
// Degrees are converted with pi held in extended precision, so that the conversion
// itself adds no error beyond the final rounding to double.
#pragma once

namespace cardan {

inline constexpr long double kPiExtended = 3.1415926535897932385L;

inline double toRadians(double degrees) {
    return static_cast<double>(static_cast<long double>(degrees) * kPiExtended / 180.0L);
}

inline double toDegrees(double radians) {
    return static_cast<double>(static_cast<long double>(radians) * 180.0L / kPiExtended);
}

// A value written into a scene position, scale or angle is held as an IEEE single;
// reading it back yields that single. Results that pass through the scene carry it.
inline float single(double value) {
    return static_cast<float>(value);
}

} // namespace cardan
