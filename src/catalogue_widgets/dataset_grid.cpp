// The grid over a dataset: column widths in characters of its font, the current row kept
// equal to the dataset's both ways, in-place editing with the keys of the data grids
// (below the last row, Esc, Ctrl+Delete), and the model icon in the entry grids.
#include "catalogue_widgets/dataset_grid.h"

#include "catalogue_widgets/dataset_navigator.h"
#include "widgets/dialogs.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <algorithm>

static void initCatalogueWidgetsResources() {
    Q_INIT_RESOURCE(catalogue_widgets);
}

namespace cardan::catalogue {

namespace {

constexpr QSize kIconSize(16, 16);
// Room either side of the characters, so that the widest value of a column still fits.
constexpr int kCellPaddingPx = 4;

constexpr QAbstractItemView::EditTriggers kEntryTriggers =
    QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;

} // namespace

QIcon modelIcon() {
    initCatalogueWidgetsResources();
    return QIcon(QStringLiteral(":/cardan/catalogue/model.svg"));
}

// Draws the model column: the cell is wiped with its own background, so no blob caption
// shows, and the icon goes where a row keeps a model; other columns are drawn as usual.
class ModelColumnDelegate : public QStyledItemDelegate {
  public:
    explicit ModelColumnDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

    void setField(const QString& field) { field_ = field; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (field_.isEmpty() || index.data(DatasetTableModel::FieldNameRole).toString() != field_) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        painter->fillRect(cell.rect, background(cell));
        if (!index.data(DatasetTableModel::HasModelRole).toBool())
            return;
        const auto* view = qobject_cast<const QTableView*>(cell.widget);
        const int columnWidth = view ? view->columnWidth(index.column()) : cell.rect.width();
        const QPoint topLeft(DatasetGrid::modelIconLeft(cell.rect.left(), columnWidth),
                             cell.rect.top());
        if (icon_.isNull())
            icon_ = modelIcon();
        painter->drawPixmap(QRect(topLeft, kIconSize), icon_.pixmap(kIconSize, QIcon::Normal));
    }

  private:
    static QBrush background(const QStyleOptionViewItem& cell) {
        const QPalette::ColorGroup group =
            !(cell.state & QStyle::State_Enabled) ? QPalette::Disabled
            : (cell.state & QStyle::State_Active) ? QPalette::Active
                                                  : QPalette::Inactive;
        if (cell.state & QStyle::State_Selected)
            return cell.palette.brush(group, QPalette::Highlight);
        if (cell.backgroundBrush.style() != Qt::NoBrush)
            return cell.backgroundBrush;
        return cell.palette.brush(group, cell.features & QStyleOptionViewItem::Alternate
                                             ? QPalette::AlternateBase
                                             : QPalette::Base);
    }

    QString field_;
    mutable QIcon icon_;
};

DatasetGrid::DatasetGrid(Dataset& dataset, const QString& objectName, QWidget* parent)
    : QTableView(parent), model_(new DatasetTableModel(dataset, this)),
      delegate_(new ModelColumnDelegate(this)), confirmDelete_(confirmRecordDelete) {
    setObjectName(objectName);
    errorHandler_ = [this](const QString& message) { dialogs::showError(this, message); };

    // While rows come and go the view moves its own current row to a neighbour; that is
    // no choice of the engineer and must not move the dataset in the middle of its change.
    // These are connected before the view's own handlers, so the guard is up first.
    const auto beginReshape = [this] { ++reshaping_; };
    connect(model_, &QAbstractItemModel::rowsAboutToBeInserted, this, beginReshape);
    connect(model_, &QAbstractItemModel::rowsAboutToBeRemoved, this, beginReshape);
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, beginReshape);
    setModel(model_);
    const auto endReshape = [this] { reshaping_ = std::max(0, reshaping_ - 1); };
    connect(model_, &QAbstractItemModel::rowsInserted, this, endReshape);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, endReshape);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        reshaping_ = std::max(0, reshaping_ - 1);
        applyColumnWidths();
    });

    setItemDelegate(delegate_);
    setSelectionMode(SingleSelection);
    setEditTriggers(kEntryTriggers);
    connect(model_, &DatasetTableModel::currentRecordChanged, this, &DatasetGrid::followDatasetRow);
    connect(model_, &DatasetTableModel::failed, this, &DatasetGrid::report);
    applyColumnWidths();
    followDatasetRow(dataset.currentRow());
}

void DatasetGrid::setReadOnly(bool readOnly) {
    if (readOnly)
        commitEditing();
    model_->setReadOnly(readOnly);
    setEditTriggers(readOnly ? NoEditTriggers : kEntryTriggers);
    setSelectionBehavior(readOnly ? SelectRows : SelectItems);
    setSelectionMode(SingleSelection);
    followDatasetRow(dataset().currentRow());
}

void DatasetGrid::setModelColumn(std::string_view field) {
    delegate_->setField(QString::fromUtf8(field.data(), static_cast<int>(field.size())));
    viewport()->update();
}

int DatasetGrid::modelIconLeft(int cellLeft, int columnWidth) {
    // Half the width, an odd width's half rounded to the even neighbour: 6,5 -> 6, 7,5 -> 8.
    int half = columnWidth / 2;
    if (columnWidth % 2 != 0 && half % 2 != 0)
        half += columnWidth > 0 ? 1 : -1;
    return cellLeft + half - 9;
}

void DatasetGrid::setConfirmDelete(std::function<bool(QWidget*)> confirm) {
    confirmDelete_ = std::move(confirm);
}

void DatasetGrid::setErrorHandler(std::function<void(const QString&)> handler) {
    errorHandler_ = std::move(handler);
}

void DatasetGrid::report(const QString& message) {
    emit failed(message);
    if (errorHandler_)
        errorHandler_(message);
}

// --- The editor ------------------------------------------------------------------------

// Found by where it lies rather than by the view's state: while rows are removed the view
// is in another state with the editor still open.
QWidget* DatasetGrid::openEditor() const {
    if (QWidget* editor = indexWidget(currentIndex()))
        return editor;
    // An editor opened by code on another cell lies over that cell.
    for (QWidget* child : viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isVisible() && indexWidget(indexAt(child->geometry().center())) == child)
            return child;
    return nullptr;
}

void DatasetGrid::commitEditing() {
    if (QWidget* editor = openEditor()) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void DatasetGrid::closeEditorUnsaved() {
    if (QWidget* editor = openEditor())
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

// --- The current row, both ways ----------------------------------------------------------

void DatasetGrid::followDatasetRow(int row) {
    showRow(row, currentIndex().isValid() ? currentIndex().column() : 0);
}

void DatasetGrid::showRow(int row, int column) {
    QScopedValueRollback<bool> guard(following_, true);
    if (row < 0 || row >= model_->rowCount() || model_->columnCount() == 0) {
        closeEditorUnsaved();
        selectionModel()->clear();
        return;
    }
    // Text left in an editor on another row belongs to a row the dataset has left; the
    // windows hand it over first (commitEditing) when it is meant to count.
    if (currentIndex().isValid() && currentIndex().row() != row)
        closeEditorUnsaved();
    setCurrentIndex(model_->index(row, std::clamp(column, 0, model_->columnCount() - 1)));
}

void DatasetGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (reshaping_ > 0 && previous.isValid() && current.row() != previous.row())
        closeEditorUnsaved(); // the edited row is going away with the dataset's change
    if (following_ || reshaping_ > 0 || !current.isValid() ||
        current.row() == dataset().currentRow()) {
        QTableView::currentChanged(current, previous);
        return;
    }
    // A row chosen through the view by code: what was typed goes to its own row, then the
    // dataset moves; a refused move puts the view back on the dataset's row.
    commitEditing();
    if (!model_->setCurrentRow(current.row())) {
        showRow(dataset().currentRow(), previous.isValid() ? previous.column() : 0);
        return;
    }
    QTableView::currentChanged(current, previous);
    if (currentIndex().row() != dataset().currentRow())
        followDatasetRow(dataset().currentRow());
}

void DatasetGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex pressed = indexAt(event->pos());
    if (pressed.isValid() && pressed.row() != dataset().currentRow()) {
        // The dataset moves first: a pending row that cannot be posted keeps the grid where
        // it is, with its message shown.
        commitEditing();
        if (!model_->setCurrentRow(pressed.row())) {
            event->accept();
            return;
        }
        // An untouched new row dropped on the way moved the rows under the pointer.
        if (indexAt(event->pos()).row() != dataset().currentRow()) {
            showRow(dataset().currentRow(), pressed.column());
            event->accept();
            return;
        }
    }
    QTableView::mousePressEvent(event);
}

QModelIndex DatasetGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    const int rows = model_->rowCount();
    const int column = current.isValid() ? current.column() : 0;
    if (cursorAction == MoveDown && !isReadOnly() &&
        (rows == 0 || (current.isValid() && current.row() == rows - 1))) {
        commitEditing();
        if (!model_->moveBelowLast())
            return current;
        return model_->index(dataset().currentRow(), column);
    }
    const QModelIndex target = QTableView::moveCursor(cursorAction, modifiers);
    if (!target.isValid() || target.row() == dataset().currentRow())
        return target;
    commitEditing();
    if (!model_->setCurrentRow(target.row()))
        return current;
    return model_->index(dataset().currentRow(), target.column());
}

// --- Keys of the data grids --------------------------------------------------------------

void DatasetGrid::keyPressEvent(QKeyEvent* event) {
    if (!isReadOnly() && event->key() == Qt::Key_Delete &&
        (event->modifiers() & Qt::ControlModifier)) {
        event->accept();
        deleteCurrentRow();
        return;
    }
    if (!isReadOnly() && event->key() == Qt::Key_Escape && state() != EditingState) {
        const DatasetState state = dataset().state();
        if (state == DatasetState::Insert || state == DatasetState::Edit) {
            event->accept();
            model_->cancel();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void DatasetGrid::deleteCurrentRow() {
    if (!dataset().isOpen() || dataset().isEmpty())
        return;
    if (confirmDelete_ && !confirmDelete_(this))
        return;
    closeEditorUnsaved(); // the row and what was typed into it go together
    model_->removeRows(dataset().currentRow(), 1);
}

// --- Column widths -----------------------------------------------------------------------

void DatasetGrid::applyColumnWidths() {
    const int digitWidth = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int column = 0; column < model_->columnCount(); ++column) {
        const int chars =
            model_->headerData(column, Qt::Horizontal, DatasetTableModel::WidthCharsRole).toInt();
        setColumnWidth(column, chars > 0 ? chars * digitWidth + kCellPaddingPx
                                         : horizontalHeader()->defaultSectionSize());
    }
}

void DatasetGrid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        applyColumnWidths();
}

} // namespace cardan::catalogue
