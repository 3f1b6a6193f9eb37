// The model files installed under Modeli/: the driving axle with its hubs, final drive
// housing and input flanges, the fork-flanges of both shaft ends and the two shaft halves.
// Each is drawn in the frame of the scene object that loads it, so the placements and
// turns that the layout computes put it where it belongs.
#pragma once

#include "mesh/mesh.h"

#include <functional>
#include <string>
#include <vector>

namespace cardan::models {

mesh::Mesh axleHousing();                      // Most.stl: beam along Z, centred at the origin
mesh::Mesh wheelHub(int side);                 // -1 left (at Z = -900), +1 right (Z = +900)
std::string finalDriveHousingVrml();           // bangomosta.wrl, in the input flange group's frame
mesh::Mesh axleInputFlange(int nominalMm);     // face at X = 0, body toward -X
mesh::Mesh forkFlangePowerUnit(int nominalMm); // face at X = 0, joint centre at X = -100
mesh::Mesh forkFlangeMotor();                  // plain bored hub, joint centre at X = -100
mesh::Mesh forkFlangeAxle(int nominalMm);      // face at X = 0, joint centre at X = +100
mesh::Mesh shaftHalfPowerUnit();               // KV_KPP: joint at the origin, tube along -X to -600
mesh::Mesh shaftHalfAxle(); // KV_Most: joint at the origin, splines along +Y to +550

// Distance from the flange face to the joint centre of the installed fork-flanges.
inline constexpr double kForkFlangeLengthMm = 100;

struct ModelFile {
    std::string relativePath; // under the program directory, with forward slashes
    std::function<std::string()> bytes;
};

// Every file under Modeli/, in a fixed order; the bytes are made only when asked for.
const std::vector<ModelFile>& installedModelFiles();

} // namespace cardan::models
