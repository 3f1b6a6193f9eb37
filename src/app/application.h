// The application object and the start-up sequence: the blue theme, the title, and the
// windows created once each, in their fixed order.
#pragma once

#include <QApplication>

namespace cardan {

// An error that escapes a handler ends in the default error box with its own text, and the
// program goes on: the layout lives only in memory, so a crash would lose the engineer's work.
class GuardedApplication : public QApplication {
  public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The program follows the screen's scale: sizes, places and fonts stay in logical pixels,
// drawn at the screen's device pixel ratio, fractional ratios (150 %) kept as they are
// rather than rounded to a whole factor that would push the windows off the screen; icons
// are rasterized at the device resolution. Call before the application object exists.
void enableHighDpiScaling();

// Makes the program's pictures (splash, connect button, about) and its font stand-ins
// available; every window calls it, so the windows also work without startUp(), as in the
// tests.
void initAppResources();

// Creates the windows in their order: the splash (the application's main window), the main
// window, then the about window. The splash and the main window are shown.
void startUp();

} // namespace cardan
