// Paths of the catalogue files and the messages that name the database file.
#include "catalogue/paths.h"

namespace cardan::catalogue {

std::filesystem::path databasePath(const std::filesystem::path& programDir) {
    return programDir / std::filesystem::path(kDatabaseFile);
}

std::filesystem::path settingsPath(const std::filesystem::path& programDir) {
    return programDir / std::filesystem::path(kSettingsFile);
}

std::string checkDatabaseMessage(std::string_view firstLine,
                                 const std::filesystem::path& programDir) {
    return std::string(firstLine) +
           "\nПроверте наличие файла базы: " + databasePath(programDir).generic_string() + ".";
}

std::string enterFailedMessage(const std::filesystem::path& programDir) {
    return checkDatabaseMessage(kEnterFailed, programDir);
}

std::string connectFailedMessage(const std::filesystem::path& programDir) {
    return checkDatabaseMessage(kConnectFailed, programDir);
}

} // namespace cardan::catalogue
