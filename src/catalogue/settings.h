// The installation's settings, kept in Data/database.ini under the program directory: which
// catalogue engine serves the program (the encrypted file beside it, or a PostgreSQL server
// the whole design office shares), where the server is, and the database password, written
// by the installation step with owner-only permissions. The password is never put in code,
// a log or a message.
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
// catalogue file is not encrypted; with the server engine it is the server password, and
// an empty one leaves it to libpq's own password file (~/.pgpass or PGPASSFILE).
inline constexpr SettingKey kDatabasePassword{"database/password", ""};
inline constexpr SettingKey kDatabaseEngine{"database/engine", "file"};
inline constexpr SettingKey kServerHost{"database/host", "localhost"};
inline constexpr SettingKey kServerPort{"database/port", "5432"};
inline constexpr SettingKey kServerDatabase{"database/name", "cardan"};
inline constexpr SettingKey kServerUser{"database/user", ""}; // "": the desk's login name
inline constexpr SettingKey kServerTls{"database/sslmode", "prefer"};
inline constexpr std::array<SettingKey, 7> kSettingKeys{kDatabasePassword, kDatabaseEngine,
                                                        kServerHost,       kServerPort,
                                                        kServerDatabase,   kServerUser,
                                                        kServerTls};

// The values of `database/engine`.
inline constexpr std::string_view kFileEngine = "file";
inline constexpr std::string_view kServerEngine = "postgresql";

enum class Engine { File, Server };

// Where the shared catalogue is served. `uri`, when given, is a libpq connection URI
// (postgresql://user@host:port/database) and stands for the other fields.
struct ServerSettings {
    std::string uri;
    std::string host{kServerHost.defaultValue};
    std::string port{kServerPort.defaultValue};
    std::string database{kServerDatabase.defaultValue};
    std::string user{kServerUser.defaultValue};
    std::string tlsMode{kServerTls.defaultValue};
    std::string password;

    // "host:port/database" or the URI without its password, for messages.
    std::string shownName() const;
};

struct InstallationSettings {
    std::string databasePassword{kDatabasePassword.defaultValue};
    Engine engine = Engine::File;
    ServerSettings server; // its password is databasePassword
};

// Reads the settings file; a missing file or key gives the defaults. A file that exists but
// cannot be read or parsed, or names an engine, port or TLS mode there is not, fails with a
// Russian message and leaves `settings` unchanged.
Status readSettings(const std::filesystem::path& programDir, InstallationSettings& settings);

// The same for a settings file named directly, as the copy tool reads the file beside a
// catalogue file.
Status readSettingsFile(const std::filesystem::path& file, InstallationSettings& settings);

// Points the installation at the catalogue on a server: writes the engine, the server's
// address and its password (owner-only, as the password always is). Other keys are kept.
Status writeServerSettings(const std::filesystem::path& programDir, const ServerSettings& server);

// Writes the password into the settings file (creating Data/ and the file on need), with
// read and write permission for the owner only. Other keys in the file are kept.
Status writeDatabasePassword(const std::filesystem::path& programDir, const std::string& password);

// The same for a settings file named directly, as the copy tool records the password of a
// new catalogue file in the database.ini beside it.
Status writeSettingsFilePassword(const std::filesystem::path& file, const std::string& password);

} // namespace cardan::catalogue
