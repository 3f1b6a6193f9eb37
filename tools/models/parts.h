// Mechanical parts shared by several models: flange plates with bolt holes, the ears of
// a cardan yoke with their cross bores, and the cross (spider) of a joint. All of them
// are drawn about the X axis; the models turn them into their own frames.
#pragma once

#include "mesh/shapes.h"

namespace cardan::models {

// A flange by its nominal diameter: 150 or 180 (the T-150 and T-180 sizes) or 120.
struct FlangeSize {
    int nominalMm;
    double outerRadius;
    mesh::BoltCircle bolts;
    double plateThickness;
    double hubRadius; // the neck behind the plate
};
const FlangeSize& flangeSize(int nominalMm);

// The joint that goes with a flange size: ears straddling the shaft axis at
// ±earGap .. ±(earGap + earThickness), bored for the cross trunnions.
struct JointSize {
    double earGap;
    double earThickness;
    double earWidth;
    double boreRadius;
    double trunnionRadius;
};
const JointSize& jointSize(int flangeNominalMm);

// A flange plate across X with its mating face at `faceX` and its body on the side
// `bodyDirection` (+1 toward +X, -1 toward -X).
mesh::Mesh flangePlate(const FlangeSize& size, double faceX, int bodyDirection);

// Two yoke ears along X, rising from `rootX` to the cross bore at `boreX`; the bore runs
// along Z, the ears stand at ±Z.
mesh::Mesh yokeEars(const JointSize& joint, double rootX, double boreX);

// The cross of a joint centred at (centreX, 0, 0): one pair of trunnions along Z, into
// the ears drawn with it, and one along Y, into the ears of the mating yoke.
mesh::Mesh jointCross(const JointSize& joint, double centreX);

// A hexagon nut or bolt head about `axis` through the origin.
mesh::Mesh hexagon(mesh::Axis axis, double acrossCornersRadius, double from, double to);

} // namespace cardan::models
