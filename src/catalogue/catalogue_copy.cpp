// The copy of a whole catalogue: opening both sides, making the target's tables, writing
// every row with its key in one transaction and checking the target against the source
// before the transaction is committed.
#include "catalogue/catalogue_copy.h"

#include "catalogue/database.h"
#include "catalogue/files.h"
#include "catalogue/schema.h"
#include "layout/program_directory.h"

#include <QCryptographicHash>
#include <cstring>
#include <new>
#include <system_error>

namespace cardan::catalogue {

namespace {

// Every value with its kind and length, so that no two different rows hash alike.
void addValue(QCryptographicHash& hash, const Value& value) {
    auto addBytes = [&hash](char kind, const char* data, std::size_t size) {
        const quint64 length = size;
        hash.addData(&kind, 1);
        hash.addData(reinterpret_cast<const char*>(&length), sizeof length);
        hash.addData(data, static_cast<int>(size));
    };
    if (const auto* i = std::get_if<std::int64_t>(&value))
        addBytes('i', reinterpret_cast<const char*>(i), sizeof *i);
    else if (const auto* d = std::get_if<double>(&value))
        addBytes('d', reinterpret_cast<const char*>(d), sizeof *d);
    else if (const auto* s = std::get_if<std::string>(&value))
        addBytes('t', s->data(), s->size());
    else if (const auto* b = std::get_if<Bytes>(&value))
        addBytes('b', reinterpret_cast<const char*>(b->data()), b->size());
    else
        addBytes('n', "", 0);
}

// The target's password for a file: from the database.ini beside it; none when there is
// no such file.
Status filePassword(const std::filesystem::path& file, std::string& password) {
    InstallationSettings settings;
    Status status = readSettingsFile(
        file.parent_path() / program_directory::kDatabaseSettingsFileName, settings);
    password = settings.databasePassword;
    return status;
}

Status openSource(const CatalogueLocation& source, Database& database) {
    if (source.engine == Engine::Server)
        return database.open(source.server);
    std::string password;
    Status status = filePassword(source.file, password);
    return status.ok() ? database.open(source.file, password) : status;
}

std::filesystem::path settingsBeside(const std::filesystem::path& file) {
    return file.parent_path() / "database.ini";
}

// The password a file target is written with. `toRecord` is set when it is a new one, to
// be recorded beside the file once the copy is made; `plain` when an existing file without
// a password is to be written as it is (allowed only after its rows are checked).
Status targetFilePassword(const CatalogueLocation& target, const CopyOptions& options, bool exists,
                          std::string& password, bool& toRecord, bool& plain) {
    toRecord = plain = false;
    Status status = filePassword(target.file, password);
    if (!status.ok() || !password.empty())
        return status;
    if (exists) {
        plain = true;
        return Status::done();
    }
    if (options.allowUnencrypted)
        return Status::done();
    InstallationSettings settings;
    if (options.newPassword && readSettingsFile(settingsBeside(target.file), settings).ok() &&
        settings.engine == Engine::File) {
        status = options.newPassword(password);
        if (status.ok() && password.empty())
            status = Status::failed("Пустой пароль: копия была бы без шифрования. Ничего не "
                                    "записано.");
        toRecord = status.ok();
        return status;
    }
    return Status::failed("Копия в " + target.shownName() +
                          " была бы без шифрования: пароля для неё нет в " +
                          settingsBeside(target.file).generic_string() + ". Ничего не записано.");
}

// Opens the target, making its tables where there are none; `made` tells that the file was
// made here, to be removed when the copy fails; `toRecord` that its password is new.
Status openTarget(const CatalogueLocation& target, const CopyOptions& options, Database& database,
                  bool& made, std::string& password, bool& toRecord) {
    made = toRecord = false;
    bool plain = false;
    Status status = Status::done();
    if (target.engine == Engine::Server) {
        status = database.open(target.server, Database::Mode::CreateNew);
    } else {
        std::error_code error;
        const bool exists = std::filesystem::exists(target.file, error);
        status = targetFilePassword(target, options, exists, password, toRecord, plain);
        if (status.ok())
            status =
                database.open(target.file, password,
                              exists ? Database::Mode::OpenExisting : Database::Mode::CreateNew);
        made = status.ok() && !exists;
    }
    if (!status.ok())
        return status;
    // An existing catalogue file without a password is written into only on request; its
    // rows are checked first, so that a full one is told as such.
    const auto plainRefused = [&] {
        return plain && !options.allowUnencrypted
                   ? Status::failed("Файл " + target.file.generic_string() +
                                    " не зашифрован, и пароля для него нет в " +
                                    settingsBeside(target.file).generic_string() +
                                    ": копию без шифрования не пишу. Задайте ему пароль "
                                    "(cardan-catalogue password) или удалите его.")
                   : Status::done();
    };
    std::vector<std::string_view> missing;
    status = database.missingTables(missing);
    if (!status.ok())
        return status;
    if (missing.size() == catalogueTables().size()) {
        status = plainRefused();
        return status.ok() ? database.createTables() : status;
    }
    if (!missing.empty())
        return Status::failed("Цель копирования (" + target.shownName() +
                              ") содержит только часть таблиц каталога; копировать туда не буду.");
    for (const TableDef& table : catalogueTables()) {
        std::vector<Row> rows;
        status = database.readRows(
            table.name, table, "SELECT * FROM " + quotedName(table.name) + " LIMIT 1", {}, rows);
        if (!status.ok())
            return status;
        if (!rows.empty())
            return Status::failed("В цели копирования (" + target.shownName() +
                                  ") уже есть записи (таблица " + std::string(table.name) +
                                  "). Копирую только в пустой каталог; ничего не изменено.");
    }
    return plainRefused();
}

Status copyRows(Database& from, Database& into, std::vector<CopiedTable>& copied) {
    for (const TableDef& table : catalogueTables()) {
        CopiedTable sent;
        {
            std::vector<Row> rows;
            Status status = from.readTable(table, rows);
            if (!status.ok())
                return status;
            sent = summarize(table.name, rows);
            for (Row& row : rows) {
                status = into.insertRow(table, row, true);
                if (!status.ok())
                    return status;
            }
            status = into.keysFollowCopy(table);
            if (!status.ok())
                return status;
        }
        std::vector<Row> written;
        Status status = into.readTable(table, written);
        if (!status.ok())
            return status;
        const CopiedTable check = summarize(table.name, written);
        if (check.rows != sent.rows || check.checksum != sent.checksum)
            return Status::failed("Копия таблицы " + std::string(table.name) +
                                  " не совпала с оригиналом (записей " + std::to_string(sent.rows) +
                                  " и " + std::to_string(check.rows) + "); копирование отменено.");
        copied.push_back(check);
    }
    return Status::done();
}

} // namespace

std::string CatalogueLocation::shownName() const {
    return engine == Engine::Server ? "база " + server.shownName() + " на сервере"
                                    : "файл " + file.generic_string();
}

CatalogueLocation parseLocation(const std::string& text) {
    CatalogueLocation location;
    if (text.rfind("postgresql://", 0) == 0 || text.rfind("postgres://", 0) == 0) {
        location.engine = Engine::Server;
        location.server.uri = text;
    } else {
        location.file = text;
    }
    return location;
}

CopiedTable summarize(std::string_view table, const std::vector<Row>& rows) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const Row& row : rows)
        for (const Value& value : row)
            addValue(hash, value);
    CopiedTable summary;
    summary.table = std::string(table);
    summary.rows = static_cast<std::int64_t>(rows.size());
    summary.checksum = hash.result().toHex().toStdString();
    return summary;
}

Status copyCatalogue(const CatalogueLocation& source, const CatalogueLocation& target,
                     std::vector<CopiedTable>& copied, const CopyOptions& options) {
    copied.clear();
    if (source.engine == target.engine && source.engine == Engine::File) {
        std::error_code error;
        if (std::filesystem::equivalent(source.file, target.file, error))
            return Status::failed("Источник и цель копирования — один и тот же файл.");
    }
    Database from;
    Status status = openSource(source, from);
    if (!status.ok())
        return status;
    Database into;
    bool made = false;
    auto failed = [&](Status why) {
        into.close();
        if (made)
            removeWithJournal(target.file);
        copied.clear();
        return why;
    };
    std::string password;
    bool toRecord = false;
    status = openTarget(target, options, into, made, password, toRecord);
    if (!status.ok())
        return failed(status);
    status = into.begin();
    if (!status.ok())
        return failed(status);
    try {
        status = copyRows(from, into, copied);
    } catch (const std::bad_alloc&) {
        status = Status::failed("Не хватило памяти для копирования.");
    }
    if (!status.ok()) {
        into.rollback();
        return failed(status);
    }
    status = into.commit();
    if (!status.ok()) {
        into.rollback();
        return failed(Status::failed("Копия не записана: " + status.message()));
    }
    // Without its password recorded the new file could never be opened: it goes with it.
    if (toRecord) {
        status = writeSettingsFilePassword(settingsBeside(target.file), password);
        if (!status.ok())
            return failed(Status::failed(status.message() + " Копия удалена."));
    }
    return Status::done();
}

} // namespace cardan::catalogue
