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

// Makes the program's pictures (splash, connect button, about) and its font stand-ins
// available; every window calls it, so the windows also work without startUp(), as in the
// tests.
void initAppResources();

// Creates the windows in their order: the splash (the application's main window), the main
// window, then the about window. The splash and the main window are shown.
void startUp();

} // namespace cardan
