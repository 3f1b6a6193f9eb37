// Reading and writing the settings files through Qt's INI reader and writer.
#include "settings/settings_file.h"

#include <QSettings>
#include <QString>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <system_error>
#include <unistd.h>

namespace cardan::settings {

namespace {

QString toQString(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// Qt 6 reads and writes UTF-8 by itself.
void useUtf8(QSettings& ini) {
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    ini.setIniCodec("UTF-8");
#else
    (void)ini;
#endif
}

// Creates the file empty with owner-only permissions before anything is written into it,
// and narrows the permissions of an existing file, so the password is never readable by
// others, not even for a moment.
bool makeOwnerOnlyFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    const bool narrowed = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return narrowed;
}

// Qt's writer does not pass on why a write failed; a disk whose room is less than the file
// takes is taken for the reason. The file is written whole beside the old one, so it needs
// room for all of it, and a block at least.
WriteResult failedWrite(const std::filesystem::path& file) {
    struct statvfs disk {};
    if (::statvfs(file.parent_path().empty() ? "." : file.parent_path().c_str(), &disk) != 0)
        return WriteResult::NotWritten;
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    const unsigned long long needed = (error ? 0 : size) + disk.f_frsize;
    const unsigned long long room = static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize;
    return room < needed ? WriteResult::NoSpace : WriteResult::NotWritten;
}

} // namespace

SettingsFile::SettingsFile(const std::filesystem::path& file) : path_(file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return;
    if (::access(file.c_str(), R_OK) != 0) {
        state_ = State::Unreadable;
        return;
    }
    ini_ = std::make_unique<QSettings>(toQString(file), QSettings::IniFormat);
    useUtf8(*ini_);
    state_ = ini_->status() == QSettings::NoError ? State::Read : State::Damaged;
}

SettingsFile::SettingsFile(const std::filesystem::path& programDir, const SettingEntry& entry)
    : SettingsFile(program_directory::under(programDir, entry.file)) {}

SettingsFile::~SettingsFile() = default;

std::string SettingsFile::value(const SettingEntry& entry) const {
    if (ini_ == nullptr)
        return std::string(entry.defaultValue);
    return ini_->value(toQString(entry.key), toQString(entry.defaultValue))
        .toString()
        .toStdString();
}

std::string readSetting(const std::filesystem::path& programDir, const SettingEntry& entry) {
    return SettingsFile(programDir, entry).value(entry);
}

WriteResult writeSettings(const std::filesystem::path& file,
                          const std::vector<std::pair<SettingEntry, std::string>>& values,
                          Access access) {
    const bool ownerOnly = access == Access::OwnerOnly;
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error)
        return WriteResult::NotWritten;
    if (ownerOnly && !makeOwnerOnlyFile(file))
        return failedWrite(file);
    {
        QSettings ini(toQString(file), QSettings::IniFormat);
        useUtf8(ini);
        std::vector<std::optional<QVariant>> before;
        for (const auto& [entry, value] : values) {
            const QString key = toQString(entry.key);
            before.push_back(ini.contains(key) ? std::optional<QVariant>(ini.value(key))
                                               : std::nullopt);
            ini.setValue(key, QString::fromStdString(value));
        }
        ini.sync();
        if (ini.status() != QSettings::NoError) {
            // Qt keeps a file's unwritten values for the next reader of the same file, who
            // would write them when done; put back what the file holds.
            for (std::size_t i = 0; i < values.size(); ++i) {
                const QString key = toQString(values[i].first.key);
                if (before[i])
                    ini.setValue(key, *before[i]);
                else
                    ini.remove(key);
            }
            return failedWrite(file);
        }
    }
    // The writer replaces the file through a temporary one; keep the result owner-only.
    if (ownerOnly && ::chmod(file.c_str(), 0600) != 0)
        return WriteResult::NotRestricted;
    return WriteResult::Written;
}

} // namespace cardan::settings
