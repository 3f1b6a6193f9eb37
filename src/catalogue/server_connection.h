// The catalogue on a PostgreSQL server, through libpq: the engine behind Database when
// Data/database.ini names a server. Internal to the catalogue library.
//
// The tables, the Russian order and the prefix function are made on the server so that the
// datasets' statements read the same there as in the file: names without quotes fold to
// lower case on the server, so the tables and fields are made in lower case, and every
// quoted name of a statement is folded the same way; placeholders ?1, ?2 become $1, $2.
#pragma once

#include "catalogue/row_store.h"
#include "catalogue/schema.h"
#include "catalogue/settings.h"
#include "catalogue/status.h"
#include "catalogue/value.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct pg_conn;

namespace cardan::catalogue {

class ServerConnection {
  public:
    // Connects; a server that does not answer, a refused password or a missing database
    // fail with a Russian message.
    static Status connect(const ServerSettings& settings,
                          std::unique_ptr<ServerConnection>& connection);
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    const std::string& shownName() const { return shownName_; }
    const std::string& lastError() const { return lastError_; }

    Status execute(const std::string& sql);
    Status missingTables(std::vector<std::string_view>& missing);
    Status createTables();
    Status readRows(std::string_view what, const TableDef& table, const std::string& statement,
                    const std::vector<Value>& parameters, RowStore& rows);
    Status insertRow(const TableDef& table, Row& row, bool keepKey);
    Status updateRow(const TableDef& table, const Row& asRead, const Row& row,
                     const std::vector<bool>& changed);
    Status deleteRow(const TableDef& table, std::int64_t key);
    // After rows were inserted with their own keys: new keys go on after the highest.
    Status keysFollowCopy(const TableDef& table);

  private:
    explicit ServerConnection(pg_conn* connection, std::string shownName);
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
