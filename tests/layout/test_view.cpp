// View arithmetic: the preset views, mouse rotation and panning of the scene root, wheel
// zoom, the fixed angle per pixel, and the animation step.
#include "layout/animation.h"
#include "layout/view.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace cardan;

namespace {

// Checks the object's axes in the order localX, up, direction against the expected ones, one
// component at a time, naming the axis index 0, 1 or 2 on a failure; a tolerance of 0 demands
// exact equality, which the preset checks use for the plain unit axes.
void expectAxes(const SceneObject& o, const Vec3& x, const Vec3& y, const Vec3& z,
                double tol = 1e-4) {
    const Vec3 actual[] = {o.localX(), o.up(), o.direction()};
    const Vec3 expected[] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, tol) << "axis " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, tol) << "axis " << i;
        EXPECT_NEAR(actual[i].z, expected[i].z, tol) << "axis " << i;
    }
}

// The root's axes after show3DView, rounded to four decimals, so they match only within
// expectAxes's default tolerance of 1e-4.
const Vec3 k3dX{0.8660, -0.2500, 0.4330}, k3dY{0, 0.8660, 0.5000}, k3dZ{-0.5000, -0.4330, 0.7500};

TEST(PresetViews, SideViewIsTheVehicleFromTheLeft) {
    Scene scene;
    SceneObject& scena = scene[ObjectId::Scena];
    // show3DView runs first, so the side view is shown to reset a turned root to the identity axes
    // rather than merely leave the default ones.
    show3DView(scena);
    showSideView(scena);
    expectAxes(scena, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0);
}

TEST(PresetViews, TopViewLooksDownOnTheLayout) {
    Scene scene;
    SceneObject& scena = scene[ObjectId::Scena];
    showTopView(scena);
    expectAxes(scena, {1, 0, 0}, {0, 0, 1}, {0, -1, 0});
    EXPECT_EQ(scena.pitchAngle(), -90);
}

TEST(PresetViews, ThreeDViewIsTheSameFromEveryPresetAndStableWhenRepeated) {
    // Each preset runs before show3DView, so the 3D axes must not depend on the view that came
    // before; the second call must leave up and direction bit for bit unchanged.
    for (void (*before)(SceneObject&) : {showSideView, showTopView, show3DView}) {
        Scene scene;
        SceneObject& scena = scene[ObjectId::Scena];
        before(scena);
        show3DView(scena);
        expectAxes(scena, k3dX, k3dY, k3dZ);
        const Vec3 up = scena.up(), direction = scena.direction();
        show3DView(scena);
        EXPECT_EQ(scena.up(), up);
        EXPECT_EQ(scena.direction(), direction);
    }
}

TEST(PresetViews, ViewsKeepAPanAndRotationPivotsAboutTheMovedOrigin) {
    Scene scene;
    SceneObject& scena = scene[ObjectId::Scena];
    Camera camera;
    PointerTracker tracker{100, 100};
    onPointerMove(tracker, camera, scena, 110, 100, kMiddleButton); // 10 px right
    // Pan per pixel is the camera distance times 0.00132: at the default 4000 that is 5.28, so 10
    // px moves the root 52.8.
    const double step = 4000 * 0.00132;
    EXPECT_NEAR(scena.position(0), 10 * step, 1e-3);
    EXPECT_EQ(scena.position(1), 0);
    // The pointer moving up, y from 100 to 90, raises position(1), so the screen's downward y is
    // turned round for the pan.
    onPointerMove(tracker, camera, scena, 110, 90, kMiddleButton); // 10 px up
    EXPECT_NEAR(scena.position(1), 10 * step, 1e-3);

    show3DView(scena);
    showSideView(scena);
    EXPECT_NEAR(scena.position(0), 10 * step, 1e-3);
    // The tracker still holds 110, 90 from the pan, so this is a 10 px left-button move to the
    // right.
    onPointerMove(tracker, camera, scena, 120, 90, kLeftButton);
    EXPECT_NEAR(scena.position(0), 10 * step, 1e-3) << "rotation keeps the root's position";
}

TEST(MouseRotation, OneDegreePerPixelSwingingTheNearSideWithThePointer) {
    Scene scene;
    SceneObject& scena = scene[ObjectId::Scena];
    Camera camera;
    PointerTracker tracker{200, 200};
    onPointerMove(tracker, camera, scena, 230, 200, kLeftButton); // 30 px right
    // One degree per pixel: 30 px turns the root 30° about Y, and its X axis picks up a negative
    // z.
    const double a = 30 * M_PI / 180;
    expectAxes(scena, {std::cos(a), 0, -std::sin(a)}, {0, 1, 0}, {std::sin(a), 0, std::cos(a)});
    EXPECT_EQ(scena.turnAngle(), 0) << "mouse rotation leaves the stored angles";

    showSideView(scena);
    // With both buttons held, the 30 px downward move turns the root about X and pans nothing.
    onPointerMove(tracker, camera, scena, 230, 230, kLeftButton | kMiddleButton); // 30 px down
    expectAxes(scena, {1, 0, 0}, {0, std::cos(a), std::sin(a)}, {0, -std::sin(a), std::cos(a)});
    EXPECT_EQ(scena.positionVec(), Vec3(0, 0, 0)) << "the left button wins over the middle";
}

TEST(MouseRotation, MovesWithoutAButtonOnlyFollowThePointer) {
    Scene scene;
    SceneObject& scena = scene[ObjectId::Scena];
    Camera camera;
    PointerTracker tracker;
    // A default tracker starts from 0, 0; neither the move without a button nor the right-button
    // move turns or pans, but both store the pointer as the new previous point.
    onPointerMove(tracker, camera, scena, 500, 300, kNoButton);
    onPointerMove(tracker, camera, scena, 400, 250, kRightButton);
    EXPECT_EQ(tracker.previousX, 400);
    EXPECT_EQ(tracker.previousY, 250);
    expectAxes(scena, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0);
    EXPECT_EQ(scena.positionVec(), Vec3(0, 0, 0));
}

TEST(WheelZoom, FiveNotchesOutAndBack) {
    Camera camera;
    for (int i = 0; i < 5; ++i)
        zoomByWheel(camera, 120);
    // Each +120 notch multiplies the distance by 1.1: 4000 · 1.1^5 ≈ 6442.04. Each −120 notch
    // divides it, back to 4000 within a millionth.
    EXPECT_NEAR(camera.distanceToTarget(), 4000 * std::pow(1.1, 5), 0.01);
    EXPECT_NEAR(camera.distanceToTarget(), 6442, 0.1);
    for (int i = 0; i < 5; ++i)
        zoomByWheel(camera, -120);
    EXPECT_NEAR(camera.distanceToTarget(), 4000, 4000 * 1e-6);
    EXPECT_EQ(camera.position[0], 0);
    EXPECT_EQ(camera.position[1], 0);
}

TEST(WheelZoom, PanningSpeedGrowsWithTheCameraDistance) {
    Scene scene;
    Camera camera;
    // Two notches at once: 4000 · 1.21 = 4840, so a 1 px pan moves the root by about −6.389.
    zoomByWheel(camera, 240);
    PointerTracker tracker;
    onPointerMove(tracker, camera, scene[ObjectId::Scena], -1, 0, kMiddleButton); // 1 px left
    EXPECT_NEAR(scene[ObjectId::Scena].position(0), -camera.distanceToTarget() * 0.00132, 1e-4);
}

TEST(Projection, FixedAnglePerPixelWhateverTheViewSize) {
    EXPECT_NEAR(tangentPerPixel(), 0.0013229, 1e-7);
    for (int height : {300, 853, 1200}) {
        const Projection p = projectionFor(1318, height);
        const double halfAngle = p.verticalViewAngleDeg / 2 * M_PI / 180;
        // The view angle follows the height, so that the tangent of half the angle over half the
        // height in pixels stays at tangentPerPixel for each size.
        EXPECT_NEAR(std::tan(halfAngle) / (height / 2.0), tangentPerPixel(), 1e-12);
    }
    const Projection p = projectionFor(1000, 800);
    EXPECT_NEAR(p.nearPlane, 0.7559, 1e-4); // the larger side, 1000 px, decides
    EXPECT_NEAR(p.farPlane - p.nearPlane, 100000, 1e-9);
}

TEST(Animation, A360StepTurnComesBackToTheStart) {
    Scene scene;
    scene[ObjectId::KardKPP].setRollAngle(10.3);
    scene[ObjectId::KardMost].setTurnAngle(-4.2);
    scene[ObjectId::KardMost].setRollAngle(10.3 - 90);
    Scene start = scene;
    // 360 one-degree steps must bring every object back, with the stored angles as well as the
    // axes.
    for (int i = 0; i < 360; ++i)
        animationStep(scene);
    for (const SceneObject& o : scene.objects()) {
        const SceneObject& s = start[o.id()];
        EXPECT_NEAR((o.up() - s.up()).length(), 0, 1e-4) << o.name();
        EXPECT_NEAR((o.direction() - s.direction()).length(), 0, 1e-4) << o.name();
        EXPECT_NEAR(o.pitchAngle(), s.pitchAngle(), 1e-4) << o.name();
        EXPECT_NEAR(o.turnAngle(), s.turnAngle(), 1e-4) << o.name();
    }
}

TEST(Animation, CrossingHalfATurnStoresMinus179AndTurnsOneDegree) {
    Scene scene;
    SceneObject& fork = scene[ObjectId::Vil_flan_KPP];
    // 180 plus one step gives 181, stored as −179; the up vector still turns by exactly 1°. The
    // dot product is clamped so rounding past ±1 cannot make acos return NaN.
    fork.setPitchAngle(180);
    const Vec3 up = fork.up();
    animationStep(scene);
    EXPECT_EQ(fork.pitchAngle(), -179);
    EXPECT_NEAR(std::acos(std::clamp(fork.up().dot(up), -1.0, 1.0)) * 180 / M_PI, 1, 1e-4);
}

TEST(Animation, EachPartTurnsClockwiseAboutTheAxisItIsBuiltAlong) {
    Scene scene;
    // After one step KardMost's turn angle is −1 and the other six parts have pitch +1.
    animationStep(scene);
    // KardMost about its own Y: direction swings, up stays.
    const SceneObject& half = scene[ObjectId::KardMost];
    EXPECT_EQ(half.up(), Vec3(0, 1, 0));
    const double a = M_PI / 180;
    EXPECT_NEAR(half.direction().x, -std::sin(a), 1e-7);
    EXPECT_EQ(half.turnAngle(), -1);
    // The others about their own X: X stays, up turns toward -Z (clockwise seen from +X).
    for (ObjectId id : {ObjectId::KardKPP, ObjectId::Vil_flan_most, ObjectId::Vil_flan_KPP,
                        ObjectId::Flanec_180_mosta, ObjectId::Flanec_150_mosta, ObjectId::Induk}) {
        const SceneObject& o = scene[id];
        EXPECT_NEAR((o.localX() - Vec3(1, 0, 0)).length(), 0, 1e-7) << o.name();
        EXPECT_NEAR(o.up().z, -std::sin(a), 1e-7) << o.name();
        EXPECT_EQ(o.pitchAngle(), 1) << o.name();
    }
    // These four objects keep their starting up vector through a step.
    for (ObjectId still :
         {ObjectId::GMP, ObjectId::PerehSAE, ObjectId::Most, ObjectId::SharV_F_KPP})
        EXPECT_EQ(scene[still].up(), Vec3(0, 1, 0));
}

} // namespace
