// The 3D view's settings, kept in Settings/view3d.ini under the program directory and read
// through the settings files' one reader (`settings/settings_file.h`); a missing file or key
// gives the default. One setting so far:
//
//   [view]
//   standInAboveFaces=300000
//
// While the pointer turns, pans or zooms a scene of more faces than this, each big model
// is drawn as its simplified stand-in. 0 uses stand-ins in every scene with a big model;
// a very large number never does.
#pragma once

#include "layout/program_directory.h"
#include "settings/settings_table.h"

#include <cstddef>
#include <filesystem>

namespace cardan::view3d {

using program_directory::kViewSettingsFile;

struct ViewSettings {
    // A graphics card would take far more than the default, and an engineer who has one may
    // raise the number.
    std::size_t standInAboveFaces =
        settings::wholeNumber(settings::kStandInAboveFaces.defaultValue);
};

// A value that is no whole number of zero or more keeps its default.
ViewSettings readViewSettings(const std::filesystem::path& programDir);

} // namespace cardan::view3d
