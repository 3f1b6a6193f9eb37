// Screen picture: grabbing the client area and writing it as a 24-bit bitmap.
#include "screen_picture.h"

#include <QImageWriter>
#include <QSaveFile>
#include <QWidget>

namespace cardan {

namespace {

// Why a file could not be written, in the engineer's words.
QString writeFailure(QFileDevice::FileError error) {
    switch (error) {
    case QFileDevice::OpenError:
        return QStringLiteral("файл не удалось создать: нет такой папки или нет доступа к ней.");
    case QFileDevice::PermissionsError:
        return QStringLiteral("нет прав на запись в эту папку.");
    case QFileDevice::ResourceError:
        return QStringLiteral("не хватает места на диске.");
    default:
        return QStringLiteral("файл не удалось записать.");
    }
}

} // namespace

QImage captureClientArea(QWidget& area) {
    return area.grab().toImage().convertToFormat(QImage::Format_RGB888);
}

bool writeBmp24(const QImage& picture, const QString& path, QString* failure) {
    if (picture.isNull()) {
        *failure = QStringLiteral("картинка экрана не получена.");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *failure = writeFailure(file.error());
        return false;
    }
    // Qt writes every image that is not indexed with 24 bits per pixel.
    QImageWriter writer(&file, "bmp");
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB888))) {
        file.cancelWriting();
        *failure = writeFailure(file.error());
        return false;
    }
    if (!file.commit()) {
        *failure =
            QStringLiteral("файл не удалось записать до конца (%1).").arg(file.errorString());
        return false;
    }
    return true;
}

} // namespace cardan
