// The layout scene drawn off screen, without a view on the screen: for the layout report
// printed from the window or from the command line. Free of VTK.
#pragma once

#include "layout/scene.h"
#include "layout/view.h"

#include <QImage>
#include <QSize>

namespace cardan::view3d {

// Whether a picture can be drawn off screen here: the renderer needs a display to open its
// hidden window on (a virtual one serves). Without one, drawing would end the program.
bool offScreenRenderingAvailable();

// The scene as the view draws it, with the camera and the scene root as they stand, for
// a view of `size` logical pixels drawn at `pixelRatio` device pixels each (the view's angle
// per pixel is kept in logical pixels, so a higher ratio only sharpens the same picture).
// The models are read from the files the mesh objects name; a model that cannot be read is
// left out. A null picture where offScreenRenderingAvailable() is false.
QImage renderScenePicture(const Scene& scene, const Camera& camera, const QSize& size,
                          double pixelRatio = 1);

} // namespace cardan::view3d
