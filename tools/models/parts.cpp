// Flange, yoke and cross geometry in the proportions of bus and truck driveline parts
// (flange diameter, bolt circle and cross size grow together with the flange size).
#include "models/parts.h"

#include <stdexcept>

namespace cardan::models {

using namespace mesh;

// Returns a function-local static, so the reference stays valid for the whole run. Only 120, 150
// and 180 exist; any other size throws invalid_argument. Fields in order: nominal, outer radius,
// bolt circle, plate thickness, hub radius.
const FlangeSize& flangeSize(int nominalMm) {
    static const FlangeSize k120{120, 60, {4, 50, 5.5}, 10, 32};
    static const FlangeSize k150{150, 75, {6, 65, 5.5}, 12, 42};
    static const FlangeSize k180{180, 90, {8, 77.5, 6.5}, 14, 50};
    switch (nominalMm) {
    case 120:
        return k120;
    case 150:
        return k150;
    case 180:
        return k180;
    }
    throw std::invalid_argument("no flange of nominal size " + std::to_string(nominalMm));
}

// Same lookup for the joint that matches a flange size, throwing for unknown sizes. Fields: ear
// gap, ear thickness, ear width, bore radius, trunnion radius.
const JointSize& jointSize(int flangeNominalMm) {
    static const JointSize k120{30, 12, 48, 13, 11};
    static const JointSize k150{36, 14, 56, 15, 13};
    static const JointSize k180{42, 16, 64, 17.5, 15.5};
    switch (flangeNominalMm) {
    case 120:
        return k120;
    case 150:
        return k150;
    case 180:
        return k180;
    }
    throw std::invalid_argument("no joint for flange size " + std::to_string(flangeNominalMm));
}

Mesh flangePlate(const FlangeSize& size, double faceX, int bodyDirection) {
    // E.g. size 150, faceX 0, bodyDirection -1 gives back = -12, so the plate fills X from -12 to
    // 0.
    const double back = faceX + bodyDirection * size.plateThickness;
    return discWithHoles(Axis::X, size.outerRadius, 0, size.bolts, faceX, back);
}

Mesh yokeEars(const JointSize& joint, double rootX, double boreX) {
    const std::vector<Point2> outline = earOutline(rootX, boreX, joint.earWidth);
    // For size 150 the ears fill Z from 36 to 50 and from -50 to -36, each bored at (boreX, 0).
    const double inner = joint.earGap, outer = joint.earGap + joint.earThickness;
    return merged({plateWithHole(Axis::Z, outline, {boreX, 0}, joint.boreRadius, inner, outer),
                   plateWithHole(Axis::Z, outline, {boreX, 0}, joint.boreRadius, -outer, -inner)});
}

Mesh jointCross(const JointSize& joint, double centreX) {
    // Trunnions reach a little past the outer faces of the ears, like bearing cups.
    const double reach = joint.earGap + joint.earThickness + 3;
    // The centre block is a cube 2 mm narrower than the gap between the ears; it is 34 mm wide for
    // size 150.
    const double body = joint.earGap - 2;
    const double r = joint.trunnionRadius;
    return merged({
        box({centreX - body / 2, -body / 2, -body / 2}, {centreX + body / 2, body / 2, body / 2}),
        cylinder(Axis::Z, r, -reach, reach, 24).shifted({centreX, 0, 0}),
        cylinder(Axis::Y, r, -reach, reach, 24).shifted({centreX, 0, 0}),
    });
}

Mesh hexagon(Axis axis, double acrossCornersRadius, double from, double to) {
    // Passes six equal corner radii, one for each corner of the nut.
    return starPrism(axis, std::vector<double>(6, acrossCornersRadius), from, to);
}

} // namespace cardan::models
