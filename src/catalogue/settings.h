// The installation's settings, kept in Data/database.ini under the program directory. The
// only one is the database password, written by the installation step with owner-only
// permissions. The password is never put in code, a log or a message.
#pragma once

#include "catalogue/status.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace cardan::catalogue {

struct SettingKey {
    std::string_view key; // "group/name" in the settings file
    std::string_view defaultValue;
};

// Every setting of the installation with its default. An empty password means the
// catalogue file is not encrypted.
inline constexpr SettingKey kDatabasePassword{"database/password", ""};
inline constexpr std::array<SettingKey, 1> kSettingKeys{kDatabasePassword};

struct InstallationSettings {
    std::string databasePassword{kDatabasePassword.defaultValue};
};

// Reads the settings file; a missing file or key gives the defaults. A file that exists but
// cannot be read or parsed fails with a Russian message and leaves `settings` unchanged.
Status readSettings(const std::filesystem::path& programDir, InstallationSettings& settings);

// Writes the password into the settings file (creating Data/ and the file on need), with
// read and write permission for the owner only. Other keys in the file are kept.
Status writeDatabasePassword(const std::filesystem::path& programDir, const std::string& password);

} // namespace cardan::catalogue
