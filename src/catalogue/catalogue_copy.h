// Copying a whole catalogue between a file and a server, in either direction, models
// included: how an office moves its catalogue onto the shared server, and how a desk takes
// a copy of the server's catalogue home.
#pragma once

#include "catalogue/settings.h"
#include "catalogue/status.h"
#include "catalogue/value.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cardan::catalogue {

// One side of a copy: a catalogue file (its password from the database.ini beside it) or a
// server named by a libpq connection URI (postgresql://user@host:port/database).
struct CatalogueLocation {
    Engine engine = Engine::File;
    std::filesystem::path file;
    ServerSettings server;

    std::string shownName() const;
};

// A URI beginning with "postgresql://" or "postgres://" names a server; anything else is a
// file path.
CatalogueLocation parseLocation(const std::string& text);

// What was copied of one table, as verified on the target.
struct CopiedTable {
    std::string table;
    std::int64_t rows = 0;
    std::string checksum; // SHA-256 over every row in key order, in hex
};

// The rows of a table summed up: their count and a checksum over every value in key order.
CopiedTable summarize(std::string_view table, const std::vector<Row>& rows);

// How a file target is encrypted when the database.ini beside it records no password.
struct CopyOptions {
    // Asked once the source is open, for a new file whose installation has no password:
    // the password the copy is encrypted with, recorded in the database.ini beside it after
    // the copy. A failed status ends the copy with its message; an empty password is refused.
    std::function<Status(std::string& password)> newPassword;
    // An unencrypted copy, only when asked for: into a new file without a password, or into
    // an existing empty catalogue file that has none.
    bool allowUnencrypted = false;
};

// Copies every table of `source` into `target` with the rows' keys. The target is a new
// file or an empty server database (the tables are made there), or a catalogue without
// rows; a target that holds rows is refused. A file target is always encrypted: with the
// password in the database.ini beside it, else with a new one from `options` that is then
// recorded there; unencrypted only when `options` allow it. Every table is read back from
// the target and compared with the source (row count and checksum) before the copy is
// committed; on any failure the target is left as it was (a file made for the copy is
// removed, no password recorded).
Status copyCatalogue(const CatalogueLocation& source, const CatalogueLocation& target,
                     std::vector<CopiedTable>& copied, const CopyOptions& options = {});

} // namespace cardan::catalogue
