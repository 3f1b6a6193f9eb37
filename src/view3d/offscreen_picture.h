// A picture of a renderer drawn in a window that never shows, at a size of its own: the
// pictures of a view that is not on screen, independent of any window.
#pragma once

#include <QImage>
#include <QSize>

class vtkRenderer;

namespace cardan::view3d {

QImage renderOffScreen(vtkRenderer* renderer, const QSize& size);

} // namespace cardan::view3d
