// The suspension information window Form_Inf_Podveska: the vehicle models with their notes
// on the suspension travel, looked up before typing the travels into the axle window, and
// corrected in place in the grid.
#pragma once

#include <QWidget>

namespace cardan {

namespace catalogue {
class Catalogue;
class DatasetGrid;
class DatasetNavigator;
} // namespace catalogue

class SuspensionWindow : public QWidget {
    Q_OBJECT
  public:
    explicit SuspensionWindow(catalogue::Catalogue& catalogue, QWidget* parent = nullptr);

  private:
    catalogue::DatasetGrid* DBGrid1 = nullptr;
    catalogue::DatasetNavigator* DBNavigator1 = nullptr;
};

} // namespace cardan
