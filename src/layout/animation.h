// One step of the shaft animation: the turning parts of the driveline each advance one
// degree about the axis they are built along. A display effect; no result changes.
#pragma once

#include "scene.h"

namespace cardan {

// KardMost turns about its own Y axis (stored turn - 1); KardKPP, both fork-flanges, both
// axle flanges and the inductor about their own X axes (stored pitch + 1). Both are one
// degree clockwise seen from the axis' positive end.
void animationStep(Scene& scene);

} // namespace cardan
