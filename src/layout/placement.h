// Placement of the power unit (gearbox or motor with its SAE adapter and inductor) and of
// the driving axle in the main scene, and the copies they make into the main window.
#pragma once

#include "outcome.h"
#include "records.h"
#include "scene.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cardan {

inline constexpr std::string_view kMsgNoPowerUnitCoordinates = "Вы не вставили координаты КПП.";
inline constexpr std::string_view kMsgAxleModelNotLoaded = "Не смог загрузить.";

// The power unit apply refuses an attachment point whose X is exactly 0 (not inserted).
Outcome checkPowerUnitAttachment(const PowerUnitValues& kpp);

// Orients (from rest, so a repeated apply gives the orientation of a first one) and places
// PerehSAE, GMP and Induk from the power-unit window and copies the reference point (GMP's
// position read back), angles and lengths into Ishod_dannye.
void placePowerUnit(Layout& layout, Scene& scene);

// Loads the axle models and places the input flange and its carrier group, when an axle
// of the list is chosen; then copies the axle data and travels to the main window. A model
// that fails to load ends the scene part there and stops with "Не смог загрузить." (the
// axle window tells it in its own box, as it always has); the copies are made in every case.
Outcome applyAxle(Layout& layout, Scene& scene, const std::filesystem::path& programDir);

// The copies of the axle apply alone: travels, designation, placement to Ishod_dannye.
void copyAxleToMainWindow(Layout& layout);

} // namespace cardan
