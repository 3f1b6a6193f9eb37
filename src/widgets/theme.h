// The flat blue theme shared by every window: one stylesheet over the Fusion style,
// applied once at start-up.
#pragma once

class QApplication;

namespace cardan {

void applyBlueTheme(QApplication& application);

} // namespace cardan
