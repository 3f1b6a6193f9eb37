// What an engine that serves the catalogue does: the catalogue file through SQLCipher
// (`file_engine.h`) and a PostgreSQL server through libpq (`server_engine.h`) both do all of
// it, so that Database only opens one and hands every operation to it. An engine exists only
// while its connection is open. Internal to the catalogue library.
#pragma once

#include "catalogue/row_store.h"
#include "catalogue/schema.h"
#include "catalogue/status.h"
#include "catalogue/value.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace cardan::catalogue {

enum class OpenMode {
    OpenExisting, // the installed catalogue: a missing file is an error
    CreateNew,    // a new catalogue: an existing file is an error
    // An existing catalogue read as it lies on disk, for checking a file before anything
    // is done with it: nothing in or beside the file changes, and nothing can be written.
    Inspect,
};

class DatabaseEngine {
  public:
    virtual ~DatabaseEngine() = default;

    virtual bool isServer() const = 0;
    // Whether the catalogue may only be read (a file in a folder nobody may write in).
    virtual bool isReadOnly() const { return false; }
    // The file's path or the server's address, as messages name the catalogue.
    virtual std::string shownName() const = 0;
    // The reason of the connection's last failure in Russian.
    virtual std::string lastError() const = 0;

    virtual Status execute(const std::string& sql) = 0;
    virtual Status missingTables(std::vector<std::string_view>& missing) = 0;
    virtual Status createTables() = 0;

    virtual Status readRows(std::string_view what, const TableDef& table,
                            const std::string& statement, const std::vector<Value>& parameters,
                            RowStore& rows) = 0;
    virtual Status insertRow(const TableDef& table, Row& row, bool keepKey) = 0;
    // Called with at least one field changed.
    virtual Status updateRow(const TableDef& table, const Row& asRead, const Row& row,
                             const std::vector<bool>& changed) = 0;
    virtual Status deleteRow(const TableDef& table, const Row& asRead) = 0;
    virtual Status keysFollowCopy(const TableDef& table) = 0;
    virtual Status begin() = 0;

    virtual std::string integrityCheck() = 0;
    virtual Status takeAlone() = 0;
    virtual Status exportCopy(const std::filesystem::path& target, const std::string& password) = 0;
    // The file engine's handle; null on a server.
    virtual sqlite3* handle() const = 0;
};

} // namespace cardan::catalogue
