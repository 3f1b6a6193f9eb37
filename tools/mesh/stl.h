// Binary STL, the format of most installed models: an 80-byte header, the facet count,
// then per facet its unit normal, three corners (single precision, little-endian) and
// a zero attribute word. The reader is the strict counterpart used to check our files.
#pragma once

#include "mesh/mesh.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cardan::mesh {

// The header never begins with "solid", so no reader mistakes the file for text STL.
std::string toBinaryStl(const Mesh& mesh, std::string_view title);

struct StlFacet {
    std::array<float, 3> normal;
    std::array<std::array<float, 3>, 3> corners;
};

struct StlFile {
    std::string header;
    std::vector<StlFacet> facets;
};

// Fails (with a reason in `error`) unless the size is exactly 84 + 50 x facet count.
std::optional<StlFile> parseBinaryStl(std::string_view bytes, std::string* error = nullptr);

} // namespace cardan::mesh
