// The suspension sweep: its travels, and that the shaft at the run's travels is the run's
// result panel to the last bit, whichever travels the windows hold.
#include "layout/shaft.h"
#include "layout/sweep.h"
#include "layout_examples.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace cardan;

namespace {

TEST(SweepTravels, EvenStepsFromReboundToBumpWithZeroAmongThem) {
    const struct {
        double rebound, bump;
        int steps;
        std::vector<double> travels;
    } cases[] = {
        {80, 80, 4, {-80, -40, 0, 40, 80}},      // 0 on the grid: not repeated
        {85, 65, 2, {-85, -10, 0, 65}},          // 0 off the grid: inserted in order
        {0, 65, 4, {0, 16.25, 32.5, 48.75, 65}}, // no rebound: starts at 0
        {85, 0, 1, {-85, 0}},                    // no bump: ends at 0
        {0, 0, 5, {0}},                          // no travel at all: one position
        {85, 65, 1, {-85, 0, 65}},
    };
    for (const auto& c : cases) {
        const std::vector<double> travels = sweepTravels(c.rebound, c.bump, c.steps);
        EXPECT_EQ(travels, c.travels) << c.rebound << " " << c.bump << " " << c.steps;
        EXPECT_FALSE(std::signbit(travels.front()) && travels.front() == 0)
            << "no rebound starts at +0";
    }
}

TEST(SweepTravels, EndsAreTheTypedTravelsExactly) {
    // 0.1 * 3 is not 0.3 in doubles: the ends must not come out of a sum.
    for (int steps : {3, 7, 20, 1000}) {
        const std::vector<double> travels = sweepTravels(0.3, 0.7, steps);
        EXPECT_EQ(travels.front(), -0.3);
        EXPECT_EQ(travels.back(), 0.7);
        EXPECT_TRUE(std::is_sorted(travels.begin(), travels.end()));
        EXPECT_EQ(std::adjacent_find(travels.begin(), travels.end()), travels.end());
        EXPECT_NE(std::find(travels.begin(), travels.end(), 0.0), travels.end());
    }
}

TEST(SweepFault, RefusesTravelsAndStepsItCannotSweep) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double bump, rebound;
        int steps;
        const char* mentions; // nullptr: accepted
    } cases[] = {
        {65, 85, 20, nullptr},         {0, 0, 1, nullptr},
        {-1, 85, 20, "пробоя"},        {65, -0.5, 20, "отбоя"},
        {nan, 85, 20, "пробоя"},       {65, INFINITY, 20, "отбоя"},
        {65, 85, 0, "от 1 до 100000"}, {65, 85, 100001, "от 1 до 100000"},
    };
    for (const auto& c : cases) {
        Layout layout;
        layout.inputs.NE__proboy = c.bump;
        layout.inputs.NE__otboy = c.rebound;
        const Outcome fault = sweepFault(layout, c.steps);
        if (!c.mentions) {
            EXPECT_TRUE(fault.isDone()) << fault.message;
            continue;
        }
        ASSERT_TRUE(fault.isStopped()) << c.bump << " " << c.rebound << " " << c.steps;
        EXPECT_NE(fault.message.find(c.mentions), std::string::npos) << fault.message;
    }
}

Layout ran(Layout layout) {
    Scene scene;
    const Outcome outcome = runShaftCalculation(layout, scene, "/opt/cardan");
    EXPECT_TRUE(outcome.isDone()) << outcome.message;
    return layout;
}

const ShaftAtTravel& rowAt(const std::vector<ShaftAtTravel>& rows, double travel) {
    const auto found = std::find_if(rows.begin(), rows.end(), [travel](const ShaftAtTravel& r) {
        return r.travelMm == travel;
    });
    EXPECT_NE(found, rows.end()) << "no row at " << travel;
    return found == rows.end() ? rows.front() : *found;
}

struct SweptLayout {
    const char* name;
    Layout layout;
};

std::vector<SweptLayout> sweptLayouts() {
    Layout offsets = fixtures::offsetLayout();
    offsets.inputs.NE__proboy = offsets.axle.NE_proboy = 72.5;
    offsets.inputs.NE__otboy = offsets.axle.NE_otboy = 101.3;
    Layout noRebound = fixtures::parallelLayout();
    noRebound.inputs.NE__otboy = noRebound.axle.NE_otboy = 0;
    Layout offCentre = fixtures::offsetLayout();
    offCentre.powerUnit.NE_al_g = -4;
    offCentre.axle.NE_al_g_reduk = 2.5;
    offCentre.axle.NE_Lz_reduk = -120;
    return {{"parallel", fixtures::parallelLayout()},
            {"offsets", offsets},
            {"no rebound", noRebound},
            {"off centre", offCentre}};
}

// At 0 and at the ends the sweep is the result panel: the same formulas over the same
// joint centres, so equal to the bit, not within a tolerance.
TEST(SuspensionSweep, EndsAndZeroAreTheRunsFieldsExactly) {
    for (const SweptLayout& swept : sweptLayouts()) {
        SCOPED_TRACE(swept.name);
        const Layout layout = ran(swept.layout);
        const Rezult_rash& r = layout.results;
        for (int steps : {1, 20, 333}) {
            const std::vector<ShaftAtTravel> rows = suspensionSweep(layout, steps);
            const ShaftAtTravel& nominal = rowAt(rows, 0);
            EXPECT_EQ(nominal.lengthFlangesMm, r.NE_Lkard_flan);
            EXPECT_EQ(nominal.resultantAxleDeg, r.NE_brez_most);
            EXPECT_EQ(nominal.resultantPowerUnitDeg, r.NE_brez_KPP);
            EXPECT_EQ(nominal.equivalentDeg, r.NE_be);

            const ShaftAtTravel& bump = rows.back();
            EXPECT_EQ(bump.travelMm, layout.inputs.NE__proboy);
            EXPECT_EQ(bump.lengthFlangesMm, r.NE_Lkard_flan_proboy);
            EXPECT_EQ(bump.resultantAxleDeg, r.NEУголПробояРезультМоста);
            EXPECT_EQ(bump.resultantPowerUnitDeg, r.NEУголПробояРезультКПП);
            EXPECT_EQ(bump.equivalentDeg,
                      equivalentAngleDeg(r.NEУголПробояРезультМоста, r.NEУголПробояРезультКПП));

            const ShaftAtTravel& rebound = rows.front();
            EXPECT_EQ(rebound.travelMm, -layout.inputs.NE__otboy);
            EXPECT_EQ(rebound.lengthFlangesMm, r.NE_Lkard_flan_otboy);
            EXPECT_EQ(rebound.resultantAxleDeg, r.NEУголОтбояРезультМоста);
            EXPECT_EQ(rebound.resultantPowerUnitDeg, r.NEУголОтбояРезультКПП);
        }
    }
}

// The axle window's travels give the panel's bump and rebound lengths, the main window's
// its bump and rebound angles; they differ when the engineer retypes one after the apply.
// The sweep spans the main window's travels, the ones the verdict at the ends reads, so its
// angles at the ends stay the panel's; its lengths there are those a run gives once the
// axle window agrees.
TEST(SuspensionSweep, TravelsTypedDifferentlySweepTheMainWindows) {
    Layout typed = fixtures::offsetLayout();
    typed.axle.NE_proboy = 65;
    typed.axle.NE_otboy = 85;
    typed.inputs.NE__proboy = 40;
    typed.inputs.NE__otboy = 120;
    const Layout layout = ran(typed);
    const std::vector<ShaftAtTravel> rows = suspensionSweep(layout);
    EXPECT_EQ(rows.front().travelMm, -120);
    EXPECT_EQ(rows.back().travelMm, 40);
    EXPECT_EQ(rows.back().resultantAxleDeg, layout.results.NEУголПробояРезультМоста);
    EXPECT_EQ(rows.front().resultantPowerUnitDeg, layout.results.NEУголОтбояРезультКПП);
    EXPECT_NE(rows.back().lengthFlangesMm, layout.results.NE_Lkard_flan_proboy);

    Layout agreed = typed;
    agreed.axle.NE_proboy = 40;
    agreed.axle.NE_otboy = 120;
    const Layout agreedRun = ran(agreed);
    EXPECT_EQ(rows.back().lengthFlangesMm, agreedRun.results.NE_Lkard_flan_proboy);
    EXPECT_EQ(rows.front().lengthFlangesMm, agreedRun.results.NE_Lkard_flan_otboy);
    EXPECT_EQ(rowAt(rows, 0).lengthFlangesMm, layout.results.NE_Lkard_flan);
}

// The kinematics over the travel: the same travels as the shaft's rows; at each the axle
// joint raised by the travel with the axle's angles kept, and the fork offset left where the
// shaft was assembled (the nominal optimum), so away from the nominal position the residual
// unevenness is never below the one a re-turned fork would give.
TEST(KinematicsSweep, FollowsTheTravelWithTheAssembledOffset) {
    for (const SweptLayout& swept : sweptLayouts()) {
        SCOPED_TRACE(swept.name);
        const Layout layout = ran(swept.layout);
        const double assembled = optimalPhaseDeg(drivelineAxes(layout));
        for (double rpm : {3000.0, 1500.0}) {
            const std::vector<ShaftAtTravel> rows = suspensionSweep(layout, 7);
            const std::vector<KinematicsAtTravel> exact = kinematicsSweep(layout, 7, rpm);
            ASSERT_EQ(exact.size(), rows.size());
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const double travel = rows[i].travelMm;
                EXPECT_EQ(exact[i].travelMm, travel);
                DrivelineAxes raised = drivelineAxes(layout);
                const Rezult_rash& r = layout.results;
                const Vec3 k(r.NE_koordin_harnir_KPP_x, r.NE_koordin_harnir_KPP_y,
                             r.NE_koordin_harnir_KPP_z);
                const Vec3 m(r.NE_koordin_harnir_most_x, r.NE_koordin_harnir_most_y + travel,
                             r.NE_koordin_harnir_most_z);
                raised.shaft = (m - k).normalized();
                const RevolutionFigures f = revolutionFigures(raised, assembled, rpm);
                EXPECT_NEAR(exact[i].exactEquivalentDeg, f.equivalentAngleDeg, 1e-9) << travel;
                EXPECT_NEAR(exact[i].outputAccelerationPeakRadS2, f.outputAccelerationPeakRadS2,
                            1e-6)
                    << travel;
                const double returned =
                    revolutionFigures(raised, optimalPhaseDeg(raised), rpm).equivalentAngleDeg;
                EXPECT_GE(exact[i].exactEquivalentDeg, returned - 1e-9) << travel;
                if (travel == 0) {
                    EXPECT_EQ(exact[i].exactEquivalentDeg, returned);
                }
            }
        }
    }
    // The parallel layout runs evenly at every travel: both joints stay in one plane and
    // equal, whichever way the axle moves.
    const std::vector<KinematicsAtTravel> even = kinematicsSweep(ran(fixtures::parallelLayout()));
    for (const KinematicsAtTravel& row : even)
        EXPECT_LT(row.exactEquivalentDeg, 1e-3) << row.travelMm;
}

// Bump raises the axle joint toward the power unit's, which sits 200 mm higher in the
// parallel layout: the shaft shortens and its angles shrink all the way up.
TEST(SuspensionSweep, BumpRaisesTheAxle) {
    const Layout layout = ran(fixtures::parallelLayout());
    const std::vector<ShaftAtTravel> rows = suspensionSweep(layout, 30);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_LT(rows[i].lengthFlangesMm, rows[i - 1].lengthFlangesMm) << rows[i].travelMm;
        EXPECT_LT(rows[i].resultantAxleDeg, rows[i - 1].resultantAxleDeg) << rows[i].travelMm;
    }
    const auto worst = worstRow(rows, [](const ShaftAtTravel& r) { return r.resultantAxleDeg; });
    EXPECT_EQ(worst.travelMm, -85);
}

} // namespace
