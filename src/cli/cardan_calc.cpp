// cardan-calc: the shaft calculation from the command line, for engineers and scripts.
// Places the power unit, copies the axle data to the main window's record and runs one
// shaft calculation, exactly as the program's windows do, without drawing anything.
#include "layout/placement.h"
#include "layout/shaft.h"
#include "layout_json.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace {

constexpr int kExitBadInput = 2;

const char* const kUsage =
    "Использование: cardan-calc shaft РАСКЛАД.json [--json]\n"
    "  РАСКЛАД.json  файл расклада (или - для стандартного ввода)\n"
    "  --json        вывести результат одним объектом JSON\n";

int fail(const std::string& message) {
    std::cerr << "cardan-calc: " << message << "\n";
    return kExitBadInput;
}

} // namespace

int main(int argc, char** argv) {
    std::string file;
    bool asJson = false;
    bool command = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--json")
            asJson = true;
        else if (!command && arg == "shaft")
            command = true;
        else if (command && file.empty())
            file = arg;
        else {
            std::cerr << kUsage;
            return kExitBadInput;
        }
    }
    if (!command || file.empty()) {
        std::cerr << kUsage;
        return kExitBadInput;
    }

    std::string text;
    if (file == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else {
        std::error_code ignored;
        if (std::filesystem::is_directory(file, ignored))
            return fail("«" + file + "» — папка, а не файл расклада.");
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return fail("не удалось открыть файл «" + file + "».");
        try {
            text.assign(std::istreambuf_iterator<char>(in), {});
        } catch (const std::ios_base::failure&) {
            return fail("не удалось прочитать файл «" + file + "».");
        }
    }

    cardan::Layout layout;
    if (auto error = cardan::readLayoutJson(text, layout))
        return fail((file == "-" ? std::string() : file + ": ") + *error);

    cardan::Scene scene; // no mesh loader: models are not drawn here
    cardan::placePowerUnit(layout, scene);
    cardan::copyAxleToMainWindow(layout);
    const cardan::Outcome outcome = cardan::runShaftCalculation(layout, scene, {});
    if (!outcome.isDone())
        return fail(outcome.message);

    if (asJson)
        std::cout << cardan::resultsJson(layout).dump(2) << "\n";
    else
        std::cout << cardan::readableSummary(layout);
    return 0;
}
