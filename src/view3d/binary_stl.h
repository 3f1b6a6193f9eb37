// The program's own reader of binary STL files, the format CAD programs export a power unit
// or an axle in: the same points and triangles as VTK's merging reader, several times
// faster.
#pragma once

#include "mesh_reading.h"

#include <cstdint>
#include <filesystem>

namespace cardan::view3d {

// A binary STL: an 80-byte header, the facet count, then 50 bytes a facet.
constexpr std::uint64_t kStlHeaderBytes = 84;
constexpr std::uint64_t kStlFacetBytes = 50;

// A binary STL of `count` facets, its size already found to hold them: done with its mesh,
// or failed with the reason alone, for the caller to name the file.
MeshReading readBinaryStl(const std::filesystem::path& file, std::uint32_t count);
// The same, the first `firstRun` facets read on one core and the rest on the other (the
// form above reads a large file in halves, a small one on one core). Whichever run ends
// first takes over the later half of what the other has still to read, so this chooses
// only where the second starts: the mesh is the same for any.
MeshReading readBinaryStl(const std::filesystem::path& file, std::uint32_t count,
                          std::uint32_t firstRun);

} // namespace cardan::view3d
