// The settings table and the one reader of the settings files: each setting is found in its
// own file and nowhere else, and a file the main window writes today (through Qt without a
// text codec, so Cyrillic is escaped) reads back as written through the UTF-8 reader.
#include "settings/settings_file.h"
#include "temp_dir.h"

#include <QSettings>
#include <QString>
#include <gtest/gtest.h>
#include <set>
#include <utility>

using namespace cardan;
using namespace cardan::settings;

namespace {

TEST(SettingsTable, EverySettingHasItsOwnKeyInAFileOfTheProgramDirectory) {
    const std::set<std::string_view> files{program_directory::kDatabaseSettingsFile,
                                           program_directory::kViewSettingsFile,
                                           program_directory::kProgramSettingsFile};
    std::set<std::pair<std::string_view, std::string_view>> seen;
    for (const SettingEntry& entry : kAllSettings) {
        EXPECT_EQ(files.count(entry.file), 1u) << entry.key;
        EXPECT_TRUE(seen.insert({entry.file, entry.key}).second) << entry.key << " twice";
    }
}

TEST(SettingsFile, EachSettingIsReadFromItsOwnFile) {
    fixtures::TempDir dir;
    // The same key in the wrong file must not be taken.
    fixtures::writeFile(dir / std::string(program_directory::kDatabaseSettingsFile),
                        "[view]\nstandInAboveFaces=7\n[layout]\nfolder=/не/здесь\n");
    EXPECT_EQ(readSetting(dir.path(), kStandInAboveFaces), kStandInAboveFaces.defaultValue);
    EXPECT_EQ(readSetting(dir.path(), kLayoutFolder), "");

    fixtures::writeFile(dir / std::string(program_directory::kViewSettingsFile),
                        "[view]\nstandInAboveFaces=7\n");
    EXPECT_EQ(readSetting(dir.path(), kStandInAboveFaces), "7");
    EXPECT_EQ(SettingsFile(dir.path(), kStandInAboveFaces).state(), SettingsFile::State::Read);
    EXPECT_EQ(SettingsFile(dir.path(), kLayoutFolder).state(), SettingsFile::State::Missing);
}

TEST(SettingsFile, ReadsAFolderTheMainWindowWroteWithoutACodec) {
    fixtures::TempDir dir;
    const std::filesystem::path file = dir / std::string(program_directory::kProgramSettingsFile);
    std::filesystem::create_directories(file.parent_path());
    const std::string folder = "/home/инженер/Компоновки, 2026";
    {
        QSettings written(QString::fromStdString(file.string()), QSettings::IniFormat);
        written.setValue(QString::fromUtf8(kLayoutFolder.key.data(), kLayoutFolder.key.size()),
                         QString::fromStdString(folder));
    }
    EXPECT_EQ(readSetting(dir.path(), kLayoutFolder), folder);
}

TEST(SettingsFile, WritingKeepsTheFileOtherKeysAndRefusesAFolderThatCannotBeMade) {
    fixtures::TempDir dir;
    const std::filesystem::path file = dir / std::string(program_directory::kDatabaseSettingsFile);
    ASSERT_EQ(writeSettings(file, {{kServerHost, "сервер"}, {kServerPort, "5433"}}),
              WriteResult::Written);
    ASSERT_EQ(writeSettings(file, {{kServerPort, "5434"}}, Access::OwnerOnly),
              WriteResult::Written);
    const SettingsFile read(file);
    EXPECT_EQ(read.value(kServerHost), "сервер");
    EXPECT_EQ(read.value(kServerPort), "5434");
    EXPECT_EQ(read.value(kServerTls), kServerTls.defaultValue);
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // A file where the folder should be: nothing is written anywhere.
    fixtures::writeFile(dir / "blocked", "");
    EXPECT_EQ(
        writeSettings(dir / "blocked" / std::string(program_directory::kDatabaseSettingsFileName),
                      {{kServerPort, "1"}}),
        WriteResult::NotWritten);
    EXPECT_EQ(fixtures::readFile(dir / "blocked"), "");
}

} // namespace
