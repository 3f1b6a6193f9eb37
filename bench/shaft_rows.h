// What the search and server figures share: the best time of a few runs, stopping with a
// message, the shaft table filled with 100 000 invented shafts (varied flanges, joints and
// torques, the same rows every run) straight through the file engine, and the filter
// clicks timed over them.
#pragma once

#include "catalogue/dataset.h"
#include "catalogue/status.h"
#include "shaft_search/filters.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <errno.h>
#include <functional>
#include <optional>
#include <random>
#include <sqlcipher/sqlite3.h>
#include <string>
#include <variant>
#include <vector>

namespace cardan::bench {

constexpr int kShafts = 100000;
constexpr int kRepeats = 5;
inline const char* const kPassword = "bench-пароль";

inline double secondsOf(const std::function<void()>& run) {
    double best = 1e300;
    for (int i = 0; i < kRepeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

[[noreturn]] inline void fail(const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what.c_str());
    std::exit(1);
}

inline void check(const catalogue::Status& status, const char* what) {
    if (!status.ok())
        fail(std::string(what) + ": " + status.message());
}

// A filter click that the database refused; a check's stop is a click's ordinary answer.
inline void check(const Outcome& outcome, const char* what) {
    if (outcome.isFailed())
        fail(std::string(what) + ": " + outcome.message);
}

// Inserts the shafts into an open, not yet encrypted catalogue, inside the caller's
// transaction: the catalogue's own posts are one durable transaction each, far too slow
// for 100 000 rows.
inline void insertShafts(sqlite3* db) {
    static const char* const kFlanges[] = {"T-120", "T-150", "T-180", "Т-200", "Гладкий"};
    static const char* const kJoints[] = {"КрАЗ", "КамАЗ", "ЗИЛ", "Импорт", "БелАЗ", "УАЗ", "ВАЗ"};
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Tab_Search_Kardan (V, Nomer, Lmin, Lmax, L_vilki, "
                       "Primeniaemost, Flanec_vxod, Flanec_vyxod, Massa, Sharnir, Proizvoditel, "
                       "Mmax) VALUES (0, ?1, ?2, ?3, '120/130', 'ЛиАЗ-5292', ?4, ?5, '45,5', ?6, "
                       "'Белкард', ?7)",
                       -1, &insert, nullptr);
    std::mt19937 random(42);
    for (int i = 0; i < kShafts; ++i) {
        char nomer[32];
        std::snprintf(nomer, sizeof nomer, "Вал-%06d", i);
        const int lmin = 300 + static_cast<int>(random() % 1700);
        // Most shafts have equal flanges; one in five differs at the output.
        const char* flangeIn = kFlanges[random() % 5];
        const char* flangeOut = random() % 5 == 0 ? kFlanges[random() % 5] : flangeIn;
        sqlite3_bind_text(insert, 1, nomer, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, lmin);
        sqlite3_bind_int(insert, 3, lmin + 50 + static_cast<int>(random() % 250));
        sqlite3_bind_text(insert, 4, flangeIn, -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, flangeOut, -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 6, kJoints[random() % 7], -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 7, 1 + static_cast<int>(random() % 20000));
        if (sqlite3_step(insert) != SQLITE_DONE)
            fail(sqlite3_errmsg(db));
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
}

inline std::string literal(const catalogue::Value& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return "'" + *text + "'"; // the bench's own values hold no apostrophe
    if (const auto* whole = std::get_if<std::int64_t>(&value))
        return std::to_string(*whole);
    fail("an unexpected value");
}

// Padded to a width in characters, not bytes, so that Cyrillic names line up.
inline std::string padded(const std::string& text, int width) {
    int characters = 0;
    for (const char c : text)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return text + std::string(static_cast<std::size_t>(std::max(0, width - characters)), ' ');
}

// The filter clicks the figures time, each with what the engineer typed or chose.
struct Click {
    const char* name;
    std::optional<shaft_search::Filter> filter; // nullopt: the reset
    shaft_search::FilterInputs inputs;
};

inline std::vector<Click> clicks() {
    using shaft_search::Filter;
    shaft_search::FilterInputs length, designation, flange, joint, torque, both;
    length.lminHeld = 800;
    length.lmaxHeld = 900;
    length.lminShown = "800";
    length.lmaxShown = "900";
    designation.designation = "Вал-01";
    flange.flangeSelected = true;
    flange.flangeText = "T-150";
    joint.jointSelected = true;
    joint.jointText = "КамАЗ";
    torque.torqueHeld = 5;
    torque.torqueShown = "5";
    both = flange;
    both.jointSelected = true;
    both.jointText = "ЗИЛ";
    return {
        {"0 length 800..900", Filter::Length, length},
        {"1 designation Вал-01", Filter::Designation, designation},
        {"2 flange T-150", Filter::FlangeSize, flange},
        {"3 joint КамАЗ", Filter::JointSize, joint},
        {"4 torque 5", Filter::Torque, torque},
        {"5 flange T-150 + ЗИЛ", Filter::FlangeAndJoint, both},
        {"reset", std::nullopt, {}},
    };
}

} // namespace cardan::bench
