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
    const bool server =
        readSettings(programDir, settings).ok() && settings.engine == Engine::Server;
    const std::string message = connectFailedMessage(programDir);
    return server && !reason.empty() ? message + "\n" + reason : message;
}

} // namespace cardan::catalogue
