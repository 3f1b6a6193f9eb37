// Shaft search figures: over 100 000 shafts with varied flanges, joints and torques, the time
// from a filter click to Query_Kard reopened, for each of the six filters and the reset, side
// by side with the sqlcipher command-line tool running the same selection on the same
// encrypted file (its start-up and key derivation subtracted; LIKE stands in for the
// program's cardan_begins, which the tool lacks). The ratio is ours over the tool's.
#include "catalogue/catalogue.h"
#include "catalogue/paths.h"
#include "shaft_search/filters.h"
#include "shaft_rows.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <sqlcipher/sqlite3.h>
#include <string>

using namespace cardan;
using namespace cardan::shaft_search;
using catalogue::DatasetId;
using namespace cardan::bench;
namespace fs = std::filesystem;

namespace {

void fillShafts(const fs::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK)
        fail("open for filling");
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    insertShafts(db);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The filter's statement as the tool takes it: each cardan_begins(field, ?n) as
// field LIKE 'value%', the other placeholders as literals.
std::string forTheTool(const FilterStatement& statement) {
    std::string text = statement.text;
    for (std::size_t i = 0; i < statement.parameters.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        const std::string value = literal(statement.parameters[i]);
        const std::string pattern =
            value.front() == '\'' ? value.substr(0, value.size() - 1) + "%'" : "'" + value + "%'";
        text = std::regex_replace(text, std::regex(R"(cardan_begins\(([^?]+), \?)" + n + R"(\))"),
                                  "$1 LIKE " + pattern);
        text = std::regex_replace(text, std::regex(R"(\?)" + n + R"(\b)"), value);
    }
    return text;
}

double toolSeconds(const fs::path& file, const std::string& statement) {
    const fs::path scriptFile = file.parent_path() / "bench.sql";
    std::FILE* out = std::fopen(scriptFile.c_str(), "w");
    std::fprintf(out, "PRAGMA key = '%s';\n%s;\n", kPassword, statement.c_str());
    std::fclose(out);
    const std::string command =
        "sqlcipher '" + file.string() + "' < '" + scriptFile.string() + "' > /dev/null";
    return secondsOf([&] {
        if (std::system(command.c_str()) != 0)
            fail("sqlcipher failed on: " + statement);
    });
}


} // namespace

int main() {
    std::string pattern = (fs::temp_directory_path() / "cardan-benchXXXXXX").string();
    const fs::path programDir = ::mkdtemp(pattern.data());
    check(catalogue::createCatalogue(programDir), "create");
    const fs::path file = catalogue::databasePath(programDir);
    fillShafts(file);
    check(catalogue::changePassword(programDir, kPassword), "password");
    std::printf("Shaft search over %d shafts (encrypted catalogue, %.1f MB), best of %d\n", kShafts,
                static_cast<double>(fs::file_size(file)) / 1e6, kRepeats);

    // The tool's start-up: process, key derivation and reading the schema.
    const double startUp = toolSeconds(file, "SELECT count(*) FROM sqlite_master");
    std::printf("sqlcipher tool start-up (subtracted): %.1f ms\n\n", startUp * 1e3);
    std::printf("%-26s %8s %12s %12s %7s\n", "click", "rows", "ours ms", "sqlcipher ms", "ratio");

    catalogue::Catalogue catalogue(programDir);
    check(catalogue.connect(), "connect");
    catalogue::Dataset& kard = catalogue[DatasetId::Query_Kard];
    for (const Click& click : clicks()) {
        FilterStatement statement{std::string(kBaseStatement), {}};
        if (click.filter)
            statement = planFilter(*click.filter, click.inputs).statement;
        const double ours = secondsOf([&] {
            if (click.filter) {
                const FilterOutcome outcome = runFilter(kard, *click.filter, click.inputs);
                check(outcome, click.name);
            } else {
                check(resetFilter(kard), "reset");
            }
        });
        const int rows = kard.recordCount();
        const double tool = toolSeconds(file, forTheTool(statement)) - startUp;
        std::printf("%s %8d %12.1f %12.1f %7.2f\n", padded(click.name, 26).c_str(), rows,
                    ours * 1e3, tool * 1e3, ours / tool);
    }

    std::error_code ignored;
    fs::remove_all(programDir, ignored);
    return 0;
}
