// A window's speed button: it takes no focus, so a value typed into a field and not yet
// left counts as typed when the button runs.
#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace cardan {

QPushButton* makeSpeedButton(const QString& caption, const char* objectName, const QString& hint,
                             QWidget* parent);

} // namespace cardan
