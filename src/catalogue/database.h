// The one connection to the catalogue file, through SQLCipher. A non-empty password opens
// (or creates) an encrypted file; an empty one a plain SQLite file. Every post is its own
// transaction, written through the write-ahead log with a full sync before it is
// acknowledged, so an acknowledged post survives a crash of the program or the machine.
#pragma once

#include "catalogue/status.h"

#include <filesystem>
#include <string>

struct sqlite3;

namespace cardan::catalogue {

class Database {
  public:
    enum class Mode {
        OpenExisting, // the installed catalogue: a missing file is an error
        CreateNew,    // a new catalogue: an existing file is an error
        // An existing catalogue read as it lies on disk, for checking a file before anything
        // is done with it: nothing in or beside the file changes, and nothing can be written.
        Inspect,
    };

    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the file with the password. A wrong password or a damaged file fails here with a
    // Russian message, the connection stays closed. Opening an open connection is a no-op.
    Status open(const std::filesystem::path& file, const std::string& password,
                Mode mode = Mode::OpenExisting);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const std::filesystem::path& file() const { return file_; }

    // Creates the eight catalogue tables in an empty, open file, in one transaction.
    Status createTables();

    // Runs statements that take no values (the schema, pragmas); for the installation tools.
    Status execute(const std::string& sql);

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

    // The engine's handle for the datasets of this library.
    sqlite3* handle() const { return db_; }

    // The reason of the connection's last failure in Russian, for messages about it.
    std::string lastError() const;

  private:
    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
};

} // namespace cardan::catalogue
