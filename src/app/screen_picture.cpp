// Screen picture: grabbing the client area and writing it as a 24-bit bitmap.
#include "screen_picture.h"

#include <QImageWriter>
#include <QSaveFile>
#include <QWidget>

namespace cardan {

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
        *failure = QStringLiteral("нет доступа к файлу или папке (%1).").arg(file.errorString());
        return false;
    }
    // Qt writes every image that is not indexed with 24 bits per pixel.
    QImageWriter writer(&file, "bmp");
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB888))) {
        file.cancelWriting();
        *failure = QStringLiteral("картинку не удалось записать (%1).").arg(writer.errorString());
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
