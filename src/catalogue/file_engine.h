// The catalogue file through SQLCipher: a non-empty password opens (or creates) an
// encrypted file, an empty one a plain SQLite file. Every post is its own transaction,
// written through the write-ahead log with a full sync before it is acknowledged, so an
// acknowledged post survives a crash of the program or the machine. A change is written
// only over the row as it was read, checked inside the writing transaction. Internal to the
// catalogue library.
#pragma once

#include "catalogue/engine.h"

#include <filesystem>
#include <memory>
#include <string>

namespace cardan::catalogue {

// What a catalogue file looks like from its size and first page, for telling why it did not
// open: the engine answers "not a database" alike for a wrong password and for a damaged
// file. A database file is whole pages of at least 512 bytes; a plain one starts with the
// SQLite header; an encrypted one looks random from its first page on.
enum class FileLook { Plain, Encrypted, Damaged };
FileLook lookAtDatabaseFile(const std::filesystem::path& file);

class FileEngine final : public DatabaseEngine {
  public:
    // Opens the file with the password. A wrong password or a damaged file fails here with
    // a Russian message that tells which of the two it likely is, and no engine is made.
    static Status open(const std::filesystem::path& file, const std::string& password,
                       OpenMode mode, std::unique_ptr<FileEngine>& engine);
    ~FileEngine() override;
    FileEngine(const FileEngine&) = delete;
    FileEngine& operator=(const FileEngine&) = delete;

    bool isServer() const override { return false; }
    bool isReadOnly() const override { return readOnly_; }
    std::string shownName() const override { return file_.generic_string(); }
    std::string lastError() const override;

    Status execute(const std::string& sql) override;
    Status missingTables(std::vector<std::string_view>& missing) override;
    Status createTables() override;
    Status readRows(std::string_view what, const TableDef& table, const std::string& statement,
                    const std::vector<Value>& parameters, RowStore& rows) override;
    Status insertRow(const TableDef& table, Row& row, bool keepKey) override;
    Status updateRow(const TableDef& table, const Row& asRead, const Row& row,
                     const std::vector<bool>& changed) override;
    Status deleteRow(const TableDef& table, const Row& asRead) override;
    // The file goes on after the highest key by itself.
    Status keysFollowCopy(const TableDef&) override { return Status::done(); }
    Status begin() override;

    std::string integrityCheck() override;
    Status takeAlone() override;
    Status exportCopy(const std::filesystem::path& target, const std::string& password) override;
    sqlite3* handle() const override { return db_; }

  private:
    FileEngine(sqlite3* db, std::filesystem::path file, bool readOnly = false);
    // Refuses a change of a catalogue that may only be read; done otherwise.
    Status writable() const;
    // The message of a failed step: a disk without room in the shared words naming the
    // file, anything else as `otherwise` says.
    std::string failure(std::string otherwise) const;

    sqlite3* db_;
    std::filesystem::path file_;
    bool readOnly_;
};

// What a catalogue file opened for reading only says: on connecting, and to every change.
std::string readOnlyMessage(const std::filesystem::path& file);

} // namespace cardan::catalogue
