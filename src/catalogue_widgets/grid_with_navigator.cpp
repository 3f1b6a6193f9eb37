// The grid and navigator pair.
#include "grid_with_navigator.h"

#include "widgets/dialogs.h"

#include <QBoxLayout>

namespace cardan {

GridWithNavigator
addGridWithNavigator(QBoxLayout* layout, catalogue::Dataset& dataset, const QString& gridName,
                     const QString& navigatorName,
                     std::initializer_list<catalogue::DatasetNavigator::Button> buttons) {
    // Both widgets take the widget that owns the layout as parent, and that widget also parents
    // the error box.
    QWidget* parent = layout->parentWidget();
    GridWithNavigator pair;
    pair.grid = new catalogue::DatasetGrid(dataset, gridName, parent);
    pair.navigator = new catalogue::DatasetNavigator(dataset, buttons, parent);
    pair.navigator->setObjectName(navigatorName);
    // The grid is the connection's context, so the link goes away with the grid. Each navigator
    // action first commits the cell being typed.
    QObject::connect(pair.navigator, &catalogue::DatasetNavigator::aboutToAct, pair.grid,
                     [grid = pair.grid] { grid->commitEditing(); });
    pair.navigator->setErrorHandler(
        [parent](const QString& message) { dialogs::showError(parent, message); });
    // Stretch 1 gives the grid all spare height, and the navigator keeps its own height under it.
    layout->addWidget(pair.grid, 1);
    layout->addWidget(pair.navigator);
    return pair;
}

} // namespace cardan
