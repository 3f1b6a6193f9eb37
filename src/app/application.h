// The application object and the start-up sequence: the blue theme, the title, and the
// windows created once each, in their fixed order.
#pragma once

#include "app_resources.h"

#include <QApplication>
#include <memory>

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

class LayoutDocument;
class SplashWindow;
class MainWindow;
class CoordinateWindow;
class PowerUnitWindow;
class AxleWindow;
class ForkFlangeWindow;
class SupplementaryWindow;
class SchemeWindow;
class ShaftSearchWindow;
class AboutWindow;
class SuspensionWindow;
class KinematicsWindow;

// The running program: the layout document and every window, created once each in the
// start-up order, each attached to its menu command. The document, the splash and the main
// window come first; the windows behind them are made once the main window has been painted
// (the engineer sees the program before they are ready, and nothing can reach them sooner:
// their menu commands are off until they are attached), or earlier at the first of: any
// input to the program, or one of them asked for here. Released in the order the program
// ends in: the preview's timer stopped first, then the windows that work on the layout,
// scene and catalogue, then the main window with its 3D view and drawing context, the
// splash, and last the document they all worked on.
class ProgramWindows {
  public:
    ProgramWindows(); // reads the program directory (the current directory)
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    // Makes the windows behind the main window and attaches them; once only.
    void makeRemainingWindows();
    bool remainingWindowsMade() const { return remainingMade_; }

    LayoutDocument& document() { return *document_; }
    SplashWindow& splash() { return *splash_; }
    MainWindow& main() { return *main_; }
    CoordinateWindow& coordinates() { return made(coordinates_); }
    PowerUnitWindow& powerUnit() { return made(powerUnit_); }
    AxleWindow& axle() { return made(axle_); }
    ForkFlangeWindow& forkFlanges() { return made(forkFlanges_); }
    SupplementaryWindow& supplementary() { return made(supplementary_); }
    SchemeWindow& coordinateScheme() { return made(coordinateScheme_); }
    SchemeWindow& criticalSpeedScheme() { return made(criticalSpeedScheme_); }
    ShaftSearchWindow& shaftSearch() { return made(shaftSearch_); }
    AboutWindow& about() { return made(about_); }
    SuspensionWindow& suspension() { return made(suspension_); }
    KinematicsWindow& kinematics() { return made(kinematics_); }

  private:
    std::unique_ptr<LayoutDocument> document_;
    std::unique_ptr<SplashWindow> splash_;               // Form_Zastavka
    std::unique_ptr<MainWindow> main_;                   // Form_Glavn
    std::unique_ptr<CoordinateWindow> coordinates_;      // Form_vvod_coordinat
    std::unique_ptr<PowerUnitWindow> powerUnit_;         // Form_KPP
    std::unique_ptr<AxleWindow> axle_;                   // Form_Most
    std::unique_ptr<ForkFlangeWindow> forkFlanges_;      // Form_vilki_flancy
    std::unique_ptr<SupplementaryWindow> supplementary_; // Form_Rashetov
    std::unique_ptr<SchemeWindow> coordinateScheme_;     // Form_Shema_koordinat
    std::unique_ptr<SchemeWindow> criticalSpeedScheme_;  // Form_Shema_n_kritich
    std::unique_ptr<ShaftSearchWindow> shaftSearch_;     // Form_Search_Kard_val
    std::unique_ptr<AboutWindow> about_;                 // Form_o_prilojenii
    std::unique_ptr<SuspensionWindow> suspension_;       // Form_Inf_Podveska
    std::unique_ptr<KinematicsWindow> kinematics_;       // Form_Kinematika

    bool remainingMade_ = false;

    template <class Window> Window& made(std::unique_ptr<Window>& window) {
        makeRemainingWindows();
        return *window;
    }
};

// The theme and Qt's Russian texts, then the program's windows; the splash and the main
// window are shown, and the rest are made as soon as the main window has been painted. The
// windows live until the application is about to quit and are released then. The returned
// object is valid until that moment.
ProgramWindows& startUp();

} // namespace cardan
