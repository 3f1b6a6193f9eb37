// The frame of the program's secondary windows: a window of its own with only the close
// button in its title bar and a fixed client area, centred on the desktop.
#pragma once

#include <QSize>

class QWidget;

namespace cardan {

// Closing such a window hides it, so it keeps its values for the whole run.
void setFixedFrame(QWidget* window, const QSize& clientSize);

} // namespace cardan
