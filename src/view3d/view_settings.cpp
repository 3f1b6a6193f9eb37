// The 3D view's settings, their values read as whole numbers.
#include "view_settings.h"

#include "settings/settings_file.h"

#include <QString>

namespace cardan::view3d {

ViewSettings readViewSettings(const std::filesystem::path& programDir) {
    ViewSettings read;
    const std::string text = settings::readSetting(programDir, settings::kStandInAboveFaces);
    bool isNumber = false;
    const qulonglong faces = QString::fromStdString(text).trimmed().toULongLong(&isNumber);
    if (isNumber)
        read.standInAboveFaces = static_cast<std::size_t>(faces);
    return read;
}

} // namespace cardan::view3d
