// Grid model over a dataset: presentation of the fields and in-place editing.
#include "catalogue/dataset_table_model.h"

#include "catalogue/text.h"

namespace cardan::catalogue {

namespace {

QString toQString(const std::string& text) {
    return QString::fromStdString(text);
}

Qt::Alignment qtAlignment(Alignment alignment) {
    switch (alignment) {
    case Alignment::Left:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case Alignment::Centre:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case Alignment::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

// Only visible fields become columns, so a grid column and a dataset field index can differ: with
// field 0 hidden and fields 1 and 2 visible, columns_ is {1, 2} and grid column 0 shows field 1.
// shownCurrent_ is taken here so the first currentRowChanged knows which row indicator to clear.
DatasetTableModel::DatasetTableModel(Dataset& dataset, QObject* parent)
    : QAbstractTableModel(parent), dataset_(dataset) {
    const auto& fields = dataset_.fields();
    for (std::size_t f = 0; f < fields.size(); ++f)
        if (fields[f].visible)
            columns_.push_back(static_cast<int>(f));
    shownCurrent_ = dataset_.currentRow();
    dataset_.addObserver(this);
}

DatasetTableModel::~DatasetTableModel() {
    // Unregisters so the dataset stops calling into this model once it is destroyed.
    dataset_.removeObserver(this);
}

void DatasetTableModel::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
}

// Finds the grid column by a linear search of columns_; a hidden field or an unknown one
// (fieldIndex gives -1) matches no entry and gives -1.
int DatasetTableModel::columnOfField(std::string_view field) const {
    const int wanted = dataset_.fieldIndex(field);
    for (std::size_t c = 0; c < columns_.size(); ++c)
        if (columns_[c] == wanted)
            return static_cast<int>(c);
    return -1;
}

int DatasetTableModel::rowCount(const QModelIndex& parent) const {
    // A closed dataset shows no rows at all, and a valid parent gets none because the model is
    // flat.
    return parent.isValid() || !dataset_.isOpen() ? 0 : dataset_.recordCount();
}

int DatasetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DatasetTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // The grid column is mapped to the dataset field before any read, since rows are read by field
    // position.
    const int field = columns_[index.column()];
    const FieldDef& def = dataset_.fields()[field];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // A model cell shows no text; the entry grids draw an icon where HasModelRole is set.
        if (def.kind == ColumnKind::Blob)
            return QString();
        return toQString(dataset_.text(index.row(), field));
    case Qt::TextAlignmentRole:
        return static_cast<int>(qtAlignment(def.alignment));
    case FieldNameRole:
        return toQString(std::string(def.name));
    case HasModelRole: {
        const Bytes* bytes = dataset_.model(index.row(), field);
        return bytes != nullptr && !bytes->empty();
    }
    default:
        return {};
    }
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        // Only the current row's vertical header has text, and that text marks the dataset state;
        // every other row header is empty.
        if (role != Qt::DisplayRole || section != dataset_.currentRow())
            return {};
        // The row indicator of the grid: the current row, a new row, a row being changed.
        switch (dataset_.state()) {
        case DatasetState::Insert:
            return QStringLiteral("*");
        case DatasetState::Edit:
            return QStringLiteral("I");
        default:
            return QStringLiteral("▶");
        }
    }
    // Horizontal sections are grid columns, so they are range-checked against columns_ before
    // being mapped to a field.
    if (section < 0 || section >= static_cast<int>(columns_.size()))
        return {};
    const FieldDef& def = dataset_.fields()[columns_[section]];
    switch (role) {
    case Qt::DisplayRole:
        return toQString(std::string(def.label));
    case WidthCharsRole:
        return def.widthChars;
    case FieldNameRole:
        return toQString(std::string(def.name));
    default:
        return {};
    }
}

Qt::ItemFlags DatasetTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Blob columns are never editable in place, even when the grid is not read-only; read-only
    // grids allow selection only.
    if (!readOnly_ && dataset_.fields()[columns_[index.column()]].kind != ColumnKind::Blob)
        flags |= Qt::ItemIsEditable;
    return flags;
}

// Turns a failed Status into lastError_ and the failed() signal; callers return its result, so Qt
// sees false on any refusal.
bool DatasetTableModel::report(const Status& status) {
    if (status.ok())
        return true;
    lastError_ = toQString(status.message());
    emit failed(lastError_);
    return false;
}

bool DatasetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) ||
        !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int field = columns_[index.column()];
    const FieldDef& def = dataset_.fields()[field];
    // Typing the value a cell already holds changes nothing and starts no edit.
    const QString text = value.toString();
    // The comparison comes before any move, so retyping an unchanged value neither moves the
    // current row nor starts an edit.
    if (text == toQString(dataset_.text(index.row(), field)))
        return true;
    // Moving settles the pending row left behind; when that post is refused, nothing is written
    // and false is returned.
    if (index.row() != dataset_.currentRow() && !report(dataset_.moveToRow(index.row())))
        return false;
    return report(dataset_.writeText(def.name, text.toStdString()));
}

bool DatasetTableModel::insertRows(int row, int count, const QModelIndex& parent) {
    // Only one row exactly at the end is accepted, e.g. row 5 when rowCount is 5; the begin and
    // end insert calls come from the dataset's observer notifications, not from here.
    if (parent.isValid() || count != 1 || row != rowCount() || readOnly_)
        return false;
    return moveBelowLast();
}

bool DatasetTableModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || count != 1 || row < 0 || row >= rowCount() || readOnly_)
        return false;
    // The dataset removes only its current row, so the target row is made current first, which may
    // post a pending row.
    if (row != dataset_.currentRow() && !report(dataset_.moveToRow(row)))
        return false;
    return report(dataset_.remove());
}

bool DatasetTableModel::setCurrentRow(int row) {
    return report(dataset_.moveToRow(row));
}

bool DatasetTableModel::moveBelowLast() {
    if (readOnly_)
        return false;
    // An untouched new row at the end is already the row below the last.
    if (dataset_.state() == DatasetState::Insert && !dataset_.isModified() &&
        dataset_.currentRow() == dataset_.recordCount() - 1)
        return true;
    return report(dataset_.append());
}

bool DatasetTableModel::post() {
    return report(dataset_.post());
}

void DatasetTableModel::cancel() {
    dataset_.cancel();
}

// --- Following the dataset -------------------------------------------------------------

void DatasetTableModel::datasetAboutToReset() {
    // Paired with endResetModel in datasetReset; the dataset calls the two around replacing every
    // row.
    beginResetModel();
}

void DatasetTableModel::datasetReset() {
    // shownCurrent_ is reset to the new current row so the next indicator move clears the right
    // header.
    shownCurrent_ = dataset_.currentRow();
    endResetModel();
}

void DatasetTableModel::rowAboutToBeInserted(int row) {
    // Each about-to call opens Qt's begin call and the matching after-call closes it, so rowCount
    // changes only between them.
    beginInsertRows({}, row, row);
}

void DatasetTableModel::rowInserted(int /*row*/) {
    endInsertRows();
}

void DatasetTableModel::rowAboutToBeRemoved(int row) {
    beginRemoveRows({}, row, row);
}

void DatasetTableModel::rowRemoved(int /*row*/) {
    endRemoveRows();
}

void DatasetTableModel::rowChanged(int row) {
    // Repaints every visible column of the row; with no visible columns index(row, -1) would be
    // invalid, so nothing is emitted.
    if (!columns_.empty())
        emit dataChanged(index(row, 0), index(row, static_cast<int>(columns_.size()) - 1));
}

void DatasetTableModel::stateChanged() {
    const int row = dataset_.currentRow();
    // A state change alters only the current row's indicator; an empty dataset (row -1) has none
    // to refresh.
    if (row >= 0)
        emit headerDataChanged(Qt::Vertical, row, row);
}

void DatasetTableModel::currentRowChanged(int row) {
    // The row indicator moves: the old row loses it, the new one gains it.
    const int previous = shownCurrent_;
    shownCurrent_ = row;
    // previous is checked against rowCount because that row may be gone: after the last of 5 rows
    // is removed, old row 4 no longer exists.
    if (previous >= 0 && previous < rowCount())
        emit headerDataChanged(Qt::Vertical, previous, previous);
    if (row >= 0)
        emit headerDataChanged(Qt::Vertical, row, row);
    emit currentRecordChanged(row);
}

} // namespace cardan::catalogue
