// A write that failed for lack of room on the disk, told in one way by every writer of the
// program: the catalogue, the size lists, the critical speed report, the layout file.
#pragma once

#include <string>
#include <string_view>

namespace cardan {

// Whether a system error number of a failed write, sync or rename means that the disk, or
// the user's share of it, has no room left (a file size limit counts the same).
bool isOutOfSpace(int systemError);

// The message of a write refused for lack of room, naming the file (its path as UTF-8).
std::string outOfSpaceMessage(std::string_view file);

// Whether a message is that of outOfSpaceMessage, for a caller that words other failures
// its own way but passes this one on as it is.
bool isOutOfSpaceMessage(std::string_view message);

} // namespace cardan
