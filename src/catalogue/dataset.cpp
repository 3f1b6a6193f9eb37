// The dataset: snapshot reading, the current row and its moves, and the write-through of
// inserts, edits and deletions to the catalogue file.
#include "catalogue/dataset.h"

#include "catalogue/database.h"
#include "catalogue/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

namespace cardan::catalogue {

namespace {

std::string quoted(std::string_view text) {
    // Wraps names and values in the guillemets the dataset's Russian messages use.
    return "«" + std::string(text) + "»";
}

// Only a missing value or an empty string counts as empty; a number, zero included, does not.
bool isEmptyValue(const Value& value) {
    if (std::holds_alternative<std::monostate>(value))
        return true;
    if (const auto* s = std::get_if<std::string>(&value))
        return s->empty();
    return false;
}

// The text is case-folded, then matched against the yes set да/true/1 and the no set нет/false/0.
// Anything else gives no answer, and the caller turns that into a refusal.
std::optional<bool> parseYesNo(std::string_view text) {
    const std::string folded = foldCase(text);
    for (std::string_view yes : {"да", "true", "1"})
        if (folded == yes)
            return true;
    for (std::string_view no : {"нет", "false", "0"})
        if (folded == no)
            return false;
    return std::nullopt;
}

} // namespace

Dataset::Dataset(const DatasetDef& def)
    : name_(def.name), table_(findTable(def.table)), statement_(def.statement) {
    // Scans every field for the key kind; if a table had several, the last one would win.
    for (std::size_t i = 0; i < table_->fields.size(); ++i)
        if (table_->fields[i].kind == ColumnKind::Key)
            keyColumn_ = static_cast<int>(i);
}

int Dataset::fieldIndex(std::string_view field) const {
    // An exact name match or a case-folded one is accepted, and the first field in declaration
    // order wins. Returns -1 when no field matches.
    const std::string wanted = foldCase(field);
    const auto& fs = table_->fields;
    for (std::size_t i = 0; i < fs.size(); ++i)
        if (fs[i].name == field || foldCase(fs[i].name) == wanted)
            return static_cast<int>(i);
    return -1;
}

int Dataset::readColumn(std::string_view field) const {
    const int column = fieldIndex(field);
    // An unknown field is reported on stderr and ends the program only when CARDAN_FIELD_CHECKS is
    // defined. Otherwise -1 is returned, and the readers then see a missing value: text "", number
    // 0.
    if (column < 0) {
        std::fprintf(stderr, "В %s (%s) нет поля «%.*s»: ошибка программы.\n", name_.c_str(),
                     std::string(table_->name).c_str(), static_cast<int>(field.size()),
                     field.data());
#ifdef CARDAN_FIELD_CHECKS
        std::abort();
#endif
    }
    return column;
}

template <class Call> void Dataset::tell(Call call) {
    // A copy: an observer may remove itself while it is told.
    const std::vector<DatasetObserver*> observers = observers_;
    for (DatasetObserver* observer : observers)
        call(*observer);
}

void Dataset::addObserver(DatasetObserver* observer) {
    observers_.push_back(observer);
}

// Removes every registration of this observer, so an observer added twice is dropped with one
// call.
void Dataset::removeObserver(DatasetObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Dataset::setCurrentRowChangedHandler(std::function<void()> handler) {
    currentRowChanged_ = std::move(handler);
}

void Dataset::notifyCurrentRow(bool recordChanged) {
    const int row = current_;
    tell([row](DatasetObserver& o) { o.currentRowChanged(row); });
    // Observers hear about every move, but the current-row handler runs only when recordChanged is
    // set.
    if (recordChanged && currentRowChanged_)
        currentRowChanged_();
}

// --- Opening ---------------------------------------------------------------------------

Status Dataset::runStatement(const std::string& statement, const std::vector<Value>& parameters,
                             RowStore& rows) const {
    if (database_ == nullptr || !database_->isOpen())
        return Status::failed("База не подключена.");
    return database_->readRows(name_, *table_, statement, parameters, rows);
}

void Dataset::replaceRows(RowStore rows, int current, bool sameRecord) {
    tell([](DatasetObserver& o) { o.datasetAboutToReset(); });
    rows_ = std::move(rows);
    // A non-empty result puts the current row in range: a request past the end lands on the last
    // row, and an empty result leaves no current row (-1).
    current_ = rows_.empty() ? -1 : std::clamp(current, 0, recordCount() - 1);
    state_ = DatasetState::Browse;
    // Browse state has nothing pending, so every changed flag is cleared, one per field of the
    // table.
    changed_.assign(table_->fields.size(), false);
    tell([](DatasetObserver& o) { o.datasetReset(); });
    tell([](DatasetObserver& o) { o.stateChanged(); });
    if (current_ >= 0)
        notifyCurrentRow(!sameRecord);
}

Status Dataset::open(Database& database) {
    if (isOpen())
        return Status::done();
    // The database is remembered before the read. Even when the read fails, reopen can later use
    // it without a new open.
    database_ = &database;
    RowStore rows;
    Status status = runStatement(statement_, parameters_, rows);
    if (!status.ok())
        return status;
    replaceRows(std::move(rows), 0);
    return Status::done();
}

void Dataset::close() {
    if (!isOpen())
        return;
    tell([](DatasetObserver& o) { o.datasetAboutToReset(); });
    rows_.clear();
    current_ = -1;
    state_ = DatasetState::Closed;
    tell([](DatasetObserver& o) { o.datasetReset(); });
    tell([](DatasetObserver& o) { o.stateChanged(); });
}

Status Dataset::reopen(std::string statement, std::vector<Value> parameters) {
    if (database_ == nullptr)
        return Status::failed("База не подключена.");
    // The dataset is closed before the new statement runs. If that statement fails, the dataset
    // stays closed and the old statement and parameters are kept.
    close();
    RowStore rows;
    Status status = runStatement(statement, parameters, rows);
    if (!status.ok())
        return status;
    statement_ = std::move(statement);
    parameters_ = std::move(parameters);
    replaceRows(std::move(rows), 0);
    return Status::done();
}

Status Dataset::refresh() {
    // Settling first posts or drops a pending row, so its key is known before the re-read, and
    // unsaved values are not lost.
    Status status = checkOpenAndSettled();
    if (!status.ok())
        return status;
    const std::int64_t currentKey = key();
    RowStore rows;
    status = runStatement(statement_, parameters_, rows);
    if (!status.ok())
        return status;
    int current = 0;
    bool sameRecord = false;
    // Looks for the record shown before among the fresh rows by its key. Example: key 42 was row 3
    // and now is row 5, so row 5 becomes current and sameRecord is true. If key 42 is gone, row 0
    // becomes current and the handler runs. A key of 0 means no key, so it never matches.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (const Value k = rows.value(i, static_cast<std::size_t>(keyColumn_));
            std::holds_alternative<std::int64_t>(k) && currentKey != 0 &&
            std::get<std::int64_t>(k) == currentKey) {
            current = static_cast<int>(i);
            sameRecord = true;
        }
    // Reading again is not a move: the reaction runs only when the record it showed is gone.
    replaceRows(std::move(rows), current, sameRecord);
    return Status::done();
}

// --- Position --------------------------------------------------------------------------

Status Dataset::checkOpen() const {
    if (!isOpen())
        return Status::failed("Набор данных " + name_ + " закрыт.");
    return Status::done();
}

// Operations that change the rows or the current row start from an open dataset whose
// pending row, if any, has been posted or dropped.
Status Dataset::checkOpenAndSettled() {
    Status status = checkOpen();
    return status.ok() ? settlePending() : status;
}

// Makes `row` current and tells it, when it is another row than before.
void Dataset::setCurrent(int row) {
    const bool moved = row != current_;
    // The new index is stored even when it is unchanged, but only a real move notifies.
    current_ = row;
    if (moved)
        notifyCurrentRow();
}

bool Dataset::isModified() const {
    // Only a pending row with at least one field written counts as modified. An edit or insert
    // that was started and never written to is not modified.
    return (state_ == DatasetState::Insert || state_ == DatasetState::Edit) &&
           std::find(changed_.begin(), changed_.end(), true) != changed_.end();
}

// Settles a pending row before the current row moves, as leaving a row in a grid does.
Status Dataset::settlePending() {
    if (state_ != DatasetState::Insert && state_ != DatasetState::Edit)
        return Status::done();
    // A written pending row must be posted. If the post fails, the failure is returned and the
    // caller does not move; an unwritten one is simply cancelled.
    if (isModified())
        return post();
    cancel();
    return Status::done();
}

// `row` counts the rows as they stand before the pending row is settled, as the grid and
// the caller saw them. Settling drops an untouched new row, and the rows below it move up
// by one: the target follows them, so an edit or a deletion lands on the row meant.
Status Dataset::moveTo(int row) {
    Status status = checkOpen();
    if (!status.ok())
        return status;
    const bool dropsNewRow = state_ == DatasetState::Insert && !isModified();
    const int newRow = current_;
    status = settlePending();
    if (!status.ok())
        return status;
    // Example: an untouched new row sits at 2 and the user picks row 4 as seen with it. Cancel
    // removes row 2, so the same record is now row 3. A posted row stays in place, so no shift is
    // needed.
    if (dropsNewRow && row > newRow)
        --row;
    if (rows_.empty())
        return Status::done();
    setCurrent(std::clamp(row, 0, recordCount() - 1));
    return Status::done();
}

Status Dataset::first() {
    return moveTo(0);
}
Status Dataset::prior() {
    return moveTo(current_ - 1);
}
Status Dataset::next() {
    return moveTo(current_ + 1);
}
Status Dataset::last() {
    // The largest int is clamped to the last row by moveTo; prior from row 0 likewise clamps back
    // to 0.
    return moveTo(std::numeric_limits<int>::max());
}
Status Dataset::moveToRow(int row) {
    return moveTo(row);
}

Status Dataset::goTo(int recordNumber) {
    // Record numbers start at 1. The range is checked only on an open dataset; a closed one fails
    // in moveTo with the closed message.
    if (isOpen() && (recordNumber < 1 || recordNumber > recordCount()))
        return Status::failed("В " + name_ + " нет записи номер " + std::to_string(recordNumber) +
                              ".");
    return moveTo(recordNumber - 1);
}

Dataset::LocateResult Dataset::locate(std::string_view field, std::string_view text) {
    LocateResult result;
    result.status = checkOpen();
    if (!result.status.ok())
        return result;
    const int column = fieldIndex(field);
    if (column < 0) {
        result.status = Status::failed("В " + name_ + " нет поля " + quoted(field) + ".");
        return result;
    }
    result.status = settlePending();
    if (!result.status.ok())
        return result;
    // An empty text looks for the first row whose field is missing or an empty string. Any other
    // text is matched case-folded as a prefix of the shown text, so Yes/No fields match "Да" or
    // "Нет" and numbers match their formatted digits.
    const std::string wanted = foldCase(text);
    for (int row = 0; row < recordCount(); ++row) {
        const Value v = value(row, column);
        const bool match = wanted.empty() ? isEmptyValue(v)
                                          : foldCase(this->text(row, column)).rfind(wanted, 0) == 0;
        if (match) {
            setCurrent(row);
            result.found = true;
            return result;
        }
    }
    // Not found is not a failure: the status is ok, found stays false and the current row is
    // unchanged, though any pending row was already settled.
    return result;
}

// --- Reading ---------------------------------------------------------------------------

// The current row while it is inserted or changed is read from its pending values.
bool Dataset::isPending(int row) const {
    return row == current_ && (state_ == DatasetState::Insert || state_ == DatasetState::Edit);
}

Value Dataset::value(int row, int column) const {
    if (row < 0 || row >= recordCount() || column < 0 ||
        column >= static_cast<int>(table_->fields.size()))
        return {};
    // The current row while pending is read from pending_, so readers see the values typed but not
    // yet posted.
    if (isPending(row))
        return pending_[static_cast<std::size_t>(column)];
    return rows_.value(static_cast<std::size_t>(row), static_cast<std::size_t>(column));
}

const Bytes* Dataset::model(int row, int column) const {
    if (row < 0 || row >= recordCount() || column < 0 ||
        column >= static_cast<int>(table_->fields.size()))
        return nullptr;
    // A pending field that holds no bytes gives null here; readModel then falls back to a text
    // value.
    if (isPending(row))
        return std::get_if<Bytes>(&pending_[static_cast<std::size_t>(column)]);
    return rows_.bytes(static_cast<std::size_t>(row), static_cast<std::size_t>(column));
}

std::string Dataset::text(int row, int column) const {
    const Value& v = value(row, column);
    if (const auto* s = std::get_if<std::string>(&v))
        return *s;
    if (const auto* d = std::get_if<double>(&v))
        return formatGeneral(*d);
    if (const auto* i = std::get_if<std::int64_t>(&v)) {
        // Yes/No fields are stored as integers and shown as Да or Нет; any nonzero value reads as
        // Да.
        if (table_->fields[column].kind == ColumnKind::YesNo)
            return *i != 0 ? "Да" : "Нет";
        return std::to_string(*i);
    }
    // Model bytes are shown as they are, as a string of their raw bytes.
    if (const auto* b = std::get_if<Bytes>(&v))
        return std::string(b->begin(), b->end());
    return {};
}

std::string Dataset::readText(std::string_view field) const {
    return text(current_, readColumn(field));
}

double Dataset::readNumber(std::string_view field) const {
    const Value& v = value(current_, readColumn(field));
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    if (const auto* i = std::get_if<std::int64_t>(&v))
        return static_cast<double>(*i);
    // Text that does not parse, like a missing value, reads as 0. Use isMissing to tell a missing
    // value from a real zero.
    if (const auto* s = std::get_if<std::string>(&v))
        return parseNumber(*s).value_or(0);
    return 0;
}

Bytes Dataset::readModel(std::string_view field) const {
    if (const Bytes* bytes = model(current_, readColumn(field)))
        return *bytes;
    const Value v = value(current_, readColumn(field));
    if (const auto* s = std::get_if<std::string>(&v))
        return Bytes(s->begin(), s->end());
    return {};
}

bool Dataset::isMissing(std::string_view field) const {
    return std::holds_alternative<std::monostate>(value(current_, readColumn(field)));
}

std::int64_t Dataset::key() const {
    const Value& v = value(current_, keyColumn_);
    const auto* k = std::get_if<std::int64_t>(&v);
    // A row without a key, such as a new row not yet posted, reports key 0.
    return k != nullptr ? *k : 0;
}

// --- Changing --------------------------------------------------------------------------

Status Dataset::startInsert(int row) {
    const int before = current_;
    tell([row](DatasetObserver& o) { o.rowAboutToBeInserted(row); });
    // An empty placeholder row is inserted into the stored rows, so recordCount and the observers
    // already count the new row while its values live in pending_.
    rows_.insert(static_cast<std::size_t>(row), Row(table_->fields.size()));
    pending_.assign(table_->fields.size(), Value{});
    state_ = DatasetState::Insert;
    changed_.assign(table_->fields.size(), false);
    // The row current before the insert is remembered, so cancel can return to it.
    insertReturnRow_ = before;
    current_ = row;
    tell([row](DatasetObserver& o) { o.rowInserted(row); });
    tell([](DatasetObserver& o) { o.stateChanged(); });
    notifyCurrentRow();
    return Status::done();
}

Status Dataset::insert() {
    Status status = checkOpenAndSettled();
    if (!status.ok())
        return status;
    // An empty dataset has current -1; the new row then goes to position 0.
    return startInsert(std::max(current_, 0));
}

Status Dataset::append() {
    Status status = checkOpenAndSettled();
    if (!status.ok())
        return status;
    return startInsert(recordCount());
}

Status Dataset::edit() {
    Status status = checkOpen();
    if (!status.ok())
        return status;
    // A second edit while a row is pending is a no-op, so each write can call edit freely.
    if (state_ == DatasetState::Insert || state_ == DatasetState::Edit)
        return Status::done();
    // There is no row to change in an empty dataset: the change starts a new one.
    if (rows_.empty())
        return insert();
    // A copy of the row as it was read. postEdit hands it to updateRow, which writes only while
    // the stored row still equals it.
    editOriginal_ = rows_.row(static_cast<std::size_t>(current_));
    pending_ = editOriginal_;
    changed_.assign(table_->fields.size(), false);
    state_ = DatasetState::Edit;
    tell([](DatasetObserver& o) { o.stateChanged(); });
    return Status::done();
}

Status Dataset::prepareWrite(std::string_view field, int& column) {
    Status status = checkOpen();
    if (!status.ok())
        return status;
    column = fieldIndex(field);
    if (column < 0)
        return Status::failed("В " + name_ + " нет поля " + quoted(field) + ".");
    // Keys are assigned by the database, so no write may set the key column.
    if (column == keyColumn_)
        return Status::failed("Поле " + quoted(kKeyField) + " заполняет база.");
    return edit();
}

Status Dataset::setValue(int column, Value value) {
    pending_[static_cast<std::size_t>(column)] = std::move(value);
    // A field is marked changed even when the new value equals the old one, so writing it makes
    // the row modified and due for posting.
    changed_[column] = true;
    const int row = current_;
    tell([row](DatasetObserver& o) { o.rowChanged(row); });
    return Status::done();
}

Status Dataset::writeText(std::string_view field, std::string_view text) {
    int column = -1;
    Status status = prepareWrite(field, column);
    if (!status.ok())
        return status;
    const FieldDef& def = table_->fields[column];
    // Empty text clears the field to missing, whatever its kind.
    if (text.empty())
        return setValue(column, Value{});
    switch (def.kind) {
    case ColumnKind::Text:
        return setValue(column, std::string(text));
    case ColumnKind::Blob:
        return setValue(column, Bytes(text.begin(), text.end()));
    case ColumnKind::YesNo: {
        const std::optional<bool> flag = parseYesNo(text);
        if (!flag)
            return Status::failed(quoted(text) + " — не «Да» и не «Нет» (поле " +
                                  quoted(def.label) + ").");
        return setValue(column, std::int64_t{*flag ? 1 : 0});
    }
    default: {
        const std::optional<double> number = parseNumber(text);
        if (!number)
            return Status::failed(quoted(text) + " — не число (поле " + quoted(def.label) + ").");
        // Text in an integer field must be a whole number: "2.5" is refused here instead of being
        // rounded.
        if (def.kind == ColumnKind::Integer && *number != std::trunc(*number))
            return Status::failed(quoted(text) + " — не целое число (поле " + quoted(def.label) +
                                  ").");
        // Numbers go through writeNumber for the kind's own conversion. Its second prepareWrite is
        // harmless, because edit does nothing while the row is pending.
        return writeNumber(field, *number);
    }
    }
}

Status Dataset::writeNumber(std::string_view field, double value) {
    int column = -1;
    Status status = prepareWrite(field, column);
    if (!status.ok())
        return status;
    const FieldDef& def = table_->fields[column];
    switch (def.kind) {
    case ColumnKind::Double:
        return setValue(column, value);
    case ColumnKind::Integer: {
        // A number written directly is rounded to the nearest integer in the current rounding
        // mode; by default 2.5 becomes 2. The negated comparison also refuses NaN, which compares
        // false with both limits.
        const double rounded = std::nearbyint(value);
        if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
              rounded <= std::numeric_limits<std::int32_t>::max()))
            return Status::failed("Число " + formatGeneral(value) + " не помещается в поле " +
                                  quoted(def.label) + ".");
        return setValue(column, static_cast<std::int64_t>(rounded));
    }
    case ColumnKind::YesNo:
        return setValue(column, std::int64_t{value != 0 ? 1 : 0});
    case ColumnKind::Text:
        return setValue(column, formatGeneral(value));
    default:
        return Status::failed("В поле " + quoted(def.label) + " число не записывается.");
    }
}

Status Dataset::writeMissing(std::string_view field) {
    int column = -1;
    Status status = prepareWrite(field, column);
    if (!status.ok())
        return status;
    return setValue(column, Value{});
}

Status Dataset::storeModel(std::string_view field, Bytes bytes) {
    int column = -1;
    Status status = prepareWrite(field, column);
    if (!status.ok())
        return status;
    if (table_->fields[column].kind != ColumnKind::Blob)
        return Status::failed("Поле " + quoted(field) + " не хранит модель.");
    return setValue(column, std::move(bytes));
}

Status Dataset::checkTextLimits() const {
    const Row& row = pending_;
    for (std::size_t f = 0; f < row.size(); ++f) {
        const FieldDef& def = table_->fields[f];
        const auto* s = std::get_if<std::string>(&row[f]);
        // Only text fields changed in this pending row are measured. A stored text already over
        // its limit does not block an unrelated change.
        if (def.kind != ColumnKind::Text || s == nullptr || !changed_[f])
            continue;
        const int length = characterCount(*s);
        // The length is the count characterCount returns. The first text over its limit stops the
        // post with its label, name, length and limit.
        if (length > def.textLimit)
            return Status::failed("Текст поля " + quoted(def.label) + " (" + std::string(def.name) +
                                  ") слишком длинный: длина " + std::to_string(length) +
                                  ", допускается не больше " + std::to_string(def.textLimit) +
                                  ". Сократите его.");
    }
    return Status::done();
}

Status Dataset::postInsert() {
    if (database_ == nullptr || !database_->isOpen())
        return Status::failed("Запись в " + std::string(table_->name) +
                              " не сохранена: база не подключена.");
    return database_->insertRow(*table_, pending_);
}

Status Dataset::postEdit() {
    if (database_ == nullptr || !database_->isOpen())
        return Status::failed("Запись в " + std::string(table_->name) +
                              " не сохранена: база не подключена.");
    return database_->updateRow(*table_, editOriginal_, pending_, changed_);
}

Status Dataset::post() {
    Status status = checkOpen();
    if (!status.ok())
        return status;
    if (state_ != DatasetState::Insert && state_ != DatasetState::Edit)
        return Status::done();
    // The checks run in order: text limits, then the row check, then the write. Any failure leaves
    // the row pending with its values, to be corrected or cancelled.
    status = checkTextLimits();
    if (!status.ok())
        return status;
    if (rowCheck_) {
        status = rowCheck_(*this);
        if (!status.ok())
            return status;
    }
    status = state_ == DatasetState::Insert ? postInsert() : postEdit();
    if (!status.ok())
        return status;
    // On insert, pending_ now carries the key insertRow wrote into it, so the stored row gets its
    // database key.
    rows_.set(static_cast<std::size_t>(current_), std::move(pending_));
    pending_.clear();
    state_ = DatasetState::Browse;
    changed_.assign(table_->fields.size(), false);
    editOriginal_.clear();
    const int row = current_;
    tell([row](DatasetObserver& o) { o.rowChanged(row); });
    tell([](DatasetObserver& o) { o.stateChanged(); });
    return Status::done();
}

void Dataset::setRowCheck(std::function<Status(const Dataset&)> check) {
    rowCheck_ = std::move(check);
}

void Dataset::cancel() {
    if (state_ == DatasetState::Edit) {
        // In Browse the current row is read from the stored rows again, so observers are told it
        // changed back.
        pending_.clear(); // the stored row is still the row as it was read
        editOriginal_.clear();
        state_ = DatasetState::Browse;
        changed_.assign(table_->fields.size(), false);
        const int row = current_;
        tell([row](DatasetObserver& o) { o.rowChanged(row); });
        tell([](DatasetObserver& o) { o.stateChanged(); });
    } else if (state_ == DatasetState::Insert) {
        const int row = current_;
        tell([row](DatasetObserver& o) { o.rowAboutToBeRemoved(row); });
        rows_.erase(static_cast<std::size_t>(row));
        pending_.clear();
        state_ = DatasetState::Browse;
        changed_.assign(table_->fields.size(), false);
        // The placeholder row is removed and the remembered row becomes current, clamped to the
        // rows left. Example: an insert into an empty dataset, then cancel, leaves no rows and
        // current -1.
        current_ = rows_.empty() ? -1 : std::clamp(insertReturnRow_, 0, recordCount() - 1);
        tell([row](DatasetObserver& o) { o.rowRemoved(row); });
        tell([](DatasetObserver& o) { o.stateChanged(); });
        notifyCurrentRow();
    }
}

Status Dataset::remove() {
    Status status = checkOpen();
    if (!status.ok())
        return status;
    // Deleting a row that is not yet in the file only drops it.
    if (state_ == DatasetState::Insert) {
        cancel();
        return Status::done();
    }
    // Unposted changes are dropped first, so the deletion is checked against the row as it was
    // read, not as typed.
    if (state_ == DatasetState::Edit)
        cancel();
    if (rows_.empty())
        return Status::failed("Удалить нечего: в " + std::string(table_->name) + " нет записей.");
    if (database_ == nullptr || !database_->isOpen())
        return Status::failed("Запись из " + std::string(table_->name) +
                              " не удалена: база не подключена.");
    // The engine deletes only while the stored row still matches what was read. A row someone else
    // changed or deleted meanwhile is refused, and it stays in the dataset.
    status = database_->deleteRow(*table_, rows_.row(static_cast<std::size_t>(current_)));
    if (!status.ok())
        return status;
    const int row = current_;
    tell([row](DatasetObserver& o) { o.rowAboutToBeRemoved(row); });
    rows_.erase(static_cast<std::size_t>(row));
    // The row below moves into the deleted row's index and becomes current; deleting the last row
    // makes the new last row current. Example: with 5 rows, deleting row 4 makes row 3 current.
    current_ = rows_.empty() ? -1 : std::min(row, recordCount() - 1);
    tell([row](DatasetObserver& o) { o.rowRemoved(row); });
    notifyCurrentRow();
    return Status::done();
}

} // namespace cardan::catalogue
