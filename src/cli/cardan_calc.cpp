// cardan-calc: the shaft calculation and the supplementary window's calculations from the
// command line, for engineers and scripts. `shaft` places the power unit, copies the axle
// data to the main window's record and runs one shaft calculation; `sweep` runs it and
// follows the shaft over the suspension travel; `kinematics` runs it and follows the
// driveline joint by joint over one revolution; the other subcommands run one calculate
// button of Form_Rashetov. Exactly as the windows do, drawing nothing. `report` writes the
// layout report, handing over to the report program beside the calculator.
#include "layout/kinematics.h"
#include "layout/placement.h"
#include "layout/shaft.h"
#include "layout/sweep.h"
#include "layout/text_writing.h"
#include "layout_json.h"
#include "supplementary_json.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

// Every refusal returns this status: a usage error, an unreadable or malformed file, a bad option
// or a failed calculation. A successful run returns 0, and so does --help.
constexpr int kExitBadInput = 2;

// Printed to standard output for --help, which exits with 0. Printed to standard error when the
// words of the command line cannot be placed, which exits with kExitBadInput.
const char* const kUsage =
    "Использование: cardan-calc shaft КОМПОНОВКА.json [--json]\n"
    "       cardan-calc sweep КОМПОНОВКА.json [--steps N] [--rpm N] [--csv|--json]\n"
    "       cardan-calc kinematics КОМПОНОВКА.json [--rpm N] [--phase ГРАД] [--json]\n"
    "       cardan-calc report КОМПОНОВКА.json ОТЧЁТ.pdf|ОТЧЁТ.docx\n"
    "       cardan-calc КОМАНДА ПОЛЯ.json [--json]\n"
    "  КОМПОНОВКА.json  файл компоновки (или - для стандартного ввода)\n"
    "  ПОЛЯ.json     поля окна дополнительных расчётов {\"Form_Rashetov\": {...}}\n"
    "                (или - для стандартного ввода)\n"
    "  --json        вывести результат одним объектом JSON\n"
    "  sweep         длина вала между фланцами, результирующие углы в шарнирах и\n"
    "                эквивалентный угол по ходу моста от полного отбоя до полного\n"
    "                пробоя (ход > 0 поднимает мост); N шагов (20, от 1 до 100000)\n"
    "                с точным эквивалентным углом и пиковым ускорением входа моста при\n"
    "                смещении вилок, оптимальном в номинальном положении\n"
    "  --csv         вывести таблицу хода подвески в формате CSV\n"
    "  kinematics    точные углы в шарнирах, оптимальное смещение вилок и за один\n"
    "                оборот: отношение скоростей, неравномерность, угловые ускорения\n"
    "  --rpm N       частота вращения вала, об/мин (3000)\n"
    "  --phase ГРАД  смещение вилок вала, которое нужно рассчитать, градусы\n"
    "  report        отчёт по компоновке в PDF или Word (.docx): исходные данные,\n"
    "                результаты с оценками, вид 3D, схема, ход подвески, примечания\n"
    "Команды окна дополнительных расчётов:\n"
    "  critical-speed      критическая частота карданной передачи по ГОСТ 1686-2006\n"
    "  z-coordinate        координата Z точки привязки силового агрегата\n"
    "  specific-imbalance  дисбаланс и масса вала -> удельный дисбаланс\n"
    "  imbalance           удельный дисбаланс и масса вала -> дисбаланс\n"
    "  joint-angles        результирующие углы в шарнирах и эквивалентный угол\n";

// The message goes to standard error behind the program's name, and the return value is the
// bad-input status, so callers can write `return fail(...)`.
int fail(const std::string& message) {
    std::cerr << "cardan-calc: " << message << "\n";
    return kExitBadInput;
}

// Only the three layout commands and the names the supplementary table finds count as commands.
// "report" is absent because main hands it over before any option is parsed, and only when it is
// the first argument.
bool isCommand(const std::string& name) {
    return name == "shaft" || name == "sweep" || name == "kinematics" ||
           cardan::findSupplementaryCommand(name) != nullptr;
}

// Reads the input file, or standard input for "-", into `text`; false with `error` set.
// `fileKind` names the file in the messages ("файл компоновки").
bool readInput(const std::string& file, const std::string& fileKind, std::string& text,
               std::string& error) {
    // "-" takes all of standard input as it comes, with no folder check and no read error
    // reported.
    if (file == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
        return true;
    }
    // The error_code overload keeps a missing path from throwing here. Such a path then fails to
    // open below and gets the "could not open" message instead.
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
    // A failure thrown while the stream is copied becomes the "could not read" message, not an
    // escaped exception.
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
    // Steps run in order: read the text, parse the window's fields, run the button's calculation
    // on those values in place, then print. The first failure stops the run with kExitBadInput.
    // Parse errors name the file unless it came from standard input.
    std::string text, error;
    if (!readInput(file, "файл полей окна", text, error))
        return fail(error);
    cardan::RashetovValues values;
    if (const cardan::Outcome read = cardan::readRashetovJson(text, values); !read.isDone())
        return fail((file == "-" ? std::string() : file + ": ") + read.message);
    const cardan::Outcome outcome = command.calculate(values);
    if (!outcome.isDone())
        return fail(outcome.message);
    // With --json only the command's own tab of the values is written. Otherwise the command's
    // text summary is written.
    if (asJson)
        std::cout << cardan::rashetovTabJson(values, command.tab).dump(2) << "\n";
    else
        std::cout << command.summary(values);
    return 0;
}

// The shortest text that reads back to the same double, as the JSON output writes it.
std::string exact(double value) {
    // Used for CSV, so each cell carries the full value with a decimal point. The comma-decimal,
    // three-digit text of `column` would clash with the CSV separators.
    return nlohmann::json(value).dump();
}

// Three decimals with the decimal comma, right-aligned in `width`.
std::string column(double value, int width) {
    // The width covers the whole printed field, so consecutive calls line up under the header of
    // the text table.
    return cardan::decimalComma(value, 3, width);
}

// The shaft rows beside the kinematics rows over the same travels.
void printSweep(const std::vector<cardan::ShaftAtTravel>& rows,
                const std::vector<cardan::KinematicsAtTravel>& exactRows,
                const std::string& format) {
    // `rows` and `exactRows` are read at the same index, so `exactRows` must be at least as long
    // as `rows`. main builds both from the same layout and step count. ordered_json keeps the keys
    // in insertion order, so the JSON fields follow the table's column order.
    if (format == "json") {
        nlohmann::ordered_json out;
        out["rows"] = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const cardan::ShaftAtTravel& row = rows[i];
            out["rows"].push_back(
                {{"travel_mm", row.travelMm},
                 {"length_flanges_mm", row.lengthFlangesMm},
                 {"resultant_axle_deg", row.resultantAxleDeg},
                 {"resultant_power_unit_deg", row.resultantPowerUnitDeg},
                 {"equivalent_deg", row.equivalentDeg},
                 {"exact_equivalent_deg", exactRows[i].exactEquivalentDeg},
                 {"output_acceleration_peak_rad_s2", exactRows[i].outputAccelerationPeakRadS2}});
        }
        std::cout << out.dump(2) << "\n";
        return;
    }
    if (format == "csv") {
        // The CSV header names the columns in the same order as the JSON keys.
        std::cout << "travel_mm,length_flanges_mm,resultant_axle_deg,resultant_power_unit_deg,"
                     "equivalent_deg,exact_equivalent_deg,output_acceleration_peak_rad_s2\n";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const cardan::ShaftAtTravel& row = rows[i];
            std::cout << exact(row.travelMm) << ',' << exact(row.lengthFlangesMm) << ','
                      << exact(row.resultantAxleDeg) << ',' << exact(row.resultantPowerUnitDeg)
                      << ',' << exact(row.equivalentDeg) << ','
                      << exact(exactRows[i].exactEquivalentDeg) << ','
                      << exact(exactRows[i].outputAccelerationPeakRadS2) << "\n";
        }
        return;
    }
    // The widths passed to `column` below are chosen so the numbers sit under these two header
    // lines. The acceleration column takes one decimal in 18 characters.
    std::cout << "Ход подвески (ход > 0 — пробой, < 0 — отбой; be точн. и ε моста — при "
                 "смещении вилок, оптимальном в номинальном положении):\n"
                 "  Ход, мм    Lф, мм  brezМ, °   brezК, °    be, °  be точн., °  ε моста, "
                 "рад/с²\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const cardan::ShaftAtTravel& row = rows[i];
        std::cout << column(row.travelMm, 9) << column(row.lengthFlangesMm, 10)
                  << column(row.resultantAxleDeg, 10) << column(row.resultantPowerUnitDeg, 11)
                  << column(row.equivalentDeg, 9) << column(exactRows[i].exactEquivalentDeg, 13)
                  << cardan::decimalComma(exactRows[i].outputAccelerationPeakRadS2, 1, 18) << "\n";
    }
}

using cardan::decimalComma;

// The four figures of one fork offset, as the JSON names them.
nlohmann::ordered_json figuresJson(const cardan::RevolutionFigures& f) {
    // Only the four figures are written, not the offset itself. printKinematics adds phase_deg to
    // the chosen block separately.
    return {{"speed_ratio_min", f.speedRatioMin},
            {"speed_ratio_max", f.speedRatioMax},
            {"equivalent_angle_deg", f.equivalentAngleDeg},
            {"output_acceleration_peak_rad_s2", f.outputAccelerationPeakRadS2}};
}

// Characters, not bytes, so that Russian names line up.
int characters(const std::string& text) {
    int count = 0;
    // Each byte is counted unless it is a UTF-8 continuation byte (10xxxxxx). For example "φ, °"
    // is six bytes but four characters, since φ and ° take two bytes each.
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80;
    return count;
}

std::string verdict(bool within) {
    return within ? "в норме" : "превышает";
}

// `text` padded with blanks to `width` characters, on the left or on the right.
std::string padded(const std::string& text, int width, bool right) {
    // The max with 0 gives no blanks, rather than a negative size, when the text is longer than
    // the width. For example, "U" at width 9 on the right becomes eight blanks and then "U".
    const std::string blanks(std::size_t(std::max(0, width - characters(text))), ' ');
    return right ? blanks + text : text + blanks;
}

// The columns of the offsets' table: the header, then one row per offset with its verdicts.
std::string figuresHeader() {
    // The widths match figuresRow column for column: 12, 7, 10, 10 and 9. Then 10 blank columns
    // cover the row's single space plus its verdict padded to 9. The row ends with 13 and 17.
    return padded("Смещение", 12, false) + padded("φ, °", 7, true) + padded("ω/ω мин", 10, true) +
           padded("ω/ω макс", 10, true) + padded("U", 9, true) + padded("", 10, false) +
           padded("Экв. угол, °", 13, true) + padded("ε моста, рад/с²", 17, true) + "\n";
}

std::string figuresRow(const std::string& name, const cardan::RevolutionFigures& f) {
    // Both verdicts compare against library constants. The norms line printed at the end of
    // printKinematics is fixed text, not read from these constants.
    const bool evenEnough = f.unevenness() <= cardan::kUnevennessLimit;
    const bool calmEnough = f.outputAccelerationPeakRadS2 <= cardan::kOutputAccelerationLimitRadS2;
    // The phase gets one decimal, the speed ratios and unevenness five, the equivalent angle three
    // and the acceleration one. The acceleration verdict comes last and is not padded.
    return padded(name, 12, false) + decimalComma(f.phaseDeg, 1, 7) +
           decimalComma(f.speedRatioMin, 5, 10) + decimalComma(f.speedRatioMax, 5, 10) +
           decimalComma(f.unevenness(), 5, 9) + " " + padded(verdict(evenEnough), 9, false) +
           decimalComma(f.equivalentAngleDeg, 3, 13) +
           decimalComma(f.outputAccelerationPeakRadS2, 1, 17) + " " + verdict(calmEnough) + "\n";
}

// `chosen` is null unless --phase was given. In that case the JSON lacks the "chosen" block and
// the text table lacks the "Выбранное" row.
void printKinematics(const cardan::Layout& layout, const cardan::DrivelineKinematics& k,
                     const cardan::RevolutionFigures* chosen, bool asJson) {
    if (asJson) {
        nlohmann::ordered_json body;
        body["rpm"] = k.rpm;
        body["joint_angle_power_unit_deg"] = k.jointAnglePowerUnitDeg;
        body["joint_angle_axle_deg"] = k.jointAngleAxleDeg;
        body["phase_optimal_deg"] = k.phaseOptimalDeg;
        body["in_phase"] = figuresJson(k.inPhase);
        body["optimal"] = figuresJson(k.optimal);
        if (chosen) {
            // phase_deg is inserted first so that it leads the block. update then appends the four
            // figures after it.
            nlohmann::ordered_json block = {{"phase_deg", chosen->phaseDeg}};
            block.update(figuresJson(*chosen));
            body["chosen"] = block;
        }
        body["intermediate_acceleration_peak_rad_s2"] = k.shaftAccelerationPeakRadS2;
        nlohmann::ordered_json out;
        out["kinematics"] = body;
        std::cout << out.dump(2) << "\n";
        return;
    }
    // The result panel's resultant angles and fork turn are printed in parentheses beside the
    // exact ones, so the two methods can be compared on one screen.
    const cardan::Rezult_rash& r = layout.results;
    std::cout << "Кинематика карданной передачи при " << decimalComma(k.rpm, 0)
              << " об/мин\n"
                 "Точные углы в шарнирах (в скобках — результирующие по панели), градусы:\n"
                 "  КПП(АКПП): "
              << decimalComma(k.jointAnglePowerUnitDeg, 3) << " (" << decimalComma(r.NE_brez_KPP, 3)
              << ")   Моста: " << decimalComma(k.jointAngleAxleDeg, 3) << " ("
              << decimalComma(r.NE_brez_most, 3)
              << ")\n"
                 "Оптимальное смещение вилок φ*: "
              << decimalComma(k.phaseOptimalDeg, 1) << "° — "
              << cardan::phaseDirectionText(k.phaseOptimalDeg) << "\n  (разворот вилок по панели: "
              << (r.RadioGroup_shema == cardan::kSchemeZZ ? "схема Z-Z" : "схема Z-W")
              << ", fi= " << decimalComma(r.NE_fi_summar, 3)
              << ")\n"
                 "За один оборот (отношение скоростей входа моста и вала КПП):\n"
              << figuresHeader();
    // The rows print in this order: in phase, optimal, then the user's offset if one was given.
    std::cout << figuresRow("В фазе", k.inPhase) << figuresRow("Оптимальное", k.optimal);
    if (chosen)
        std::cout << figuresRow("Выбранное", *chosen);
    // The intermediate shaft's peak is judged against its own limit, separate from the axle-input
    // limit used in the rows.
    std::cout << "Угловое ускорение промежуточного вала: "
              << decimalComma(k.shaftAccelerationPeakRadS2, 1) << " рад/с² — "
              << verdict(k.shaftAccelerationPeakRadS2 <= cardan::kShaftAccelerationLimitRadS2)
              << "\n"
                 "Нормы: U ≤ 0,0027; ускорение вала ≤ 1000 рад/с²; ускорение входа моста ≤ "
                 "300 рад/с².\n";
}

// "--rpm N" and "--phase ГРАД": a number, all of the argument.
bool readNumber(const std::string& text, double& value) {
    // std::stod skips leading blanks and throws on text that is not a number or is out of range;
    // both cases end here as false. Requiring `used == text.size()` rejects trailing text. For
    // example, "3000rpm" consumes 4 of 7 characters. The value's range is judged later by
    // kinematicsStudyFault.
    try {
        std::size_t used = 0;
        value = std::stod(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

// "--steps N": a whole number, all of the argument.
bool readSteps(const std::string& text, int& steps) {
    // The bounds are checked on the long long before it is narrowed to int, so the cast cannot
    // overflow. For example, "0" and "1e3" are refused: "1e3" stops after one character of three.
    // "20" is accepted.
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

// argv[1] is "report", so only arguments from index 2 are passed on, behind the report program's
// own path as its argv[0]. The candidates are the calculator's own folder, found through
// /proc/self/exe, then ../libexec/cardan-shaft beside it.
int runReport(int argc, char** argv) {
    std::error_code ignored;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ignored);
    const std::filesystem::path folder = self.parent_path();
    for (const std::filesystem::path& program :
         {folder / kReportProgram, folder / ".." / "libexec" / "cardan-shaft" / kReportProgram}) {
        // Only an existing regular file is tried. The first one found is the only one: if its
        // execv fails, the function returns without trying the second.
        if (!std::filesystem::is_regular_file(program, ignored))
            continue;
        std::vector<std::string> arguments{program.string()};
        for (int i = 2; i < argc; ++i)
            arguments.emplace_back(argv[i]);
        // execv needs a null-terminated array of char pointers. They point into `arguments`, which
        // lives until the call.
        std::vector<char*> pointers;
        for (std::string& argument : arguments)
            pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        // Anything still buffered in std::cout is written out before the process image is
        // replaced.
        std::cout.flush();
        ::execv(pointers[0], pointers.data());
        // execv returns only when it fails, so reaching this line means the launch did not happen.
        return fail("не удалось запустить программу отчёта «" + program.string() + "».");
    }
    return fail(std::string("команда report недоступна: программа отчёта «") + kReportProgram +
                "» не установлена рядом с калькулятором.");
}

} // namespace

int main(int argc, char** argv) {
    // The report is handed over before option parsing, so its output path and options are never
    // checked against the calculator's keys.
    if (argc >= 2 && std::string(argv[1]) == "report")
        return runReport(argc, argv);
    std::string file;
    std::string format; // "", "json" or "csv"
    std::string command;
    int steps = cardan::kSweepDefaultSteps;
    bool stepsGiven = false;
    cardan::KinematicsStudy study;
    bool rpmGiven = false;
    bool phaseGiven = false;
    // Options may stand anywhere. The first non-option word that names a command becomes the
    // command and the next plain word becomes the file. A file before the command, or any further
    // word, prints the usage and returns 2.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // --help wins only if no earlier argument has already failed. For example, "--steps x
        // --help" stops at the bad step count.
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        // Repeating the same key, as in "--json --json", is allowed. Mixing the two is not.
        // `substr(2)` turns "--json" into "json".
        if (arg == "--json" || arg == "--csv") {
            if (!format.empty() && format != arg.substr(2))
                return fail("ключи --json и --csv нельзя указывать вместе.");
            format = arg.substr(2);
        } else if (arg == "--steps") {
            // Two counts on one line are a slip; neither is taken over the other.
            if (stepsGiven)
                return fail("ключ --steps указан дважды; укажите число шагов один раз.");
            // The `i + 1 >= argc` test makes a trailing "--steps" with no value fail instead of
            // reading past the arguments.
            if (i + 1 >= argc || !readSteps(argv[i + 1], steps))
                return fail("после --steps ожидается целое число шагов от 1 до " +
                            std::to_string(cardan::kSweepMostSteps) + ".");
            stepsGiven = true;
            ++i;
        } else if (arg == "--rpm") {
            if (rpmGiven)
                return fail("ключ --rpm указан дважды; укажите частоту вращения один раз.");
            // On success the value is written straight into the study, overriding its default
            // speed.
            if (i + 1 >= argc || !readNumber(argv[i + 1], study.rpm))
                return fail("после --rpm ожидается частота вращения вала, об/мин.");
            rpmGiven = true;
            ++i;
        } else if (arg == "--phase") {
            if (phaseGiven)
                return fail("ключ --phase указан дважды; укажите смещение вилок один раз.");
            if (i + 1 >= argc || !readNumber(argv[i + 1], study.phaseDeg))
                return fail("после --phase ожидается смещение вилок в градусах.");
            phaseGiven = true;
            // The study is told that an offset was typed, separately from the offset's value.
            study.phaseTyped = true;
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
    // A command alone, or a file alone, is not enough.
    if (command.empty() || file.empty()) {
        std::cerr << kUsage;
        return kExitBadInput;
    }
    // Options that another command would use are refused rather than silently ignored. For
    // example, "shaft f.json --csv" fails here.
    if (command != "sweep" && (stepsGiven || format == "csv"))
        return fail("ключи --steps и --csv относятся только к команде sweep.");
    if (command != "kinematics" && phaseGiven)
        return fail("ключ --phase относится только к команде kinematics.");
    if (command != "kinematics" && command != "sweep" && rpmGiven)
        return fail("ключ --rpm относится только к командам kinematics и sweep.");
    // The study is checked for every command, with its defaults when no --rpm or --phase was
    // given. A bad value therefore fails before any file is read.
    if (const cardan::Outcome fault = cardan::kinematicsStudyFault(study); !fault.isDone())
        return fail(fault.message);
    const bool asJson = format == "json";
    // A supplementary command's file holds window fields, not a layout, so it leaves here before
    // the layout is read.
    if (const cardan::SupplementaryCommand* supplementary =
            cardan::findSupplementaryCommand(command))
        return runSupplementary(*supplementary, file, asJson);

    std::string text, error;
    if (!readInput(file, "файл компоновки", text, error))
        return fail(error);

    // The file is parsed completely before anything is computed. The computation then fills both
    // the layout's results and the scene.
    cardan::LayoutFile layoutFile;
    if (const cardan::Outcome read = cardan::readLayoutFile(text, layoutFile); !read.isDone())
        return fail((file == "-" ? std::string() : file + ": ") + read.message);

    cardan::Layout layout;
    cardan::Scene scene; // no mesh loader: models are not drawn here
    const cardan::Outcome outcome = cardan::computeLayoutFile(layoutFile, layout, scene);
    if (!outcome.isDone())
        return fail(outcome.message);

    if (command == "sweep") {
        // The sweep is refused before either table is built. Both sweeps use the same layout and
        // step count, so their rows line up for printSweep.
        if (const cardan::Outcome fault = cardan::sweepFault(layout, steps); !fault.isDone())
            return fail(fault.message);
        printSweep(cardan::suspensionSweep(layout, steps),
                   cardan::kinematicsSweep(layout, steps, study.rpm), format);
    } else if (command == "kinematics") {
        // The axes are derived once and shared by the whole-driveline figures and by the user's
        // offset.
        const cardan::DrivelineAxes axes = cardan::drivelineAxes(layout);
        const cardan::DrivelineKinematics kinematics = cardan::drivelineKinematics(axes, study.rpm);
        // This is computed even without --phase but printed only when the offset was given.
        const cardan::RevolutionFigures chosen =
            cardan::revolutionFigures(axes, study.phaseDeg, study.rpm);
        printKinematics(layout, kinematics, phaseGiven ? &chosen : nullptr, asJson);
    } else if (asJson)
        std::cout << cardan::resultsJson(layout).dump(2) << "\n";
    else
        std::cout << cardan::readableSummary(layout);
    return 0;
}
