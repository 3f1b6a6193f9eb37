// What the main window lends the windows that work on the layout: the one layout and main
// scene, the catalogue with its shared datasets, the program directory, and the few
// main-window actions they start. The windows hold it by reference and never reach the
// main window's class, so the window libraries sit below the start-up that creates them.
#pragma once

#include "layout/records.h"
#include "layout/scene.h"

#include <filesystem>
#include <functional>

namespace cardan {

namespace catalogue {
class Catalogue;
}

struct Workspace {
    Layout& layout;
    Scene& scene; // the main scene; its mesh loader is the main 3D view
    catalogue::Catalogue& catalogue;
    std::filesystem::path programDir;

    // The main window shows the layout records again and redraws its 3D view.
    std::function<void()> showLayout;
    // One run of the shaft calculation with the windows' current values, its outcome shown
    // (the fork-flange window's run); true when it ran to the end.
    std::function<bool()> runShaftCalculation;
    // Query_Koordin's reaction: the main window's attachment fields from the current set.
    std::function<void()> coordinatesChanged;
};

} // namespace cardan
