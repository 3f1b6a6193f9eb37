// The power unit apply over the layout core: check, models, placement.
#include "power_unit_apply.h"

#include "placement.h"

namespace cardan {

Outcome applyPowerUnit(Layout& layout, Scene& scene, const PowerUnitModelLoad& loadModels) {
    if (Outcome refused = checkPowerUnitAttachment(layout.powerUnit); !refused.isDone())
        return refused;
    if (loadModels) {
        Outcome loaded = loadModels(scene);
        if (!loaded.isDone())
            return loaded;
    }
    placePowerUnit(layout, scene);
    return Outcome::done();
}

} // namespace cardan
