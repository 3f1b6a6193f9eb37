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

// A model loaded into a mesh object: the whole model, and the stand-in drawn for it while
// the view turns (made at the first turn that needs it; null until then, and for a small
// model, which is drawn whole).
struct DrawnModel {
    vtkSmartPointer<vtkPolyData> full;
    vtkSmartPointer<vtkPolyData> standIn;
};

// The models loaded into the scene's mesh objects, by object; an empty entry draws nothing.
using MeshSet = std::array<DrawnModel, kObjectCount>;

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

    // Whether the models that have a stand-in are drawn as it, from the next render on.
    void setStandIns(bool shown) { standIns_ = shown; }
    // Faces of what the object's actor draws now: its model, its stand-in, or nothing.
    long long drawnFaceCount(ObjectId object) const;

  private:
    struct Actors;
    const Scene& scene_;
    const Camera& camera_;
    const MeshSet& meshes_;
    bool standIns_ = false;
    std::unique_ptr<Actors> actors_;
    double pixelRatio_ = 1;
};

} // namespace cardan::view3d
