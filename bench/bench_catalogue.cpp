// Catalogue figures: opening all eight datasets with 100 000 shafts in the shaft table, side
// by side with the sqlite3 command-line tool reading the same rows from the same file;
// locate over the 100 000 rows; storing and reading back a 50 MB model; the peak memory and
// opening time with 1 000 000 shafts, beside a plain in-process reader of the same rows
// (each a fresh process).
#include "catalogue/catalogue.h"
#include "catalogue/paths.h"
#include "catalogue/settings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <sqlcipher/sqlite3.h>
#include <string>
#include <vector>

using namespace cardan::catalogue;
namespace fs = std::filesystem;

namespace {

constexpr int kShafts = 100000;
constexpr int kMemoryShafts = 1000000;
constexpr int kRepeats = 3;
constexpr int kMemoryRounds = 3;

double secondsOf(const std::function<void()>& run) {
    double best = 1e300;
    for (int i = 0; i < kRepeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

void fail(const std::string& what) {
    std::fprintf(stderr, "bench_catalogue: %s\n", what.c_str());
    std::exit(1);
}

void check(const Status& status, const char* what) {
    if (!status.ok())
        fail(std::string(what) + ": " + status.message());
}

// Fills the shaft table in one transaction straight through the engine: the catalogue's
// own posts are one durable transaction each, far too slow for 100 000 rows.
void fillShafts(const fs::path& file, int shafts = kShafts) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK)
        fail("open for filling");
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Tab_Search_Kardan (V, Nomer, Lmin, Lmax, L_vilki, "
                       "Primeniaemost, Flanec_vxod, Flanec_vyxod, Massa, Sharnir, Proizvoditel, "
                       "Mmax) VALUES (0, ?1, ?2, ?3, '120/130', 'ЛиАЗ-5292', 'T-150', 'T-150', "
                       "'45,5', 'КамАЗ', 'Белкард', ?4)",
                       -1, &insert, nullptr);
    std::mt19937 random(42);
    for (int i = 0; i < shafts; ++i) {
        char nomer[32];
        std::snprintf(nomer, sizeof nomer, "Вал-%06d", i);
        const int lmin = 300 + static_cast<int>(random() % 1700);
        sqlite3_bind_text(insert, 1, nomer, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, lmin);
        sqlite3_bind_int(insert, 3, lmin + 50 + static_cast<int>(random() % 250));
        sqlite3_bind_int(insert, 4, 1000 * (1 + static_cast<int>(random() % 20)));
        if (sqlite3_step(insert) != SQLITE_DONE)
            fail(sqlite3_errmsg(db));
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The eight statements as a plain reader runs them: the program's alphabetical order is
// not known there, NOCASE stands in for it.
std::string plainStatement(const DatasetDef& def) {
    std::string statement(def.statement);
    const std::size_t order = statement.find(kAlphabeticalOrder);
    if (order != std::string::npos)
        statement.replace(order, kAlphabeticalOrder.size(), "NOCASE");
    return statement;
}

// The same eight statements the datasets run, through a command-line tool, output dropped.
// The tool does not know the program's alphabetical order; its own NOCASE stands in for it.
double cliSeconds(const char* tool, const fs::path& file, const std::string& password) {
    std::string script = password.empty() ? "" : "PRAGMA key = '" + password + "';\n";
    for (const DatasetDef& def : catalogueDatasets())
        script += plainStatement(def) + ";\n";
    const fs::path scriptFile = file.parent_path() / "bench.sql";
    std::FILE* out = std::fopen(scriptFile.c_str(), "w");
    std::fputs(script.c_str(), out);
    std::fclose(out);
    const std::string command =
        std::string(tool) + " '" + file.string() + "' < '" + scriptFile.string() + "' > /dev/null";
    return secondsOf([&] {
        if (std::system(command.c_str()) != 0)
            fail(std::string(tool) + " failed");
    });
}

long peakKb() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    char line[256];
    long kb = -1;
    while (status != nullptr && std::fgets(line, sizeof line, status) != nullptr)
        if (std::sscanf(line, "VmHWM: %ld", &kb) == 1)
            break;
    if (status != nullptr)
        std::fclose(status);
    return kb;
}

// The rows of one statement as a plain reader holds them: each row's values one after
// another (a type byte, then eight bytes of a number or four of a length and the bytes of a
// text or model) in one buffer grown by realloc, and where each row starts.
struct PlainRows {
    char* bytes = nullptr;
    std::size_t used = 0, room = 0;
    std::vector<std::size_t> starts;

    void append(const void* data, std::size_t size) {
        if (used + size > room) {
            room = std::max(2 * room, used + size + 4096);
            bytes = static_cast<char*>(std::realloc(bytes, room));
            if (bytes == nullptr)
                fail("no memory for the plain reader");
        }
        std::memcpy(bytes + used, data, size);
        used += size;
    }
};

// The child's side of the memory figure: opens the catalogue in `programDir` the program's
// way ("ours") or reads the same eight statements' rows into memory plainly ("floor");
// prints "<peak MB> <ms>".
int holdRows(const std::string& how, const fs::path& programDir) {
    const auto start = std::chrono::steady_clock::now();
    std::size_t rows = 0;
    std::vector<PlainRows> tables; // held until the peak is read
    std::optional<Catalogue> catalogue;
    if (how == "ours") {
        catalogue.emplace(programDir);
        check(catalogue->connect(), "connect");
        rows = static_cast<std::size_t>((*catalogue)[DatasetId::Query_Kard].recordCount());
    } else {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(databasePath(programDir).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK)
            fail("open for the floor");
        for (const DatasetDef& def : catalogueDatasets()) {
            sqlite3_stmt* select = nullptr;
            if (sqlite3_prepare_v2(db, plainStatement(def).c_str(), -1, &select, nullptr) !=
                SQLITE_OK)
                fail(sqlite3_errmsg(db));
            PlainRows& held = tables.emplace_back();
            while (sqlite3_step(select) == SQLITE_ROW) {
                held.starts.push_back(held.used);
                for (int c = 0; c < sqlite3_column_count(select); ++c) {
                    const auto type = static_cast<char>(sqlite3_column_type(select, c));
                    held.append(&type, 1);
                    if (type == SQLITE_INTEGER) {
                        const sqlite3_int64 v = sqlite3_column_int64(select, c);
                        held.append(&v, sizeof v);
                    } else if (type == SQLITE_FLOAT) {
                        const double v = sqlite3_column_double(select, c);
                        held.append(&v, sizeof v);
                    } else if (type != SQLITE_NULL) {
                        const void* p = sqlite3_column_blob(select, c);
                        const auto n = static_cast<std::uint32_t>(sqlite3_column_bytes(select, c));
                        held.append(&n, sizeof n);
                        held.append(p, n);
                    }
                }
            }
            sqlite3_finalize(select);
        }
        sqlite3_close(db);
        rows = tables[static_cast<std::size_t>(DatasetId::Query_Kard)].starts.size();
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (rows != std::size_t(kMemoryShafts))
        fail("shaft count");
    std::printf("%.1f %.1f\n", peakKb() / 1024.0, took.count());
    for (PlainRows& held : tables)
        std::free(held.bytes);
    return 0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Peak memory and opening time with a million shafts, ours and the plain reader's, each a
// median of fresh processes taken in turn.
void memoryFigures(const char* self) {
    std::string pattern = (fs::temp_directory_path() / "cardan-benchXXXXXX").string();
    const fs::path programDir = ::mkdtemp(pattern.data());
    check(createCatalogue(programDir), "create");
    fillShafts(databasePath(programDir), kMemoryShafts);
    std::vector<double> mb[2], ms[2];
    for (int round = 0; round < kMemoryRounds; ++round)
        for (int i = 0; i < 2; ++i) {
            const std::string command = "'" + std::string(self) + "' --memory " +
                                        (i == 0 ? "ours" : "floor") + " '" + programDir.string() +
                                        "'";
            std::FILE* child = ::popen(command.c_str(), "r");
            double peak = 0, took = 0;
            if (child == nullptr || std::fscanf(child, "%lf %lf", &peak, &took) != 2 ||
                ::pclose(child) != 0)
                fail("the memory figure's child failed");
            mb[i].push_back(peak);
            ms[i].push_back(took);
        }
    std::printf("Open with %d shafts: %.0f ms, peak %.0f MB; a plain reader of the same rows: "
                "%.0f ms, peak %.0f MB (median of %d fresh processes)\n",
                kMemoryShafts, median(ms[0]), median(mb[0]), median(ms[1]), median(mb[1]),
                kMemoryRounds);
    std::printf("catalogue-memory rows=%d ours_mb=%.0f floor_mb=%.0f\n", kMemoryShafts,
                median(mb[0]), median(mb[1]));
    std::printf("catalogue-open rows=%d ours_ms=%.0f floor_ms=%.0f\n", kMemoryShafts, median(ms[0]),
                median(ms[1]));
    std::error_code ignored;
    fs::remove_all(programDir, ignored);
}

double openAllSeconds(const fs::path& programDir) {
    return secondsOf([&] {
        Catalogue catalogue(programDir);
        check(catalogue.connect(), "connect");
        if (catalogue[DatasetId::Query_Kard].recordCount() != kShafts)
            fail("shaft count");
    });
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--memory")
        return holdRows(argv[2], argv[3]);
    if (argc == 2 && std::string(argv[1]) == "--memory") { // the memory figure alone
        memoryFigures(argv[0]);
        return 0;
    }
    std::string pattern = (fs::temp_directory_path() / "cardan-benchXXXXXX").string();
    const fs::path programDir = ::mkdtemp(pattern.data());
    check(createCatalogue(programDir), "create");
    const fs::path file = databasePath(programDir);
    fillShafts(file);
    std::printf("Catalogue with %d shafts: %.1f MB\n", kShafts,
                static_cast<double>(fs::file_size(file)) / 1e6);

    // Plain file: our connect and eight snapshots vs the sqlite3 tool running the same
    // eight statements; both include opening the file, the tool also its process start.
    const double ours = openAllSeconds(programDir);
    const double cli = cliSeconds("sqlite3", file, "");
    std::printf("Open all eight datasets (plain file):     %8.1f ms\n", ours * 1e3);
    std::printf("sqlite3 tool, same eight statements:      %8.1f ms\n", cli * 1e3);
    std::printf("Ratio catalogue / sqlite3:                %8.2f\n", ours / cli);

    {
        Catalogue catalogue(programDir);
        check(catalogue.connect(), "connect");
        Dataset& kard = catalogue[DatasetId::Query_Kard];
        // The rows are in Lmin order: the designation of the last row is looked for, so the
        // search runs through every row before it.
        check(kard.last(), "last");
        const std::string lastNomer = kard.readText("Nomer");
        const double lastRow = secondsOf([&] {
            check(kard.first(), "first");
            if (!kard.locate("Nomer", lastNomer).found)
                fail("the last row not found");
        });
        const double noMatch = secondsOf([&] {
            if (kard.locate("Nomer", "Нет такого").found)
                fail("a match for nothing");
        });
        const int foundAt = kard.recordNumber();
        char label[64];
        std::snprintf(label, sizeof label, "Locate, found at row %d of %d:", foundAt, kShafts);
        std::printf("%-42s%8.1f ms\n", label, lastRow * 1e3);
        std::snprintf(label, sizeof label, "Locate over %d rows, no match:", kShafts);
        std::printf("%-42s%8.1f ms\n", label, noMatch * 1e3);

        Bytes model(50u * 1024 * 1024);
        std::mt19937 random(7);
        for (auto& byte : model)
            byte = static_cast<std::uint8_t>(random());
        Dataset& kpp = catalogue[DatasetId::Query_KPP];
        const auto start = std::chrono::steady_clock::now();
        check(kpp.append(), "append");
        check(kpp.writeText("Obozn", "Большая модель"), "write");
        check(kpp.writeText("Rashirenie", "stl"), "write");
        check(kpp.storeModel("3D", model), "store");
        check(kpp.post(), "post");
        const std::chrono::duration<double> store = std::chrono::steady_clock::now() - start;
        std::printf("Store and post a 50 MB model:             %8.1f ms\n", store.count() * 1e3);
    }
    {
        // Connecting reads every table, the model with the 100 000 shafts; reading the model
        // then takes it from the snapshot. Timed apart.
        const auto start = std::chrono::steady_clock::now();
        Catalogue catalogue(programDir);
        check(catalogue.connect(), "connect");
        const std::chrono::duration<double> connect = std::chrono::steady_clock::now() - start;
        Dataset& kpp = catalogue[DatasetId::Query_KPP];
        if (!kpp.locate("Obozn", "Большая модель").found)
            fail("the model's row not found");
        std::size_t size = 0;
        const double read = secondsOf([&] { size = kpp.readModel("3D").size(); });
        if (size != 50u * 1024 * 1024)
            fail("model size");
        std::printf("Reconnect with the 50 MB model stored:    %8.1f ms\n", connect.count() * 1e3);
        std::printf("Read the 50 MB model (readModel):         %8.1f ms\n", read * 1e3);
    }

    // Encrypted: the same file under a password, both sides through SQLCipher.
    check(changePassword(programDir, "bench-пароль"), "password");
    const double oursEncrypted = openAllSeconds(programDir);
    const double cliEncrypted = cliSeconds("sqlcipher", file, "bench-пароль");
    std::printf("Open all eight datasets (encrypted):      %8.1f ms\n", oursEncrypted * 1e3);
    std::printf("sqlcipher tool, same eight statements:    %8.1f ms\n", cliEncrypted * 1e3);
    std::printf("Ratio catalogue / sqlcipher:              %8.2f\n", oursEncrypted / cliEncrypted);

    std::error_code ignored;
    fs::remove_all(programDir, ignored);
    memoryFigures(argv[0]);
    return 0;
}
