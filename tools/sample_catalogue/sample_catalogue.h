// Writes the sample catalogue into a new database file through the catalogue library:
// the eight tables, then every sample row with its model, then a check of the finished file.
#pragma once

#include "catalogue/status.h"

#include <filesystem>
#include <string>

namespace cardan::sample {

// Creates `file` (which must not exist), encrypted with `password` (plain when empty),
// and fills it. On failure the half-made file is removed and the message says why.
catalogue::Status writeSampleCatalogue(const std::filesystem::path& file,
                                       const std::string& password);

} // namespace cardan::sample
