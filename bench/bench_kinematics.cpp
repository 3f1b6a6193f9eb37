// Times the exact joint kinematics beside the shaft run it follows, in one process on one
// core: the whole kinematics of one layout (joint angles, optimal offset, the in-phase and
// optimal revolutions, the shaft's acceleration), and the suspension sweep of 101 travels
// with the kinematics at every travel, each against the run alone.
#include "layout/kinematics.h"
#include "layout/shaft.h"
#include "layout/sweep.h"
#include "layout_examples.h"

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

double microsecondsSince(Clock::time_point start, int count) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / count;
}

} // namespace

int main() {
    using namespace cardan;
    // The layout with offsets: both joints bent in space, the offset far from in phase.
    Layout layout = fixtures::offsetLayout();

    Scene scene;
    const std::filesystem::path programDir = "/opt/cardan";
    if (!runShaftCalculation(layout, scene, programDir).isDone()) {
        std::fprintf(stderr, "the benchmark layout does not pass the calculation\n");
        return 1;
    }
    double checksum = 0;

    const int runs = 200000;
    auto start = Clock::now();
    for (int i = 0; i < runs; ++i) {
        (void)runShaftCalculation(layout, scene, programDir); // it ran through above
        checksum += layout.results.NE_be;
    }
    const double run = microsecondsSince(start, runs);

    const int kinematicsCount = 5000;
    start = Clock::now();
    for (int i = 0; i < kinematicsCount; ++i)
        checksum += drivelineKinematics(drivelineAxes(layout), 3000 + (i & 1)).optimal.unevenness();
    const double kinematics = microsecondsSince(start, kinematicsCount);

    const int sweeps = 200;
    start = Clock::now();
    for (int i = 0; i < sweeps; ++i)
        checksum += suspensionSweep(layout, 100).back().equivalentDeg;
    const double sweep = microsecondsSince(start, sweeps);
    start = Clock::now();
    for (int i = 0; i < sweeps; ++i)
        checksum += kinematicsSweep(layout, 100, 3000 + (i & 1)).back().exactEquivalentDeg;
    const double kinematicsSweepTime = microsecondsSince(start, sweeps);

    std::printf("shaft run alone:                           %10.2f us\n", run);
    std::printf("whole kinematics of the layout:            %10.2f us = %7.1f runs\n", kinematics,
                kinematics / run);
    std::printf("suspension sweep, 101 travels (shaft):     %10.2f us = %7.1f runs\n", sweep,
                sweep / run);
    std::printf("suspension sweep, 101 travels, kinematics: %10.2f us = %7.1f runs\n",
                kinematicsSweepTime, kinematicsSweepTime / run);
    std::printf("(checksum %.6f)\n", checksum);
    return 0;
}
