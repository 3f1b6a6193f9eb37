// The database engine's failures in Russian words: the reason a message gives after "Запись
// не сохранена:" and the like, so that no English engine text reaches a Russian sentence.
// Internal to the catalogue library.
#pragma once

#include <string>

struct sqlite3;

namespace cardan::catalogue {

// The reason for a result code of the engine (a primary or an extended code).
std::string engineReason(int resultCode);

// The reason for the last failure on the connection.
std::string engineReason(sqlite3* db);

// Whether the last failure on the connection was the disk running out of room: the
// engine's own "full" code, or a write or sync the system refused for lack of space. Such a
// failure is told in the words of `outOfSpaceMessage` (layout/disk_space.h), naming the file.
bool outOfSpace(sqlite3* db);

} // namespace cardan::catalogue
