// The other engineer of the concurrency tests: in a process of its own, changes or deletes
// one power unit of the catalogue of the program directory given, found by its key:
//   catalogue_row_editor PROGRAM_DIR KEY edit FIELD TEXT
//   catalogue_row_editor PROGRAM_DIR KEY delete
// Prints the refusal and ends with 1 when the catalogue refuses.
#include "catalogue/catalogue.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace cardan::catalogue;

namespace {

int refused(const Status& status) {
    std::printf("%s\n", status.message().c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const bool edit = argc == 6 && std::string(argv[3]) == "edit";
    const bool remove = argc == 4 && std::string(argv[3]) == "delete";
    if (!edit && !remove) {
        std::fprintf(stderr, "usage: catalogue_row_editor PROGRAM_DIR KEY edit FIELD TEXT | "
                             "PROGRAM_DIR KEY delete\n");
        return 2;
    }
    Catalogue catalogue(argv[1]);
    if (Status s = catalogue.connect(); !s.ok())
        return refused(s);
    Dataset& kpp = catalogue[DatasetId::Query_KPP];
    const long long key = std::atoll(argv[2]);
    while (kpp.key() != key)
        if (kpp.isEof() || !kpp.next().ok())
            return refused(Status::failed("no row with that key"));
    Status s = remove ? kpp.remove() : kpp.writeText(argv[4], argv[5]);
    if (s.ok() && edit)
        s = kpp.post();
    return s.ok() ? 0 : refused(s);
}
