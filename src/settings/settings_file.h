// The one reader and writer of the settings files in the program directory (INI files read
// and written as UTF-8, so that a server name or password an office writes in by hand with
// Cyrillic letters reads as written). Each setting is named by its entry in
// `settings_table.h`; what a value means, and the message a bad one gives, stays with the
// part of the program that owns it.
#pragma once

#include "settings/settings_table.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QSettings;

namespace cardan::settings {

class SettingsFile {
  public:
    enum class State {
        Missing,    // no file: every entry has its default
        Read,       // read whole
        Unreadable, // there, but may not be read: every entry has its default
        Damaged,    // read with errors: what could be read is kept
    };

    // Reads the file at `file` (a settings file of the table, wherever it lies).
    explicit SettingsFile(const std::filesystem::path& file);
    // Reads the file that holds `entry` under the program directory.
    SettingsFile(const std::filesystem::path& programDir, const SettingEntry& entry);
    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    State state() const { return state_; }
    const std::filesystem::path& path() const { return path_; }

    // The entry's value as the file holds it, its default where the file or key is missing.
    std::string value(const SettingEntry& entry) const;

  private:
    std::filesystem::path path_;
    State state_ = State::Missing;
    std::unique_ptr<QSettings> ini_;
};

// One setting's value from its own file under the program directory; its default when the
// file or the key is missing or the file may not be read.
std::string readSetting(const std::filesystem::path& programDir, const SettingEntry& entry);

enum class Access {
    Anyone,    // the file's permissions as the user's umask gives them
    OwnerOnly, // read and write for the owner alone, from before the first byte is written
};

enum class WriteResult {
    Written,
    NotWritten,    // the folder or the file could not be made or written
    NoSpace,       // not written: the disk has no room left for it
    NotRestricted, // written, but its permissions could not be narrowed to the owner
};

// Writes the values into `file` (creating its folder and the file on need); the file's
// other keys are kept.
WriteResult writeSettings(const std::filesystem::path& file,
                          const std::vector<std::pair<SettingEntry, std::string>>& values,
                          Access access = Access::Anyone);

} // namespace cardan::settings
