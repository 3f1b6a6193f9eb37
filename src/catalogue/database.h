// The one connection to the catalogue: either the catalogue file, through SQLCipher
// (`file_engine.h`), or a PostgreSQL server that a design office shares, through libpq
// (`server_engine.h`). Both engines do the same operations (`engine.h`); the connection opens
// one and hands every operation to it, so above this class nothing knows which engine
// serves the rows: the datasets read, insert, change and delete rows through the
// engine-neutral operations below.
//
// The file: a non-empty password opens (or creates) an encrypted file; an empty one a plain
// SQLite file. Every post is its own durable transaction. The server: every post is one
// statement, committed by the server before it is acknowledged. On either engine a change
// is written only over the row as it was read, so nobody overwrites a row someone else
// changed or deleted meanwhile.
#pragma once

#include "catalogue/engine.h"
#include "catalogue/schema.h"
#include "catalogue/settings.h"
#include "catalogue/status.h"
#include "catalogue/value.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace cardan::catalogue {

class Database {
  public:
    using Mode = OpenMode;

    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the file with the password. A wrong password or a damaged file fails here with a
    // Russian message, the connection stays closed. Opening an open connection is a no-op.
    Status open(const std::filesystem::path& file, const std::string& password,
                Mode mode = Mode::OpenExisting);
    // Connects to the catalogue on a server. OpenExisting wants the eight tables there;
    // CreateNew takes a database without them, for createTables. A server that does not
    // answer, a refused password and a database without the catalogue fail here with a
    // Russian message, the connection stays closed.
    Status open(const ServerSettings& server, Mode mode = Mode::OpenExisting);
    void close();
    bool isOpen() const;
    bool isServer() const { return engine_ != nullptr && engine_->isServer(); }
    // A catalogue file whose folder (or itself) may not be written is opened for reading
    // only: every change is refused with a message saying so.
    bool isReadOnly() const { return engine_ != nullptr && engine_->isReadOnly(); }
    const std::filesystem::path& file() const { return file_; }
    // The file's path or the server's address, as messages name the catalogue.
    std::string shownName() const;

    // Creates the eight catalogue tables in an empty, open catalogue, in one transaction
    // (on a server also the Russian order and the prefix function the statements use).
    Status createTables();
    // The catalogue tables the open catalogue lacks: none, some, or all of them.
    Status missingTables(std::vector<std::string_view>& missing);

    // Runs statements that take no values (the schema, pragmas); for the installation tools.
    Status execute(const std::string& sql);

    // --- Rows, the same on either engine ------------------------------------------------
    // Reads the rows of a statement that must not change the catalogue, each field of
    // `table` taken from the result column of its name. `statement` may hold placeholders
    // ?1, ?2 ... (or ?) that take `parameters` as values. `what` names the rows in messages.
    // The rows are kept packed as they are read, so a large table never stands in memory
    // as rows of values.
    Status readRows(std::string_view what, const TableDef& table, const std::string& statement,
                    const std::vector<Value>& parameters, RowStore& rows);
    Status readRows(std::string_view what, const TableDef& table, const std::string& statement,
                    const std::vector<Value>& parameters, std::vector<Row>& rows);
    // Inserts the row's present fields; the engine assigns the key and writes it into the
    // row. With `keepKey` the row's own key is written instead, as a copy keeps keys.
    Status insertRow(const TableDef& table, Row& row, bool keepKey = false);
    // Writes the `changed` fields of `row` over the row with its key, only while the row
    // in the catalogue is still `asRead`; a row someone else changed or deleted since it was
    // read is refused with a message naming it, and nothing is written.
    Status updateRow(const TableDef& table, const Row& asRead, const Row& row,
                     const std::vector<bool>& changed);
    // Deletes the row with the key of `asRead`, under the same check as a change: a row
    // someone else changed or deleted since it was read is refused and stays.
    Status deleteRow(const TableDef& table, const Row& asRead);
    // After rows were inserted with their own keys: new keys go on after the highest (the
    // file does this by itself).
    Status keysFollowCopy(const TableDef& table);
    // The rows of a whole table in key order.
    Status readTable(const TableDef& table, std::vector<Row>& rows);

    // One transaction around several steps, for copying a whole catalogue.
    Status begin();
    Status commit();
    void rollback();

    // Full check of the file's structure; "ok" when sound, else the engine's findings.
    std::string integrityCheck();

    // Takes the file for this connection alone until it closes, as a step that replaces the
    // file needs. The write-ahead log is left for a rollback journal, which the engine
    // allows only while no other connection has the file open (and which writes the log
    // into the file first); then an exclusive lock keeps everyone else out. While another
    // program has the catalogue open, fails with a Russian message and touches nothing of
    // that program's: its log and shared memory stay.
    Status takeAlone();

    // Writes a complete copy of the open catalogue into a new file `target`, encrypted with
    // `password` (a plain file when empty).
    Status exportCopy(const std::filesystem::path& target, const std::string& password);

    // The file engine's handle, for tests and tools of the file; null on a server.
    sqlite3* handle() const { return engine_ != nullptr ? engine_->handle() : nullptr; }

    // The reason of the connection's last failure in Russian, for messages about it.
    std::string lastError() const;

  private:
    std::unique_ptr<DatabaseEngine> engine_; // null while closed
    // The file last opened, kept after it closes; empty on a server.
    std::filesystem::path file_;
};

} // namespace cardan::catalogue
