// Reads a model file into a surface mesh for the view: binary STL by the program's own
// reader (as fast as the disk, corners shared by facets merged), ASCII STL through VTK's
// STL reader (the keyword "solid" in either case, the solid's name in any code page),
// VRML 2.0 through VTK's importer with all its shapes gathered into one mesh
// in the model's own frame. Every file is checked before a VTK reader sees it and the
// mesh after, so that a damaged file yields a Russian message, never a crash or half a
// model.
#pragma once

#include "mesh_reading.h"

#include <filesystem>

namespace cardan::view3d {

// The reader follows the extension, ".stl" or ".wrl" in either letter case; a failure names
// the file.
MeshReading readMeshFile(const std::filesystem::path& file);

} // namespace cardan::view3d
