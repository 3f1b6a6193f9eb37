// Steps of the shaft animation per timer tick, from the time that has passed.
#include "animation_pace.h"

namespace cardan {

int AnimationPace::stepsAt(std::int64_t nowMs) {
    if (!countedUpToMs_) { // a tick without a start: one step, counted from here
        countedUpToMs_ = nowMs;
        return 1;
    }
    const std::int64_t whole = (nowMs - *countedUpToMs_) / kStepMs;
    if (whole < 1 || whole > kMaxStepsPerTick) {
        // A tick before its time still turns the parts; a stall is not made up for.
        countedUpToMs_ = nowMs;
        return whole < 1 ? 1 : kMaxStepsPerTick;
    }
    *countedUpToMs_ += whole * kStepMs;
    return static_cast<int>(whole);
}

} // namespace cardan
