// Helpers of the window tests: the program's theme as start-up sets it, a wheel turn
// delivered the way the window system delivers it, how close two colours on a picture are,
// and how wide a text in a colour of its own shows on a picture.
#pragma once

#include "widgets/theme.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>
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
    QWindowSystemInterface::handleWheelEvent(
        window->windowHandle(), QPointF(over->mapTo(window, local)),
        QPointF(over->mapToGlobal(local)), QPoint(), QPoint(0, delta));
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

// Width from the first to the last column within `area` that holds a pixel near `ink`; 0
// when there is none. Anti-aliased edges, blended with the background, do not count.
inline int inkWidth(const QImage& picture, const QRect& area, const QColor& ink,
                    int tolerance = 150) {
    int first = -1, last = -1;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (picture.valid(x, y) && isNear(picture.pixelColor(x, y), ink, tolerance)) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

// The ink width of one line of text drawn alone in `font` and `ink` over `background`: what
// the whole line, nothing cut, measures on a picture.
inline int inkWidthOfText(const QString& text, const QFont& font, const QColor& ink,
                          const QColor& background) {
    const QFontMetrics metrics(font);
    QImage alone(metrics.horizontalAdvance(text) + 20, metrics.height() + 10, QImage::Format_RGB32);
    alone.fill(background);
    QPainter painter(&alone);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(10, 5 + metrics.ascent(), text);
    painter.end();
    return inkWidth(alone, alone.rect(), ink);
}

} // namespace cardan::fixtures
