// cardan-prepare: fills in what is missing in the program directory given on the command
// line and says in Russian what it made. Run by ./run.sh and ./test.sh after the build.
#include "install/program_dir.h"

#include <QGuiApplication>
#include <iostream>
#include <optional>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Использование: cardan-prepare <папка программы>\n";
        return 2;
    }
    const std::filesystem::path programDir = argv[1];
    // The pictures are drawn off screen: no display is needed, none is touched. Without
    // pictures to draw, no application object is made, which keeps a full run quick.
    std::optional<QGuiApplication> gui;
    if (cardan::install::needsPictures(programDir)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        gui.emplace(argc, argv);
    }

    const cardan::install::PrepareReport report = cardan::install::prepareProgramDir(programDir);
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
