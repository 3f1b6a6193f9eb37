// Reading the 3D view's settings through Qt's INI reader.
#include "view_settings.h"

#include <QSettings>
#include <QString>

namespace cardan::view3d {

ViewSettings readViewSettings(const std::filesystem::path& programDir) {
    ViewSettings settings;
    const std::filesystem::path file = programDir / std::filesystem::path(kViewSettingsFile);
    QSettings ini(QString::fromStdString(file.string()), QSettings::IniFormat);
    bool isNumber = false;
    const qulonglong faces =
        ini.value(QStringLiteral("view/standInAboveFaces")).toString().trimmed().toULongLong(
            &isNumber);
    if (isNumber)
        settings.standInAboveFaces = static_cast<std::size_t>(faces);
    return settings;
}

} // namespace cardan::view3d
