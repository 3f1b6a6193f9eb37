// File steps the catalogue and the installation tools share: removing a catalogue file
// together with the journal files the engine keeps beside it, and pushing a file or a
// folder's list of names to the disk.
#pragma once

#include <filesystem>

namespace cardan::catalogue {

// Removes `file` and its "-wal", "-shm" and "-journal" files; what is missing is skipped.
// Only for files this program has just made and nobody else has open.
void removeWithJournal(const std::filesystem::path& file);

// Flushes a file's bytes, or a folder's names after a rename or a new link, to the disk.
// False when the path cannot be opened or the disk refuses.
bool syncToDisk(const std::filesystem::path& path);

} // namespace cardan::catalogue
