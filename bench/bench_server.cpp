// The catalogue on a server beside the catalogue in a file, over 100 000 shafts: the time to
// open all eight datasets (the connect) and the time from each search filter click to
// Query_Kard reopened, for the server engine side by side with psql reading the same rows
// from the same server, and for the file engine side by side with the sqlcipher tool on
// the same encrypted file (each tool's start-up subtracted). The server is a throwaway one
// on loopback, started by the tests' server script in a temporary folder and stopped at the
// end; the file's catalogue is copied onto it with the copy tool's function.
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_copy.h"
#include "catalogue/paths.h"
#include "catalogue/server_engine.h"
#include "shaft_rows.h"
#include "shaft_search/filters.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sqlcipher/sqlite3.h>
#include <string>
#include <sys/stat.h>

using namespace cardan;
using namespace cardan::shaft_search;
using catalogue::DatasetId;
using namespace cardan::bench;
namespace fs = std::filesystem;

namespace {

// The shafts of the search figures, and a few rows in the other tables.
void fillShafts(const fs::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK)
        fail("open for filling");
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    insertShafts(db);
    // A few rows in the other tables, so that every dataset reads something.
    sqlite3_exec(db,
                 "INSERT INTO Tab_model (Model, Info) VALUES ('ЛиАЗ-5292', 'городской'), "
                 "('МАЗ-203', 'городской'), ('ПАЗ-3205', 'пригородный');"
                 "INSERT INTO Tab_Koordin (Obozn_koordin, X, Y, Z, al_v, al_g) VALUES "
                 "('Набор 1', 1, 2, 3, 0, 0);"
                 "INSERT INTO Tab_KPP (Obozn, L) VALUES ('ZF-6HP', 800);"
                 "COMMIT",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The statement with its values written in as literals, placeholders as `mark` n.
std::string withLiterals(std::string text, const std::vector<catalogue::Value>& values,
                         const char* mark) {
    for (std::size_t i = values.size(); i-- > 0;) // $10 before $1
        text = std::regex_replace(
            text, std::regex(std::string(R"(\)") + mark + std::to_string(i + 1) + R"(\b)"),
            literal(values[i]));
    return text;
}

// For the sqlcipher tool, which lacks the program's functions: cardan_begins(field, ?n) as
// field LIKE 'value%', the Russian order as NOCASE.
std::string forSqlcipher(const std::string& statement,
                         const std::vector<catalogue::Value>& values) {
    std::string text = statement;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        const std::string value = literal(values[i]);
        const std::string pattern =
            value.front() == '\'' ? value.substr(0, value.size() - 1) + "%'" : "'" + value + "%'";
        text = std::regex_replace(text, std::regex(R"(cardan_begins\(([^?]+), \?)" + n + R"(\))"),
                                  "$1 LIKE " + pattern);
    }
    text = std::regex_replace(text, std::regex("RUSSIAN_NOCASE"), "NOCASE");
    return withLiterals(text, values, "?");
}

// psql runs the server's own form of each statement (one per line, ending in ";"): the
// prefix function and the Russian order are on the server.
std::string forPsql(const std::string& statements, const std::vector<catalogue::Value>& values) {
    std::string script;
    std::size_t start = 0;
    for (std::size_t end; (end = statements.find(";\n", start)) != std::string::npos;
         start = end + 2) {
        int placeholders = 0;
        script += withLiterals(catalogue::serverStatement(statements.substr(start, end - start),
                                                          placeholders),
                               values, "$") +
                  ";\n";
    }
    return script;
}

double toolSeconds(const std::string& command, const fs::path& script, const std::string& sql) {
    std::ofstream(script) << sql;
    return secondsOf([&] {
        if (std::system(command.c_str()) != 0)
            fail("the tool failed on: " + sql);
    });
}

// One engine's program directory, with the tool that reads the same rows.
struct Side {
    fs::path programDir;
    std::string toolCommand; // reads the script file, output thrown away
    fs::path script;
    std::function<std::string(const std::string&, const std::vector<catalogue::Value>&)> toTool;
    std::string toolPrefix; // the key for sqlcipher
};

struct Figures {
    int rows = 0;
    double ours = 0;
    double tool = 0;
};

Figures measure(const Side& side, const std::function<void(catalogue::Catalogue&)>& step,
                const std::string& toolSql, bool freshConnect, double toolStartUp) {
    Figures figures;
    catalogue::Catalogue catalogue(side.programDir);
    check(catalogue.connect(), "connect");
    figures.ours = secondsOf([&] {
        if (freshConnect) {
            catalogue::Catalogue fresh(side.programDir);
            check(fresh.connect(), "connect");
        } else {
            step(catalogue);
        }
    });
    if (!freshConnect)
        figures.rows = catalogue[DatasetId::Query_Kard].recordCount();
    figures.tool =
        toolSeconds(side.toolCommand, side.script, side.toolPrefix + toolSql) - toolStartUp;
    return figures;
}

} // namespace

int main() {
    std::string pattern = (fs::temp_directory_path() / "cardan-benchXXXXXX").string();
    const fs::path work = ::mkdtemp(pattern.data());
    const fs::path fileDir = work / "file";
    check(catalogue::createCatalogue(fileDir), "create");
    const fs::path file = catalogue::databasePath(fileDir);
    fillShafts(file);
    check(catalogue::changePassword(fileDir, kPassword), "password");

    // The throwaway server, with its flushes to disk as an office's server has them.
    const std::string script = CARDAN_SERVER_SCRIPT;
    const fs::path run = work / "server";
    ::chmod(work.c_str(), 0755);
    if (std::system(("bash '" + script + "' start '" + run.string() + "'").c_str()) != 0)
        fail("the server did not start");
    std::string port;
    std::ifstream(run / "port") >> port;
    if (port.empty())
        fail("no server binaries: install postgresql-15");
    const std::string uri = "postgresql://postgres@127.0.0.1:" + port + "/cardan_bench";
    {
        catalogue::Database admin;
        check(admin.open(
                  catalogue::parseLocation("postgresql://postgres@127.0.0.1:" + port + "/postgres")
                      .server,
                  catalogue::Database::Mode::CreateNew),
              "server");
        check(admin.execute("CREATE DATABASE cardan_bench"), "database");
    }
    const auto copyStart = std::chrono::steady_clock::now();
    std::vector<catalogue::CopiedTable> copied;
    check(catalogue::copyCatalogue(catalogue::parseLocation(file.string()),
                                   catalogue::parseLocation(uri), copied),
          "copy");
    const std::chrono::duration<double> copyTook = std::chrono::steady_clock::now() - copyStart;
    const fs::path serverDir = work / "desk";
    catalogue::ServerSettings desk;
    desk.host = "127.0.0.1";
    desk.port = port;
    desk.database = "cardan_bench";
    desk.user = "postgres";
    desk.tlsMode = "disable";
    check(catalogue::writeServerSettings(serverDir, desk), "setting");

    const Side server{serverDir,
                      "psql -X -q -A -t -v ON_ERROR_STOP=1 -d '" + uri + "' -f '" +
                          (work / "psql.sql").string() + "' > /dev/null",
                      work / "psql.sql", forPsql, ""};
    const Side fileSide{
        fileDir,
        "sqlcipher '" + file.string() + "' < '" + (work / "file.sql").string() + "' > /dev/null",
        work / "file.sql", forSqlcipher, std::string("PRAGMA key = '") + kPassword + "';\n"};

    std::printf("The catalogue on a server and in a file, %d shafts, best of %d\n", kShafts,
                kRepeats);
    std::printf("copy file -> server with verification: %.1f s (%s: %lld rows)\n", copyTook.count(),
                copied.back().table.c_str(), static_cast<long long>(copied.back().rows));
    const double psqlStartUp = toolSeconds(server.toolCommand, server.script, "SELECT 1;\n");
    const double sqlcipherStartUp =
        toolSeconds(fileSide.toolCommand, fileSide.script,
                    fileSide.toolPrefix + "SELECT count(*) FROM sqlite_master;\n");
    std::printf("tool start-up (subtracted): psql %.1f ms, sqlcipher %.1f ms\n\n",
                psqlStartUp * 1e3, sqlcipherStartUp * 1e3);
    std::printf("%-24s %7s | %10s %10s %6s | %10s %10s %6s\n", "", "rows", "server ms", "psql ms",
                "ratio", "file ms", "sqlcipher", "ratio");

    auto line = [&](const char* name, const std::string& statementText,
                    const std::vector<catalogue::Value>& values,
                    const std::function<void(catalogue::Catalogue&)>& step, bool connect) {
        const Figures s =
            measure(server, step, server.toTool(statementText, values), connect, psqlStartUp);
        const Figures f = measure(fileSide, step, fileSide.toTool(statementText, values), connect,
                                  sqlcipherStartUp);
        std::printf("%s %7d | %10.1f %10.1f %6.2f | %10.1f %10.1f %6.2f\n",
                    padded(name, 24).c_str(), connect ? kShafts : s.rows, s.ours * 1e3,
                    s.tool * 1e3, s.ours / s.tool, f.ours * 1e3, f.tool * 1e3, f.ours / f.tool);
    };

    // Opening the eight datasets: the tools run the same eight statements.
    std::string eight;
    for (const catalogue::DatasetDef& def : catalogue::catalogueDatasets())
        eight += std::string(def.statement) + ";\n";
    line("open all eight datasets", eight, {}, nullptr, true);

    for (const Click& click : clicks()) {
        FilterStatement statement{std::string(kBaseStatement), {}};
        if (click.filter)
            statement = planFilter(*click.filter, click.inputs).statement;
        line(
            click.name, statement.text + ";\n", statement.parameters,
            [&](catalogue::Catalogue& catalogue) {
                catalogue::Dataset& kard = catalogue[DatasetId::Query_Kard];
                if (click.filter)
                    check(runFilter(kard, *click.filter, click.inputs), click.name);
                else
                    check(resetFilter(kard), "reset");
            },
            false);
    }

    (void)std::system(("bash '" + script + "' stop '" + run.string() + "'").c_str());
    std::error_code ignored;
    fs::remove_all(work, ignored);
    return 0;
}
