// An open-addressing hash table with linear probing over the corners' bit patterns. Kept
// at most 70 % full, a look-up rarely goes past its first slot.
#include "corner_table.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace cardan::view3d {

namespace {

std::size_t slotsFor(std::size_t points) {
    std::size_t slots = 64;
    while (slots * 7 / 10 < points)
        slots *= 2;
    return slots;
}

} // namespace

void* allocateInLargePages(std::size_t bytes) {
    if (bytes < kLargePageBytes)
        return std::malloc(std::max<std::size_t>(bytes, 1));
    bytes = largePagesUp(bytes);
    void* memory = std::aligned_alloc(kLargePageBytes, bytes);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (memory != nullptr)
        ::madvise(memory, bytes, MADV_HUGEPAGE);
#endif
    return memory;
}

void giveBackLargePages(const void* from, const void* to) {
#if defined(__linux__)
    const auto start = largePagesUp(reinterpret_cast<std::uintptr_t>(from));
    const auto end = largePagesDown(reinterpret_cast<std::uintptr_t>(to));
    if (end > start)
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
#else
    (void)from;
    (void)to;
#endif
}

void CornerTable::Free::operator()(Slot* slots) const {
    if (owned)
        std::free(slots);
}

CornerTable::CornerTable(float* points, std::size_t expectedPoints, std::size_t mostPoints,
                         void* memory)
    : points_(points) {
    // The numbers, plus one, take the low bits up to the first one above the most points.
    int numberBits = 1;
    while (numberBits < 32 && (std::uint64_t(1) << numberBits) <= mostPoints)
        ++numberBits;
    tagMask_ = numberBits < 32 ? ~((std::uint32_t(1) << numberBits) - 1) : 0;
    place(memory, slotsFor(expectedPoints), false);
}

std::size_t CornerTable::bytesFor(std::size_t expectedPoints) {
    return slotsFor(expectedPoints) * sizeof(Slot);
}

void CornerTable::allocate(std::size_t slots) {
    void* memory = allocateInLargePages(slots * sizeof(Slot));
    if (memory == nullptr)
        throw std::bad_alloc();
    place(memory, slots, true);
}

void CornerTable::place(void* memory, std::size_t slots, bool owned) {
    std::memset(memory, 0, slots * sizeof(Slot)); // every slot free
    slots_ = std::unique_ptr<Slot[], Free>(static_cast<Slot*>(memory), Free{owned});
    size_ = slots;
    mask_ = slots - 1;
}

std::int32_t CornerTable::add(std::size_t slot, std::uint32_t tag, const float corner[3]) {
    slots_[slot] = tag | static_cast<Slot>(count_ + 1);
    std::memcpy(points_ + 3 * std::size_t(count_), corner, 3 * sizeof(float));
    const std::int32_t added = count_++;
    if (std::size_t(count_) > size_ * 7 / 10)
        grow();
    return added;
}

void CornerTable::grow() {
    std::unique_ptr<Slot[], Free> old = std::move(slots_);
    const std::size_t oldSize = size_;
    allocate(oldSize * 2);
    for (std::size_t i = 0; i < oldSize; ++i) {
        if (old[i] == kFree)
            continue;
        // Placed anew by the hash's low bits; its high bits, the tag, stay as they were.
        Key key;
        keyOf(points_ + 3 * std::size_t(pointIn(old[i])), key);
        std::size_t at = key.hash & mask_;
        while (slots_[at] != kFree)
            at = (at + 1) & mask_;
        slots_[at] = old[i];
    }
    // Lent memory stays its lender's, who may write it again; until then its pages go back.
    if (!old.get_deleter().owned)
        giveBackLargePages(old.get(), old.get() + oldSize);
}

CornerTable::Memory CornerTable::releaseMemory() {
    const Memory memory{slots_.get(), size_ * sizeof(Slot), !slots_.get_deleter().owned};
    slots_.release();
    size_ = mask_ = 0;
    return memory;
}

} // namespace cardan::view3d
