// The power unit apply: write-out of the three chosen models into the main scene, placement.
#include "power_unit_apply.h"

#include "catalogue/catalogue.h"
#include "catalogue/component_entry.h"
#include "catalogue/model_writeout.h"
#include "layout/placement.h"

namespace cardan {

namespace {

using catalogue::Dataset;
using catalogue::DatasetId;
using catalogue::WriteOut;

struct Component {
    DatasetId dataset;
    catalogue::ModelSource source; // extension unused for the power unit
    ObjectId object;
    std::string_view failure;
};

// Writes out and loads the model of the row `text` names. False when that failed; `found`
// tells whether a row was chosen at all.
bool loadChosen(const Component& component, const std::string& text, Scene& scene,
                catalogue::Catalogue& catalogue, const std::filesystem::path& programDir,
                bool& found, std::string& message) {
    Dataset& dataset = catalogue[component.dataset];
    const Dataset::LocateResult located =
        catalogue::locateDesignation(dataset, component.source.designationField, text);
    found = located.found;
    if (!located.status.ok()) {
        message = std::string(component.failure) + "\n" + located.status.message();
        return false;
    }
    if (!located.found)
        return true;
    const catalogue::MeshLoad load = [&scene, &component](const std::filesystem::path& file) {
        return scene.loadMesh(component.object, file);
    };
    const WriteOut written =
        component.dataset == DatasetId::Query_KPP
            ? catalogue::writeOutPowerUnitModel(dataset, programDir, load)
            : catalogue::writeOutModel(dataset, component.source, programDir, load);
    if (written.result == WriteOut::Result::Failed) {
        message = std::string(component.failure);
        return false;
    }
    return true;
}

} // namespace

PowerUnitApply applyPowerUnit(Layout& layout, Scene& scene, catalogue::Catalogue& catalogue,
                              const std::filesystem::path& programDir,
                              const PowerUnitChoice& choice) {
    if (auto refused = checkPowerUnitAttachment(layout.kpp))
        return {PowerUnitApply::Result::NoCoordinates, *refused};

    using catalogue::kTempFolder;
    const Component powerUnit{DatasetId::Query_KPP,
                              {"3D", "Obozn", kTempFolder, ""},
                              ObjectId::GMP,
                              catalogue::kPowerUnitLoadFailed};
    const Component adapter{DatasetId::Query_PerehSAE,
                            {"3D_pereh", "Obozn_pereh", kTempFolder, ".stl"},
                            ObjectId::PerehSAE,
                            catalogue::kStlLoadFailed};
    const Component inductor{DatasetId::Query_Induk,
                             {"3D_induk", "Obozn_induk", kTempFolder, ".stl"},
                             ObjectId::Induk,
                             catalogue::kStlLoadFailed};

    std::string message;
    bool powerUnitFound = false, found = false;
    // The first model that fails ends the apply: the scene shows what was placed before and
    // the main window keeps its inputs, so no shaft is computed from a half-made apply.
    if (!loadChosen(powerUnit, choice.powerUnit, scene, catalogue, programDir, powerUnitFound,
                    message) ||
        !loadChosen(adapter, choice.adapter, scene, catalogue, programDir, found, message) ||
        !loadChosen(inductor, choice.inductor, scene, catalogue, programDir, found, message))
        return {PowerUnitApply::Result::ModelFailed, message};

    placePowerUnit(layout, scene);

    if (powerUnitFound) {
        const Dataset& kpp = catalogue[DatasetId::Query_KPP];
        if (const auto extension = catalogue::extensionForFormat(kpp.readText("Rashirenie")))
            (void)catalogue::removeModelFile(programDir, kTempFolder, kpp.readText("Obozn"),
                                             *extension);
    }
    return {};
}

} // namespace cardan
