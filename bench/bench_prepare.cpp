// Times the installation data: drawing every installed model, writing the sample
// catalogue, preparing an empty program directory, and the run that finds everything in
// place (what ./run.sh pays on every start). Prints milliseconds and sizes.
#include "install/program_dir.h"
#include "models/installed_models.h"
#include "sample_catalogue/sample_catalogue.h"

#include <QGuiApplication>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdlib.h>
#include <string>

namespace {

// Starts the clock once around the whole loop and divides by `repeats`, so the result is the mean
// per call; with the default of one it is a single cold run.
template <class Work> double millisecondsOf(const Work& work, int repeats = 1) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i)
        work();
    const std::chrono::duration<double, std::milli> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count() / repeats;
}

} // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    // The platform plugin is chosen when QGuiApplication is constructed, so the variable has to be
    // set before the next line.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // mkdtemp fills in the XXXXXX in place in the string's own buffer, which is why `pattern` is
    // not const.
    std::string pattern = (fs::temp_directory_path() / "cardan-benchXXXXXX").string();
    const fs::path dir = ::mkdtemp(pattern.data());

    std::size_t modelBytes = 0;
    const double models = millisecondsOf(
        [&] {
            // Reset on each of the five passes, so afterwards it holds the byte total of one pass
            // rather than five.
            modelBytes = 0;
            for (const cardan::models::ModelFile& f : cardan::models::installedModelFiles())
                modelBytes += f.bytes().size();
        },
        5);
    std::printf("draw the 13 installed models:      %8.1f ms (%zu bytes)\n", models, modelBytes);

    const double catalogue = millisecondsOf([&] {
        const auto status = cardan::sample::writeSampleCatalogue(dir / "sample.db", "bench");
        if (!status.ok())
            std::printf("sample catalogue failed: %s\n", status.message().c_str());
    });
    std::printf("write the sample catalogue:        %8.1f ms (%ju bytes)\n", catalogue,
                static_cast<std::uintmax_t>(fs::file_size(dir / "sample.db")));

    const fs::path programDir = dir / "program";
    // Times a single call while `programDir` does not yet exist, so this is the full preparation.
    const double empty = millisecondsOf([&] { cardan::install::prepareProgramDir(programDir); });
    std::printf("prepare an empty program directory: %7.1f ms\n", empty);

    // Reuses the directory prepared above, so each of the 100 calls finds everything in place; the
    // mean is small, hence three decimals when printed.
    const double again =
        millisecondsOf([&] { cardan::install::prepareProgramDir(programDir); }, 100);
    std::printf("prepare with everything in place:  %8.3f ms\n", again);

    // Removes sample.db and the prepared program directory together.
    fs::remove_all(dir);
    return 0;
}
