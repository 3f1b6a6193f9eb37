// A program directory of its own for each test, with an empty catalogue created in it and,
// where asked, a password setting, so tests touch no installed catalogue.
#pragma once

#include "catalogue/catalogue.h"
#include "catalogue/settings.h"
#include "temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>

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

// Creates the catalogue (encrypted when `password` is not empty) in `dir`.
inline void makeCatalogue(const ProgramDir& dir, const std::string& password = "") {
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
