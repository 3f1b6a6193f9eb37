// Removing a catalogue file with its journal files, and syncing files and folders.
#include "catalogue/files.h"

#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace cardan::catalogue {

void removeWithJournal(const std::filesystem::path& file) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::path companion = file;
        companion += suffix;
        std::filesystem::remove(companion, ignored);
    }
}

bool syncToDisk(const std::filesystem::path& path) {
    // A folder opens read-only like a file; its sync makes renames and links in it last.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace cardan::catalogue
