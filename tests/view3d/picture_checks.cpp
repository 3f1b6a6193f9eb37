// Projection, pixel classes and the baseline comparison of the 3D view's picture tests.
#include "picture_checks.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace cardan::pictures {

namespace {

// A channel may differ this much without counting (rounding of software rasterisers).
constexpr int kChannelTolerance = 24;
// This share of the pixels may differ more (anti-aliased edges, a facet flipping shade).
constexpr double kDifferingShare = 0.003;
// The same, tile by tile: a small part missing or misplaced (an axle flange, a fork-flange)
// changes too few pixels to tell in the whole picture, but fills much of a tile, where an
// edge drawn a pixel off crosses only a line of it.
constexpr int kTilePx = 8;
// With 8-pixel tiles this allows 16 of a tile's 64 pixels to go past the channel tolerance before
// the tile fails.
constexpr int kDifferingPerTile = kTilePx * kTilePx / 4;

// Takes the largest of the three per-channel absolute differences and ignores alpha. For example,
// (10,20,30) against (40,20,25) gives 30, which is over kChannelTolerance.
int channelDifference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

} // namespace

QPoint project(const Vec3& world, const Camera& camera, const QSize& size) {
    // Only the camera's Z is used, so the projection holds for a camera on the Z axis. Depth is
    // the camera's distance to the point along Z.
    const double depth = camera.position[2] - world.z;
    // A pinhole projection: the offset from the centre in pixels is the view tangent x/depth
    // divided by the tangent one pixel spans. A point on the axis lands at column width/2, e.g.
    // 320 of 640.
    const double x = size.width() / 2.0 + world.x / depth / tangentPerPixel();
    // Subtracted because image rows grow downward while +Y is up.
    const double y = size.height() / 2.0 - world.y / depth / tangentPerPixel();
    // Floor rather than truncation, so a point just left of or above the picture gets -1 and not
    // 0.
    return {static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))};
}

QPoint project(const Scene& scene, ObjectId object, const Vec3& local, const Camera& camera,
               const QSize& size) {
    // Moves the local point into world coordinates through the object's world frame, then projects
    // it as a world point.
    return project(scene.worldFrame(object).applyToPoint(local), camera, size);
}

bool isBackdrop(QRgb pixel) {
    // A tolerance of 2 per channel is enough because the backdrop is drawn unblended.
    return channelDifference(pixel, kBackdrop) <= 2;
}

bool isRed(QRgb pixel) {
    // Loose limits, so that both lit and shaded red pass: strong red with weak green and blue.
    return qRed(pixel) > 150 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

bool anyNear(const QImage& image, QPoint at, int radius, bool (*test)(QRgb)) {
    // Scans a (2·radius+1)-sided square, not a circle. Pixels outside the image are skipped, so a
    // point near or past the edge tests fewer pixels. The scan returns at the first match.
    for (int y = at.y() - radius; y <= at.y() + radius; ++y)
        for (int x = at.x() - radius; x <= at.x() + radius; ++x)
            if (image.valid(x, y) && test(image.pixel(x, y)))
                return true;
    return false;
}

int endOfRunRightward(const QImage& image, QPoint from) {
    int x = from.x();
    // The start pixel itself is never tested. The run stops before the first backdrop pixel or at
    // the right edge, so a backdrop neighbour gives from.x().
    while (image.valid(x + 1, from.y()) && !isBackdrop(image.pixel(x + 1, from.y())))
        ++x;
    return x;
}

BaselineComparison compareWithBaseline(const QImage& rendered, const QString& name) {
    // CARDAN_VIEW3D_BASELINES is a string literal joined to the pattern when compiling.
    const QString baselinePath = QStringLiteral(CARDAN_VIEW3D_BASELINES "/%1.png").arg(name);
    const QImage picture = rendered.convertToFormat(QImage::Format_RGB32);
    // Update mode saves the picture and reports a match without comparing, so the test passes.
    if (qEnvironmentVariableIntValue("CARDAN_UPDATE_BASELINES") == 1) {
        picture.save(baselinePath);
        return {true, "baseline rewritten: " + baselinePath};
    }

    // A missing or unreadable file gives a null image, which stays null through the conversion and
    // is caught below.
    const QImage baseline = QImage(baselinePath).convertToFormat(QImage::Format_RGB32);
    QString problem;
    // Stays null unless the pixel comparison ran, so only the rendered picture is written in the
    // other cases.
    QImage diff;
    if (baseline.isNull()) {
        problem = "no baseline at " + baselinePath;
    } else if (baseline.size() != picture.size()) {
        problem = QString("size %1x%2, baseline %3x%4")
                      .arg(picture.width())
                      .arg(picture.height())
                      .arg(baseline.width())
                      .arg(baseline.height());
    } else {
        diff = QImage(picture.size(), QImage::Format_RGB32);
        long differing = 0;
        // Rounded up, so partial tiles at the right and bottom edges get their own counter. For
        // example, 640×480 gives 80×60 tiles, and a width of 641 gives 81 per row.
        std::vector<int> perTile(((picture.width() + kTilePx - 1) / kTilePx) *
                                 ((picture.height() + kTilePx - 1) / kTilePx));
        const int tilesPerRow = (picture.width() + kTilePx - 1) / kTilePx;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const int d = channelDifference(picture.pixel(x, y), baseline.pixel(x, y));
                // Unmarked pixels are drawn as a lightened grey of the rendered picture, 170 to
                // 255 (255/3 + 170 = 255), so that the red marks stand out.
                const int grey = qGray(picture.pixel(x, y)) / 3 + 170;
                diff.setPixel(x, y,
                              d > kChannelTolerance ? qRgb(255, 0, 0) : qRgb(grey, grey, grey));
                differing += d > kChannelTolerance;
                perTile[(y / kTilePx) * tilesPerRow + x / kTilePx] += d > kChannelTolerance;
            }
        const auto worst = std::max_element(perTile.begin(), perTile.end());
        const double share = double(differing) / (picture.width() * picture.height());
        // Both limits must hold. For example, 640×480 is 307200 pixels, so up to 921 may differ in
        // the whole picture, yet 17 in one tile still fails.
        if (share <= kDifferingShare && *worst <= kDifferingPerTile)
            return {true, {}};
        // Turns the tile index into the top-left pixel reported: column index % tilesPerRow and
        // row index / tilesPerRow, each times kTilePx.
        const int worstTile = int(worst - perTile.begin());
        problem = QString("%1 pixels (%2 %) differ from the baseline; %3 of the %4 pixels of "
                          "the tile at %5,%6")
                      .arg(differing)
                      .arg(100 * share, 0, 'f', 2)
                      .arg(*worst)
                      .arg(kTilePx * kTilePx)
                      .arg(worstTile % tilesPerRow * kTilePx)
                      .arg(worstTile / tilesPerRow * kTilePx);
    }

    // Written to the working directory rather than the baselines directory, so a failing run
    // leaves the baseline as it was.
    const QString renderedPath = QDir::current().absoluteFilePath(name + ".rendered.png");
    picture.save(renderedPath);
    QString written = renderedPath;
    if (!diff.isNull()) {
        const QString diffPath = QDir::current().absoluteFilePath(name + ".diff.png");
        diff.save(diffPath);
        written += ", " + diffPath;
    }
    return {false, problem + "; written: " + written};
}

} // namespace cardan::pictures
