// Another program holding the catalogue file locked until it lets go: either the whole file
// (nobody can even read it), or the writing of it, as a writer in the middle of a long
// transaction does.
#pragma once

#include <filesystem>
#include <sqlcipher/sqlite3.h>

namespace cardan::fixtures {

class FileLock {
  public:
    enum class Hold { WholeFile, Writing };

    // `file` is a plain (unencrypted) catalogue. The whole file can only be held while no
    // other connection has it open.
    explicit FileLock(const std::filesystem::path& file, Hold hold = Hold::WholeFile) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        const char* take = hold == Hold::WholeFile
                               ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE"
                               : "BEGIN IMMEDIATE";
        held_ = sqlite3_exec(db_, take, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~FileLock() { release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return held_; }
    void release() {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        held_ = false;
    }

  private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

} // namespace cardan::fixtures
