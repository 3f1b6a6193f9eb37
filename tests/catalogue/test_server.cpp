// The catalogue on a server when things go wrong, and the copy between a file and a server:
// a server that does not answer, a refused password, the connection lost in the middle of
// the work, the server killed with SIGKILL while posts stream in, and the copy tool's
// round trip file -> server -> file. Every fault gives a Russian message, the program goes
// on, and a post that failed stays pending and goes through once the server is back.
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_copy.h"
#include "catalogue/database.h"
#include "catalogue/paths.h"
#include "catalogue_fixture.h"

#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace cardan::catalogue;
using cardan::fixtures::ProgramDir;
using cardan::fixtures::require;

namespace {

std::string runCommand(const std::string& command, int& exitCode) {
    std::string output;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        exitCode = -1;
        return output;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    const int status = ::pclose(pipe);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

// A server of the test's own, which it may kill and start again; the shared server of the
// suite is never disturbed.
class OwnServer {
  public:
    // The server's user (postgres, when the tests run as root) must reach its folder.
    OwnServer() : run_(folder_.path() / "server") {
        std::filesystem::permissions(folder_.path(), std::filesystem::perms::others_exec,
                                     std::filesystem::perm_options::add);
    }
    ~OwnServer() { script("stop"); }
    bool start() { return script("start") == 0; }
    bool crash() { return script("kill") == 0; }
    std::string port() const { return cardan::fixtures::readFile(run_ / "port").substr(0, 5); }
    ServerSettings settings(const std::string& database = "postgres") const {
        ServerSettings server;
        server.host = "127.0.0.1";
        server.port = cardan::fixtures::readFile(run_ / "port");
        while (!server.port.empty() && server.port.back() == '\n')
            server.port.pop_back();
        server.database = database;
        server.user = "postgres";
        server.tlsMode = "disable";
        return server;
    }

  private:
    int script(const char* command) {
        int exitCode = 0;
        const std::string output = runCommand("bash '" CATALOGUE_SERVER_SCRIPT "' " +
                                                  std::string(command) + " '" + run_.string() + "'",
                                              exitCode);
        if (exitCode != 0)
            std::fprintf(stderr, "%s", output.c_str());
        return exitCode;
    }

    ProgramDir folder_;
    std::filesystem::path run_;
};

// A catalogue on a new database of `server`, the program directory's setting pointing at it.
void makeServerCatalogue(const ProgramDir& dir, ServerSettings server) {
    const std::string name = server.database;
    server.database = "postgres";
    {
        Database admin;
        require(admin.open(server, Database::Mode::CreateNew), "own server");
        require(admin.execute("CREATE DATABASE " + name), "own database");
    }
    server.database = name;
    require(writeServerSettings(dir.path(), server), "setting");
    require(createCatalogue(dir.path()), "catalogue");
}

// Russian only, apart from the names given.
void expectRussian(const std::string& message, std::vector<std::string> names = {}) {
    std::string rest = message;
    names.push_back("127.0.0.1");
    for (const std::string& name : names)
        for (std::size_t at; (at = rest.find(name)) != std::string::npos;)
            rest.erase(at, name.size());
    for (std::size_t at; (at = rest.find("/cardan")) != std::string::npos;)
        rest.erase(at, 7);
    for (std::size_t at; (at = rest.find("/postgres")) != std::string::npos;)
        rest.erase(at, 9);
    EXPECT_EQ(rest.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << message;
}

TEST(ServerFaults, AServerThatIsDownIsToldAndConnectWorksOnceItIsUp) {
    OwnServer server;
    ASSERT_TRUE(server.start());
    ProgramDir dir;
    ServerSettings settings = server.settings("cardan");
    makeServerCatalogue(dir, settings);
    ASSERT_TRUE(server.crash());

    Catalogue catalogue(dir.path());
    const Status down = catalogue.connect();
    ASSERT_FALSE(down.ok());
    EXPECT_NE(down.message().find("не отвечает"), std::string::npos) << down.message();
    expectRussian(down.message(), {settings.port});
    EXPECT_FALSE(catalogue.isConnected());
    // The main window's box names the server and the reason, not a file to look for.
    EXPECT_EQ(connectFailedMessage(dir.path(), down.message()),
              "Подключиться не удалось.\nПроверьте связь с сервером каталога 127.0.0.1:" +
                  settings.port + "/cardan.\n" + down.message());

    ASSERT_TRUE(server.start());
    ASSERT_TRUE(catalogue.connect().ok());
    EXPECT_TRUE(catalogue.isConnected());
}

struct PasswordCase {
    const char* what;
    const char* user;
    const char* password;
    const char* reason; // "" when the connection is made
};

class ServerPassword : public ::testing::TestWithParam<PasswordCase> {};

TEST_P(ServerPassword, IsCheckedWithARussianReason) {
    const PasswordCase& c = GetParam();
    const std::string port = cardan::fixtures::testServerPort();
    ServerSettings admin;
    admin.host = "127.0.0.1";
    admin.port = port;
    admin.database = "postgres";
    admin.user = "postgres";
    {
        Database database;
        ASSERT_TRUE(database.open(admin, Database::Mode::CreateNew).ok());
        // The test server asks this role, and only this one, for its password.
        (void)database.execute("CREATE ROLE cardan_password_user LOGIN PASSWORD 'верный'");
    }
    ServerSettings settings = admin;
    settings.user = c.user;
    settings.password = c.password;
    Database database;
    const Status opened = database.open(settings, Database::Mode::CreateNew);
    if (*c.reason == '\0') {
        EXPECT_TRUE(opened.ok()) << opened.message();
        return;
    }
    ASSERT_FALSE(opened.ok());
    EXPECT_NE(opened.message().find(c.reason), std::string::npos) << opened.message();
    EXPECT_EQ(opened.message().find("верный"), std::string::npos) << "a password in a message";
    if (*c.password != '\0') {
        EXPECT_EQ(opened.message().find(c.password), std::string::npos) << "a password";
    }
    expectRussian(opened.message(), {port});
    EXPECT_FALSE(database.isOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServerPassword,
    ::testing::Values(PasswordCase{"Right", "cardan_password_user", "верный", ""},
                      PasswordCase{"Wrong", "cardan_password_user", "неверный",
                                   "неверное имя пользователя или пароль"},
                      PasswordCase{"None", "cardan_password_user", "", "требует пароль"}),
    [](const auto& info) { return std::string(info.param.what); });

// The server's notices are English text for its administrator: none of them reaches the
// terminal the engineer reads.
TEST(ServerFaults, TheServersNoticesStayOutOfWhatTheEngineerReads) {
    Database database;
    ASSERT_TRUE(
        database.open(cardan::fixtures::freshServerDatabase(), Database::Mode::CreateNew).ok());
    ProgramDir dir;
    const std::filesystem::path printed = dir / "stderr.txt";
    std::fflush(stderr);
    const int terminal = ::dup(STDERR_FILENO);
    const int file = ::open(printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
    const Status status = database.execute(
        "DO $$BEGIN RAISE WARNING 'terminating connection because of crash of another server "
        "process'; RAISE NOTICE 'relation already exists, skipping'; END$$");
    std::fflush(stderr);
    ::dup2(terminal, STDERR_FILENO);
    ::close(terminal);
    EXPECT_TRUE(status.ok()) << status.message();
    EXPECT_EQ(cardan::fixtures::readFile(printed), "");
}

TEST(ServerFaults, ADatabaseWithoutTheCatalogueIsRefused) {
    ServerSettings settings = cardan::fixtures::freshServerDatabase();
    Database database;
    const Status opened = database.open(settings);
    ASSERT_FALSE(opened.ok());
    EXPECT_NE(opened.message().find("не является каталогом: в ней нет таблиц каталога"),
              std::string::npos)
        << opened.message();
}

TEST(ServerFaults, APostCutOffByALostConnectionStaysPendingAndGoesThroughAfterReconnecting) {
    OwnServer server;
    ASSERT_TRUE(server.start());
    ProgramDir dir;
    makeServerCatalogue(dir, server.settings("cardan"));
    Catalogue catalogue(dir.path());
    ASSERT_TRUE(catalogue.connect().ok());
    Dataset& kpp = catalogue[DatasetId::Query_KPP];
    ASSERT_TRUE(kpp.append().ok());
    ASSERT_TRUE(kpp.writeText("Obozn", "ЯМЗ-238").ok());
    ASSERT_TRUE(kpp.storeModel("3D", Bytes(300000, 0x33)).ok());

    ASSERT_TRUE(server.crash());
    const Status lost = kpp.post();
    ASSERT_FALSE(lost.ok());
    EXPECT_NE(lost.message().find("сервер"), std::string::npos) << lost.message();
    expectRussian(lost.message(), {"Tab_KPP", server.port()});
    EXPECT_EQ(kpp.state(), DatasetState::Insert);
    EXPECT_EQ(kpp.readText("Obozn"), "ЯМЗ-238");
    EXPECT_FALSE(kpp.refresh().ok()); // the pending row cannot be posted: nothing is lost

    ASSERT_TRUE(server.start());
    ASSERT_TRUE(kpp.post().ok());
    EXPECT_GT(kpp.key(), 0);
    Catalogue restarted(dir.path());
    ASSERT_TRUE(restarted.connect().ok());
    Dataset& stored = restarted[DatasetId::Query_KPP];
    ASSERT_EQ(stored.recordCount(), 1); // once, not twice
    EXPECT_EQ(stored.readText("Obozn"), "ЯМЗ-238");
    EXPECT_EQ(stored.readModel("3D"), Bytes(300000, 0x33));
}

TEST(ServerFaults, AServerKilledDuringAStreamOfPostsKeepsEveryAcknowledgedPostWhole) {
    OwnServer server;
    ASSERT_TRUE(server.start());
    ProgramDir dir;
    makeServerCatalogue(dir, server.settings("cardan"));

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl(CATALOGUE_POST_WRITER, CATALOGUE_POST_WRITER, dir.path().c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    FILE* out = ::fdopen(fds[0], "r");
    std::map<long long, long> acknowledged;
    long long key = 0;
    long number = 0;
    while (acknowledged.size() < 150 && std::fscanf(out, "%lld %ld", &key, &number) == 2)
        acknowledged[key] = number;
    ASSERT_TRUE(server.crash());
    // The writer learns of the crash at its next post and ends; what it acknowledged before
    // is read to the end.
    while (std::fscanf(out, "%lld %ld", &key, &number) == 2)
        acknowledged[key] = number;
    std::fclose(out);
    int status = 0;
    ::waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "the writer did not fail";
    ASSERT_GE(acknowledged.size(), 150u);

    ASSERT_TRUE(server.start());
    Catalogue catalogue(dir.path());
    ASSERT_TRUE(catalogue.connect().ok());
    Dataset& koordin = catalogue[DatasetId::Query_Koordin];
    std::map<long long, std::pair<std::string, double>> stored;
    for (int n = 1; n <= koordin.recordCount(); ++n) {
        ASSERT_TRUE(koordin.goTo(n).ok());
        stored[koordin.key()] = {koordin.readText("Obozn_koordin"), koordin.readNumber("X")};
    }
    for (const auto& [ackKey, ackNumber] : acknowledged) {
        ASSERT_EQ(stored.count(ackKey), 1u) << "acknowledged post " << ackKey << " is lost";
        EXPECT_EQ(stored[ackKey].first, "Набор " + std::to_string(ackNumber));
    }
    // At most the one post in flight at the crash may be there unacknowledged; every row
    // is whole: its designation and its X belong together.
    EXPECT_LE(stored.size(), acknowledged.size() + 1);
    for (const auto& [storedKey, row] : stored) {
        const long n = std::stol(row.first.substr(std::string("Набор ").size()));
        EXPECT_EQ(row.second, static_cast<double>(n) + 0.25) << "row " << storedKey;
    }
}

// Two engineers entering rows at the same moment: every row gets a key of its own and
// every acknowledged row is there. (In a file the writers take turns; on a server they
// post at once.)
TEST(ConcurrentInserts, NeverCollide) {
    ProgramDir dir;
    cardan::fixtures::makeCatalogue(dir);
    struct Writer {
        pid_t pid = -1;
        FILE* out = nullptr;
    };
    std::vector<Writer> writers(2);
    for (Writer& writer : writers) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        writer.pid = ::fork();
        if (writer.pid == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            ::execl(CATALOGUE_POST_WRITER, CATALOGUE_POST_WRITER, dir.path().c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        writer.out = ::fdopen(fds[0], "r");
    }
    std::set<long long> keys;
    std::size_t acknowledged = 0;
    for (int round = 0; round < 100; ++round)
        for (Writer& writer : writers) {
            long long key = 0;
            long number = 0;
            ASSERT_EQ(std::fscanf(writer.out, "%lld %ld", &key, &number), 2);
            keys.insert(key);
            ++acknowledged;
        }
    for (Writer& writer : writers) {
        ::kill(writer.pid, SIGKILL);
        ::waitpid(writer.pid, nullptr, 0);
        std::fclose(writer.out);
    }
    EXPECT_EQ(keys.size(), acknowledged) << "two rows were given the same key";

    Catalogue catalogue(dir.path());
    ASSERT_TRUE(catalogue.connect().ok());
    Dataset& koordin = catalogue[DatasetId::Query_Koordin];
    std::set<long long> stored;
    for (int n = 1; n <= koordin.recordCount(); ++n) {
        ASSERT_TRUE(koordin.goTo(n).ok());
        stored.insert(koordin.key());
    }
    for (long long key : keys)
        EXPECT_EQ(stored.count(key), 1u) << "acknowledged row " << key << " is missing";
}

// --- The copy between a file and a server ----------------------------------------------

// A file catalogue with rows in all eight tables, models and missing values among them.
void fillEveryTable(const ProgramDir& dir) {
    Catalogue catalogue(dir.path());
    require(catalogue.connect(), "connect");
    int n = 0;
    for (const DatasetDef& def : catalogueDatasets()) {
        Dataset& dataset = catalogue[def.id];
        for (int row = 0; row < 3; ++row) {
            require(dataset.append(), "append");
            for (const FieldDef& field : dataset.fields()) {
                ++n;
                if (field.kind == ColumnKind::Key || (row == 1 && n % 2 == 0))
                    continue; // some fields stay missing
                switch (field.kind) {
                case ColumnKind::Text:
                    require(dataset.writeText(field.name, "Ёж-" + std::to_string(n)), "text");
                    break;
                case ColumnKind::Double:
                    require(dataset.writeNumber(field.name, n / 3.0), "double");
                    break;
                case ColumnKind::Integer:
                case ColumnKind::YesNo:
                    require(dataset.writeNumber(field.name, n % 2), "integer");
                    break;
                case ColumnKind::Blob: {
                    Bytes model(static_cast<std::size_t>(1000 * n));
                    for (std::size_t i = 0; i < model.size(); ++i)
                        model[i] = static_cast<std::uint8_t>(i * 7 + n);
                    require(dataset.storeModel(field.name, row == 2 ? Bytes() : model), "model");
                    break;
                }
                default:
                    break;
                }
            }
            require(dataset.post(), "post");
        }
        // A gap in the keys, which the copy keeps.
        require(dataset.goTo(2), "go");
        require(dataset.remove(), "remove");
    }
}

std::map<std::string, std::vector<Row>> everyTable(Database& database) {
    std::map<std::string, std::vector<Row>> tables;
    for (const TableDef& table : catalogueTables())
        require(database.readTable(table, tables[std::string(table.name)]), "read");
    return tables;
}

TEST(CatalogueCopy, RoundTripFileToServerToFileKeepsEveryTableAndModel) {
    ProgramDir source;
    require(writeDatabasePassword(source.path(), "пароль-источника"), "password");
    require(createCatalogue(source.path()), "file catalogue");
    fillEveryTable(source);
    ServerSettings server = cardan::fixtures::freshServerDatabase();
    const std::string uri =
        "postgresql://postgres@127.0.0.1:" + server.port + "/" + server.database;
    ProgramDir back;
    const std::filesystem::path backFile = back / "Data/DB_Cal_KardVal.db";
    require(writeDatabasePassword(back.path(), "пароль-копии"), "password");

    int exitCode = 0;
    std::string output = runCommand("'" CARDAN_CATALOGUE_TOOL "' copy '" +
                                        databasePath(source.path()).string() + "' '" + uri + "'",
                                    exitCode);
    ASSERT_EQ(exitCode, 0) << output;
    EXPECT_NE(output.find("Tab_Search_Kardan: записей 2"), std::string::npos) << output;
    EXPECT_NE(output.find("Каталог скопирован и проверен."), std::string::npos) << output;
    output = runCommand(
        "'" CARDAN_CATALOGUE_TOOL "' copy '" + uri + "' '" + backFile.string() + "'", exitCode);
    ASSERT_EQ(exitCode, 0) << output;

    Database original, copy, onServer;
    ASSERT_TRUE(original.open(databasePath(source.path()), "пароль-источника").ok());
    ASSERT_TRUE(copy.open(backFile, "пароль-копии").ok()); // the password beside the target
    server.database = server.database;
    ASSERT_TRUE(onServer.open(server).ok());
    const auto expected = everyTable(original);
    EXPECT_EQ(everyTable(onServer), expected);
    EXPECT_EQ(everyTable(copy), expected);
    // New rows on the server go on after the copied keys.
    Row row(findTable("Tab_Most")->fields.size());
    row[1] = std::string("После копии");
    ASSERT_TRUE(onServer.insertRow(*findTable("Tab_Most"), row).ok());
    EXPECT_EQ(std::get<std::int64_t>(row[0]), 4);
}

TEST(CatalogueCopy, ATargetThatHoldsRowsIsRefusedAndLeftAsItWas) {
    ProgramDir source;
    require(createCatalogue(source.path()), "file catalogue");
    fillEveryTable(source);
    ServerSettings server = cardan::fixtures::freshServerDatabase();
    const std::string uri =
        "postgresql://postgres@127.0.0.1:" + server.port + "/" + server.database;
    int exitCode = 0;
    std::string output = runCommand("'" CARDAN_CATALOGUE_TOOL "' copy '" +
                                        databasePath(source.path()).string() + "' '" + uri + "'",
                                    exitCode);
    ASSERT_EQ(exitCode, 0) << output;

    // Into the server again, and into the file from the server: both hold rows.
    for (const auto& [from, into] : std::vector<std::pair<std::string, std::string>>{
             {databasePath(source.path()).string(), uri},
             {uri, databasePath(source.path()).string()}}) {
        output =
            runCommand("'" CARDAN_CATALOGUE_TOOL "' copy '" + from + "' '" + into + "'", exitCode);
        EXPECT_EQ(exitCode, 1) << output;
        EXPECT_NE(output.find("уже есть записи"), std::string::npos) << output;
    }
    Database onServer;
    ASSERT_TRUE(onServer.open(server).ok());
    std::vector<Row> rows;
    ASSERT_TRUE(onServer.readTable(*findTable("Tab_KPP"), rows).ok());
    EXPECT_EQ(rows.size(), 2u);

    // A server that does not answer: a Russian message, no file left behind.
    ProgramDir target;
    output = runCommand("'" CARDAN_CATALOGUE_TOOL "' copy postgresql://postgres@127.0.0.1:1/x '" +
                            (target / "new.db").string() + "'",
                        exitCode);
    EXPECT_EQ(exitCode, 1) << output;
    EXPECT_NE(output.find("не отвечает"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(target / "new.db"));
}

} // namespace
