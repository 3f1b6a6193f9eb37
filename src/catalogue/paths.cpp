// Paths of the catalogue files and the messages that name the database file.
#include "catalogue/paths.h"

#include "catalogue/settings.h"

namespace cardan::catalogue {

std::filesystem::path databasePath(const std::filesystem::path& programDir) {
    return program_directory::under(programDir, kDatabaseFile);
}

std::filesystem::path settingsPath(const std::filesystem::path& programDir) {
    return program_directory::under(programDir, kSettingsFile);
}

std::string checkDatabaseMessage(std::string_view firstLine,
                                 const std::filesystem::path& programDir) {
    // With the catalogue on a server there is no file to check, but the server.
    InstallationSettings settings;
    if (readSettings(programDir, settings).ok() && settings.engine == Engine::Server)
        return std::string(firstLine) + "\nПроверьте связь с сервером каталога " +
               settings.server.shownName() + ".";
    return std::string(firstLine) +
           "\nПроверте наличие файла базы: " + databasePath(programDir).generic_string() + ".";
}

std::string enterFailedMessage(const std::filesystem::path& programDir) {
    return checkDatabaseMessage(kEnterFailed, programDir);
}

std::string connectFailedMessage(const std::filesystem::path& programDir) {
    return checkDatabaseMessage(kConnectFailed, programDir);
}

std::string connectFailedMessage(const std::filesystem::path& programDir,
                                 const std::string& reason) {
    InstallationSettings settings;
    const bool settingsRead = readSettings(programDir, settings).ok();
    const std::string message = connectFailedMessage(programDir);
    // A missing catalogue file is what the second line already asks to check.
    std::error_code error;
    const bool fileMissing = settingsRead && settings.engine == Engine::File &&
                             !std::filesystem::exists(databasePath(programDir), error) && !error;
    return reason.empty() || fileMissing ? message : message + "\n" + reason;
}

} // namespace cardan::catalogue
