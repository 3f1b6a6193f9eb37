// The power-unit window Form_KPP. The first tab chooses the power unit, the SAE adapter and
// the inductor from the catalogue with a turning preview and a description, takes the
// attachment coordinates from the current coordinate set, and applies the choice to the
// main scene and the main window. The other three tabs enter and delete power units,
// inductors and adapters, each with its model file.
#pragma once

#include "catalogue/schema.h"
#include "document/layout_document.h"
#include "layout/animation_pace.h"
#include "widgets/message_component.h"
#include "widgets/record_binding.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;

namespace cardan {

class ActivityIndicator;
class NumericField;
namespace catalogue {
class Dataset;
class DatasetGrid;
class DatasetNavigator;
} // namespace catalogue
namespace view3d {
class PreviewView;
}

class PowerUnitWindow : public QWidget {
    Q_OBJECT
  public:
    explicit PowerUnitWindow(LayoutDocument& document, QWidget* parent = nullptr);
    ~PowerUnitWindow() override;

    const MessageComponent& messages() const { return Message_KPP; }
    view3d::PreviewView& preview() { return *GLSceneViewer_KPP; }

    // Handlers, named after their control and event.
    void FormShow();
    void ComboBox_KPPChange();
    void ComboBox_PerehSAEChange();
    void ComboBox_IndukChange();
    void Timer_KPPTimer();
    void SpeedButton5Click(); // "Вставить координаты"
    void SpeedButton3Click(); // " Применить"
    void SpeedButton4Click(); // " Пересчитать при изменении"
    void SpeedButton_vvod_KPPClick();
    void SpeedButton_vvod_InducClick();
    void SpeedButton_vvod_PerehSAEClick();
    void SpeedButton1Click();               // deletes the current power unit
    void SpeedButton2Click();               // deletes the current inductor
    void SpeedButton_Delet_PerehSAEClick(); // deletes the current adapter

    // The clock, in milliseconds, that paces the preview's turn (test seam).
    void setPreviewClock(std::function<std::int64_t()> nowMs);
    // Stops the preview before the window goes (the program's end).
    void stopTimers();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QWidget* createChoicePage();
    QWidget* createPowerUnitPage();
    QWidget* createInductorPage();
    QWidget* createAdapterPage();
    // The controls of an inductor or adapter tab, by name, and where the window keeps them.
    struct LengthPage {
        const char* page;
        QString designationLabel;
        const char* designationName;
        QString lengthLabel;
        const char* lengthName;
        const char *enterName, *removeName, *indicatorName;
        catalogue::DatasetId dataset;
        const char *gridName, *navigatorName, *modelColumn;
        QLineEdit** designation;
        NumericField** length;
        QPushButton** enter;
        QToolButton** remove;
        ActivityIndicator** indicator;
        catalogue::DatasetGrid** grid;
        catalogue::DatasetNavigator** navigator;
    };
    QWidget* createLengthPage(const LengthPage& tab);
    void switchPreviewOn();
    // Brings the selector's list up to date and makes current the row its text names; false
    // when it names none (or the dataset refused to move, which is then shown).
    bool chooseRow(QComboBox& selector, catalogue::Dataset& dataset, std::string_view field,
                   std::string_view failure);
    // The current row of the dataset in the preview (and for the power unit its description
    // in the memo), as a choice shows it; false when its model could not be loaded.
    bool showPowerUnit(catalogue::Dataset& kpp);
    bool showAdapter(catalogue::Dataset& adapters);
    bool showInductor(catalogue::Dataset& inductors);
    // A selector shows the designation its choice holds: the chosen row's own, however few
    // of its letters were typed.
    void showChosenDesignation(QComboBox* selector);
    void showChosenDesignations();
    // Runs the apply; true when the models were placed (the shaft may then be recomputed).
    bool applyChoice();
    // An opened layout file's values and rows, the selectors' choices not run.
    void showOpenedValues();
    QString askModelFile();
    // The inductor and adapter entries: a designation, a length and a model.
    struct LengthEntry {
        const QLineEdit* designation;
        const NumericField* length;
        ActivityIndicator* indicator;
        catalogue::DatasetGrid* grid;
        std::string_view designationField, lengthField, modelField;
    };
    void enterLengthComponent(const LengthEntry& entry);

    LayoutDocument& document_;
    MessageComponent Message_KPP{this};
    std::unique_ptr<RecordBinding<PowerUnitValues>> binding_;

    QTabWidget* PageControl1 = nullptr;
    // "Выбор КПП, АКПП, электродвигателя, индуктора, переходникаSAE"
    QComboBox* ComboBox_KPP = nullptr;
    QComboBox* ComboBox_PerehSAE = nullptr;
    QComboBox* ComboBox_Induk = nullptr;
    QPlainTextEdit* Memo_KPP = nullptr;
    view3d::PreviewView* GLSceneViewer_KPP = nullptr;
    QPushButton* SpeedButton5 = nullptr;
    QPushButton* SpeedButton3 = nullptr;
    QPushButton* SpeedButton4 = nullptr;
    QTimer* Timer_KPP = nullptr;
    AnimationPace previewPace_;
    std::function<std::int64_t()> previewClock_;
    // The rows the preview shows, so that a repeated choice of the same row (each letter
    // typed repeats the choice) neither writes out nor reloads its model.
    std::int64_t previewKppKey_ = 0, previewAdapterKey_ = 0, previewInductorKey_ = 0;

    // "Ввод КПП, АКПП, электродвигателя"
    QLineEdit* Edit_Obozn_KPP = nullptr;
    NumericField* NE_L = nullptr;
    QLineEdit* Edit_Flanec = nullptr;
    QLineEdit* Edit_SAE = nullptr;
    QLineEdit* Edit_opisanie_KPP = nullptr;
    QComboBox* ComboBox_Rashirenie = nullptr;
    QPushButton* SpeedButton_vvod_KPP = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    ActivityIndicator* ActivityIndicator_KPP = nullptr;
    catalogue::DatasetGrid* DBGrid_KPP = nullptr;
    catalogue::DatasetNavigator* DBNavigator1 = nullptr;

    // "Ввод идукторов"
    QLineEdit* Edit_Induktor = nullptr;
    NumericField* NE_L_induk = nullptr;
    QPushButton* SpeedButton_vvod_Induk = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    ActivityIndicator* ActivityIndicator_Induk = nullptr;
    catalogue::DatasetGrid* DBGrid_Induk = nullptr;
    catalogue::DatasetNavigator* DBNavigator2 = nullptr;

    // "Ввод переходниковSAE"
    QLineEdit* Edit_PerehodnikSAE = nullptr;
    NumericField* NE_L_perehSAE = nullptr;
    QPushButton* SpeedButton_vvod_PerehSAE = nullptr;
    QToolButton* SpeedButton_Delet_PerehSAE = nullptr;
    ActivityIndicator* ActivityIndicator_SAE = nullptr;
    catalogue::DatasetGrid* DBGrid_PerehSAE = nullptr;
    catalogue::DatasetNavigator* DBNavigator3 = nullptr;

    QString lastModelFolder_; // where the model file dialog opens next
};

} // namespace cardan
