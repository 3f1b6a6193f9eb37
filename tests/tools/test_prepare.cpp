// The installation step: an empty program directory gets everything the program opens;
// a second run writes nothing; the engineer's catalogue, password setting, list files and
// own model files stay byte for byte; a password setting without a catalogue gets a
// catalogue with that password, the reverse is left alone, with a warning unless an empty
// password opens it; an interrupted run leaves nothing half-made; and the setup script's
// function runs the same step.
#include "catalogue/catalogue.h"
#include "catalogue/paths.h"
#include "catalogue/settings.h"
#include "install/program_dir.h"
#include "models/installed_models.h"
#include "offscreen_gui.h"
#include "schemes/scheme_pictures.h"
#include "shaft_search/list_file.h"
#include "temp_dir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sys/stat.h>

using namespace cardan;
using fixtures::readFile;
using fixtures::writeFile;
namespace fs = std::filesystem;

namespace {

// The constants are copied into std::string so they can be joined to paths and compared against
// set members.
const std::string kDatabase(catalogue::kDatabaseFile);
const std::string kSettings(catalogue::kSettingsFile);

// Lists every relative path a first run must create: the database, the settings, the two list
// files, each model file and each scheme picture.
std::set<std::string> everythingInstalled() {
    std::set<std::string> files{kDatabase, kSettings, "Settings/ComboBox_T_vil_flan.dat",
                                "Settings/ComboBox_Harnir.dat"};
    for (const models::ModelFile& f : models::installedModelFiles())
        files.insert(f.relativePath);
    for (const schemes::SchemeFile& f : schemes::schemeFiles())
        files.insert(f.relativePath);
    return files;
}

// The mask 07777 drops the file-type bits and keeps the permission, setuid, setgid and sticky
// bits. If stat fails, st stays zeroed and the result is 0.
unsigned permissions(const fs::path& file) {
    struct stat st {};
    ::stat(file.c_str(), &st);
    return st.st_mode & 07777;
}

struct FileState {
    std::string bytes;
    unsigned mode;
    fs::file_time_type written;
    // The write time is part of equality, so a rewrite with identical bytes still counts as a
    // change.
    bool operator==(const FileState& o) const {
        return bytes == o.bytes && mode == o.mode && written == o.written;
    }
};

// Every file under the directory with its bytes, permissions and time of writing.
std::map<std::string, FileState> snapshot(const fs::path& dir) {
    std::map<std::string, FileState> files;
    // Only regular files are recorded, so folders that are created or left empty do not show.
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), dir).generic_string()] = {
                readFile(entry.path()), permissions(entry.path()), entry.last_write_time()};
    return files;
}

int shaftCount(const fs::path& programDir) {
    catalogue::Catalogue c(programDir);
    // A failed connection adds a non-fatal failure and returns -1, so count checks such as >= 200
    // fail too without stopping the test.
    const catalogue::Status status = c.connect();
    EXPECT_TRUE(status.ok()) << status.message();
    return status.ok() ? c.dataset(catalogue::DatasetId::Query_Kard).recordCount() : -1;
}

class Prepare : public ::testing::Test {
  protected:
    install::PrepareReport prepare() {
        install::PrepareReport report = install::prepareProgramDir(dir.path());
        // A failed prepare is recorded, but the report is still returned, so later checks can show
        // what else went wrong.
        EXPECT_TRUE(report.ok) << report.error;
        return report;
    }

    // Each test gets a new, empty program directory, removed when the test ends.
    fixtures::TempDir dir;
};

TEST_F(Prepare, FillsAnEmptyDirectoryWithEverythingTheProgramOpens) {
    const install::PrepareReport report = prepare();
    EXPECT_TRUE(report.warnings.empty());
    // The comparison is made as sets, so the order of created does not matter and duplicates would
    // be hidden.
    EXPECT_EQ(std::set<std::string>(report.created.begin(), report.created.end()),
              everythingInstalled());
    for (const std::string& folder : install::programFolders())
        EXPECT_TRUE(fs::is_directory(dir / folder)) << folder;
    // The settings file holds the catalogue password, so it must be readable by the owner only.
    EXPECT_EQ(permissions(dir / kSettings), 0600u) << "the password readable by others";
    EXPECT_GE(shaftCount(dir.path()), 200);
    for (const models::ModelFile& f : models::installedModelFiles())
        EXPECT_TRUE(readFile(dir / f.relativePath) == f.bytes()) << f.relativePath;
    // After a clean run, the staging folder is gone and Temp is left empty.
    EXPECT_FALSE(fs::exists(dir / "Temp/install-staging"));
    EXPECT_TRUE(fs::is_empty(dir / "Temp"));
}

TEST_F(Prepare, WritesTheSizeListsWithTheirBuiltInItems) {
    prepare();
    for (const shaft_search::SizeList* list :
         {&shaft_search::kFlangeList, &shaft_search::kJointList}) {
        const fs::path file = shaft_search::listFilePath(dir.path(), *list);
        // The file on disk must match, byte for byte, what the encoder produces for the built-in
        // items.
        EXPECT_EQ(readFile(file), shaft_search::encodeListFile(list->objectName,
                                                               shaft_search::builtInItems(*list)));
        const shaft_search::ListRead read = shaft_search::readListFile(file);
        ASSERT_TRUE(read.isDone()) << read.message;
        EXPECT_EQ(read.items, shaft_search::builtInItems(*list));
    }
    // The flange list as the engineer extended it stays, the missing joint list is written.
    ASSERT_TRUE(shaft_search::writeListFile(dir / "Settings/ComboBox_T_vil_flan.dat",
                                            "ComboBox_T_vil_flan", {"T-250"})
                    .isDone());
    // The engineer's extended flange list is kept while the joint list is removed, so the second
    // run must create exactly the one missing file.
    fs::remove(dir / "Settings/ComboBox_Harnir.dat");
    const install::PrepareReport again = prepare();
    EXPECT_EQ(again.created, std::vector<std::string>{"Settings/ComboBox_Harnir.dat"});
    EXPECT_EQ(shaft_search::readListFile(dir / "Settings/ComboBox_T_vil_flan.dat").items,
              std::vector<std::string>{"T-250"});
}

TEST_F(Prepare, SecondRunWritesNothing) {
    prepare();
    const auto before = snapshot(dir.path());
    const install::PrepareReport again = prepare();
    EXPECT_TRUE(again.created.empty());
    // Equal snapshots, write times included, show the second run did not even rewrite identical
    // bytes.
    EXPECT_TRUE(snapshot(dir.path()) == before);
    EXPECT_FALSE(install::needsPictures(dir.path()));
}

TEST_F(Prepare, KeepsTheEngineersCatalogueSettingsListsAndModelsByteForByte) {
    // These contents are not valid catalogue, list or STL data: the step must keep them regardless
    // of their format.
    const std::map<std::string, std::string> own{
        {kDatabase, "the engineer's catalogue, years of entries"},
        {kSettings, "[database]\npassword=engineers-own\n"},
        {"Settings/ComboBox_T_vil_flan.dat", std::string("TPF0\x0bTComboBox\x00", 16)},
        {"Settings/ComboBox_Harnir.dat", "TPF0 joint sizes"},
        {"Modeli/Kardan/KV_KPP.STL", "a shaft model from the engineer's CAD"},
    };
    for (const auto& [path, bytes] : own)
        writeFile(dir / path, bytes);
    // 0640 differs from the 0600 the step sets on its own settings file, so a chmod would show in
    // the snapshot.
    fs::permissions(dir / kSettings, fs::perms(0640));
    const auto before = snapshot(dir.path());

    const install::PrepareReport report = prepare();
    const auto after = snapshot(dir.path());
    for (const auto& [path, bytes] : own) {
        // at() throws if a file vanished, which fails the test as well.
        EXPECT_TRUE(after.at(path) == before.at(path)) << path << " was touched";
        EXPECT_EQ(std::count(report.created.begin(), report.created.end(), path), 0) << path;
    }
    EXPECT_TRUE(after.count("Modeli/Kardan/KV_Most.STL")) << "what was missing is filled in";
    EXPECT_TRUE(after.count("Images/Shema_ustanovki_sboku.bmp"));
}

// The installed package ships its models, pictures and lists: a missing file is copied
// from there (an office may ship a model of its own), what is not shipped is made, and
// what the engineer has is still never replaced.
TEST_F(Prepare, CopiesShippedDataInsteadOfMakingItAndStillKeepsTheEngineers) {
    fixtures::TempDir shipped;
    writeFile(shipped / "Modeli/Most/Most.stl", "the office's own axle model");
    writeFile(shipped / "Modeli/Kardan/KV_KPP.STL", "shipped, but the engineer has one");
    for (const schemes::SchemeFile& f : schemes::schemeFiles())
        writeFile(shipped / f.relativePath, "shipped picture " + f.relativePath);
    writeFile(dir / "Modeli/Kardan/KV_KPP.STL", "the engineer's shaft model");
    // The pictures are all shipped, so none need drawing. Without a shipped directory, they all
    // do.
    EXPECT_FALSE(install::needsPictures(dir.path(), shipped.path()))
        << "shipped pictures are copied, none drawn";
    EXPECT_TRUE(install::needsPictures(dir.path()));

    // The step copies the shipped axle model, keeps the engineer's shaft model rather than the
    // shipped one, and generates the remaining models.
    const install::PrepareReport report = install::prepareProgramDir(dir.path(), shipped.path());
    ASSERT_TRUE(report.ok) << report.error;
    EXPECT_EQ(readFile(dir / "Modeli/Most/Most.stl"), "the office's own axle model");
    EXPECT_EQ(readFile(dir / "Modeli/Kardan/KV_KPP.STL"), "the engineer's shaft model");
    for (const schemes::SchemeFile& f : schemes::schemeFiles())
        EXPECT_EQ(readFile(dir / f.relativePath), "shipped picture " + f.relativePath);
    for (const models::ModelFile& f : models::installedModelFiles()) {
        const bool shippedOrOwn = f.relativePath == "Modeli/Most/Most.stl" ||
                                  f.relativePath == "Modeli/Kardan/KV_KPP.STL";
        EXPECT_TRUE(shippedOrOwn || readFile(dir / f.relativePath) == f.bytes()) << f.relativePath;
    }
    EXPECT_GE(shaftCount(dir.path()), 200) << "the sample catalogue is made, never shipped";
}

TEST_F(Prepare, MakesTheCatalogueWithAnExistingPasswordSetting) {
    // The password setting comes first, so the catalogue the step makes must be encrypted with
    // that password.
    ASSERT_TRUE(catalogue::writeDatabasePassword(dir.path(), "engineers-password").ok());
    const std::string setting = readFile(dir / kSettings);

    prepare();
    EXPECT_EQ(readFile(dir / kSettings), setting);
    EXPECT_GE(shaftCount(dir.path()), 200);
    catalogue::Database db;
    // A different password fails to open it, which shows the sample was not made with a new random
    // one.
    EXPECT_FALSE(db.open(dir / kDatabase, "another-password").ok());
}

TEST_F(Prepare, LeavesACatalogueWithoutItsPasswordSettingAlone) {
    // A new random password could never open it: say so and change nothing.
    writeFile(dir / kDatabase, "an encrypted catalogue copied from elsewhere");
    const install::PrepareReport report = prepare();
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_NE(report.warnings[0].find("database.ini"), std::string::npos) << report.warnings[0];
    EXPECT_FALSE(fs::exists(dir / kSettings));
    EXPECT_EQ(readFile(dir / kDatabase), "an encrypted catalogue copied from elsewhere");
}

TEST_F(Prepare, UsesAPlainCatalogueWithoutAPasswordSettingSilently) {
    // An empty password opens it: nothing is missing and nothing needs saying, on any run.
    ASSERT_TRUE(catalogue::createCatalogue(dir.path()).ok());
    const FileState catalogueBefore = snapshot(dir.path()).at(kDatabase);
    for (int run = 1; run <= 2; ++run) {
        const install::PrepareReport report = prepare();
        // The message after << is evaluated only on failure, when warnings is non-empty, so
        // warnings[0] is never read from an empty vector.
        EXPECT_TRUE(report.warnings.empty()) << "run " << run << ": " << report.warnings[0];
        EXPECT_FALSE(fs::exists(dir / kSettings));
        EXPECT_TRUE(snapshot(dir.path()).at(kDatabase) == catalogueBefore) << "run " << run;
    }
    // A count of 0 shows the step kept the engineer's empty catalogue instead of placing the
    // 200-shaft sample.
    EXPECT_EQ(shaftCount(dir.path()), 0); // the engineer's own catalogue, not the sample
}

TEST_F(Prepare, ClearsWhatAnInterruptedRunLeftAndPlacesWholeFiles) {
    // These stand for half-written files left in staging by an interrupted run. The step must
    // discard them, not move them into place.
    writeFile(dir / "Temp/install-staging/Data/DB_Cal_KardVal.db", "half a catalogue");
    writeFile(dir / "Temp/install-staging/Modeli/Most/Most.stl", "half a model");
    prepare();
    EXPECT_FALSE(fs::exists(dir / "Temp/install-staging"));
    // This relies on Modeli/Most/Most.stl being the first entry in the installed model list.
    EXPECT_TRUE(readFile(dir / "Modeli/Most/Most.stl") ==
                models::installedModelFiles().front().bytes());
    EXPECT_GE(shaftCount(dir.path()), 200);
}

TEST_F(Prepare, ReportsAFolderItCannotMakeAndPlacesNoCatalogue) {
    // A file sits where the Modeli folder must go, so creating the folder fails.
    writeFile(dir / "Modeli", "a file where the models folder belongs");
    const install::PrepareReport report = install::prepareProgramDir(dir.path());
    EXPECT_FALSE(report.ok);
    // rfind(..., 0) == 0 tests that the error starts with the folder-creation message.
    EXPECT_EQ(report.error.rfind("Не удалось создать папку", 0), 0u) << report.error;
    EXPECT_NE(report.error.find("Modeli"), std::string::npos) << report.error;
    // On failure, the blocking file is untouched and neither the catalogue nor the password
    // setting is written.
    EXPECT_EQ(readFile(dir / "Modeli"), "a file where the models folder belongs");
    EXPECT_FALSE(fs::exists(dir / kDatabase));
    EXPECT_FALSE(fs::exists(dir / kSettings));
}

TEST(RandomPassword, IsLongOfLettersAndDigitsAndNewEachTime) {
    const std::string a = install::randomPassword(), b = install::randomPassword();
    // The password is 24 characters drawn only from ASCII letters and digits, and two calls give
    // different values.
    EXPECT_EQ(a.size(), 24u);
    EXPECT_EQ(a.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
              std::string::npos);
    EXPECT_NE(a, b);
}

// Runs the setup script's prepare_program_dir for `programDir`; returns its exit status
// and leaves what it printed in `output`.
int runSetupFunction(const fs::path& programDir, const fs::path& outputFile) {
    const std::string command =
        "BUILD_DIR='" CARDAN_BUILD_DIR "' PROGRAM_DIR='" + programDir.string() +
        "' bash -c 'source \"" CARDAN_SOURCE_DIR "/scripts/setup.sh\" && prepare_program_dir' >'" +
        outputFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    // system() returns a wait status. A shell killed by a signal gives -1 rather than an exit
    // code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SetupScript, PreparesTheSameFilesInAnyDirectoryAndThenReportsNothingToDo) {
    fixtures::TempDir first, second, logs;
    ASSERT_EQ(runSetupFunction(first.path(), logs / "first.txt"), 0)
        << readFile(logs / "first.txt");
    ASSERT_EQ(runSetupFunction(second.path(), logs / "second.txt"), 0);
    // Another process, another directory: the same models and pictures, a new password.
    for (const auto& f : models::installedModelFiles())
        EXPECT_TRUE(readFile(first / f.relativePath) == readFile(second / f.relativePath))
            << f.relativePath;
    for (const auto& f : schemes::schemeFiles())
        EXPECT_TRUE(readFile(first / f.relativePath) == readFile(second / f.relativePath))
            << f.relativePath;
    // Each directory gets its own random password, so the settings files must differ even though
    // every generated model and picture matches.
    EXPECT_NE(readFile(first / kSettings), readFile(second / kSettings));

    // A third run on the first directory must succeed and print the script's nothing-changed
    // message.
    ASSERT_EQ(runSetupFunction(first.path(), logs / "again.txt"), 0);
    EXPECT_NE(readFile(logs / "again.txt").find("ничего не изменено"), std::string::npos)
        << readFile(logs / "again.txt");
}

} // namespace
