// View arithmetic of the main 3D view: the projection with its fixed angle per pixel, the
// preset views, rotation and panning of the scene root, and the wheel zoom of the camera.
#include "view.h"

#include "units.h"

#include <algorithm>
#include <cmath>

namespace cardan {

// With the focal length 100 and 96 dpi this is 1270 / 960000, about 0.001323 per pixel.
double tangentPerPixel() {
    return 1270.0 / (Camera::kFocalLength * Camera::kFocalLength * Camera::kRenderDpi);
}

Projection projectionFor(int widthPx, int heightPx) {
    Projection p;
    // A zero or negative height counts as one pixel. For a 600-pixel height: half 300, tangent 300
    // × 0.001323 ≈ 0.397, half-angle ≈ 21.65°, view angle ≈ 43.3°.
    const double half = std::max(heightPx, 1) / 2.0;
    p.verticalViewAngleDeg = 2 * toDegrees(std::atan(half * tangentPerPixel()));
    const int larger = std::max({widthPx, heightPx, 1});
    // The near plane comes closer as the larger side grows: an 800 × 600 view gives 100 × 2 × 96 /
    // (25.4 × 800) ≈ 0.945.
    p.nearPlane = Camera::kFocalLength * 2 * Camera::kRenderDpi / (25.4 * larger);
    p.farPlane = p.nearPlane + Camera::kDepthOfView;
    return p;
}

void showSideView(SceneObject& scena) {
    scena.resetRotations();
}

void showTopView(SceneObject& scena) {
    scena.resetRotations();
    scena.setTurnAngle(0);
    scena.setPitchAngle(-90);
    scena.setRollAngle(0);
}

void centreOnShaft(Scene& scene) {
    const Vec3 kpp = scene.worldFrame(ObjectId::SharV_F_KPP).origin;
    const Vec3 most = scene.worldFrame(ObjectId::SharV_F_Most).origin;
    SceneObject& root = scene[ObjectId::Scena];
    // Moving the root by a vector moves every world point by that vector, so the midpoint of the
    // two joints lands on the origin, which is the camera's target.
    root.setPosition(root.positionVec() - (kpp + most) * 0.5);
}

void show3DView(SceneObject& scena) {
    scena.setPitchAngle(-30);
    scena.setTurnAngle(-30);
}

namespace {

// The camera's right and up axes in world terms.
void cameraAxes(const Camera& camera, Vec3& right, Vec3& up) {
    // With the default camera on +Z: toTarget is (0,0,−1), right is (1,0,0) and up is (0,1,0).
    const Vec3 toTarget = (-camera.positionVec()).normalized();
    const Vec3 cameraUp{0, 1, 0};
    right = toTarget.cross(cameraUp).normalized();
    up = right.cross(toTarget).normalized();
}

void rotateScene(const Camera& camera, SceneObject& scena, int dx, int dy) {
    Vec3 right, up;
    cameraAxes(camera, right, up); // both taken before this event's turns
    // dx is the previous x minus the new one. A pointer moved 5 px to the right gives dx = −5 and
    // a 5° turn about the up axis.
    scena.rotateAboutParentAxis(up, -dx);
    scena.rotateAboutParentAxis(right, -dy);
}

void panScene(const Camera& camera, SceneObject& scena, int dx, int dy) {
    const Vec3 n = camera.positionVec().normalized();
    const Vec3 worldUp{0, 1, 0};
    // World up loses its component along the line of sight, so up and right both lie in the plane
    // facing the camera.
    const Vec3 up = (worldUp - n * worldUp.dot(n)).normalized();
    const Vec3 right = up.cross(n).normalized();
    // The step grows with distance. At the default distance of 4000 it is 4000 × 0.132 / 100 =
    // 5.28 per pixel.
    const double k =
        camera.distanceToTarget() * 0.132 / (Camera::kSceneScale * Camera::kFocalLength);
    // A pointer moved 10 px right (dx = −10) shifts the scene +52.8 along right. y grows downward,
    // so a downward move gives dy < 0 and the scene moves down.
    const Vec3 shift = right * (k * -dx) + up * (k * dy);
    scena.setPosition(scena.positionVec() + shift);
}

} // namespace

void onPointerMove(PointerTracker& tracker, const Camera& camera, SceneObject& scena, int x, int y,
                   unsigned buttonsHeld) {
    const int dx = tracker.previousX - x;
    const int dy = tracker.previousY - y;
    // The tracker is updated on every move, with or without buttons, so the next drag starts from
    // the pointer's last place without a jump.
    tracker.previousX = x;
    tracker.previousY = y;
    // With both buttons held, rotation wins.
    if (buttonsHeld & kLeftButton)
        rotateScene(camera, scena, dx, dy);
    else if (buttonsHeld & kMiddleButton)
        panScene(camera, scena, dx, dy);
}

void zoomByWheel(Camera& camera, int wheelDelta) {
    // The ratio is computed in long double before rounding to a single. +120 gives 1.1, −240 gives
    // 1 / 1.21 ≈ 0.826, and 0 leaves the camera where it is.
    const float ratio = static_cast<float>(std::pow(1.1L, wheelDelta / 120.0L));
    // One factor for every coordinate keeps the direction to the target. Each coordinate is
    // rounded to a single, as the scene stores it.
    for (float& c : camera.position) // target at the origin
        c = single(double(c) * ratio);
}

} // namespace cardan
