// The shaft over the whole suspension travel: the axle from full rebound to full bump in
// even steps, each point by the run's own formulas (shaftAtTravel), from the joint centres
// of the last run.
#pragma once

#include "kinematics.h"
#include "outcome.h"
#include "shaft.h"

#include <optional>
#include <string>
#include <vector>

namespace cardan {

inline constexpr int kSweepDefaultSteps = 20;
inline constexpr int kSweepMostSteps = 100000;

// The travels of the sweep: the steps + 1 travels evenly spaced from -reboundMm to
// +bumpMm, the ends exactly those values, and 0 added when it is not among them; ascending.
std::vector<double> sweepTravels(double reboundMm, double bumpMm, int steps);

// Whether the layout can be swept: stopped with the reason in Russian for a travel that is
// negative or not a number, or a step count outside 1..kSweepMostSteps. The sweep spans the
// main window's travels (NE__otboy, NE__proboy), the ones its bump and rebound angles are
// judged at.
Outcome sweepFault(const Layout& layout, int steps);

// One row per travel of sweepTravels over the main window's travels. The layout must hold
// a completed run.
std::vector<ShaftAtTravel> suspensionSweep(const Layout& layout, int steps = kSweepDefaultSteps);

// The exact kinematics at one travel: the fork offset stays where the shaft was assembled,
// at the nominal position's optimal offset; it does not follow the suspension.
struct KinematicsAtTravel {
    double travelMm;
    double exactEquivalentDeg;
    double outputAccelerationPeakRadS2; // the axle input's, at the speed given
};

// One row per travel of suspensionSweep's travels (the same travels, in the same order): the
// axle joint raised by the travel, the axle's angles kept. The layout must hold a completed
// run.
std::vector<KinematicsAtTravel> kinematicsSweep(const Layout& layout,
                                                int steps = kSweepDefaultSteps,
                                                double rpm = kKinematicsDefaultRpm);

// The row whose `value` is largest (the first of equals); the sweep must not be empty.
template <class Value>
const ShaftAtTravel& worstRow(const std::vector<ShaftAtTravel>& rows, Value value) {
    const ShaftAtTravel* worst = &rows.front();
    for (const ShaftAtTravel& row : rows)
        if (value(row) > value(*worst))
            worst = &row;
    return *worst;
}

} // namespace cardan
