// The focus events the window system delivers when the engineer enters or leaves a field,
// sent straight to the field: window tests run side by side on one display, where the real
// keyboard focus of a test window cannot be relied on.
#pragma once

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

namespace cardan::fixtures {

inline void enterField(QWidget* field) {
    QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(field, &event);
}

inline void leaveField(QWidget* field) {
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &event);
}

} // namespace cardan::fixtures
