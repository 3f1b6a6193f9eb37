// The installation's catalogue settings, kept in the catalogue's settings file under the
// program directory (its entries, keys and defaults in `settings/settings_table.h`): which
// catalogue engine serves the program, where the server is, and the database password,
// written by the installation step with owner-only permissions. The password is never put
// in code, a log or a message.
#pragma once

#include "catalogue/status.h"
#include "settings/settings_table.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace cardan::catalogue {

using settings::kDatabaseEngine;
using settings::kDatabasePassword;
using settings::kServerDatabase;
using settings::kServerHost;
using settings::kServerPort;
using settings::kServerTls;
using settings::kServerUser;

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

// Writes the password into the settings file (creating its folder and the file on need), with
// read and write permission for the owner only. Other keys in the file are kept.
Status writeDatabasePassword(const std::filesystem::path& programDir, const std::string& password);

// The same for a settings file named directly, as the copy tool records the password of a
// new catalogue file in the database.ini beside it.
Status writeSettingsFilePassword(const std::filesystem::path& file, const std::string& password);

} // namespace cardan::catalogue
