// The exact kinematics of the two-joint driveline: the joint angles between the axes in
// space, the fork offset that lays each yoke of the shaft in its own joint's plane, and,
// at a constant input speed over one revolution, the speed ratio of the axle input, its
// unevenness, and the angular accelerations the shaft and the axle input feel. The panel's
// resultant and equivalent angles are the drawing office's approximations of these.
//
// The fork offset φ is the turn of the shaft's axle-side yoke from the position where both
// yokes of the shaft lie in one plane ("in phase", φ = 0), right-handed about the shaft
// from the power unit toward the axle: clockwise to an eye looking along the shaft from the
// power unit. A yoke is symmetric under a half turn, so φ is taken in [0°, 180°).
#pragma once

#include "outcome.h"
#include "records.h"
#include "vec3.h"

#include <string>
#include <vector>

namespace cardan {

// Limits a driveline is commonly judged by: the unevenness of the axle input's speed (one
// joint of about 3°), the shaft's own angular acceleration (inertia excitation) and the axle
// input's (torsional excitation).
inline constexpr double kUnevennessLimit = 0.0027;
inline constexpr double kShaftAccelerationLimitRadS2 = 1000;
inline constexpr double kOutputAccelerationLimitRadS2 = 300;

inline constexpr double kKinematicsDefaultRpm = 3000;
inline constexpr double kKinematicsMostRpm = 100000;

// The three axes as unit vectors in vehicle coordinates: the power unit's output from the
// unit toward its joint, the shaft from the power-unit joint K to the axle joint M, and the
// axle input from its joint into the axle.
struct DrivelineAxes {
    Vec3 powerUnit, shaft, axle;
};

// The power unit's output axis from its vertical and horizontal placement angles, degrees.
Vec3 powerUnitAxis(double verticalDeg, double horizontalDeg);
// The axle input's axis from its vertical and horizontal placement angles, degrees.
Vec3 axleInputAxis(double verticalDeg, double horizontalDeg);

// The axes of a layout after a run: the joint centres as the result fields hold them, the
// power-unit and axle windows' placement angles; the axle joint raised by `travelMm` (the
// axle's angles stay, as for the sweep's other columns).
DrivelineAxes drivelineAxes(const Layout& layout, double travelMm = 0);

// The angle between two unit vectors, degrees, exact for small angles too.
double angleBetweenDeg(const Vec3& a, const Vec3& b);

// The fork offset that lays each yoke of the shaft in its own joint's plane, degrees in
// [0, 180): the right-handed angle about the shaft from the power-unit joint's plane normal
// to the axle joint's. 0 when either joint has no angle.
double optimalPhaseDeg(const DrivelineAxes& axes);

// The direction of a fork offset in words, for the windows and the calculator.
std::string phaseDirectionText(double phaseDeg);

// The speed of the axle input over one revolution of the power unit at one fork offset.
struct RevolutionFigures {
    double phaseDeg = 0;
    double speedRatioMin = 1, speedRatioMax = 1; // ω_axle / ω_in
    double equivalentAngleDeg = 0;               // the single joint of the same unevenness
    double outputAccelerationPeakRadS2 = 0;      // axle input, torsional excitation
    double unevenness() const { return speedRatioMax - speedRatioMin; }
};

// Everything the kinematics gives for one layout at one input speed.
struct DrivelineKinematics {
    double rpm = kKinematicsDefaultRpm;
    double jointAnglePowerUnitDeg = 0, jointAngleAxleDeg = 0;
    double phaseOptimalDeg = 0;
    RevolutionFigures inPhase, optimal;
    double shaftAccelerationPeakRadS2 = 0; // inertia excitation, the same at any offset
};

// The extremes over one revolution at the fork offset `phaseDeg` and the input speed `rpm`,
// found on a grid and refined to the last digits.
RevolutionFigures revolutionFigures(const DrivelineAxes& axes, double phaseDeg, double rpm);

// The peak |angular acceleration| of the shaft over one revolution, rad/s².
double shaftAccelerationPeak(const DrivelineAxes& axes, double rpm);

DrivelineKinematics drivelineKinematics(const DrivelineAxes& axes, double rpm);

// One point of a revolution: the power unit's turn from the position where its yoke lies in
// its joint's plane, the speed ratio and the two angular accelerations.
struct RevolutionPoint {
    double inputAngleDeg;
    double speedRatio;
    double shaftAccelerationRadS2;
    double outputAccelerationRadS2;
};

// `points` evenly spaced points over one revolution, from 0 to 360° inclusive.
std::vector<RevolutionPoint> revolutionCurve(const DrivelineAxes& axes, double phaseDeg, double rpm,
                                             int points);

// The offset and speed the engineer studies in the kinematics window. Until an offset is
// typed it follows the layout's optimal offset.
struct KinematicsStudy {
    bool phaseTyped = false;
    double phaseDeg = 0;
    double rpm = kKinematicsDefaultRpm;
    bool operator==(const KinematicsStudy& o) const {
        return phaseTyped == o.phaseTyped && phaseDeg == o.phaseDeg && rpm == o.rpm;
    }
    bool operator!=(const KinematicsStudy& o) const { return !(*this == o); }
};

// Stopped with a Russian message for a speed that is not a positive number up to
// kKinematicsMostRpm, or an offset that is not a number.
Outcome kinematicsStudyFault(const KinematicsStudy& study);

} // namespace cardan
