// " Применить" of the power-unit window without its window or catalogue: the attachment
// check, the chosen models loaded by the caller's loader, then the placement and the copies
// into the main window's inputs.
#pragma once

#include "outcome.h"
#include "records.h"
#include "scene.h"

#include <functional>

namespace cardan {

// Loads the chosen power unit, adapter and inductor models into the scene; Failed ends the
// apply at the first model that did not load.
using PowerUnitModelLoad = std::function<Outcome(Scene&)>;

// Stopped (nothing changed) when the attachment point was never inserted. The first model
// that fails ends the apply: the scene shows what was loaded before it and the main window
// keeps its inputs, so no shaft is computed from a half-made apply. Positions and
// orientations follow the working values whatever was chosen.
[[nodiscard]] Outcome applyPowerUnit(Layout& layout, Scene& scene,
                                     const PowerUnitModelLoad& loadModels);

} // namespace cardan
