// What reading a model file into a surface mesh gives.
#pragma once

#include "layout/outcome.h"

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

namespace cardan::view3d {

// Done with the mesh, or failed with why not.
struct [[nodiscard]] MeshReading : Outcome {
    vtkSmartPointer<vtkPolyData> mesh; // set when the file was read
};

} // namespace cardan::view3d
