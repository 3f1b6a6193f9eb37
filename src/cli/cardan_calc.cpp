// cardan-calc: the shaft calculation and the supplementary window's calculations from the
// command line, for engineers and scripts. `shaft` places the power unit, copies the axle
// data to the main window's record and runs one shaft calculation; the other subcommands
// run one calculate button of Form_Rashetov. Exactly as the windows do, drawing nothing.
#include "layout/placement.h"
#include "layout/shaft.h"
#include "layout_json.h"
#include "supplementary_json.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace {

constexpr int kExitBadInput = 2;

const char* const kUsage =
    "Использование: cardan-calc shaft РАСКЛАД.json [--json]\n"
    "       cardan-calc КОМАНДА ПОЛЯ.json [--json]\n"
    "  РАСКЛАД.json  файл расклада (или - для стандартного ввода)\n"
    "  ПОЛЯ.json     поля окна дополнительных расчётов {\"Form_Rashetov\": {...}}\n"
    "                (или - для стандартного ввода)\n"
    "  --json        вывести результат одним объектом JSON\n"
    "Команды окна дополнительных расчётов:\n"
    "  critical-speed      критическая частота карданной передачи по ГОСТ 1686-2006\n"
    "  z-coordinate        координата Z точки привязки силового агрегата\n"
    "  specific-imbalance  дисбаланс и масса вала -> удельный дисбаланс\n"
    "  imbalance           удельный дисбаланс и масса вала -> дисбаланс\n"
    "  joint-angles        результирующие углы в шарнирах и эквивалентный угол\n";

int fail(const std::string& message) {
    std::cerr << "cardan-calc: " << message << "\n";
    return kExitBadInput;
}

bool isCommand(const std::string& name) {
    return name == "shaft" || cardan::findSupplementaryCommand(name) != nullptr;
}

// Reads the input file, or standard input for "-", into `text`; false with `error` set.
// `fileKind` names the file in the messages ("файл расклада").
bool readInput(const std::string& file, const std::string& fileKind, std::string& text,
               std::string& error) {
    if (file == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
        return true;
    }
    std::error_code ignored;
    if (std::filesystem::is_directory(file, ignored)) {
        error = "«" + file + "» — папка, а не " + fileKind + ".";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "не удалось открыть файл «" + file + "».";
        return false;
    }
    try {
        text.assign(std::istreambuf_iterator<char>(in), {});
    } catch (const std::ios_base::failure&) {
        error = "не удалось прочитать файл «" + file + "».";
        return false;
    }
    return true;
}

// Runs one calculate button of the supplementary window on the fields of the file.
int runSupplementary(const cardan::SupplementaryCommand& command, const std::string& file,
                     bool asJson) {
    std::string text, error;
    if (!readInput(file, "файл полей окна", text, error))
        return fail(error);
    cardan::RashetovValues values;
    if (auto fault = cardan::readRashetovJson(text, values))
        return fail((file == "-" ? std::string() : file + ": ") + *fault);
    const cardan::Outcome outcome = command.calculate(values);
    if (!outcome.isDone())
        return fail(outcome.message);
    if (asJson)
        std::cout << cardan::rashetovTabJson(values, command.tab).dump(2) << "\n";
    else
        std::cout << command.summary(values);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string file;
    bool asJson = false;
    std::string command;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--json")
            asJson = true;
        else if (command.empty() && isCommand(arg))
            command = arg;
        else if (!command.empty() && file.empty())
            file = arg;
        else {
            std::cerr << kUsage;
            return kExitBadInput;
        }
    }
    if (command.empty() || file.empty()) {
        std::cerr << kUsage;
        return kExitBadInput;
    }
    if (const cardan::SupplementaryCommand* supplementary =
            cardan::findSupplementaryCommand(command))
        return runSupplementary(*supplementary, file, asJson);

    std::string text, error;
    if (!readInput(file, "файл расклада", text, error))
        return fail(error);

    cardan::Layout layout;
    if (auto fault = cardan::readLayoutJson(text, layout))
        return fail((file == "-" ? std::string() : file + ": ") + *fault);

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
