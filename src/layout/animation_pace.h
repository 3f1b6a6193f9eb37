// How many one-degree steps the shaft animation takes on a tick of its timer: as many as the
// time since the previous tick covers at one step per 15 ms, so the spin keeps its speed of
// about 66 degrees a second even when drawing a frame takes longer than a tick.
#pragma once

#include <cstdint>
#include <optional>

namespace cardan {

class AnimationPace {
  public:
    static constexpr int kStepMs = 15;
    // After a stall (a dialog, a slow calculation) the parts go on from where they were
    // instead of jumping ahead by the whole time lost.
    static constexpr int kMaxStepsPerTick = 10;

    // The animation (re)starts at this moment: the first tick counts from here.
    void start(std::int64_t nowMs) { countedUpToMs_ = nowMs; }

    // Steps for a tick at this moment: at least one, at most kMaxStepsPerTick. The part of
    // the time too short for a whole step is carried over to the next tick.
    int stepsAt(std::int64_t nowMs);

  private:
    std::optional<std::int64_t> countedUpToMs_;
};

} // namespace cardan
