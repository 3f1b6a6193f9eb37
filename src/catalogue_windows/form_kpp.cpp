// Power-unit window: the choice tab with its preview, the apply, and the three entry tabs.
#include "form_kpp.h"

#include "catalogue/catalogue.h"
#include "catalogue/component_entry.h"
#include "catalogue/fields.h"
#include "catalogue/model_writeout.h"
#include "catalogue_pages.h"
#include "catalogue_widgets/selector_list.h"
#include "view3d/model_check.h"
#include "view3d/preview_view.h"
#include "widgets/activity_indicator.h"
#include "widgets/dialogs.h"
#include "widgets/numeric_field.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace cardan {

using catalogue::Dataset;
using catalogue::DatasetId;
using catalogue::DatasetNavigator;
using catalogue::WriteOut;
namespace Kpp = catalogue::fields::Tab_KPP;
namespace Induk = catalogue::fields::Tab_Induk;
namespace Pereh = catalogue::fields::Tab_PerehSAE;

namespace {

// The preview turns 2 degrees a step, a step every 15 ms of time passed.
constexpr double kPreviewStepDeg = 2.0;

// Every selector starts disabled. SpeedButton5Click and showOpenedValues are the only places here
// that enable all three, so nothing can be chosen until the coordinates are in or a layout has
// been opened.
QComboBox* makeSelector(const char* name, QWidget* parent) {
    auto* selector = new QComboBox(parent);
    selector->setObjectName(QString::fromUtf8(name));
    selector->setEditable(true);
    // The text typed is the choice: no completion that would type on for the engineer, and
    // a typed text never becomes an entry of the list.
    selector->setCompleter(nullptr);
    selector->setInsertPolicy(QComboBox::NoInsert);
    selector->setEnabled(false);
    return selector;
}

// The field is created with the form's widget as its parent; addRow then gives it its row beside
// the label. Each call adds one row, in the order of the calls.
NumericField* addNumber(QFormLayout* form, const QString& label, const char* name) {
    auto* field = new NumericField(QString::fromUtf8(name), form->parentWidget());
    form->addRow(label, field);
    return field;
}

QLineEdit* addText(QFormLayout* form, const QString& label, const char* name) {
    auto* edit = new QLineEdit(form->parentWidget());
    edit->setObjectName(QString::fromUtf8(name));
    form->addRow(label, edit);
    return edit;
}

// kEnterHint is shared by the three entry buttons; kApplyHint is shared by both apply buttons,
// which differ only in what follows a successful apply.
const QString kEnterHint = QStringLiteral("Ввести в базу 3D модель и её информацию");
const QString kApplyHint = QStringLiteral(" Применить выбор КПП и индуктора");

} // namespace

// The tab order matters. The binding below is given widget 0, so the choice page must be the first
// tab added.
PowerUnitWindow::PowerUnitWindow(LayoutDocument& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("Form_KPP"));
    setWindowTitle(QStringLiteral("Окно выбора коробки передач или электродвигателя"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The four long captions side by side across the window, as the engineer knows them.
    PageControl1->setStyleSheet(
        QStringLiteral("QTabBar { font-size: 11px; } QTabBar::tab { padding: 4px 4px; }"));
    // Without expanding, each tab keeps the width of its caption instead of being stretched to
    // fill the bar.
    PageControl1->tabBar()->setExpanding(false);
    PageControl1->addTab(createChoicePage(),
                         QStringLiteral("Выбор КПП, АКПП, электродвигателя, индуктора, "
                                        "переходникаSAE"));
    PageControl1->addTab(createPowerUnitPage(), QStringLiteral("Ввод КПП, АКПП, электродвигателя"));
    PageControl1->addTab(createInductorPage(), QStringLiteral("Ввод идукторов"));
    PageControl1->addTab(createAdapterPage(), QStringLiteral("Ввод переходниковSAE"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PageControl1);

    // The selectors are the window's own: the record keeps the chosen unit's designation as
    // the catalogue spells it, not the letters typed, and the lengths the adapter's and
    // inductor's rows give.
    // A row typed into a grid and posted there passes the checks of its entry tab.
    for (DatasetId id : {DatasetId::Query_KPP, DatasetId::Query_Induk, DatasetId::Query_PerehSAE})
        catalogue::requireEntryChecks(document_.catalogue()[id]);

    // The binding ties the fields on the choice tab to layout().powerUnit. The three names listed
    // are the selectors, which the choice handlers below write themselves.
    binding_ = std::make_unique<RecordBinding<PowerUnitValues>>(
        PageControl1->widget(0), document_.layout().powerUnit,
        QStringList{QStringLiteral("ComboBox_KPP"), QStringLiteral("ComboBox_PerehSAE"),
                    QStringLiteral("ComboBox_Induk")});
    // Fills the bound fields from the working values at once, before the window is first shown.
    binding_->refresh();
    // Edits made through the bound fields reach the document as inputsEdited, the same notice the
    // choice handlers send after they change the values.
    binding_->setEditedHandler([this] { document_.inputsEdited(); });
    // An opened layout file: its values as they are, the selectors' choices not run.
    connect(&document_, &LayoutDocument::changed, this, [this](LayoutDocument::Changes what) {
        // Only a change that includes WorkingValues reloads the window. Other document changes
        // leave the fields and the preview as they are.
        if (what & LayoutDocument::Change::WorkingValues)
            showOpenedValues();
    });
    // Once the engineer is done with a selector it shows the chosen row's designation,
    // after the choice of the last letter typed (queued as it is).
    // Only that selector: another may be taking letters by then.
    for (QComboBox* selector : {ComboBox_KPP, ComboBox_PerehSAE, ComboBox_Induk})
        connect(
            selector->lineEdit(), &QLineEdit::editingFinished, this,
            [this, selector] { showChosenDesignation(selector); }, Qt::QueuedConnection);

    // The timer only drives the turning of the preview. It runs from switchPreviewOn until
    // stopTimers, and the angle it turns comes from the clock, not from the number of ticks.
    Timer_KPP = new QTimer(this);
    Timer_KPP->setObjectName(QStringLiteral("Timer_KPP"));
    // A precise timer keeps the ticks close to the step interval, so the turning looks even
    // between steps.
    Timer_KPP->setTimerType(Qt::PreciseTimer);
    Timer_KPP->setInterval(AnimationPace::kStepMs);
    connect(Timer_KPP, &QTimer::timeout, this, &PowerUnitWindow::Timer_KPPTimer);
    // The elapsed timer lives on the heap behind a shared pointer held by the lambda, so the clock
    // outlives the constructor. Its readings count milliseconds from the window's construction.
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    previewClock_ = [since] { return std::int64_t(since->elapsed()); };

    setFixedFrame(this, QSize(880, 696));
}

// The timer is stopped first, so no tick can run Timer_KPPTimer against the preview while the
// window is being destroyed.
PowerUnitWindow::~PowerUnitWindow() {
    stopTimers();
}

void PowerUnitWindow::stopTimers() {
    Timer_KPP->stop();
}

// switchPreviewOn and Timer_KPPTimer both read this clock. A clock given here therefore decides
// how many steps each tick turns the preview, and it replaces the one set in the constructor.
void PowerUnitWindow::setPreviewClock(std::function<std::int64_t()> nowMs) {
    previewClock_ = std::move(nowMs);
}

// --- Choice tab ---------------------------------------------------------------------------

QWidget* PowerUnitWindow::createChoicePage() {
    // The page is a 2×2 grid. The top-left cell holds the selectors and the memo, the top-right
    // cell the preview, the bottom-left cell the attachment coordinates, and the bottom-right cell
    // the lengths and the apply buttons. Row 1 takes the spare height.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet_vybor"));
    auto* grid = new QGridLayout(page);

    auto* selectors = new QVBoxLayout;
    // Each selector gets its caption above it, and the caption is its buddy. The lambda returns
    // the selector, so the caller can keep it in its member.
    const auto addSelector = [&](const QString& label, const char* name) {
        auto* caption = new QLabel(label, page);
        QComboBox* selector = makeSelector(name, page);
        caption->setBuddy(selector);
        selectors->addWidget(caption);
        selectors->addWidget(selector);
        return selector;
    };
    ComboBox_KPP =
        addSelector(QStringLiteral("Выберите КПП, АКПП, электродвигатель:"), "ComboBox_KPP");
    ComboBox_PerehSAE = addSelector(QStringLiteral("Выберите переходникSAE:"), "ComboBox_PerehSAE");
    ComboBox_Induk = addSelector(QStringLiteral("Выберите индуктор:"), "ComboBox_Induk");
    // The memo takes the spare height of the selector column (stretch 1) and wraps at its own
    // width. It shows the chosen unit's description.
    Memo_KPP = new QPlainTextEdit(page);
    Memo_KPP->setObjectName(QStringLiteral("Memo_KPP"));
    Memo_KPP->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    selectors->addWidget(Memo_KPP, 1);
    grid->addLayout(selectors, 0, 0);

    GLSceneViewer_KPP = new view3d::PreviewView(page);
    GLSceneViewer_KPP->setObjectName(QStringLiteral("GLSceneViewer_KPP"));
    // The preview has a fixed size, so the grid cannot stretch it. Its alignment keeps it in the
    // cell's top-right corner.
    GLSceneViewer_KPP->setFixedSize(521, 305);
    grid->addWidget(GLSceneViewer_KPP, 0, 1, Qt::AlignTop | Qt::AlignRight);

    auto* attachment = new QGroupBox(QStringLiteral("Координаты точки привязки:"), page);
    attachment->setObjectName(QStringLiteral("GroupBox_koordin"));
    auto* form = new QFormLayout(attachment);
    addNumber(form, QStringLiteral("Х=:"), "NE_X"); // Cyrillic capital Ha
    addNumber(form, QStringLiteral("Y=:"), "NE_Y");
    addNumber(form, QStringLiteral("Z=:"), "NE_Z");
    addNumber(form, QStringLiteral("Угол в вертик плоск=:"), "NE_al_v");
    addNumber(form, QStringLiteral("Угол в гориз плоск=:"), "NE_al_g");
    // This button copies the current row of the coordinates dataset into the five fields above and
    // enables the selectors.
    SpeedButton5 = makeSpeedButton(QStringLiteral("Вставить координаты"), "SpeedButton5",
                                   QStringLiteral("Вставить координаты  из базы"), attachment);
    form->addRow(SpeedButton5);
    grid->addWidget(attachment, 1, 0, Qt::AlignTop);

    auto* right = new QVBoxLayout;
    auto* lengthsBox = new QWidget(page);
    lengthsBox->setObjectName(QStringLiteral("Panel_dliny"));
    auto* lengthsForm = new QFormLayout(lengthsBox);
    // The three length fields share one width of 120, so their boxes line up under each other.
    for (NumericField* field :
         {addNumber(lengthsForm, QStringLiteral("Длина КПП            L="), "NE_LL"),
          addNumber(lengthsForm, QStringLiteral("Длина переходникаSAE=:"), "NE_SAE"),
          addNumber(lengthsForm, QStringLiteral("Длина индуктора=:"), "NE_induk")})
        field->setFixedWidth(120);
    right->addWidget(lengthsBox);
    right->addStretch(1);
    // Both buttons call applyChoice. SpeedButton4 also runs the shaft calculation, and only when
    // the apply succeeded.
    SpeedButton3 = makeSpeedButton(QStringLiteral(" Применить"), "SpeedButton3", kApplyHint, page);
    SpeedButton4 = makeSpeedButton(QStringLiteral(" Пересчитать при изменении"), "SpeedButton4",
                                   kApplyHint, page);
    for (QPushButton* button : {SpeedButton3, SpeedButton4}) {
        button->setMinimumHeight(34);
        right->addWidget(button);
    }
    grid->addLayout(right, 1, 1);
    grid->setRowStretch(1, 1);

    // A choice runs once the selector has finished taking the letter typed or the entry
    // picked: the choice rebuilds the selector's list, which must not happen while its text
    // field is still in the middle of changing.
    connect(ComboBox_KPP, &QComboBox::currentTextChanged, this,
            &PowerUnitWindow::ComboBox_KPPChange, Qt::QueuedConnection);
    connect(ComboBox_PerehSAE, &QComboBox::currentTextChanged, this,
            &PowerUnitWindow::ComboBox_PerehSAEChange, Qt::QueuedConnection);
    connect(ComboBox_Induk, &QComboBox::currentTextChanged, this,
            &PowerUnitWindow::ComboBox_IndukChange, Qt::QueuedConnection);
    connect(SpeedButton5, &QPushButton::clicked, this, &PowerUnitWindow::SpeedButton5Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &PowerUnitWindow::SpeedButton3Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &PowerUnitWindow::SpeedButton4Click);
    return page;
}

// A spontaneous show comes from the window system, for example on restore from minimised. Only a
// show caused by the program refreshes the selectors' lists from the catalogue.
void PowerUnitWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// Rebuilds the three lists from their datasets, each from its designation field. Rows entered or
// deleted on the entry tabs therefore appear in the lists after the window is next shown.
void PowerUnitWindow::FormShow() {
    catalogue::Catalogue& store = document_.catalogue();
    catalogue::updateSelectorList(*ComboBox_KPP, store[DatasetId::Query_KPP], Kpp::Obozn);
    catalogue::updateSelectorList(*ComboBox_Induk, store[DatasetId::Query_Induk],
                                  Induk::Obozn_induk);
    catalogue::updateSelectorList(*ComboBox_PerehSAE, store[DatasetId::Query_PerehSAE],
                                  Pereh::Obozn_pereh);
}

// If the timer is already running, a second choice returns here. The pace keeps its first start
// time and the turning goes on without a jump.
void PowerUnitWindow::switchPreviewOn() {
    if (Timer_KPP->isActive())
        return;
    // The pace is started from the clock's present reading, so the first tick counts steps from
    // this moment and not from the construction of the window.
    previewPace_.start(previewClock_());
    Timer_KPP->start();
}

// The turn is steps × 2 degrees, where steps is what the pace reports for the present reading. For
// example, if a late tick finds 3 steps due, the view turns 6 degrees, so the turning speed
// follows elapsed time rather than the timer's count.
void PowerUnitWindow::Timer_KPPTimer() {
    const int steps = previewPace_.stepsAt(previewClock_());
    GLSceneViewer_KPP->turnBy(kPreviewStepDeg * steps);
    GLSceneViewer_KPP->refresh(); // draws nothing while the window is hidden
}

// Rebuilds the selector's list, then looks up its present text in the field. A lookup error is
// shown with the failure text and its message. A text that matches no row gives false silently.
// True means the status is ok and a row was found, which becomes the dataset's current row for the
// caller to read.
bool PowerUnitWindow::chooseRow(QComboBox& selector, Dataset& dataset, std::string_view field,
                                std::string_view failure) {
    catalogue::updateSelectorList(selector, dataset, field);
    const Dataset::LocateResult located =
        catalogue::locateDesignation(dataset, field, selector.currentText().toStdString());
    if (!located.status.ok()) // a row left pending in a grid that cannot be posted
        Message_KPP.showInformation(qText(failure) + QLatin1Char('\n') +
                                    QString::fromStdString(located.status.message()));
    return located.status.ok() && located.found;
}

// The memo is cleared first, so a choice that fails or matches no row leaves it empty.
void PowerUnitWindow::ComboBox_KPPChange() {
    Memo_KPP->clear();
    Dataset& kpp = document_.catalogue()[DatasetId::Query_KPP];
    PowerUnitValues& values = document_.layout().powerUnit;
    // On no match the typed text is stored as it stands, and NE_LL and the preview keep their
    // former values.
    if (!chooseRow(*ComboBox_KPP, kpp, Kpp::Obozn, catalogue::kPowerUnitLoadFailed)) {
        // Nothing chosen: the working values and the preview stay as they were, and the
        // text is kept as typed.
        values.ComboBox_KPP = ComboBox_KPP->currentText().toStdString();
        document_.inputsEdited();
        return;
    }
    // On a match the designation is stored as the catalogue spells it. For example, "ab" typed
    // against a row "AB" stores "AB". NE_LL is taken from the row only if the model could be
    // shown.
    values.ComboBox_KPP = kpp.readText(Kpp::Obozn);
    if (showPowerUnit(kpp)) {
        values.NE_LL = kpp.readNumber(Kpp::L);
        binding_->refresh();
    } else {
        Message_KPP.showInformation(qText(catalogue::kPowerUnitLoadFailed));
    }
    document_.inputsEdited();
}

bool PowerUnitWindow::showPowerUnit(Dataset& kpp) {
    // The preview's rows are compared by dataset key. Choosing the row already shown skips the
    // write-out and the removal of the temporary file, and only refreshes the memo and keeps the
    // preview turning.
    const bool samePowerUnit = kpp.key() == previewKppKey_;
    if (!samePowerUnit) {
        // The write-out hands each written file to the callback, which loads it as the power
        // unit's mesh. Failed returns false before anything else changes. Any result other than
        // Failed or Loaded leaves previewKppKey_ unchanged, so the next choice of this row writes
        // the model out again.
        const WriteOut written = catalogue::writeOutPowerUnitModel(
            kpp, document_.programDir(), [this](const std::filesystem::path& file) {
                return GLSceneViewer_KPP->loadMesh(view3d::PreviewObject::GMP, file);
            });
        // The written file stays in "Temp/" for a look at what the catalogue holds.
        if (written.result == WriteOut::Result::Failed)
            return false;
        if (written.result == WriteOut::Result::Loaded) {
            // The power unit stands at minus the adapter length. For example, NE_SAE = 40 puts it
            // at x = −40.
            GLSceneViewer_KPP->setPowerUnitX(-document_.layout().powerUnit.NE_SAE);
            previewKppKey_ = kpp.key();
        }
    }
    // The memo is filled on every successful call, also for the row already shown, from the
    // description, flange, housing and designation of the current row.
    Memo_KPP->setPlainText(
        QStringLiteral("Вы выбрали:\n\n") + QString::fromStdString(kpp.readText(Kpp::Opisanie)) +
        QStringLiteral(" с фланцем выходным: ") +
        QString::fromStdString(kpp.readText(Kpp::Flanec)) +
        QStringLiteral(" с картером под двигатель: ") +
        QString::fromStdString(kpp.readText(Kpp::SAE)) + QStringLiteral(" с обозначением: ") +
        QString::fromStdString(kpp.readText(Kpp::Obozn)));
    switchPreviewOn();
    // The temporary model file is removed only after a new write-out that did not fail, and only
    // when the stored format maps to an extension. Otherwise the file stays in the temporary
    // folder. The removal's result is ignored.
    if (!samePowerUnit) {
        if (const auto extension = catalogue::extensionForFormat(kpp.readText(Kpp::Rashirenie)))
            (void)catalogue::removeModelFile(document_.programDir(), catalogue::kTempFolder,
                                             kpp.readText(Kpp::Obozn), *extension);
    }
    return true;
}

// rows is a copy of the document's rows. The changed copy is handed back through setPowerUnitRows,
// on no match as the typed text and on a match as the catalogue's designation.
void PowerUnitWindow::ComboBox_PerehSAEChange() {
    Dataset& adapters = document_.catalogue()[DatasetId::Query_PerehSAE];
    PowerUnitRows rows = document_.powerUnitRows();
    if (!chooseRow(*ComboBox_PerehSAE, adapters, Pereh::Obozn_pereh, catalogue::kStlLoadFailed)) {
        rows.adapter = ComboBox_PerehSAE->currentText().toStdString();
        document_.setPowerUnitRows(rows);
        return;
    }
    rows.adapter = adapters.readText(Pereh::Obozn_pereh);
    document_.setPowerUnitRows(rows);
    if (!showAdapter(adapters)) {
        Message_KPP.showInformation(qText(catalogue::kStlLoadFailed));
        return;
    }
    // NE_SAE changes only after the adapter model was shown. The fields are refreshed next, then
    // the power unit is shifted by the new length.
    document_.layout().powerUnit.NE_SAE = adapters.readNumber(Pereh::L_pereh);
    binding_->refresh();
    // The power unit stands directly behind the adapter ring.
    GLSceneViewer_KPP->setPowerUnitX(-document_.layout().powerUnit.NE_SAE);
    document_.inputsEdited();
}

// The designation is read before the write-out, so the file to remove is named after the row that
// was located. The preview is switched on only when no write-out failed; an adapter already shown
// counts as not failed.
bool PowerUnitWindow::showAdapter(Dataset& adapters) {
    const std::string designation = adapters.readText(Pereh::Obozn_pereh);
    bool failed = false;
    if (adapters.key() != previewAdapterKey_) {
        const WriteOut written = catalogue::writeOutModel(
            adapters, {Pereh::Model3D_pereh, Pereh::Obozn_pereh, catalogue::kTempFolder, ".stl"},
            document_.programDir(), [this](const std::filesystem::path& file) {
                return GLSceneViewer_KPP->loadMesh(view3d::PreviewObject::SAE, file);
            });
        failed = written.result == WriteOut::Result::Failed;
        if (written.result == WriteOut::Result::Loaded)
            previewAdapterKey_ = adapters.key();
    }
    if (!failed)
        switchPreviewOn();
    // The adapter's file goes in every case.
    (void)catalogue::removeModelFile(document_.programDir(), catalogue::kTempFolder, designation,
                                     ".stl");
    return !failed;
}

// Follows the adapter's path. A matched row stores its designation in the document's rows and,
// once shown, sets NE_induk from the row. The power unit is not moved.
void PowerUnitWindow::ComboBox_IndukChange() {
    Dataset& inductors = document_.catalogue()[DatasetId::Query_Induk];
    PowerUnitRows rows = document_.powerUnitRows();
    if (!chooseRow(*ComboBox_Induk, inductors, Induk::Obozn_induk, catalogue::kStlLoadFailed)) {
        rows.inductor = ComboBox_Induk->currentText().toStdString();
        document_.setPowerUnitRows(rows);
        return;
    }
    rows.inductor = inductors.readText(Induk::Obozn_induk);
    document_.setPowerUnitRows(rows);
    if (!showInductor(inductors)) {
        Message_KPP.showInformation(qText(catalogue::kStlLoadFailed));
        return;
    }
    document_.layout().powerUnit.NE_induk = inductors.readNumber(Induk::L_induk);
    binding_->refresh();
    document_.inputsEdited();
}

// A failed write-out returns false before the preview is switched on. Unlike the other two models,
// the inductor's file is not removed afterwards.
bool PowerUnitWindow::showInductor(Dataset& inductors) {
    if (inductors.key() != previewInductorKey_) {
        // The inductor's preview file stays beside the catalogue, in "Data/".
        const WriteOut written = catalogue::writeOutModel(
            inductors, {Induk::Model3D_induk, Induk::Obozn_induk, catalogue::kDataFolder, ".stl"},
            document_.programDir(), [this](const std::filesystem::path& file) {
                return GLSceneViewer_KPP->loadMesh(view3d::PreviewObject::Induk, file);
            });
        if (written.result == WriteOut::Result::Failed)
            return false;
        if (written.result == WriteOut::Result::Loaded)
            previewInductorKey_ = inductors.key();
    }
    switchPreviewOn();
    return true;
}

// Picks the designation stored for this selector: the power unit's from the working values, the
// adapter's and inductor's from the document's rows. When the text already matches, nothing is
// done. Otherwise the text is replaced with signals blocked, so currentTextChanged does not queue
// another choice.
void PowerUnitWindow::showChosenDesignation(QComboBox* selector) {
    const PowerUnitRows& rows = document_.powerUnitRows();
    const QString chosen =
        QString::fromStdString(selector == ComboBox_KPP ? document_.layout().powerUnit.ComboBox_KPP
                               : selector == ComboBox_PerehSAE ? rows.adapter
                                                               : rows.inductor);
    if (selector->currentText() == chosen)
        return;
    const QSignalBlocker block(selector); // the choice holds it already: nothing to run again
    selector->setEditText(chosen);
}

// Applies showChosenDesignation to each selector in turn, so all three show the stored
// designations.
void PowerUnitWindow::showChosenDesignations() {
    for (QComboBox* selector : {ComboBox_KPP, ComboBox_PerehSAE, ComboBox_Induk})
        showChosenDesignation(selector);
}

// --- Coordinates and apply ----------------------------------------------------------------

void PowerUnitWindow::SpeedButton5Click() {
    // The coordinates come from whichever row of the coordinates dataset is current. All five
    // values are overwritten, then the fields are refreshed and the selectors enabled.
    const Dataset& coordinates = document_.catalogue()[DatasetId::Query_Koordin];
    PowerUnitValues& kpp = document_.layout().powerUnit;
    kpp.NE_X = coordinates.readNumber(catalogue::fields::Tab_Koordin::X);
    kpp.NE_Y = coordinates.readNumber(catalogue::fields::Tab_Koordin::Y);
    kpp.NE_Z = coordinates.readNumber(catalogue::fields::Tab_Koordin::Z);
    kpp.NE_al_v = coordinates.readNumber(catalogue::fields::Tab_Koordin::al_v);
    kpp.NE_al_g = coordinates.readNumber(catalogue::fields::Tab_Koordin::al_g);
    binding_->refresh();
    for (QComboBox* selector : {ComboBox_KPP, ComboBox_Induk, ComboBox_PerehSAE})
        selector->setEnabled(true);
    document_.inputsEdited();
}

// The selectors are first reset to the stored designations, so what they show matches the triple
// passed to applyPowerUnit. A refused apply leaves the window open with the message; a successful
// apply hides the window and returns true.
bool PowerUnitWindow::applyChoice() {
    showChosenDesignations();
    const PowerUnitRows& rows = document_.powerUnitRows();
    const Outcome applied = document_.applyPowerUnit(
        {document_.layout().powerUnit.ComboBox_KPP, rows.adapter, rows.inductor});
    if (!applied.isDone()) {
        // A refused apply and a model that failed both read as a notice of this window.
        Message_KPP.showInformation(QString::fromStdString(applied.message));
        return false;
    }
    hide();
    return true;
}

// The three blockers last to the end of the method. Refreshing, resetting texts and showing the
// models therefore queue no choice, and no choice could overwrite the file's working values.
void PowerUnitWindow::showOpenedValues() {
    const QSignalBlocker blockKpp(ComboBox_KPP), blockAdapter(ComboBox_PerehSAE),
        blockInductor(ComboBox_Induk);
    binding_->refresh();
    Memo_KPP->clear();
    showChosenDesignations();
    for (QComboBox* selector : {ComboBox_KPP, ComboBox_Induk, ComboBox_PerehSAE})
        selector->setEnabled(true);

    // The opened rows in the preview, with the unit's description, as after choosing them by
    // hand; the working values stay the file's. A model the preview cannot show was told
    // by the opening already.
    const PowerUnitRows rows = document_.powerUnitRows();
    catalogue::Catalogue& store = document_.catalogue();
    // An empty stored text counts as not found without a lookup. A found text also makes its row
    // the current row, which the show calls below read.
    const auto located = [](Dataset& dataset, std::string_view field, const std::string& text) {
        return !text.empty() && catalogue::locateDesignation(dataset, field, text).found;
    };
    Dataset& kpp = store[DatasetId::Query_KPP];
    if (located(kpp, Kpp::Obozn, document_.layout().powerUnit.ComboBox_KPP))
        (void)showPowerUnit(kpp);
    Dataset& adapters = store[DatasetId::Query_PerehSAE];
    // The power unit is moved behind the adapter only when the adapter was actually shown. The
    // length used is the file's NE_SAE, not the row's.
    if (located(adapters, Pereh::Obozn_pereh, rows.adapter) && showAdapter(adapters))
        GLSceneViewer_KPP->setPowerUnitX(-document_.layout().powerUnit.NE_SAE);
    Dataset& inductors = store[DatasetId::Query_Induk];
    if (located(inductors, Induk::Obozn_induk, rows.inductor))
        (void)showInductor(inductors);
}

void PowerUnitWindow::SpeedButton3Click() {
    applyChoice();
}

// applyChoice already reports a refusal, so only success goes on to the shaft run. The run's
// result is not used here.
void PowerUnitWindow::SpeedButton4Click() {
    // A refused or failed apply leaves the reference point as it was: a shaft computed
    // from it would not be the shaft of this choice.
    if (applyChoice())
        (void)document_.runShaft(); // shown through the document's shaftRun
}

// --- Entry tabs ---------------------------------------------------------------------------

QWidget* PowerUnitWindow::createPowerUnitPage() {
    // The power-unit entry tab: designation, length, flange, housing and format fields in a form,
    // the entry and delete buttons beside it, the description line below, and then the grid over
    // the power-unit dataset.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet_vvod_KPP"));
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    auto* form = new QFormLayout;
    Edit_Obozn_KPP =
        addText(form, QStringLiteral("Обозначение КПП, АКПП, электродвигателя:"), "Edit_Obozn_KPP");
    NE_L = addNumber(form, QStringLiteral("Длина от картера к двигателю до выходного фланца L:"),
                     "NE_L");
    Edit_Flanec = addText(form, QStringLiteral("Размерность выходного фланца:"), "Edit_Flanec");
    Edit_SAE = addText(form, QStringLiteral("Размерность картера к картеру маховика:"), "Edit_SAE");
    ComboBox_Rashirenie = new QComboBox(page);
    ComboBox_Rashirenie->setObjectName(QStringLiteral("ComboBox_Rashirenie"));
    ComboBox_Rashirenie->addItems({QStringLiteral("stl"), QStringLiteral("wrl")});
    // Index −1 leaves no format chosen. SpeedButton_vvod_KPPClick then passes no modelFormat to
    // the checks.
    ComboBox_Rashirenie->setCurrentIndex(-1);
    form->addRow(QStringLiteral("Расширение 3D файла:"), ComboBox_Rashirenie);
    top->addLayout(form, 1);

    auto* buttons = new QVBoxLayout;
    SpeedButton_vvod_KPP =
        makeSpeedButton(QStringLiteral(" Ввести"), "SpeedButton_vvod_KPP", kEnterHint, page);
    SpeedButton1 = makeDeleteButton(QStringLiteral("SpeedButton1"), page);
    ActivityIndicator_KPP = new ActivityIndicator(QStringLiteral("ActivityIndicator_KPP"), page);
    buttons->addWidget(SpeedButton_vvod_KPP);
    // The delete button keeps its small size at the left of the column instead of being widened to
    // the entry button's width.
    buttons->addWidget(SpeedButton1, 0, Qt::AlignLeft);
    buttons->addStretch(1);
    top->addLayout(buttons);
    layout->addLayout(top);

    auto* description =
        new QLabel(QStringLiteral("Короткое (250сим) описание КПП, АКПП, эектродвигателя:"), page);
    Edit_opisanie_KPP = new QLineEdit(page);
    Edit_opisanie_KPP->setObjectName(QStringLiteral("Edit_opisanie_KPP"));
    description->setBuddy(Edit_opisanie_KPP);
    layout->addWidget(description);
    layout->addWidget(Edit_opisanie_KPP);

    const GridWithNavigator pair = addGridWithNavigator(
        layout, document_.catalogue()[DatasetId::Query_KPP], QStringLiteral("DBGrid_KPP"),
        QStringLiteral("DBNavigator1"),
        {DatasetNavigator::First, DatasetNavigator::Prior, DatasetNavigator::Next,
         DatasetNavigator::Last, DatasetNavigator::Post, DatasetNavigator::Cancel});
    DBGrid_KPP = pair.grid;
    DBNavigator1 = pair.navigator;
    // The grid's model column is set to the 3D model field of the power-unit table.
    DBGrid_KPP->setModelColumn(Kpp::Model3D);

    connect(SpeedButton_vvod_KPP, &QPushButton::clicked, this,
            &PowerUnitWindow::SpeedButton_vvod_KPPClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &PowerUnitWindow::SpeedButton1Click);
    return page;
}

// The inductor and adapter tabs are alike: a designation, a length, the entry and delete
// buttons with the activity indicator, and the grid with its navigator.
QWidget* PowerUnitWindow::createLengthPage(const LengthPage& tab) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromUtf8(tab.page));
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    auto* form = new QFormLayout;
    *tab.designation = addText(form, tab.designationLabel, tab.designationName);
    *tab.length = addNumber(form, tab.lengthLabel, tab.lengthName);
    top->addLayout(form, 1);
    *tab.enter = makeSpeedButton(QStringLiteral(" Ввести"), tab.enterName, kEnterHint, page);
    *tab.remove = makeDeleteButton(QString::fromUtf8(tab.removeName), page);
    *tab.indicator = new ActivityIndicator(QString::fromUtf8(tab.indicatorName), page);
    top->addWidget(*tab.enter, 0, Qt::AlignTop);
    top->addWidget(*tab.remove, 0, Qt::AlignTop);
    layout->addLayout(top);

    const GridWithNavigator pair = addGridWithNavigator(
        layout, document_.catalogue()[tab.dataset], QString::fromUtf8(tab.gridName),
        QString::fromUtf8(tab.navigatorName),
        {DatasetNavigator::First, DatasetNavigator::Prior, DatasetNavigator::Next,
         DatasetNavigator::Last, DatasetNavigator::Post, DatasetNavigator::Cancel});
    *tab.grid = pair.grid;
    *tab.navigator = pair.navigator;
    // Each length tab gives its own model column name for its grid.
    pair.grid->setModelColumn(tab.modelColumn);
    return page;
}

QWidget* PowerUnitWindow::createInductorPage() {
    QWidget* page = createLengthPage(
        {"TabSheet_vvod_Induk", QStringLiteral("Обозначение индуктора:"), "Edit_Induktor",
         QStringLiteral("Длина индуктора  L:"), "NE_L_induk", "SpeedButton_vvod_Induk",
         "SpeedButton2", "ActivityIndicator_Induk", DatasetId::Query_Induk, "DBGrid_Induk",
         "DBNavigator2", "3D_induk", &Edit_Induktor, &NE_L_induk, &SpeedButton_vvod_Induk,
         &SpeedButton2, &ActivityIndicator_Induk, &DBGrid_Induk, &DBNavigator2});
    // The connects use the members that createLengthPage has just filled.
    connect(SpeedButton_vvod_Induk, &QPushButton::clicked, this,
            &PowerUnitWindow::SpeedButton_vvod_InducClick);
    connect(SpeedButton2, &QToolButton::clicked, this, &PowerUnitWindow::SpeedButton2Click);
    return page;
}

QWidget* PowerUnitWindow::createAdapterPage() {
    QWidget* page = createLengthPage(
        {"TabSheet_vvod_PerehSAE", QStringLiteral("Обозначение переходника:"), "Edit_PerehodnikSAE",
         QStringLiteral("Длина переходника  L:"), "NE_L_perehSAE", "SpeedButton_vvod_PerehSAE",
         "SpeedButton_Delet_PerehSAE", "ActivityIndicator_SAE", DatasetId::Query_PerehSAE,
         "DBGrid_PerehSAE", "DBNavigator3", "3D_pereh", &Edit_PerehodnikSAE, &NE_L_perehSAE,
         &SpeedButton_vvod_PerehSAE, &SpeedButton_Delet_PerehSAE, &ActivityIndicator_SAE,
         &DBGrid_PerehSAE, &DBNavigator3});
    connect(SpeedButton_vvod_PerehSAE, &QPushButton::clicked, this,
            &PowerUnitWindow::SpeedButton_vvod_PerehSAEClick);
    connect(SpeedButton_Delet_PerehSAE, &QToolButton::clicked, this,
            &PowerUnitWindow::SpeedButton_Delet_PerehSAEClick);
    return page;
}

// The dialog opens in the last folder a file was picked from, if that folder still exists, and
// otherwise in the home folder. Cancelling returns an empty string and leaves the remembered
// folder unchanged.
QString PowerUnitWindow::askModelFile() {
    const QString folder = !lastModelFolder_.isEmpty() && QDir(lastModelFolder_).exists()
                               ? lastModelFolder_
                               : QDir::homePath();
    const QString file = dialogs::askFile(
        this, {dialogs::FileMode::Open, QStringLiteral("Выбор 3D файла формата STL"), folder,
               QStringLiteral("STL_File (*.stl);;VRML_File (*.wrl)"), QString()});
    if (!file.isEmpty())
        lastModelFolder_ = QFileInfo(file).absolutePath();
    return file;
}

namespace {

// The model file read whole before a row is opened, once the 3D view's readers have read it
// as the row will write it out: a file that cannot be read or drawn adds nothing.
catalogue::ChosenModel readChosenModel(const QString& file, std::string_view extension) {
    // The model file is checked by the 3D view's checker, so a file the preview could not read
    // counts as unusable.
    return catalogue::readChosenModel(std::filesystem::path(file.toStdString()), extension,
                                      &view3d::checkModelFile);
}

} // namespace

// The checks run in this order: text lengths against the columns, then the input checks (every
// notice is shown, and a stop ends it), then the file dialog, then the model read. Only after all
// of them is the row entered.
void PowerUnitWindow::SpeedButton_vvod_KPPClick() {
    catalogue::PowerUnitInput input;
    input.designation = Edit_Obozn_KPP->text().toStdString();
    input.lengthMm = NE_L->value();
    input.flange = Edit_Flanec->text().toStdString();
    input.housing = Edit_SAE->text().toStdString();
    input.description = Edit_opisanie_KPP->text().toStdString();
    // The format is set only when one is picked; an index of −1 leaves modelFormat empty.
    if (ComboBox_Rashirenie->currentIndex() >= 0)
        input.modelFormat = ComboBox_Rashirenie->currentText().toStdString();
    catalogue::Dataset& units = document_.catalogue()[DatasetId::Query_KPP];
    // A text too long for its column is said first, before any question or file dialog.
    if (const catalogue::Status texts = catalogue::checkEntryTexts(
            units, {{Kpp::Obozn, input.designation},
                    {Kpp::Flanec, input.flange},
                    {Kpp::SAE, input.housing},
                    {Kpp::Opisanie, input.description},
                    {Kpp::Rashirenie, input.modelFormat.value_or(std::string())}});
        !texts.ok()) {
        Message_KPP.showInformation(entryFailedText(document_.programDir(), texts.message()));
        return;
    }
    const catalogue::EntryCheck check = catalogue::checkPowerUnitInput(input);
    for (std::string_view notice : check.notices)
        Message_KPP.showInformation(qText(notice));
    if (check.stop) {
        Message_KPP.showInformation(qText(*check.stop));
        return;
    }
    const QString file = askModelFile();
    if (file.isEmpty())
        return;
    catalogue::ChosenModel model =
        readChosenModel(file, catalogue::extensionForFormat(*input.modelFormat).value_or(""));
    if (model.unusable) {
        Message_KPP.showInformation(QString::fromStdString(model.status.message()));
        return;
    }
    // A model that is usable but whose status is not ok skips the entry. Its status then reaches
    // the failure text below.
    catalogue::Status status = model.status;
    if (status.ok()) {
        // Any edit pending in the grid is committed before the new row is entered. The indicator
        // runs only while enterRow works.
        DBGrid_KPP->commitEditing();
        ActivityIndicator_KPP->start();
        status = catalogue::enterRow(units, {{Kpp::Obozn, input.designation},
                                             {Kpp::Model3D, std::move(model.bytes)},
                                             {Kpp::L, input.lengthMm},
                                             {Kpp::Flanec, input.flange},
                                             {Kpp::SAE, input.housing},
                                             {Kpp::Opisanie, input.description},
                                             {Kpp::Rashirenie, *input.modelFormat}});
        ActivityIndicator_KPP->stop();
    }
    // Every path that reaches here ends with one message: either "entered", or the failure text
    // with the database path and the reason.
    Message_KPP.showInformation(status.ok()
                                    ? qText(catalogue::kMsgEntered)
                                    : entryFailedText(document_.programDir(), status.message()));
}

// The same steps as the power-unit entry with fewer fields: one text checked, no notices, and only
// a stop from the length check.
void PowerUnitWindow::enterLengthComponent(const LengthEntry& entry) {
    const std::string designation = entry.designation->text().toStdString();
    const double length = entry.length->value();
    if (const catalogue::Status texts = catalogue::checkEntryTexts(
            entry.grid->dataset(), {{entry.designationField, designation}});
        !texts.ok()) {
        Message_KPP.showInformation(entryFailedText(document_.programDir(), texts.message()));
        return;
    }
    if (const auto stop = catalogue::checkLengthInput(designation, length).stop) {
        Message_KPP.showInformation(qText(*stop));
        return;
    }
    const QString file = askModelFile();
    if (file.isEmpty())
        return;
    // Inductors and adapters are written out as STL whenever they are used.
    catalogue::ChosenModel model = readChosenModel(file, ".stl");
    if (model.unusable) {
        Message_KPP.showInformation(QString::fromStdString(model.status.message()));
        return;
    }
    catalogue::Status status = model.status;
    if (status.ok()) {
        // A pending grid edit is committed first. The row is then entered into the grid's own
        // dataset with the designation, model bytes and length.
        entry.grid->commitEditing();
        entry.indicator->start();
        status =
            catalogue::enterRow(entry.grid->dataset(), {{entry.designationField, designation},
                                                        {entry.modelField, std::move(model.bytes)},
                                                        {entry.lengthField, length}});
        entry.indicator->stop();
    }
    Message_KPP.showInformation(status.ok()
                                    ? qText(catalogue::kMsgEntered)
                                    : entryFailedText(document_.programDir(), status.message()));
}

// Passes the inductor tab's widgets with the designation, length and model fields of the inductor
// table.
void PowerUnitWindow::SpeedButton_vvod_InducClick() {
    enterLengthComponent({Edit_Induktor, NE_L_induk, ActivityIndicator_Induk, DBGrid_Induk,
                          Induk::Obozn_induk, Induk::L_induk, Induk::Model3D_induk});
}

// Passes the adapter tab's widgets with the designation, length and model fields of the adapter
// table.
void PowerUnitWindow::SpeedButton_vvod_PerehSAEClick() {
    enterLengthComponent({Edit_PerehodnikSAE, NE_L_perehSAE, ActivityIndicator_SAE, DBGrid_PerehSAE,
                          Pereh::Obozn_pereh, Pereh::L_pereh, Pereh::Model3D_pereh});
}

// Each delete button removes the current row of its own tab's grid dataset without a question. The
// result is shown through this window's message component.
void PowerUnitWindow::SpeedButton1Click() {
    deleteCurrentRow(this, DBGrid_KPP->dataset(), Message_KPP);
}

void PowerUnitWindow::SpeedButton2Click() {
    deleteCurrentRow(this, DBGrid_Induk->dataset(), Message_KPP);
}

void PowerUnitWindow::SpeedButton_Delet_PerehSAEClick() {
    deleteCurrentRow(this, DBGrid_PerehSAE->dataset(), Message_KPP);
}

} // namespace cardan
