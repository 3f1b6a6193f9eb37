// The shaft calculation run. Joint centres pass through the scene (single precision) and
// every later step reads the rounded values, as the result panel shows them. Lengths and
// angles follow from the two joint centres; the verdict from the resultant angles.
#include "shaft.h"

#include "program_directory.h"
#include "units.h"

#include <cmath>
#include <optional>

namespace cardan {

namespace {

using model_files::under;

// Power-unit-side joint centre K: the reference point moved back along the unit's axis by
// the unit, the inductor and the fork-flange up to its joint centre.
Vec3 powerUnitJointCentre(const Layout& layout) {
    const double v = toRadians(layout.powerUnit.NE_al_v);
    const double g = toRadians(layout.powerUnit.NE_al_g);
    const double s = (layout.powerUnit.NE_LL + layout.powerUnit.NE_induk) +
                     layout.forkFlanges.NE_vybor_L_vil_flan_KPP;
    const Ishod_dannye& ishod = layout.inputs;
    return {ishod.NE_X - std::cos(v) * s * std::cos(g), ishod.NE_Y - std::sin(v) * s,
            ishod.NE_Z + std::cos(v) * s * std::sin(g)};
}

// Axle-side joint centre M: along the input axis from (0, Ly, Lz) by the flange distance
// and the fork-flange length.
Vec3 axleJointCentre(const Layout& layout) {
    const AxleValues& most = layout.axle;
    const double av = toRadians(most.NE_al_v_reduk);
    const double ag = toRadians(most.NE_al_g_reduk);
    const double t = most.NE_Lx_reduk + layout.forkFlanges.NE_vybor_L_vil_flan_most;
    return {std::cos(av) * t * std::cos(ag), std::sin(av) * t + most.NE_Ly_reduk,
            most.NE_Lz_reduk - std::cos(av) * t * std::sin(ag)};
}

// The joint centres as the scene will hold them decide the last two checks.
Outcome validate(const Layout& layout, const Vec3& kpp, const Vec3& most) {
    auto stop = [](std::string_view message) { return Outcome::stopped(std::string(message)); };
    const ForkFlangeValues& vilki = layout.forkFlanges;
    if (vilki.NE_vybor_L_vil_flan_KPP == 0)
        return stop(kMsgKppForkLengthZero);
    if (vilki.NE_vybor_L_vil_flan_most == 0)
        return stop(kMsgMostForkLengthZero);
    if (vilki.Edit_vybor_T_vil_flan_KPP.empty())
        return stop(kMsgKppForkSizeMissing);
    if (vilki.Edit_vybor_T_vil_most.empty())
        return stop(kMsgMostForkSizeMissing);
    for (double c : {kpp.x, kpp.y, kpp.z, most.x, most.y, most.z})
        if (!std::isfinite(single(c)))
            return stop(kMsgJointsOutOfRange);
    if (single(kpp.x) == single(most.x))
        return stop(kMsgJointsSameX);
    return Outcome::done();
}

// Sizes are compared exactly: "T-150" and "T-180" begin with a Latin T; the Cyrillic
// spelling, "T-120", "Т-200" and a smooth axle side load no model and are no error.
std::optional<std::string_view> powerUnitForkFlangeModel(const std::string& size) {
    if (size == "T-150")
        return model_files::kForkFlangeT150Kpp;
    if (size == "T-180")
        return model_files::kForkFlangeT180Kpp;
    if (size == "Гладкий")
        return model_files::kForkFlangeMotor;
    return std::nullopt;
}

std::optional<std::string_view> axleForkFlangeModel(const std::string& size) {
    if (size == "T-150")
        return model_files::kForkFlangeT150Most;
    if (size == "T-180")
        return model_files::kForkFlangeT180Most;
    return std::nullopt;
}

// Writes a point into an object's position and returns what the scene holds.
Vec3 placeAndReadBack(SceneObject& object, const Vec3& point) {
    object.setPosition(point);
    return object.positionVec();
}

double tanDeg(double degrees) {
    return std::tan(toRadians(degrees));
}
double atanDeg(double value) {
    return toDegrees(std::atan(value));
}

// The joint centres as the result fields hold them: every length and angle is read from
// these, so the panel, the sweep and the calculator agree to the last bit.
struct Joints {
    double kx, ky, kz, mx, my, mz;
};

Joints jointsOf(const Rezult_rash& r) {
    return {r.NE_koordin_harnir_KPP_x,  r.NE_koordin_harnir_KPP_y,  r.NE_koordin_harnir_KPP_z,
            r.NE_koordin_harnir_most_x, r.NE_koordin_harnir_most_y, r.NE_koordin_harnir_most_z};
}

// The vertical rise of the power-unit joint over the axle joint, the axle raised by
// `travel` (a negative travel lowers it).
double riseAtTravel(const Joints& j, double travel) {
    return j.ky - (j.my + travel);
}

// Lш at a travel: the horizontal distance H stretched by the vertical slope over the X
// distance alone; the travel keeps H and changes only that slope.
double jointLengthAtTravel(const Joints& j, double travel) {
    const double dx = j.kx - j.mx;
    const double h = std::sqrt((j.kz - j.mz) * (j.kz - j.mz) + dx * dx);
    return h / std::cos(std::atan(riseAtTravel(j, travel) / dx));
}

double flangeLengthAtTravel(const Layout& layout, const Joints& j, double travel) {
    const double lk = layout.forkFlanges.NE_vybor_L_vil_flan_KPP;
    const double lm = layout.forkFlanges.NE_vybor_L_vil_flan_most;
    return jointLengthAtTravel(j, travel) + (lk + lm);
}

struct JointAngles {
    double bvMost, bvKpp, bhMost, bhKpp, resultantMost, resultantKpp;
};

// The joint angles with the axle raised by `travel`; the horizontal angles do not depend
// on it.
JointAngles jointAnglesAtTravel(const Layout& layout, const Joints& j, double travel) {
    const double v = layout.powerUnit.NE_al_v, g = layout.powerUnit.NE_al_g;
    const double av = layout.axle.NE_al_v_reduk, ag = layout.axle.NE_al_g_reduk;
    const double dx = j.kx - j.mx;
    // The shaft rises toward +X by phiV and toward +Z by phiH; the horizontal placement
    // angles turn toward -Z, hence they are added, not subtracted.
    const double phiV = atanDeg(riseAtTravel(j, travel) / dx);
    const double phiH = atanDeg((j.kz - j.mz) / dx);
    JointAngles a{};
    a.bvMost = std::fabs(phiV - av);
    a.bvKpp = std::fabs(phiV - v);
    a.bhMost = std::fabs(phiH + ag);
    a.bhKpp = std::fabs(phiH + g);
    a.resultantMost = resultantAngleDeg(a.bvMost, a.bhMost);
    a.resultantKpp = resultantAngleDeg(a.bvKpp, a.bhKpp);
    return a;
}

// Steps 10 to 17: the angles, read from the joint centre fields.
void computeJointAngles(Layout& layout) {
    Rezult_rash& r = layout.results;
    const Joints joints = jointsOf(r);
    const double bump = layout.inputs.NE__proboy, rebound = layout.inputs.NE__otboy;

    const JointAngles nominal = jointAnglesAtTravel(layout, joints, 0);
    r.NE_bv_most = nominal.bvMost;
    r.NE_bv_KPP = nominal.bvKpp;
    r.NE_bh_most = nominal.bhMost;
    r.NE_bh_KPP = nominal.bhKpp;
    r.NE_brez_most = nominal.resultantMost;
    r.NE_brez_KPP = nominal.resultantKpp;

    // Bump raises and rebound lowers the axle joint; the horizontal angles stay nominal.
    const JointAngles atBump = jointAnglesAtTravel(layout, joints, bump);
    r.NEУголПробояРезультМоста = atBump.resultantMost;
    r.NEУголПробояРезультКПП = atBump.resultantKpp;
    const JointAngles atRebound = jointAnglesAtTravel(layout, joints, -rebound);
    r.NEУголОтбояРезультМоста = atRebound.resultantMost;
    r.NEУголОтбояРезультКПП = atRebound.resultantKpp;

    r.brezMostColour = resultantAngleColour(r.NE_brez_most);
    r.brezKppColour = resultantAngleColour(r.NE_brez_KPP);

    r.NE_be = equivalentAngleDeg(r.NE_brez_most, r.NE_brez_KPP);
    const bool exceeds = equivalentAngleExceeds(r.NE_be);
    r.StaticText_v_norme = exceeds ? kVerdictExceeds : kVerdictWithinNorm;
    r.beColour = exceeds ? FontColour::Red : FontColour::Green;

    r.NE_fi_most = forkPhaseAngleDeg(r.NE_bh_most, r.NE_bv_most);
    r.NE_fi_KPP = forkPhaseAngleDeg(r.NE_bh_KPP, r.NE_bv_KPP);

    if (std::fabs(r.NE_brez_KPP) == std::fabs(r.NE_brez_most))
        r.RadioGroup_shema = kSchemeZZ;
    r.NE_fi_summar =
        r.RadioGroup_shema == kSchemeZW ? r.NE_fi_most + r.NE_fi_KPP : r.NE_fi_most - r.NE_fi_KPP;
}

} // namespace

// Comparisons with an undefined value fail, so it paints red and exceeds the norm.
FontColour resultantAngleColour(double angleDeg) {
    return angleDeg <= kResultantAngleLimitDeg ? FontColour::Green : FontColour::Red;
}

bool equivalentAngleExceeds(double angleDeg) {
    return !(angleDeg < kEquivalentAngleLimitDeg);
}

// A joint with no angle at all needs no phase shift: 0 instead of the undefined 0/0.
double forkPhaseAngleDeg(double horizontalDeg, double verticalDeg) {
    const double th = tanDeg(horizontalDeg), tv = tanDeg(verticalDeg);
    if (th == 0 && tv == 0)
        return 0;
    return std::fabs(atanDeg(th / tv));
}

double equivalentAngleDeg(double resultantAxleDeg, double resultantPowerUnitDeg) {
    return std::sqrt(std::fabs(resultantAxleDeg * resultantAxleDeg -
                               resultantPowerUnitDeg * resultantPowerUnitDeg));
}

ShaftAtTravel shaftAtTravel(const Layout& layout, double travelMm) {
    const Joints joints = jointsOf(layout.results);
    const JointAngles angles = jointAnglesAtTravel(layout, joints, travelMm);
    return {travelMm, flangeLengthAtTravel(layout, joints, travelMm), angles.resultantMost,
            angles.resultantKpp, equivalentAngleDeg(angles.resultantMost, angles.resultantKpp)};
}

double resultantAngleDeg(double verticalDeg, double horizontalDeg) {
    const double tb = tanDeg(horizontalDeg), ta = tanDeg(verticalDeg);
    return atanDeg(std::sqrt(tb * tb + ta * ta));
}

ShaftRunInputs shaftRunInputs(const Layout& layout) {
    const Ishod_dannye& ishod = layout.inputs;
    const PowerUnitValues& kpp = layout.powerUnit;
    const AxleValues& most = layout.axle;
    const ForkFlangeValues& vilki = layout.forkFlanges;
    return {ishod.NE_X,
            ishod.NE_Y,
            ishod.NE_Z,
            ishod.NE__proboy,
            ishod.NE__otboy,
            kpp.NE_al_v,
            kpp.NE_al_g,
            kpp.NE_LL,
            kpp.NE_induk,
            most.NE_Lx_reduk,
            most.NE_Ly_reduk,
            most.NE_Lz_reduk,
            most.NE_al_v_reduk,
            most.NE_al_g_reduk,
            most.NE_proboy,
            most.NE_otboy,
            vilki.NE_vybor_L_vil_flan_KPP,
            vilki.NE_vybor_L_vil_flan_most,
            vilki.Edit_vybor_T_vil_flan_KPP,
            vilki.Edit_vybor_T_vil_most,
            layout.results.RadioGroup_shema};
}

bool sameRunInputs(const ShaftRunInputs& a, const ShaftRunInputs& b) {
    const auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
    const double ShaftRunInputs::*numbers[] = {&ShaftRunInputs::NE_X,
                                               &ShaftRunInputs::NE_Y,
                                               &ShaftRunInputs::NE_Z,
                                               &ShaftRunInputs::NE__proboy,
                                               &ShaftRunInputs::NE__otboy,
                                               &ShaftRunInputs::NE_al_v,
                                               &ShaftRunInputs::NE_al_g,
                                               &ShaftRunInputs::NE_LL,
                                               &ShaftRunInputs::NE_induk,
                                               &ShaftRunInputs::NE_Lx_reduk,
                                               &ShaftRunInputs::NE_Ly_reduk,
                                               &ShaftRunInputs::NE_Lz_reduk,
                                               &ShaftRunInputs::NE_al_v_reduk,
                                               &ShaftRunInputs::NE_al_g_reduk,
                                               &ShaftRunInputs::NE_proboy,
                                               &ShaftRunInputs::NE_otboy,
                                               &ShaftRunInputs::NE_vybor_L_vil_flan_KPP,
                                               &ShaftRunInputs::NE_vybor_L_vil_flan_most};
    for (const auto number : numbers)
        if (!same(a.*number, b.*number))
            return false;
    return a.Edit_vybor_T_vil_flan_KPP == b.Edit_vybor_T_vil_flan_KPP &&
           a.Edit_vybor_T_vil_most == b.Edit_vybor_T_vil_most &&
           a.RadioGroup_shema == b.RadioGroup_shema;
}

Outcome runShaftCalculation(Layout& layout, Scene& scene, const std::filesystem::path& programDir) {
    const Vec3 powerUnitJoint = powerUnitJointCentre(layout);
    const Vec3 axleJoint = axleJointCentre(layout);
    if (Outcome valid = validate(layout, powerUnitJoint, axleJoint); !valid.isDone())
        return valid;

    ForkFlangeValues& vilki = layout.forkFlanges;
    Rezult_rash& r = layout.results;
    const double lk = vilki.NE_vybor_L_vil_flan_KPP, lm = vilki.NE_vybor_L_vil_flan_most;

    // 2. Fork-flange models, power unit side first.
    if (auto file = powerUnitForkFlangeModel(vilki.Edit_vybor_T_vil_flan_KPP))
        if (Outcome loaded = scene.loadMesh(ObjectId::Vil_flan_KPP, under(programDir, *file));
            !loaded.isDone())
            return loaded;
    if (auto file = axleForkFlangeModel(vilki.Edit_vybor_T_vil_most))
        if (Outcome loaded = scene.loadMesh(ObjectId::Vil_flan_most, under(programDir, *file));
            !loaded.isDone())
            return loaded;

    // 3. Power-unit-side joint centre.
    const Vec3 k = placeAndReadBack(scene[ObjectId::SharV_F_KPP], powerUnitJoint);
    r.NE_koordin_harnir_KPP_x = k.x;
    r.NE_koordin_harnir_KPP_y = k.y;
    r.NE_koordin_harnir_KPP_z = k.z;

    // 4. Power-unit-side fork-flange at the output flange face, inductor not included.
    {
        const PowerUnitValues& kpp = layout.powerUnit;
        const Ishod_dannye& ishod = layout.inputs;
        const double v = toRadians(kpp.NE_al_v), g = toRadians(kpp.NE_al_g);
        const double ll = kpp.NE_LL;
        SceneObject& fork = scene[ObjectId::Vil_flan_KPP];
        const Vec3 at =
            placeAndReadBack(fork, {ishod.NE_X - std::cos(v) * ll * std::cos(g),
                                    ishod.NE_Y - std::sin(v) * ll, ishod.NE_Z + std::sin(g) * ll});
        fork.resetRotations(); // from rest: a repeated run orients as a first one
        fork.setRollAngle(kpp.NE_al_v);
        fork.setTurnAngle(kpp.NE_al_g);
        vilki.NE_koordin_VF_KPP_x = at.x;
        vilki.NE_koordin_VF_KPP_y = at.y;
        vilki.NE_koordin_VF_KPP_z = at.z;
    }

    // 5. Axle-side joint centre.
    const Vec3 m = placeAndReadBack(scene[ObjectId::SharV_F_Most], axleJoint);
    r.NE_koordin_harnir_most_x = m.x;
    r.NE_koordin_harnir_most_y = m.y;
    r.NE_koordin_harnir_most_z = m.z;

    // 6. Axle-side fork-flange at the input flange face. Its Y carries cos ag, which the
    // joint centre's Y does not: both as the layout has always computed them.
    {
        const AxleValues& most = layout.axle;
        const double av = toRadians(most.NE_al_v_reduk), ag = toRadians(most.NE_al_g_reduk);
        const double lx = most.NE_Lx_reduk;
        SceneObject& fork = scene[ObjectId::Vil_flan_most];
        const Vec3 at =
            placeAndReadBack(fork, {std::cos(av) * lx * std::cos(ag),
                                    std::sin(av) * lx * std::cos(ag) + most.NE_Ly_reduk,
                                    most.NE_Lz_reduk - std::cos(av) * lx * std::sin(ag)});
        fork.resetRotations();
        fork.setRollAngle(most.NE_al_v_reduk);
        fork.setTurnAngle(most.NE_al_g_reduk);
        vilki.NE_koordin_VF_most_x = at.x;
        vilki.NE_koordin_VF_most_y = at.y;
        vilki.NE_koordin_VF_most_z = at.z;
    }

    // 7. Fork-flange copies to the main window.
    layout.inputs.NE_flan_vil_KPP = lk;
    layout.inputs.Edit_flan_vil_KPP = vilki.Edit_vybor_T_vil_flan_KPP;
    layout.inputs.NE_flan_vil_most = lm;
    layout.inputs.Edit_flan_vil_most = vilki.Edit_vybor_T_vil_most;

    // 8. Lengths, from the joint centres as the result fields hold them; the bump and
    // rebound lengths with the axle window's travels.
    const Joints joints = jointsOf(r);
    r.NE_Lkard_harnir = jointLengthAtTravel(joints, 0);
    r.NE_Lkard_flan = flangeLengthAtTravel(layout, joints, 0);
    r.NE_Lkard_flan_proboy = flangeLengthAtTravel(layout, joints, layout.axle.NE_proboy);
    r.NE_Lkard_flan_otboy = flangeLengthAtTravel(layout, joints, -layout.axle.NE_otboy);

    // 9. Shaft halves: KardKPP runs along its -X from the power-unit joint, KardMost along
    // its +Y from the axle joint; both are stretched to Lш.
    if (Outcome loaded =
            scene.loadMesh(ObjectId::KardKPP, under(programDir, model_files::kShaftHalfKpp));
        !loaded.isDone())
        return loaded;
    if (Outcome loaded =
            scene.loadMesh(ObjectId::KardMost, under(programDir, model_files::kShaftHalfMost));
        !loaded.isDone())
        return loaded;
    const double dx = joints.kx - joints.mx;
    const double phiV = atanDeg((joints.ky - joints.my) / dx);
    const double phiH = atanDeg((joints.kz - joints.mz) / dx);
    SceneObject& halfKpp = scene[ObjectId::KardKPP];
    SceneObject& halfMost = scene[ObjectId::KardMost];
    // Set from rest: set over an earlier run's angles, the turn would go about an axis the
    // old roll had tilted and the half would leave its joint.
    halfKpp.resetRotations();
    halfMost.resetRotations();
    halfKpp.setRollAngle(phiV);
    halfKpp.setTurnAngle(-phiH);
    halfMost.setTurnAngle(-phiH);
    halfMost.setRollAngle(phiV - 90);
    const SceneObject& jointKpp = scene[ObjectId::SharV_F_KPP];
    const SceneObject& jointMost = scene[ObjectId::SharV_F_Most];
    for (int axis = 0; axis < 3; ++axis) {
        halfKpp.setPosition(axis, jointKpp.position(axis));
        halfMost.setPosition(axis, jointMost.position(axis));
    }
    r.NE_v_osnovn_pl = halfKpp.rollAngle();
    r.NE_h_osnovn_pl = halfKpp.turnAngle();
    halfKpp.setScale(0, r.NE_Lkard_harnir / model_files::kShaftHalfKppLength);
    halfMost.setScale(1, r.NE_Lkard_harnir / model_files::kShaftHalfMostLength);

    computeJointAngles(layout);
    return Outcome::done();
}

} // namespace cardan
