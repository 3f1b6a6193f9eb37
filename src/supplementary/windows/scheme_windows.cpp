// Scheme windows: a fixed frame around one picture.
#include "scheme_windows.h"

#include "calculation_schemes.h"
#include "widgets/window_frame.h"

#include <QVBoxLayout>

namespace cardan {

// Keeps the picture pointer and makes the picture the layout's only widget; adding it to the
// layout reparents it to this window, which then owns it.
SchemeWindow::SchemeWindow(const QString& objectName, const QString& caption,
                           const QSize& clientSize, DrawnPicture* picture, QWidget* parent)
    : QWidget(parent), picture_(picture) {
    setObjectName(objectName);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    // Zero margins let the picture cover the whole client area that setFixedFrame sizes.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture_);
    setFixedFrame(this, clientSize);
}

void SchemeWindow::showInFront() {
    // The window is shown first, then raised and activated, so a window already open behind others
    // comes to the front.
    show();
    raise();
    activateWindow();
}

SchemeWindow* makeCoordinateSchemeWindow() {
    auto* picture = new CoordinateScheme;
    picture->setObjectName(QStringLiteral("Image1"));
    // No parent is passed, so this is a top-level window owned by the caller.
    return new SchemeWindow(QStringLiteral("Form_Shema_koordinat"),
                            QStringLiteral("Окно схемы расчёта координат"), QSize(956, 639),
                            picture);
}

SchemeWindow* makeCriticalSpeedSchemeWindow() {
    auto* picture = new CriticalSpeedScheme;
    // Both factories name their picture Image1, so only the window's object name tells the two
    // apart.
    picture->setObjectName(QStringLiteral("Image1"));
    return new SchemeWindow(QStringLiteral("Form_Shema_n_kritich"),
                            QStringLiteral("Окно схемы критической частоты"), QSize(743, 516),
                            picture);
}

} // namespace cardan
