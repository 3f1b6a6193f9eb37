// The screen picture of the main window: the 3D view's rectangle with the panels over it,
// written as a 24-bit Windows bitmap.
#pragma once

#include <QImage>
#include <QString>

class QWidget;

namespace cardan {

// The area as it shows on the screen, children (the 3D view, the panels) included.
QImage captureClientArea(QWidget& area);

// Writes a 24 bits per pixel BMP, replacing an existing file only once the whole picture
// is written, so a failure (no access, disk full) never leaves a partial file. On failure
// `failure` says why, in Russian.
bool writeBmp24(const QImage& picture, const QString& path, QString* failure);

} // namespace cardan
