// The two worked layouts that engineers check the calculation against, and a mesh loader
// that records what the scene loads and can refuse chosen files.
#pragma once

#include "layout/records.h"
#include "layout/scene.h"

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace cardan::fixtures {

// Parallel layout: power unit and axle input on one line in plan, both angles 0.
// The reference point is set on the main window directly, as after an apply without
// an SAE adapter.
inline Layout parallelLayout() {
    Layout l;
    l.inputs.NE_X = 2000;
    l.inputs.NE_Y = 300;
    l.inputs.NE_Z = 0;
    l.powerUnit.NE_X = 2000;
    l.powerUnit.NE_Y = 300;
    l.powerUnit.NE_LL = 500;
    l.forkFlanges.NE_vybor_L_vil_flan_KPP = 100;
    l.forkFlanges.Edit_vybor_T_vil_flan_KPP = "T-150";
    l.forkFlanges.NE_vybor_L_vil_flan_most = 100;
    l.forkFlanges.Edit_vybor_T_vil_most = "T-150";
    l.axle.NE_Lx_reduk = 200;
    l.axle.NE_Ly_reduk = 100;
    l.inputs.NE__proboy = 65;
    l.inputs.NE__otboy = 85;
    return l;
}

// Layout with offsets: both units tilted and turned, an inductor, the unit off-centre.
inline Layout offsetLayout() {
    Layout l = parallelLayout();
    l.inputs.NE_Z = 50;
    l.powerUnit.NE_Z = 50;
    l.powerUnit.NE_al_v = 3;
    l.powerUnit.NE_al_g = 2;
    l.powerUnit.NE_induk = 50;
    l.axle.NE_al_v_reduk = 3;
    l.axle.NE_al_g_reduk = 1;
    l.forkFlanges.Edit_vybor_T_vil_flan_KPP = "T-180";
    l.forkFlanges.Edit_vybor_T_vil_most = "T-180";
    return l;
}

class RecordingLoader : public MeshLoader {
  public:
    std::vector<std::pair<ObjectId, std::filesystem::path>> loads;
    std::set<std::string> refusedFileNames; // file names whose reading fails
    std::vector<ObjectId> cleared;          // objects whose model was dropped, in order

    Outcome loadMesh(ObjectId object, const std::filesystem::path& file) override {
        if (refusedFileNames.count(file.filename().string()))
            return Outcome::failed("Не удаётся прочитать файл " + file.string());
        loads.emplace_back(object, file);
        return Outcome::done();
    }
    void clearMesh(ObjectId object) override { cleared.push_back(object); }
    bool loaded(ObjectId object, const std::string& fileName) const {
        for (const auto& [id, path] : loads)
            if (id == object && path.filename() == fileName)
                return true;
        return false;
    }
};

} // namespace cardan::fixtures
