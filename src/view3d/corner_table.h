// The corners of a binary STL's facets merged where they coincide exactly: the same three
// single-precision numbers are one point, numbered in the order the facets first name it.
// Plus and minus zero are the same number here, as they are to VTK's merging locator, so a
// model reads into the same points whichever of the two readers takes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace cardan::view3d {

// A large page's bytes, and an address or a size rounded up or down to whole large pages.
constexpr std::size_t kLargePageBytes = std::size_t(2) << 20;
constexpr std::uintptr_t largePagesUp(std::uintptr_t at) {
    return (at + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes;
}
constexpr std::uintptr_t largePagesDown(std::uintptr_t at) {
    return at / kLargePageBytes * kLargePageBytes;
}

// Memory for a large array, backed by large pages where the system has them (nullptr when
// there is no memory; give it back with std::free): a model's arrays are written once from
// start to end, and on a virtual machine taking fresh memory in small pages costs more
// than reading the whole file. Less than a large page comes from the heap; more is taken
// in whole large pages, so that all of them after the part in use can be given back.
void* allocateInLargePages(std::size_t bytes);
// The large pages wholly between `from` and `to`, whose contents are done with, given back
// to the system; written again, they are taken afresh, zeroed.
void giveBackLargePages(const void* from, const void* to);

class CornerTable {
  public:
    // A corner's bit pattern and hash, worked out once: ahead of its insert, to ask for its
    // slot early, and again at the insert itself.
    struct Key {
        std::uint32_t bits[3];
        std::uint64_t hash;
    };
    // Written in place: a key copied just after it was written would wait for the writes.
    static void keyOf(const float corner[3], Key& key) {
        for (int i = 0; i < 3; ++i)
            key.bits[i] = bitsOf(corner[i]);
        key.hash = hashOf(key.bits);
    }

    // New points are written to `points`, three floats each; it must have room for every
    // corner that may be inserted, `mostPoints` of them. `expectedPoints` only sizes the
    // table at the start. The table starts in `bytesFor(expectedPoints)` bytes of `memory`
    // lent by the caller, who frees it: tables read side by side take one block, which is
    // then large enough for the cells' offsets. A table that outgrows it moves to memory of
    // its own.
    CornerTable(float* points, std::size_t expectedPoints, std::size_t mostPoints, void* memory);
    static std::size_t bytesFor(std::size_t expectedPoints);

    // The number of the point at this corner, a new one when no earlier corner had it.
    std::int32_t insert(const Key& key, const float corner[3]) {
        const std::size_t at = slotOf(key);
        const Slot slot = slots_[at];
        return slot != kFree ? pointIn(slot) : add(at, tagOf(key.hash), corner);
    }
    // The number of the point at this corner, -1 when no corner had it.
    std::int32_t find(const Key& key) const {
        const Slot slot = slots_[slotOf(key)];
        return slot != kFree ? pointIn(slot) : -1;
    }

    // The table is larger than the cache, and a look-up that waits for memory costs more
    // than the rest of a facet's reading, so the reader asks for what a corner's insert
    // will read well ahead of it, in two steps: first the corner's slot, then, once that is
    // in the cache, the point the slot names. A corner named again a few thousand facets
    // later finds both still in the cache; the waits that remain are the first look-ups of
    // new points, each a slot far from the last.
    void prefetchSlot(const Key& key) const { prefetch(&slots_[key.hash & mask_]); }
    void prefetchPoint(const Key& key) const {
        const Slot slot = slots_[key.hash & mask_];
        if (slot != kFree && (slot & tagMask_) == tagOf(key.hash))
            prefetch(points_ + 3 * std::size_t(pointIn(slot)));
    }

    std::int32_t pointCount() const { return count_; }

    // The table's memory, handed over once the reading no longer needs it (free it with
    // std::free, unless it was lent); the table is left empty. The cells' offsets go there:
    // those pages are the process's already, and fresh ones cost more to take from the
    // system than to write.
    struct Memory {
        void* at;
        std::size_t bytes;
        bool lent;
    };
    Memory releaseMemory();
    bool inLentMemory() const { return !slots_.get_deleter().owned; }

  private:
    // A slot is four bytes: its point's number plus one (0 while free) in the low bits, as
    // many as the most points need, and more bits of the corner's hash in the rest. A
    // look-up of a new point waits for memory, and the smaller the table, the shorter the
    // wait: these slots were measured faster than eight-byte ones at ten million facets.
    // The hash's bits tell most slots of other points without reading those points, which
    // would be a second wait for memory at every collision; a point is read only to confirm
    // a match. A large model's runs leave fewer of them (eight at ten million facets), which
    // still tell apart all but one slot in 256.
    using Slot = std::uint32_t;
    static constexpr Slot kFree = 0;
    std::uint32_t tagOf(std::uint64_t hash) const {
        return static_cast<std::uint32_t>(hash >> 32) & tagMask_;
    }
    std::int32_t pointIn(Slot slot) const {
        return static_cast<std::int32_t>((slot & ~tagMask_) - 1);
    }
    // The bits of one coordinate, minus zero taken as plus zero.
    static std::uint32_t bitsOf(float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits == 0x80000000u ? 0u : bits;
    }
    static std::uint64_t hashOf(const std::uint32_t bits[3]) {
        // The three words folded into 64 bits and mixed by splitmix64's finaliser:
        // neighbouring coordinates differ in their low mantissa bits only, and must land
        // far apart.
        std::uint64_t h = (std::uint64_t(bits[0]) << 32 | bits[1]) ^
                          (std::uint64_t(bits[2]) * 0x9E3779B97F4A7C15ull);
        h ^= h >> 30;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 27;
        h *= 0x94D049BB133111EBull;
        h ^= h >> 31;
        return h;
    }
    static void prefetch(const void* at) {
#if defined(__GNUC__)
        __builtin_prefetch(at);
#else
        (void)at;
#endif
    }
    // The slot of the point at this corner, or the free one where it goes.
    std::size_t slotOf(const Key& key) const {
        const std::uint32_t tag = tagOf(key.hash);
        for (std::size_t at = key.hash & mask_;; at = (at + 1) & mask_) {
            const Slot slot = slots_[at];
            if (slot == kFree || ((slot & tagMask_) == tag && sameCorner(pointIn(slot), key.bits)))
                return at;
        }
    }
    bool sameCorner(std::int32_t point, const std::uint32_t bits[3]) const {
        const float* p = points_ + 3 * std::size_t(point);
        return bitsOf(p[0]) == bits[0] && bitsOf(p[1]) == bits[1] && bitsOf(p[2]) == bits[2];
    }
    std::int32_t add(std::size_t slot, std::uint32_t tag, const float corner[3]);
    void allocate(std::size_t slots);
    void place(void* memory, std::size_t slots, bool owned);
    void grow();

    struct Free {
        bool owned;
        void operator()(Slot* slots) const;
    };
    float* points_;
    std::unique_ptr<Slot[], Free> slots_{nullptr, Free{true}};
    std::size_t size_ = 0;
    std::size_t mask_ = 0;
    std::uint32_t tagMask_ = 0; // the slot's bits that hold the hash's
    std::int32_t count_ = 0;
};

} // namespace cardan::view3d
