// Looking at the layout: the camera on the +Z axis aimed at the origin, the three preset
// views, mouse rotation and panning of the scene root, wheel zoom, and the projection
// that keeps a fixed angle per pixel whatever the size of the view. Navigation never
// turns the camera: rotation and panning move the scene root, zoom moves the camera
// along its line to the target.
#pragma once

#include "scene.h"

#include <array>

namespace cardan {

struct Camera {
    static constexpr double kFocalLength = 100;
    static constexpr double kDepthOfView = 100000; // far clipping, counted beyond the near plane
    static constexpr double kSceneScale = 1;
    static constexpr double kRenderDpi = 96; // fixed rendering resolution, not the display's

    std::array<float, 3> position{0, 0, 4000}; // target is the world origin
    Vec3 positionVec() const { return {position[0], position[1], position[2]}; }
    double distanceToTarget() const { return positionVec().length(); }
};

struct Projection {
    double verticalViewAngleDeg = 0;
    double nearPlane = 0;
    double farPlane = 0;
};

// tan(angle from the view centre) per pixel: 1270 / (focal length² × 96).
double tangentPerPixel();
Projection projectionFor(int widthPx, int heightPx);

// Navigation state of the main window: the pointer position of the previous movement.
struct PointerTracker {
    int previousX = 0;
    int previousY = 0;
};

enum MouseButton : unsigned { kNoButton = 0, kLeftButton = 1, kMiddleButton = 2, kRightButton = 4 };

void showSideView(SceneObject& scena);
void showTopView(SceneObject& scena);
void show3DView(SceneObject& scena);

// Every move updates the tracker; the left button rotates (one degree per pixel), the
// middle button pans (the layout at the target's depth keeps pace with the pointer).
void onPointerMove(PointerTracker& tracker, const Camera& camera, SceneObject& scena, int x, int y,
                   unsigned buttonsHeld);

// Pans the scene root so that the middle of the shaft, between its two joints, stands at
// the camera's target: the picture of a layout no engineer has turned yet (the report from
// the command line).
void centreOnShaft(Scene& scene);

// One notch (120) away from the user moves the camera 10 % farther; toward the user,
// the distance is divided by 1.1. No bounds.
void zoomByWheel(Camera& camera, int wheelDelta);

} // namespace cardan
