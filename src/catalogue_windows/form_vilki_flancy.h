// The fork-flange window Form_vilki_flancy. The first tab puts a catalogue fork-flange on the
// power unit side and one on the axle side, and " Применить" runs the shaft calculation:
// the layout document's one run, which the power-unit and axle windows start as well; this
// window shows every run's stop. The second tab enters and deletes fork-flanges.
#pragma once

#include "document/layout_document.h"
#include "widgets/message_component.h"
#include "widgets/record_binding.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace cardan {

class ForkFlangeScheme;
class NumericField;
namespace catalogue {
class DatasetGrid;
class DatasetNavigator;
} // namespace catalogue

class ForkFlangeWindow : public QWidget {
    Q_OBJECT
  public:
    explicit ForkFlangeWindow(LayoutDocument& document, QWidget* parent = nullptr);
    ~ForkFlangeWindow() override;

    const MessageComponent& messages() const { return Message_vil_flan; }

    // Handlers, named after their control and event.
    void SpeedButton_na_KPPClick();
    void SpeedButton_na_mostClick();
    void SpeedButton_Primenit_VFClick();
    void SpeedButton_vvod_KPPClick(); // the fork-flange entry
    void SpeedButton1Click();         // deletes the current fork-flange

  private:
    // The end of every shaft run, whichever window started it: a validation stop shows its
    // message here; a model that failed to load goes to the error box; a run to the end
    // hides this window.
    void showShaftRun(const Outcome& outcome);
    QWidget* createChoicePage();
    QWidget* createEntryPage();

    LayoutDocument& document_;
    MessageComponent Message_vil_flan{this};
    std::unique_ptr<RecordBinding<ForkFlangeValues>> binding_;

    QTabWidget* PageControl1 = nullptr;
    // "Выбор вилок-фланцев"
    catalogue::DatasetGrid* DBGrid_vybor_vil_flan_KPP = nullptr;
    QPushButton* SpeedButton_na_KPP = nullptr;
    QPushButton* SpeedButton_na_most = nullptr;
    QPushButton* SpeedButton_Primenit_VF = nullptr;
    // "Ввод вилок-фланцев"
    QComboBox* ComboBox_Index_vil_flan = nullptr;
    ForkFlangeScheme* Image_vil_flan = nullptr;
    NumericField* NE_L_vil_flan = nullptr;
    QComboBox* ComboBox_T_vil_flan = nullptr;
    QPushButton* SpeedButton_vvod_KPP = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    catalogue::DatasetGrid* DBGrid_vil_flan_KPP = nullptr;
    catalogue::DatasetNavigator* DBNavigator_vil_flan_KPP = nullptr;
};

} // namespace cardan
