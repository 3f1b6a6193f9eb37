// The shaft animation step: each turning part advances its stored angle by one degree, in
// the order the parts are handled, so the scene turns them by the difference.
#include "animation.h"

namespace cardan {

void animationStep(Scene& scene) {
    SceneObject& halfMost = scene[ObjectId::KardMost];
    halfMost.setTurnAngle(double(halfMost.turnAngle()) - 1);
    for (ObjectId id : {ObjectId::KardKPP, ObjectId::Vil_flan_most, ObjectId::Vil_flan_KPP,
                        ObjectId::Flanec_180_mosta, ObjectId::Flanec_150_mosta, ObjectId::Induk}) {
        SceneObject& part = scene[id];
        part.setPitchAngle(double(part.pitchAngle()) + 1);
    }
}

} // namespace cardan
