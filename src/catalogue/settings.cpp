// Reading and writing the installation settings file through Qt's INI reader and writer.
#include "catalogue/settings.h"

#include "catalogue/paths.h"

#include <QSettings>
#include <QString>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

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

// The file is read and written as UTF-8, so that a server name or password an office
// writes in by hand with Cyrillic letters reads as written (Qt 6 does this by itself).
void useUtf8(QSettings& ini) {
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    ini.setIniCodec("UTF-8");
#else
    (void)ini;
#endif
}

std::string readKey(QSettings& ini, const SettingKey& key) {
    return ini.value(toQString(key.key), toQString(key.defaultValue)).toString().toStdString();
}

bool isPort(const std::string& text) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int port = std::stoi(text);
    return port >= 1 && port <= 65535;
}

} // namespace

std::string ServerSettings::shownName() const {
    if (uri.empty())
        return host + ":" + port + "/" + database;
    // A password written into the URI stays out of messages.
    const std::size_t scheme = uri.find("://");
    const std::size_t at = uri.find('@');
    const std::size_t colon = scheme == std::string::npos ? std::string::npos
                                                          : uri.find(':', scheme + 3);
    if (at != std::string::npos && colon != std::string::npos && colon < at)
        return uri.substr(0, colon) + uri.substr(at);
    return uri;
}

Status readSettings(const std::filesystem::path& programDir, InstallationSettings& settings) {
    return readSettingsFile(settingsPath(programDir), settings);
}

Status readSettingsFile(const std::filesystem::path& file, InstallationSettings& settings) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        settings = InstallationSettings{};
        return Status::done();
    }
    if (::access(file.c_str(), R_OK) != 0)
        return Status::failed("Не удалось прочитать файл настроек: " + file.generic_string() + ".");
    QSettings ini(toQString(file), QSettings::IniFormat);
    useUtf8(ini);
    if (ini.status() != QSettings::NoError)
        return Status::failed("Файл настроек повреждён: " + file.generic_string() + ".");
    InstallationSettings read;
    read.databasePassword = readKey(ini, kDatabasePassword);
    const std::string engine = readKey(ini, kDatabaseEngine);
    if (engine == kServerEngine)
        read.engine = Engine::Server;
    else if (engine != kFileEngine)
        return Status::failed("В файле настроек " + file.generic_string() +
                              " неизвестный вид базы «" + engine + "»: допускается «" +
                              std::string(kFileEngine) + "» или «" + std::string(kServerEngine) +
                              "».");
    read.server.host = readKey(ini, kServerHost);
    read.server.port = readKey(ini, kServerPort);
    read.server.database = readKey(ini, kServerDatabase);
    read.server.user = readKey(ini, kServerUser);
    read.server.tlsMode = readKey(ini, kServerTls);
    read.server.password = read.databasePassword;
    if (!isPort(read.server.port))
        return Status::failed("В файле настроек " + file.generic_string() + " порт сервера «" +
                              read.server.port + "» — не число от 1 до 65535.");
    static const char* const kTlsModes[] = {"disable", "allow",     "prefer",
                                            "require", "verify-ca", "verify-full"};
    bool knownTls = false;
    for (const char* mode : kTlsModes)
        knownTls = knownTls || read.server.tlsMode == mode;
    if (!knownTls)
        return Status::failed("В файле настроек " + file.generic_string() +
                              " неизвестный режим TLS «" + read.server.tlsMode +
                              "»: допускаются disable, allow, prefer, require, verify-ca, "
                              "verify-full.");
    settings = std::move(read);
    return Status::done();
}

namespace {

Status writeKeys(const std::filesystem::path& file,
                 const std::vector<std::pair<SettingKey, std::string>>& keys) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error || !makeOwnerOnlyFile(file))
        return Status::failed("Не удалось записать файл настроек: " + file.generic_string() + ".");
    {
        QSettings ini(toQString(file), QSettings::IniFormat);
        useUtf8(ini);
        for (const auto& [key, value] : keys)
            ini.setValue(toQString(key.key), QString::fromStdString(value));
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

} // namespace

Status writeDatabasePassword(const std::filesystem::path& programDir, const std::string& password) {
    return writeKeys(settingsPath(programDir), {{kDatabasePassword, password}});
}

Status writeSettingsFilePassword(const std::filesystem::path& file, const std::string& password) {
    return writeKeys(file, {{kDatabasePassword, password}});
}

Status writeServerSettings(const std::filesystem::path& programDir, const ServerSettings& server) {
    return writeKeys(settingsPath(programDir), {{kDatabaseEngine, std::string(kServerEngine)},
                                                {kServerHost, server.host},
                                                {kServerPort, server.port},
                                                {kServerDatabase, server.database},
                                                {kServerUser, server.user},
                                                {kServerTls, server.tlsMode},
                                                {kDatabasePassword, server.password}});
}

} // namespace cardan::catalogue
