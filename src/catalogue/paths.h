// Where the catalogue lives under the program directory, and the failure messages that
// name the database file, composed in one place so that every window shows the same text.
#pragma once

#include "layout/program_directory.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace cardan::catalogue {

using program_directory::kDatabaseFile;
inline constexpr std::string_view kSettingsFile = program_directory::kDatabaseSettingsFile;

std::filesystem::path databasePath(const std::filesystem::path& programDir);
std::filesystem::path settingsPath(const std::filesystem::path& programDir);

inline constexpr std::string_view kEnterFailed = "Ввести не удалось.";
inline constexpr std::string_view kConnectFailed = "Подключиться не удалось.";

// `firstLine`, then on the next line "Проверте наличие файла базы: " with the database
// path and a closing full stop; with the catalogue on a server, the server to check.
std::string checkDatabaseMessage(std::string_view firstLine,
                                 const std::filesystem::path& programDir);

// "Ввести не удалось." with the database path: the guarded block of every catalogue entry.
std::string enterFailedMessage(const std::filesystem::path& programDir);

// "Подключиться не удалось." with the database path: the connect step of the main window.
std::string connectFailedMessage(const std::filesystem::path& programDir);
// The same with the reason of the failure on a further line (a server not answering or
// refusing the password; for the file, no Data/database.ini, a wrong password, the file held
// by another program, a damaged file). When the catalogue file is simply not there, the
// second line already says so and no third follows.
std::string connectFailedMessage(const std::filesystem::path& programDir,
                                 const std::string& reason);

} // namespace cardan::catalogue
