// The exact joint kinematics: the worked two-joint driveline, the arrangements that run
// evenly, a single joint, the limits (no angle, equal joints, joints in one plane), and
// the worked layouts' own axes.
#include "layout/kinematics.h"
#include "layout/shaft.h"
#include "layout/units.h"
#include "layout_examples.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace cardan;

namespace {

// A driveline bent by beta1 at the power unit's joint and beta2 at the axle's, the axle
// joint's plane turned by `planesDeg` about the shaft from the power unit joint's, the whole
// then turned by `frameDeg` about `frameAxis` (the figures must not depend on the frame).
DrivelineAxes bent(double beta1Deg, double beta2Deg, double planesDeg, double frameDeg = 0,
                   Vec3 frameAxis = {0, 0, 1}) {
    const double b1 = toRadians(beta1Deg), b2 = toRadians(beta2Deg), d = toRadians(planesDeg);
    const Vec3 shaft(1, 0, 0);
    const Vec3 powerUnit(std::cos(b1), std::sin(b1), 0);
    const Vec3 axle(std::cos(b2), std::sin(b2) * std::cos(d), std::sin(b2) * std::sin(d));
    const Vec3 axis = frameAxis.normalized();
    const double f = toRadians(frameDeg);
    return {powerUnit.rotatedAbout(axis, f), shaft.rotatedAbout(axis, f),
            axle.rotatedAbout(axis, f)};
}

// Two joints of 6° and 4°, their planes 70° apart, at 3000 rpm; seen from three frames.
// The accelerations were checked against a 40-digit differentiation of the joints' own
// angles; the figures engineers were handed (1084.4 and 1565.9 rad/s²) are these rounded
// twice, through 1084.35 and 1565.85.
TEST(DrivelineKinematics, WorkedExample) {
    const struct {
        double frameDeg;
        Vec3 frameAxis;
    } frames[] = {{0, {0, 0, 1}}, {37, {0.3, -1, 0.7}}, {-128, {1, 2, -0.4}}};
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.frameDeg);
        const DrivelineAxes axes = bent(6, 4, 70, frame.frameDeg, frame.frameAxis);
        const DrivelineKinematics k = drivelineKinematics(axes, 3000);
        EXPECT_NEAR(k.jointAnglePowerUnitDeg, 6, 1e-12);
        EXPECT_NEAR(k.jointAngleAxleDeg, 4, 1e-12);
        EXPECT_NEAR(k.phaseOptimalDeg, 70, 1e-9);
        EXPECT_NEAR(k.shaftAccelerationPeakRadS2, 1084.3454, 1e-3);

        const struct {
            const char* name;
            RevolutionFigures figures;
            double equivalentDeg, accelerationRadS2;
        } cases[] = {
            {"optimal", k.optimal, 4.476, 602.890},
            {"in phase", k.inPhase, 7.02, 1485.783},
            {"160", revolutionFigures(axes, 160, 3000), 7.21, 1565.846},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_NEAR(c.figures.equivalentAngleDeg, c.equivalentDeg,
                        c.equivalentDeg == 4.476 ? 5e-4 : 5e-3);
            EXPECT_NEAR(c.figures.outputAccelerationPeakRadS2, c.accelerationRadS2, 1e-3);
            EXPECT_NEAR(std::cos(toRadians(c.figures.equivalentAngleDeg)),
                        std::sqrt(c.figures.speedRatioMin / c.figures.speedRatioMax), 1e-12);
        }
    }
}

// The optimal offset is where the unevenness is least: no offset of a fine scan beats it.
TEST(DrivelineKinematics, OptimalOffsetHasTheLeastUnevenness) {
    for (const DrivelineAxes& axes : {bent(6, 4, 70), bent(3, 7.5, 143, 20), bent(5, 5, 12)}) {
        const double optimal = optimalPhaseDeg(axes);
        const double least = revolutionFigures(axes, optimal, 3000).unevenness();
        for (double phase = 0; phase < 180; phase += 0.5)
            EXPECT_LE(least, revolutionFigures(axes, phase, 3000).unevenness() + 1e-15) << phase;
        // A half turn of a yoke is the same yoke.
        EXPECT_NEAR(revolutionFigures(axes, optimal + 180, 3000).unevenness(), least, 1e-15);
    }
}

// Coplanar arrangements with equal angles, Z (axes parallel) and W (axes mirrored), and equal
// joints at any angle between their planes at the optimal offset, run evenly.
TEST(DrivelineKinematics, EqualJointsAtTheOptimalOffsetRunEvenly) {
    const struct {
        const char* name;
        DrivelineAxes axes;
        double optimal; // < 0: not checked
    } cases[] = {
        {"Z", bent(5, 5, 0), 0},
        {"W", bent(5, 5, 180), 0},
        {"Z turned", bent(8, 8, 0, 63, {1, 1, 1}), 0},
        {"W turned", bent(2.5, 2.5, 180, -20, {0, 1, 0}), 0},
        {"equal, planes 70° apart", bent(6, 6, 70), 70},
        {"equal, planes 130° apart", bent(4, 4, 130, 15), 130},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DrivelineKinematics k = drivelineKinematics(c.axes, 3000);
        if (c.optimal >= 0) {
            EXPECT_NEAR(k.phaseOptimalDeg, c.optimal, 1e-9);
        }
        EXPECT_NEAR(k.optimal.speedRatioMin, 1, 1e-9);
        EXPECT_NEAR(k.optimal.speedRatioMax, 1, 1e-9);
        EXPECT_NEAR(k.optimal.outputAccelerationPeakRadS2, 0, 1e-4);
        EXPECT_LT(k.optimal.equivalentAngleDeg, 1e-3);
        EXPECT_GT(k.shaftAccelerationPeakRadS2, 100) << "the shaft itself still swings";
    }
}

// One joint with an angle: the unevenness is tan β·sin β wherever the angle is, the offset
// changes nothing, and the equivalent angle is the joint's own.
TEST(DrivelineKinematics, SingleJoint) {
    for (double beta : {0.5, 3.0, 6.0, 15.0, 30.0}) {
        SCOPED_TRACE(beta);
        const double b = toRadians(beta);
        for (const DrivelineAxes& axes : {bent(beta, 0, 0), bent(0, beta, 0, 40, {1, 0, 1})}) {
            const DrivelineKinematics k = drivelineKinematics(axes, 2000);
            EXPECT_NEAR(k.phaseOptimalDeg, 0, 0);
            for (double phase : {0.0, 33.0, 90.0}) {
                const RevolutionFigures f = revolutionFigures(axes, phase, 2000);
                EXPECT_NEAR(f.unevenness(), std::tan(b) * std::sin(b), 1e-12);
                EXPECT_NEAR(f.speedRatioMax, 1 / std::cos(b), 1e-12);
                EXPECT_NEAR(f.equivalentAngleDeg, beta, 1e-7);
            }
        }
    }
    // The shaft swings only behind a bent power-unit joint.
    EXPECT_EQ(shaftAccelerationPeak(bent(0, 6, 0), 3000), 0);
    EXPECT_GT(shaftAccelerationPeak(bent(6, 0, 0), 3000), 1000);
}

// No angle at all: everything turns evenly and the offset is 0. Joints in one plane: the
// optimal offset is 0, and the figures there are the worked example's at its optimal offset
// (turning the axle joint's plane about the shaft with the yoke changes nothing).
TEST(DrivelineKinematics, StraightAndCoplanarLimits) {
    const DrivelineKinematics straight = drivelineKinematics(bent(0, 0, 0), 3000);
    EXPECT_EQ(straight.phaseOptimalDeg, 0);
    EXPECT_EQ(straight.jointAnglePowerUnitDeg, 0);
    EXPECT_NEAR(straight.inPhase.unevenness(), 0, 1e-15);
    EXPECT_EQ(straight.shaftAccelerationPeakRadS2, 0);
    EXPECT_EQ(straight.inPhase.outputAccelerationPeakRadS2, 0);

    for (double planes : {0.0, 180.0}) {
        const DrivelineKinematics k = drivelineKinematics(bent(6, 4, planes, 25), 3000);
        EXPECT_NEAR(k.phaseOptimalDeg, 0, 1e-9);
        EXPECT_NEAR(k.inPhase.equivalentAngleDeg, 4.476, 5e-4);
        EXPECT_NEAR(k.inPhase.outputAccelerationPeakRadS2, 602.9, 0.05);
    }
}

// Small joint angles stay exact: atan2 of the cross and dot products, not acos.
TEST(DrivelineKinematics, SmallAnglesStayExact) {
    for (double beta : {1e-6, 1e-3, 0.01})
        EXPECT_NEAR(angleBetweenDeg({1, 0, 0}, bent(beta, 0, 0).powerUnit), beta, beta * 1e-9);
}

// The curve over a revolution runs from 0 to 360°, starts at the joint's fastest point (the
// power unit's yoke in its joint's plane) and its extremes are the refined ones.
TEST(DrivelineKinematics, RevolutionCurve) {
    const DrivelineAxes axes = bent(6, 4, 70);
    const std::vector<RevolutionPoint> curve = revolutionCurve(axes, 70, 3000, 721);
    ASSERT_EQ(curve.size(), 721u);
    EXPECT_EQ(curve.front().inputAngleDeg, 0);
    EXPECT_EQ(curve.back().inputAngleDeg, 360);
    const RevolutionFigures f = revolutionFigures(axes, 70, 3000);
    double lo = 10, hi = 0, peak = 0;
    for (const RevolutionPoint& p : curve) {
        lo = std::fmin(lo, p.speedRatio);
        hi = std::fmax(hi, p.speedRatio);
        peak = std::fmax(peak, std::fabs(p.outputAccelerationRadS2));
    }
    EXPECT_GE(lo, f.speedRatioMin);
    EXPECT_LE(hi, f.speedRatioMax);
    EXPECT_NEAR(lo, f.speedRatioMin, 1e-6);
    EXPECT_NEAR(peak, f.outputAccelerationPeakRadS2, 0.5);
    EXPECT_LE(peak, f.outputAccelerationPeakRadS2);

    const DrivelineAxes single = bent(6, 0, 0);
    EXPECT_NEAR(revolutionCurve(single, 0, 3000, 3).front().speedRatio, 1 / std::cos(toRadians(6)),
                1e-15);
}

// The layout's axes: the parallel layout bends only in the vertical plane, where the panel's
// resultants are exact; the layout with offsets has the offset and figures engineers were
// given, far from the panel's Z-W phase sum.
TEST(DrivelineKinematics, WorkedLayouts) {
    Layout parallel = fixtures::parallelLayout();
    Scene scene;
    ASSERT_TRUE(runShaftCalculation(parallel, scene, "/opt/cardan").isDone());
    const DrivelineKinematics p = drivelineKinematics(drivelineAxes(parallel), 3000);
    EXPECT_NEAR(p.jointAnglePowerUnitDeg, parallel.results.NE_brez_KPP, 1e-9);
    EXPECT_NEAR(p.jointAngleAxleDeg, parallel.results.NE_brez_most, 1e-9);
    EXPECT_NEAR(p.phaseOptimalDeg, 0, 1e-9);
    EXPECT_NEAR(p.optimal.unevenness(), 0, 1e-12);

    Layout offsets = fixtures::offsetLayout();
    ASSERT_TRUE(runShaftCalculation(offsets, scene, "/opt/cardan").isDone());
    EXPECT_NEAR(offsets.results.NE_fi_summar, 96.2, 0.05);
    const DrivelineAxes axes = drivelineAxes(offsets);
    const DrivelineKinematics o = drivelineKinematics(axes, 3000);
    EXPECT_NEAR(o.phaseOptimalDeg, 5.0, 0.05);
    EXPECT_NEAR(o.optimal.equivalentAngleDeg, 3.38, 0.005);
    EXPECT_NEAR(revolutionFigures(axes, 96, 3000).equivalentAngleDeg, 10.8, 0.05);

    // The axle joint raised by the travel: the shaft's axis follows, the units' stay.
    const DrivelineAxes raised = drivelineAxes(offsets, 40);
    EXPECT_EQ(raised.powerUnit, axes.powerUnit);
    EXPECT_EQ(raised.axle, axes.axle);
    EXPECT_GT(raised.shaft.y, axes.shaft.y);
    EXPECT_NEAR(raised.shaft.length(), 1, 1e-15);
}

TEST(DrivelineKinematics, DirectionInWords) {
    EXPECT_EQ(phaseDirectionText(0), "вилки вала в одной плоскости (в фазе)");
    EXPECT_EQ(phaseDirectionText(179.97), "вилки вала в одной плоскости (в фазе)");
    const std::string turned = phaseDirectionText(70);
    EXPECT_NE(turned.find("70,0° по часовой стрелке"), std::string::npos) << turned;
    EXPECT_NE(turned.find("110,0° против"), std::string::npos) << turned;
    EXPECT_NE(turned.find("от силового агрегата"), std::string::npos) << turned;
}

TEST(KinematicsStudy, RefusesSpeedsAndOffsetsItCannotStudy) {
    const struct {
        double rpm, phase;
        bool accepted;
    } cases[] = {
        {3000, 70, true},        {1, 0, true},         {100000, -30, true},
        {0, 0, false},           {-100, 0, false},     {100001, 0, false},
        {NAN, 0, false},         {INFINITY, 0, false}, {3000, NAN, false},
        {3000, INFINITY, false},
    };
    for (const auto& c : cases) {
        KinematicsStudy study;
        study.rpm = c.rpm;
        study.phaseDeg = c.phase;
        const Outcome fault = kinematicsStudyFault(study);
        EXPECT_EQ(fault.isDone(), c.accepted) << c.rpm << " " << c.phase;
        if (!c.accepted) {
            EXPECT_FALSE(fault.message.empty());
        }
    }
}

} // namespace
