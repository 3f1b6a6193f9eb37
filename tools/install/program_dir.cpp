// Prepares the program directory. New files are staged under Temp/, synced, and linked
// into place; the password setting is placed before the catalogue, so an interruption
// between the two leaves a setting without a catalogue (made on the next run with that
// password), never a catalogue whose password is lost.
#include "install/program_dir.h"

#include "catalogue/database.h"
#include "catalogue/files.h"
#include "catalogue/paths.h"
#include "catalogue/settings.h"
#include "layout/program_directory.h"
#include "models/installed_models.h"
#include "sample_catalogue/sample_catalogue.h"
#include "schemes/scheme_pictures.h"
#include "shaft_search/list_file.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sys/random.h>
#include <system_error>
#include <unistd.h>

namespace cardan::install {

namespace fs = std::filesystem;

namespace {

const std::string_view kStaging = program_directory::kInstallStaging;

struct Failure {
    std::string message;
};

// Anything under the name counts, even a dangling link: it is the engineer's, not ours.
bool isPresent(const fs::path& p) {
    std::error_code error;
    const fs::file_type type = fs::symlink_status(p, error).type();
    return type != fs::file_type::not_found && type != fs::file_type::none;
}

// The system's reason in Russian for the failures an installation meets in practice.
std::string systemError(int code) {
    switch (code) {
    case EACCES:
    case EPERM:
        return "нет прав на запись";
    case ENOSPC:
        return "нет места на диске";
    case EROFS:
        return "диск доступен только для чтения";
    case EEXIST:
    case ENOTDIR:
        return "мешает файл с тем же именем";
    default:
        return std::generic_category().message(code);
    }
}

// Writes all bytes to a new file and syncs it; throws Failure with the reason.
void writeNewFile(const fs::path& file, const std::string& bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        throw Failure{"Не удалось создать файл " + file.generic_string() + ": " +
                      systemError(errno) + "."};
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int code = errno;
            ::close(fd);
            throw Failure{"Не удалось записать файл " + file.generic_string() + ": " +
                          systemError(code) + "."};
        }
        written += static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced)
        throw Failure{"Не удалось записать файл " + file.generic_string() + " на диск."};
}

// Puts a finished staged file under its name without ever replacing one: a file that
// appeared at the target meanwhile wins. Returns whether ours was placed.
bool linkIntoPlace(const fs::path& staged, const fs::path& target) {
    if (::link(staged.c_str(), target.c_str()) != 0) {
        if (errno == EEXIST)
            return false;
        throw Failure{"Не удалось поместить файл " + target.generic_string() + ": " +
                      systemError(errno) + "."};
    }
    (void)catalogue::syncToDisk(target.parent_path());
    return true;
}

class Preparation {
  public:
    Preparation(fs::path programDir, fs::path shippedData)
        : dir_(std::move(programDir)), staging_(dir_ / kStaging), shipped_(std::move(shippedData)) {
    }

    void run(PrepareReport& report) {
        makeFolders();
        // The remains of an interrupted run are only ever staged copies.
        std::error_code ignored;
        fs::remove_all(staging_, ignored);
        for (const models::ModelFile& file : models::installedModelFiles())
            fillIn(file.relativePath, file.bytes, report);
        for (const schemes::SchemeFile& file : schemes::schemeFiles())
            fillIn(
                file.relativePath,
                [&file] {
                    const QByteArray bmp = schemes::toBmp24(file.draw());
                    if (bmp.isEmpty())
                        throw Failure{"Не удалось нарисовать схему " + file.relativePath + "."};
                    return bmp.toStdString();
                },
                report);
        // The search window's size lists start from their built-in items; a list the
        // engineer has extended is never replaced.
        for (const shaft_search::SizeList* list :
             {&shaft_search::kFlangeList, &shaft_search::kJointList})
            fillIn(
                std::string(program_directory::kSettingsFolder) + "/" + std::string(list->fileName),
                [list] {
                    return shaft_search::encodeListFile(list->objectName,
                                                        shaft_search::builtInItems(*list));
                },
                report);
        prepareCatalogue(report);
        fs::remove_all(staging_, ignored);
    }

    void abandon() {
        std::error_code ignored;
        fs::remove_all(staging_, ignored);
    }

  private:
    void makeFolders() {
        for (const std::string& folder : programFolders()) {
            const fs::path path = dir_ / folder;
            std::error_code error;
            fs::create_directories(path, error);
            if (error || !fs::is_directory(path))
                throw Failure{"Не удалось создать папку " + path.generic_string() + ": " +
                              systemError(error ? error.value() : EEXIST) + "."};
        }
    }

    fs::path stagedPath(const std::string& relativePath) {
        const fs::path staged = staging_ / relativePath;
        std::error_code error;
        fs::create_directories(staged.parent_path(), error);
        if (error)
            throw Failure{"Не удалось создать папку " + staged.parent_path().generic_string() +
                          ": " + systemError(error.value()) + "."};
        return staged;
    }

    void fillIn(const std::string& relativePath, const std::function<std::string()>& bytes,
                PrepareReport& report) {
        const fs::path target = dir_ / relativePath;
        if (isPresent(target))
            return;
        const fs::path staged = stagedPath(relativePath);
        const std::optional<std::string> shipped = shippedBytes(relativePath);
        writeNewFile(staged, shipped ? *shipped : bytes());
        if (linkIntoPlace(staged, target))
            report.created.push_back(relativePath);
    }

    // The shipped copy of a file, read whole; none when nothing is shipped under the name.
    std::optional<std::string> shippedBytes(const std::string& relativePath) const {
        if (shipped_.empty())
            return std::nullopt;
        const fs::path source = shipped_ / relativePath;
        std::error_code error;
        if (!fs::is_regular_file(source, error))
            return std::nullopt;
        std::ifstream in(source, std::ios::binary);
        std::string bytes;
        if (in.is_open())
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in.is_open() || in.bad())
            throw Failure{"Не удалось прочитать файл " + source.generic_string() + "."};
        return bytes;
    }

    void prepareCatalogue(PrepareReport& report) {
        const fs::path database = catalogue::databasePath(dir_);
        const fs::path settings = catalogue::settingsPath(dir_);
        const std::string databaseName(catalogue::kDatabaseFile);
        const std::string settingsName(catalogue::kSettingsFile);
        const bool haveDatabase = isPresent(database), haveSettings = isPresent(settings);
        if (haveDatabase && !haveSettings) {
            // A plain catalogue needs no setting: an empty password is what opens it.
            catalogue::Database plain;
            if (plain.open(database, "", catalogue::Database::Mode::Inspect).ok())
                return;
            // A new password would not open the catalogue that is there; leave both as
            // they are and say so.
            report.warnings.push_back("Каталог " + databaseName + " есть, а файла пароля " +
                                      settingsName +
                                      " нет: новый пароль не создан, каталог не тронут.");
            return;
        }
        if (!haveSettings) {
            const catalogue::Status status =
                catalogue::writeDatabasePassword(staging_, randomPassword());
            if (!status.ok())
                throw Failure{status.message()};
            if (linkIntoPlace(catalogue::settingsPath(staging_), settings))
                report.created.push_back(settingsName);
        }
        if (!haveDatabase) {
            catalogue::InstallationSettings read;
            catalogue::Status status = catalogue::readSettings(dir_, read);
            if (!status.ok())
                throw Failure{status.message()};
            const fs::path staged = stagedPath(databaseName);
            status = sample::writeSampleCatalogue(staged, read.databasePassword);
            if (!status.ok())
                throw Failure{"Образец каталога не создан: " + status.message()};
            if (linkIntoPlace(staged, database))
                report.created.push_back(databaseName);
        }
    }

    fs::path dir_;
    fs::path staging_;
    fs::path shipped_;
};

} // namespace

const std::vector<std::string>& programFolders() {
    static const std::vector<std::string> folders{
        std::string(program_directory::kDataFolder),
        std::string(program_directory::kAxleModelsFolder),
        std::string(program_directory::kForkFlangeModelsFolder),
        std::string(program_directory::kShaftModelsFolder),
        std::string(program_directory::kSettingsFolder),
        std::string(program_directory::kImagesFolder),
        std::string(program_directory::kTempFolder),
    };
    return folders;
}

PrepareReport prepareProgramDir(const fs::path& programDir, const fs::path& shippedData) {
    PrepareReport report;
    Preparation preparation(programDir, shippedData);
    try {
        preparation.run(report);
    } catch (const Failure& failure) {
        report.ok = false;
        report.error = failure.message;
    } catch (const std::exception& e) {
        report.ok = false;
        report.error = std::string("Подготовка папки программы прервана: ") + e.what();
    }
    if (!report.ok)
        preparation.abandon();
    return report;
}

bool needsPictures(const fs::path& programDir, const fs::path& shippedData) {
    for (const schemes::SchemeFile& file : schemes::schemeFiles()) {
        std::error_code error;
        if (!isPresent(programDir / file.relativePath) &&
            (shippedData.empty() || !fs::is_regular_file(shippedData / file.relativePath, error)))
            return true;
    }
    return false;
}

std::string randomPassword() {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr unsigned kLetters = sizeof kAlphabet - 1; // 62
    std::string password;
    while (password.size() < 24) {
        unsigned char pool[64];
        const ssize_t n = ::getrandom(pool, sizeof pool, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw Failure{"Нет доступа к источнику случайных чисел системы: " + systemError(errno) +
                          "."};
        }
        // Bytes of 248 and above are dropped so that every letter is equally likely.
        for (ssize_t i = 0; i < n && password.size() < 24; ++i)
            if (pool[i] < 248)
                password.push_back(kAlphabet[pool[i] % kLetters]);
    }
    return password;
}

} // namespace cardan::install
