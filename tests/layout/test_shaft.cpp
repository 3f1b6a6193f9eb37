// The shaft calculation run: the worked layouts, single-precision joint centres, the
// validation stop, fork-flange model choice, model failures, bump and rebound, the verdict
// and the installation scheme.
#include "layout/placement.h"
#include "layout/program_directory.h"
#include "layout/shaft.h"
#include "layout_examples.h"
#include "record_compare.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace cardan;
using fixtures::firstDifference;
using fixtures::RecordingLoader;

namespace {

// One expected numeric result, checked with EXPECT_NEAR, which passes when the difference is at
// most the tolerance. A tolerance of 0 therefore demands the exact value, as for the joint centres
// and zero angles of the parallel layout.
struct Expected {
    // The name is looked up through fieldTable, so fields with Cyrillic member names can be listed
    // as plain strings alongside the others.
    const char* field; // a Rezult_rash field by its window name
    double value;
    double tolerance;
};

// Linear search over the numeric entries of fieldTable<Rezult_rash>(), each a name paired with a
// pointer to a double member. The first entry whose name matches is read from r.
double rezultField(const Rezult_rash& r, std::string_view name) {
    for (const auto& [field, member] : fieldTable<Rezult_rash>().numbers)
        if (field == name)
            return r.*member;
    // An unknown name records a non-fatal failure and returns NaN. The EXPECT_NEAR that follows
    // then fails too, because NaN is never near anything, so a misspelt name can never pass.
    ADD_FAILURE() << "no field " << name;
    return std::nan("");
}

// Each entry is checked on its own, and the field name is streamed into the failure, so one wrong
// value names its field without stopping the rest.
void expectFields(const Rezult_rash& r, std::initializer_list<Expected> expected) {
    for (const Expected& e : expected)
        EXPECT_NEAR(rezultField(r, e.field), e.value, e.tolerance) << e.field;
}

// Takes the layout by value, runs it in a throwaway scene and returns the changed copy, used as
// layout = run(layout). A run that does not finish records a non-fatal failure only, so the
// caller's checks still execute against whatever the layout then holds.
Layout run(Layout layout) {
    Scene scene;
    // The program directory here is the one model files are resolved under (compare
    // model_files::under in the model test).
    const Outcome outcome = runShaftCalculation(layout, scene, "/opt/cardan");
    EXPECT_TRUE(outcome.isDone()) << outcome.message;
    return layout;
}

// Joints at (1400, 300, 0) and (300, 100, 0) give sqrt(1100² + 200²) = 1118.034 between centres,
// with NE_Lkard_flan 200 more. The slope is atan(200 / 1100) = 10.3048°, vertical at both ends and
// with no horizontal part. The two resultants are therefore equal and the equivalent angle is 0.
TEST(ShaftWorkedLayouts, Parallel) {
    Layout layout = fixtures::parallelLayout();
    Scene scene;
    ASSERT_TRUE(runShaftCalculation(layout, scene, "/opt/cardan").isDone());
    const Rezult_rash& r = layout.results;
    expectFields(r, {
                        {"NE_koordin_harnir_KPP_x", 1400, 0},
                        {"NE_koordin_harnir_KPP_y", 300, 0},
                        {"NE_koordin_harnir_KPP_z", 0, 0},
                        {"NE_koordin_harnir_most_x", 300, 0},
                        {"NE_koordin_harnir_most_y", 100, 0},
                        {"NE_koordin_harnir_most_z", 0, 0},
                        {"NE_Lkard_harnir", 1118.033988749895, 1e-9},
                        {"NE_Lkard_flan", 1318.034, 5e-4},
                        {"NE_Lkard_flan_proboy", 1308.253, 5e-4},
                        {"NE_Lkard_flan_otboy", 1336.321, 5e-4},
                        {"NE_bv_most", 10.304846468766, 1e-11},
                        {"NE_bv_KPP", 10.304846468766, 1e-11},
                        {"NE_bh_most", 0, 0},
                        {"NE_bh_KPP", 0, 0},
                        {"NE_brez_most", 10.305, 5e-4},
                        {"NE_brez_KPP", 10.305, 5e-4},
                        {"NE_be", 0, 0},
                        {"NEУголПробояРезультМоста", 6.997, 5e-4},
                        {"NEУголПробояРезультКПП", 6.997, 5e-4},
                        {"NEУголОтбояРезультМоста", 14.525, 5e-4},
                        {"NEУголОтбояРезультКПП", 14.525, 5e-4},
                        {"NE_fi_most", 0, 0},
                        {"NE_fi_KPP", 0, 0},
                        {"NE_fi_summar", 0, 0},
                        {"NE_h_osnovn_pl", 0, 0},
                    });
    // The stored value is a single widened to double, so it equals the single nearest 10.3048468
    // exactly, not the double slope listed above.
    EXPECT_EQ(r.NE_v_osnovn_pl, double(10.3048468f));
    // The 10.305° resultants exceed the 6° limit tested in ShaftVerdict, hence red. The equivalent
    // angle of 0 is below 3°, hence green.
    EXPECT_EQ(r.brezMostColour, FontColour::Red);
    EXPECT_EQ(r.brezKppColour, FontColour::Red);
    EXPECT_EQ(r.beColour, FontColour::Green);
    EXPECT_EQ(r.StaticText_v_norme, "В норме!");
    EXPECT_EQ(r.RadioGroup_shema, kSchemeZZ) << "equal resultants force the Z-Z scheme";
    // The shaft half models are stretched to the centre distance: 1118.034 / 600 = 1.86339 along X
    // for the power-unit half and 1118.034 / 550 = 2.03279 along Y for the axle half. These 600
    // and 550 are the model ends used in ShaftPlacement.
    EXPECT_FLOAT_EQ(scene[ObjectId::KardKPP].scale(0), 1.8633900f);
    EXPECT_FLOAT_EQ(scene[ObjectId::KardMost].scale(1), 2.0327890f);
    EXPECT_EQ(scene[ObjectId::KardKPP].rollAngle(), 10.3048468f);
}

// The listed values satisfy resultant = atan(sqrt(tan²bv + tan²bh)): 7.3110 from 5.1318° and
// 5.2351°, 8.0498 from 5.1318° and 6.2351°. The equivalent angle matches sqrt(8.0498² − 7.3110²) =
// 3.3688.
TEST(ShaftWorkedLayouts, WithOffsets) {
    Layout layout = fixtures::offsetLayout();
    Scene scene;
    ASSERT_TRUE(runShaftCalculation(layout, scene, "/opt/cardan").isDone());
    const Rezult_rash& r = layout.results;
    // Joint centres are singles: the nearest single to each stated value.
    EXPECT_EQ(r.NE_koordin_harnir_KPP_x, double(1351.2863f));
    EXPECT_EQ(r.NE_koordin_harnir_KPP_y, double(265.98163f));
    EXPECT_EQ(r.NE_koordin_harnir_KPP_z, double(72.653587f));
    EXPECT_EQ(r.NE_koordin_harnir_most_x, double(299.54324f));
    EXPECT_EQ(r.NE_koordin_harnir_most_y, double(115.70079f));
    EXPECT_EQ(r.NE_koordin_harnir_most_z, double(-5.2285466f));
    // The phase angles match atan(tan bh / tan bv), giving 45.574 and 50.580. Under the Z-W scheme
    // NE_fi_summar is their sum, 96.153 within the rounding of the listed values.
    expectFields(r, {
                        {"NE_Lkard_harnir", 1065.334, 5e-4},
                        {"NE_Lkard_flan", 1265.334, 5e-4},
                        {"NE_Lkard_flan_proboy", 1258.084, 5e-4},
                        {"NE_Lkard_flan_otboy", 1280.689, 5e-4},
                        {"NE_bv_most", 5.1318, 5e-5},
                        {"NE_bv_KPP", 5.1318, 5e-5},
                        {"NE_bh_most", 5.2351, 5e-5},
                        {"NE_bh_KPP", 6.2351, 5e-5},
                        {"NE_brez_most", 7.3110, 5e-5},
                        {"NE_brez_KPP", 8.0498, 5e-5},
                        {"NE_be", 3.3688, 5e-5},
                        {"NEУголПробояРезультМоста", 5.482, 5e-4},
                        {"NEУголПробояРезультКПП", 6.443, 5e-4},
                        {"NEУголОтбояРезультМоста", 10.897, 5e-4},
                        {"NEУголОтбояРезультКПП", 11.393, 5e-4},
                        {"NE_fi_most", 45.574, 5e-4},
                        {"NE_fi_KPP", 50.580, 5e-4},
                        {"NE_fi_summar", 96.153, 5e-4},
                    });
    EXPECT_EQ(r.NE_v_osnovn_pl, double(8.1318016f));
    EXPECT_EQ(r.NE_h_osnovn_pl, double(-4.2350535f));
    EXPECT_EQ(r.brezMostColour, FontColour::Red);
    EXPECT_EQ(r.brezKppColour, FontColour::Red);
    // All three values exceed their limits, so every colour is red and the verdict text is the one
    // for exceeding.
    EXPECT_EQ(r.beColour, FontColour::Red);
    EXPECT_EQ(r.StaticText_v_norme, "Превышает!");
    EXPECT_EQ(r.RadioGroup_shema, kSchemeZW);

    // Fork-flange positions and the main window's fork-flange copies.
    EXPECT_EQ(layout.forkFlanges.NE_koordin_VF_KPP_x, scene[ObjectId::Vil_flan_KPP].position(0));
    // The fork-flange X is checked against 2000 less 500 shortened by the cosines of both 3° and
    // 2°, within 1e-3.
    EXPECT_NEAR(layout.forkFlanges.NE_koordin_VF_KPP_x,
                2000 - std::cos(3 * M_PI / 180) * 500 * std::cos(2 * M_PI / 180), 1e-3);
    // The fork-flange's Z shift carries no cos v.
    EXPECT_EQ(layout.forkFlanges.NE_koordin_VF_KPP_z,
              double(float(50 + std::sin(2 * M_PI / 180) * 500)));
    // The axle fork-flange Y: 100 plus 200 · sin 3° · cos 1°, within 1e-4.
    EXPECT_NEAR(layout.forkFlanges.NE_koordin_VF_most_y,
                std::sin(3 * M_PI / 180) * 200 * std::cos(M_PI / 180) + 100, 1e-4);
    // The run copies the fork-flange choices into layout.inputs, the main window's record.
    EXPECT_EQ(layout.inputs.NE_flan_vil_KPP, 100);
    EXPECT_EQ(layout.inputs.Edit_flan_vil_most, "T-180");
}

TEST(ShaftLengths, ShaftLengthStretchesTheHorizontalDistanceByTheSlopeOverXAlone) {
    // K = (1000, 100, 100), M = (0, 0, 0): H = 1004.9876 and Lш = H / cos(atan(0.1)).
    Layout layout = fixtures::parallelLayout();
    // NE_X 1600 puts the power-unit joint at X 1000; the same 600 offset appears in the
    // single-precision test below.
    layout.inputs.NE_X = 1600;
    layout.inputs.NE_Y = 100;
    layout.inputs.NE_Z = 100;
    layout.axle.NE_Lx_reduk = -100;
    layout.axle.NE_Ly_reduk = 0;
    layout = run(layout);
    // 1004.9876 · sqrt(1.01) = 1010.0000. The straight 3D distance sqrt(1000² + 100² + 100²) =
    // 1009.9505 differs by about 0.05, more than the 0.04 guard, so a plain distance would fail
    // the second check.
    EXPECT_NEAR(layout.results.NE_Lkard_harnir, 1010.0000, 5e-5);
    EXPECT_GT(std::fabs(layout.results.NE_Lkard_harnir - 1009.9505), 0.04)
        << "not the straight distance";
}

// 1234.56 has no exact single; the nearest is 1234.56005859375. Both the joint centre and the
// length carry that rounding, which shows the length is computed from the stored single.
TEST(ShaftLengths, JointCentreIsHeldAsASingleAndTheLengthsUseIt) {
    Layout layout = fixtures::parallelLayout();
    layout.inputs.NE_X = 1234.56 + 600;
    layout.inputs.NE_Y = 100; // level shaft: Lш is the X distance itself
    layout = run(layout);
    EXPECT_EQ(layout.results.NE_koordin_harnir_KPP_x, 1234.56005859375);
    EXPECT_EQ(layout.results.NE_Lkard_harnir, 1234.56005859375 - 300);
}

TEST(ShaftLengths, BumpLengthAgainstNominalFollowsTheJointHeights) {
    // The power-unit joint stands at Y 300. A bump P moves the axle joint up, so the vertical gap
    // |300 − (Ly + P)| shrinks only while the axle starts below and P < 2 · (300 − Ly).
    const struct {
        double axleHeight; // Ly; the power-unit joint stands at Y = 300
        double bump;
        bool bumpShorter;
    } cases[] = {
        {100, 65, true},   // axle below, P < 2 (Ky - My) = 400
        {100, 450, false}, // axle below but the bump carries it past the mirror height
        {300, 65, false},  // level
        {400, 65, false},  // axle above
    };
    // For Ly 100 and P 450 the gap grows from 200 to 250, so that case expects no shortening. When
    // the axle starts level or above, every bump widens the gap.
    for (const auto& c : cases) {
        Layout layout = fixtures::parallelLayout();
        layout.axle.NE_Ly_reduk = c.axleHeight;
        layout.axle.NE_proboy = c.bump;
        layout = run(layout);
        if (c.bumpShorter)
            EXPECT_LT(layout.results.NE_Lkard_flan_proboy, layout.results.NE_Lkard_flan)
                << c.axleHeight;
        else
            EXPECT_GE(layout.results.NE_Lkard_flan_proboy, layout.results.NE_Lkard_flan)
                << c.axleHeight;
    }
}

// Two travels exist: the main window's NE__proboy and the axle window's NE_proboy. Each case
// changes one and checks that it reaches only its own outputs.
TEST(ShaftTravels, BumpLengthReadsTheAxleWindowAndBumpAnglesTheMainWindow) {
    const Layout base = run(fixtures::parallelLayout());

    Layout mainWindowTravel = fixtures::parallelLayout();
    mainWindowTravel.inputs.NE__proboy = 100;
    mainWindowTravel = run(mainWindowTravel);
    // Changing the main window's bump leaves the bump length alone but moves the bump angles;
    // rebound angles stay put.
    EXPECT_EQ(mainWindowTravel.results.NE_Lkard_flan_proboy, base.results.NE_Lkard_flan_proboy);
    EXPECT_NE(mainWindowTravel.results.NEУголПробояРезультМоста,
              base.results.NEУголПробояРезультМоста);
    EXPECT_EQ(mainWindowTravel.results.NEУголОтбояРезультМоста,
              base.results.NEУголОтбояРезультМоста);

    Layout axleWindowTravel = fixtures::parallelLayout();
    axleWindowTravel.axle.NE_proboy = 100;
    axleWindowTravel = run(axleWindowTravel);
    // Changing the axle window's bump moves only the bump length.
    EXPECT_NE(axleWindowTravel.results.NE_Lkard_flan_proboy, base.results.NE_Lkard_flan_proboy);
    EXPECT_EQ(axleWindowTravel.results.NEУголПробояРезультМоста,
              base.results.NEУголПробояРезультМоста);
}

// The cases run against a fresh parallel layout. Where two faults are present, the expected
// message is the power-unit one, so validation checks the power unit before the axle and stops at
// the first fault.
TEST(ShaftValidation, StopsAtTheFirstFailureWithNothingChanged) {
    const struct {
        const char* what;
        void (*spoil)(Layout&);
        std::string_view message;
    } cases[] = {
        {"both fork lengths 0",
         [](Layout& l) {
             // Fork lengths are compared against exact zero; ATinyForkLength below shows 0.04
             // passes.
             l.forkFlanges.NE_vybor_L_vil_flan_KPP = l.forkFlanges.NE_vybor_L_vil_flan_most = 0;
         },
         kMsgKppForkLengthZero},
        {"axle fork length 0", [](Layout& l) { l.forkFlanges.NE_vybor_L_vil_flan_most = 0; },
         kMsgMostForkLengthZero},
        {"power unit size empty, axle size empty too",
         [](Layout& l) {
             l.forkFlanges.Edit_vybor_T_vil_flan_KPP = l.forkFlanges.Edit_vybor_T_vil_most = "";
         },
         kMsgKppForkSizeMissing},
        {"axle size empty", [](Layout& l) { l.forkFlanges.Edit_vybor_T_vil_most = ""; },
         kMsgMostForkSizeMissing},
        {"joint centres at the same X", [](Layout& l) { l.axle.NE_Lx_reduk = 1300; },
         kMsgJointsSameX},
        // The doubles differ but the singles the scene holds do not.
        {"joint centres at the same single X", [](Layout& l) { l.axle.NE_Lx_reduk = 1300.00001; },
         kMsgJointsSameX},
        {"joint centre beyond a single", [](Layout& l) { l.inputs.NE_X = 1e39; },
         kMsgJointsOutOfRange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Layout layout = fixtures::parallelLayout();
        c.spoil(layout);
        // A full copy taken after the spoil. firstDifference returns an empty string only when
        // every field matches, proving the stopped run wrote nothing.
        const Layout before = layout;
        Scene scene;
        RecordingLoader loader;
        scene.setMeshLoader(&loader);
        const Outcome outcome = runShaftCalculation(layout, scene, "/opt/cardan");
        EXPECT_EQ(outcome.kind, Outcome::Kind::Stopped);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(firstDifference(layout, before), "");
        // A stopped run must also load no mesh and move no scene object; SharV_F_KPP stays at its
        // default X of 0.
        EXPECT_TRUE(loader.loads.empty());
        EXPECT_EQ(scene[ObjectId::SharV_F_KPP].position(0), 0.0f);
    }
}

TEST(ShaftValidation, ATinyForkLengthFromTheCatalogueIsNotZero) {
    Layout layout = fixtures::parallelLayout();
    layout.forkFlanges.NE_vybor_L_vil_flan_KPP = 0.04;
    Scene scene;
    // Only an exact 0 stops the run. The empty program directory does not stop it either.
    EXPECT_TRUE(runShaftCalculation(layout, scene, {}).isDone());
}

// The size text is matched character for character. A Cyrillic Te, a lower-case t or a trailing
// space selects no model, and the run still finishes with the usual length. The axle side has no
// model for the smooth size, while the power-unit side then gets the motor fork-flange.
TEST(ShaftModels, ForkFlangeModelFollowsTheExactSizeText) {
    namespace mf = model_files;
    const struct {
        const char* kppSize;
        const char* mostSize;
        std::string_view kppFile; // empty: no model loaded
        std::string_view mostFile;
    } cases[] = {
        {"T-150", "T-150", mf::kForkFlangeT150Kpp, mf::kForkFlangeT150Most},
        {"T-180", "T-180", mf::kForkFlangeT180Kpp, mf::kForkFlangeT180Most},
        {"Гладкий", "Гладкий", mf::kForkFlangeMotor, ""},
        {"Т-150", "Т-180", "", ""}, // Cyrillic Te: no model, no error
        {"T-120", "Т-200", "", ""},
        {"t-150", "T-150 ", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kppSize) + " / " + c.mostSize);
        Layout layout = fixtures::parallelLayout();
        layout.forkFlanges.Edit_vybor_T_vil_flan_KPP = c.kppSize;
        layout.forkFlanges.Edit_vybor_T_vil_most = c.mostSize;
        Scene scene;
        RecordingLoader loader;
        scene.setMeshLoader(&loader);
        ASSERT_TRUE(runShaftCalculation(layout, scene, "/opt/cardan").isDone());
        EXPECT_EQ(scene[ObjectId::Vil_flan_KPP].modelPath(),
                  c.kppFile.empty() ? std::filesystem::path()
                                    : model_files::under("/opt/cardan", c.kppFile));
        EXPECT_EQ(scene[ObjectId::Vil_flan_most].modelPath(),
                  c.mostFile.empty() ? std::filesystem::path()
                                     : model_files::under("/opt/cardan", c.mostFile));
        // The shaft half models load whatever the fork-flange sizes are.
        EXPECT_TRUE(loader.loaded(ObjectId::KardKPP, "KV_KPP.STL"));
        EXPECT_TRUE(loader.loaded(ObjectId::KardMost, "KV_Most.STL"));
        EXPECT_EQ(layout.results.NE_Lkard_harnir, 1118.033988749895);
    }
}

// A size with no model does not clear the scene object's model: the first run's T-150 axle model
// stays. The changed fork length 120 still moves the axle joint, from 300 to 320.
TEST(ShaftModels, ASizeWithoutAModelKeepsTheModelLoadedBefore) {
    Layout layout = fixtures::parallelLayout();
    Scene scene;
    ASSERT_TRUE(runShaftCalculation(layout, scene, "/opt/cardan").isDone());
    layout.forkFlanges.Edit_vybor_T_vil_most = "Гладкий";
    layout.forkFlanges.NE_vybor_L_vil_flan_most = 120;
    ASSERT_TRUE(runShaftCalculation(layout, scene, "/opt/cardan").isDone());
    EXPECT_EQ(scene[ObjectId::Vil_flan_most].modelPath().filename(), "Flan-VilkaT150(Most).STL");
    EXPECT_EQ(layout.results.NE_koordin_harnir_most_x, 320) << "computed as usual";
}

// The refused file is a fork-flange model. The run fails with a message naming that file, and the
// layout is untouched, so model loading comes before any result is written.
TEST(ShaftModels, AFailingForkFlangeModelStopsBeforeAnythingIsComputed) {
    Layout layout = fixtures::parallelLayout();
    const Layout before = layout;
    Scene scene;
    RecordingLoader loader;
    loader.refusedFileNames = {"Flan-VilkaT150(Most).STL"};
    scene.setMeshLoader(&loader);
    const Outcome outcome = runShaftCalculation(layout, scene, "/opt/cardan");
    EXPECT_EQ(outcome.kind, Outcome::Kind::Failed);
    EXPECT_NE(outcome.message.find("Flan-VilkaT150(Most).STL"), std::string::npos);
    EXPECT_EQ(firstDifference(layout, before), "");
}

// The offset run fills the results first so the kept values differ from what the parallel layout
// would give. The refused KV_Most.STL then fails the run after the joint centres and length are
// written but before any angle, colour or verdict is.
TEST(ShaftModels, AFailingShaftHalfLeavesLengthsWrittenAndAnglesAsTheyWere) {
    Layout layout = fixtures::offsetLayout();
    Scene scene;
    ASSERT_TRUE(runShaftCalculation(layout, scene, {}).isDone());
    const Rezult_rash previous = layout.results;

    layout = fixtures::parallelLayout();
    layout.results = previous;
    RecordingLoader loader;
    loader.refusedFileNames = {"KV_Most.STL"};
    scene.setMeshLoader(&loader);
    EXPECT_EQ(runShaftCalculation(layout, scene, {}).kind, Outcome::Kind::Failed);
    EXPECT_EQ(layout.results.NE_koordin_harnir_KPP_x, 1400);
    EXPECT_EQ(layout.results.NE_Lkard_harnir, 1118.033988749895);
    EXPECT_EQ(layout.results.NE_bv_most, previous.NE_bv_most);
    EXPECT_EQ(layout.results.NE_be, previous.NE_be);
    EXPECT_EQ(layout.results.NE_v_osnovn_pl, previous.NE_v_osnovn_pl);
    EXPECT_EQ(layout.results.StaticText_v_norme, previous.StaticText_v_norme);
}

// Running twice over the same layout and scene must be a fixed point, both in the layout's fields
// and in the axle half's orientation vectors.
TEST(ShaftRuns, ASecondRunWithTheSameInputsChangesNothing) {
    Layout layout = fixtures::offsetLayout();
    Scene scene;
    ASSERT_TRUE(runShaftCalculation(layout, scene, {}).isDone());
    const Layout first = layout;
    const Vec3 up = scene[ObjectId::KardMost].up(),
               direction = scene[ObjectId::KardMost].direction();
    ASSERT_TRUE(runShaftCalculation(layout, scene, {}).isDone());
    EXPECT_EQ(firstDifference(layout, first), "");
    EXPECT_EQ(scene[ObjectId::KardMost].up(), up);
    EXPECT_EQ(scene[ObjectId::KardMost].direction(), direction);
}

// A run after another with other angles draws the fork-flanges, the shaft halves and the
// axle's flange group exactly as the same run in a fresh scene: no half left tens of
// millimetres off its joint by angles set over the earlier ones.
TEST(ShaftRuns, ARunAfterOthersOrientsAsInAFreshScene) {
    // v and g are the power unit's angles and av and ag the axle's, written into the offset layout
    // by withAngles.
    struct Angles {
        double v, g, av, ag;
    };
    // The fourth case repeats the same angles, so even an identical rerun must match the fresh
    // scene.
    const std::pair<Angles, Angles> cases[] = {
        {{3, 2, 3, 1}, {-4, 7, 2, -5}},
        {{0, 0, 0, 0}, {10, 10, 8, 6}},
        {{10, 10, 8, 6}, {0, 0, 0, 0}},
        {{5, -3, 1, 2}, {5, -3, 1, 2}},
    };
    const auto withAngles = [](const Angles& a) {
        Layout layout = fixtures::offsetLayout();
        layout.powerUnit.NE_al_v = a.v;
        layout.powerUnit.NE_al_g = a.g;
        layout.axle.NE_al_v_reduk = a.av;
        layout.axle.NE_al_g_reduk = a.ag;
        layout.axle.ComboBox_most_selected = true;
        return layout;
    };
    for (const auto& [first, second] : cases) {
        SCOPED_TRACE(std::to_string(first.g) + " then " + std::to_string(second.g));
        Layout layout = withAngles(first);
        Scene scene;
        // The scene is prepared as placement would do it. applyAxle's outcome is ignored because
        // only the resulting scene matters here.
        placePowerUnit(layout, scene);
        (void)applyAxle(layout, scene, {});
        ASSERT_TRUE(runShaftCalculation(layout, scene, {}).isDone());
        Layout again = withAngles(second);
        placePowerUnit(again, scene);
        (void)applyAxle(again, scene, {});
        ASSERT_TRUE(runShaftCalculation(again, scene, {}).isDone());

        Layout freshLayout = withAngles(second);
        Scene fresh;
        placePowerUnit(freshLayout, fresh);
        (void)applyAxle(freshLayout, fresh, {});
        ASSERT_TRUE(runShaftCalculation(freshLayout, fresh, {}).isDone());
        // The two layouts must match in every field, and each oriented object must match in up,
        // direction, roll and turn.
        EXPECT_EQ(firstDifference(again, freshLayout), "");
        for (ObjectId id : {ObjectId::Vil_flan_KPP, ObjectId::Vil_flan_most, ObjectId::KardKPP,
                            ObjectId::KardMost, ObjectId::Bango_Flanec}) {
            SCOPED_TRACE(std::string(scene[id].name()));
            EXPECT_EQ(scene[id].up(), fresh[id].up());
            EXPECT_EQ(scene[id].direction(), fresh[id].direction());
            EXPECT_EQ(scene[id].rollAngle(), fresh[id].rollAngle());
            EXPECT_EQ(scene[id].turnAngle(), fresh[id].turnAngle());
        }
        // The axle half still reaches the power-unit joint (as near as the stretch to Lш,
        // measured over X alone, lets it).
        const Rezult_rash& r = again.results;
        const Vec3 k{r.NE_koordin_harnir_KPP_x, r.NE_koordin_harnir_KPP_y,
                     r.NE_koordin_harnir_KPP_z};
        const Vec3 m{r.NE_koordin_harnir_most_x, r.NE_koordin_harnir_most_y,
                     r.NE_koordin_harnir_most_z};
        // The point (0, 550, 0) is the far end of the unscaled axle half model. After stretching
        // it should land on the power-unit joint.
        const Vec3 mostEnd = scene.worldFrame(ObjectId::KardMost).applyToPoint({0, 550, 0});
        // The allowed miss is 0.5% of the centre distance.
        EXPECT_LT((mostEnd - k).length(), 0.005 * (k - m).length());
    }
}

TEST(ShaftPlacement, ModelsPointAlongTheShaftTheyStandFor) {
    // The shaft half models start at their joints and, stretched to Lш, reach across to
    // the other joint; the fork-flanges point from their flange faces to their joints.
    Layout layout = fixtures::offsetLayout();
    Scene scene;
    ASSERT_TRUE(runShaftCalculation(layout, scene, {}).isDone());
    const Rezult_rash& r = layout.results;
    const Vec3 k{r.NE_koordin_harnir_KPP_x, r.NE_koordin_harnir_KPP_y, r.NE_koordin_harnir_KPP_z};
    const Vec3 m{r.NE_koordin_harnir_most_x, r.NE_koordin_harnir_most_y,
                 r.NE_koordin_harnir_most_z};
    const double shaft = (k - m).length();

    // The power-unit half extends along −X for 600 and the axle half along +Y for 550, matching
    // the scale axes in the Parallel test.
    const Vec3 kppEnd = scene.worldFrame(ObjectId::KardKPP).applyToPoint({-600, 0, 0});
    const Vec3 mostEnd = scene.worldFrame(ObjectId::KardMost).applyToPoint({0, 550, 0});
    EXPECT_LT((kppEnd - m).length(), 0.005 * shaft);
    EXPECT_LT((mostEnd - k).length(), 0.005 * shaft);

    const Frame forkKpp = scene.worldFrame(ObjectId::Vil_flan_KPP);
    const Vec3 toJoint = (k - forkKpp.origin).normalized();
    // The power-unit fork-flange's −X axis and the axle fork-flange's +X axis must point at their
    // joints within 0.2°.
    EXPECT_GT((-forkKpp.axisX).normalized().dot(toJoint), std::cos(0.2 * M_PI / 180));
    const Frame forkMost = scene.worldFrame(ObjectId::Vil_flan_most);
    EXPECT_GT(forkMost.axisX.normalized().dot((m - forkMost.origin).normalized()),
              std::cos(0.2 * M_PI / 180));
}

TEST(ShaftVerdict, LimitsIncludeSixAndExcludeThree) {
    // 6.0 is still green and anything above it is red. NaN is red and counts as exceeding, so an
    // undefined angle never reads as within limits.
    EXPECT_EQ(resultantAngleColour(6.0), FontColour::Green);
    EXPECT_EQ(resultantAngleColour(6.0000001), FontColour::Red);
    EXPECT_EQ(resultantAngleColour(std::nan("")), FontColour::Red);
    EXPECT_TRUE(equivalentAngleExceeds(3.0));
    EXPECT_FALSE(equivalentAngleExceeds(2.9999999));
    EXPECT_TRUE(equivalentAngleExceeds(std::nan("")));
}

TEST(ShaftVerdict, PhaseAngleOfAPurelyHorizontalJointIs90AndOfAStraightJoint0) {
    // The values agree with atan2(first, second) in degrees: (5, 0) gives 90, (5, 5) gives 45, and
    // (0, 0) gives 0 rather than NaN.
    EXPECT_DOUBLE_EQ(forkPhaseAngleDeg(5, 0), 90);
    EXPECT_EQ(forkPhaseAngleDeg(0, 0), 0);
    EXPECT_DOUBLE_EQ(forkPhaseAngleDeg(5, 5), 45);
}

TEST(ShaftVerdict, StraightShaftHasNoPhaseAngleAndNoUndefinedValues) {
    Layout layout = fixtures::parallelLayout();
    // With both joints at Y 300 every angle is 0, so the phase angles must come out as 0, not
    // undefined, and the verdict must be within limits.
    layout.axle.NE_Ly_reduk = 300; // both joints level, all angles 0
    layout = run(layout);
    EXPECT_EQ(layout.results.NE_fi_most, 0);
    EXPECT_EQ(layout.results.NE_fi_KPP, 0);
    EXPECT_EQ(layout.results.NE_fi_summar, 0);
    EXPECT_EQ(layout.results.StaticText_v_norme, "В норме!");
}

// With Z-Z chosen by the user, the total phase is the difference of the two phase angles. The
// default offset run, left at Z-W, gives their sum.
TEST(ShaftScheme, UserSchemeHoldsUnlessTheResultantsAreEqual) {
    Layout zz = fixtures::offsetLayout();
    zz.results.RadioGroup_shema = kSchemeZZ;
    zz = run(zz);
    EXPECT_EQ(zz.results.RadioGroup_shema, kSchemeZZ) << "never switched back to Z-W";
    EXPECT_NEAR(zz.results.NE_fi_summar, 45.574 - 50.580, 1e-3);

    Layout zw = run(fixtures::offsetLayout());
    EXPECT_NEAR(zw.results.NE_fi_summar, 96.153, 5e-4);
}

} // namespace

namespace {

// Runs with one field of one record changed; the results and whether the run inputs
// still compare equal with the layout's.
template <class Record>
void eachFieldChanged(Record Layout::*record,
                      const std::function<void(const std::string&, const Layout&)>& check) {
    // The field table splits a record's fields into numbers, texts and choices, each a name with a
    // pointer to member. Every change starts from a fresh offset layout, so exactly one field
    // differs from the fixture.
    const FieldTable<Record>& table = fieldTable<Record>();
    for (const auto& [name, member] : table.numbers) {
        // Numbers get 7.25 added, texts get "-7" appended, and choices flip between 0 and 1
        // through 1 − value.
        Layout changed = fixtures::offsetLayout();
        (changed.*record).*member += 7.25;
        check(std::string(name), changed);
    }
    for (const auto& [name, member] : table.texts) {
        Layout changed = fixtures::offsetLayout();
        (changed.*record).*member += "-7";
        check(std::string(name), changed);
    }
    for (const auto& [name, member] : table.choices) {
        Layout changed = fixtures::offsetLayout();
        (changed.*record).*member = 1 - (changed.*record).*member;
        check(std::string(name), changed);
    }
}

} // namespace

// Every field whose change changes a run's results is among the run inputs: the results
// panel is marked out of date for every input it depends on. The fields that change
// nothing need not be.
TEST(ShaftRunInputs, EveryFieldThatChangesTheResultsIsARunInput) {
    // The reference results and fork-flange record come from the unchanged offset layout.
    const Layout base = run(fixtures::offsetLayout());
    // The inputs are read from the fixture before any run and compared with those taken after it.
    const ShaftRunInputs read = shaftRunInputs(fixtures::offsetLayout());
    EXPECT_TRUE(sameRunInputs(read, shaftRunInputs(base))); // the run changes none of them
    int inputs = 0;
    const auto check = [&](const std::string& name, const Layout& changed) {
        Scene scene;
        Layout ran = changed;
        const Outcome outcome = runShaftCalculation(ran, scene, "/opt/cardan");
        // A run that fails or stops counts as changing the results. The fork-flange record is
        // compared too, because the run writes the fork-flange positions there.
        const bool resultsDiffer = !outcome.isDone() ||
                                   !firstDifference(ran.results, base.results).empty() ||
                                   !firstDifference(ran.forkFlanges, base.forkFlanges).empty();
        // A field counts as an input when changing it alone makes the snapshot differ from the
        // base one. Only one direction is enforced: inputs that change nothing are allowed.
        const bool input = !sameRunInputs(read, shaftRunInputs(changed));
        if (resultsDiffer) {
            EXPECT_TRUE(input) << name << " changes the results but is no run input";
        }
        inputs += input;
    };
    eachFieldChanged(&Layout::inputs, check);
    eachFieldChanged(&Layout::powerUnit, check);
    eachFieldChanged(&Layout::axle, check);
    eachFieldChanged(&Layout::forkFlanges, check);
    eachFieldChanged(&Layout::results, check);
    // The total pins how many of the swept fields are inputs, so adding or dropping one is noticed
    // here.
    EXPECT_EQ(inputs, 21);

    // An undefined value typed twice is the same input.
    Layout undefined = fixtures::offsetLayout();
    // NaN never compares equal under ==, yet the same snapshot with NaN in it must compare as the
    // same inputs.
    undefined.inputs.NE_X = std::nan("");
    EXPECT_TRUE(sameRunInputs(shaftRunInputs(undefined), shaftRunInputs(undefined)));
}
