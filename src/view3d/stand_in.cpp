// Quadric clustering rather than decimation: it runs in one pass over the faces (a fifth of
// a second for a million), where decimation takes seconds, and a stand-in only has to keep
// the outline recognisable for the moments the pointer moves.
#include "stand_in.h"

#include <algorithm>
#include <cmath>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkQuadricClustering.h>

namespace cardan::view3d {

namespace {

// Cells along the model's longest side: a part of compact shape keeps about 12·80² faces at
// most, a long thin one far fewer.
constexpr double kCellsAlongLongestSide = 80;

} // namespace

vtkSmartPointer<vtkPolyData> standInOf(vtkPolyData* model) {
    double bounds[6];
    model->GetBounds(bounds);
    const double extent[3] = {bounds[1] - bounds[0], bounds[3] - bounds[2], bounds[5] - bounds[4]};
    const double longest = std::max({extent[0], extent[1], extent[2]});
    const double cell = longest > 0 ? longest / kCellsAlongLongestSide : 1;
    int divisions[3];
    for (int axis = 0; axis < 3; ++axis)
        divisions[axis] = std::max(1, static_cast<int>(std::ceil(extent[axis] / cell)));

    vtkNew<vtkQuadricClustering> clustering;
    clustering->SetInputData(model);
    clustering->AutoAdjustNumberOfDivisionsOff();
    clustering->SetNumberOfDivisions(divisions);
    clustering->CopyCellDataOff();
    clustering->Update();
    auto standIn = vtkSmartPointer<vtkPolyData>::New();
    standIn->ShallowCopy(clustering->GetOutput());
    return standIn;
}

} // namespace cardan::view3d
