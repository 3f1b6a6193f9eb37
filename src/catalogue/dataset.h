// A dataset over one catalogue table: a static snapshot of its statement's rows in memory
// with a current row, moved and read by the windows, and changes written through to the
// catalogue (the file or the server) at once. Every window works on the same dataset object, so all
// see the same rows and the same current row. Operations return a Status (never throw); reads give
// "" and 0 for what is missing, also for a closed dataset or a field name that does not exist.
#pragma once

#include "catalogue/row_store.h"
#include "catalogue/schema.h"
#include "catalogue/status.h"
#include "catalogue/value.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cardan::catalogue {

class Database;

enum class DatasetState {
    Closed,
    Browse, // rows as they are in the file
    Insert, // the current row is new and not yet in the file
    Edit,   // the current row has changes not yet in the file
};

// Told of every change to a dataset's rows, so that grids over it follow at once. Row
// numbers are 0-based positions in the dataset. The "about to" calls come before the rows
// change, the others after.
class DatasetObserver {
  public:
    virtual ~DatasetObserver() = default;
    virtual void datasetAboutToReset() {}
    virtual void datasetReset() {} // opened, closed, reopened: every row replaced
    virtual void rowAboutToBeInserted(int /*row*/) {}
    virtual void rowInserted(int /*row*/) {}
    virtual void rowAboutToBeRemoved(int /*row*/) {}
    virtual void rowRemoved(int /*row*/) {}
    virtual void rowChanged(int /*row*/) {} // values written, posted or cancelled
    virtual void stateChanged() {}
    virtual void currentRowChanged(int /*row*/) {}
};

class Dataset {
  public:
    explicit Dataset(const DatasetDef& def);
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    const std::string& name() const { return name_; }
    const TableDef& table() const { return *table_; }
    const std::vector<FieldDef>& fields() const { return table_->fields; }
    // Field names are matched without regard to letter case; -1 when there is none.
    int fieldIndex(std::string_view field) const;
    bool hasField(std::string_view field) const { return fieldIndex(field) >= 0; }
    // The column of a field the program reads (a name from catalogue/fields.h). A field the
    // table does not have is a slip of the program, not a missing value: a build with field
    // checks (CARDAN_FIELD_CHECKS, on by default and so in every test run) stops there with
    // both names; otherwise the read finds nothing, after a line on standard error.
    int readColumn(std::string_view field) const;

    // --- Opening ---------------------------------------------------------------------
    // Reads every row of the statement; the first row becomes current. Opening an open
    // dataset is a no-op. On failure the dataset stays closed.
    Status open(Database& database);
    void close();
    bool isOpen() const { return state_ != DatasetState::Closed; }
    const std::string& statement() const { return statement_; }
    // Replace statement and reopen: `statement` must select all columns of this dataset's
    // table and may hold placeholders ?1, ?2 ... that take `parameters` as values (what a
    // user typed is only ever a value). It must not change the file. When it fails to
    // open, the dataset stays closed and keeps the statement that opened last.
    Status reopen(std::string statement, std::vector<Value> parameters = {});
    // Reads the file again with the statement in force, staying on the same record. The
    // current-row reaction runs only when that record is no longer there.
    Status refresh();

    // --- Position --------------------------------------------------------------------
    DatasetState state() const { return state_; }
    // Something was written into the pending row since its insert or edit began.
    bool isModified() const;
    int recordCount() const { return static_cast<int>(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    int currentRow() const { return current_; }       // 0-based, -1 when empty
    int recordNumber() const { return current_ + 1; } // 1-based, 0 when empty
    bool isBof() const { return current_ <= 0; }
    bool isEof() const { return current_ < 0 || current_ + 1 >= recordCount(); }

    // A move first settles a pending row: posted when something was written into it,
    // dropped when not. A pending row that cannot be posted stops the move. Row and record
    // numbers count the rows as they stood before the move: when an untouched new row is
    // dropped, the move still lands on the row that was pointed at.
    Status first();
    Status prior();
    Status next();
    Status last();
    Status goTo(int recordNumber); // 1 <= recordNumber <= recordCount()
    Status moveToRow(int row);     // 0-based, as grids count
    // Makes current the first row, from the first in dataset order, whose field begins
    // with `text`, compared without regard to letter case; an empty text matches only an
    // empty value. When no row matches, `found` is false and the current row stays. The
    // status fails, and nothing is searched, when the pending row cannot be posted (it
    // stays pending and current), the dataset is closed or the field does not exist.
    struct LocateResult {
        Status status = Status::done();
        bool found = false;
    };
    LocateResult locate(std::string_view field, std::string_view text);

    // --- Reading the current row (or any row, for grids) -------------------------------
    std::string readText(std::string_view field) const;
    double readNumber(std::string_view field) const;
    Bytes readModel(std::string_view field) const; // length 0 when empty or missing
    bool isMissing(std::string_view field) const;
    // A copy of the value: the rows are kept packed (a model is better read through model()).
    Value value(int row, int column) const;
    // A field's model bytes as they lie in the row, not copied; nullptr when it holds none.
    const Bytes* model(int row, int column) const;
    std::string text(int row, int column) const; // as readText, by position
    std::int64_t key() const;                    // "Код" of the current row, 0 when none

    // --- Changing --------------------------------------------------------------------
    // Opens a new empty row at the current position (before the current row) or at the end,
    // and makes it current; all its fields are missing.
    Status insert();
    Status append();
    // Starts changing the current row; writing to a row in browse state does this itself.
    Status edit();
    Status writeText(std::string_view field, std::string_view text);
    Status writeNumber(std::string_view field, double value);
    Status writeMissing(std::string_view field);
    Status storeModel(std::string_view field, Bytes bytes);
    // Writes the pending row to the file: the database assigns "Код" to a new row and the
    // row stays current. A post that fails leaves the row pending with what was written.
    Status post();
    // A check every post of this dataset passes after the text limits, before anything is
    // written: its refusal is the post's. None by default.
    void setRowCheck(std::function<Status(const Dataset&)> check);
    // Drops the pending row's changes; a new row disappears and the row it stood on
    // becomes current again.
    void cancel();
    // Deletes the current row from the file at once; the next row becomes current, or the
    // previous one after the last. Refused on an empty dataset.
    Status remove();

    // --- Notification ----------------------------------------------------------------
    // Runs after every change of the current row: opening with rows, moves, a deletion, the
    // start of an insert, the cancelling of an insert. A post is not a change of row, nor is
    // a refresh that stays on the same record.
    void setCurrentRowChangedHandler(std::function<void()> handler);
    void addObserver(DatasetObserver* observer);
    void removeObserver(DatasetObserver* observer);

  private:
    Status runStatement(const std::string& statement, const std::vector<Value>& parameters,
                        RowStore& rows) const;
    // The grids are told of the current row in any case; the reaction runs unless the
    // current row is still the same record.
    void replaceRows(RowStore rows, int current, bool sameRecord = false);
    bool isPending(int row) const;
    Status checkOpen() const;
    Status checkOpenAndSettled();
    Status settlePending();
    Status moveTo(int row);
    void setCurrent(int row);
    Status startInsert(int row);
    Status prepareWrite(std::string_view field, int& column);
    Status setValue(int column, Value value);
    Status checkTextLimits() const;
    Status postInsert();
    Status postEdit();
    void notifyCurrentRow(bool recordChanged = true);
    template <class Call> void tell(Call call);

    std::string name_;
    const TableDef* table_;
    int keyColumn_ = 0;
    Database* database_ = nullptr;
    std::string statement_;
    std::vector<Value> parameters_;

    RowStore rows_;
    int current_ = -1;
    DatasetState state_ = DatasetState::Closed;
    Row pending_;               // the current row's values while inserted or changed
    Row editOriginal_;          // the row as it was before an edit
    std::vector<bool> changed_; // fields written since the insert or edit began
    int insertReturnRow_ = -1;  // the row current before an insert, for cancel

    std::function<void()> currentRowChanged_;
    std::function<Status(const Dataset&)> rowCheck_;
    std::vector<DatasetObserver*> observers_;
};

} // namespace cardan::catalogue
