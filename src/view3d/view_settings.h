// The 3D view's settings, kept in Settings/view3d.ini under the program directory, each
// with its default; a missing file or key gives the default. One setting so far:
//
//   [view]
//   standInAboveFaces=300000
//
// While the pointer turns, pans or zooms a scene of more faces than this, each big model
// is drawn as its simplified stand-in. 0 uses stand-ins in every scene with a big model;
// a very large number never does.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace cardan::view3d {

inline constexpr std::string_view kViewSettingsFile = "Settings/view3d.ini";

struct ViewSettings {
    // Software OpenGL turns a million faces at 1280×720 at about ten frames a second at
    // best; under a third of that keeps up with the hand. A graphics card would take far
    // more, and an engineer who has one may raise the number.
    std::size_t standInAboveFaces = 300000;
};

// A value that is no whole number of zero or more keeps its default.
ViewSettings readViewSettings(const std::filesystem::path& programDir);

} // namespace cardan::view3d
