// Fixed frame of a secondary window.
#include "window_frame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace cardan {

// Runs after setFixedSize, so rect() is already the client size; the window's centre goes to the
// available area's centre, and the window is not moved when there is no primary screen.
void setFixedFrame(QWidget* window, const QSize& clientSize) {
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint);
    window->setFixedSize(clientSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

} // namespace cardan
