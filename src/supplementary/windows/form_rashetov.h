// The supplementary window Form_Rashetov, "Окно обходных и дополнительных расчётов": four
// calculations apart from the layout, one per tab (the Z coordinate of the power unit's
// attachment point, the imbalance recalculation, the critical speed by GOST 1686-2006 with
// its report document, the resultant and equivalent joint angles). The handlers read the
// window's record, run the calculation of cardan_supplementary and show its outcome.
#pragma once

#include "supplementary/records.h"
#include "widgets/message_component.h"
#include "widgets/record_binding.h"

#include <QString>
#include <QWidget>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace cardan {

class CriticalSpeedScheme;
class NumericField;
class SchemeWindow;

class SupplementaryWindow : public QWidget {
    Q_OBJECT
  public:
    explicit SupplementaryWindow(QWidget* parent = nullptr);
    ~SupplementaryWindow() override;

    // The windows the two "Схема" buttons show (created after this one).
    void setSchemeWindows(SchemeWindow* coordinates, SchemeWindow* criticalSpeed);

    const RashetovValues& values() const { return values_; }
    const MessageComponent& messages() const { return Message_Rash; }
    // The logged-on user the report is signed with, read when the window was made.
    const QString& userName() const { return userName_; }

    // Set CARDAN_NO_OPEN_DOCUMENTS=1 to leave a saved report unopened (the tests do).
    static bool opensSavedDocuments();

    // Handlers, named after their control and event.
    void FormCreate();
    void SpeedButton4Click();         // first tab " Расчитать": Z of the attachment point
    void SpeedButton1Click();         // first tab " Обнулить"
    void SpeedButton_ShemaClick();    // first tab "Схема"
    void SpeedButton_UDBClick();      // imbalance to specific imbalance
    void SpeedButton_DBClick();       // specific imbalance to imbalance
    void SpeedButton_ObnulitClick();  // second tab " Обнулить"
    void Rash_Kritih_chastotuClick(); // third tab " Расчитать": the critical speed
    void SpeedButton3Click();         // third tab " Обнулить"
    void SpeedButton2Click();         // third tab "Схема"
    void SpeedButton5Click();         // third tab "В Word": the report document
    void SpeedButton6Click();         // fourth tab " Расчитать": resultant angles

  private:
    QWidget* createCoordinatePage();
    QWidget* createImbalancePage();
    QWidget* createCriticalSpeedPage();
    QWidget* createAnglesPage();
    // Runs a calculate button's calculation: a stop shows its message with the error icon
    // and leaves every field as it was; a calculation that ran shows its results, and the
    // inputs keep their text as the engineer typed it.
    void runCalculation(Outcome (*calculation)(RashetovValues&),
                        std::initializer_list<std::string_view> results);
    // Runs a reset and shows every numeric field of its tab anew.
    void runReset(void (*reset)(RashetovValues&), RashetovTab tab);
    // Shows the record's value of each named field in its control.
    void showFields(const std::vector<std::string_view>& names);

    RashetovValues values_;
    MessageComponent Message_Rash{this};
    std::unique_ptr<RecordBinding<RashetovValues>> binding_;
    QString userName_;
    SchemeWindow* coordinateSchemeWindow_ = nullptr;
    SchemeWindow* criticalSpeedSchemeWindow_ = nullptr;

    QTabWidget* PageControl1 = nullptr;
    // TabSheet_Koordin_tohki
    QPushButton* SpeedButton_Shema = nullptr;
    QCheckBox* CheckBox_plus_or_ = nullptr;
    NumericField* NE_Z = nullptr;
    QPushButton* SpeedButton4 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    // TabSheet_Disbalans
    QToolButton* SpeedButton_UDB = nullptr;
    QToolButton* SpeedButton_DB = nullptr;
    QPushButton* SpeedButton_Obnulit = nullptr;
    // TabSheet_Kritih_hastoty
    QLineEdit* Edit_Model = nullptr;
    NumericField* Диам_наруж_вала = nullptr;
    QLabel* StaticText39 = nullptr;
    QLabel* StaticText40 = nullptr;
    QPushButton* Rash_Kritih_chastotu = nullptr;
    QPushButton* SpeedButton3 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    CriticalSpeedScheme* Image1 = nullptr;
    // TabSheet_Result_ugly
    QPushButton* SpeedButton6 = nullptr;
};

} // namespace cardan
