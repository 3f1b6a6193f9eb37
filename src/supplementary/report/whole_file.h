// Writing a file whole or not at all: the bytes go to a temporary file beside the target,
// reach the disk, and only then take the target's name.
#pragma once

#include "layout/outcome.h"

#include <string>

namespace cardan::report {

// Puts `bytes` under `path`. Fails with the reason in Russian ("нет прав на запись в папку
// «…»"); on failure the target is as it was and no temporary file is left behind.
Outcome writeWholeFile(const std::string& path, const std::string& bytes);

} // namespace cardan::report
