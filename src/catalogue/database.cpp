// The connection: opens the engine the caller asks for and hands every operation to it;
// what a closed connection answers is said here, once for both engines.
#include "catalogue/database.h"

#include "catalogue/engine_common.h"
#include "catalogue/file_engine.h"
#include "catalogue/server_engine.h"

#include <algorithm>

namespace cardan::catalogue {

namespace {

// The failure each forwarding operation returns while no engine is open; it is returned by value,
// so every caller gets its own copy of one message.
const Status kNotOpen = Status::failed("База не открыта.");

} // namespace

Database::Database() = default;

Database::~Database() {
    // Resetting the engine pointer destroys the engine object. Whatever that engine does to end
    // its session runs here, so a connection that goes out of scope is closed without an explicit
    // call.
    close();
}

void Database::close() {
    engine_.reset();
}

bool Database::isOpen() const {
    return engine_ != nullptr;
}

std::string Database::shownName() const {
    // After a close the last file path is still named, because close keeps file_. After a server
    // session file_ was cleared, so the name is then an empty string.
    return engine_ != nullptr ? engine_->shownName() : file_.generic_string();
}

std::string Database::lastError() const {
    return engine_ != nullptr ? engine_->lastError() : "база не открыта";
}

Status Database::open(const ServerSettings& server, Mode mode) {
    // A second open while one engine is live reports success and keeps that engine, even for other
    // settings or another file. To switch catalogues, call close first.
    if (isOpen())
        return Status::done();
    std::unique_ptr<ServerEngine> engine;
    // The engine is built into a local pointer and moved into engine_ only when the connect
    // succeeded, so a failure leaves engine_ null and the connection closed.
    Status status = ServerEngine::connect(server, mode, engine);
    if (!status.ok())
        return status;
    engine_ = std::move(engine);
    // Clearing the path here stops file() from still naming a catalogue file opened in an earlier
    // session, now that a server serves the rows.
    file_.clear();
    return Status::done();
}

Status Database::open(const std::filesystem::path& file, const std::string& password, Mode mode) {
    if (isOpen())
        return Status::done();
    std::unique_ptr<FileEngine> engine;
    Status status = FileEngine::open(file, password, mode, engine);
    if (!status.ok())
        return status;
    engine_ = std::move(engine);
    file_ = file;
    return Status::done();
}

Status Database::execute(const std::string& sql) {
    return engine_ != nullptr ? engine_->execute(sql) : kNotOpen;
}

Status Database::missingTables(std::vector<std::string_view>& missing) {
    return engine_ != nullptr ? engine_->missingTables(missing) : kNotOpen;
}

Status Database::createTables() {
    return engine_ != nullptr ? engine_->createTables() : kNotOpen;
}

std::string Database::integrityCheck() {
    return engine_ != nullptr ? engine_->integrityCheck() : "база не открыта";
}

Status Database::takeAlone() {
    return engine_ != nullptr ? engine_->takeAlone() : kNotOpen;
}

Status Database::exportCopy(const std::filesystem::path& target, const std::string& password) {
    return engine_ != nullptr ? engine_->exportCopy(target, password) : kNotOpen;
}

// --- Rows ------------------------------------------------------------------------------

Status Database::readRows(std::string_view what, const TableDef& table,
                          const std::string& statement, const std::vector<Value>& parameters,
                          RowStore& rows) {
    if (engine_ == nullptr)
        return Status::failed("База не подключена.");
    return engine_->readRows(what, table, statement, parameters, rows);
}

Status Database::readRows(std::string_view what, const TableDef& table,
                          const std::string& statement, const std::vector<Value>& parameters,
                          std::vector<Row>& rows) {
    // The rows are read into a packed store first and unpacked one by one only when the read
    // succeeded. On failure nothing is added to `rows`. Rows already in `rows` are kept, and new
    // ones are appended after them.
    RowStore read;
    Status status = readRows(what, table, statement, parameters, read);
    for (std::size_t i = 0; status.ok() && i < read.size(); ++i)
        rows.push_back(read.row(i));
    return status;
}

Status Database::readTable(const TableDef& table, std::vector<Row>& rows) {
    // Both the table name and the key field go through quotedName, so a whole table always comes
    // back in ascending key order.
    return readRows(
        table.name, table,
        "SELECT * FROM " + quotedName(table.name) + " ORDER BY " + quotedName(kKeyField), {}, rows);
}

Status Database::insertRow(const TableDef& table, Row& row, bool keepKey) {
    if (engine_ == nullptr)
        return Status::failed(notSaved(table, "база не подключена"));
    return engine_->insertRow(table, row, keepKey);
}

Status Database::updateRow(const TableDef& table, const Row& asRead, const Row& row,
                           const std::vector<bool>& changed) {
    // An update in which no field is marked changed succeeds at once without asking the engine. It
    // succeeds even on a closed connection.
    if (std::find(changed.begin(), changed.end(), true) == changed.end())
        return Status::done();
    if (engine_ == nullptr)
        return Status::failed(notSaved(table, "база не подключена"));
    return engine_->updateRow(table, asRead, row, changed);
}

Status Database::deleteRow(const TableDef& table, const Row& asRead) {
    if (engine_ == nullptr)
        return Status::failed("Запись из " + std::string(table.name) +
                              " не удалена: база не подключена.");
    return engine_->deleteRow(table, asRead);
}

Status Database::keysFollowCopy(const TableDef& table) {
    // On a closed connection this reports success instead of kNotOpen, unlike the other forwarding
    // operations.
    return engine_ != nullptr ? engine_->keysFollowCopy(table) : Status::done();
}

Status Database::begin() {
    return engine_ != nullptr ? engine_->begin() : kNotOpen;
}

Status Database::commit() {
    // Commit and rollback are plain statements sent through execute, so a closed connection makes
    // commit fail with kNotOpen. Rollback discards its status, so it can be called from any
    // failure path.
    return execute("COMMIT");
}

void Database::rollback() {
    (void)execute("ROLLBACK");
}

} // namespace cardan::catalogue
