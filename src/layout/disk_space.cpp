// The one wording of a full disk.
#include "layout/disk_space.h"

#include <cerrno>

namespace cardan {

namespace {
// The opening both outOfSpaceMessage and isOutOfSpaceMessage use, so changing it changes what they
// produce and recognise alike.
constexpr std::string_view kOutOfSpace = "Недостаточно места на диске для файла «";
} // namespace

bool isOutOfSpace(int systemError) {
    return systemError == ENOSPC || systemError == EDQUOT || systemError == EFBIG;
}

std::string outOfSpaceMessage(std::string_view file) {
    return std::string(kOutOfSpace) + std::string(file) +
           "»: ничего не записано, прежнее содержимое файла сохранено. Освободите место и "
           "повторите.";
}

bool isOutOfSpaceMessage(std::string_view message) {
    // Only the prefix is compared; substr clamps, so a message shorter than the prefix never
    // matches.
    return message.substr(0, kOutOfSpace.size()) == kOutOfSpace;
}

} // namespace cardan
