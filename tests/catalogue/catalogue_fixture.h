// A program directory of its own for each test, with an empty catalogue created in it and,
// where asked, a password setting, so tests touch no installed catalogue. When the test set-up
// runs the suite against a throwaway server (CARDAN_TEST_SERVER_PORT), the catalogue is a
// fresh database on that server instead, and the program directory's setting points at it.
#pragma once

#include "catalogue/catalogue.h"
#include "catalogue/settings.h"
#include "temp_dir.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>
#include <unistd.h>

namespace cardan::fixtures {

// A program directory of its own, removed after the test.
using ProgramDir = TempDir;

// Asserts inside helpers are awkward; a failed step aborts the fixture set-up loudly.
inline void require(const catalogue::Status& status, const char* what) {
    if (!status.ok()) {
        std::fprintf(stderr, "%s: %s\n", what, status.message().c_str());
        std::abort();
    }
}

// The port of the throwaway test server, "" when the suite runs against files.
inline std::string testServerPort() {
    const char* port = std::getenv("CARDAN_TEST_SERVER_PORT");
    return port != nullptr ? port : "";
}

inline bool onServer() {
    return !testServerPort().empty();
}

// The setting of a fresh, empty database on the test server, made for one test.
inline catalogue::ServerSettings freshServerDatabase() {
    static std::atomic<int> made{0};
    catalogue::ServerSettings server;
    server.host = "127.0.0.1";
    server.port = testServerPort();
    server.user = "postgres";
    server.tlsMode = "disable";
    server.database = "cardan_" + std::to_string(::getpid()) + "_" + std::to_string(++made);
    catalogue::ServerSettings maintenance = server;
    maintenance.database = "postgres";
    catalogue::Database admin;
    require(admin.open(maintenance, catalogue::Database::Mode::CreateNew), "test server");
    require(admin.execute("CREATE DATABASE " + server.database), "test database");
    return server;
}

// Creates the catalogue (encrypted when `password` is not empty) in `dir`; on the test
// server, a fresh database the setting of `dir` points at.
inline void makeCatalogue(const ProgramDir& dir, const std::string& password = "") {
    if (onServer()) {
        require(catalogue::writeServerSettings(dir.path(), freshServerDatabase()),
                "server setting");
        require(catalogue::createCatalogue(dir.path()), "create catalogue");
        return;
    }
    if (!password.empty())
        require(catalogue::writeDatabasePassword(dir.path(), password), "password setting");
    require(catalogue::createCatalogue(dir.path()), "create catalogue");
}

// Inserts rows of one text field through the dataset, posting each.
inline void addRows(catalogue::Dataset& dataset, const char* field,
                    std::initializer_list<const char*> texts) {
    for (const char* text : texts) {
        require(dataset.append(), "append");
        require(dataset.writeText(field, text), "write");
        require(dataset.post(), "post");
    }
}

} // namespace cardan::fixtures
