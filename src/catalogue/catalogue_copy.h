// Copying a whole catalogue between a file and a server, in either direction, models
// included: how an office moves its catalogue onto the shared server, and how a desk takes
// a copy of the server's catalogue home.
#pragma once

#include "catalogue/settings.h"
#include "catalogue/status.h"
#include "catalogue/value.h"

#include <cstdint>
#include <filesystem>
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

// Copies every table of `source` into `target` with the rows' keys. The target is a new
// file or an empty server database (the tables are made there), or a catalogue without
// rows; a target that holds rows is refused. Every table is read back from the target and
// compared with the source (row count and checksum) before the copy is committed; on any
// failure the target is left as it was (a file made for the copy is removed).
Status copyCatalogue(const CatalogueLocation& source, const CatalogueLocation& target,
                     std::vector<CopiedTable>& copied);

} // namespace cardan::catalogue
