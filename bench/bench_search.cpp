// Shaft search figures: over 100 000 shafts with varied flanges, joints and torques, the time
// from a filter click to Query_Kard reopened, for each of the six filters and the reset, side
// by side with the sqlcipher command-line tool running the same selection on the same
// encrypted file, timed by the tool itself while it runs (`.timer on`, after the key
// is derived and the schema read), so its start-up is not counted; LIKE stands in for the
// program's cardan_begins, which the tool lacks. The ratio is ours over the tool's. Each
// figure is printed again in processor time ("search-processor"), which other work on a
// shared machine does not stretch as it does the time on the clock.
#include "catalogue/catalogue.h"
#include "catalogue/paths.h"
#include "shaft_rows.h"
#include "shaft_search/filters.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

// The processor time of this process: on a machine shared with other work it counts only
// what the work itself costs, where the time on the clock also counts the waits for a core.
double processorSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The best time of a few runs, on the clock and in processor time.
struct Timed {
    double wall = 1e300, processor = 1e300;
};

Timed timeOf(const std::function<void()>& run) {
    Timed best;
    for (int i = 0; i < kRepeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const double startProcessor = processorSeconds();
        run();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best.wall = std::min(best.wall, took.count());
        best.processor = std::min(best.processor, processorSeconds() - startProcessor);
    }
    return best;
}

// The best of the statement's runs in one run of the tool, as its timer gives them (on
// the clock, and user and system time together); the rows are written to /dev/null as ours
// are read into the snapshot.
Timed toolSeconds(const fs::path& file, const std::string& statement) {
    const fs::path scriptFile = file.parent_path() / "bench.sql";
    std::FILE* out = std::fopen(scriptFile.c_str(), "w");
    std::fprintf(out, "PRAGMA key = '%s';\nSELECT count(*) FROM sqlite_master;\n", kPassword);
    std::fprintf(out, ".output /dev/null\n.timer on\n");
    for (int i = 0; i < kRepeats; ++i)
        std::fprintf(out, "%s;\n", statement.c_str());
    std::fclose(out);
    const std::string command =
        "sqlcipher '" + file.string() + "' < '" + scriptFile.string() + "' 2>&1";
    std::FILE* tool = ::popen(command.c_str(), "r");
    if (tool == nullptr)
        fail("sqlcipher does not start");
    Timed best;
    int runs = 0;
    char line[512];
    while (std::fgets(line, sizeof line, tool) != nullptr) {
        double real = 0, user = 0, system = 0;
        if (std::sscanf(line, "Run Time: real %lf user %lf sys %lf", &real, &user, &system) == 3) {
            best.wall = std::min(best.wall, real);
            best.processor = std::min(best.processor, user + system);
            ++runs;
        }
    }
    if (::pclose(tool) != 0 || runs != kRepeats)
        fail("sqlcipher failed on: " + statement);
    return best;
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

    std::printf("%-26s %8s %12s %12s %7s\n", "click", "rows", "ours ms", "sqlcipher ms", "ratio");

    catalogue::Catalogue catalogue(programDir);
    check(catalogue.connect(), "connect");
    catalogue::Dataset& kard = catalogue[DatasetId::Query_Kard];
    for (const Click& click : clicks()) {
        FilterStatement statement{std::string(kBaseStatement), {}};
        if (click.filter)
            statement = planFilter(*click.filter, click.inputs).statement;
        const Timed ours = timeOf([&] {
            if (click.filter) {
                const FilterOutcome outcome = runFilter(kard, *click.filter, click.inputs);
                check(outcome, click.name);
            } else {
                check(resetFilter(kard), "reset");
            }
        });
        const int rows = kard.recordCount();
        const Timed tool = toolSeconds(file, forTheTool(statement));
        std::printf("%s %8d %12.1f %12.1f %7.2f\n", padded(click.name, 26).c_str(), rows,
                    ours.wall * 1e3, tool.wall * 1e3, ours.wall / tool.wall);
        std::string name = click.name; // one word for the figure's line
        std::replace(name.begin(), name.end(), ' ', '_');
        std::printf("search click=%s ours_ms=%.1f tool_ms=%.1f\n", name.c_str(), ours.wall * 1e3,
                    tool.wall * 1e3);
        std::printf("search-processor click=%s ours_ms=%.1f tool_ms=%.1f\n", name.c_str(),
                    ours.processor * 1e3, tool.processor * 1e3);
    }

    // The prefix condition alone: the same scan with a prefix no shaft has, so no row is
    // read into the snapshot, through cardan_begins and through SQLite's LIKE on the same
    // column (which ignores the letter case of Latin letters only).
    std::printf("\n");
    struct Prefix {
        const char* name;
        const char* column;
        const char* typed;
    };
    for (const Prefix& prefix :
         {Prefix{"designation", "Nomer", "Вал-1"}, Prefix{"joint", "Sharnir", "КамАЗ-1"}}) {
        const std::string where = std::string("Select * From Tab_Search_Kardan where ");
        auto scan = [&](const std::string& condition, const std::string& value) {
            return timeOf([&] {
                check(kard.reopen(where + condition + " order by Lmin", {value}), "prefix");
                if (kard.recordCount() != 0)
                    fail("a shaft matches the prefix");
            });
        };
        const Timed ours =
            scan("cardan_begins(" + std::string(prefix.column) + ", ?1)", prefix.typed);
        const Timed like =
            scan(std::string(prefix.column) + " LIKE ?1", std::string(prefix.typed) + "%");
        std::printf("search prefix=%s ours_ms=%.1f like_ms=%.1f\n", prefix.name, ours.wall * 1e3,
                    like.wall * 1e3);
        std::printf("search-processor prefix=%s ours_ms=%.1f like_ms=%.1f\n", prefix.name,
                    ours.processor * 1e3, like.processor * 1e3);
    }

    std::error_code ignored;
    fs::remove_all(programDir, ignored);
    return 0;
}
