// The VTK picture of the layout scene: one actor per drawn object (the models, the joint
// spheres, the axis arrows with their letters), the pale backdrop, the light that moves
// with the camera, and the camera that the layout's view arithmetic prescribes. Just
// before every render the actors take their objects' world frames and the camera its
// distance and projection, so a change of the scene shows in the next picture.
#pragma once

#include "layout/scene.h"
#include "layout/view.h"

#include <array>
#include <memory>
#include <vtkSmartPointer.h>

class vtkPolyData;
class vtkRenderer;

namespace cardan::view3d {

// The models loaded into the scene's mesh objects, by object; a null entry draws nothing.
using MeshSet = std::array<vtkSmartPointer<vtkPolyData>, kObjectCount>;

class SceneDrawing {
  public:
    // All three are read at every render and must outlive the drawing.
    SceneDrawing(const Scene& scene, const Camera& camera, const MeshSet& meshes);
    ~SceneDrawing();
    SceneDrawing(const SceneDrawing&) = delete;
    SceneDrawing& operator=(const SceneDrawing&) = delete;

    // Add it to a render window to draw the scene there.
    vtkRenderer* renderer() const;

    // Device pixels per logical pixel of the window the drawing shows in (2 on a screen
    // scaled to 200 %). The view's angle per pixel is fixed in logical pixels, so the scene,
    // its axis letters included, shows at the same size on every screen, only sharper.
    void setPixelRatio(double devicePixelsPerPixel);

    // Actors and camera as the scene and camera stand, for a view of this many logical
    // pixels. Runs by itself at the start of every render (the renderer's size in device
    // pixels divided by the pixel ratio); only matrices and settings change.
    void update(int widthPx, int heightPx);

  private:
    struct Actors;
    const Scene& scene_;
    const Camera& camera_;
    const MeshSet& meshes_;
    std::unique_ptr<Actors> actors_;
    double pixelRatio_ = 1;
};

} // namespace cardan::view3d
