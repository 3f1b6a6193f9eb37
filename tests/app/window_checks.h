// Helpers of the window tests: the program's theme as start-up sets it, a wheel turn
// delivered the way the window system delivers it, and how close two colours on a picture are.
#pragma once

#include "widgets/theme.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QPoint>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <qpa/qwindowsysteminterface.h>

namespace cardan::fixtures {

// The program's flat blue theme over the whole application for a test's length, as start-up
// sets it (the windows alone do not).
class BlueTheme {
  public:
    BlueTheme() : previousStyle_(qApp->style()->objectName()) { applyBlueTheme(*qApp); }
    ~BlueTheme() {
        qApp->setStyleSheet(QString());
        qApp->setStyle(previousStyle_);
    }
    BlueTheme(const BlueTheme&) = delete;
    BlueTheme& operator=(const BlueTheme&) = delete;

  private:
    QString previousStyle_;
};

// Turns the wheel by `delta` (120 a notch, positive away from the user) with the pointer at
// `at` of `over` (its middle by default), and lets the window handle it. The event comes
// in through the window as a real one does, so Qt passes it on to the parents of a widget
// that leaves it unaccepted; an event sent straight to a widget never travels.
inline void turnWheel(QWidget* over, int delta, QPoint at = QPoint(-1, -1)) {
    QWidget* window = over->window();
    const QPoint local = at.x() < 0 ? over->rect().center() : at;
    QWindowSystemInterface::handleWheelEvent(window->windowHandle(),
                                             QPointF(over->mapTo(window, local)),
                                             QPointF(over->mapToGlobal(local)), QPoint(),
                                             QPoint(0, delta));
    QCoreApplication::processEvents();
}

// Sum of the differences of the three channels.
inline int colourDifference(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

// Equal up to the shading a style lays over a surface, or a rounding of the picture.
inline bool isNear(const QColor& a, const QColor& b, int tolerance = 24) {
    return colourDifference(a, b) <= tolerance;
}

} // namespace cardan::fixtures
