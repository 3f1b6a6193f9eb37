// Shaft search window: the controls in their places, and handlers that read the controls,
// run the search core (filters, list files, transfer) and show what it says.
#include "form_search_kard_val.h"

#include "catalogue/catalogue.h"
#include "catalogue_widgets/dataset_grid.h"
#include "catalogue_widgets/dataset_navigator.h"
#include "catalogue_widgets/grid_with_navigator.h"
#include "document/layout_document.h"
#include "layout/records.h"
#include "shaft_search/filters.h"
#include "shaft_search/list_file.h"
#include "shaft_search/transfer.h"
#include "widgets/dialogs.h"
#include "widgets/drawn_icon.h"
#include "widgets/numeric_field.h"
#include "widgets/outcome_report.h"
#include "widgets/radio_group.h"
#include "widgets/speed_button.h"
#include "widgets/window_frame.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QCompleter>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace cardan {

namespace {

using catalogue::DatasetNavigator;

QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

std::string stdText(const QString& text) {
    return text.toStdString();
}

QStringList qItems(const std::vector<std::string>& items) {
    QStringList list;
    for (const std::string& item : items)
        list << QString::fromStdString(item);
    return list;
}

std::vector<std::string> stdItems(const QComboBox* box) {
    std::vector<std::string> items;
    for (int i = 0; i < box->count(); ++i)
        items.push_back(stdText(box->itemText(i)));
    return items;
}

// An entry counts as chosen while the drop-down shows it: chosen from the list, or typed and
// completed by the list ("Кам" shows "КамАЗ"), compared as the list completes, so letter case
// aside. Once the engineer types a text the list has no entry for, the text is his own and
// no entry is selected.
int selectedEntry(const QComboBox* box) {
    const int index = box->currentIndex();
    const QString shown = box->currentText();
    if (index >= 0 && shown == box->itemText(index))
        return index;
    if (shown.isEmpty())
        return -1;
    const QCompleter* completer = box->completer();
    const Qt::MatchFlags match =
        completer && completer->caseSensitivity() == Qt::CaseInsensitive
            ? Qt::MatchFlags(Qt::MatchFixedString)
            : Qt::MatchFlags(Qt::MatchFixedString | Qt::MatchCaseSensitive);
    return box->findText(shown, match);
}

// The chosen entry's text, or the text typed when none is chosen.
QString entryText(const QComboBox* box) {
    const int index = selectedEntry(box);
    return index >= 0 ? box->itemText(index) : box->currentText();
}

// Fills a drop-down anew and leaves nothing chosen in it; Qt would choose the first entry.
void replaceItems(QComboBox* box, const QStringList& items) {
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

QComboBox* makeSizeList(const char* objectName, const shaft_search::SizeList& list,
                        QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromUtf8(objectName));
    box->setEditable(true);
    // The typed text is a filter value, never a new entry; entries come from the editing group.
    box->setInsertPolicy(QComboBox::NoInsert);
    replaceItems(box, qItems(shaft_search::builtInItems(list)));
    return box;
}

// A whole-number field: digits and a minus sign only.
NumericField* makeWholeField(const char* objectName, QWidget* parent) {
    auto* field = new NumericField(QString::fromUtf8(objectName), parent);
    field->setDecimals(0);
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), field));
    return field;
}

// The width a field needs to show `text` whole: the text, the field's own margins and what
// its style (the theme's border and padding included) puts around them.
int widthShowing(const QLineEdit& field, const QString& text) {
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.lineWidth =
        field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field)
                         : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QMargins textMargins = field.textMargins();
    const QMargins contentsMargins = field.contentsMargins();
    // The line edit keeps 2 pixels either side of its text, and the cursor takes one more.
    constexpr int kLineEditMargins = 2 * 2 + 1;
    const QFontMetrics metrics = field.fontMetrics();
    const QSize contents(metrics.horizontalAdvance(text) + kLineEditMargins + textMargins.left() +
                             textMargins.right() + contentsMargins.left() + contentsMargins.right(),
                         metrics.height());
    return field.style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, &field).width();
}

// The small pictures of the editing group's buttons: a green plus and a red cross.
QIcon plusPicture() {
    return drawnIcon(16, [](QPainter& painter) {
        painter.setPen(QPen(QColor(0x20, 0x90, 0x30), 2.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(8, 2.5), QPointF(8, 13.5));
        painter.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
    });
}

// Searching anew: a round arrow. Drawn, as the style's picture is a raster too small for a
// scaled screen.
QIcon reloadPicture() {
    return drawnIcon(16, [](QPainter& painter) {
        const QColor blue(0x1f, 0x5a, 0xa6);
        painter.setPen(QPen(blue, 2, Qt::SolidLine, Qt::FlatCap));
        painter.drawArc(QRectF(2.5, 2.5, 11, 11), 100 * 16, 290 * 16);
        painter.setPen(Qt::NoPen);
        painter.setBrush(blue);
        const QPointF head[] = {{7.5, 0}, {12, 3}, {7.5, 6}};
        painter.drawPolygon(head, 3);
    });
}

QIcon crossPicture() {
    return drawnIcon(16, [](QPainter& painter) {
        painter.setPen(QPen(QColor(0xc0, 0x20, 0x20), 2.4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        painter.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    });
}

QPushButton* makeIconButton(const QIcon& icon, const char* objectName, const QString& hint,
                            QWidget* parent) {
    QPushButton* button = makeSpeedButton(QString(), objectName, hint, parent);
    button->setIcon(icon);
    button->setIconSize(QSize(16, 16));
    return button;
}

// The exclusive group never lets its last choice go; for a moment it must.
void clearChoice(RadioGroup* group) {
    auto* buttons = group->findChild<QButtonGroup*>();
    if (!buttons || !buttons->checkedButton())
        return;
    buttons->setExclusive(false);
    buttons->checkedButton()->setChecked(false);
    buttons->setExclusive(true);
}

} // namespace

ShaftSearchWindow::ShaftSearchWindow(LayoutDocument& document, QWidget* parent)
    : QWidget(parent), document_(document),
      Query_Kard(document.catalogue()[catalogue::DatasetId::Query_Kard]) {
    setObjectName(QStringLiteral("Form_Search_Kard_val"));
    setWindowTitle(QStringLiteral("Окно базы карданных валов"));
    createFilterGroup();
    createListEditingGroup();
    createGridAndButtons();
    setFixedFrame(this, QSize(1147, 697));
}

void ShaftSearchWindow::createFilterGroup() {
    RadioGroup_filtr_kard = new RadioGroup(
        QStringLiteral("RadioGroup_filtr_kard"), QStringLiteral("Выбор параметров фильтра:"),
        {QStringLiteral("по длине min"), QStringLiteral("по обозначению"),
         QStringLiteral("по размерности фланца"), QStringLiteral("по размерности шарнира"),
         QStringLiteral("по моменту"), QStringLiteral("по фланцу и шарниру вместе")},
        this);
    RadioGroup_filtr_kard->setGeometry(8, 4, 655, 121);
    // Two columns of three items with the fields beside them in fixed places, so the group's
    // own stacking gives way (placeFilterControls).
    delete RadioGroup_filtr_kard->layout();
    for (QRadioButton* item : RadioGroup_filtr_kard->findChildren<QRadioButton*>())
        item->setFocusPolicy(Qt::TabFocus);
    NE_Lmin_kard = makeWholeField("NE_Lmin_kard", RadioGroup_filtr_kard);
    StaticText_max = new QLabel(QStringLiteral("max"), RadioGroup_filtr_kard);
    StaticText_max->setObjectName(QStringLiteral("StaticText_max"));
    NE_Lmax_kard = makeWholeField("NE_Lmax_kard", RadioGroup_filtr_kard);
    NE_M_kard = makeWholeField("NE_M_kard", RadioGroup_filtr_kard);
    StaticText_Nm = new QLabel(QStringLiteral("Nm"), RadioGroup_filtr_kard);
    StaticText_Nm->setObjectName(QStringLiteral("StaticText_Nm"));
    Edit_Obozn = new QLineEdit(RadioGroup_filtr_kard);
    Edit_Obozn->setObjectName(QStringLiteral("Edit_Obozn"));
    ComboBox_T_vil_flan =
        makeSizeList("ComboBox_T_vil_flan", shaft_search::kFlangeList, RadioGroup_filtr_kard);
    ComboBox_Harnir =
        makeSizeList("ComboBox_Harnir", shaft_search::kJointList, RadioGroup_filtr_kard);
    placeFilterControls();

    auto* buttons = RadioGroup_filtr_kard->findChild<QButtonGroup*>();
    // A click on an item filters, even on the item already chosen; choosing in code does not.
    connect(buttons, &QButtonGroup::idClicked, this, [this] { RadioGroup_filtr_kardClick(); });

    SpeedButton_Refreh =
        makeIconButton(reloadPicture(), "SpeedButton_Refreh", QStringLiteral("Переискать"), this);
    SpeedButton_Refreh->setGeometry(671, 14, 48, 48);
    SpeedButton_Refreh->setIconSize(QSize(28, 28));
    SpeedButton_Sbros_filtr = makeIconButton(crossPicture(), "SpeedButton_Sbros_filtr",
                                             QStringLiteral("Сбросить фильтр"), this);
    SpeedButton_Sbros_filtr->setGeometry(671, 70, 48, 48);
    SpeedButton_Sbros_filtr->setIconSize(QSize(24, 24));
    connect(SpeedButton_Refreh, &QPushButton::clicked, this, [this] { SpeedButton_RefrehClick(); });
    connect(SpeedButton_Sbros_filtr, &QPushButton::clicked, this,
            [this] { SpeedButton_Sbros_filtrClick(); });
}

// The items and their fields from the font's measures, so every caption shows whole and the
// length and torque fields hold five digits at any screen scale and with any theme; run
// again on showing, once the theme has given the controls their final font and frames.
void ShaftSearchWindow::placeFilterControls() {
    const QList<QRadioButton*> items = RadioGroup_filtr_kard->findChildren<QRadioButton*>();
    const int columnX[2] = {10, 330};
    const int columnEnd[2] = {columnX[1] - 8, 655 - 8};
    const int rowY[3] = {26, 57, 88};
    const int gap = 6;
    for (int i = 0; i < items.size(); ++i) {
        items[i]->ensurePolished();
        items[i]->setGeometry(columnX[i / 3], rowY[i % 3], items[i]->sizeHint().width(), 26);
    }
    // The controls of an item's row, left to right after its caption.
    const auto placeAfter = [&](int item, std::initializer_list<QWidget*> controls) {
        int left = items[item]->geometry().right() + 1 + gap;
        for (QWidget* control : controls) {
            control->ensurePolished();
            int width = control->sizeHint().width();
            if (auto* field = qobject_cast<QLineEdit*>(control))
                width = widthShowing(*field, QStringLiteral("99999"));
            const bool label = qobject_cast<QLabel*>(control) != nullptr;
            control->setGeometry(left, rowY[item % 3] + (label ? 0 : 1), width, label ? 26 : 24);
            left += width + gap;
        }
    };
    placeAfter(0, {NE_Lmin_kard, StaticText_max, NE_Lmax_kard});
    placeAfter(4, {NE_M_kard, StaticText_Nm});
    // The text and the lists take the rest of their column.
    const auto placeBeside = [&](QWidget* control, int item) {
        const int left = items[item]->geometry().right() + 1 + 10;
        control->setGeometry(left, rowY[item % 3] + 1, columnEnd[item / 3] - left, 24);
    };
    placeBeside(Edit_Obozn, 1);
    placeBeside(ComboBox_T_vil_flan, 2);
    placeBeside(ComboBox_Harnir, 3);
}

void ShaftSearchWindow::createListEditingGroup() {
    auto* group = new QGroupBox(QStringLiteral("Редактирование выпадающих списков:"), this);
    group->setObjectName(QStringLiteral("GroupBox_spiski"));
    group->setGeometry(727, 4, 412, 121);
    struct Row {
        const char* caption;
        const char* field;
        const char* add;
        const char* remove;
        int y;
    };
    const Row rows[2] = {
        {"Размерность фланца:", "Edit_razmer_flan", "SpeedButton2", "SpeedButton1", 32},
        {"Размерность шарнира:", "Edit_razmer_harnir", "SpeedButton3", "SpeedButton4", 76},
    };
    QLineEdit* fields[2] = {};
    QPushButton* adds[2] = {};
    QPushButton* removes[2] = {};
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(QString::fromUtf8(rows[i].caption), group);
        label->setGeometry(10, rows[i].y, 170, 26);
        fields[i] = new QLineEdit(group);
        fields[i]->setObjectName(QString::fromUtf8(rows[i].field));
        fields[i]->setGeometry(182, rows[i].y, 150, 26);
        adds[i] = makeIconButton(plusPicture(), rows[i].add, QStringLiteral("Ввести"), group);
        adds[i]->setGeometry(338, rows[i].y - 1, 30, 28);
        removes[i] =
            makeIconButton(crossPicture(), rows[i].remove, QStringLiteral("Удалить строку"), group);
        removes[i]->setGeometry(372, rows[i].y - 1, 30, 28);
    }
    Edit_razmer_flan = fields[0];
    Edit_razmer_harnir = fields[1];
    connect(adds[0], &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(removes[0], &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(adds[1], &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(removes[1], &QPushButton::clicked, this, [this] { SpeedButton4Click(); });
}

void ShaftSearchWindow::createGridAndButtons() {
    auto* gridArea = new QWidget(this);
    gridArea->setGeometry(8, 132, 1131, 518);
    auto* column = new QVBoxLayout(gridArea);
    column->setContentsMargins(0, 0, 0, 0);
    const GridWithNavigator pair = addGridWithNavigator(
        column, Query_Kard, QStringLiteral("DBGrid_kard"), QStringLiteral("DBNavigator1"),
        {DatasetNavigator::First, DatasetNavigator::Prior, DatasetNavigator::Next,
         DatasetNavigator::Last, DatasetNavigator::Insert, DatasetNavigator::Delete,
         DatasetNavigator::Edit, DatasetNavigator::Post, DatasetNavigator::Cancel,
         DatasetNavigator::Refresh});
    DBGrid_kard = pair.grid;
    DBNavigator1 = pair.navigator;
    column->setAlignment(DBNavigator1, Qt::AlignLeft);
    DBGrid_kard->setStyleSheet(QStringLiteral(
        "QTableView { font-family: Tahoma; font-size: 13px; font-weight: bold; }"
        "QHeaderView::section { font-family: Tahoma; font-size: 16px; font-weight: bold; }"));

    SpeedButton_Vnesti_nomer_vala =
        makeSpeedButton(QStringLiteral(" Внести номер вала в главную флрму"),
                        "SpeedButton_Vnesti_nomer_vala", QString(), this);
    SpeedButton_Vnesti_nomer_vala->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    SpeedButton_Vnesti_nomer_vala->setGeometry(8, 656, 380, 34);
    SpeedButton5 =
        makeIconButton(style()->standardIcon(QStyle::SP_FileDialogNewFolder), "SpeedButton5",
                       QStringLiteral("Скопировать аналогичную запись в новую"), this);
    SpeedButton5->setGeometry(396, 656, 40, 34);
    StaticText_Vsego = new QLabel(QStringLiteral("Всего записей:"), this);
    StaticText_Vsego->setObjectName(QStringLiteral("StaticText_Vsego"));
    StaticText_Vsego->setGeometry(450, 660, 400, 26);
    connect(SpeedButton_Vnesti_nomer_vala, &QPushButton::clicked, this,
            [this] { SpeedButton_Vnesti_nomer_valaClick(); });
    connect(SpeedButton5, &QPushButton::clicked, this, [this] { SpeedButton5Click(); });
}

void ShaftSearchWindow::setLengthBounds(double lminMm, double lmaxMm) {
    NE_Lmin_kard->setValue(lminMm);
    NE_Lmax_kard->setValue(lmaxMm);
}

void ShaftSearchWindow::showEvent(QShowEvent* event) {
    placeFilterControls();
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// --- Showing the window -------------------------------------------------------------------

void ShaftSearchWindow::FormShow() {
    StaticText_Vsego->setText(qText(shaft_search::totalCaption(Query_Kard.recordCount())));
    DBGrid_kard->setFocus();
    loadLists();
}

void ShaftSearchWindow::loadLists() {
    const shaft_search::ListsLoad load = shaft_search::loadSizeLists(document_.programDir());
    if (load.flangeItems)
        replaceItems(ComboBox_T_vil_flan, qItems(*load.flangeItems));
    if (load.jointItems)
        replaceItems(ComboBox_Harnir, qItems(*load.jointItems));
    reportOutcome(this, Message_Kard, load);
}

// --- Filtering ------------------------------------------------------------------------------

bool ShaftSearchWindow::settlePendingRow() {
    // A cell text the field refuses (letters in Lmin) is shown by the grid; the engineer
    // corrects it before anything is filtered.
    bool cellRefused = false;
    const QMetaObject::Connection watch = connect(DBGrid_kard, &catalogue::DatasetGrid::failed,
                                                  this, [&cellRefused] { cellRefused = true; });
    DBGrid_kard->commitEditing();
    disconnect(watch);
    if (cellRefused)
        return false;
    if (Query_Kard.state() != catalogue::DatasetState::Insert &&
        Query_Kard.state() != catalogue::DatasetState::Edit)
        return true;
    if (!Query_Kard.isModified()) {
        Query_Kard.cancel();
        return true;
    }
    const catalogue::Status posted = Query_Kard.post();
    if (!posted.ok()) {
        dialogs::showError(this, QString::fromStdString(posted.message()));
        return false;
    }
    return true;
}

void ShaftSearchWindow::RadioGroup_filtr_kardClick() {
    const std::optional<shaft_search::Filter> filter =
        shaft_search::filterFromIndex(RadioGroup_filtr_kard->itemIndex());
    if (!filter || !settlePendingRow())
        return;
    shaft_search::FilterInputs inputs;
    inputs.lminHeld = NE_Lmin_kard->value();
    inputs.lminShown = stdText(NE_Lmin_kard->text());
    inputs.lmaxHeld = NE_Lmax_kard->value();
    inputs.lmaxShown = stdText(NE_Lmax_kard->text());
    inputs.designation = stdText(Edit_Obozn->text());
    inputs.flangeSelected = selectedEntry(ComboBox_T_vil_flan) >= 0;
    inputs.flangeText = stdText(entryText(ComboBox_T_vil_flan));
    inputs.jointSelected = selectedEntry(ComboBox_Harnir) >= 0;
    inputs.jointText = stdText(entryText(ComboBox_Harnir));
    inputs.torqueHeld = NE_M_kard->value();
    inputs.torqueShown = stdText(NE_M_kard->text());
    const shaft_search::FilterOutcome outcome =
        shaft_search::runFilter(Query_Kard, *filter, inputs);
    reportOutcome(this, Message_Kard, outcome);
    for (const std::string& message : outcome.messages)
        Message_Kard.showInformation(QString::fromStdString(message));
}

void ShaftSearchWindow::SpeedButton_RefrehClick() {
    RadioGroup_filtr_kardClick();
}

void ShaftSearchWindow::SpeedButton_Sbros_filtrClick() {
    if (!settlePendingRow())
        return;
    const catalogue::Status reset = shaft_search::resetFilter(Query_Kard);
    clearChoice(RadioGroup_filtr_kard);
    NE_Lmin_kard->setValue(0);
    NE_Lmax_kard->setValue(0);
    Edit_Obozn->clear();
    ComboBox_T_vil_flan->setCurrentIndex(-1);
    ComboBox_T_vil_flan->setEditText(QString());
    ComboBox_Harnir->setCurrentIndex(-1);
    ComboBox_Harnir->setEditText(QString());
    NE_M_kard->setValue(0);
    if (!reset.ok())
        dialogs::showError(this, QString::fromStdString(reset.message()));
}

// --- The size lists -------------------------------------------------------------------------

void ShaftSearchWindow::addListItem(QComboBox* list, QLineEdit* field) {
    const shaft_search::SizeList& which =
        list == ComboBox_T_vil_flan ? shaft_search::kFlangeList : shaft_search::kJointList;
    std::vector<std::string> items = stdItems(list);
    const shaft_search::ListEdit edit =
        shaft_search::addSize(items, stdText(field->text()), document_.programDir(), which);
    if (edit.changed) {
        // The chosen entry and the typed text of the drop-down stay as they were.
        const int chosen = selectedEntry(list);
        const QString shown = list->currentText();
        list->addItem(QString::fromStdString(items.back()));
        if (chosen < 0) {
            list->setCurrentIndex(-1);
            list->setEditText(shown);
        }
    }
    reportListEdit(edit);
}

void ShaftSearchWindow::deleteListItem(QComboBox* list) {
    const shaft_search::SizeList& which =
        list == ComboBox_T_vil_flan ? shaft_search::kFlangeList : shaft_search::kJointList;
    std::vector<std::string> items = stdItems(list);
    const int chosen = selectedEntry(list);
    const shaft_search::ListEdit edit =
        shaft_search::deleteSize(items, chosen, document_.programDir(), which);
    if (edit.changed)
        replaceItems(list, qItems(items));
    reportListEdit(edit);
}

void ShaftSearchWindow::reportListEdit(const shaft_search::ListEdit& edit) {
    // A list changed but not saved is a file failure: the error box, as for any file error.
    reportOutcome(this, Message_Kard, edit);
    if (edit.saved)
        Message_Kard.showInformation(QString::fromStdString(edit.savedMessage));
}

void ShaftSearchWindow::SpeedButton2Click() {
    addListItem(ComboBox_T_vil_flan, Edit_razmer_flan);
}

void ShaftSearchWindow::SpeedButton1Click() {
    deleteListItem(ComboBox_T_vil_flan);
}

void ShaftSearchWindow::SpeedButton3Click() {
    addListItem(ComboBox_Harnir, Edit_razmer_harnir);
}

void ShaftSearchWindow::SpeedButton4Click() {
    deleteListItem(ComboBox_Harnir);
}

// --- Copy and transfer ------------------------------------------------------------------------

void ShaftSearchWindow::SpeedButton5Click() {
    if (!settlePendingRow())
        return;
    const catalogue::Status copied = shaft_search::copyCurrentShaft(Query_Kard);
    if (!copied.ok())
        dialogs::showError(this, QString::fromStdString(copied.message()));
}

void ShaftSearchWindow::SpeedButton_Vnesti_nomer_valaClick() {
    // The shaft is read as it stands in the file: a row being typed is posted first.
    if (!settlePendingRow())
        return;
    const std::optional<shaft_search::ShaftRecord> shaft = shaft_search::currentShaft(Query_Kard);
    const shaft_search::TransferOutcome outcome =
        shaft_search::transferShaft(shaft, NE_Lmin_kard->value(), NE_Lmax_kard->value());
    if (outcome.editKardan) {
        // The range the shaft covers, for the suspension sweep's band.
        document_.transferShaft(*outcome.editKardan,
                                {true, shaft->nomer, double(shaft->lminMm), double(shaft->lmaxMm)});
    }
    reportOutcome(this, Message_Kard, outcome);
}

} // namespace cardan
