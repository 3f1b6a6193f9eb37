// Geometry of the catalogue's power units, adapters and inductors. The housings are
// blocks, cones and cylinders in the proportions of bus gearboxes and traction motors;
// what the layout relies on is the face at X = 0 and the output flange face at X = -L.
#include "models/catalogue_models.h"

#include "mesh/shapes.h"
#include "mesh/vrml.h"
#include "models/parts.h"

#include <algorithm>

namespace cardan::models {

using namespace mesh;

namespace {

// Output flange at the rear of a power unit: face at X = -L, facing -X, with its neck
// reaching into the housing.
Mesh outputFlange(double lengthMm, int flangeNominalMm, double neckLengthMm) {
    const FlangeSize& f = flangeSize(flangeNominalMm);
    const double back = -lengthMm + f.plateThickness;
    return merged(
        {flangePlate(f, -lengthMm, +1), cylinder(Axis::X, f.hubRadius, back, back + neckLengthMm)});
}

// The bolted ring of a bell housing where it meets the flywheel housing.
Mesh housingFaceRing(double outerRadius) {
    return discWithHoles(Axis::X, outerRadius, outerRadius - 50, {12, outerRadius - 22, 6}, -14, 0,
                         96);
}

struct AutomaticParts {
    Mesh housing, pan, cooler, flange;
};

AutomaticParts automaticParts(double L, int flangeNominalMm) {
    AutomaticParts p;
    p.housing = merged({
        housingFaceRing(262),
        // Torque converter housing narrowing into the gear case, then the retarder bulge.
        revolve({{-14, 0}, {-14, 245}, {-120, 245}, {-260, 200}, {-260, 0}}, Axis::X, 64),
        cylinder(Axis::X, 185, -260, -(L - 220), 64),
        cylinder(Axis::X, 205, -(L - 220), -(L - 110), 64),
        frustum(Axis::X, 120, 72, -(L - 110), -(L - 40), 48),
    });
    p.pan = box({-300, -250, -150}, {-(L - 260), -150, 150});
    p.cooler = box({-(L - 380), -100, 185}, {-(L - 240), 60, 255});
    p.flange = outputFlange(L, flangeNominalMm, 40 - flangeSize(flangeNominalMm).plateThickness);
    return p;
}

} // namespace

Mesh manualGearbox(double L, int flangeNominalMm) {
    const double caseEnd = -(L - 120);
    Mesh gearbox = merged({
        housingFaceRing(265),
        frustum(Axis::X, 245, 175, -14, -230, 64), // bell housing over the clutch
        box({caseEnd, -190, -160}, {-230, 150, 160}),
        frustum(Axis::X, 120, 85, caseEnd, -(L - 50)), // rear bearing cover
        outputFlange(L, flangeNominalMm, 50 - flangeSize(flangeNominalMm).plateThickness),
    });
    // Stiffening ribs round the case and the shift tower with its lever.
    for (double x : {-260.0, (caseEnd - 230) / 2, caseEnd + 30})
        gearbox.append(box({x - 6, -196, -166}, {x + 6, 156, 166}));
    const double mid = -L / 2;
    gearbox.append(box({mid - 60, 150, -60}, {mid + 60, 230, 60}));
    gearbox.append(cylinder(Axis::Y, 15, 230, 340, 16).shifted({mid, 0, 0}));
    return gearbox;
}

Mesh automaticGearbox(double L, int flangeNominalMm) {
    AutomaticParts p = automaticParts(L, flangeNominalMm);
    return merged({p.housing, p.pan, p.cooler, p.flange});
}

std::string automaticGearboxVrml(double L, int flangeNominalMm, const std::string& title) {
    AutomaticParts p = automaticParts(L, flangeNominalMm);
    return toVrml(title, {{p.housing, {0.70, 0.72, 0.75}},
                          {p.pan, {0.28, 0.28, 0.30}},
                          {p.cooler, {0.45, 0.50, 0.42}},
                          {p.flange, {0.50, 0.50, 0.55}}});
}

Mesh electricMotor(double L, int flangeNominalMm) {
    const double frameEnd = -(L - 90);
    Mesh motor = merged({
        frustum(Axis::X, 210, 250, 0, -40, 64), // non-drive end shield with the fan cowl
        starPrism(Axis::X, toothedSection(36, 250, 275), -40, frameEnd), // ribbed stator frame
        frustum(Axis::X, 255, 150, frameEnd, -(L - 40), 64),             // drive end shield
        cylinder(Axis::X, 90, -(L - 40), -(L - 20)),                     // bearing cap
        box({-L / 2 - 90, 265, -90}, {-L / 2 + 90, 345, 90}),            // terminal box
    });
    // Either a flange on the shaft end or the plain shaft that takes a bored fork-flange.
    motor.append(flangeNominalMm > 0 ? outputFlange(L, flangeNominalMm,
                                                    20 - flangeSize(flangeNominalMm).plateThickness)
                                     : cylinder(Axis::X, 25, -L, -(L - 20)));
    for (double x : {-90.0, -(L - 180)}) // mounting feet under the frame
        motor.append(box({x - 30, -330, -230}, {x + 30, -235, 230}));
    return motor;
}

Mesh saeAdapter(double ringLengthMm, double outerRadiusMm) {
    return discWithHoles(Axis::X, outerRadiusMm, outerRadiusMm - 55, {12, outerRadiusMm - 25, 6},
                         -ringLengthMm, 0, 96);
}

Mesh inductor(double startMm, double lengthMm, int flangeNominalMm) {
    const FlangeSize& f = flangeSize(flangeNominalMm);
    const double x0 = -startMm, x1 = -(startMm + lengthMm);
    const double plate = std::min(8.0, lengthMm / 4);
    const double middle = (x0 + x1) / 2;
    const double ring = std::min(18.0, lengthMm / 3);
    return merged({
        discWithHoles(Axis::X, f.outerRadius, 0, f.bolts, x0 - plate, x0),
        discWithHoles(Axis::X, f.outerRadius, 0, f.bolts, x1, x1 + plate),
        cylinder(Axis::X, f.hubRadius + 15, x1 + plate, x0 - plate),
        // Toothed pulse ring and the inductive sensor reading it from above.
        starPrism(Axis::X, toothedSection(40, f.outerRadius + 8, f.outerRadius + 16),
                  middle - ring / 2, middle + ring / 2),
        box({middle - 14, f.outerRadius + 19, -14}, {middle + 14, f.outerRadius + 60, 14}),
        cylinder(Axis::Y, 5, f.outerRadius + 60, f.outerRadius + 95, 12).shifted({middle, 0, 0}),
    });
}

} // namespace cardan::models
