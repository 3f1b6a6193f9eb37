// Connecting the catalogue and the installation steps that make or re-key its file.
#include "catalogue/catalogue.h"

#include "catalogue/file_engine.h"
#include "catalogue/files.h"
#include "catalogue/paths.h"
#include "catalogue/settings.h"
#include "layout/disk_space.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace cardan::catalogue {

namespace {

// The re-encrypted copy that a password change makes beside the catalogue.
std::filesystem::path changeCopyPath(const std::filesystem::path& programDir) {
    std::filesystem::path copy = databasePath(programDir);
    copy += ".new";
    return copy;
}

bool isThere(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::exists(file, error);
}

// Whether the file opens with the password and holds the catalogue, read without a change.
bool opensWith(const std::filesystem::path& file, const std::string& password,
               bool wholeFileChecked = false) {
    Database database;
    if (!database.open(file, password, Database::Mode::Inspect).ok())
        return false;
    return !wholeFileChecked || database.integrityCheck() == "ok";
}

// Gives the copy the catalogue's permissions and puts it on disk, ready to replace it.
bool prepareCopy(const std::filesystem::path& copy, const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::file_status old = std::filesystem::status(file, error);
    if (!error && std::filesystem::exists(old))
        std::filesystem::permissions(copy, old.permissions(), error);
    return !error && syncToDisk(copy);
}

// Puts the prepared copy in the catalogue's place in one rename.
bool replaceWithCopy(const std::filesystem::path& copy, const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::rename(copy, file, error);
    if (error)
        return false;
    // The rename lasts through a power cut only once the folder is on disk too. The file is
    // replaced by now whatever the disk says, so the answer changes nothing.
    (void)syncToDisk(file.parent_path());
    return true;
}

// Held by a password change from its start to its end, and by whoever settles what an
// interrupted one left, so that nobody settles a change still under way. An advisory lock
// on the catalogue's folder, which the system lets go when the program ends in any way.
class ChangeLock {
  public:
    explicit ChangeLock(const std::filesystem::path& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        // Without the folder there is no catalogue to guard.
        taken_ = fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~ChangeLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ChangeLock(const ChangeLock&) = delete;
    ChangeLock& operator=(const ChangeLock&) = delete;

    bool taken() const { return taken_; }

  private:
    int fd_;
    bool taken_ = false;
};

Status changeUnderWay() {
    return Status::failed("Пароль базы сейчас меняет другая программа; подождите и повторите.");
}

// settleInterruptedPasswordChange with the change lock held.
Status settleLocked(const std::filesystem::path& programDir, PasswordChangeEnd& end,
                    std::string& notice) {
    end = PasswordChangeEnd::NothingLeft;
    notice.clear();
    const std::filesystem::path file = databasePath(programDir);
    const std::filesystem::path copy = changeCopyPath(programDir);
    if (!isThere(copy))
        return Status::done();
    InstallationSettings settings;
    Status status = readSettings(programDir, settings);
    if (!status.ok())
        return status;
    const std::string left =
        "Осталась копия базы " + copy.generic_string() + " от прерванной смены пароля. ";
    // Cut off before the new password was recorded: the catalogue is as it was, and the
    // copy, whole or not, is of no use.
    if (opensWith(file, settings.databasePassword)) {
        removeWithJournal(copy);
        if (isThere(copy))
            return Status::failed(left + "База открывается паролем из настроек, а копию удалить "
                                         "не удалось: удалите её и повторите.");
        end = PasswordChangeEnd::Undone;
        notice = "Смена пароля базы была прервана до записи нового пароля и отменена: база "
                 "открывается прежним паролем, копия " +
                 copy.generic_string() + " удалена.";
        return Status::done();
    }
    // A copy is never thrown away while it may hold the only catalogue that opens.
    if (!opensWith(copy, settings.databasePassword, true))
        return Status::failed(left + "Ни база, ни копия не открываются паролем из " +
                              settingsPath(programDir).generic_string() +
                              ": запишите туда пароль одной из них и повторите.");
    // Cut off after the new password was recorded: the copy, checked before that, is the
    // catalogue now.
    if (!prepareCopy(copy, file) || !replaceWithCopy(copy, file))
        return Status::failed(left + "Поставить её на место базы не удалось; база не изменена.");
    end = PasswordChangeEnd::Finished;
    notice = "Прерванная смена пароля базы завершена: база заменена копией с новым паролем из " +
             settingsPath(programDir).generic_string() + ".";
    return Status::done();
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
        if (settings.engine == Engine::File && isThere(changeCopyPath(programDir_))) {
            PasswordChangeEnd end = PasswordChangeEnd::NothingLeft;
            status = settleInterruptedPasswordChange(programDir_, end, notice_);
            if (!status.ok())
                return status;
        }
        if (settings.engine == Engine::Server)
            status = database_.open(settings.server);
        else
            status = database_.open(databaseFile(), settings.databasePassword);
        // An encrypted catalogue without its settings file: the password is what is missing.
        if (!status.ok() && settings.engine == Engine::File &&
            !isThere(settingsPath(programDir_)) && isThere(databaseFile()) &&
            lookAtDatabaseFile(databaseFile()) == FileLook::Encrypted)
            return Status::failed("Не удалось открыть базу " + databaseFile().generic_string() +
                                  ": нет файла настроек " + std::string(kSettingsFile) +
                                  " с паролем базы.");
        if (!status.ok())
            return status;
        if (database_.isReadOnly())
            notice_ += (notice_.empty() ? "" : "\n") + readOnlyMessage(databaseFile());
    }
    for (const DatasetDef& def : catalogueDatasets()) {
        Status status = dataset(def.id).open(database_);
        if (!status.ok())
            return status;
    }
    return Status::done();
}

std::string Catalogue::takeNotice() {
    return std::exchange(notice_, std::string());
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
    Database database;
    if (settings.engine == Engine::Server) {
        // The server's database must not hold a catalogue yet; the tables are made in one
        // transaction, so a failure leaves none of them.
        status = database.open(settings.server, Database::Mode::CreateNew);
        std::vector<std::string_view> missing;
        if (status.ok())
            status = database.missingTables(missing);
        if (status.ok() && missing.size() != catalogueTables().size())
            return Status::failed("На сервере " + database.shownName() +
                                  " уже есть таблицы каталога. Существующую базу не "
                                  "перезаписываю.");
        return status.ok() ? database.createTables() : status;
    }
    const std::filesystem::path file = databasePath(programDir);
    status = database.open(file, settings.databasePassword, Database::Mode::CreateNew);
    if (!status.ok())
        return status;
    status = database.createTables();
    database.close();
    if (!status.ok())
        removeWithJournal(file);
    return status;
}

Status settleInterruptedPasswordChange(const std::filesystem::path& programDir,
                                       PasswordChangeEnd& end, std::string& notice) {
    end = PasswordChangeEnd::NothingLeft;
    notice.clear();
    const ChangeLock lock(databasePath(programDir).parent_path());
    if (!lock.taken())
        return changeUnderWay();
    return settleLocked(programDir, end, notice);
}

Status changePassword(const std::filesystem::path& programDir, const std::string& newPassword) {
    const ChangeLock lock(databasePath(programDir).parent_path());
    if (!lock.taken())
        return changeUnderWay();
    PasswordChangeEnd end = PasswordChangeEnd::NothingLeft;
    std::string notice;
    Status status = settleLocked(programDir, end, notice);
    if (!status.ok())
        return status;
    InstallationSettings settings;
    status = readSettings(programDir, settings);
    if (!status.ok())
        return status;
    const std::filesystem::path file = databasePath(programDir);
    const std::filesystem::path copy = changeCopyPath(programDir);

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
        if (!status.ok() || verdict != "ok" || !prepareCopy(copy, file)) {
            removeWithJournal(copy);
            // Checking the copy needs room beside it too.
            if (!status.ok() && isOutOfSpaceMessage(status.message()))
                return status;
            if (isOutOfSpaceMessage(verdict))
                return Status::failed(verdict);
            return Status::failed("Копия базы с новым паролем не прошла проверку; база не "
                                  "изменена.");
        }
    }
    // From here until the rename, the recorded password opens only the copy: an interruption
    // leaves it for settleInterruptedPasswordChange.
    status = writeDatabasePassword(programDir, newPassword);
    if (!status.ok()) {
        removeWithJournal(copy);
        return status;
    }
    // The old file has neither log nor shared memory now: leaving the log removed them.
    if (!replaceWithCopy(copy, file)) {
        // Put the old password back, so that setting and file still agree.
        (void)writeDatabasePassword(programDir, settings.databasePassword);
        removeWithJournal(copy);
        return Status::failed("Не удалось заменить файл базы новым; база и пароль не изменены.");
    }
    return Status::done();
}

} // namespace cardan::catalogue
