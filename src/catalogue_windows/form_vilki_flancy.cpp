// Fork-flange window: the choice of a fork-flange for each side, the shaft run, and the
// entry and deletion of fork-flanges.
#include "form_vilki_flancy.h"

#include "catalogue/catalogue.h"
#include "catalogue/component_entry.h"
#include "catalogue/fields.h"
#include "catalogue_pages.h"
#include "fork_flange_scheme.h"
#include "layout/shaft.h"
#include "widgets/dialogs.h"
#include "widgets/numeric_field.h"
#include "widgets/outcome_report.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace cardan {

using catalogue::Dataset;
using catalogue::DatasetId;
using catalogue::DatasetNavigator;
namespace VilFlan = catalogue::fields::Tab_Vil_Flan;

namespace {

// The sizes as the catalogue keeps them: "T-120", "T-150" and "T-180" begin with a Latin T,
// "Т-200" with a Cyrillic Te; the shaft run knows the models of the Latin ones.
const QStringList kSizes{QStringLiteral("T-120"), QStringLiteral("T-150"), QStringLiteral("T-180"),
                         QStringLiteral("Т-200"), QStringLiteral("Гладкий")};

} // namespace

ForkFlangeWindow::ForkFlangeWindow(LayoutDocument& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("Form_vilki_flancy"));
    setWindowTitle(QStringLiteral("Окно ввода вилок-фланцев карданного вала"));
    // A row typed into a grid and posted there passes the checks of the entry tab.
    catalogue::requireEntryChecks(document_.catalogue()[DatasetId::Query_Vil_Flan]);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(createChoicePage(), QStringLiteral("Выбор вилок-фланцев"));
    PageControl1->addTab(createEntryPage(), QStringLiteral("Ввод вилок-фланцев"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PageControl1);

    // The choice page exists only once addTab has run; before that widget(0) would be null. The
    // object names given to the first tab's fields are the member names of forkFlanges that the
    // transfer handlers write, such as NE_vybor_L_vil_flan_KPP.
    binding_ = std::make_unique<RecordBinding<ForkFlangeValues>>(PageControl1->widget(0),
                                                                 document_.layout().forkFlanges);
    // Fills the first tab from the document's current fork-flange values before the window is
    // first shown.
    binding_->refresh();
    // Typing into a bound field reaches the document only through this handler, which marks the
    // inputs as edited.
    binding_->setEditedHandler([this] { document_.inputsEdited(); });
    // Only a change to results or working values reloads the fields; any other kind of change
    // leaves what the user has typed in place.
    connect(&document_, &LayoutDocument::changed, this, [this](LayoutDocument::Changes what) {
        if (what & (LayoutDocument::Change::Results | LayoutDocument::Change::WorkingValues))
            binding_->refresh();
    });
    // The window is the context of this connection, so Qt drops it when the window is destroyed,
    // and a run started afterwards reports nowhere here.
    connect(&document_, &LayoutDocument::shaftRun, this, &ForkFlangeWindow::showShaftRun);

    setFixedFrame(this, QSize(1041, 487));
}

ForkFlangeWindow::~ForkFlangeWindow() = default;

// The page is built without a parent; addTab in the constructor reparents it to the tab widget,
// which then owns it together with its child widgets.
QWidget* ForkFlangeWindow::createChoicePage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet_vybor_VF"));
    auto* columns = new QHBoxLayout(page);

    auto* left = new QVBoxLayout;
    left->addWidget(
        new QLabel(QStringLiteral("Выберитесначала  вилку фланец для КПП а потом моста:"), page));
    // This grid reads the same Query_Vil_Flan dataset as the entry tab's grid, so moving the
    // current row in either grid moves it in both. The transfer buttons read that row.
    DBGrid_vybor_vil_flan_KPP =
        new catalogue::DatasetGrid(document_.catalogue()[DatasetId::Query_Vil_Flan],
                                   QStringLiteral("DBGrid_vybor_vil_flan_KPP"), page);
    // Read-only keeps the choice tab from editing rows; entry and deletion happen only on the
    // second tab.
    DBGrid_vybor_vil_flan_KPP->setReadOnly(true);
    // Any error the grid raises goes to a modal error box over this window, not to
    // Message_vil_flan.
    DBGrid_vybor_vil_flan_KPP->setErrorHandler(
        [this](const QString& message) { dialogs::showError(this, message); });
    left->addWidget(DBGrid_vybor_vil_flan_KPP, 1);
    // Every column of the catalogue in view at once: the engineer compares sides and sizes.
    DBGrid_vybor_vil_flan_KPP->setMinimumWidth(
        DBGrid_vybor_vil_flan_KPP->horizontalHeader()->length() +
        DBGrid_vybor_vil_flan_KPP->verticalHeader()->sizeHint().width() +
        2 * DBGrid_vybor_vil_flan_KPP->frameWidth() +
        DBGrid_vybor_vil_flan_KPP->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4);
    columns->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* sides = new QGridLayout;
    SpeedButton_na_KPP = makeSpeedButton(QStringLiteral(" КПП"), "SpeedButton_na_KPP",
                                         QStringLiteral("Переместить на КПП"), page);
    SpeedButton_na_most = makeSpeedButton(QStringLiteral(" Мост"), "SpeedButton_na_most",
                                          QStringLiteral("Переместить на мост"), page);
    // Builds one grid row for one side: transfer button, caption, length field, size text and a
    // small picture. The field object names must match the forkFlanges members, or the binding
    // cannot find them.
    const auto addSide = [&](int row, QPushButton* transfer, const QString& label,
                             const char* lengthName, const char* sizeName) {
        sides->addWidget(transfer, row, 0);
        sides->addWidget(new QLabel(label, page), row, 1);
        auto* length = new NumericField(QString::fromUtf8(lengthName), page);
        length->setFixedWidth(90);
        sides->addWidget(length, row, 2);
        auto* size = new QLineEdit(page);
        size->setObjectName(QString::fromUtf8(sizeName));
        size->setFixedWidth(90);
        sides->addWidget(size, row, 3);
        auto* picture = new ForkFlangeScheme(page);
        picture->setFixedSize(90, 60);
        sides->addWidget(picture, row, 4);
    };
    addSide(0, SpeedButton_na_KPP, QStringLiteral("КПП:"), "NE_vybor_L_vil_flan_KPP",
            "Edit_vybor_T_vil_flan_KPP");
    addSide(1, SpeedButton_na_most, QStringLiteral("Мост:"), "NE_vybor_L_vil_flan_most",
            "Edit_vybor_T_vil_most");
    // The stretch goes to the empty sixth column, so the five used columns keep their fixed widths
    // and sit on the left.
    sides->setColumnStretch(5, 1);
    right->addLayout(sides);

    auto* positions = new QGroupBox(QStringLiteral("Координаты вилок-фланцев:"), page);
    positions->setObjectName(QStringLiteral("GroupBox_koordin_VF"));
    auto* grid = new QGridLayout(positions);
    const char* axes[] = {"X", "Y", "Z"};
    for (int axis = 0; axis < 3; ++axis)
        grid->addWidget(new QLabel(QString::fromLatin1(axes[axis]), positions), 0, axis + 1,
                        Qt::AlignCenter);
    // Names each field prefix, underscore and the lower-case axis, so row 1 gives
    // NE_koordin_VF_KPP_x, _y and _z. No member keeps these six fields; only their object names
    // identify them.
    const auto addPositions = [&](int row, const QString& label, const char* prefix) {
        grid->addWidget(new QLabel(label, positions), row, 0);
        for (int axis = 0; axis < 3; ++axis) {
            const QString name = QString::fromUtf8(prefix) + QLatin1Char('_') +
                                 QString::fromLatin1(axes[axis]).toLower();
            grid->addWidget(new NumericField(name, positions), row, axis + 1);
        }
    };
    addPositions(1, QStringLiteral("КПП:"), "NE_koordin_VF_KPP");
    addPositions(2, QStringLiteral("Мост:"), "NE_koordin_VF_most");
    right->addWidget(positions);
    // The stretch pushes the apply button down to the bottom of the right column.
    right->addStretch(1);
    SpeedButton_Primenit_VF =
        makeSpeedButton(QStringLiteral(" Применить"), "SpeedButton_Primenit_VF",
                        QStringLiteral(" Применить выбор вилок-фланцев"), page);
    SpeedButton_Primenit_VF->setMinimumHeight(34);
    right->addWidget(SpeedButton_Primenit_VF);
    columns->addLayout(right, 1);

    connect(SpeedButton_na_KPP, &QPushButton::clicked, this,
            &ForkFlangeWindow::SpeedButton_na_KPPClick);
    connect(SpeedButton_na_most, &QPushButton::clicked, this,
            &ForkFlangeWindow::SpeedButton_na_mostClick);
    connect(SpeedButton_Primenit_VF, &QPushButton::clicked, this,
            &ForkFlangeWindow::SpeedButton_Primenit_VFClick);
    return page;
}

// Unlike the choice tab, this page has an editable grid and a navigator over the same dataset,
// next to a scheme that carries the entry fields.
QWidget* ForkFlangeWindow::createEntryPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet_vvod_VF"));
    auto* columns = new QHBoxLayout(page);

    auto* left = new QVBoxLayout;
    auto* sideRow = new QHBoxLayout;
    sideRow->addWidget(new QLabel(QStringLiteral("Идентификатор:"), page));
    ComboBox_Index_vil_flan = new QComboBox(page);
    ComboBox_Index_vil_flan->setObjectName(QStringLiteral("ComboBox_Index_vil_flan"));
    ComboBox_Index_vil_flan->addItems({QStringLiteral("КПП"), QStringLiteral("Мост")});
    // With no index selected, currentIndex() stays at -1 until the user picks a side, and the
    // entry check counts that as no side chosen.
    ComboBox_Index_vil_flan->setCurrentIndex(-1);
    sideRow->addWidget(ComboBox_Index_vil_flan, 1);
    left->addLayout(sideRow);

    Image_vil_flan = new ForkFlangeScheme(page);
    Image_vil_flan->setObjectName(QStringLiteral("Image_vil_flan"));
    // The length field is a child of the scheme. placeField puts it at the scheme's Length spot,
    // so adjustSize must first give it its final size.
    NE_L_vil_flan = new NumericField(QStringLiteral("NE_L_vil_flan"), Image_vil_flan);
    NE_L_vil_flan->setFixedWidth(84);
    NE_L_vil_flan->adjustSize();
    Image_vil_flan->placeField(ForkFlangeScheme::Length, NE_L_vil_flan);
    ComboBox_T_vil_flan = new QComboBox(Image_vil_flan);
    ComboBox_T_vil_flan->setObjectName(QStringLiteral("ComboBox_T_vil_flan"));
    ComboBox_T_vil_flan->addItems(kSizes);
    // As with the side, -1 means no size is chosen yet. The list follows kSizes, so the stored
    // text keeps the Latin or Cyrillic first letter of each entry.
    ComboBox_T_vil_flan->setCurrentIndex(-1);
    ComboBox_T_vil_flan->setFixedWidth(110);
    ComboBox_T_vil_flan->adjustSize();
    Image_vil_flan->placeField(ForkFlangeScheme::Size, ComboBox_T_vil_flan);
    left->addWidget(Image_vil_flan, 1);

    auto* buttons = new QHBoxLayout;
    SpeedButton_vvod_KPP = makeSpeedButton(QStringLiteral(" Ввести"), "SpeedButton_vvod_KPP",
                                           QStringLiteral("Ввести в базу фланец-вилку"), page);
    SpeedButton1 = makeDeleteButton(QStringLiteral("SpeedButton1"), page);
    buttons->addWidget(SpeedButton_vvod_KPP, 1);
    buttons->addWidget(SpeedButton1);
    left->addLayout(buttons);
    columns->addLayout(left);

    auto* right = new QVBoxLayout;
    // This navigator has no Delete button; deletion on this tab goes only through SpeedButton1 and
    // deleteCurrentRow.
    const GridWithNavigator pair = addGridWithNavigator(
        right, document_.catalogue()[DatasetId::Query_Vil_Flan],
        QStringLiteral("DBGrid_vil_flan_KPP"), QStringLiteral("DBNavigator_vil_flan_KPP"),
        {DatasetNavigator::First, DatasetNavigator::Prior, DatasetNavigator::Next,
         DatasetNavigator::Last, DatasetNavigator::Post, DatasetNavigator::Cancel});
    DBGrid_vil_flan_KPP = pair.grid;
    DBNavigator_vil_flan_KPP = pair.navigator;
    columns->addLayout(right, 1);

    connect(SpeedButton_vvod_KPP, &QPushButton::clicked, this,
            &ForkFlangeWindow::SpeedButton_vvod_KPPClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &ForkFlangeWindow::SpeedButton1Click);
    return page;
}

// Copies the current catalogue row's length and size into the power-unit side of the layout.
// Writing the layout directly bypasses the binding's edited handler, so the fields are refreshed
// and inputsEdited is called by hand, in that order.
void ForkFlangeWindow::SpeedButton_na_KPPClick() {
    const Dataset& forks = document_.catalogue()[DatasetId::Query_Vil_Flan];
    document_.layout().forkFlanges.NE_vybor_L_vil_flan_KPP = forks.readNumber(VilFlan::L_vil_flan);
    document_.layout().forkFlanges.Edit_vybor_T_vil_flan_KPP = forks.readText(VilFlan::T_vil_flan);
    binding_->refresh();
    document_.inputsEdited();
}

// Same as the power-unit transfer, but for the axle side. Its size member is
// Edit_vybor_T_vil_most, without "flan".
void ForkFlangeWindow::SpeedButton_na_mostClick() {
    const Dataset& forks = document_.catalogue()[DatasetId::Query_Vil_Flan];
    document_.layout().forkFlanges.NE_vybor_L_vil_flan_most = forks.readNumber(VilFlan::L_vil_flan);
    document_.layout().forkFlanges.Edit_vybor_T_vil_most = forks.readText(VilFlan::T_vil_flan);
    binding_->refresh();
    document_.inputsEdited();
}

// The same handler reports every run, including runs the power-unit and axle windows start,
// through the shared Message_vil_flan.
void ForkFlangeWindow::showShaftRun(const Outcome& outcome) {
    // Every run's stop shows here, whichever window started it; a run to the end hides
    // this window.
    reportOutcome(this, Message_vil_flan, outcome);
    if (outcome.isDone())
        hide();
}

// The return value is dropped; the outcome arrives through the document's shaftRun signal, which
// calls showShaftRun.
void ForkFlangeWindow::SpeedButton_Primenit_VFClick() {
    (void)document_.runShaft(); // shown through shaftRun
}

// The check receives two flags (whether a side and a size were picked) and the length. A stop
// shows its message and writes nothing to the catalogue.
void ForkFlangeWindow::SpeedButton_vvod_KPPClick() {
    const double length = NE_L_vil_flan->value();
    const catalogue::EntryCheck check =
        catalogue::checkForkFlangeInput(ComboBox_Index_vil_flan->currentIndex() >= 0, length,
                                        ComboBox_T_vil_flan->currentIndex() >= 0);
    if (check.stop) {
        Message_vil_flan.showInformation(qText(*check.stop));
        return;
    }
    // Any edit still open in the entry grid is committed before the new row goes into the same
    // dataset.
    DBGrid_vil_flan_KPP->commitEditing();
    // The identifier is the combo text itself, "КПП" or "Мост", and the size is the chosen kSizes
    // text, both converted to std::string.
    const catalogue::Status entered = catalogue::enterRow(
        document_.catalogue()[DatasetId::Query_Vil_Flan],
        {{VilFlan::Identifikator, ComboBox_Index_vil_flan->currentText().toStdString()},
         {VilFlan::L_vil_flan, length},
         {VilFlan::T_vil_flan, ComboBox_T_vil_flan->currentText().toStdString()}});
    // Success and failure both end as an information message; a failure's text is built with the
    // program directory and the catalogue's own message.
    Message_vil_flan.showInformation(
        entered.ok() ? qText(catalogue::kMsgEntered)
                     : entryFailedText(document_.programDir(), entered.message()));
}

void ForkFlangeWindow::SpeedButton1Click() {
    // The row both grids show as current goes.
    deleteCurrentRow(this, document_.catalogue()[DatasetId::Query_Vil_Flan], Message_vil_flan);
}

} // namespace cardan
