// Every writer of the program on a disk that has filled up: the catalogue's post, password
// change, copy and settings, a size list, the critical speed report and the layout file. Each
// says "Недостаточно места на диске" naming the file it was writing and leaves the old file
// as it was; with room again, what was there before is all there.
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_copy.h"
#include "catalogue/paths.h"
#include "catalogue/settings.h"
#include "document/layout_document.h"
#include "layout_examples.h"
#include "shaft_search/list_file.h"
#include "small_disk.h"
#include "supplementary/report/critical_speed_report.h"
#include "temp_dir.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace cardan {
namespace {

namespace fs = std::filesystem;
using fixtures::SmallDisk;

constexpr const char* kPassword = "пароль";

// Every file on the disk but the filler, with its bytes.
std::map<std::string, std::string> filesOn(const SmallDisk& disk) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(disk.path()))
        if (entry.is_regular_file() && entry.path() != disk.filler())
            files[fs::relative(entry.path(), disk.path()).string()] =
                fixtures::readFile(entry.path());
    return files;
}

// The engine's log and shared memory come and go with its connections.
bool isEngineCompanion(const std::string& name) {
    for (const char* suffix : {"-wal", "-shm"})
        if (name.size() > 4 && name.compare(name.size() - 4, 4, suffix) == 0)
            return true;
    return false;
}

// Rows enough that a copy of the catalogue takes some room.
constexpr int kRows = 60;

// A catalogue of long rows, encrypted, on the disk.
void makeCatalogueWithRow(const fs::path& programDir) {
    ASSERT_TRUE(catalogue::writeDatabasePassword(programDir, kPassword).ok());
    ASSERT_TRUE(catalogue::createCatalogue(programDir).ok());
    catalogue::Catalogue c(programDir);
    ASSERT_TRUE(c.connect().ok());
    catalogue::Dataset& rows = c[catalogue::DatasetId::Query_Koordin];
    for (int i = 0; i < kRows; ++i) {
        ASSERT_TRUE(rows.append().ok());
        ASSERT_TRUE(
            rows.writeText("Obozn_koordin", std::to_string(i) + std::string(250, 'a')).ok());
        const catalogue::Status posted = rows.post();
        ASSERT_TRUE(posted.ok()) << posted.message();
    }
}

// The catalogue opens with the recorded password and holds its rows.
void expectCatalogueAsItWas(const fs::path& programDir) {
    catalogue::InstallationSettings settings;
    ASSERT_TRUE(catalogue::readSettings(programDir, settings).ok());
    EXPECT_EQ(settings.databasePassword, kPassword);
    catalogue::Catalogue c(programDir);
    const catalogue::Status connected = c.connect();
    ASSERT_TRUE(connected.ok()) << connected.message();
    EXPECT_EQ(c[catalogue::DatasetId::Query_Koordin].recordCount(), kRows);
    EXPECT_FALSE(fs::exists(catalogue::databasePath(programDir).string() + ".new"));
}

report::CriticalSpeedReport reportTab() {
    report::CriticalSpeedReport r;
    r.vehicleModel = "МАЗ-103";
    r.criticalSpeed = "5598,5";
    r.userName = "engineer";
    r.dateText = "16.12.2026";
    r.schemePng = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(4000, 'x');
    return r;
}

struct Writer {
    const char* what;
    // Makes the old files while the disk has room.
    std::function<void(const SmallDisk&)> prepare;
    // Fills the disk (as far as the case wants) and writes; the message of the failure.
    std::function<std::string(const SmallDisk&)> write;
    // The file the message names, under the disk.
    const char* named;
    // With room again: what was there is all there.
    std::function<void(const SmallDisk&)> asItWas;
};

class FullDisk : public ::testing::TestWithParam<Writer> {};

TEST_P(FullDisk, TellsTheFileAndLeavesTheOldOneAsItWas) {
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot();
    const Writer& writer = GetParam();
    writer.prepare(disk);
    const auto before = filesOn(disk);

    const std::string message = writer.write(disk);
    disk.makeRoom();

    EXPECT_NE(message.find("Недостаточно места на диске"), std::string::npos) << message;
    const fs::path named = disk / writer.named;
    EXPECT_NE(message.find("«" + named.string() + "»"), std::string::npos) << message;
    // No file is cut short or left half-made beside the old ones.
    auto after = filesOn(disk);
    for (auto it = after.begin(); it != after.end();)
        it = isEngineCompanion(it->first) ? after.erase(it) : std::next(it);
    for (const auto& [name, bytes] : before) {
        if (isEngineCompanion(name))
            continue;
        ASSERT_TRUE(after.count(name)) << name << " is gone";
        // The catalogue file itself may be rewritten by the engine as it leaves its log.
        if (name.find("DB_Cal_KardVal.db") == std::string::npos) {
            EXPECT_EQ(after[name], bytes) << name << " changed";
        }
        after.erase(name);
    }
    for (const auto& [name, bytes] : after)
        ADD_FAILURE() << name << " left behind";
    if (writer.asItWas)
        writer.asItWas(disk);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, FullDisk,
    ::testing::Values(
        Writer{"CataloguePost", [](const SmallDisk& disk) { makeCatalogueWithRow(disk.path()); },
               [](const SmallDisk& disk) {
                   catalogue::Catalogue c(disk.path());
                   if (!c.connect().ok())
                       return std::string("no connection");
                   disk.fill();
                   catalogue::Dataset& rows = c[catalogue::DatasetId::Query_Koordin];
                   (void)rows.append();
                   // Rows until the log needs a page the disk does not have.
                   for (int i = 0; i < 40; ++i) {
                       (void)rows.append();
                       (void)rows.writeText("Obozn_koordin", "Б" + std::string(250, 'b'));
                       const catalogue::Status posted = rows.post();
                       if (!posted.ok())
                           return posted.message();
                   }
                   return std::string("all posted");
               },
               "Data/DB_Cal_KardVal.db",
               [](const SmallDisk& disk) { expectCatalogueAsItWas(disk.path()); }},
        Writer{"PasswordChangeOnAFullDisk",
               [](const SmallDisk& disk) { makeCatalogueWithRow(disk.path()); },
               [](const SmallDisk& disk) {
                   disk.fill();
                   return catalogue::changePassword(disk.path(), "новый").message();
               },
               "Data/DB_Cal_KardVal.db",
               [](const SmallDisk& disk) { expectCatalogueAsItWas(disk.path()); }},
        Writer{"PasswordChangeWithoutRoomForTheCopy",
               [](const SmallDisk& disk) { makeCatalogueWithRow(disk.path()); },
               [](const SmallDisk& disk) {
                   disk.fill(48 * 1024);
                   return catalogue::changePassword(disk.path(), "новый").message();
               },
               "Data/DB_Cal_KardVal.db.new",
               [](const SmallDisk& disk) { expectCatalogueAsItWas(disk.path()); }},
        Writer{"PasswordSetting", [](const SmallDisk& disk) { makeCatalogueWithRow(disk.path()); },
               [](const SmallDisk& disk) {
                   disk.fill();
                   return catalogue::writeDatabasePassword(disk.path(), "новый").message();
               },
               "Data/database.ini",
               [](const SmallDisk& disk) { expectCatalogueAsItWas(disk.path()); }},
        Writer{"CatalogueCopy",
               [](const SmallDisk& disk) {
                   ASSERT_TRUE(catalogue::writeDatabasePassword(disk.path(), kPassword).ok());
               },
               [](const SmallDisk& disk) {
                   fixtures::TempDir source;
                   makeCatalogueWithRow(source.path());
                   disk.fill();
                   std::vector<catalogue::CopiedTable> copied;
                   return catalogue::copyCatalogue(
                              catalogue::parseLocation(
                                  catalogue::databasePath(source.path()).string()),
                              catalogue::parseLocation(
                                  catalogue::databasePath(disk.path()).string()),
                              copied)
                       .message();
               },
               "Data/DB_Cal_KardVal.db", nullptr},
        Writer{"SizeList",
               [](const SmallDisk& disk) {
                   fs::create_directories(disk / "Settings");
                   std::vector<std::string> items =
                       shaft_search::builtInItems(shaft_search::kFlangeList);
                   ASSERT_TRUE(
                       shaft_search::addSize(items, "T-250", disk.path(), shaft_search::kFlangeList)
                           .saved);
               },
               [](const SmallDisk& disk) {
                   disk.fill();
                   std::vector<std::string> items =
                       shaft_search::builtInItems(shaft_search::kFlangeList);
                   return shaft_search::addSize(items, "T-300", disk.path(),
                                                shaft_search::kFlangeList)
                       .message;
               },
               "Settings/ComboBox_T_vil_flan.dat", nullptr},
        Writer{"CriticalSpeedReport",
               [](const SmallDisk& disk) {
                   fixtures::writeFile(disk / "отчёт.docx", "the report of yesterday");
               },
               [](const SmallDisk& disk) {
                   disk.fill();
                   return report::writeCriticalSpeedReport(reportTab(),
                                                           (disk / "отчёт.docx").string())
                       .message;
               },
               "отчёт.docx", nullptr},
        Writer{"LayoutFile",
               [](const SmallDisk& disk) {
                   fixtures::writeFile(disk / "компоновка.json", "{\"format_version\": 2}");
               },
               [](const SmallDisk& disk) {
                   LayoutDocument document(disk.path());
                   document.layout() = fixtures::parallelLayout();
                   disk.fill();
                   return document
                       .saveLayout(QString::fromStdString((disk / "компоновка.json").string()))
                       .message;
               },
               "компоновка.json", nullptr}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace cardan
