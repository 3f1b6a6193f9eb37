// What a window's record bindings left unbound: the input controls, over every bound part of
// the window, whose object name no field of the record took (a misspelt name would leave
// the engineer's typing unread). Each binding lists them on the part it binds.
#pragma once

#include "widgets/record_binding.h"

#include <QStringList>
#include <QVariant>
#include <QWidget>

namespace cardan::fixtures {

struct BindingCheck {
    int boundParts = 0;  // parts of the window a binding ties to a record
    QStringList unbound; // their input controls left without a field
};

inline BindingCheck bindingCheck(QWidget& window) {
    BindingCheck check;
    QList<QWidget*> parts = window.findChildren<QWidget*>();
    parts.prepend(&window);
    for (QWidget* part : parts) {
        const QVariant listed = part->property(kUnboundControlsProperty);
        if (!listed.isValid())
            continue;
        ++check.boundParts;
        check.unbound << listed.toStringList();
    }
    return check;
}

} // namespace cardan::fixtures
