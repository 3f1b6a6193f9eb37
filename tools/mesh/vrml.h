// VRML 2.0 (UTF-8) for the models that carry colours: each part becomes one Shape with
// a Material and an IndexedFaceSet of triangles, wound counter-clockwise seen from
// outside (ccw TRUE, solid TRUE), so a reader derives outward normals from the order.
#pragma once

#include "mesh/mesh.h"

#include <string>
#include <string_view>
#include <vector>

namespace cardan::mesh {

struct Colour {
    double r = 0.6, g = 0.6, b = 0.6; // 0..1
};

struct ColouredPart {
    Mesh mesh;
    Colour colour;
};

// Coordinates are written with three decimals (a micrometre) in the C locale.
std::string toVrml(std::string_view title, const std::vector<ColouredPart>& parts);

} // namespace cardan::mesh
