// Helper of the durability test: posts coordinate sets into the catalogue of the program
// directory given as its argument, one after another without end, and prints the key and
// X of each set as soon as its post is acknowledged.
#include "catalogue/catalogue.h"

#include <cstdio>

using namespace cardan::catalogue;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: catalogue_post_writer PROGRAM_DIR\n");
        return 2;
    }
    Catalogue catalogue(argv[1]);
    if (Status s = catalogue.connect(); !s.ok()) {
        std::fprintf(stderr, "%s\n", s.message().c_str());
        return 1;
    }
    Dataset& koordin = catalogue[DatasetId::Query_Koordin];
    for (long i = 1;; ++i) {
        Status s = koordin.append();
        if (s.ok())
            s = koordin.writeText("Obozn_koordin", "Набор " + std::to_string(i));
        if (s.ok())
            s = koordin.writeNumber("X", static_cast<double>(i) + 0.25);
        if (s.ok())
            s = koordin.post();
        if (!s.ok()) {
            std::fprintf(stderr, "%s\n", s.message().c_str());
            return 1;
        }
        std::printf("%lld %ld\n", static_cast<long long>(koordin.key()), i);
        std::fflush(stdout);
    }
}
