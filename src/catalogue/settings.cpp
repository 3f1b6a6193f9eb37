// The installation's catalogue settings through the settings files' one reader and writer,
// with the checks and the messages of the catalogue's own.
#include "catalogue/settings.h"

#include "layout/disk_space.h"
#include "layout/program_directory.h"
#include "settings/settings_file.h"

#include <utility>
#include <vector>

namespace cardan::catalogue {

namespace {

using cardan::settings::SettingEntry;
using cardan::settings::SettingsFile;

// The settings file sits at a fixed name under the program directory, shared by the reading and
// writing functions below.
std::filesystem::path settingsFileOf(const std::filesystem::path& programDir) {
    return program_directory::under(programDir, program_directory::kDatabaseSettingsFile);
}

// Only one to five decimal digits pass the first test, so std::stoi can neither throw nor overflow
// here; "0" and "65536" pass that test but fail the range check, and an empty text fails at once.
bool isPort(const std::string& text) {
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int port = std::stoi(text);
    return port >= 1 && port <= 65535;
}

} // namespace

// Without a URI the name is built from the parts, for example "db.local:5432/cards".
std::string ServerSettings::shownName() const {
    if (uri.empty())
        return host + ":" + port + "/" + database;
    // A password written into the URI stays out of messages.
    const std::size_t scheme = uri.find("://");
    const std::size_t at = uri.find('@');
    const std::size_t colon =
        scheme == std::string::npos ? std::string::npos : uri.find(':', scheme + 3);
    if (at != std::string::npos && colon != std::string::npos && colon < at)
        return uri.substr(0, colon) + uri.substr(at);
    return uri;
}

Status readSettings(const std::filesystem::path& programDir, InstallationSettings& settings) {
    return readSettingsFile(settingsFileOf(programDir), settings);
}

Status readSettingsFile(const std::filesystem::path& file, InstallationSettings& settings) {
    const SettingsFile ini(file);
    switch (ini.state()) {
    // A missing file is not an error: the caller gets default settings.
    case SettingsFile::State::Missing:
        settings = InstallationSettings{};
        return Status::done();
    case SettingsFile::State::Unreadable:
        return Status::failed("Не удалось прочитать файл настроек: " + file.generic_string() + ".");
    case SettingsFile::State::Damaged:
        return Status::failed("Файл настроек повреждён: " + file.generic_string() + ".");
    case SettingsFile::State::Read:
        break;
    }
    const auto readKey = [&ini](const SettingEntry& entry) { return ini.value(entry); };
    // Values are gathered in a local copy, so on any failure below the caller's settings stay as
    // they were.
    InstallationSettings read;
    read.databasePassword = readKey(kDatabasePassword);
    const std::string engine = readKey(kDatabaseEngine);
    // Only the server engine name changes the engine; the file engine name leaves the default in
    // place, and any other text fails.
    if (engine == kServerEngine)
        read.engine = Engine::Server;
    else if (engine != kFileEngine)
        return Status::failed("В файле настроек " + file.generic_string() +
                              " неизвестный вид базы «" + engine + "»: допускается «" +
                              std::string(kFileEngine) + "» или «" + std::string(kServerEngine) +
                              "».");
    read.server.host = readKey(kServerHost);
    read.server.port = readKey(kServerPort);
    read.server.database = readKey(kServerDatabase);
    read.server.user = readKey(kServerUser);
    read.server.tlsMode = readKey(kServerTls);
    // The server password is the same stored database password entry, not a key of its own.
    read.server.password = read.databasePassword;
    // The port and TLS checks run whatever the engine, so a file-engine installation with a bad
    // port or TLS mode is also refused.
    if (!isPort(read.server.port))
        return Status::failed("В файле настроек " + file.generic_string() + " порт сервера «" +
                              read.server.port + "» — не число от 1 до 65535.");
    static const char* const kTlsModes[] = {"disable", "allow",     "prefer",
                                            "require", "verify-ca", "verify-full"};
    bool knownTls = false;
    // The mode must equal one of the six names exactly, letter case included.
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
                 const std::vector<std::pair<SettingEntry, std::string>>& keys) {
    // Writing asks for owner-only access, since the file holds the database password.
    switch (cardan::settings::writeSettings(file, keys, cardan::settings::Access::OwnerOnly)) {
    case cardan::settings::WriteResult::Written:
        return Status::done();
    case cardan::settings::WriteResult::NotWritten:
        return Status::failed("Не удалось записать файл настроек: " + file.generic_string() + ".");
    case cardan::settings::WriteResult::NoSpace:
        return Status::failed(cardan::outOfSpaceMessage(file.u8string()));
    // NotRestricted leaves the switch and gets the message after it, that access to the file could
    // not be restricted.
    case cardan::settings::WriteResult::NotRestricted:
        break;
    }
    return Status::failed(
        "Не удалось ограничить доступ к файлу настроек: " + file.generic_string() + ".");
}

} // namespace

Status writeDatabasePassword(const std::filesystem::path& programDir, const std::string& password) {
    // Only the password entry is passed to the writer.
    return writeKeys(settingsFileOf(programDir), {{kDatabasePassword, password}});
}

Status writeSettingsFilePassword(const std::filesystem::path& file, const std::string& password) {
    return writeKeys(file, {{kDatabasePassword, password}});
}

Status writeServerSettings(const std::filesystem::path& programDir, const ServerSettings& server) {
    // Saving server settings also switches the engine entry to the server and stores the server's
    // password in the shared password entry.
    return writeKeys(settingsFileOf(programDir), {{kDatabaseEngine, std::string(kServerEngine)},
                                                  {kServerHost, server.host},
                                                  {kServerPort, server.port},
                                                  {kServerDatabase, server.database},
                                                  {kServerUser, server.user},
                                                  {kServerTls, server.tlsMode},
                                                  {kDatabasePassword, server.password}});
}

} // namespace cardan::catalogue
