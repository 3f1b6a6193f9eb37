// A model file's surface as plain lists, as one of two STL readers leaves it: the program's
// own (what the views load) or VTK's reader with its point locator merging shared corners,
// the peer the own one must agree with. For checking the two against each other and for
// the 3D view's figures; the views themselves never copy a model into these lists.
#pragma once

#include "layout/outcome.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace cardan::view3d {

enum class StlReader { Own, VtkMerging };

// Copying the lists costs as much as a fast reading; timing wants the counts alone.
enum class GeometryLists { Copied, CountsOnly };

// Failed when the reader refused the file (the own one's message).
struct ModelGeometry : Outcome {
    std::size_t pointCount = 0;
    std::size_t triangleCount = 0;
    std::vector<std::array<float, 3>> points;           // with GeometryLists::Copied
    std::vector<std::array<std::int64_t, 3>> triangles; // point numbers, in file order
};

// Reads an STL file, binary or ASCII. The own reader is readMeshFile with all its checks;
// VTK's merging reader gets the file as it is and reports only what VTK itself notices.
ModelGeometry readStlGeometry(const std::filesystem::path& file, StlReader reader,
                              GeometryLists lists = GeometryLists::Copied);
// The own reader on a binary STL of `count` facets, its second run starting at facet
// `firstRun` (see readBinaryStl): the lists must not depend on where.
ModelGeometry readBinaryStlGeometry(const std::filesystem::path& file, std::uint32_t count,
                                    std::uint32_t firstRun);

} // namespace cardan::view3d
