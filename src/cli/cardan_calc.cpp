// cardan-calc: the shaft calculation and the supplementary window's calculations from the
// command line, for engineers and scripts. `shaft` places the power unit, copies the axle
// data to the main window's record and runs one shaft calculation; `sweep` runs it and
// follows the shaft over the suspension travel; the other subcommands run one calculate
// button of Form_Rashetov. Exactly as the windows do, drawing nothing. `report` writes the
// layout report, handing over to the report program beside the calculator.
#include "layout/placement.h"
#include "layout/shaft.h"
#include "layout/sweep.h"
#include "layout/text_writing.h"
#include "layout_json.h"
#include "supplementary_json.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kExitBadInput = 2;

const char* const kUsage =
    "Использование: cardan-calc shaft РАСКЛАД.json [--json]\n"
    "       cardan-calc sweep РАСКЛАД.json [--steps N] [--csv|--json]\n"
    "       cardan-calc report РАСКЛАД.json ОТЧЁТ.pdf|ОТЧЁТ.docx\n"
    "       cardan-calc КОМАНДА ПОЛЯ.json [--json]\n"
    "  РАСКЛАД.json  файл расклада (или - для стандартного ввода)\n"
    "  ПОЛЯ.json     поля окна дополнительных расчётов {\"Form_Rashetov\": {...}}\n"
    "                (или - для стандартного ввода)\n"
    "  --json        вывести результат одним объектом JSON\n"
    "  sweep         длина вала между фланцами, результирующие углы в шарнирах и\n"
    "                эквивалентный угол по ходу моста от полного отбоя до полного\n"
    "                пробоя (ход > 0 поднимает мост); N шагов (20, от 1 до 100000)\n"
    "  --csv         вывести таблицу хода подвески в формате CSV\n"
    "  report        отчёт по компоновке в PDF или Word (.docx): исходные данные,\n"
    "                результаты с оценками, вид 3D, схема, ход подвески, примечания\n"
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
    return name == "shaft" || name == "sweep" || cardan::findSupplementaryCommand(name) != nullptr;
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
    if (const cardan::Outcome read = cardan::readRashetovJson(text, values); !read.isDone())
        return fail((file == "-" ? std::string() : file + ": ") + read.message);
    const cardan::Outcome outcome = command.calculate(values);
    if (!outcome.isDone())
        return fail(outcome.message);
    if (asJson)
        std::cout << cardan::rashetovTabJson(values, command.tab).dump(2) << "\n";
    else
        std::cout << command.summary(values);
    return 0;
}

// The shortest text that reads back to the same double, as the JSON output writes it.
std::string exact(double value) {
    return nlohmann::json(value).dump();
}

// Three decimals with the decimal comma, right-aligned in `width`.
std::string column(double value, int width) {
    return cardan::decimalComma(value, 3, width);
}

void printSweep(const std::vector<cardan::ShaftAtTravel>& rows, const std::string& format) {
    if (format == "json") {
        nlohmann::ordered_json out;
        out["rows"] = nlohmann::ordered_json::array();
        for (const cardan::ShaftAtTravel& row : rows)
            out["rows"].push_back({{"travel_mm", row.travelMm},
                                   {"length_flanges_mm", row.lengthFlangesMm},
                                   {"resultant_axle_deg", row.resultantAxleDeg},
                                   {"resultant_power_unit_deg", row.resultantPowerUnitDeg},
                                   {"equivalent_deg", row.equivalentDeg}});
        std::cout << out.dump(2) << "\n";
        return;
    }
    if (format == "csv") {
        std::cout << "travel_mm,length_flanges_mm,resultant_axle_deg,resultant_power_unit_deg,"
                     "equivalent_deg\n";
        for (const cardan::ShaftAtTravel& row : rows)
            std::cout << exact(row.travelMm) << ',' << exact(row.lengthFlangesMm) << ','
                      << exact(row.resultantAxleDeg) << ',' << exact(row.resultantPowerUnitDeg)
                      << ',' << exact(row.equivalentDeg) << "\n";
        return;
    }
    std::cout << "Ход подвески (ход > 0 — пробой, < 0 — отбой):\n"
                 "  Ход, мм    Lф, мм  brezМ, °   brezК, °    be, °\n";
    for (const cardan::ShaftAtTravel& row : rows)
        std::cout << column(row.travelMm, 9) << column(row.lengthFlangesMm, 10)
                  << column(row.resultantAxleDeg, 10) << column(row.resultantPowerUnitDeg, 11)
                  << column(row.equivalentDeg, 9) << "\n";
}

// "--steps N": a whole number, all of the argument.
bool readSteps(const std::string& text, int& steps) {
    try {
        std::size_t used = 0;
        const long long value = std::stoll(text, &used);
        if (used != text.size() || value < 1 || value > cardan::kSweepMostSteps)
            return false;
        steps = int(value);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The report draws pictures and so needs Qt's graphics and the 3D view: it is a program of
// its own beside the calculator (in the build folder, or the package's libexec folder), so
// that the calculator's other commands stay free of them and of a display.
constexpr const char* kReportProgram = "cardan-calc-report";

int runReport(int argc, char** argv) {
    std::error_code ignored;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ignored);
    const std::filesystem::path folder = self.parent_path();
    for (const std::filesystem::path& program :
         {folder / kReportProgram, folder / ".." / "libexec" / "cardan-shaft" / kReportProgram}) {
        if (!std::filesystem::is_regular_file(program, ignored))
            continue;
        std::vector<std::string> arguments{program.string()};
        for (int i = 2; i < argc; ++i)
            arguments.emplace_back(argv[i]);
        std::vector<char*> pointers;
        for (std::string& argument : arguments)
            pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        std::cout.flush();
        ::execv(pointers[0], pointers.data());
        return fail("не удалось запустить программу отчёта «" + program.string() + "».");
    }
    return fail(std::string("команда report недоступна: программа отчёта «") + kReportProgram +
                "» не установлена рядом с калькулятором.");
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "report")
        return runReport(argc, argv);
    std::string file;
    std::string format; // "", "json" or "csv"
    std::string command;
    int steps = cardan::kSweepDefaultSteps;
    bool stepsGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--json" || arg == "--csv") {
            if (!format.empty() && format != arg.substr(2))
                return fail("ключи --json и --csv нельзя указывать вместе.");
            format = arg.substr(2);
        } else if (arg == "--steps") {
            // Two counts on one line are a slip; neither is taken over the other.
            if (stepsGiven)
                return fail("ключ --steps указан дважды; укажите число шагов один раз.");
            if (i + 1 >= argc || !readSteps(argv[i + 1], steps))
                return fail("после --steps ожидается целое число шагов от 1 до " +
                            std::to_string(cardan::kSweepMostSteps) + ".");
            stepsGiven = true;
            ++i;
        } else if (command.empty() && isCommand(arg))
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
    if (command != "sweep" && (stepsGiven || format == "csv"))
        return fail("ключи --steps и --csv относятся только к команде sweep.");
    const bool asJson = format == "json";
    if (const cardan::SupplementaryCommand* supplementary =
            cardan::findSupplementaryCommand(command))
        return runSupplementary(*supplementary, file, asJson);

    std::string text, error;
    if (!readInput(file, "файл расклада", text, error))
        return fail(error);

    cardan::LayoutFile layoutFile;
    if (const cardan::Outcome read = cardan::readLayoutFile(text, layoutFile); !read.isDone())
        return fail((file == "-" ? std::string() : file + ": ") + read.message);

    cardan::Layout layout;
    cardan::Scene scene; // no mesh loader: models are not drawn here
    const cardan::Outcome outcome = cardan::computeLayoutFile(layoutFile, layout, scene);
    if (!outcome.isDone())
        return fail(outcome.message);

    if (command == "sweep") {
        if (const cardan::Outcome fault = cardan::sweepFault(layout, steps); !fault.isDone())
            return fail(fault.message);
        printSweep(cardan::suspensionSweep(layout, steps), format);
    } else if (asJson)
        std::cout << cardan::resultsJson(layout).dump(2) << "\n";
    else
        std::cout << cardan::readableSummary(layout);
    return 0;
}
