// " Применить" of the power-unit window without its window: the chosen power unit, adapter
// and inductor models written out from the catalogue into the main scene, then the
// placement and the copies into the main window's inputs (the layout core does those).
#pragma once

#include "layout/records.h"
#include "layout/scene.h"

#include <filesystem>
#include <string>

namespace cardan {

namespace catalogue {
class Catalogue;
}

// The selectors' texts; a text that names no catalogue row counts as nothing chosen.
struct PowerUnitChoice {
    std::string powerUnit; // ComboBox_KPP
    std::string adapter;   // ComboBox_PerehSAE
    std::string inductor;  // ComboBox_Induk
};

struct PowerUnitApply {
    enum class Result {
        NoCoordinates, // the attachment point was never inserted: nothing changed
        ModelFailed,   // a model could not be written out or loaded: the apply ended there
        Placed,        // models placed and copied into the main window
    };
    Result result = Result::Placed;
    std::string message; // for NoCoordinates and ModelFailed
};

// Models of the rows the texts name are written to "Temp/" and loaded into GMP, PerehSAE and
// Induk; a row without a model, or nothing chosen, leaves the object's model as it was. The
// power unit's file is removed afterwards. Positions and orientations follow the working
// values whatever was chosen.
PowerUnitApply applyPowerUnit(Layout& layout, Scene& scene, catalogue::Catalogue& catalogue,
                              const std::filesystem::path& programDir,
                              const PowerUnitChoice& choice);

} // namespace cardan
