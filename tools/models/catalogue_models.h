// Models of the components kept in the catalogue rows: gearboxes, automatic gearboxes,
// electric motors, SAE adapter rings and inductors. A power unit is drawn with its
// housing face toward the engine at X = 0 and its output flange face at X = -L.
#pragma once

#include "mesh/mesh.h"

#include <string>

namespace cardan::models {

mesh::Mesh manualGearbox(double lengthMm, int flangeNominalMm);
mesh::Mesh automaticGearbox(double lengthMm, int flangeNominalMm);
std::string automaticGearboxVrml(double lengthMm, int flangeNominalMm, const std::string& title);
// flangeNominalMm 0: a plain shaft end for a bored ("Гладкий") fork-flange.
mesh::Mesh electricMotor(double lengthMm, int flangeNominalMm);

// An SAE adapter ring between the flywheel housing (X = 0) and the power unit
// (X = -ringLength); the bolt circle follows the housing size.
mesh::Mesh saeAdapter(double ringLengthMm, double outerRadiusMm);

// An inductor (speed pick-up ring with its sensor) in the frame of the power unit's
// attachment point: it starts at the output flange face of its motor, X = -startMm, and
// runs along -X for its length.
mesh::Mesh inductor(double startMm, double lengthMm, int flangeNominalMm);

} // namespace cardan::models
