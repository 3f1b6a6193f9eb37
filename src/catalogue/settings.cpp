// Reading and writing the installation settings file through Qt's INI reader and writer.
#include "catalogue/settings.h"

#include "catalogue/paths.h"

#include <QSettings>
#include <QString>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace cardan::catalogue {

namespace {

QString toQString(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// Creates the file empty with owner-only permissions before anything is written into it,
// and narrows the permissions of an existing file, so the password is never readable by
// others, not even for a moment.
bool makeOwnerOnlyFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    const bool narrowed = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return narrowed;
}

} // namespace

Status readSettings(const std::filesystem::path& programDir, InstallationSettings& settings) {
    const std::filesystem::path file = settingsPath(programDir);
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        settings = InstallationSettings{};
        return Status::done();
    }
    if (::access(file.c_str(), R_OK) != 0)
        return Status::failed("Не удалось прочитать файл настроек: " + file.generic_string() + ".");
    QSettings ini(toQString(file), QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return Status::failed("Файл настроек повреждён: " + file.generic_string() + ".");
    InstallationSettings read;
    read.databasePassword =
        ini.value(toQString(kDatabasePassword.key), toQString(kDatabasePassword.defaultValue))
            .toString()
            .toStdString();
    settings = std::move(read);
    return Status::done();
}

Status writeDatabasePassword(const std::filesystem::path& programDir, const std::string& password) {
    const std::filesystem::path file = settingsPath(programDir);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error || !makeOwnerOnlyFile(file))
        return Status::failed("Не удалось записать файл настроек: " + file.generic_string() + ".");
    {
        QSettings ini(toQString(file), QSettings::IniFormat);
        ini.setValue(toQString(kDatabasePassword.key), QString::fromStdString(password));
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return Status::failed("Не удалось записать файл настроек: " + file.generic_string() +
                                  ".");
    }
    // The writer replaces the file through a temporary one; keep the result owner-only.
    if (::chmod(file.c_str(), 0600) != 0)
        return Status::failed(
            "Не удалось ограничить доступ к файлу настроек: " + file.generic_string() + ".");
    return Status::done();
}

} // namespace cardan::catalogue
