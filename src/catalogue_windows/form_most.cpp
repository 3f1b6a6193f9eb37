// Axle window: the choice of the axle with its flange type and travels, the apply, and the
// entry of new axles.
#include "form_most.h"

#include "axle_scheme.h"
#include "catalogue/catalogue.h"
#include "catalogue/component_entry.h"
#include "catalogue/fields.h"
#include "catalogue_pages.h"
#include "catalogue_widgets/selector_list.h"
#include "layout/placement.h"
#include "widgets/numeric_field.h"
#include "widgets/outcome_report.h"
#include "widgets/radio_group.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace cardan {

using catalogue::Dataset;
using catalogue::DatasetId;
using catalogue::DatasetNavigator;
namespace Most = catalogue::fields::Tab_Most;

namespace {

// The five fields of a scheme, each at its dimension, with the hints the engineer knows.
struct SchemeField {
    // The name each field is created with, as NE_proboy and NE_otboy are created with theirs.
    const char* name;
    // Where scheme->placeField puts the field on the drawing.
    AxleScheme::Dimension dimension;
    // Shown as the field's tooltip.
    const char* hint;
};

// Makes one NumericField per entry of fields, 84 pixels wide, and places it on the scheme at its
// dimension. The pointers in into are paired with the fields by position: the first pointer gets
// the first field, and so on. With fewer pointers than fields, the later fields are placed but not
// stored. With more pointers, the extra ones are left as they were. An empty into, as on the
// choice tab, stores none.
void placeFields(AxleScheme* scheme, std::initializer_list<SchemeField> fields,
                 std::initializer_list<NumericField**> into) {
    // Advanced only when a field is stored, so it stays in step with the fields list.
    auto target = into.begin();
    for (const SchemeField& f : fields) {
        auto* field = new NumericField(QString::fromUtf8(f.name), scheme);
        field->setFixedWidth(84);
        field->setToolTip(QString::fromUtf8(f.hint));
        field->adjustSize();
        scheme->placeField(f.dimension, field);
        // Guards against more fields than pointers; without it the loop would write past the end
        // of into.
        if (target != into.end())
            **target++ = field;
    }
}

} // namespace

// Builds the two tabs, binds the axle record to the choice tab, and follows later document
// changes; the choice tab must be added first because the binding is made on
// PageControl1->widget(0).
AxleWindow::AxleWindow(LayoutDocument& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("Form_Most"));
    setWindowTitle(QStringLiteral("окно выбора мостов ведущих"));
    // A row typed into a grid and posted there passes the checks of the entry tab.
    catalogue::requireEntryChecks(document_.catalogue()[DatasetId::Query_Most]);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(createChoicePage(), QStringLiteral("Выбор моста"));
    PageControl1->addTab(createEntryPage(), QStringLiteral("Ввод моста"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PageControl1);

    // The selector is the window's own: the record keeps the chosen axle's designation as
    // the catalogue spells it, not the letters typed.
    binding_ = std::make_unique<RecordBinding<AxleValues>>(
        PageControl1->widget(0), document_.layout().axle,
        QStringList{QStringLiteral("ComboBox_most")});
    binding_->refresh(); // the travels show 65 and 85 from the start
    // Every edit of a bound field marks the document's inputs as edited.
    binding_->setEditedHandler([this] { document_.inputsEdited(); });
    // An opened layout file: its values as they are, the axle choice not run again.
    connect(&document_, &LayoutDocument::changed, this, [this](LayoutDocument::Changes what) {
        // Only a change of the working values matters here; any other change leaves the window as
        // it is.
        if (!(what & LayoutDocument::Change::WorkingValues))
            return;
        // Blocks currentTextChanged while the text is set, so that ComboBox_mostChange does not
        // run, locate the axle again and overwrite the opened file's coordinates with the
        // catalogue's.
        const QSignalBlocker block(ComboBox_most);
        binding_->refresh();
        const AxleValues& most = document_.layout().axle;
        ComboBox_most->setEditText(QString::fromStdString(most.ComboBox_most));
        // The entry tab shows the designation only when the opened choice was a catalogue row;
        // text that matched no row leaves it empty.
        Edit_Obozn_most->setText(
            most.ComboBox_most_selected ? QString::fromStdString(most.ComboBox_most) : QString());
    });

    setFixedFrame(this, QSize(585, 740));
}

AxleWindow::~AxleWindow() = default;

QWidget* AxleWindow::createChoicePage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet_vybor_mosta"));
    auto* layout = new QVBoxLayout(page);

    auto* top = new QHBoxLayout;
    RadioGroup_Flanec =
        new RadioGroup(QStringLiteral("RadioGroup_Flanec"), QStringLiteral("Тип фланца:"),
                       {QStringLiteral("Т-150"), QStringLiteral("Т-180")}, page, Qt::Horizontal);
    // 24 pixels beyond the group's own size hint, so both flange types fit side by side.
    RadioGroup_Flanec->setMinimumWidth(RadioGroup_Flanec->sizeHint().width() + 24);
    top->addWidget(RadioGroup_Flanec);

    auto* travels = new QGroupBox(QStringLiteral("Хода (пробой/отбой) моста в подвеске:"), page);
    travels->setObjectName(QStringLiteral("GroupBox_hoda"));
    auto* travelsRow = new QHBoxLayout(travels);
    travelsRow->addWidget(new QLabel(QStringLiteral("Lп=:"), travels));
    NE_proboy = new NumericField(QStringLiteral("NE_proboy"), travels);
    travelsRow->addWidget(NE_proboy);
    travelsRow->addWidget(new QLabel(QStringLiteral("Lо=:"), travels));
    NE_otboy = new NumericField(QStringLiteral("NE_otboy"), travels);
    travelsRow->addWidget(NE_otboy);
    Button_Inf_Podveska = new QToolButton(travels);
    Button_Inf_Podveska->setObjectName(QStringLiteral("Button_Inf_Podveska"));
    Button_Inf_Podveska->setText(QStringLiteral("i"));
    Button_Inf_Podveska->setToolTip(QStringLiteral("Информация по ходам подвески"));
    Button_Inf_Podveska->setFocusPolicy(Qt::NoFocus);
    travelsRow->addWidget(Button_Inf_Podveska);
    // Stretch 1 gives the travels group the row's spare width, while the flange group keeps its
    // own width.
    top->addWidget(travels, 1);
    layout->addLayout(top);

    auto* choice = new QFormLayout;
    ComboBox_most = new QComboBox(page);
    ComboBox_most->setObjectName(QStringLiteral("ComboBox_most"));
    // Editable, with no completer and NoInsert, so typed text never adds an item to the list;
    // ComboBox_mostChange alone matches the text to a catalogue row.
    ComboBox_most->setEditable(true);
    ComboBox_most->setCompleter(nullptr);
    ComboBox_most->setInsertPolicy(QComboBox::NoInsert);
    choice->addRow(QStringLiteral("Обозначение моста:"), ComboBox_most);
    layout->addLayout(choice);

    auto* caption =
        new QLabel(QStringLiteral("Положение входного фланца относительно 0-й точки:"), page);
    layout->addWidget(caption);
    Image_most = new AxleScheme(page);
    Image_most->setObjectName(QStringLiteral("Image_most"));
    // The empty pointer list means the window keeps no members for these five fields.
    placeFields(Image_most,
                {{"NE_Lx_reduk", AxleScheme::Lx, "Lx"},
                 {"NE_Ly_reduk", AxleScheme::Ly, "Ly"},
                 {"NE_Lz_reduk", AxleScheme::Lz, "Lz"},
                 {"NE_al_v_reduk", AxleScheme::AlV, "Alfa_vertik"},
                 {"NE_al_g_reduk", AxleScheme::AlG, "Alfa_goriz"}},
                {});
    layout->addWidget(Image_most, 1);

    auto* buttons = new QHBoxLayout;
    SpeedButton_primen_most =
        makeSpeedButton(QStringLiteral(" Применить"), "SpeedButton_primen_most",
                        QStringLiteral("Применить параметры моста"), page);
    SpeedButton_pereshitat_most =
        makeSpeedButton(QStringLiteral(" Пересчитать при изменении"), "SpeedButton_pereshitat_most",
                        QStringLiteral(" Пересчитать при изменении"), page);
    // Both buttons get the same minimum height of 34.
    for (QPushButton* button : {SpeedButton_primen_most, SpeedButton_pereshitat_most}) {
        button->setMinimumHeight(34);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    // The choice runs once the selector has taken the letter or the entry (it may rebuild
    // the list on a later showing while the engineer types).
    connect(ComboBox_most, &QComboBox::currentTextChanged, this, &AxleWindow::ComboBox_mostChange,
            Qt::QueuedConnection);
    // Once the engineer is done with the selector it shows the chosen axle's designation,
    // after the choice of the last letter typed (queued as it is).
    connect(ComboBox_most->lineEdit(), &QLineEdit::editingFinished, this,
            &AxleWindow::showChosenDesignation, Qt::QueuedConnection);
    connect(SpeedButton_primen_most, &QPushButton::clicked, this,
            &AxleWindow::SpeedButton_primen_mostClick);
    connect(SpeedButton_pereshitat_most, &QPushButton::clicked, this,
            &AxleWindow::SpeedButton_pereshitat_mostClick);
    connect(Button_Inf_Podveska, &QToolButton::clicked, this,
            &AxleWindow::Button_Inf_PodveskaClick);
    return page;
}

QWidget* AxleWindow::createEntryPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet_vvod_mosta"));
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Обозначение моста:"), page);
    Edit_Obozn_most = new QLineEdit(page);
    Edit_Obozn_most->setObjectName(QStringLiteral("Edit_Obozn_most"));
    label->setBuddy(Edit_Obozn_most);
    SpeedButton_save_most = makeSpeedButton(QStringLiteral("  Ввести"), "SpeedButton_save_most",
                                            QStringLiteral("Сохранить данные о мосте"), page);
    top->addWidget(label);
    top->addWidget(Edit_Obozn_most, 1);
    top->addWidget(SpeedButton_save_most);
    layout->addLayout(top);

    Image_most_vvod = new AxleScheme(page);
    Image_most_vvod->setObjectName(QStringLiteral("Image_most_vvod"));
    // Both lists must stay in the same order, because placeFields pairs each field with its member
    // by position.
    placeFields(Image_most_vvod,
                {{"NE_Lx_most_vvod", AxleScheme::Lx, "Lx"},
                 {"NE_Ly_most_vvod", AxleScheme::Ly, "Ly"},
                 {"NE_Lz_most_vvod", AxleScheme::Lz, "Lz"},
                 {"NE_al_v_most_vvod", AxleScheme::AlV, "Alfa_vertik"},
                 {"NE_al_g_most_vvod", AxleScheme::AlG, "Alfa_goriz"}},
                {&NE_Lx_most_vvod, &NE_Ly_most_vvod, &NE_Lz_most_vvod, &NE_al_v_most_vvod,
                 &NE_al_g_most_vvod});
    layout->addWidget(Image_most_vvod, 1);

    // The grid and navigator work on the same Query_Most dataset as the selector; the navigator
    // offers only the six listed buttons, for moving, posting and cancelling.
    const GridWithNavigator pair = addGridWithNavigator(
        layout, document_.catalogue()[DatasetId::Query_Most], QStringLiteral("DBGrid_most"),
        QStringLiteral("DBNavigator1"),
        {DatasetNavigator::First, DatasetNavigator::Prior, DatasetNavigator::Next,
         DatasetNavigator::Last, DatasetNavigator::Post, DatasetNavigator::Cancel});
    DBGrid_most = pair.grid;
    DBNavigator1 = pair.navigator;
    // The grid takes the spare height of the tab.
    layout->setStretch(layout->indexOf(DBGrid_most), 1);

    connect(SpeedButton_save_most, &QPushButton::clicked, this,
            &AxleWindow::SpeedButton_save_mostClick);
    return page;
}

// Only a show the program asks for refreshes the list; a spontaneous show, sent by the window
// system, leaves it as it is.
void AxleWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// Rebuilds the selector's items from the Obozn_most column of the axle dataset.
void AxleWindow::FormShow() {
    catalogue::updateSelectorList(*ComboBox_most, document_.catalogue()[DatasetId::Query_Most],
                                  Most::Obozn_most);
}

// Runs queued after each change of the selector's text. The record's designation is set before the
// status is checked, so typed text is kept even when the lookup fails. A failure shows a message
// and a miss leaves the coordinates alone. A match copies the five flange values into the record
// and refreshes the bound fields. Every path ends with inputsEdited.
void AxleWindow::ComboBox_mostChange() {
    Dataset& axles = document_.catalogue()[DatasetId::Query_Most];
    AxleValues& most = document_.layout().axle;
    const Dataset::LocateResult located = catalogue::locateDesignation(
        axles, Most::Obozn_most, ComboBox_most->currentText().toStdString());
    // The WorkingValues handler reads this flag to decide whether the entry tab shows the
    // designation.
    most.ComboBox_most_selected = located.found;
    // Nothing chosen keeps the text as typed; a choice, the axle's own designation.
    most.ComboBox_most = located.found ? axles.readText(Most::Obozn_most)
                                       : ComboBox_most->currentText().toStdString();
    if (!located.status.ok()) {
        Message_most.showInformation(
            entryFailedText(document_.programDir(), located.status.message()));
        document_.inputsEdited();
        return;
    }
    if (!located.found) {
        document_.inputsEdited();
        return; // nothing chosen: the working values stay as they were
    }
    // Copies the chosen axle's designation into the entry tab's field.
    Edit_Obozn_most->setText(QString::fromStdString(axles.readText(Most::Obozn_most)));
    most.NE_Lx_reduk = axles.readNumber(Most::Lx_reduk);
    most.NE_Ly_reduk = axles.readNumber(Most::Ly_reduk);
    most.NE_Lz_reduk = axles.readNumber(Most::Lz_reduk);
    most.NE_al_v_reduk = axles.readNumber(Most::al_v_reduk);
    most.NE_al_g_reduk = axles.readNumber(Most::al_g_reduk);
    // Must follow the writes above, so the choice tab's fields show the new values.
    binding_->refresh();
    document_.inputsEdited();
}

// Queued after editingFinished, so it runs after the queued choice for the last letter typed and
// shows what that choice stored.
void AxleWindow::showChosenDesignation() {
    const QString chosen = QString::fromStdString(document_.layout().axle.ComboBox_most);
    // Skips the write when the text already matches.
    if (ComboBox_most->currentText() == chosen)
        return;
    const QSignalBlocker block(ComboBox_most); // the record holds it already
    ComboBox_most->setEditText(chosen);
}

// Puts the chosen designation in the selector, reports the outcome of applyAxle, then hides the
// window whatever the outcome.
void AxleWindow::apply() {
    showChosenDesignation();
    reportOutcome(this, Message_most, document_.applyAxle());
    hide();
}

void AxleWindow::SpeedButton_primen_mostClick() {
    apply();
}

// When runShaft does not finish, nothing is applied and the window stays open.
void AxleWindow::SpeedButton_pereshitat_mostClick() {
    // The shaft first, with the travels as edited here; the bump and rebound angles still
    // take the main window's travels, which the apply after it brings in for the next run.
    if (!document_.runShaft().isDone())
        return;
    apply();
}

// The checks run in order: the designation's length for its column, then checkAxleInput. Only Lx,
// Ly and Lz go through checkAxleInput; the two angles are entered unchecked. A stop ends the save,
// while notices are only shown and the save goes on.
void AxleWindow::SpeedButton_save_mostClick() {
    const std::string designation = Edit_Obozn_most->text().toStdString();
    catalogue::Dataset& axles = document_.catalogue()[DatasetId::Query_Most];
    // A designation too long for its column is said before the "Точно …=0?" questions.
    if (const catalogue::Status texts =
            catalogue::checkEntryTexts(axles, {{Most::Obozn_most, designation}});
        !texts.ok()) {
        Message_most.showInformation(entryFailedText(document_.programDir(), texts.message()));
        return;
    }
    const catalogue::EntryCheck check = catalogue::checkAxleInput(
        designation, NE_Lx_most_vvod->value(), NE_Ly_most_vvod->value(), NE_Lz_most_vvod->value());
    if (check.stop) {
        Message_most.showInformation(qText(*check.stop));
        return;
    }
    // Each notice is shown in turn, and the save continues after them.
    for (std::string_view notice : check.notices)
        Message_most.showInformation(qText(notice));
    // Ends any edit still open in the grid before the new row is entered into the same dataset.
    DBGrid_most->commitEditing();
    // All six columns come from the entry tab: the designation and the five scheme fields.
    const catalogue::Status entered =
        catalogue::enterRow(axles, {{Most::Obozn_most, designation},
                                    {Most::Lx_reduk, NE_Lx_most_vvod->value()},
                                    {Most::Ly_reduk, NE_Ly_most_vvod->value()},
                                    {Most::Lz_reduk, NE_Lz_most_vvod->value()},
                                    {Most::al_v_reduk, NE_al_v_most_vvod->value()},
                                    {Most::al_g_reduk, NE_al_g_most_vvod->value()}});
    // One message either way: the entered text, or the failure with its reason.
    Message_most.showInformation(entered.ok()
                                     ? qText(catalogue::kMsgEntered)
                                     : entryFailedText(document_.programDir(), entered.message()));
}

// Does nothing when there is no suspension window. Otherwise it brings that window to the front
// and gives it focus, even if it is already open.
void AxleWindow::Button_Inf_PodveskaClick() {
    if (!suspensionWindow_)
        return;
    suspensionWindow_->show();
    suspensionWindow_->raise();
    suspensionWindow_->activateWindow();
}

} // namespace cardan
