// The pictures of the plot windows: the bytes made in memory first, then written whole or
// not at all, so that a failed write leaves no half a picture behind.
#include "picture_export.h"

#include "layout/whole_file.h"
#include "widgets/dialogs.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QWidget>

namespace cardan {

namespace {

// failure is only overwritten when the write fails, so a caller's default message is replaced by
// the writer's own reason on failure and left alone on success.
bool writeWhole(const QString& file, const QByteArray& bytes, QString& failure) {
    const Outcome written = writeWholeFile(file.toStdString(), bytes.toStdString());
    if (!written.isDone())
        failure = QString::fromStdString(written.message);
    return written.isDone();
}

void showNotSaved(QWidget* window, const QString& file, const QString& failure) {
    dialogs::showError(window, QStringLiteral("Картинка не сохранена:\n%1\n%2")
                                   .arg(QDir::toNativeSeparators(file), failure));
}

// An empty or missing pictures location falls back to the current working directory.
QString picturesFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QDir(pictures).exists() ? pictures : QDir::currentPath();
}

} // namespace

bool savePng(QWidget* window, const QImage& picture, const QString& file) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // This default reason is shown only when the PNG encoding fails: && then skips writeWhole,
    // which would otherwise supply its own message.
    QString failure = QStringLiteral("картинку не удалось записать в формате PNG.");
    if (picture.save(&buffer, "PNG") && writeWhole(file, bytes, failure))
        return true;
    showNotSaved(window, file, failure);
    return false;
}

// The SVG takes the widget's own size, so the drawing maps one to one onto it.
bool saveSvg(QWidget* window, QWidget& shown, const QString& title, const QString& file) {
    return saveSvg(window, shown.size(), title, file,
                   [&shown](QPainter& painter) { shown.render(&painter); });
}

bool saveSvg(QWidget* window, QSize size, const QString& title, const QString& file,
             const std::function<void(QPainter&)>& draw) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    // The view box starts at the origin with the same size, so an 800 by 600 widget gives a view
    // box of 0 0 800 600 and one unit per pixel.
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(title);
    {
        QPainter painter(&svg);
        draw(painter);
    }
    QString failure;
    if (writeWhole(file, bytes, failure))
        return true;
    showNotSaved(window, file, failure);
    return false;
}

QString askPictureFile(QWidget* window, const QString& caption, bool svg) {
    // The svg flag picks both the filter and the default suffix.
    return dialogs::askFile(window, {dialogs::FileMode::Save, caption, picturesFolder(),
                                     svg ? QStringLiteral("Рисунок SVG (*.svg)")
                                         : QStringLiteral("Рисунок PNG (*.png)"),
                                     svg ? QStringLiteral("svg") : QStringLiteral("png")});
}

} // namespace cardan
