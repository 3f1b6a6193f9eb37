// The simplified stand-in a big model is drawn as while the engineer turns, pans or zooms a
// heavy scene: a few tens of thousands of faces in the model's shape, so that the picture
// follows the pointer, and the whole model again once the pointer stops.
#pragma once

#include <vtkSmartPointer.h>
#include <vtkType.h>

class vtkPolyData;

namespace cardan::view3d {

// A model of fewer faces is drawn whole at all times: its stand-in would gain little.
inline constexpr vtkIdType kStandInFromFaces = 50000;

// The stand-in of a model of at least kStandInFromFaces faces: the faces gathered cell by
// cell on a grid of cubes laid over the model, each cell's corners replaced by one point
// placed where the faces meeting there agree best (quadric clustering).
vtkSmartPointer<vtkPolyData> standInOf(vtkPolyData* model);

} // namespace cardan::view3d
