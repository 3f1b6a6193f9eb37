// A window's control by its object name, as the window tests reach the controls the
// engineer sees; a missing control ends the test at once with its name.
#pragma once

#include <QString>
#include <QWidget>

namespace cardan::fixtures {

template <class T> T* child(QWidget& window, const QString& name) {
    T* found = window.findChild<T*>(name);
    if (!found)
        qFatal("no control %s in %s", qPrintable(name), qPrintable(window.objectName()));
    return found;
}

template <class T> T* child(QWidget& window, const char* name) {
    return child<T>(window, QString::fromUtf8(name));
}

} // namespace cardan::fixtures
