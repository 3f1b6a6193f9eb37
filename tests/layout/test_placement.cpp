// Power unit and axle placement: model positions, the copies into the main window, the
// attachment check, and what a failing axle model leaves behind.
#include "layout/placement.h"
#include "layout/program_directory.h"
#include "layout_examples.h"

#include <gtest/gtest.h>

using namespace cardan;
using fixtures::RecordingLoader;

namespace {

// One row of the parametrised placement: roll v, turn g, adapter length sae, and the expected
// position of GMP worked out in double. The scene holds singles, so each expected coordinate is
// converted to float before it is compared.
struct PowerUnitCase {
    const char* what;
    double v, g, sae;
    double gmpX, gmpY, gmpZ; // before rounding to single
};

class PowerUnitPlacement : public ::testing::TestWithParam<PowerUnitCase> {};

// The attachment point (3000, 400, 20) stays where it is and GMP moves back along its own axis by
// the adapter length. For "Level", sae = 20 and both angles are 0, so X = 3000 − 20 = 2980 while Y
// and Z keep their values.
TEST_P(PowerUnitPlacement, MovesTheUnitBackAlongItsAxisByTheAdapter) {
    const PowerUnitCase& c = GetParam();
    Layout layout;
    layout.powerUnit.NE_X = 3000;
    layout.powerUnit.NE_Y = 400;
    layout.powerUnit.NE_Z = 20;
    layout.powerUnit.NE_al_v = c.v;
    layout.powerUnit.NE_al_g = c.g;
    layout.powerUnit.NE_SAE = c.sae;
    layout.powerUnit.NE_LL = 650;
    layout.powerUnit.ComboBox_KPP = "ZF 6S-1010";
    Scene scene;
    // A single call both places the scene objects and fills layout.inputs, and the checks below
    // cover both results.
    placePowerUnit(layout, scene);

    const SceneObject& gmp = scene[ObjectId::GMP];
    // EXPECT_FLOAT_EQ allows a few float ulps, because the expected shifts come from rounded sines
    // and cosines.
    EXPECT_FLOAT_EQ(gmp.position(0), float(c.gmpX));
    EXPECT_FLOAT_EQ(gmp.position(1), float(c.gmpY));
    EXPECT_FLOAT_EQ(gmp.position(2), float(c.gmpZ));
    // The adapter and the other unit stay at the attachment point whatever the angles are; only
    // GMP is shifted.
    for (ObjectId standsAtAttachment : {ObjectId::PerehSAE, ObjectId::Induk}) {
        const SceneObject& o = scene[standsAtAttachment];
        EXPECT_EQ(o.positionVec(), Vec3(3000, 400, 20)) << o.name();
    }
    // All three objects carry the same roll and turn, and each is read back as the float the scene
    // stores.
    for (ObjectId id : {ObjectId::PerehSAE, ObjectId::GMP, ObjectId::Induk}) {
        EXPECT_EQ(scene[id].rollAngle(), float(c.v));
        EXPECT_EQ(scene[id].turnAngle(), float(c.g));
    }

    // The main window gets GMP's position as the scene holds it, the rest as doubles.
    EXPECT_EQ(layout.inputs.NE_X, double(gmp.position(0)));
    // These are exact comparisons against the stored float widened to double, so the main window
    // receives GMP's position with its single-precision rounding.
    EXPECT_EQ(layout.inputs.NE_Y, double(gmp.position(1)));
    EXPECT_EQ(layout.inputs.NE_Z, double(gmp.position(2)));
    EXPECT_EQ(layout.inputs.NE_al_v, c.v);
    EXPECT_EQ(layout.inputs.NE_al_g, c.g);
    // NE_LL is copied as NE_L_KPP and the adapter length as NE_L_perehSAE, unchanged.
    EXPECT_EQ(layout.inputs.NE_L_KPP, 650);
    EXPECT_EQ(layout.inputs.NE_L_perehSAE, c.sae);
    EXPECT_EQ(layout.inputs.Edit_KPP, "ZF 6S-1010");
}

// For "Tilted", v = 10° and sae = 100. X is 3000 − 100·cos 10° = 3000 − 98.480775 and Y is 400 −
// 100·sin 10° = 400 − 17.364818. Each case is named by its `what` text.
INSTANTIATE_TEST_SUITE_P(
    Cases, PowerUnitPlacement,
    ::testing::Values(PowerUnitCase{"Level", 0, 0, 20, 2980, 400, 20},
                      PowerUnitCase{"Tilted", 10, 0, 100, 3000 - 98.480775, 400 - 17.364818, 20},
                      // The Z shift has no cos v factor, and none is needed when v = 0.
                      PowerUnitCase{"Turned", 0, 10, 100, 3000 - 98.480775, 400, 20 + 17.364818},
                      // Both angles: X carries cos v cos g, Z only sin g.
                      PowerUnitCase{"TiltedAndTurned", 10, 10, 100,
                                    3000 - 100 * 0.984807753 * 0.984807753, 400 - 17.364818,
                                    20 + 17.364818},
                      PowerUnitCase{"NoAdapter", 3, 2, 0, 3000, 400, 20}),
    [](const auto& info) { return std::string(info.param.what); });

// The default PowerUnitValues X is refused as "not inserted", and the result is Stopped with its
// message, not a failure. Y and Z are set, so only X decides the outcome.
TEST(PowerUnitAttachment, XExactlyZeroMeansNotInserted) {
    PowerUnitValues kpp;
    kpp.NE_Y = 400;
    kpp.NE_Z = 20;
    const Outcome refused = checkPowerUnitAttachment(kpp);
    EXPECT_EQ(refused.kind, Outcome::Kind::Stopped);
    EXPECT_EQ(refused.message, "Вы не вставили координаты КПП.");
    // −0.0 compares equal to 0, so it is refused too.
    kpp.NE_X = -0.0;
    EXPECT_FALSE(checkPowerUnitAttachment(kpp).isDone());
    // Any nonzero X counts as inserted, however small it is.
    kpp.NE_X = 1e-9;
    EXPECT_TRUE(checkPowerUnitAttachment(kpp).isDone());
}

// A second apply with other angles leaves the unit as a first apply of those angles
// would in a fresh scene; the stored angles are the ones set.
TEST(PowerUnitPlacement, ARepeatedApplyOrientsAsAFirstApply) {
    struct Angles {
        double v, g;
    };
    // The pairs cover a change of one angle, of both angles, no change at all, a sign flip, and a
    // return to rest from large angles.
    const std::pair<Angles, Angles> cases[] = {
        {{5, 0}, {3, 0}},    {{0, 10}, {0, -4}},  {{10, 10}, {10, 10}},
        {{10, 20}, {3, -7}}, {{-6, 15}, {8, 15}}, {{30, 40}, {0, 0}},
    };
    // Each case applies the first angles and then the second on one scene, and applies the second
    // alone on a fresh scene. Orientations are compared as vectors within 1e-6, because turning by
    // differences in float can differ in the last bits.
    for (const auto& [first, second] : cases) {
        Layout layout;
        layout.powerUnit.NE_X = 3000;
        layout.powerUnit.NE_al_v = first.v;
        layout.powerUnit.NE_al_g = first.g;
        Scene scene;
        placePowerUnit(layout, scene);
        layout.powerUnit.NE_al_v = second.v;
        layout.powerUnit.NE_al_g = second.g;
        placePowerUnit(layout, scene);
        Scene fresh;
        placePowerUnit(layout, fresh);
        for (ObjectId id : {ObjectId::GMP, ObjectId::PerehSAE, ObjectId::Induk}) {
            SCOPED_TRACE(std::string(scene[id].name()) + " " + std::to_string(first.v) + "/" +
                         std::to_string(first.g) + " then " + std::to_string(second.v) + "/" +
                         std::to_string(second.g));
            EXPECT_NEAR((scene[id].up() - fresh[id].up()).length(), 0, 1e-6);
            EXPECT_NEAR((scene[id].direction() - fresh[id].direction()).length(), 0, 1e-6);
            EXPECT_EQ(scene[id].rollAngle(), float(second.v));
            EXPECT_EQ(scene[id].turnAngle(), float(second.g));
        }
        // GMP's X must match the fresh placement exactly, not merely within a tolerance.
        EXPECT_EQ(scene[ObjectId::GMP].positionVec().x, fresh[ObjectId::GMP].positionVec().x);
    }
}

// A roll of 5° followed by 3° has to end where a single roll of 3° does, and the stored roll is
// exactly 3.0f.
TEST(PowerUnitPlacement, ARepeatedApplyTurnsByTheDifferenceOnly) {
    Layout layout;
    layout.powerUnit.NE_X = 3000;
    layout.powerUnit.NE_al_v = 5;
    Scene scene;
    placePowerUnit(layout, scene);
    layout.powerUnit.NE_al_v = 3;
    placePowerUnit(layout, scene);
    Scene fresh;
    placePowerUnit(layout, fresh);
    EXPECT_NEAR((scene[ObjectId::GMP].up() - fresh[ObjectId::GMP].up()).length(), 0, 1e-6);
    EXPECT_EQ(scene[ObjectId::GMP].rollAngle(), 3.0f);
}

// The flange offsets are X 200, Y 100 and Z 0. RadioGroup_Flanec chooses the 150 flange (0) or the
// 180 flange (1). A designation picked from the list (selected = true) is what causes models to be
// loaded.
Layout axleLayout(int flangeType) {
    Layout layout;
    layout.axle.NE_Lx_reduk = 200;
    layout.axle.NE_Ly_reduk = 100;
    layout.axle.NE_Lz_reduk = 0;
    layout.axle.RadioGroup_Flanec = flangeType;
    layout.axle.ComboBox_most = "МАЗ-5336";
    layout.axle.ComboBox_most_selected = true;
    return layout;
}

// With flange type 0 the axle, both hubs, the housing and the 150 flange are loaded. The
// Bango_Flanec group takes the Y offset, the flange takes the X offset inside that group, and Most
// stays at the origin.
TEST(AxlePlacement, PlacesTheFlangeInItsGroupAndCopiesToTheMainWindow) {
    Layout layout = axleLayout(0);
    Scene scene;
    RecordingLoader loader;
    scene.setMeshLoader(&loader);
    EXPECT_TRUE(applyAxle(layout, scene, "/opt/cardan").isDone());

    for (auto [id, file] : {std::pair{ObjectId::Most, "Most.stl"},
                            {ObjectId::StupLeftMosta, "StupLeftMosta.stl"},
                            {ObjectId::StupRignMosta, "StupRightMosta.stl"},
                            {ObjectId::BangoMosta, "bangomosta.wrl"},
                            {ObjectId::Flanec_150_mosta, "FlanecMosta150.stl"}})
        EXPECT_TRUE(loader.loaded(id, file)) << file;
    // Exactly five loads are expected, so the 180 flange must not be loaded here.
    EXPECT_EQ(loader.loads.size(), 5u);
    EXPECT_EQ(scene[ObjectId::Bango_Flanec].positionVec(), Vec3(0, 100, 0));
    EXPECT_EQ(scene[ObjectId::Bango_Flanec].rollAngle(), 0);
    EXPECT_EQ(scene[ObjectId::Flanec_150_mosta].position(0), 200);
    EXPECT_EQ(scene[ObjectId::Most].positionVec(), Vec3(0, 0, 0));
    EXPECT_EQ(layout.inputs.NE_X_most, 200);
    EXPECT_EQ(layout.inputs.NE_Y_most, 100);
    EXPECT_EQ(layout.inputs.NE_Z_most, 0);
    EXPECT_EQ(layout.inputs.Edit_Most, "МАЗ-5336");
    // applyAxle writes the travel values 65 and 85 into the inputs, although this layout sets no
    // travel.
    EXPECT_EQ(layout.inputs.NE__proboy, 65) << "the axle window's default travels";
    EXPECT_EQ(layout.inputs.NE__otboy, 85);
}

// A second apply with type 1 and a new X places only the 180 flange at 230. The 150 flange keeps
// its earlier X of 200 and its model file.
TEST(AxlePlacement, SwitchingTheFlangeTypeKeepsTheOtherFlangeAsItWas) {
    Layout layout = axleLayout(0);
    Scene scene;
    RecordingLoader loader;
    scene.setMeshLoader(&loader);
    (void)applyAxle(layout, scene, "/opt/cardan");
    layout.axle.RadioGroup_Flanec = 1;
    layout.axle.NE_Lx_reduk = 230;
    (void)applyAxle(layout, scene, "/opt/cardan");
    EXPECT_EQ(scene[ObjectId::Flanec_180_mosta].position(0), 230);
    EXPECT_EQ(scene[ObjectId::Flanec_150_mosta].position(0), 200);
    EXPECT_EQ(scene[ObjectId::Flanec_150_mosta].modelPath().filename(), "FlanecMosta150.stl");
    EXPECT_EQ(scene[ObjectId::Flanec_180_mosta].modelPath().filename(), "FlanecMosta180.stl");
}

// A typed designation (not selected from the list) loads nothing and leaves the group at Y 0. The
// text and the offsets are still copied into the main window.
TEST(AxlePlacement, ATypedDesignationCopiesTheTextAndTouchesNoModel) {
    Layout layout = axleLayout(0);
    layout.axle.ComboBox_most = "Мост из головы";
    layout.axle.ComboBox_most_selected = false;
    Scene scene;
    RecordingLoader loader;
    scene.setMeshLoader(&loader);
    EXPECT_TRUE(applyAxle(layout, scene, "/opt/cardan").isDone());
    EXPECT_TRUE(loader.loads.empty());
    EXPECT_EQ(scene[ObjectId::Bango_Flanec].position(1), 0);
    EXPECT_EQ(layout.inputs.Edit_Most, "Мост из головы");
    EXPECT_EQ(layout.inputs.NE_Y_most, 100);
}

// The housing model is refused. The loads stop there with the message: the right hub, which comes
// before it, is loaded and the flange after it is not. The group placement is skipped, so its roll
// stays 0 despite NE_al_v_reduk = 3, yet the inputs still receive that 3.
TEST(AxlePlacement, AFailingModelEndsTheSceneStepButTheCopiesAreMade) {
    Layout layout = axleLayout(0);
    layout.axle.NE_al_v_reduk = 3;
    Scene scene;
    RecordingLoader loader;
    loader.refusedFileNames = {"bangomosta.wrl"};
    scene.setMeshLoader(&loader);
    EXPECT_EQ(applyAxle(layout, scene, "/opt/cardan").message, std::string("Не смог загрузить."));
    EXPECT_TRUE(loader.loaded(ObjectId::StupRignMosta, "StupRightMosta.stl"));
    EXPECT_FALSE(loader.loaded(ObjectId::Flanec_150_mosta, "FlanecMosta150.stl"));
    EXPECT_EQ(scene[ObjectId::Bango_Flanec].rollAngle(), 0) << "placement skipped";
    EXPECT_EQ(layout.inputs.NE_al_v_most, 3);
}

} // namespace
