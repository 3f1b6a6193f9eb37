// VTK's STL reader takes each facet through a file call and merges corners through a point
// locator afterwards, which is several times slower than the disk. Here the facets come in
// large blocks (never the whole file at once, so a model costs its drawn arrays, not a copy
// of its file besides), the corners are merged through a hash table on the way, and points
// and triangles go straight into the arrays VTK draws from, with 32-bit point numbers. The
// result is what VTK's merging reader makes of the same file: the same points in the same
// order, the same triangles, a facet whose corners merge into fewer than three points
// dropped.
//
// A large file is read in two halves at once, one on each core, each merging its corners
// through a table of its own. The second half's points are then looked up in the first
// half's table and numbered on from its points, as one reading in file order would have
// numbered them. A half holds about half the points and three corners a facet, so these
// look-ups are a sixth of the second half's work, and the halves take no more memory
// between them than one table for the whole file. The cores of a virtual machine are not
// always equally fast, so the half read first is not left waiting: its core takes over the
// later half of what the other has still to read.
#include "binary_stl.h"

#include "corner_table.h"

#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>
#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkPoints.h>
#include <vtkTypeInt32Array.h>

namespace cardan::view3d {

namespace {

// Facets read at a time by each run: half a megabyte, large enough for the disk, small
// enough for the cache.
constexpr std::uint32_t kFacetsPerBlock = 10000;
// How far ahead the corners' slots, and then the points they name, are asked for: enough
// facets to cover a memory access each.
constexpr std::uint32_t kSlotsAhead = 16;
constexpr std::uint32_t kPointsAhead = 8;
// Corner numbers and the cells' offsets are 32-bit.
constexpr std::uint32_t kMostTriangles = 0x7FFFFFFF / 3;
// A smaller file is read on one core: a second thread and the joining would cost more than
// the half of the reading they save.
constexpr std::uint32_t kFacetsToHalve = 40000;
// The fewest facets a run that has finished takes over from the other, if that has as many
// again still to read: fewer are not worth a table of their own.
constexpr std::uint32_t kFacetsToTakeOver = 20000;

constexpr std::int32_t kPointsPerLargePage = kLargePageBytes / (3 * sizeof(float));

constexpr char kDamaged[] = "это не модель STL, или файл повреждён (обрезан)";
constexpr char kNotFinite[] = "в модели есть нечисловые или слишком большие координаты";
constexpr char kNoMemory[] = "не хватает памяти";
constexpr char kNoAccess[] = "файл не открывается (нет доступа)";

// The file's floats are copied as they lie: little-endian, as the format has them.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "binary STL is read on little-endian machines");

bool isFinite(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x7F800000u) != 0x7F800000u; // an exponent of all ones is Inf or NaN
}

// Gives a VTK array room for `values` values in memory of large pages, which it frees as
// its own.
template <class Array> bool inLargePages(Array* array, vtkIdType values) {
    using Value = typename Array::ValueType;
    void* memory =
        allocateInLargePages(std::max<std::size_t>(1, std::size_t(values)) * sizeof(Value));
    if (memory == nullptr)
        return false;
    array->SetArray(static_cast<Value*>(memory), values, 0, Array::VTK_DATA_ARRAY_FREE);
    return true;
}

// Leaves the first `values` of an array in a block from `allocateInLargePages`, the rest
// given back. A block in large pages is neither shrunk nor moved, only its large pages
// wholly after the values go back: shrinking it would break its large pages into small
// ones, and on a virtual machine the first pass over those afterwards (the view's, drawing
// the model) costs about as much as taking them afresh. A smaller block, from the heap,
// is shrunk.
template <class Array> void keepFirst(Array* array, vtkIdType values) {
    using Value = typename Array::ValueType;
    Q_ASSERT(values > 0 && values <= array->GetSize() &&
             values % array->GetNumberOfComponents() == 0);
    const std::size_t blockBytes = std::size_t(array->GetSize()) * sizeof(Value);
    array->SetNumberOfTuples(values / array->GetNumberOfComponents()); // never reallocates
    if (blockBytes < kLargePageBytes) {
        array->Squeeze();
        return;
    }
    const char* data = reinterpret_cast<const char*>(array->GetPointer(0));
    giveBackLargePages(data + std::size_t(values) * sizeof(Value), data + largePagesUp(blockBytes));
}

// A facet's three corners ahead of their inserts: the keys of those to be looked up, and
// for each the corner of the facet before with the same bytes, or -1.
struct Ahead {
    CornerTable::Key keys[3];
    std::int8_t repeats[3];
};

// Which of the facet before's corners (`before`, three of twelve bytes) has the bytes at
// `corner`, or -1: equal bytes are one point, and a corner that differs only in the sign of
// a zero is found through the table.
std::int8_t repeatIn(const char* before, const char* corner) {
    std::uint64_t low;
    std::uint32_t high;
    std::memcpy(&low, corner, sizeof low);
    std::memcpy(&high, corner + 8, sizeof high);
    for (std::int8_t r = 0; r < 3; ++r) {
        std::uint64_t l;
        std::uint32_t h;
        std::memcpy(&l, before + 12 * r, sizeof l);
        std::memcpy(&h, before + 12 * r + 8, sizeof h);
        if (l == low && h == high)
            return r;
    }
    return -1;
}

// A closed mesh has half as many points as facets.
std::size_t expectedPoints(std::uint32_t facets) {
    return facets / 2 + 1;
}

// Consecutive facets of the file read into the model's arrays: their points written from
// `points` on and their triangles' corner numbers from `corners` on, the points numbered
// from 0 in the order the facets first name them.
struct FacetRun {
    std::uint32_t first = 0; // the file's number of the run's first facet
    std::uint32_t count = 0; // at most; the facets a run reads may end earlier
    // The file's number of the facet the run reads next, in the high half, and of the one
    // it stops before, in the low half: a run that has finished first may take over the
    // later half of the rest.
    std::atomic<std::uint64_t> span{0};
    float* points = nullptr;            // room for three points a facet
    std::int32_t* corners = nullptr;    // room for three numbers a facet
    void* tableMemory = nullptr;        // lent to its table
    std::unique_ptr<CornerTable> table; // the run's points, once it is read
    std::size_t triangles = 0;          // the facets kept: those with three points
    const char* problem = nullptr;      // why the run could not be read
};

void setSpan(FacetRun& run, std::uint32_t first, std::uint32_t count) {
    run.first = first;
    run.count = count;
    run.span = std::uint64_t(first) << 32 | (first + count);
}

// Up to `most` more of the run's facets for it to read: their number, 0 at its end.
std::uint32_t claim(FacetRun& run, std::uint32_t most) {
    std::uint64_t span = run.span.load();
    for (;;) {
        const auto next = static_cast<std::uint32_t>(span >> 32);
        const auto end = static_cast<std::uint32_t>(span);
        const std::uint32_t facets = std::min(most, end - next);
        if (facets == 0 ||
            run.span.compare_exchange_weak(span, std::uint64_t(next + facets) << 32 | end))
            return facets;
    }
}

// The later half of the facets the run has still to read, taken over into `taken`, a run
// after it in the file; false when too few are left.
bool takeOver(FacetRun& run, FacetRun& taken) {
    std::uint64_t span = run.span.load();
    for (;;) {
        const auto next = static_cast<std::uint32_t>(span >> 32);
        const auto end = static_cast<std::uint32_t>(span);
        if (end - next < 2 * kFacetsToTakeOver)
            return false;
        const std::uint32_t middle = next + (end - next) / 2;
        if (run.span.compare_exchange_weak(span, std::uint64_t(next) << 32 | middle)) {
            setSpan(taken, middle, end - middle);
            taken.points = run.points + 9 * std::size_t(middle - run.first);
            taken.corners = run.corners + 3 * std::size_t(middle - run.first);
            return true;
        }
    }
}

// Reads the run, or leaves with its problem; stops early, with no problem of its own, once
// `problemAt` is before the run's first facet (a run before it has found the file damaged).
void read(const std::filesystem::path& file, FacetRun& run,
          const std::atomic<std::uint32_t>& problemAt) noexcept {
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in ||
            !in.seekg(static_cast<std::streamoff>(kStlHeaderBytes + kStlFacetBytes * run.first))) {
            run.problem = kNoAccess;
            return;
        }
        auto table = std::make_unique<CornerTable>(run.points, expectedPoints(run.count),
                                                   3 * std::size_t(run.count), run.tableMemory);
        // The corners of the facets ahead, worked out once: a corner's slot is asked for
        // kSlotsAhead facets before its insert, the point it names kPointsAhead. A corner
        // with the very bytes of one of the facet before's (two of three, in a strip of
        // facets as CAD writes them) takes that corner's point, and no look-up at all.
        Ahead ahead[kSlotsAhead];
        const auto cornersOf = [&](const char* facet, const char* before, Ahead& next) {
            for (int k = 0; k < 3; ++k) {
                const char* at = facet + 12 + 12 * k;
                next.repeats[k] = before == nullptr ? -1 : repeatIn(before, at);
                if (next.repeats[k] < 0) {
                    float xyz[3];
                    std::memcpy(xyz, at, sizeof xyz);
                    CornerTable::keyOf(xyz, next.keys[k]);
                    table->prefetchSlot(next.keys[k]);
                }
            }
        };
        std::int32_t* corner = run.corners;
        std::int32_t last[3] = {}; // the points of the facet before
        char lastCorners[36];      // its corners, as the file has them, once there is one
        bool hasLast = false;
        std::vector<char> block(kFacetsPerBlock * kStlFacetBytes);
        const auto cornersAt = [&](std::uint32_t f) {
            return block.data() + f * kStlFacetBytes + 12;
        };
        while (problemAt.load(std::memory_order_relaxed) > run.first) {
            const std::uint32_t facets = claim(run, kFacetsPerBlock);
            if (facets == 0)
                break;
            const auto bytes = static_cast<std::streamsize>(facets * kStlFacetBytes);
            if (!in.read(block.data(), bytes) || in.gcount() != bytes) { // shortened meanwhile
                run.problem = kDamaged;
                return;
            }
            for (std::uint32_t f = 0; f < std::min(facets, kSlotsAhead); ++f)
                cornersOf(cornersAt(f) - 12,
                          f > 0     ? cornersAt(f - 1)
                          : hasLast ? lastCorners
                                    : nullptr,
                          ahead[f]);
            for (std::uint32_t f = 0; f < facets; ++f) {
                if (f + kPointsAhead < facets) {
                    const Ahead& soon = ahead[(f + kPointsAhead) % kSlotsAhead];
                    for (int k = 0; k < 3; ++k)
                        if (soon.repeats[k] < 0)
                            table->prefetchPoint(soon.keys[k]);
                }
                // Twelve floats: the normal (the view shades from the faces, so it is not
                // read) and the three corners; then two attribute bytes.
                float xyz[9];
                std::memcpy(xyz, cornersAt(f), sizeof xyz);
                for (float v : xyz)
                    if (!isFinite(v)) {
                        run.problem = kNotFinite;
                        return;
                    }
                const Ahead& now = ahead[f % kSlotsAhead];
                std::int32_t points[3];
                for (int k = 0; k < 3; ++k)
                    points[k] = now.repeats[k] >= 0 ? last[now.repeats[k]]
                                                    : table->insert(now.keys[k], xyz + 3 * k);
                const std::int32_t a = points[0], b = points[1], c = points[2];
                if (a != b && a != c && b != c) {
                    corner[0] = a;
                    corner[1] = b;
                    corner[2] = c;
                    corner += 3;
                }
                std::memcpy(last, points, sizeof last);
                if (f + kSlotsAhead < facets)
                    cornersOf(cornersAt(f + kSlotsAhead) - 12, cornersAt(f + kSlotsAhead - 1),
                              ahead[f % kSlotsAhead]);
            }
            std::memcpy(lastCorners, cornersAt(facets - 1), sizeof lastCorners);
            hasLast = true;
        }
        run.triangles = static_cast<std::size_t>(corner - run.corners) / 3;
        run.table = std::move(table);
    } catch (const std::bad_alloc&) {
        run.problem = kNoMemory;
    }
}

std::uintptr_t addressOf(const void* at) {
    return reinterpret_cast<std::uintptr_t>(at);
}

// Memory moved away from gives back its large pages, from `start` on, as the moving goes
// on.
class PagesGivenBack {
  public:
    explicit PagesGivenBack(const void* start) : from_(largePagesUp(addressOf(start))) {}
    // All before `moved` has been moved, and all before `written` is written.
    void below(const void* moved, const void* written) {
        giveBackLargePages(
            reinterpret_cast<const void*>(std::max(from_, largePagesUp(addressOf(written)))),
            moved);
        from_ = std::max(
            from_, largePagesDown(addressOf(moved))); // given back, or holding what is written
    }

  private:
    std::uintptr_t from_;
};

// Does `work(from, to)` over [0, count): the first half on another core when `twoCores`
// and a thread can be had, the rest on this one.
template <class Work> void onBothCores(bool twoCores, std::size_t count, const Work& work) {
    const std::size_t half = twoCores ? count / 2 : 0;
    std::thread other;
    if (half > 0) {
        try {
            other = std::thread([&work, half] { work(0, half); });
        } catch (const std::system_error&) { // all of it here
        }
    }
    work(other.joinable() ? half : 0, count);
    if (other.joinable())
        other.join();
}

// Does `use(p, key)` for the points [from, to) of `points` in order, each with its key,
// their slots in `table` asked for well ahead, as in reading a run.
template <class Use>
void withKeysAhead(const CornerTable& table, const float* points, std::size_t from, std::size_t to,
                   const Use& use) {
    CornerTable::Key ahead[kSlotsAhead];
    const auto keyOf = [&](std::size_t p) {
        CornerTable::Key& key = ahead[p % kSlotsAhead];
        CornerTable::keyOf(points + 3 * p, key);
        table.prefetchSlot(key);
    };
    for (std::size_t p = from; p < std::min(to, from + kSlotsAhead); ++p)
        keyOf(p);
    for (std::size_t p = from; p < to; ++p) {
        if (p + kPointsAhead < to)
            table.prefetchPoint(ahead[(p + kPointsAhead) % kSlotsAhead]);
        use(p, ahead[p % kSlotsAhead]);
        if (p + kSlotsAhead < to)
            keyOf(p + kSlotsAhead);
    }
}

// A run's table, done with, as the memory for its points' new numbers: four bytes a point
// where the table had more than five (four bytes a slot, at most 70 % full).
struct NewNumbers {
    explicit NewNumbers(CornerTable& table)
        : memory(table.releaseMemory()), own(memory.lent ? nullptr : memory.at, &std::free),
          of(static_cast<std::int32_t*>(memory.at)) {
        Q_ASSERT(memory.bytes >= std::size_t(table.pointCount()) * sizeof(std::int32_t));
    }
    const CornerTable::Memory memory;
    const std::unique_ptr<void, decltype(&std::free)> own;
    std::int32_t* const of;
};

// `after`'s triangles, `after` being the run that follows `run` in the file, appended to
// run's with their corners renumbered through `numberOf`. Facets whose corners merged were
// dropped from run, so after's triangles may move down (then on this core alone, each
// number written where one is still to be read); distinct points of after are distinct
// points of both, so none is dropped here. In place, they are shared between the cores
// when `twoCores`.
void appendTriangles(FacetRun& run, const FacetRun& after, const std::int32_t* numberOf,
                     bool twoCores) {
    std::int32_t* to = run.corners + 3 * run.triangles;
    const std::int32_t* from = after.corners;
    onBothCores(twoCores && to == from, 3 * after.triangles,
                [&](std::size_t begin, std::size_t end) {
                    for (std::size_t i = begin; i < end; ++i)
                        to[i] = numberOf[from[i]];
                });
    run.triangles += after.triangles;
}

// Joins `second`, the run that follows `first` in the file, to it, as one reading of both
// in file order would have numbered the points: a point `first` has keeps its number there,
// the others are numbered on from first's points, in the order second met them, and moved
// down to follow them. second's triangles follow first's, their corners renumbered. The
// look-ups and the renumbering are shared between the cores. The number of points of
// both.
std::int32_t join(FacetRun& first, FacetRun& second) {
    const std::int32_t points = second.table->pointCount();
    const NewNumbers numbers(*second.table);
    std::int32_t* numberOf = numbers.of;

    // Each of second's points looked up in first's table (-1 where first has none).
    const CornerTable& table = *first.table;
    onBothCores(true, std::size_t(points), [&](std::size_t from, std::size_t to) {
        withKeysAhead(
            table, second.points, from, to,
            [&](std::size_t p, const CornerTable::Key& key) { numberOf[p] = table.find(key); });
    });
    // The others numbered in order; each lands at or before where it was. The pages of
    // second's points moved away are given back on the way, so that the moving takes no
    // more pages at once than the points held before it.
    std::int32_t next = table.pointCount();
    PagesGivenBack given(second.points);
    for (std::int32_t p = 0; p < points; ++p) {
        if (numberOf[p] < 0) {
            std::memmove(first.points + 3 * std::size_t(next), second.points + 3 * std::size_t(p),
                         3 * sizeof(float));
            numberOf[p] = next++;
        }
        if (p % kPointsPerLargePage == 0)
            given.below(second.points + 3 * std::size_t(p), first.points + 3 * std::size_t(next));
    }

    appendTriangles(first, second, numberOf, true);
    return next;
}

// Adds `taken`, the run that follows `run` in the file, to it, as if `run` had read its
// facets too: taken's points are inserted into run's table in the order taken met them,
// those new to run numbered on from its points, and taken's triangles follow run's, their
// corners renumbered. taken is small beside run, so this goes on one core.
void addTaken(FacetRun& run, FacetRun& taken) {
    const std::int32_t points = taken.table->pointCount();
    const NewNumbers numbers(*taken.table);
    std::int32_t* numberOf = numbers.of;
    // A point run has not had is written after run's points, at or before where it is in
    // taken's room, and never over a point still to be read.
    CornerTable& table = *run.table;
    withKeysAhead(table, taken.points, 0, std::size_t(points),
                  [&](std::size_t p, const CornerTable::Key& key) {
                      float corner[3];
                      std::memcpy(corner, taken.points + 3 * p, sizeof corner);
                      numberOf[p] = table.insert(key, corner);
                  });
    appendTriangles(run, taken, numberOf, false);
    taken.table.reset();
}

} // namespace

MeshReading readBinaryStl(const std::filesystem::path& file, std::uint32_t count) {
    const bool halve = count >= kFacetsToHalve && std::thread::hardware_concurrency() != 1;
    return readBinaryStl(file, count, halve ? count / 2 : count);
}

MeshReading readBinaryStl(const std::filesystem::path& file, std::uint32_t count,
                          std::uint32_t firstRun) {
    if (count > kMostTriangles)
        return {Outcome::failed(kNoMemory), nullptr};

    const std::uint32_t half = std::min(firstRun, count);
    FacetRun runs[2];
    setSpan(runs[0], 0, half);
    setSpan(runs[1], half, count - half);
    // Room for the worst case, every corner a point of its own; the pages never written
    // are never taken from the system, and the rest is given back at the end. The second
    // run's points start on a large page of their own, which they give back whole as they
    // are moved down.
    const std::size_t secondPointsAt =
        largePagesUp(9 * sizeof(float) * std::size_t(half)) / sizeof(float);
    auto points = vtkSmartPointer<vtkFloatArray>::New();
    points->SetNumberOfComponents(3);
    auto corners = vtkSmartPointer<vtkTypeInt32Array>::New();
    if (!inLargePages(points.Get(), vtkIdType(secondPointsAt) + 9 * vtkIdType(count - half)) ||
        !inLargePages(corners.Get(), 3 * vtkIdType(count)))
        return {Outcome::failed(kNoMemory), nullptr};

    // Each run's room starts where the room of the facets before it ends, and so does its
    // table's memory in one block for both, large enough for the cells' offsets that take
    // its place at the end.
    const std::size_t tableBytes[2] = {CornerTable::bytesFor(expectedPoints(runs[0].count)),
                                       CornerTable::bytesFor(expectedPoints(runs[1].count))};
    const std::size_t tablesBytes =
        std::max(tableBytes[0] + tableBytes[1], (std::size_t(count) + 1) * sizeof(std::int32_t));
    std::unique_ptr<void, decltype(&std::free)> tables(allocateInLargePages(tablesBytes),
                                                       &std::free);
    if (!tables)
        return {Outcome::failed(kNoMemory), nullptr};
    for (int i = 0; i < 2; ++i) {
        FacetRun& run = runs[i];
        run.points = points->GetPointer(0) + (i == 0 ? 0 : secondPointsAt);
        run.corners = corners->GetPointer(0) + 3 * std::size_t(run.first);
        run.tableMemory = static_cast<char*>(tables.get()) + (i == 0 ? 0 : tableBytes[0]);
    }
    // The first problem in the file is the one reported, as reading it in order would: a
    // run stops at a problem before it in the file, and goes on past one after it. The run
    // that finishes first takes over the later half of what the other has still to read,
    // into a run of its own that is then added to the other's.
    std::atomic<std::uint32_t> problemAt{std::numeric_limits<std::uint32_t>::max()};
    FacetRun taken;
    std::unique_ptr<void, decltype(&std::free)> takenTable(nullptr, &std::free);
    FacetRun* takenFrom = nullptr;
    std::atomic<bool> takingOver{false};
    const auto readRun = [&](FacetRun& run) {
        read(file, run, problemAt);
        if (run.problem == nullptr)
            return true;
        std::uint32_t at = problemAt.load();
        while (run.first < at && !problemAt.compare_exchange_weak(at, run.first)) {
        }
        return false;
    };
    const auto readAndTakeOver = [&](FacetRun& run, FacetRun& otherRun) {
        if (!readRun(run) || takingOver.exchange(true) || !takeOver(otherRun, taken))
            return;
        takenFrom = &otherRun;
        takenTable.reset(allocateInLargePages(CornerTable::bytesFor(expectedPoints(taken.count))));
        taken.tableMemory = takenTable.get();
        if (taken.tableMemory == nullptr)
            taken.problem = kNoMemory;
        else
            readRun(taken);
    };
    std::thread other;
    if (runs[1].count > 0) {
        try {
            other = std::thread([&] { readAndTakeOver(runs[1], runs[0]); });
        } catch (const std::system_error&) { // no thread: read on this core after the first
        }
    }
    if (other.joinable()) {
        readAndTakeOver(runs[0], runs[1]);
        other.join();
    } else if (readRun(runs[0]) && runs[1].count > 0) {
        readRun(runs[1]);
    }
    const FacetRun* failed = nullptr;
    for (const FacetRun* run : {&runs[0], &runs[1], &taken})
        if (run->problem != nullptr && (failed == nullptr || run->first < failed->first))
            failed = run;
    if (failed != nullptr)
        return {Outcome::failed(failed->problem), nullptr};
    if (takenFrom != nullptr)
        addTaken(*takenFrom, taken);

    FacetRun& whole = runs[0];
    const vtkIdType triangles = static_cast<vtkIdType>(whole.triangles + runs[1].triangles);
    const std::size_t offsetBytes = std::size_t(triangles + 1) * sizeof(std::int32_t);
    if (runs[1].count > 0 && whole.table->inLentMemory() && runs[1].table->inLentMemory()) {
        // Of the tables' block the joining needs the first table and the second's points' new
        // numbers after it, and then the cells' offsets need their bytes: the rest goes back
        // before the joining takes fresh pages for the points it moves.
        const char* block = static_cast<const char*>(tables.get());
        const std::size_t needed =
            std::max(offsetBytes, tableBytes[0] + sizeof(std::int32_t) *
                                                      std::size_t(runs[1].table->pointCount()));
        giveBackLargePages(block + needed, block + tablesBytes);
    }
    const std::int32_t pointCount =
        runs[1].count > 0 ? join(whole, runs[1]) : whole.table->pointCount();
    runs[1].table.reset();
    if (triangles == 0)
        return {Outcome::failed("в модели нет ни одной грани"), nullptr};
    keepFirst(points.Get(), 3 * vtkIdType(pointCount));
    keepFirst(corners.Get(), 3 * triangles);

    // The cells' offsets go where the tables were: those pages are the process's already,
    // and fresh ones cost more to take from the system than to write. The rest of the
    // block goes as the arrays' rest does.
    const CornerTable::Memory table = whole.table->releaseMemory();
    std::unique_ptr<void, decltype(&std::free)> grown(table.lent ? nullptr : table.at, &std::free);
    const bool inGrown = grown && table.bytes >= offsetBytes;
    std::unique_ptr<void, decltype(&std::free)> block =
        inGrown ? std::move(grown) : std::move(tables);
    const std::size_t blockBytes = inGrown ? table.bytes : tablesBytes;
    grown.reset();
    tables.reset();
    auto offsets = vtkSmartPointer<vtkTypeInt32Array>::New();
    offsets->SetArray(static_cast<std::int32_t*>(block.release()),
                      vtkIdType(blockBytes / sizeof(std::int32_t)), 0,
                      vtkTypeInt32Array::VTK_DATA_ARRAY_FREE);
    keepFirst(offsets.Get(), triangles + 1);
    std::int32_t* offset = offsets->GetPointer(0);
    for (vtkIdType i = 0; i <= triangles; ++i)
        offset[i] = static_cast<std::int32_t>(3 * i);

    auto cells = vtkSmartPointer<vtkCellArray>::New();
    cells->SetData(offsets, corners);
    auto vertices = vtkSmartPointer<vtkPoints>::New();
    vertices->SetData(points);
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    mesh->SetPoints(vertices);
    mesh->SetPolys(cells);
    return {Outcome::done(), mesh};
}

} // namespace cardan::view3d
