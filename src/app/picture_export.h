// Saving a window's plots as pictures, whole or not at all: a PNG of what the window shows,
// an SVG drawn by the same painter, each written through a temporary file; a failure is
// shown in the default error box with the file and its reason. The folder and the file
// dialog the save buttons of the plot windows share.
#pragma once

#include <QImage>
#include <QString>

class QWidget;

namespace cardan {

// The picture as PNG into `file`; false with the reason shown over `window`.
bool savePng(QWidget* window, const QImage& picture, const QString& file);

// `shown` drawn into an SVG of its size titled `title`; false with the reason shown.
bool saveSvg(QWidget* window, QWidget& shown, const QString& title, const QString& file);

// The file dialog of a save button: a PNG or an SVG under the pictures folder; "" when the
// engineer cancelled.
QString askPictureFile(QWidget* window, const QString& caption, bool svg);

} // namespace cardan
