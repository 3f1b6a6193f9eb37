// Connecting the catalogue and the installation steps that make or re-key its file.
#include "catalogue/catalogue.h"

#include "catalogue/files.h"
#include "catalogue/paths.h"
#include "catalogue/settings.h"

#include <cstdio>
#include <system_error>

namespace cardan::catalogue {

namespace {

std::filesystem::path withSuffix(std::filesystem::path file, const char* suffix) {
    file += suffix;
    return file;
}

} // namespace

Catalogue::Catalogue(std::filesystem::path programDir) : programDir_(std::move(programDir)) {
    for (const DatasetDef& def : catalogueDatasets())
        datasets_[static_cast<int>(def.id)] = std::make_unique<Dataset>(def);
}

std::filesystem::path Catalogue::databaseFile() const {
    return databasePath(programDir_);
}

Status Catalogue::connect() {
    if (!database_.isOpen()) {
        InstallationSettings settings;
        Status status = readSettings(programDir_, settings);
        if (!status.ok())
            return status;
        status = database_.open(databaseFile(), settings.databasePassword);
        if (!status.ok())
            return status;
    }
    for (const DatasetDef& def : catalogueDatasets()) {
        Status status = dataset(def.id).open(database_);
        if (!status.ok())
            return status;
    }
    return Status::done();
}

bool Catalogue::isConnected() const {
    if (!database_.isOpen())
        return false;
    for (const auto& dataset : datasets_)
        if (!dataset->isOpen())
            return false;
    return true;
}

Status createCatalogue(const std::filesystem::path& programDir) {
    InstallationSettings settings;
    Status status = readSettings(programDir, settings);
    if (!status.ok())
        return status;
    const std::filesystem::path file = databasePath(programDir);
    Database database;
    status = database.open(file, settings.databasePassword, Database::Mode::CreateNew);
    if (!status.ok())
        return status;
    status = database.createTables();
    database.close();
    if (!status.ok())
        removeWithJournal(file);
    return status;
}

Status changePassword(const std::filesystem::path& programDir, const std::string& newPassword) {
    InstallationSettings settings;
    Status status = readSettings(programDir, settings);
    if (!status.ok())
        return status;
    const std::filesystem::path file = databasePath(programDir);
    const std::filesystem::path copy = withSuffix(file, ".new");
    // A copy left by an interrupted change may be the only file that opens with the
    // recorded password: never throw it away unasked.
    std::error_code present;
    if (std::filesystem::exists(copy, present))
        return Status::failed("Осталась копия базы от прерванной смены пароля: " +
                              copy.generic_string() + ". Разберитесь с ней и повторите.");

    // The old file is held alone from here until the new one has taken its place: a program
    // that has it open would go on writing into a file nobody opens any more.
    Database source;
    status = source.open(file, settings.databasePassword);
    if (status.ok())
        status = source.takeAlone();
    if (!status.ok())
        return status;
    status = source.exportCopy(copy, newPassword);
    if (!status.ok()) {
        removeWithJournal(copy);
        return status;
    }
    // The copy must open with the new password and be whole before it replaces anything.
    {
        Database check;
        status = check.open(copy, newPassword);
        const std::string verdict = status.ok() ? check.integrityCheck() : std::string();
        check.close();
        if (!status.ok() || verdict != "ok") {
            removeWithJournal(copy);
            return Status::failed("Копия базы с новым паролем не прошла проверку; база не "
                                  "изменена.");
        }
    }
    // The new file takes the old one's permissions and is on disk before it replaces it.
    std::error_code error;
    const std::filesystem::perms mode = std::filesystem::status(file, error).permissions();
    if (!error)
        std::filesystem::permissions(copy, mode, error);
    if (error || !syncToDisk(copy)) {
        removeWithJournal(copy);
        return Status::failed("Не удалось подготовить копию базы с новым паролем; база не "
                              "изменена.");
    }
    status = writeDatabasePassword(programDir, newPassword);
    if (!status.ok()) {
        removeWithJournal(copy);
        return status;
    }
    // The old file has neither log nor shared memory now: leaving the log removed them.
    std::filesystem::rename(copy, file, error);
    if (error) {
        // Put the old password back, so that setting and file still agree.
        (void)writeDatabasePassword(programDir, settings.databasePassword);
        removeWithJournal(copy);
        return Status::failed("Не удалось заменить файл базы новым; база и пароль не изменены.");
    }
    // The rename lasts through a power cut only once the folder is on disk too. The change
    // is made by now whatever the disk says, so the answer changes nothing.
    (void)syncToDisk(file.parent_path());
    return Status::done();
}

} // namespace cardan::catalogue
