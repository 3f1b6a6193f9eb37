// Off-screen pictures of the layout scene: the models read afresh from their files, one
// drawing over them, rendered in a window that never shows.
#include "scene_picture.h"

#include "mesh_reader.h"
#include "offscreen_picture.h"
#include "scene_drawing.h"

#include <X11/Xlib.h>
#include <cstdlib>
#include <new>

namespace cardan::view3d {

bool offScreenRenderingAvailable() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return false;
    Display* display = XOpenDisplay(name);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}

QImage renderScenePicture(const Scene& scene, const Camera& camera, const QSize& size,
                          double pixelRatio) {
    if (!offScreenRenderingAvailable())
        return {};
    MeshSet meshes;
    for (const SceneObject& object : scene.objects()) {
        if (object.kind() != ObjectKind::Mesh || object.modelPath().empty())
            continue;
        try {
            MeshReading reading = readMeshFile(object.modelPath());
            if (reading.mesh)
                meshes[static_cast<int>(object.id())] = DrawnModel{reading.mesh, nullptr};
        } catch (const std::bad_alloc&) { // a model too large for memory stays out
        }
    }
    SceneDrawing drawing(scene, camera, meshes);
    drawing.setPixelRatio(pixelRatio);
    return renderOffScreen(drawing.renderer(), size * pixelRatio);
}

} // namespace cardan::view3d
