// What the main window lends the windows that work on the layout: the one layout and main
// scene, the catalogue with its shared datasets, the program directory, and the few
// main-window actions they start. The windows hold it by reference and never reach the
// main window's class, so the window libraries sit below the start-up that creates them.
#pragma once

#include "layout/records.h"
#include "layout/scene.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace cardan {

namespace catalogue {
class Catalogue;
}

// The rows the power-unit window's selectors name that its record does not hold.
struct PowerUnitRows {
    std::string adapter;  // ComboBox_PerehSAE
    std::string inductor; // ComboBox_Induk
};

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

    // Set by each window that edits working values: shows them again after an opened
    // layout file replaced them, its selectors' texts included, without running the
    // selectors' choices (the file already holds what they would read from the catalogue).
    std::vector<std::function<void()>> showWorkingValues;
    // The power-unit window's adapter and inductor selectors, read for the layout file and
    // set when one is opened; set by that window.
    std::function<PowerUnitRows()> powerUnitRows;
    std::function<void(const PowerUnitRows&)> setPowerUnitRows;
};

} // namespace cardan
