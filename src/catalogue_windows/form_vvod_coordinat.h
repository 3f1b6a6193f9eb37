// The coordinate window Form_vvod_coordinat: the attachment coordinate sets of the power
// unit chosen in a grid ("Выбор координат"), and new sets entered over a scheme of the
// attachment point ("Ввод координат"). Moving in the grid moves the shared Query_Koordin,
// whose reaction keeps the main window's attachment fields on the current set.
#pragma once

#include "document/layout_document.h"
#include "widgets/message_component.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace cardan {

class AttachmentScheme;
class NumericField;
namespace catalogue {
class DatasetGrid;
class DatasetNavigator;
} // namespace catalogue

class CoordinateWindow : public QWidget {
    Q_OBJECT
  public:
    explicit CoordinateWindow(LayoutDocument& document, QWidget* parent = nullptr);

    const MessageComponent& messages() const { return Message_koordin; }

    // " Ввести координаты": the name checked, the set added as a new current row.
    void SpeedButton1Click();
    // The entry tab is shown: its fields filled from the current set, when it has a name.
    void TabSheet_vvodShow();

  private:
    QWidget* createChoicePage();
    QWidget* createEntryPage();

    LayoutDocument& document_;
    MessageComponent Message_koordin{this};

    QTabWidget* PageControl1 = nullptr;
    catalogue::DatasetGrid* DBGrid1 = nullptr;
    catalogue::DatasetNavigator* DBNavigator1 = nullptr;
    QLineEdit* Edit_Obozn_koordin = nullptr;
    AttachmentScheme* Image_shema = nullptr;
    NumericField* NE_X = nullptr;
    NumericField* NE_Y = nullptr;
    NumericField* NE_Z = nullptr;
    NumericField* NE_al_v = nullptr;
    NumericField* NE_al_g = nullptr;
    QPushButton* SpeedButton1 = nullptr;
};

} // namespace cardan
