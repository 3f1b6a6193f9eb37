// Writing a file whole or not at all: the bytes go to a temporary file beside the target,
// reach the disk, and only then take the target's name. The critical speed report and the
// layout file are saved through it.
#pragma once

#include "layout/outcome.h"

#include <string>

namespace cardan {

// Puts `bytes` under `path` (UTF-8). Fails with the reason in Russian ("нет прав на запись
// в папку «…»"); a disk without room fails with the whole message of `outOfSpaceMessage`
// naming the target, which a caller shows as it is. On failure the target is as it was and
// no temporary file is left behind. An existing target keeps its permissions.
Outcome writeWholeFile(const std::string& path, const std::string& bytes);

} // namespace cardan
