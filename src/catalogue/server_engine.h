// The catalogue on a PostgreSQL server, through libpq: the engine behind Database when the
// installation's settings name a server. Internal to the catalogue library.
//
// Every post is one statement, committed by the server before it is acknowledged. Several
// engineers post at once; a change is written only over the row as it was read (an
// optimistic check), so nobody overwrites a row someone else changed or deleted meanwhile.
// A lost connection is made again before the next operation.
//
// The tables, the Russian order and the prefix function are made on the server so that the
// datasets' statements read the same there as in the file: names without quotes fold to
// lower case on the server, so the tables and fields are made in lower case, and every
// quoted name of a statement is folded the same way; placeholders ?1, ?2 become $1, $2.
#pragma once

#include "catalogue/engine.h"
#include "catalogue/settings.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct pg_conn;

namespace cardan::catalogue {

class ServerEngine final : public DatabaseEngine {
  public:
    // Connects; a server that does not answer, a refused password or a missing database
    // fail with a Russian message, and no engine is made. Unless a new catalogue is made
    // (CreateNew), the database must hold the eight tables.
    static Status connect(const ServerSettings& settings, OpenMode mode,
                          std::unique_ptr<ServerEngine>& engine);
    ~ServerEngine() override;
    ServerEngine(const ServerEngine&) = delete;
    ServerEngine& operator=(const ServerEngine&) = delete;

    bool isServer() const override { return true; }
    std::string shownName() const override { return shownName_; }
    std::string lastError() const override { return lastError_; }

    Status execute(const std::string& sql) override;
    Status missingTables(std::vector<std::string_view>& missing) override;
    Status createTables() override;
    Status readRows(std::string_view what, const TableDef& table, const std::string& statement,
                    const std::vector<Value>& parameters, RowStore& rows) override;
    Status insertRow(const TableDef& table, Row& row, bool keepKey) override;
    Status updateRow(const TableDef& table, const Row& asRead, const Row& row,
                     const std::vector<bool>& changed) override;
    Status deleteRow(const TableDef& table, const Row& asRead) override;
    // After rows were inserted with their own keys: new keys go on after the highest.
    Status keysFollowCopy(const TableDef& table) override;
    Status begin() override { return execute("BEGIN"); }

    // The server keeps its own files whole.
    std::string integrityCheck() override { return "ok"; }
    // A server has no file to take or copy: both fail as on a closed file.
    Status takeAlone() override { return Status::failed("База не открыта."); }
    Status exportCopy(const std::filesystem::path&, const std::string&) override {
        return Status::failed("База не открыта.");
    }
    sqlite3* handle() const override { return nullptr; }

  private:
    explicit ServerEngine(pg_conn* connection, std::string shownName);
    // Makes a connection lost while idle (the server restarted, the network was down) again
    // before a statement is sent, so that nothing is sent twice.
    Status ensureConnected();

    pg_conn* connection_;
    std::string shownName_;
    std::string lastError_;
    bool inTransaction_ = false;
};

// The statement as the server reads it: placeholders ?N (and ?) as $N, quoted names in
// lower case. `placeholders` is the highest placeholder number, -1 when the text holds more
// than one statement.
std::string serverStatement(std::string_view statement, int& placeholders);

// The name of a table or field as created on the server, quoted.
std::string serverName(std::string_view name);

} // namespace cardan::catalogue
