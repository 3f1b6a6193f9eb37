// Helpers of the 3D view's picture tests: where a scene point lands on the picture with the
// view's fixed angle per pixel, what the backdrop and the joint-sphere red look like, and
// the comparison of a picture with a baseline PNG kept under baselines/.
#pragma once

#include "layout/scene.h"
#include "layout/view.h"

#include <QImage>
#include <QPoint>
#include <QString>

namespace cardan::pictures {

// The pale backdrop of the view, exactly (nothing is blended into it).
inline constexpr QRgb kBackdrop = 0xFFECEFF2;

// Pixel of a world point: the camera on +Z looks at the origin, +Y up, and every pixel is
// the same angle, tangentPerPixel(), away from its neighbour.
QPoint project(const Vec3& world, const Camera& camera, const QSize& size);

// Pixel of a point given in an object's own frame.
QPoint project(const Scene& scene, ObjectId object, const Vec3& local, const Camera& camera,
               const QSize& size);

bool isBackdrop(QRgb pixel);
bool isRed(QRgb pixel); // the joint spheres and the Y axis, lit or not

// Whether any pixel within `radius` of `at` satisfies the test.
bool anyNear(const QImage& image, QPoint at, int radius, bool (*test)(QRgb));

// Along the row through `from`, the last column of the unbroken run of non-backdrop pixels
// that starts there and runs to the right.
int endOfRunRightward(const QImage& image, QPoint from);

struct BaselineComparison {
    bool matches = false;
    QString report; // what differs, and where the rendered and diff pictures were written
};

// Compares with baselines/<name>.png. Pixels may differ by a little in each channel
// (software rasterisers round differently), and a few may differ more (edges), both in the
// whole picture and in each 8 × 8 tile, so that a small part missing shows; beyond that the
// rendered picture and a difference picture are written to the working directory as
// <name>.rendered.png and <name>.diff.png. With CARDAN_UPDATE_BASELINES=1 in the
// environment the baseline is rewritten from the rendered picture instead.
BaselineComparison compareWithBaseline(const QImage& rendered, const QString& name);

} // namespace cardan::pictures
