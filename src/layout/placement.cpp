// Power unit and axle placement arithmetic. The power unit's model position is the
// attachment point moved back along the unit's axis by the SAE adapter length; the
// axle's input flange group stands at (0, Ly, Lz), turned by the input axis angles.
#include "placement.h"

#include "program_directory.h"
#include "units.h"

#include <cmath>

namespace cardan {

Outcome checkPowerUnitAttachment(const PowerUnitValues& kpp) {
    if (kpp.NE_X == 0) // only X tells whether coordinates were inserted
        return Outcome::stopped(std::string(kMsgNoPowerUnitCoordinates));
    return Outcome::done();
}

void placePowerUnit(Layout& layout, Scene& scene) {
    const PowerUnitValues& kpp = layout.powerUnit;
    const double v = toRadians(kpp.NE_al_v);
    const double g = toRadians(kpp.NE_al_g);
    const double sae = kpp.NE_SAE;

    // Roll and turn are set from rest: set over the angles of an earlier apply, the turn
    // would go about an axis the old roll had already tilted, and a repeated apply would
    // leave the unit otherwise oriented than the same apply in a fresh scene.
    for (ObjectId id : {ObjectId::PerehSAE, ObjectId::GMP, ObjectId::Induk}) {
        scene[id].resetRotations();
        scene[id].setRollAngle(kpp.NE_al_v);
        scene[id].setTurnAngle(kpp.NE_al_g);
    }

    const Vec3 attachment{kpp.NE_X, kpp.NE_Y, kpp.NE_Z};
    scene[ObjectId::PerehSAE].setPosition(attachment);
    // The Z shift carries no cos v: the layout's own approximation, kept as engineers
    // have always read it.
    SceneObject& gmp = scene[ObjectId::GMP];
    gmp.setPosition({kpp.NE_X - std::cos(v) * sae * std::cos(g), kpp.NE_Y - std::sin(v) * sae,
                     std::sin(g) * sae + kpp.NE_Z});
    scene[ObjectId::Induk].setPosition(attachment);

    Ishod_dannye& ishod = layout.inputs;
    ishod.NE_X = gmp.position(0);
    ishod.NE_Y = gmp.position(1);
    ishod.NE_Z = gmp.position(2);
    ishod.NE_al_v = kpp.NE_al_v;
    ishod.NE_al_g = kpp.NE_al_g;
    ishod.Edit_KPP = kpp.ComboBox_KPP;
    ishod.NE_L_KPP = kpp.NE_LL;
    ishod.NE_L_perehSAE = sae;
}

namespace {

Outcome placeAxleModels(const AxleValues& most, Scene& scene,
                        const std::filesystem::path& programDir) {
    using namespace model_files;
    const bool t180 = most.RadioGroup_Flanec == 1;
    const ObjectId flange = t180 ? ObjectId::Flanec_180_mosta : ObjectId::Flanec_150_mosta;
    const std::pair<ObjectId, std::string_view> loads[] = {
        {ObjectId::Most, kAxleHousing},
        {ObjectId::StupLeftMosta, kLeftHub},
        {ObjectId::StupRignMosta, kRightHub},
        {ObjectId::BangoMosta, kFinalDriveHousing},
        {flange, t180 ? kAxleFlange180 : kAxleFlange150},
    };
    for (const auto& [object, file] : loads) {
        if (!scene.loadMesh(object, under(programDir, file)).isDone())
            return Outcome::stopped(std::string(kMsgAxleModelNotLoaded));
    }

    scene[flange].setPosition(0, most.NE_Lx_reduk); // in the carrier group's frame
    SceneObject& group = scene[ObjectId::Bango_Flanec];
    group.setPosition(2, most.NE_Lz_reduk);
    group.setPosition(1, most.NE_Ly_reduk);
    group.resetRotations(); // from rest, as the power unit: a repeated apply as a first one
    group.setRollAngle(most.NE_al_v_reduk);
    group.setTurnAngle(most.NE_al_g_reduk);
    return Outcome::done();
}

} // namespace

Outcome applyAxle(Layout& layout, Scene& scene, const std::filesystem::path& programDir) {
    Outcome placed = Outcome::done();
    if (layout.axle.ComboBox_most_selected)
        placed = placeAxleModels(layout.axle, scene, programDir);
    copyAxleToMainWindow(layout);
    return placed;
}

void copyAxleToMainWindow(Layout& layout) {
    const AxleValues& most = layout.axle;
    Ishod_dannye& ishod = layout.inputs;
    ishod.NE__proboy = most.NE_proboy;
    ishod.NE__otboy = most.NE_otboy;
    ishod.Edit_Most = most.ComboBox_most;
    ishod.NE_X_most = most.NE_Lx_reduk;
    ishod.NE_Y_most = most.NE_Ly_reduk;
    ishod.NE_Z_most = most.NE_Lz_reduk;
    ishod.NE_al_v_most = most.NE_al_v_reduk;
    ishod.NE_al_g_most = most.NE_al_g_reduk;
}

} // namespace cardan
