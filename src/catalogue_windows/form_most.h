// The axle window Form_Most. The first tab chooses the driving axle from the catalogue, which
// fills the input flange placement, takes the flange type and the suspension travels, and
// applies them to the main scene and the main window (with or without a shaft run first).
// The second tab enters new axles over the same scheme.
#pragma once

#include "document/layout_document.h"
#include "widgets/message_component.h"
#include "widgets/record_binding.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace cardan {

class AxleScheme;
class NumericField;
class RadioGroup;
namespace catalogue {
class DatasetGrid;
class DatasetNavigator;
} // namespace catalogue

class AxleWindow : public QWidget {
    Q_OBJECT
  public:
    explicit AxleWindow(LayoutDocument& document, QWidget* parent = nullptr);
    ~AxleWindow() override;

    const MessageComponent& messages() const { return Message_most; }
    // The suspension information window that Button_Inf_Podveska shows (made after this one).
    void setSuspensionWindow(QWidget* window) { suspensionWindow_ = window; }

    // Handlers, named after their control and event.
    void FormShow();
    void ComboBox_mostChange();
    // The selector shows the designation its choice holds: the chosen axle's own, however
    // few of its letters were typed.
    void showChosenDesignation();
    void SpeedButton_primen_mostClick();     // " Применить"
    void SpeedButton_pereshitat_mostClick(); // " Пересчитать при изменении"
    void SpeedButton_save_mostClick();       // "  Ввести"
    void Button_Inf_PodveskaClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QWidget* createChoicePage();
    QWidget* createEntryPage();
    void apply();

    LayoutDocument& document_;
    MessageComponent Message_most{this};
    std::unique_ptr<RecordBinding<AxleValues>> binding_;
    QWidget* suspensionWindow_ = nullptr;

    QTabWidget* PageControl1 = nullptr;
    // "Выбор моста"
    RadioGroup* RadioGroup_Flanec = nullptr;
    NumericField* NE_proboy = nullptr;
    NumericField* NE_otboy = nullptr;
    QToolButton* Button_Inf_Podveska = nullptr;
    QComboBox* ComboBox_most = nullptr;
    AxleScheme* Image_most = nullptr;
    QPushButton* SpeedButton_primen_most = nullptr;
    QPushButton* SpeedButton_pereshitat_most = nullptr;
    // "Ввод моста"
    QLineEdit* Edit_Obozn_most = nullptr;
    AxleScheme* Image_most_vvod = nullptr;
    NumericField* NE_Lx_most_vvod = nullptr;
    NumericField* NE_Ly_most_vvod = nullptr;
    NumericField* NE_Lz_most_vvod = nullptr;
    NumericField* NE_al_v_most_vvod = nullptr;
    NumericField* NE_al_g_most_vvod = nullptr;
    QPushButton* SpeedButton_save_most = nullptr;
    catalogue::DatasetGrid* DBGrid_most = nullptr;
    catalogue::DatasetNavigator* DBNavigator1 = nullptr;
};

} // namespace cardan
