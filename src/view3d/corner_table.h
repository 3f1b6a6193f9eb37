// The corners of a binary STL's facets merged where they coincide exactly: the same three
// single-precision numbers are one point, numbered in the order the facets first name it.
// Plus and minus zero are the same number here, as they are to VTK's merging locator, so a
// model reads into the same points whichever of the two readers takes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cardan::view3d {

class CornerTable {
  public:
    // New points are written to `points`, three floats each; it must have room for every
    // corner that may be inserted. `expectedPoints` only sizes the table at the start.
    CornerTable(float* points, std::size_t expectedPoints);

    // The number of the point at this corner, a new one when no earlier corner had it.
    std::int32_t insert(const float corner[3]);

    std::int32_t pointCount() const { return count_; }

  private:
    // The key is kept in the slot, so that a look-up touches one cache line, not two.
    struct Slot {
        std::uint32_t key[3];
        std::int32_t point; // -1 while the slot is free
    };

    void grow();

    float* points_;
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::int32_t count_ = 0;
};

} // namespace cardan::view3d
