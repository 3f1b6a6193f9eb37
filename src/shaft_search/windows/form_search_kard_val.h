// The shaft search window Form_Search_Kard_val, "Окно базы карданных валов": the catalogue of
// ready cardan shafts in a grid where it is also edited in place, narrowed by one of six
// filters, the flange-size and joint-size lists with their editing group, the copy of a
// record into a new one and the transfer of the chosen shaft into the main window.
#pragma once

#include "widgets/message_component.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace cardan {

namespace shaft_search {
struct ListEdit;
}

namespace catalogue {
class Dataset;
class DatasetGrid;
class DatasetNavigator;
} // namespace catalogue

class NumericField;
class RadioGroup;
class LayoutDocument;

class ShaftSearchWindow : public QWidget {
    Q_OBJECT
  public:
    explicit ShaftSearchWindow(LayoutDocument& document, QWidget* parent = nullptr);

    // The main window's search command: the length bounds the layout needs, in mm.
    void setLengthBounds(double lminMm, double lmaxMm);

    const MessageComponent& messages() const { return Message_Kard; }

    // Handlers, named after their control and event.
    void FormShow();
    void RadioGroup_filtr_kardClick();
    void SpeedButton_RefrehClick();
    void SpeedButton_Sbros_filtrClick();
    void SpeedButton2Click(); // add a flange size
    void SpeedButton1Click(); // delete the chosen flange size
    void SpeedButton3Click(); // add a joint size
    void SpeedButton4Click(); // delete the chosen joint size
    void SpeedButton5Click(); // copy the current shaft into a new record
    void SpeedButton_Vnesti_nomer_valaClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void createFilterGroup();
    void placeFilterControls();
    void createListEditingGroup();
    void createGridAndButtons();
    // A cell being typed and a row not yet posted are settled before the dataset is
    // reopened or a record is read: posted, or the refusal shown and false returned.
    bool settlePendingRow();
    void loadLists();
    void addListItem(QComboBox* list, QLineEdit* field);
    void deleteListItem(QComboBox* list);
    void reportListEdit(const shaft_search::ListEdit& edit);

    LayoutDocument& document_;
    catalogue::Dataset& Query_Kard;
    MessageComponent Message_Kard{this};

    RadioGroup* RadioGroup_filtr_kard = nullptr;
    NumericField* NE_Lmin_kard = nullptr;
    QLabel* StaticText_max = nullptr;
    NumericField* NE_Lmax_kard = nullptr;
    QLineEdit* Edit_Obozn = nullptr;
    QComboBox* ComboBox_T_vil_flan = nullptr;
    QComboBox* ComboBox_Harnir = nullptr;
    NumericField* NE_M_kard = nullptr;
    QLabel* StaticText_Nm = nullptr;
    QPushButton* SpeedButton_Refreh = nullptr;
    QPushButton* SpeedButton_Sbros_filtr = nullptr;
    QLineEdit* Edit_razmer_flan = nullptr;
    QLineEdit* Edit_razmer_harnir = nullptr;
    catalogue::DatasetGrid* DBGrid_kard = nullptr;
    catalogue::DatasetNavigator* DBNavigator1 = nullptr;
    QPushButton* SpeedButton_Vnesti_nomer_vala = nullptr;
    QPushButton* SpeedButton5 = nullptr;
    QLabel* StaticText_Vsego = nullptr;
};

} // namespace cardan
