// Every setting the program reads from its program directory: the key ("group/name"), the
// file that holds it and the value taken while the file or the key is missing. The files
// are read and written by `settings_file.h` alone.
#pragma once

#include "layout/program_directory.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace cardan::settings {

struct SettingEntry {
    std::string_view file; // relative to the program directory
    std::string_view key;  // "group/name" in the file
    std::string_view defaultValue;
};

// --- Data/database.ini: the catalogue ---------------------------------------------------
// Which catalogue engine serves the program (the encrypted file beside it, or a PostgreSQL
// server the whole design office shares), where the server is, and the database password.
// An empty password means the catalogue file is not encrypted; with the server engine it is
// the server password, and an empty one leaves it to libpq's own password file (~/.pgpass
// or PGPASSFILE).
inline constexpr std::string_view kDatabaseSettings = program_directory::kDatabaseSettingsFile;
inline constexpr SettingEntry kDatabasePassword{kDatabaseSettings, "database/password", ""};
inline constexpr SettingEntry kDatabaseEngine{kDatabaseSettings, "database/engine", "file"};
inline constexpr SettingEntry kServerHost{kDatabaseSettings, "database/host", "localhost"};
inline constexpr SettingEntry kServerPort{kDatabaseSettings, "database/port", "5432"};
inline constexpr SettingEntry kServerDatabase{kDatabaseSettings, "database/name", "cardan"};
// "": the desk's login name.
inline constexpr SettingEntry kServerUser{kDatabaseSettings, "database/user", ""};
inline constexpr SettingEntry kServerTls{kDatabaseSettings, "database/sslmode", "prefer"};

// --- Settings/view3d.ini: the 3D view ----------------------------------------------------
// While the pointer turns, pans or zooms a scene of more faces than this, each big model is
// drawn as its simplified stand-in. Software OpenGL turns a million faces at 1280×720 at
// about ten frames a second at best; under a third of that keeps up with the hand.
inline constexpr SettingEntry kStandInAboveFaces{program_directory::kViewSettingsFile,
                                                 "view/standInAboveFaces", "300000"};

// --- Data/cardan-shaft.ini: the main window ------------------------------------------------
// The folder of the last layout file saved or opened; "" until there is one.
inline constexpr SettingEntry kLayoutFolder{program_directory::kProgramSettingsFile,
                                            "layout/folder", ""};

inline constexpr std::array<SettingEntry, 9> kAllSettings{
    kDatabasePassword, kDatabaseEngine, kServerHost,        kServerPort,  kServerDatabase,
    kServerUser,       kServerTls,      kStandInAboveFaces, kLayoutFolder};

// A default that is a whole number, as a number (digits only).
constexpr std::size_t wholeNumber(std::string_view digits) {
    std::size_t value = 0;
    for (const char c : digits)
        value = value * 10 + static_cast<std::size_t>(c - '0');
    return value;
}

} // namespace cardan::settings
