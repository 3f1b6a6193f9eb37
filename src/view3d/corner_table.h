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

    // Asks for the slot of a corner to be brought into the cache ahead of its insert: the
    // table is larger than the cache, and a look-up that waits for memory costs more than
    // the rest of a facet's reading.
    void prefetch(const float corner[3]) const;

    std::int32_t pointCount() const { return count_; }

  private:
    // A slot holds a point's number alone (-1 while free) and the key is read from the
    // point itself: four bytes a slot rather than sixteen, because every page of fresh
    // memory costs a fault, and on a virtual machine faults outweigh the extra look-up.
    bool sameCorner(std::int32_t point, const std::uint32_t key[3]) const;
    void grow();

    float* points_;
    std::vector<std::int32_t> slots_;
    std::size_t mask_ = 0;
    std::int32_t count_ = 0;
};

} // namespace cardan::view3d
