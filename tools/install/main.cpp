// cardan-prepare: fills in what is missing in the program directory given on the command
// line and says in Russian what it made. Run by ./run.sh and ./test.sh after the build, and
// by the installed program's launcher at every start, with the package's shipped data.
#include "install/program_dir.h"

#include <QGuiApplication>
#include <cstring>
#include <iostream>
#include <optional>

namespace {

int usage() {
    std::cerr << "Использование: cardan-prepare [--data ПАПКА_ДАННЫХ] <папка программы>\n"
                 "  --data  папка с моделями, схемами и списками, которые копируются\n"
                 "          вместо изготовления (данные установленного пакета)\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path shippedData;
    int arg = 1;
    if (arg < argc && std::strcmp(argv[arg], "--data") == 0) {
        if (arg + 1 >= argc)
            return usage();
        shippedData = argv[arg + 1];
        arg += 2;
    }
    if (argc - arg != 1)
        return usage();
    const std::filesystem::path programDir = argv[arg];
    // The pictures are drawn off screen: no display is needed, none is touched. Without
    // pictures to draw, no application object is made, which keeps a full run quick.
    std::optional<QGuiApplication> gui;
    if (cardan::install::needsPictures(programDir, shippedData)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        gui.emplace(argc, argv);
    }

    const cardan::install::PrepareReport report =
        cardan::install::prepareProgramDir(programDir, shippedData);
    for (const std::string& file : report.created)
        std::cout << "Создано: " << file << '\n';
    for (const std::string& warning : report.warnings)
        std::cerr << "Внимание: " << warning << '\n';
    if (!report.ok) {
        std::cerr << "Ошибка: " << report.error << '\n';
        return 1;
    }
    if (report.created.empty())
        std::cout << "Папка программы " << programDir.generic_string()
                  << ": всё на месте, ничего не изменено.\n";
    return 0;
}
