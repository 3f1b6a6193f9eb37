// The suspension sweep: the travels and one shaft position per travel.
#include "sweep.h"

#include <algorithm>
#include <cmath>

namespace cardan {

std::vector<double> sweepTravels(double reboundMm, double bumpMm, int steps) {
    std::vector<double> travels;
    travels.reserve(std::size_t(steps) + 2);
    const double span = bumpMm + reboundMm;
    // 0 - rebound: no rebound starts at +0, not -0; any other is exactly its negative.
    const double start = 0.0 - reboundMm;
    travels.push_back(start);
    for (int i = 1; i < steps; ++i)
        travels.push_back(start + span * i / steps);
    travels.push_back(bumpMm); // exactly the travel typed, not the end of a sum
    if (std::find(travels.begin(), travels.end(), 0.0) == travels.end())
        travels.insert(std::upper_bound(travels.begin(), travels.end(), 0.0), 0.0);
    // A travel of zero length leaves one position, not steps + 1 equal ones.
    travels.erase(std::unique(travels.begin(), travels.end()), travels.end());
    return travels;
}

Outcome sweepFault(const Layout& layout, int steps) {
    const double bump = layout.inputs.NE__proboy, rebound = layout.inputs.NE__otboy;
    if (!std::isfinite(bump) || bump < 0)
        return Outcome::stopped("Величина пробоя должна быть неотрицательным числом.");
    if (!std::isfinite(rebound) || rebound < 0)
        return Outcome::stopped("Величина отбоя должна быть неотрицательным числом.");
    if (steps < 1 || steps > kSweepMostSteps)
        return Outcome::stopped("Число шагов хода подвески должно быть от 1 до " +
                                std::to_string(kSweepMostSteps) + ".");
    return Outcome::done();
}

std::vector<ShaftAtTravel> suspensionSweep(const Layout& layout, int steps) {
    std::vector<ShaftAtTravel> rows;
    for (double travel : sweepTravels(layout.inputs.NE__otboy, layout.inputs.NE__proboy, steps))
        rows.push_back(shaftAtTravel(layout, travel));
    return rows;
}

std::vector<KinematicsAtTravel> kinematicsSweep(const Layout& layout, int steps, double rpm) {
    const double assembled = optimalPhaseDeg(drivelineAxes(layout));
    std::vector<KinematicsAtTravel> rows;
    for (double travel : sweepTravels(layout.inputs.NE__otboy, layout.inputs.NE__proboy, steps)) {
        const RevolutionFigures figures =
            revolutionFigures(drivelineAxes(layout, travel), assembled, rpm);
        rows.push_back({travel, figures.equivalentAngleDeg, figures.outputAccelerationPeakRadS2});
    }
    return rows;
}

} // namespace cardan
