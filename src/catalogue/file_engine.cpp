// The file engine: opening the catalogue file through SQLCipher with the installation's
// password, choosing the journal and sync settings that make each post durable, creating a
// new catalogue, and the rows read and written through prepared statements.
#include "catalogue/file_engine.h"

#include "catalogue/engine_common.h"
#include "catalogue/engine_error.h"
#include "catalogue/files.h"
#include "catalogue/schema.h"
#include "catalogue/sqlite_statement.h"
#include "catalogue/text.h"
#include "layout/disk_space.h"
#include "layout/program_directory.h"

#include <QCollator>
#include <QLocale>
#include <QString>
#include <bitset>
#include <fstream>
#include <new>
#include <sqlcipher/sqlite3.h>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace cardan::catalogue {

namespace {

// How long a step waits for another program that holds the file for a moment ("Share Deny
// None") before it gives up with "база занята другой программой".
constexpr int kBusyTimeoutMs = 5000;

std::string openFailure(const std::filesystem::path& file, const std::string& reason) {
    return "Не удалось открыть базу " + file.generic_string() + ": " + reason + ".";
}

// Why a file the engine calls "not a database" did not open, from what the file looks like
// and whether a password was given.
std::string notADatabaseReason(const std::filesystem::path& file, bool withPassword) {
    const std::string settings(program_directory::kDatabaseSettingsFile);
    switch (lookAtDatabaseFile(file)) {
    case FileLook::Plain:
        return withPassword ? "база не зашифрована, а в " + settings + " задан пароль"
                            : "файл базы повреждён";
    case FileLook::Encrypted:
        // A first page damaged beyond its header cannot be told from a wrong key.
        return withPassword ? "неверный пароль в " + settings + " (или повреждено начало файла)"
                            : "база зашифрована, а пароль в " + settings + " не задан";
    case FileLook::Damaged:
        break;
    }
    return "файл базы повреждён";
}

// The reason of a failed step; a pragma may also refuse without an error code.
std::string stepReason(sqlite3* db, const char* refusal) {
    return sqlite3_errcode(db) != SQLITE_OK ? engineReason(db) : std::string(refusal);
}

// kAlphabeticalOrder: the Russian collation of the locale library, case ignored. Names that
// differ only in case keep the order of their bytes, so that the order is always the same.
int compareAlphabetically(void* collator, int lengthA, const void* a, int lengthB, const void* b) {
    const QString first = QString::fromUtf8(static_cast<const char*>(a), lengthA);
    const QString second = QString::fromUtf8(static_cast<const char*>(b), lengthB);
    const int order = static_cast<const QCollator*>(collator)->compare(first, second);
    if (order != 0)
        return order;
    return first.compare(second, Qt::CaseSensitive);
}

void forgetCollator(void* collator) {
    delete static_cast<QCollator*>(collator);
}

void forgetFoldedPrefix(void* folded) {
    delete static_cast<std::string*>(folded);
}

// cardan_begins(value, prefix): whether the value's text begins with the prefix, letter case
// ignored for Cyrillic and Latin alike, as locate compares. The prefix is a plain text, so
// "%" and "_" typed by the user are ordinary characters, unlike in a LIKE pattern. A missing
// value begins with nothing. The folded prefix is kept between the rows of one statement.
void beginsWith(sqlite3_context* context, int, sqlite3_value** arguments) {
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL ||
        sqlite3_value_type(arguments[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* valueBytes = sqlite3_value_text(arguments[0]);
    const std::string_view value(reinterpret_cast<const char*>(valueBytes),
                                 static_cast<std::size_t>(sqlite3_value_bytes(arguments[0])));
    std::string local;
    const auto* folded = static_cast<const std::string*>(sqlite3_get_auxdata(context, 1));
    if (folded == nullptr) {
        const auto* prefixBytes = sqlite3_value_text(arguments[1]);
        local =
            foldCase(std::string_view(reinterpret_cast<const char*>(prefixBytes),
                                      static_cast<std::size_t>(sqlite3_value_bytes(arguments[1]))));
        folded = &local;
        // The engine may drop the copy at once; the local one serves this row regardless.
        sqlite3_set_auxdata(context, 1, new std::string(local), forgetFoldedPrefix);
    }
    sqlite3_result_int(context, foldedBeginsWith(value, *folded) ? 1 : 0);
}

// The path as a "file:" name, every byte other than letters, digits and "-._~/" escaped.
std::string fileUri(const std::filesystem::path& file) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : std::filesystem::absolute(file).string()) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') ||
                           std::string_view("-._~/").find(c) != std::string_view::npos;
        if (plain)
            uri += c;
        else
            uri += {'%', kHex[byte >> 4], kHex[byte & 0xF]};
    }
    return uri;
}

// The Russian order and the prefix function on a new connection; the engine's code.
int registerFunctions(sqlite3* db) {
    auto* collator = new QCollator(QLocale(QLocale::Russian, QLocale::Russia));
    collator->setCaseSensitivity(Qt::CaseInsensitive);
    const int registered =
        sqlite3_create_collation_v2(db, std::string(kAlphabeticalOrder).c_str(), SQLITE_UTF8,
                                    collator, compareAlphabetically, forgetCollator);
    if (registered != SQLITE_OK) {
        delete collator; // the engine takes it over only when the registration succeeds
        return registered;
    }
    return sqlite3_create_function_v2(db, "cardan_begins", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                      nullptr, beginsWith, nullptr, nullptr, nullptr);
}

constexpr const char* kNoCipher = "Шифрование базы недоступно: программа собрана без SQLCipher.";

// Gives the connection the password; false when the library cannot encrypt.
bool applyKey(sqlite3* db, const std::string& password) {
    if (password.empty())
        return true;
    // A plain SQLite library loaded in place of SQLCipher would ignore the key and write
    // the catalogue unencrypted; refuse rather than do that.
    if (queryText(db, "PRAGMA cipher_version").empty())
        return false;
    sqlite3_key(db, password.data(), static_cast<int>(password.size()));
    return true;
}

// Whether the file and its folder may be written: the log and the shared memory are made
// beside the file.
bool mayWriteBeside(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    return ::access(folder.c_str(), W_OK) == 0 && ::access(file.c_str(), W_OK) == 0;
}

std::vector<std::string_view> fileMissingTables(sqlite3* db) {
    std::vector<std::string_view> missing;
    for (const TableDef& table : catalogueTables()) {
        Statement find(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
        find.bindText(1, table.name);
        if (find.step() != SQLITE_ROW)
            missing.push_back(table.name);
    }
    return missing;
}

Value readColumn(sqlite3_stmt* stmt, int column, ColumnKind kind) {
    const int type = sqlite3_column_type(stmt, column);
    if (type == SQLITE_NULL)
        return {};
    switch (kind) {
    case ColumnKind::Key:
    case ColumnKind::Integer:
    case ColumnKind::YesNo:
        return static_cast<std::int64_t>(sqlite3_column_int64(stmt, column));
    case ColumnKind::Double:
        return sqlite3_column_double(stmt, column);
    case ColumnKind::Text: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
    }
    case ColumnKind::Blob: {
        const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, column));
        const auto n = static_cast<std::size_t>(sqlite3_column_bytes(stmt, column));
        return p != nullptr ? Bytes(p, p + n) : Bytes();
    }
    }
    return {};
}

void bindValue(Statement& statement, int index, const Value& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value))
        statement.bindInteger(index, *i);
    else if (const auto* d = std::get_if<double>(&value))
        statement.bindDouble(index, *d);
    else if (const auto* s = std::get_if<std::string>(&value))
        statement.bindText(index, *s);
    else if (const auto* b = std::get_if<Bytes>(&value))
        statement.bindBlob(index, *b);
    else
        statement.bindNull(index);
}

// Reads the statement's rows into `rows`, each field from its matched result column.
Status stepRows(sqlite3* db, Statement& select, const TableDef& table,
                const std::vector<int>& sourceColumn, RowStore& rows) {
    const auto& fs = table.fields;
    try {
        int rc = SQLITE_ROW;
        while ((rc = select.step()) == SQLITE_ROW) {
            Row row(fs.size());
            for (std::size_t f = 0; f < fs.size(); ++f)
                row[f] = readColumn(select.get(), sourceColumn[f], fs[f].kind);
            rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE)
            return Status::failed("Не удалось прочитать " + std::string(table.name) + ": " +
                                  engineReason(db) + ".");
    } catch (const std::bad_alloc&) {
        rows.clear();
        return Status::failed("Не хватило памяти, чтобы прочитать " + std::string(table.name) +
                              ".");
    }
    return Status::done();
}

// The row with the key of `asRead` as it is in the file now; `current` stays empty when the
// row is gone.
Status readAgain(sqlite3* db, const TableDef& table, const Row& asRead, RowStore& current) {
    Statement select(db, "SELECT * FROM " + quotedName(table.name) + " WHERE " +
                             quotedName(kKeyField) + " = ?1");
    if (!select.valid())
        return Status::failed(engineReason(db));
    bindValue(select, 1, asRead[keyColumnOf(table)]);
    std::vector<std::string> columns;
    for (int c = 0; c < sqlite3_column_count(select.get()); ++c)
        columns.emplace_back(sqlite3_column_name(select.get(), c));
    std::vector<int> sourceColumn;
    Status status = matchColumns(table, columns, sourceColumn);
    if (status.ok())
        status = stepRows(db, select, table, sourceColumn, current);
    return status;
}

} // namespace

FileLook lookAtDatabaseFile(const std::filesystem::path& file) {
    constexpr std::uintmax_t kSmallestPage = 512;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size < kSmallestPage || size % kSmallestPage != 0)
        return FileLook::Damaged;
    std::ifstream in(file, std::ios::binary);
    std::string page(kSmallestPage, '\0');
    if (!in.read(page.data(), static_cast<std::streamsize>(page.size())))
        return FileLook::Damaged;
    if (page.compare(0, 16, std::string_view("SQLite format 3\0", 16)) == 0)
        return FileLook::Plain;
    // After the salt an encrypted page is as good as random: nearly every byte value shows
    // (some 220 of 256 in 496 bytes); text or a run of one byte written over the page does not.
    std::bitset<256> seen;
    for (std::size_t i = 16; i < page.size(); ++i)
        seen.set(static_cast<unsigned char>(page[i]));
    return seen.count() >= 160 ? FileLook::Encrypted : FileLook::Damaged;
}

FileEngine::FileEngine(sqlite3* db, std::filesystem::path file, bool readOnly)
    : db_(db), file_(std::move(file)), readOnly_(readOnly) {}

Status FileEngine::writable() const {
    if (!readOnly_)
        return Status::done();
    return Status::failed(readOnlyMessage(file_));
}

std::string readOnlyMessage(const std::filesystem::path& file) {
    return "База " + file.generic_string() +
           " открыта только для чтения: в её папку нельзя писать. Изменения не сохраняются.";
}

FileEngine::~FileEngine() {
    // close_v2 defers the close until statements still held by a dataset are finished.
    sqlite3_close_v2(db_);
}

std::string FileEngine::failure(std::string otherwise) const {
    return outOfSpace(db_) ? outOfSpaceMessage(file_.u8string()) : otherwise;
}

std::string FileEngine::lastError() const {
    return engineReason(db_);
}

Status FileEngine::open(const std::filesystem::path& file, const std::string& password,
                        OpenMode mode, std::unique_ptr<FileEngine>& engine) {
    std::error_code error;
    const bool exists = std::filesystem::exists(file, error);
    if (mode != OpenMode::CreateNew && !exists)
        return Status::failed("Файл базы не найден: " + file.generic_string() + ".");
    if (mode == OpenMode::CreateNew) {
        if (exists)
            return Status::failed("Файл базы уже существует: " + file.generic_string() +
                                  ". Существующую базу не перезаписываю.");
        std::filesystem::create_directories(file.parent_path(), error);
        if (error)
            return Status::failed("Не удалось создать папку " +
                                  file.parent_path().generic_string() + ".");
    }

    sqlite3* db = nullptr;
    // The create flag also lets ATTACH make the new file of a password change; whether the
    // catalogue itself may be created was decided above. An inspection reads the file alone,
    // as if on read-only media: no lock, and no log or shared memory made beside it.
    const bool inspect = mode == OpenMode::Inspect;
    // The log and shared memory live beside the file: where they cannot be made, the
    // catalogue is only read, and changes are refused before they reach the engine.
    const bool readOnly = mode == OpenMode::OpenExisting && !mayWriteBeside(file);
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    std::string name = file.string();
    if (inspect) {
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = fileUri(file) + "?immutable=1";
    } else if (readOnly) {
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = fileUri(file) + "?mode=ro";
    }
    const int opened = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (opened != SQLITE_OK) {
        const std::string reason = db != nullptr ? engineReason(db) : engineReason(opened);
        sqlite3_close_v2(db);
        return Status::failed(openFailure(file, reason));
    }
    auto fail = [&](std::string message) {
        sqlite3_close_v2(db);
        // A new catalogue that could not be made whole is not left half-made.
        if (mode == OpenMode::CreateNew)
            removeWithJournal(file);
        return Status::failed(std::move(message));
    };
    // Wait for another program from the very first read on, so that a file held for a
    // moment is not taken for a wrong password.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (const int registered = registerFunctions(db); registered != SQLITE_OK)
        return fail(openFailure(file, engineReason(registered)));
    if (!applyKey(db, password))
        return fail(kNoCipher);
    // The first read of the schema is where a wrong key or a damaged header shows.
    // Reading needs the shared memory beside the file, which a full disk may refuse.
    int read = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (read != SQLITE_OK && readOnly && (read & 0xFF) != SQLITE_NOTADB) {
        // A file in the log's mode read where its log and shared memory cannot be made: as
        // on read-only media, the file alone, without locks; what nobody may write beside it
        // nobody changes meanwhile.
        sqlite3_close_v2(db);
        db = nullptr;
        sqlite3_open_v2((fileUri(file) + "?immutable=1").c_str(), &db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        if (const int registered = registerFunctions(db); registered != SQLITE_OK)
            return fail(openFailure(file, engineReason(registered)));
        if (!applyKey(db, password))
            return fail(kNoCipher);
        read = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (read != SQLITE_OK)
        return fail(outOfSpace(db)
                        ? outOfSpaceMessage(file.u8string())
                        : openFailure(file, (sqlite3_extended_errcode(db) & 0xFF) == SQLITE_NOTADB
                                                ? notADatabaseReason(file, !password.empty())
                                                : engineReason(db)));
    // Nothing is written before the file is known to be a catalogue: an empty file or
    // another program's database stays exactly as it was.
    if (mode != OpenMode::CreateNew) {
        const std::string missing = missingTablesText(fileMissingTables(db));
        if (!missing.empty())
            return fail("Файл " + file.generic_string() + " не является каталогом: " + missing +
                        ".");
    }

    if (inspect || readOnly) {
        engine.reset(new FileEngine(db, file, readOnly));
        return Status::done();
    }
    // Write-ahead log with a full sync at every commit: a post is on disk before it is
    // acknowledged, and a crash in the middle of one leaves the file as it was before it.
    if (queryText(db, "PRAGMA journal_mode=WAL") != "wal")
        return fail(outOfSpace(db)
                        ? outOfSpaceMessage(file.u8string())
                        : openFailure(file, stepReason(db, "журнал записи не включается")));
    if (sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(openFailure(file, engineReason(db)));

    engine.reset(new FileEngine(db, file));
    return Status::done();
}

Status FileEngine::execute(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return Status::failed(failure("Ошибка базы: " + engineReason(db_) + "."));
    return Status::done();
}

Status FileEngine::missingTables(std::vector<std::string_view>& missing) {
    missing = fileMissingTables(db_);
    return Status::done();
}

Status FileEngine::createTables() {
    if (Status refused = writable(); !refused.ok())
        return refused;
    std::string sql = "BEGIN;";
    for (const TableDef& table : catalogueTables())
        sql += createTableStatement(table) + ";";
    sql += "COMMIT;";
    Status status = execute(sql);
    if (!status.ok())
        (void)execute("ROLLBACK");
    return status;
}

std::string FileEngine::integrityCheck() {
    Statement check(db_, "PRAGMA integrity_check");
    std::string findings;
    while (check.step() == SQLITE_ROW) {
        if (!findings.empty())
            findings += '\n';
        findings += check.text(0);
    }
    return findings.empty() ? failure(lastError()) : findings;
}

Status FileEngine::takeAlone() {
    if (Status refused = writable(); !refused.ok())
        return refused;
    const Status inUse = Status::failed("База открыта другой программой; закройте её и повторите.");
    // The mode is set before the switch, so the lock the switch takes is kept after it.
    if (queryText(db_, "PRAGMA locking_mode=EXCLUSIVE") != "exclusive")
        return Status::failed(failure("Не удалось занять базу: " + lastError() + "."));
    // Leaving the log writes it into the file: a disk without room for that is told as such,
    // not as another program.
    if (queryText(db_, "PRAGMA journal_mode=DELETE") != "delete")
        return Status::failed(failure(inUse.message()));
    // Someone who opened the file in between would have turned the log back on.
    for (const char* step : {"BEGIN EXCLUSIVE", "COMMIT"})
        if (sqlite3_exec(db_, step, nullptr, nullptr, nullptr) != SQLITE_OK)
            return Status::failed(failure(inUse.message()));
    if (queryText(db_, "PRAGMA journal_mode") != "delete")
        return inUse;
    return Status::done();
}

Status FileEngine::exportCopy(const std::filesystem::path& target, const std::string& password) {
    std::error_code error;
    if (std::filesystem::exists(target, error))
        return Status::failed("Файл уже существует: " + target.generic_string() + ".");

    // The path and the key go in as values, never as text of the statement.
    Statement attach(db_, "ATTACH DATABASE ?1 AS export_copy KEY ?2");
    attach.bindText(1, target.string());
    attach.bindText(2, password);
    // The copy is the file written: a disk without room names it.
    const auto copyFailure = [&] {
        return Status::failed(outOfSpace(db_)
                                  ? outOfSpaceMessage(target.u8string())
                                  : "Не удалось создать копию базы: " + lastError() + ".");
    };
    if (!attach.valid() || attach.step() != SQLITE_DONE)
        return copyFailure();
    attach.finish();

    const bool exported = sqlite3_exec(db_, "SELECT sqlcipher_export('export_copy')", nullptr,
                                       nullptr, nullptr) == SQLITE_OK;
    const Status failed = exported ? Status::done() : copyFailure();
    Status detached = execute("DETACH DATABASE export_copy");
    if (!failed.ok())
        return failed;
    return detached;
}

// --- Rows ------------------------------------------------------------------------------

Status FileEngine::readRows(std::string_view what, const TableDef& table,
                            const std::string& statement, const std::vector<Value>& parameters,
                            RowStore& rows) {
    const std::string name(what);
    Statement select(db_, statement);
    if (!select.valid())
        return Status::failed("Не удалось открыть " + name + ": " +
                              (select.prepareResult() == SQLITE_MISUSE
                                   ? std::string("в запросе больше одной команды")
                                   : engineReason(db_)) +
                              ".");
    if (sqlite3_stmt_readonly(select.get()) == 0)
        return Status::failed("Запрос " + name + " изменяет базу: отказано.");
    if (sqlite3_bind_parameter_count(select.get()) != static_cast<int>(parameters.size()))
        return Status::failed("Запрос " + name + ": число значений не совпадает с запросом.");
    for (std::size_t i = 0; i < parameters.size(); ++i)
        bindValue(select, static_cast<int>(i) + 1, parameters[i]);

    std::vector<std::string> columns;
    for (int c = 0; c < sqlite3_column_count(select.get()); ++c)
        columns.emplace_back(sqlite3_column_name(select.get(), c));
    std::vector<int> sourceColumn;
    Status status = matchColumns(table, columns, sourceColumn);
    if (!status.ok())
        return status;
    return stepRows(db_, select, table, sourceColumn, rows);
}

Status FileEngine::insertRow(const TableDef& table, Row& row, bool keepKey) {
    if (Status refused = writable(); !refused.ok())
        return refused;
    const int keyColumn = keyColumnOf(table);
    std::string columns, placeholders;
    std::vector<int> bound;
    for (std::size_t f = 0; f < row.size(); ++f) {
        if ((static_cast<int>(f) == keyColumn && !keepKey) ||
            std::holds_alternative<std::monostate>(row[f]))
            continue;
        columns += (columns.empty() ? "" : ", ") + quotedName(table.fields[f].name);
        placeholders += (placeholders.empty() ? "?" : ", ?");
        bound.push_back(static_cast<int>(f));
    }
    const std::string name = quotedName(table.name);
    const std::string sql =
        bound.empty() ? "INSERT INTO " + name + " DEFAULT VALUES"
                      : "INSERT INTO " + name + " (" + columns + ") VALUES (" + placeholders + ")";
    Statement statement(db_, sql);
    for (std::size_t i = 0; i < bound.size(); ++i)
        bindValue(statement, static_cast<int>(i) + 1, row[bound[i]]);
    if (statement.step() != SQLITE_DONE)
        return Status::failed(failure(notSaved(table, engineReason(db_))));
    row[keyColumn] = static_cast<std::int64_t>(sqlite3_last_insert_rowid(db_));
    return Status::done();
}

// The row is read again inside the writing transaction and compared with the row as it was
// read, as the datasets convert it, so that another program's change is never overwritten.
Status FileEngine::updateRow(const TableDef& table, const Row& asRead, const Row& row,
                             const std::vector<bool>& changed) {
    if (Status refused = writable(); !refused.ok())
        return refused;
    const int keyColumn = keyColumnOf(table);
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Status::failed(failure(notSaved(table, engineReason(db_))));
    auto fail = [&](const std::string& message) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return Status::failed(message);
    };
    RowStore current;
    if (!readAgain(db_, table, asRead, current).ok())
        return fail(failure(notSaved(table, engineReason(db_))));
    if (current.empty() || current.row(0) != asRead)
        return fail(changedByOtherMessage(table, asRead, current.empty()));

    std::string assignments;
    std::vector<int> bound;
    for (std::size_t f = 0; f < row.size(); ++f) {
        if (!changed[f])
            continue;
        assignments +=
            (assignments.empty() ? "" : ", ") + quotedName(table.fields[f].name) + " = ?";
        bound.push_back(static_cast<int>(f));
    }
    {
        Statement statement(db_, "UPDATE " + quotedName(table.name) + " SET " + assignments +
                                     " WHERE " + quotedName(kKeyField) + " = ?");
        for (std::size_t i = 0; i < bound.size(); ++i)
            bindValue(statement, static_cast<int>(i) + 1, row[bound[i]]);
        bindValue(statement, static_cast<int>(bound.size()) + 1, asRead[keyColumn]);
        if (statement.step() != SQLITE_DONE)
            return fail(failure(notSaved(table, engineReason(db_))));
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(failure(notSaved(table, engineReason(db_))));
    return Status::done();
}

// As a change, a delete is checked against the row as it was read inside its writing
// transaction: deleting a row someone else changed would lose his change unseen.
Status FileEngine::deleteRow(const TableDef& table, const Row& asRead) {
    if (Status refused = writable(); !refused.ok())
        return refused;
    const std::string notDeleted = "Запись из " + std::string(table.name) + " не удалена: ";
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Status::failed(failure(notDeleted + engineReason(db_) + "."));
    auto fail = [&](const std::string& message) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return Status::failed(message);
    };
    RowStore current;
    if (!readAgain(db_, table, asRead, current).ok())
        return fail(failure(notDeleted + engineReason(db_) + "."));
    if (current.empty() || current.row(0) != asRead)
        return fail(changedByOtherMessage(table, asRead, current.empty()));
    {
        Statement statement(db_, "DELETE FROM " + quotedName(table.name) + " WHERE " +
                                     quotedName(kKeyField) + " = ?");
        bindValue(statement, 1, asRead[keyColumnOf(table)]);
        if (statement.step() != SQLITE_DONE)
            return fail(failure(notDeleted + engineReason(db_) + "."));
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(failure(notDeleted + engineReason(db_) + "."));
    return Status::done();
}

Status FileEngine::begin() {
    if (Status refused = writable(); !refused.ok())
        return refused;
    return execute("BEGIN IMMEDIATE");
}

} // namespace cardan::catalogue
