// The catalogue file: creation, the password setting and its permissions, encryption,
// a wrong password and damaged files failing cleanly, and changing the password.
#include "catalogue/catalogue.h"
#include "catalogue/paths.h"
#include "catalogue/settings.h"
#include "catalogue_fixture.h"
#include "file_lock.h"
#include "small_disk.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <iterator>
#include <optional>
#include <sqlcipher/sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace cardan::catalogue;
using cardan::fixtures::addRows;
using cardan::fixtures::FileLock;
using cardan::fixtures::makeCatalogue;
using cardan::fixtures::ProgramDir;

namespace {

std::string fileStart(const std::filesystem::path& file, std::size_t bytes) {
    std::ifstream in(file, std::ios::binary);
    std::string start(bytes, '\0');
    in.read(start.data(), static_cast<std::streamsize>(bytes));
    return start;
}

unsigned permissionsOf(const std::filesystem::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_mode & 0777;
}

std::vector<std::string> koordinNames(const ProgramDir& dir) {
    Catalogue catalogue(dir.path());
    std::vector<std::string> names;
    if (!catalogue.connect().ok())
        return {"(не подключилось)"};
    Dataset& d = catalogue[DatasetId::Query_Koordin];
    for (int row = 0; row < d.recordCount(); ++row)
        names.push_back(d.text(row, d.fieldIndex("Obozn_koordin")));
    return names;
}

void addKoordin(const ProgramDir& dir, const char* name) {
    Catalogue catalogue(dir.path());
    ASSERT_TRUE(catalogue.connect().ok());
    addRows(catalogue[DatasetId::Query_Koordin], "Obozn_koordin", {name});
}

TEST(CatalogueFile, CreateMakesTheEightTablesAndRefusesToOverwrite) {
    ProgramDir dir;
    ASSERT_TRUE(createCatalogue(dir.path()).ok());
    EXPECT_TRUE(std::filesystem::exists(dir / "Data/DB_Cal_KardVal.db"));
    addKoordin(dir, "A");

    const Status again = createCatalogue(dir.path());
    EXPECT_FALSE(again.ok());
    EXPECT_NE(again.message().find("уже существует"), std::string::npos);
    EXPECT_EQ(koordinNames(dir), std::vector<std::string>{"A"}); // untouched

    Database db;
    ASSERT_TRUE(db.open(databasePath(dir.path()), "").ok());
    for (const TableDef& table : catalogueTables())
        EXPECT_TRUE(db.execute("SELECT * FROM " + quotedName(table.name)).ok()) << table.name;
    EXPECT_EQ(db.integrityCheck(), "ok");
}

TEST(CatalogueFile, APasswordEncryptsTheFileAndIsStoredOwnerOnly) {
    ProgramDir dir;
    makeCatalogue(dir, "с'екрет\"; DROP");
    addKoordin(dir, "Тайный набор");

    EXPECT_EQ(permissionsOf(settingsPath(dir.path())), 0600u);
    const std::string start = fileStart(databasePath(dir.path()), 16);
    EXPECT_NE(start, std::string("SQLite format 3\0", 16));
    std::ifstream in(databasePath(dir.path()), std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(whole.find("Tab_Koordin"), std::string::npos);
    EXPECT_EQ(koordinNames(dir), std::vector<std::string>{"Тайный набор"});
}

TEST(CatalogueFile, AnEmptyPasswordMeansAPlainFile) {
    ProgramDir dir;
    makeCatalogue(dir);
    EXPECT_EQ(fileStart(databasePath(dir.path()), 16), std::string("SQLite format 3\0", 16));
    EXPECT_FALSE(std::filesystem::exists(settingsPath(dir.path())));
}

TEST(CatalogueFile, AWrongPasswordFailsCleanlyAndConnectCanRunAgain) {
    ProgramDir dir;
    makeCatalogue(dir, "right");
    addKoordin(dir, "A");
    ASSERT_TRUE(writeDatabasePassword(dir.path(), "wrong").ok());

    Catalogue catalogue(dir.path());
    const Status failed = catalogue.connect();
    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.message().find("неверный пароль"), std::string::npos) << failed.message();
    EXPECT_EQ(failed.message().find("right"), std::string::npos); // never shown
    EXPECT_EQ(failed.message().find("wrong"), std::string::npos);
    EXPECT_FALSE(catalogue.isConnected());
    EXPECT_FALSE(catalogue[DatasetId::Query_Koordin].isOpen());
    EXPECT_FALSE(catalogue[DatasetId::Query_Koordin].insert().ok());

    ASSERT_TRUE(writeDatabasePassword(dir.path(), "right").ok());
    ASSERT_TRUE(catalogue.connect().ok());
    EXPECT_EQ(catalogue[DatasetId::Query_Koordin].readText("Obozn_koordin"), "A");
}

TEST(CatalogueFile, AFileAnotherProgramHoldsIsWaitedForAndThenReportedAsBusy) {
    ProgramDir dir;
    makeCatalogue(dir);
    addKoordin(dir, "A");
    {
        // Held for longer than the connect waits: busy, not a wrong password.
        FileLock lock(databasePath(dir.path()));
        ASSERT_TRUE(lock.held());
        Catalogue catalogue(dir.path());
        const Status failed = catalogue.connect();
        ASSERT_FALSE(failed.ok());
        EXPECT_NE(failed.message().find("база занята другой программой"), std::string::npos)
            << failed.message();
        EXPECT_EQ(failed.message().find("пароль"), std::string::npos) << failed.message();
    }
    // Held for a moment: the connect waits and opens.
    FileLock lock(databasePath(dir.path()));
    ASSERT_TRUE(lock.held());
    std::thread letGo([&lock] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        lock.release();
    });
    Catalogue catalogue(dir.path());
    const Status connected = catalogue.connect();
    letGo.join();
    ASSERT_TRUE(connected.ok()) << connected.message();
    EXPECT_EQ(catalogue[DatasetId::Query_Koordin].readText("Obozn_koordin"), "A");
}

struct Damage {
    const char* what;
    std::size_t offset; // where garbage is written; npos: cut the file to half
};

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, FailsToConnectWithAMessageAndNoCrash) {
    ProgramDir dir;
    makeCatalogue(dir);
    {
        Catalogue catalogue(dir.path());
        ASSERT_TRUE(catalogue.connect().ok());
        Dataset& kard = catalogue[DatasetId::Query_Kard];
        for (int i = 0; i < 400; ++i) {
            ASSERT_TRUE(kard.append().ok());
            ASSERT_TRUE(kard.writeText("Nomer", "Вал " + std::to_string(i)).ok());
            ASSERT_TRUE(kard.writeText("L_vilki", std::string(200, 'x')).ok());
            ASSERT_TRUE(kard.post().ok());
        }
    }
    const std::filesystem::path file = databasePath(dir.path());
    const auto size = std::filesystem::file_size(file);
    if (GetParam().offset == std::string::npos) {
        std::filesystem::resize_file(file, size / 2);
    } else {
        std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(static_cast<std::streamoff>(GetParam().offset));
        const std::string garbage(4096, '\x5A');
        out.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }

    Catalogue catalogue(dir.path());
    const Status status = catalogue.connect();
    EXPECT_FALSE(status.ok()) << GetParam().what;
    EXPECT_FALSE(status.message().empty());
    EXPECT_FALSE(catalogue.isConnected());
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFile,
                         ::testing::Values(Damage{"header", 0}, Damage{"table pages", 4096 * 6},
                                           Damage{"cut short", std::string::npos}));

TEST(CatalogueFile, NotADatabaseAtAllFailsCleanly) {
    ProgramDir dir;
    std::filesystem::create_directories(dir / "Data");
    std::ofstream(dir / "Data/DB_Cal_KardVal.db") << "Это не база данных, а текст.\n";
    Catalogue catalogue(dir.path());
    EXPECT_FALSE(catalogue.connect().ok());
}

// Files that open as databases but hold no catalogue: connecting must leave them exactly as
// they were and say why in Russian.
struct NotACatalogue {
    const char* what;
    const char* password; // the setting; "" for none
    std::function<void(const std::filesystem::path&)> make;
};

class NotACatalogueFile : public ::testing::TestWithParam<NotACatalogue> {};

TEST_P(NotACatalogueFile, IsRefusedAndLeftByteForByte) {
    ProgramDir dir;
    const std::filesystem::path file = databasePath(dir.path());
    std::filesystem::create_directories(file.parent_path());
    GetParam().make(file);
    if (*GetParam().password != '\0') {
        ASSERT_TRUE(writeDatabasePassword(dir.path(), GetParam().password).ok());
    }
    const std::string before = cardan::fixtures::readFile(file);

    Catalogue catalogue(dir.path());
    const Status refused = catalogue.connect();
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.message().find("не является каталогом"), std::string::npos)
        << refused.message();
    EXPECT_FALSE(catalogue.isConnected());
    EXPECT_EQ(cardan::fixtures::readFile(file), before);
    for (const char* companion : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(std::filesystem::exists(file.string() + companion)) << companion;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotACatalogueFile,
    ::testing::Values(NotACatalogue{"empty", "", [](const auto& file) { std::ofstream{file}; }},
                      NotACatalogue{"empty_with_password", "пароль",
                                    [](const auto& file) { std::ofstream{file}; }},
                      NotACatalogue{"other_tables", "",
                                    [](const auto& file) {
                                        sqlite3* db = nullptr;
                                        sqlite3_open(file.c_str(), &db);
                                        sqlite3_exec(db,
                                                     "CREATE TABLE notes (text TEXT);"
                                                     "INSERT INTO notes VALUES ('не каталог')",
                                                     nullptr, nullptr, nullptr);
                                        sqlite3_close(db);
                                    }}),
    [](const auto& info) { return std::string(info.param.what); });

// The main window's box when the catalogue file does not open: its two lines, then the
// reason, so that the engineer knows whether to look for the settings, the password,
// another program or a backup.
TEST(CatalogueFile, AConnectFailureSaysWhyTheFileDidNotOpen) {
    const std::string kOpen = "Не удалось открыть базу ";
    struct Case {
        const char* what;
        const char* password; // the catalogue made with it; "" for a plain file
        std::function<void(const ProgramDir&)> spoil;
        bool holdFile;      // another program holds the whole file during the connect
        const char* reason; // after the path; "" for no third line
    };
    const auto overwriteStart = [](const ProgramDir& dir) {
        std::fstream out(databasePath(dir.path()), std::ios::binary | std::ios::in | std::ios::out);
        const std::string garbage(1024, '\x5A');
        out.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    };
    const Case cases[] = {
        {"no settings file", "пароль",
         [](const ProgramDir& dir) { std::filesystem::remove(settingsPath(dir.path())); }, false,
         ": нет файла настроек Data/database.ini с паролем базы."},
        {"wrong password", "right",
         [](const ProgramDir& dir) {
             ASSERT_TRUE(writeDatabasePassword(dir.path(), "wrong").ok());
         },
         false, ": неверный пароль в Data/database.ini (или повреждено начало файла)."},
        {"no password for an encrypted file", "пароль",
         [](const ProgramDir& dir) { ASSERT_TRUE(writeDatabasePassword(dir.path(), "").ok()); },
         false, ": база зашифрована, а пароль в Data/database.ini не задан."},
        {"a password for a plain file", "",
         [](const ProgramDir& dir) {
             ASSERT_TRUE(writeDatabasePassword(dir.path(), "пароль").ok());
         },
         false, ": база не зашифрована, а в Data/database.ini задан пароль."},
        {"held by another program", "", [](const ProgramDir&) {}, true,
         ": база занята другой программой."},
        {"damaged start of a plain file", "", overwriteStart, false, ": файл базы повреждён."},
        {"damaged start of an encrypted file", "пароль", overwriteStart, false,
         ": файл базы повреждён."},
        {"cut short", "пароль",
         [](const ProgramDir& dir) {
             std::filesystem::resize_file(databasePath(dir.path()), 1000);
         },
         false, ": файл базы повреждён."},
        {"text in place of the file", "",
         [](const ProgramDir& dir) {
             std::ofstream(databasePath(dir.path()), std::ios::trunc)
                 << "Это не база данных, а текст.\n";
         },
         false, ": файл базы повреждён."},
        {"no catalogue file", "",
         [](const ProgramDir& dir) { std::filesystem::remove(databasePath(dir.path())); }, false,
         ""},
    };
    for (const Case& c : cases) {
        ProgramDir dir;
        makeCatalogue(dir, c.password);
        c.spoil(dir);
        std::optional<FileLock> lock;
        if (c.holdFile) {
            lock.emplace(databasePath(dir.path()));
            ASSERT_TRUE(lock->held());
        }
        Catalogue catalogue(dir.path());
        const Status failed = catalogue.connect();
        ASSERT_FALSE(failed.ok()) << c.what;
        const std::string file = databasePath(dir.path()).generic_string();
        std::string expected =
            "Подключиться не удалось.\nПроверте наличие файла базы: " + file + ".";
        if (*c.reason != '\0')
            expected += "\n" + kOpen + file + c.reason;
        EXPECT_EQ(connectFailedMessage(dir.path(), failed.message()), expected) << c.what;
    }
}

TEST(CatalogueFile, ChangingThePasswordKeepsTheRowsAndUpdatesTheSetting) {
    ProgramDir dir;
    makeCatalogue(dir);
    addKoordin(dir, "A");
    addKoordin(dir, "Б");
    {
        Catalogue catalogue(dir.path());
        ASSERT_TRUE(catalogue.connect().ok());
        addRows(catalogue[DatasetId::Query_Koordin], "Obozn_koordin", {"удалённый"});
        ASSERT_TRUE(catalogue[DatasetId::Query_Koordin].remove().ok()); // key 3 is used up
    }

    for (const std::string password : {"первый", "второй'\"", ""}) {
        const Status changed = changePassword(dir.path(), password);
        ASSERT_TRUE(changed.ok()) << password << ": " << changed.message();
        InstallationSettings settings;
        ASSERT_TRUE(readSettings(dir.path(), settings).ok());
        EXPECT_EQ(settings.databasePassword, password);
        EXPECT_EQ(permissionsOf(settingsPath(dir.path())), 0600u);
        EXPECT_EQ(koordinNames(dir), (std::vector<std::string>{"A", "Б"})) << password;
        EXPECT_EQ(fileStart(databasePath(dir.path()), 6) == "SQLite", password.empty());
        EXPECT_FALSE(std::filesystem::exists(dir / "Data/DB_Cal_KardVal.db.new"));
    }
    // Keys go on where they were: none is reused after the change.
    addKoordin(dir, "В");
    Catalogue catalogue(dir.path());
    ASSERT_TRUE(catalogue.connect().ok());
    ASSERT_TRUE(catalogue[DatasetId::Query_Koordin].last().ok());
    EXPECT_EQ(catalogue[DatasetId::Query_Koordin].key(), 4);
}

TEST(CatalogueFile, TheReencryptedFileKeepsTheOldFilesPermissions) {
    ProgramDir dir;
    makeCatalogue(dir);
    addKoordin(dir, "A");
    for (const unsigned mode : {0640u, 0600u}) {
        std::filesystem::permissions(databasePath(dir.path()), std::filesystem::perms(mode));
        ASSERT_TRUE(changePassword(dir.path(), "пароль-" + std::to_string(mode)).ok());
        EXPECT_EQ(permissionsOf(databasePath(dir.path())), mode);
        EXPECT_EQ(koordinNames(dir), std::vector<std::string>{"A"});
    }
}

TEST(CatalogueFile, ThePasswordIsNotChangedWhileAnotherProgramHasTheCatalogueOpen) {
    ProgramDir dir;
    makeCatalogue(dir);
    addKoordin(dir, "A");
    {
        Catalogue other(dir.path());
        ASSERT_TRUE(other.connect().ok());
        const Status refused = changePassword(dir.path(), "новый");
        ASSERT_FALSE(refused.ok());
        EXPECT_NE(refused.message().find("открыта другой программой"), std::string::npos)
            << refused.message();
        InstallationSettings settings;
        ASSERT_TRUE(readSettings(dir.path(), settings).ok());
        EXPECT_EQ(settings.databasePassword, "");
        EXPECT_FALSE(std::filesystem::exists(dir / "Data/DB_Cal_KardVal.db.new"));
        // The other program goes on posting, into the file everyone opens.
        addRows(other[DatasetId::Query_Koordin], "Obozn_koordin", {"Б"});
        EXPECT_EQ(koordinNames(dir), (std::vector<std::string>{"A", "Б"}));
        addRows(other[DatasetId::Query_Koordin], "Obozn_koordin", {"В"});
    }
    EXPECT_EQ(koordinNames(dir), (std::vector<std::string>{"A", "Б", "В"}));
    // Once it has closed the catalogue, the change goes through.
    ASSERT_TRUE(changePassword(dir.path(), "новый").ok());
    EXPECT_EQ(koordinNames(dir), (std::vector<std::string>{"A", "Б", "В"}));
}

TEST(CatalogueFile, ChangingThePasswordWithAWrongSettingChangesNothing) {
    ProgramDir dir;
    makeCatalogue(dir, "right");
    addKoordin(dir, "A");
    ASSERT_TRUE(writeDatabasePassword(dir.path(), "wrong").ok());
    EXPECT_FALSE(changePassword(dir.path(), "new").ok());
    InstallationSettings settings;
    ASSERT_TRUE(readSettings(dir.path(), settings).ok());
    EXPECT_EQ(settings.databasePassword, "wrong");
    ASSERT_TRUE(writeDatabasePassword(dir.path(), "right").ok());
    EXPECT_EQ(koordinNames(dir), std::vector<std::string>{"A"});
}

TEST(Settings, MissingFileGivesTheDefaultsAndOtherKeysSurviveAWrite) {
    ProgramDir dir;
    InstallationSettings settings;
    settings.databasePassword = "stale";
    ASSERT_TRUE(readSettings(dir.path(), settings).ok());
    EXPECT_EQ(settings.databasePassword, kDatabasePassword.defaultValue);

    std::filesystem::create_directories(dir / "Data");
    std::ofstream(dir / "Data/database.ini") << "[other]\nkept=1\n";
    ASSERT_TRUE(writeDatabasePassword(dir.path(), "p=;#[x]").ok());
    ASSERT_TRUE(readSettings(dir.path(), settings).ok());
    EXPECT_EQ(settings.databasePassword, "p=;#[x]");
    std::ifstream in(dir / "Data/database.ini");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("kept=1"), std::string::npos);
    EXPECT_EQ(permissionsOf(dir / "Data/database.ini"), 0600u);
}

// The engine setting: the server's address as written, and what it cannot be refused with
// a message that quotes it, the settings read before kept.
struct EngineSettingCase {
    const char* what;
    const char* ini;
    const char* refusal; // "" when the setting is read
};

class EngineSetting : public ::testing::TestWithParam<EngineSettingCase> {};

TEST_P(EngineSetting, IsReadOrRefusedWithAMessage) {
    ProgramDir dir;
    std::filesystem::create_directories(dir / "Data");
    std::ofstream(dir / "Data/database.ini") << GetParam().ini;
    InstallationSettings settings;
    settings.databasePassword = "before";
    const Status read = readSettings(dir.path(), settings);
    if (*GetParam().refusal != '\0') {
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.message().find(GetParam().refusal), std::string::npos) << read.message();
        EXPECT_EQ(settings.databasePassword, "before");
        return;
    }
    ASSERT_TRUE(read.ok()) << read.message();
    EXPECT_EQ(settings.engine, Engine::Server);
    EXPECT_EQ(settings.server.host, "cad-server");
    EXPECT_EQ(settings.server.port, "6543");
    EXPECT_EQ(settings.server.database, "cardan");
    EXPECT_EQ(settings.server.user, "ivanov");
    EXPECT_EQ(settings.server.tlsMode, "require");
    EXPECT_EQ(settings.server.password, "секрет");
    EXPECT_EQ(settings.server.shownName(), "cad-server:6543/cardan");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EngineSetting,
    ::testing::Values(
        EngineSettingCase{"Server",
                          "[database]\nengine=postgresql\nhost=cad-server\nport=6543\n"
                          "user=ivanov\nsslmode=require\npassword=секрет\n",
                          ""},
        EngineSettingCase{"UnknownEngine", "[database]\nengine=oracle\n",
                          "неизвестный вид базы «oracle»"},
        EngineSettingCase{"PortNotANumber", "[database]\nengine=postgresql\nport=54x\n",
                          "порт сервера «54x»"},
        EngineSettingCase{"PortTooLarge", "[database]\nengine=postgresql\nport=70000\n",
                          "порт сервера «70000»"},
        EngineSettingCase{"UnknownTlsMode", "[database]\nengine=postgresql\nsslmode=maybe\n",
                          "неизвестный режим TLS «maybe»"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Settings, AServerUriShowsWithoutItsPassword) {
    ServerSettings server;
    server.uri = "postgresql://ivanov:секрет@cad-server:5432/cardan";
    EXPECT_EQ(server.shownName(), "postgresql://ivanov@cad-server:5432/cardan");
    server.uri = "postgresql://ivanov@cad-server/cardan";
    EXPECT_EQ(server.shownName(), "postgresql://ivanov@cad-server/cardan");
}

} // namespace

namespace {

// A program directory nobody may write in: the catalogue opens for reading, says once that
// changes cannot be saved, and refuses every change with that message. As the
// administrator, whom permissions do not stop, the folder is a small disk mounted
// read-only; otherwise a folder without write permission.
class ReadOnlyFolder : public ::testing::TestWithParam<const char*> {};

TEST_P(ReadOnlyFolder, OpensTheCatalogueForReadingAndRefusesChanges) {
    cardan::fixtures::SmallDisk disk;
    std::optional<ProgramDir> plain;
    if (!disk.mounted())
        plain.emplace();
    const std::filesystem::path programDir = disk.mounted() ? disk.path() : plain->path();
    const std::filesystem::path data = programDir / "Data";
    ASSERT_TRUE(writeDatabasePassword(programDir, GetParam()).ok());
    ASSERT_TRUE(createCatalogue(programDir).ok());
    {
        Catalogue catalogue(programDir);
        ASSERT_TRUE(catalogue.connect().ok());
        addRows(catalogue[DatasetId::Query_Koordin], "Obozn_koordin", {"A", "Б"});
    }
    if (disk.mounted())
        ASSERT_TRUE(disk.makeReadOnly());
    else
        std::filesystem::permissions(data, std::filesystem::perms(0555));
    struct Restore {
        std::filesystem::path folder;
        ~Restore() {
            std::error_code ignored;
            std::filesystem::permissions(folder, std::filesystem::perms(0755), ignored);
        }
    } restore{data};
    if (::access(data.c_str(), W_OK) == 0)
        GTEST_SKIP() << "the folder stays writable for this user";

    Catalogue catalogue(programDir);
    const Status connected = catalogue.connect();
    ASSERT_TRUE(connected.ok()) << connected.message();
    EXPECT_TRUE(catalogue.database().isReadOnly());
    const std::string notice = catalogue.takeNotice();
    EXPECT_NE(notice.find("только для чтения"), std::string::npos) << notice;
    EXPECT_NE(notice.find("Изменения не сохраняются"), std::string::npos) << notice;
    EXPECT_EQ(catalogue.takeNotice(), "");

    Dataset& rows = catalogue[DatasetId::Query_Koordin];
    ASSERT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(rows.text(1, rows.fieldIndex("Obozn_koordin")), "Б");
    ASSERT_TRUE(rows.append().ok());
    ASSERT_TRUE(rows.writeText("Obozn_koordin", "В").ok());
    const Status posted = rows.post();
    ASSERT_FALSE(posted.ok());
    EXPECT_EQ(posted.message(), notice);
    rows.cancel();
    ASSERT_TRUE(rows.first().ok());
    const Status removed = rows.remove();
    ASSERT_FALSE(removed.ok());
    EXPECT_EQ(removed.message(), notice);
    for (const char* beside : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(std::filesystem::exists(data / ("DB_Cal_KardVal.db" + std::string(beside))))
            << beside;
    Catalogue again(programDir);
    ASSERT_TRUE(again.connect().ok());
    EXPECT_EQ(again[DatasetId::Query_Koordin].recordCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Passwords, ReadOnlyFolder, ::testing::Values("", "пароль"),
                         [](const auto& info) {
                             return std::string(*info.param ? "Encrypted" : "Plain");
                         });

// Where a password change can be cut off, and how the next connection settles it: what it
// leaves on disk, and which password the catalogue opens with afterwards.
struct CutOff {
    const char* what;
    std::function<void(const ProgramDir&)> leave;
    const char* noticeSays; // "" when there is nothing to tell
    const char* opensWith;
};

class PasswordChangeCutOff : public ::testing::TestWithParam<CutOff> {};

TEST_P(PasswordChangeCutOff, IsSettledByTheNextConnectionWithTheRecordedPassword) {
    ProgramDir dir;
    makeCatalogue(dir, "старый");
    addKoordin(dir, "A");
    GetParam().leave(dir);

    {
        Catalogue catalogue(dir.path());
        const Status connected = catalogue.connect();
        ASSERT_TRUE(connected.ok()) << connected.message();
        const std::string notice = catalogue.takeNotice();
        if (*GetParam().noticeSays == '\0')
            EXPECT_EQ(notice, "");
        else
            EXPECT_NE(notice.find(GetParam().noticeSays), std::string::npos) << notice;
        EXPECT_EQ(catalogue.takeNotice(), ""); // told once
    }
    InstallationSettings settings;
    ASSERT_TRUE(readSettings(dir.path(), settings).ok());
    EXPECT_EQ(settings.databasePassword, GetParam().opensWith);
    EXPECT_EQ(koordinNames(dir), std::vector<std::string>{"A"});
    for (const char* left : {".new", ".new-journal", ".new-wal"})
        EXPECT_FALSE(std::filesystem::exists(dir / ("Data/DB_Cal_KardVal.db" + std::string(left))))
            << left;
    // Nothing is left for the next one to settle.
    Catalogue again(dir.path());
    ASSERT_TRUE(again.connect().ok());
    EXPECT_EQ(again.takeNotice(), "");
    PasswordChangeEnd end = PasswordChangeEnd::Finished;
    std::string notice;
    ASSERT_TRUE(settleInterruptedPasswordChange(dir.path(), end, notice).ok());
    EXPECT_EQ(end, PasswordChangeEnd::NothingLeft);
}

// The copy with the new password, cut to `keep` of its bytes (all when negative), with the
// rollback journal the engine kept beside it while writing.
void leaveCopy(const ProgramDir& dir, long keep) {
    const std::filesystem::path copy = dir / "Data/DB_Cal_KardVal.db.new";
    {
        Database source;
        ASSERT_TRUE(source.open(databasePath(dir.path()), "старый").ok());
        ASSERT_TRUE(source.exportCopy(copy, "новый").ok());
    }
    if (keep >= 0) {
        std::filesystem::resize_file(copy, static_cast<std::uintmax_t>(keep));
        std::ofstream(dir / "Data/DB_Cal_KardVal.db.new-journal") << "half a journal";
    }
}

INSTANTIATE_TEST_SUITE_P(
    KillPoints, PasswordChangeCutOff,
    ::testing::Values(
        CutOff{"copy_just_created", [](const ProgramDir& dir) { leaveCopy(dir, 0); }, "отменена",
               "старый"},
        CutOff{"copy_half_written", [](const ProgramDir& dir) { leaveCopy(dir, 8192); }, "отменена",
               "старый"},
        CutOff{"copy_whole_password_not_recorded",
               [](const ProgramDir& dir) { leaveCopy(dir, -1); }, "отменена", "старый"},
        CutOff{"password_recorded_not_renamed",
               [](const ProgramDir& dir) {
                   leaveCopy(dir, -1);
                   ASSERT_TRUE(writeDatabasePassword(dir.path(), "новый").ok());
               },
               "завершена", "новый"},
        CutOff{"renamed",
               [](const ProgramDir& dir) { ASSERT_TRUE(changePassword(dir.path(), "новый").ok()); },
               "", "новый"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(CatalogueFile, APasswordChangeSettlesACutOffOneFirst) {
    ProgramDir dir;
    makeCatalogue(dir, "старый");
    addKoordin(dir, "A");
    leaveCopy(dir, -1);
    ASSERT_TRUE(writeDatabasePassword(dir.path(), "новый").ok());
    ASSERT_TRUE(changePassword(dir.path(), "третий").ok());
    EXPECT_EQ(koordinNames(dir), std::vector<std::string>{"A"});
    InstallationSettings settings;
    ASSERT_TRUE(readSettings(dir.path(), settings).ok());
    EXPECT_EQ(settings.databasePassword, "третий");
}

TEST(CatalogueFile, ALeftCopyIsKeptWhenNeitherItNorTheCatalogueOpens) {
    ProgramDir dir;
    makeCatalogue(dir, "старый");
    addKoordin(dir, "A");
    leaveCopy(dir, -1);
    ASSERT_TRUE(writeDatabasePassword(dir.path(), "чужой").ok());
    const std::filesystem::path copy = dir / "Data/DB_Cal_KardVal.db.new";
    const std::string copyBytes = cardan::fixtures::readFile(copy);

    PasswordChangeEnd end = PasswordChangeEnd::Finished;
    std::string notice;
    const Status refused = settleInterruptedPasswordChange(dir.path(), end, notice);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(end, PasswordChangeEnd::NothingLeft);
    EXPECT_NE(refused.message().find("Ни база, ни копия не открываются"), std::string::npos)
        << refused.message();
    const Status connected = Catalogue(dir.path()).connect();
    EXPECT_FALSE(connected.ok());
    EXPECT_EQ(connected.message(), refused.message());
    EXPECT_FALSE(changePassword(dir.path(), "другой").ok());
    EXPECT_EQ(cardan::fixtures::readFile(copy), copyBytes);
    InstallationSettings after;
    ASSERT_TRUE(readSettings(dir.path(), after).ok());
    EXPECT_EQ(after.databasePassword, "чужой");
}

// A change still under way is not settled by another program: the copy it is writing stays.
TEST(CatalogueFile, AChangeUnderWayIsLeftToItself) {
    ProgramDir dir;
    makeCatalogue(dir, "старый");
    addKoordin(dir, "A");
    leaveCopy(dir, 0);
    // The changing program holds the catalogue's folder, as a change does from its start.
    int lock[2];
    ASSERT_EQ(::pipe(lock), 0);
    const pid_t changer = ::fork();
    ASSERT_GE(changer, 0);
    if (changer == 0) {
        const int folder = ::open((dir / "Data").c_str(), O_RDONLY | O_DIRECTORY);
        ::flock(folder, LOCK_EX);
        (void)::write(lock[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char taken = 0;
    ASSERT_EQ(::read(lock[0], &taken, 1), 1);
    const Status connected = Catalogue(dir.path()).connect();
    ::kill(changer, SIGKILL);
    ::waitpid(changer, nullptr, 0);
    ::close(lock[0]);
    ::close(lock[1]);
    ASSERT_FALSE(connected.ok());
    EXPECT_NE(connected.message().find("меняет другая программа"), std::string::npos)
        << connected.message();
    EXPECT_TRUE(std::filesystem::exists(dir / "Data/DB_Cal_KardVal.db.new"));
}

// Password changes killed at moments spread over a change's whole length: each time the
// next connection opens the catalogue with the recorded password, every row there.
TEST(CatalogueFile, APasswordChangeKilledAnywhereIsSettledByTheNextConnection) {
    ProgramDir dir;
    makeCatalogue(dir, "0");
    addKoordin(dir, "A");
    addKoordin(dir, "Б");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(changePassword(dir.path(), "1").ok());
    const auto length = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
    // Each round reopens an encrypted catalogue, about a second; a longer campaign is this
    // number raised.
    constexpr int kKills = 12;
    int settled = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t changer = ::fork();
        ASSERT_GE(changer, 0);
        if (changer == 0) {
            for (int next = kill + 2;; ++next)
                (void)changePassword(dir.path(), std::to_string(next));
        }
        // Kills spread from the very start to past the end of one change.
        ::usleep(static_cast<useconds_t>(length * (kill % 10 + 1) / 8));
        ::kill(changer, SIGKILL);
        ::waitpid(changer, nullptr, 0);
        const bool leftACopy = std::filesystem::exists(dir / "Data/DB_Cal_KardVal.db.new");
        Catalogue catalogue(dir.path());
        const Status connected = catalogue.connect();
        ASSERT_TRUE(connected.ok()) << "kill " << kill << ": " << connected.message();
        EXPECT_EQ(catalogue.takeNotice().empty(), !leftACopy) << "kill " << kill;
        settled += leftACopy ? 1 : 0;
        ASSERT_EQ(catalogue[DatasetId::Query_Koordin].recordCount(), 2) << "kill " << kill;
    }
    std::cout << kKills << " changes killed, " << settled << " left a copy to settle\n";
}

} // namespace

// The prefix test the shaft search filters by, on the connection the datasets use.
struct Prefix {
    const char* value; // nullptr: a missing value
    const char* prefix;
    int expected; // 1, 0, or -1 for a missing result
};

class PrefixFunction : public ::testing::TestWithParam<Prefix> {};

TEST_P(PrefixFunction, FoldsCaseAndTakesWildcardsLiterally) {
    ProgramDir dir;
    makeCatalogue(dir, "секрет");
    Catalogue catalogue(dir.path());
    ASSERT_TRUE(catalogue.connect().ok());
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(catalogue.database().handle(), "SELECT cardan_begins(?1, ?2)", -1,
                                 &statement, nullptr),
              SQLITE_OK);
    const Prefix& c = GetParam();
    if (c.value != nullptr)
        sqlite3_bind_text(statement, 1, c.value, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, c.prefix, -1, SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    const int result =
        sqlite3_column_type(statement, 0) == SQLITE_NULL ? -1 : sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    EXPECT_EQ(result, c.expected) << (c.value ? c.value : "NULL") << " / " << c.prefix;
}

INSTANTIATE_TEST_SUITE_P(
    CatalogueFile, PrefixFunction,
    ::testing::Values(Prefix{"T-150", "t-1", 1},     // Latin case ignored
                      Prefix{"КамАЗ", "кама", 1},    // Cyrillic case ignored
                      Prefix{"Ёлка", "ёЛ", 1},       // Ё and ё
                      Prefix{"Т-200", "T", 0},       // Cyrillic Т is not Latin T
                      Prefix{"T-200", "Т", 0},       // nor the other way round
                      Prefix{"50%", "50%", 1},       // per-cent as typed
                      Prefix{"500", "50%", 0},       //   is no wildcard
                      Prefix{"a_b", "A_", 1},        // underscore as typed
                      Prefix{"axb", "a_", 0},        //   is no wildcard
                      Prefix{"O'Brien-1", "o'b", 1}, // apostrophe
                      Prefix{"ab", "abc", 0},        // longer prefix than value
                      Prefix{"abc", "", 1},          // an empty prefix begins everything
                      Prefix{"Т-200", "т-200 ", 0},  // a trailing blank counts
                      Prefix{nullptr, "a", -1}));    // a missing value begins with nothing
