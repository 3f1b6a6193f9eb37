// The check a model file passes before it enters the catalogue: read whole by the readers
// the view draws it with, so that a row never holds a model that fails only once chosen.
// Free of VTK, for the catalogue windows.
#pragma once

#include "layout/outcome.h"

#include <filesystem>
#include <string_view>

namespace cardan::view3d {

// Reads `file` as the model the row will write out: `extension` ".stl" or ".wrl" picks the
// reader whatever the file's own name ends in. Done when it gives a mesh; failed with the
// reader's message, naming the file, when not.
Outcome checkModelFile(const std::filesystem::path& file, std::string_view extension);

} // namespace cardan::view3d
