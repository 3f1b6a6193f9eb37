// Scene objects: rotation senses, relative setting of stored angles, single precision,
// model loading and parent frames.
#include "layout/scene.h"
#include "layout_examples.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace cardan;

namespace {

// Checks each component separately against one tolerance, 1e-6 unless one is given.
void expectNear(const Vec3& actual, const Vec3& expected, double tol = 1e-6) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// One setter, given as a member-function pointer, with its angle and the expected local X, up and
// direction after applying it once from rest.
struct AngleCase {
    const char* what;
    void (SceneObject::*set)(double);
    double degrees;
    Vec3 localX, up, direction;
};

class RotationSense : public ::testing::TestWithParam<AngleCase> {};

// Rest has direction (0, 0, 1) and up (0, 1, 0), as the reset test shows, so each case shows which
// way one positive or negative angle turns those axes.
TEST_P(RotationSense, TurnsTheOwnAxesAsTheLayoutAssumes) {
    const AngleCase& c = GetParam();
    SceneObject object(ObjectId::GMP, "GMP", ObjectKind::Mesh, ObjectId::Scena);
    (object.*c.set)(c.degrees);
    expectNear(object.localX(), c.localX);
    expectNear(object.up(), c.up);
    expectNear(object.direction(), c.direction);
}

INSTANTIATE_TEST_SUITE_P(
    AtRest, RotationSense,
    ::testing::Values(
        // A positive roll lifts the +X end toward +Y (a unit that climbs toward +X).
        AngleCase{"roll", &SceneObject::setRollAngle, 90, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        // A positive turn swings the +X end toward -Z.
        AngleCase{"turn", &SceneObject::setTurnAngle, 90, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
        // A pitch of -90 from rest is the top view: up toward the viewer, direction down.
        AngleCase{"pitch", &SceneObject::setPitchAngle, -90, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}}),
    [](const auto& info) { return std::string(info.param.what); });

// Setting the stored value again is a zero difference, so the axes must come back bit-for-bit
// equal.
TEST(SceneObjectAngles, SettingTheStoredValueAgainChangesNothing) {
    SceneObject object(ObjectId::KardKPP, "KardKPP", ObjectKind::Mesh, ObjectId::Scena);
    object.setRollAngle(10.3);
    object.setTurnAngle(-4.2);
    const Vec3 up = object.up(), direction = object.direction();
    object.setRollAngle(10.3);
    object.setTurnAngle(-4.2);
    EXPECT_EQ(object.up(), up);
    EXPECT_EQ(object.direction(), direction);
}

// Angles apply relatively: a new roll turns by the difference from the stored roll about the
// current direction, and the stored turn is left as it was.
TEST(SceneObjectAngles, ALaterSettingTurnsFromTheCurrentOrientationByTheDifference) {
    SceneObject object(ObjectId::KardKPP, "KardKPP", ObjectKind::Mesh, ObjectId::Scena);
    object.setRollAngle(10);
    object.setTurnAngle(20);
    const Vec3 direction = object.direction(), up = object.up();

    object.setRollAngle(30); // 20 more degrees about the current direction, not the world Z
    expectNear(object.direction(), direction);
    // The expected up is the earlier up turned by the 20° difference about the unchanged
    // direction.
    expectNear(object.up(), up.rotatedAbout(direction.normalized(), 20 * M_PI / 180), 1e-6);
    EXPECT_FLOAT_EQ(object.rollAngle(), 30.0f);
    EXPECT_FLOAT_EQ(object.turnAngle(), 20.0f);
}

// Values are wrapped into [−180, 180] with both ends kept as given: 190 → −170, −190 → 170, 540 →
// 180, 180 stays 180 and −180 stays −180. They are compared as floats, so 10.3 becomes 10.3f.
TEST(SceneObjectAngles, StoredAnglesAreSinglesNormalisedToPlusMinus180) {
    const struct {
        double set;
        float stored;
    } cases[] = {{190, -170}, {180, 180}, {-180, -180}, {540, 180}, {-190, 170}, {10.3, 10.3f}};
    for (const auto& c : cases) {
        SceneObject object(ObjectId::Induk, "Induk", ObjectKind::Mesh, ObjectId::Scena);
        object.setPitchAngle(c.set);
        EXPECT_EQ(object.pitchAngle(), c.stored) << "pitch set to " << c.set;
    }
}

// Reset restores the rest axes and zeroes the stored angles, but it leaves the position and the
// scale alone.
TEST(SceneObjectAngles, ResetKeepsPositionAndScale) {
    SceneObject object(ObjectId::Scena, "Scena", ObjectKind::Group, std::nullopt);
    object.setPosition(0, 52.8);
    object.setScale(1, 2);
    object.setPitchAngle(-30);
    object.setTurnAngle(-30);
    object.resetRotations();
    EXPECT_EQ(object.direction(), Vec3(0, 0, 1));
    EXPECT_EQ(object.up(), Vec3(0, 1, 0));
    EXPECT_EQ(object.pitchAngle(), 0);
    EXPECT_EQ(object.turnAngle(), 0);
    EXPECT_EQ(object.position(0), 52.8f);
    EXPECT_EQ(object.scale(1), 2.0f);
}

// 1234.56 becomes the nearest float, 1234.56005859375, and the scale is likewise narrowed to
// float.
TEST(SceneObjectTransform, PositionsAndScalesHoldSinglePrecision) {
    SceneObject object(ObjectId::SharV_F_KPP, "SharV_F_KPP", ObjectKind::Sphere, ObjectId::Scena);
    object.setPosition(0, 1234.56);
    EXPECT_EQ(double(object.position(0)), 1234.56005859375);
    object.setScale(0, 1118.033988749895 / 600);
    EXPECT_EQ(object.scale(0), static_cast<float>(1118.033988749895 / 600));
}

// A successful load replaces only the model path and leaves position, orientation and scale as
// they were. A refused load returns a failed outcome that names the file and keeps the previous
// path.
TEST(SceneModels, LoadingReplacesTheModelAndKeepsTheTransform) {
    Scene scene;
    fixtures::RecordingLoader loader;
    scene.setMeshLoader(&loader);
    SceneObject& fork = scene[ObjectId::Vil_flan_KPP];
    fork.setPosition(0, 900);
    fork.setRollAngle(3);
    fork.setScale(0, 2);
    const Vec3 up = fork.up();

    EXPECT_TRUE(scene.loadMesh(ObjectId::Vil_flan_KPP, "a/Flan-VilkaT150(Kpp).STL").isDone());
    EXPECT_EQ(fork.modelPath(), "a/Flan-VilkaT150(Kpp).STL");
    EXPECT_EQ(fork.position(0), 900.0f);
    EXPECT_EQ(fork.up(), up);
    EXPECT_EQ(fork.scale(0), 2.0f);

    loader.refusedFileNames = {"broken.stl"};
    const Outcome error = scene.loadMesh(ObjectId::Vil_flan_KPP, "a/broken.stl");
    ASSERT_TRUE(error.isFailed());
    EXPECT_NE(error.message.find("broken.stl"), std::string::npos);
    EXPECT_EQ(fork.modelPath(), "a/Flan-VilkaT150(Kpp).STL") << "a failed load keeps the model";
}

// find returns the same object as the indexer, or nullptr for an unknown name. Scena is the only
// object without a parent, three objects hang under Bango_Flanec, and every other object sits
// under Scena with an empty model path.
TEST(SceneStructure, EveryObjectHasItsNameAndParent) {
    Scene scene;
    EXPECT_EQ(scene.find("StupRignMosta"), &scene[ObjectId::StupRignMosta]);
    EXPECT_EQ(scene.find("Nothing"), nullptr);
    EXPECT_FALSE(scene[ObjectId::Scena].parent());
    for (ObjectId child :
         {ObjectId::BangoMosta, ObjectId::Flanec_150_mosta, ObjectId::Flanec_180_mosta})
        EXPECT_EQ(scene[child].parent(), ObjectId::Bango_Flanec);
    for (const SceneObject& object : scene.objects()) {
        if (object.id() == ObjectId::Scena || object.parent() == ObjectId::Bango_Flanec)
            continue;
        EXPECT_EQ(object.parent(), ObjectId::Scena) << object.name();
        EXPECT_TRUE(object.modelPath().empty()) << object.name() << " starts empty";
    }
    // These are the starting values of the scene: a marker sphere radius of 30, and the Z axis
    // arrow at z 780 with a length of 1500.
    EXPECT_EQ(scene[ObjectId::SharV_F_KPP].sphereRadius, 30);
    EXPECT_EQ(scene[ObjectId::OS_Z].position(2), 780.0f);
    EXPECT_EQ(scene[ObjectId::OS_Z].arrowLength, 1500);
}

// The child's frame is composed through its group. The group is rolled 10° and moved to y 100, and
// the child sits at x 200 inside it. So it lands at (200·cos 10°, 100 + 200·sin 10°, 0) ≈ (196.96,
// 134.73, 0), checked within 1e-4 to allow for float storage.
TEST(SceneStructure, ChildFramesComposeThroughTheirGroup) {
    Scene scene;
    SceneObject& group = scene[ObjectId::Bango_Flanec];
    group.setPosition(1, 100);
    group.setRollAngle(10);
    scene[ObjectId::Flanec_150_mosta].setPosition(0, 200);
    const Vec3 at = scene.worldFrame(ObjectId::Flanec_150_mosta).origin;
    const double a = 10 * M_PI / 180;
    expectNear(at, {200 * std::cos(a), 100 + 200 * std::sin(a), 0}, 1e-4);
}

} // namespace
