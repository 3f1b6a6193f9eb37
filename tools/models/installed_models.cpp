// Geometry of the axle, fork-flange and shaft models. The shaft halves are scaled by the
// calculation (KV_KPP along its X by Lш/600, KV_Most along its Y by Lш/550), so their
// lengths are exact and their yokes short, to keep the stretch of the yokes small.
#include "models/installed_models.h"

#include "layout/program_directory.h"
#include "mesh/stl.h"
#include "mesh/vrml.h"
#include "models/parts.h"

#include <cmath>

namespace cardan::models {

using namespace mesh;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Half-track of the rear twin wheels: the hubs stand at Z = ±900.
constexpr double kHubZ = 900;

std::vector<Point2> tyreProfile(double z0, double z1) {
    // Section of a 11R22.5-like tyre: bead at the rim, rounded shoulders, flat tread.
    return {{z0, 283},      {z0, 470},      {z0 + 22, 512}, {z0 + 60, 525},
            {z1 - 60, 525}, {z1 - 22, 512}, {z1, 470},      {z1, 283}};
}

// The right-hand hub (outboard toward +Z); the left one is this turned half round Y.
Mesh rightWheelHub() {
    Mesh hub = merged({
        cylinder(Axis::Z, 105, kHubZ - 80, kHubZ),                  // hub barrel on the spindle
        cylinder(Axis::Z, 190, kHubZ, kHubZ + 15),                  // wheel flange
        frustum(Axis::Z, 78, 58, kHubZ + 15, kHubZ + 85),           // hub cap over the bearing
        tube(Axis::Z, 276, 80, kHubZ + 3, kHubZ + 30),              // wheel discs of the twins
        tube(Axis::Z, 290, 276, kHubZ - 285, kHubZ + 5),            // inner rim
        tube(Axis::Z, 290, 276, kHubZ + 25, kHubZ + 315),           // outer rim
        revolve(tyreProfile(kHubZ - 280, kHubZ), Axis::Z, 64),      // inner tyre
        revolve(tyreProfile(kHubZ + 30, kHubZ + 310), Axis::Z, 64), // outer tyre
    });
    // Ten studs on the 335 mm circle with their nuts on the outer wheel disc.
    for (int i = 0; i < 10; ++i) {
        const double a = 2 * kPi * i / 10;
        const Vec3 at{167.5 * std::cos(a), 167.5 * std::sin(a), 0};
        hub.append(cylinder(Axis::Z, 11, kHubZ + 15, kHubZ + 62, 12).shifted(at));
        hub.append(hexagon(Axis::Z, 19, kHubZ + 30, kHubZ + 50).shifted(at));
    }
    return hub;
}

} // namespace

Mesh axleHousing() {
    Mesh housing = merged({
        box({-60, -65, -600}, {60, 65, 600}), // box-section beam
        cylinder(Axis::Z, 62, -850, -600),    // spindles under the hubs
        cylinder(Axis::Z, 62, 600, 850),
    });
    for (int side : {-1, 1}) {
        const double z = side * 480.0;
        housing.append(box({-95, 65, z - 55}, {95, 85, z + 55}));   // spring pad
        housing.append(box({-70, -85, z - 45}, {70, -65, z + 45})); // U-bolt plate underneath
        // Brake: backing plate and drum, inside the rim of the inner wheel.
        housing.append(side < 0 ? cylinder(Axis::Z, 225, -690, -680)
                                : cylinder(Axis::Z, 225, 680, 690));
        housing.append(side < 0 ? cylinder(Axis::Z, 210, -815, -690)
                                : cylinder(Axis::Z, 210, 690, 815));
    }
    return housing;
}

Mesh wheelHub(int side) {
    const Mesh right = rightWheelHub();
    return side > 0 ? right : right.turned(Axis::Y, 180);
}

std::string finalDriveHousingVrml() {
    // The banjo bulge lies across the vehicle round the origin of the group; the carrier
    // and pinion nose run along the input axis (+X) and end at X = 150, short of the
    // input flange, which the layout places at Lx along the same axis.
    const Mesh banjo = revolve({{-160, 0},
                                {-155, 70},
                                {-140, 140},
                                {-110, 190},
                                {-70, 220},
                                {-20, 225},
                                {40, 225},
                                {55, 212},
                                {55, 0}},
                               Axis::X, 64);
    Mesh carrier = merged({
        discWithHoles(Axis::X, 238, 0, {16, 228, 7}, 40, 58, 64), // carrier flange on the banjo
        frustum(Axis::X, 172, 98, 58, 115), cylinder(Axis::X, 72, 115, 150), // pinion bearing nose
    });
    for (int i = 0; i < 16; ++i) {
        const double a = 2 * kPi * (i + 0.5) / 16;
        carrier.append(
            hexagon(Axis::X, 10, 58, 68).shifted({0, 228 * std::cos(a), 228 * std::sin(a)}));
    }
    const Mesh plug = cylinder(Axis::Y, 16, 200, 235).shifted({-40, 0, 60}); // breather boss
    return toVrml(
        "bangomosta: final drive housing (banjo) with the pinion nose along +X",
        {{banjo, {0.30, 0.32, 0.35}}, {carrier, {0.55, 0.57, 0.60}}, {plug, {0.20, 0.20, 0.22}}});
}

Mesh axleInputFlange(int nominalMm) {
    const FlangeSize& f = flangeSize(nominalMm);
    const double back = -f.plateThickness;
    return merged({
        flangePlate(f, 0, -1),
        cylinder(Axis::X, f.hubRadius, back - 45, back),           // centring hub on the pinion
        hexagon(Axis::X, f.hubRadius * 0.7, back - 58, back - 45), // pinion nut
    });
}

Mesh forkFlangePowerUnit(int nominalMm) {
    const FlangeSize& f = flangeSize(nominalMm);
    const JointSize& j = jointSize(nominalMm);
    const double back = -f.plateThickness;
    return merged({
        flangePlate(f, 0, -1),
        yokeEars(j, back + 1, -kForkFlangeLengthMm),
        jointCross(j, -kForkFlangeLengthMm),
    });
}

Mesh forkFlangeMotor() {
    // For an electric motor: the yoke sits on a hub bored for the plain motor shaft.
    const JointSize& j = jointSize(150);
    return merged({
        tube(Axis::X, 45, 25, -62, 0),
        cylinder(Axis::X, 58, -74, -62),
        yokeEars(j, -73, -kForkFlangeLengthMm),
        jointCross(j, -kForkFlangeLengthMm),
    });
}

Mesh forkFlangeAxle(int nominalMm) {
    // The same part turned end for end: face at X = 0, yoke toward +X.
    return forkFlangePowerUnit(nominalMm).turned(Axis::Y, 180);
}

Mesh shaftHalfPowerUnit() {
    const JointSize& j = jointSize(150);
    return merged({
        yokeEars(j, -42, 0).turned(Axis::X, 90), // ears at ±Y, bore along Y
        cylinder(Axis::X, 56, -58, -41),         // yoke base
        frustum(Axis::X, 52, 46, -58, -80),      // weld neck
        tube(Axis::X, 45, 40, -80, -580),        // shaft tube, 90 mm outside
        tube(Axis::X, 48, 31, -580, -600),       // slip joint seal at the open end
    });
}

Mesh shaftHalfAxle() {
    const JointSize& j = jointSize(150);
    // Drawn along X like the other half, then stood up along +Y with the bore along X.
    const Transform upright = Transform::turn(Axis::X, 90).then(Transform::turn(Axis::Z, 90));
    return merged({
        yokeEars(j, 42, 0).placed(upright), cylinder(Axis::Y, 56, 41, 58), // yoke base
        cylinder(Axis::Y, 48, 58, 170),                                    // slip yoke sleeve
        frustum(Axis::Y, 48, 34, 170, 190),                                // dust boot
        starPrism(Axis::Y, toothedSection(16, 27, 30), 190, 550),          // splined shaft
    });
}

const std::vector<ModelFile>& installedModelFiles() {
    namespace mf = model_files;
    auto stl = [](Mesh (*draw)(), const char* title) {
        return [draw, title] { return toBinaryStl(draw(), title); };
    };
    static const std::vector<ModelFile> files{
        {std::string(mf::kAxleHousing), stl(axleHousing, "Most: driving axle housing")},
        {std::string(mf::kLeftHub), [] { return toBinaryStl(wheelHub(-1), "StupLeftMosta"); }},
        {std::string(mf::kRightHub), [] { return toBinaryStl(wheelHub(1), "StupRightMosta"); }},
        {std::string(mf::kFinalDriveHousing), finalDriveHousingVrml},
        {std::string(mf::kAxleFlange150),
         [] { return toBinaryStl(axleInputFlange(150), "FlanecMosta150"); }},
        {std::string(mf::kAxleFlange180),
         [] { return toBinaryStl(axleInputFlange(180), "FlanecMosta180"); }},
        {std::string(mf::kForkFlangeT150Kpp),
         [] { return toBinaryStl(forkFlangePowerUnit(150), "Flan-VilkaT150(Kpp)"); }},
        {std::string(mf::kForkFlangeT180Kpp),
         [] { return toBinaryStl(forkFlangePowerUnit(180), "Flan-VilkaT180(Kpp)"); }},
        {std::string(mf::kForkFlangeMotor), stl(forkFlangeMotor, "Flan-Vilka(ElecDv)")},
        {std::string(mf::kForkFlangeT150Most),
         [] { return toBinaryStl(forkFlangeAxle(150), "Flan-VilkaT150(Most)"); }},
        {std::string(mf::kForkFlangeT180Most),
         [] { return toBinaryStl(forkFlangeAxle(180), "Flan-VilkaT180(Most)"); }},
        {std::string(mf::kShaftHalfKpp), stl(shaftHalfPowerUnit, "KV_KPP: shaft tube half")},
        {std::string(mf::kShaftHalfMost), stl(shaftHalfAxle, "KV_Most: slip yoke half")},
    };
    return files;
}

} // namespace cardan::models
