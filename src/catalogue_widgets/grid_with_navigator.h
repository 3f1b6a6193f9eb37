// A grid over a dataset with its navigator bar under it, as every catalogue window and the
// shaft search window show them: the navigator hands the cell being typed to the grid before
// it acts, and its refusals go to the application's error box.
#pragma once

#include "catalogue/dataset.h"
#include "catalogue_widgets/dataset_grid.h"
#include "catalogue_widgets/dataset_navigator.h"

#include <QString>
#include <initializer_list>

class QBoxLayout;

namespace cardan {

struct GridWithNavigator {
    catalogue::DatasetGrid* grid = nullptr;
    catalogue::DatasetNavigator* navigator = nullptr;
};

// Adds the grid and, below it, the navigator with the buttons shown to `layout`.
GridWithNavigator
addGridWithNavigator(QBoxLayout* layout, catalogue::Dataset& dataset, const QString& gridName,
                     const QString& navigatorName,
                     std::initializer_list<catalogue::DatasetNavigator::Button> buttons);

} // namespace cardan
