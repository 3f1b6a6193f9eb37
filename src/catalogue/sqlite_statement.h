// A prepared statement of the engine, finished when it goes out of scope. Internal to the
// catalogue library: values are always bound, never pasted into the statement's text.
#pragma once

#include <cstdint>
#include <sqlcipher/sqlite3.h>
#include <string>
#include <string_view>
#include <vector>

namespace cardan::catalogue {

class Statement {
  public:
    Statement(sqlite3* db, std::string_view sql) {
        const char* tail = nullptr;
        rc_ = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, &tail);
        // One statement only: text after the first one would never run, so it is refused.
        if (rc_ == SQLITE_OK && tail != nullptr &&
            std::string_view(tail).find_first_not_of(" \t\r\n;") != std::string_view::npos) {
            finish();
            rc_ = SQLITE_MISUSE;
        }
    }
    ~Statement() { finish(); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool valid() const { return stmt_ != nullptr; }
    int prepareResult() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }
    void finish() {
        if (stmt_ != nullptr)
            sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }

    int step() { return stmt_ != nullptr ? sqlite3_step(stmt_) : SQLITE_MISUSE; }

    void bindNull(int i) { sqlite3_bind_null(stmt_, i); }
    void bindText(int i, std::string_view text) {
        sqlite3_bind_text64(stmt_, i, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    void bindDouble(int i, double value) { sqlite3_bind_double(stmt_, i, value); }
    void bindInteger(int i, std::int64_t value) { sqlite3_bind_int64(stmt_, i, value); }
    // The buffer must live until the statement has run.
    void bindBlob(int i, const std::vector<std::uint8_t>& bytes) {
        sqlite3_bind_blob64(stmt_, i, bytes.empty() ? "" : static_cast<const void*>(bytes.data()),
                            bytes.size(), SQLITE_STATIC);
    }

    std::string text(int column) const {
        const auto* p = sqlite3_column_text(stmt_, column);
        return p != nullptr
                   ? std::string(reinterpret_cast<const char*>(p),
                                 static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                   : std::string();
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// The first column of the first row of a statement without values, "" when none.
inline std::string queryText(sqlite3* db, std::string_view sql) {
    Statement statement(db, sql);
    return statement.step() == SQLITE_ROW ? statement.text(0) : std::string();
}

} // namespace cardan::catalogue
