// An open-addressing hash table with linear probing over the corners' bit patterns. Kept
// at most 70 % full, a look-up rarely goes past its first slot.
#include "corner_table.h"

#include <cstring>

namespace cardan::view3d {

namespace {

constexpr std::uint32_t kMinusZero = 0x80000000u;

// The bits of one coordinate, minus zero taken as plus zero.
std::uint32_t keyOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits == kMinusZero ? 0u : bits;
}

std::size_t hashOf(const std::uint32_t key[3]) {
    // The three words folded into 64 bits and mixed by splitmix64's finaliser: neighbouring
    // coordinates differ in their low mantissa bits only, and must land far apart.
    std::uint64_t h = (std::uint64_t(key[0]) << 32 | key[1]) ^
                      (std::uint64_t(key[2]) * 0x9E3779B97F4A7C15ull);
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 31;
    return static_cast<std::size_t>(h);
}

std::size_t slotsFor(std::size_t points) {
    std::size_t slots = 64;
    while (slots * 7 / 10 < points)
        slots *= 2;
    return slots;
}

} // namespace

CornerTable::CornerTable(float* points, std::size_t expectedPoints)
    : points_(points), slots_(slotsFor(expectedPoints), -1), mask_(slots_.size() - 1) {}

bool CornerTable::sameCorner(std::int32_t point, const std::uint32_t key[3]) const {
    const float* p = points_ + 3 * std::size_t(point);
    return keyOf(p[0]) == key[0] && keyOf(p[1]) == key[1] && keyOf(p[2]) == key[2];
}

void CornerTable::prefetch(const float corner[3]) const {
#if defined(__GNUC__)
    const std::uint32_t key[3] = {keyOf(corner[0]), keyOf(corner[1]), keyOf(corner[2])};
    __builtin_prefetch(&slots_[hashOf(key) & mask_]);
#else
    (void)corner;
#endif
}

std::int32_t CornerTable::insert(const float corner[3]) {
    const std::uint32_t key[3] = {keyOf(corner[0]), keyOf(corner[1]), keyOf(corner[2])};
    for (std::size_t at = hashOf(key) & mask_;; at = (at + 1) & mask_) {
        const std::int32_t point = slots_[at];
        if (point < 0) {
            slots_[at] = count_;
            std::memcpy(points_ + 3 * std::size_t(count_), corner, 3 * sizeof(float));
            const std::int32_t added = count_++;
            if (std::size_t(count_) > slots_.size() * 7 / 10)
                grow();
            return added;
        }
        if (sameCorner(point, key))
            return point;
    }
}

void CornerTable::grow() {
    std::vector<std::int32_t> old(slots_.size() * 2, -1);
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    for (const std::int32_t point : old) {
        if (point < 0)
            continue;
        const float* p = points_ + 3 * std::size_t(point);
        const std::uint32_t key[3] = {keyOf(p[0]), keyOf(p[1]), keyOf(p[2])};
        std::size_t at = hashOf(key) & mask_;
        while (slots_[at] >= 0)
            at = (at + 1) & mask_;
        slots_[at] = point;
    }
}

} // namespace cardan::view3d
