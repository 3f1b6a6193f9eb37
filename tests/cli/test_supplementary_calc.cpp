// The calculator's subcommands of the supplementary window, run through the real program:
// the worked examples as JSON and as a summary, every field of the tab written back, check
// stops on standard error with status 2, and the faults of the fields file.
#include "supplementary_json.h"
#include "temp_dir.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sys/wait.h>

using namespace cardan;
using nlohmann::json;

namespace {

// The outcome of one program run. status stays -1 unless the program exited normally.
struct ProgramRun {
    int status = -1;
    std::string out; // standard output
    std::string err; // standard error
};

// Runs `cardan-calc arguments`, with `input` on standard input; the two outputs apart.
ProgramRun calculator(const std::string& arguments, const std::string& input = "") {
    // A fresh directory per run holds the input and the captured standard error.
    fixtures::TempDir dir;
    const std::string inFile = (dir / "in.json").string(), errFile = (dir / "err.txt").string();
    // Standard input comes from a file because popen opens a pipe in one direction only, here
    // reading standard output.
    std::ofstream(inFile) << input;
    // Paths are quoted for the shell so that spaces in them survive.
    const std::string command =
        std::string(CARDAN_CALC) + " " + arguments + " < '" + inFile + "' 2> '" + errFile + "'";
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    // Reads until fread returns 0, at end of output.
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        run.out.append(buffer.data(), n);
    // pclose waits for the program and returns its wait status. A program killed by a signal gives
    // -1 through WIFEXITED.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read after pclose, when the program has finished writing standard error.
    run.err = fixtures::readFile(errFile);
    return run;
}

// Expects exactly one top-level key. at throws if Form_Rashetov is missing.
json fieldsOf(const ProgramRun& run) {
    const json out = json::parse(run.out);
    EXPECT_EQ(out.size(), 1u);
    return out.at("Form_Rashetov");
}

// Rounds to three decimals for exact comparison, for example 4.9937 → 4993.7 → 4994 → 4.994.
double rounded3(double value) {
    return std::round(value * 1000) / 1000;
}

// The five fields critical-speed checks for, in the order it checks them (see the stop cases
// below).
const char* const kCriticalExample =
    R"({"Form_Rashetov": {"НЕ_Двиг": 2600, "НЕ_i_КПП": 1, "Диам_наруж_вала": 8,
                          "Диам_внутр_вала": 7, "Длина_на_схеме": 150}})";

// %s sits just before the closing braces, so an extra field passed to zExample must start with a
// comma, or be empty.
const char* const kZExample =
    R"({"Form_Rashetov": {"NE_L_red_m": 300, "NE_L_har_kv_m": 100, "NE_alfa_m_v": 1,
        "NE_alfa_m_h": 1, "NE_alfa_рфк_m_h": 2, "NE_L_nah_red_m": 50, "NE_L_kpp": 800,
        "NE_L_har_kv_kpp": 100, "NE_alfa_kpp_v": 1, "NE_alfa_kpp_h": 1, "NE_Lx": 3000 %s}})";

std::string zExample(const char* box) {
    char buffer[1024];
    // snprintf cuts anything longer than the buffer, which is far longer than the template.
    std::snprintf(buffer, sizeof buffer, kZExample, box);
    return buffer;
}

// The names of the fields of a tab, as the core lists them.
std::set<std::string> namesOnTab(RashetovTab tab) {
    // A tab's names are the union of its number, text and flag fields, each listed as a name
    // paired with its accessor.
    const FieldTable<RashetovValues>& t = tabFieldTable(tab);
    std::set<std::string> names;
    for (const auto& f : t.numbers)
        names.insert(std::string(f.first));
    for (const auto& f : t.texts)
        names.insert(std::string(f.first));
    for (const auto& f : t.flags)
        names.insert(std::string(f.first));
    return names;
}

std::set<std::string> keysOf(const json& fields) {
    std::set<std::string> keys;
    for (const auto& item : fields.items())
        keys.insert(item.key());
    return keys;
}

// ---------------------------------------------------------------------------------------

TEST(SupplementaryProgram, CriticalSpeedWorkedExampleAsJson) {
    // "-" makes the program read the fields from standard input.
    const ProgramRun run = calculator("critical-speed - --json", kCriticalExample);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const json f = fieldsOf(run);
    // The output holds exactly the tab's fields, each one written back, none added.
    EXPECT_EQ(keysOf(f), namesOnTab(RashetovTab::Kritih_hastoty));
    EXPECT_EQ(f["НЕ_кард_вала"].get<double>(), 2600);
    // 2600 / 5598.5434 ≈ 0.464, which is the 46.4 % in StaticText39.
    EXPECT_NEAR(f["НЕ_критич_вала"].get<double>(), 5598.5434, 1e-4);
    EXPECT_EQ(f["StaticText39"], "об/мин; это 46,4 % от  n кр вала.");
    EXPECT_EQ(f["Edit_Model"], "") << "a missing field takes its initial value";
    EXPECT_EQ(f["Диам_наруж_вала"].get<double>(), 8);
    EXPECT_EQ(f.begin().key(), "Edit_Model") << "fields in the order of the tab";
}

TEST(SupplementaryProgram, CriticalSpeedReadableSummaryFromAFile) {
    fixtures::TempDir dir;
    // A Cyrillic file name, passed quoted, checks that the path reaches the program intact.
    const std::string file = (dir / "поля.json").string();
    std::ofstream(file) << R"({"Form_Rashetov": {"Edit_Model": "ЛиАЗ-5292", "НЕ_Двиг": 2600,
        "НЕ_i_КПП": 1, "Диам_наруж_вала": 8, "Диам_внутр_вала": 7, "Длина_на_схеме": 150}})";
    const ProgramRun run = calculator("critical-speed '" + file + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Модель: ЛиАЗ-5292"), std::string::npos) << run.out;
    // The readable summary uses a decimal comma and three decimals.
    EXPECT_NE(run.out.find("n  кпп= 2600,000 об/мин; это 46,4 % от  n кр вала."), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("n  кр вала= 5598,543 об/мин"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("(допустимо не более 80%)"), std::string::npos);
}

// Negative inputs pass the checks: a gear ratio of -1 gives a negative share.
TEST(SupplementaryProgram, CriticalSpeedNegativeInputsPass) {
    const ProgramRun run = calculator("critical-speed - --json",
                                      R"({"Form_Rashetov": {"НЕ_Двиг": 2600, "НЕ_i_КПП": -1,
                                   "Диам_наруж_вала": 8, "Диам_внутр_вала": 7,
                                   "Длина_на_схеме": 150}})");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(fieldsOf(run)["StaticText39"], "об/мин; это -46,4 % от  n кр вала.");
}

TEST(SupplementaryProgram, ZCoordinateWithTheBoxCheckedAndNot) {
    const ProgramRun checked =
        calculator("z-coordinate - --json", zExample(", \"CheckBox_plus_or_\": true"));
    ASSERT_EQ(checked.status, 0) << checked.err;
    const json c = fieldsOf(checked);
    EXPECT_EQ(keysOf(c), namesOnTab(RashetovTab::Koordin_tohki));
    EXPECT_EQ(rounded3(c["NE_Z"].get<double>()), 161.799);
    EXPECT_EQ(c["CheckBox_plus_or_"], true);

    const ProgramRun unchecked =
        calculator("--json z-coordinate -", zExample(", \"CheckBox_plus_or_\": false"));
    ASSERT_EQ(unchecked.status, 0) << unchecked.err;
    EXPECT_EQ(rounded3(fieldsOf(unchecked)["NE_Z"].get<double>()), 43.004);

    // The box starts unchecked.
    const ProgramRun initial = calculator("z-coordinate -", zExample(""));
    ASSERT_EQ(initial.status, 0) << initial.err;
    EXPECT_NE(initial.out.find("Координата Z= 43,004"), std::string::npos) << initial.out;
    EXPECT_NE(initial.out.find("не отмечен"), std::string::npos) << initial.out;
}

TEST(SupplementaryProgram, ImbalanceBothWays) {
    // The upper block finds the specific imbalance from imbalance and mass.
    const ProgramRun upper = calculator("specific-imbalance - --json",
                                        R"({"Form_Rashetov": {"NE_DB_i": 50, "NE_m_i": 25,
                                                       "NE_UDB_1": 7.5}})");
    ASSERT_EQ(upper.status, 0) << upper.err;
    const json u = fieldsOf(upper);
    EXPECT_EQ(keysOf(u), namesOnTab(RashetovTab::Disbalans));
    EXPECT_EQ(u["NE_UDB"].get<double>(), 20);
    // Each button writes only its own block's results. Here the lower block's 7.5 stays as given.
    EXPECT_EQ(u["NE_UDB_1"].get<double>(), 7.5) << "the other block keeps its value";

    // The lower block goes the other way: a specific 20 with mass 25 gives back the 50 of the
    // upper example.
    const ProgramRun lower =
        calculator("imbalance - --json", R"({"Form_Rashetov": {"NE_UDB_i": 20, "NE_m_i_1": 25}})");
    ASSERT_EQ(lower.status, 0) << lower.err;
    const json l = fieldsOf(lower);
    EXPECT_EQ(l["NE_UDB_1"].get<double>(), 50);
    // The upper block's result was not given and keeps its initial 0.
    EXPECT_EQ(l["NE_UDB"].get<double>(), 0);

    const ProgramRun summary =
        calculator("imbalance -", R"({"Form_Rashetov": {"NE_UDB_i": 20, "NE_m_i_1": 25}})");
    ASSERT_EQ(summary.status, 0);
    EXPECT_NE(summary.out.find("Знаем удельный находим дисбаланс:"), std::string::npos);
    EXPECT_NE(summary.out.find("ДБ= 50,000 г*см"), std::string::npos) << summary.out;
}

TEST(SupplementaryProgram, JointAngles) {
    const ProgramRun run =
        calculator("joint-angles - --json", R"({"Form_Rashetov": {"bv_1": 3, "bh_1": 4}})");
    ASSERT_EQ(run.status, 0) << run.err;
    const json f = fieldsOf(run);
    EXPECT_EQ(keysOf(f), namesOnTab(RashetovTab::Result_ugly));
    EXPECT_EQ(rounded3(f["brez1"].get<double>()), 4.994);
    EXPECT_EQ(f["brez2"].get<double>(), 0);
    EXPECT_EQ(f["be"].get<double>(), f["brez1"].get<double>());

    // No checks: an empty window runs too.
    const ProgramRun empty = calculator("joint-angles -", "{}");
    ASSERT_EQ(empty.status, 0) << empty.err;
    EXPECT_NE(empty.out.find("βэ= 0,000"), std::string::npos) << empty.out;
}

TEST(SupplementaryProgram, TheJsonWrittenReadsBackToTheSameRun) {
    const ProgramRun first = calculator("critical-speed - --json", kCriticalExample);
    ASSERT_EQ(first.status, 0);
    // The first run's output fed back as input must give the same bytes. The JSON written is valid
    // input, and the run depends only on the fields.
    const ProgramRun second = calculator("critical-speed - --json", first.out);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, first.out);
}

TEST(SupplementaryProgram, FieldsOfOtherTabsAreTakenButNotWritten) {
    // Fields of other tabs are accepted in the input, but the output lists only the fields of the
    // tab that was run.
    const ProgramRun run = calculator("specific-imbalance - --json",
                                      R"({"Form_Rashetov": {"NE_DB_i": 50, "NE_m_i": 25, "bv_1": 3,
                                   "Edit_Model": "МАЗ", "CheckBox_plus_or_": true}})");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(keysOf(fieldsOf(run)), namesOnTab(RashetovTab::Disbalans));
}

// Every check of every button in its order: the message alone on standard error, status 2,
// nothing on standard output.
TEST(SupplementaryProgram, CheckStopsOnStandardErrorWithStatus2) {
    // Each case supplies the fields before the next check, so the checks are met in order. A
    // negative zero counts as not entered, like a missing field.
    const struct {
        const char* command;
        std::string input;
        const char* message;
    } cases[] = {
        {"critical-speed", "{}", "Вы не ввелили Частота двигателя."},
        {"critical-speed", R"({"Form_Rashetov": {"НЕ_Двиг": 2600}})",
         "Вы не ввелили Передаточное число КПП."},
        {"critical-speed", R"({"Form_Rashetov": {"НЕ_Двиг": 2600, "НЕ_i_КПП": 1}})",
         "Вы не ввелили Наружный диам трубы вала."},
        {"critical-speed",
         R"({"Form_Rashetov": {"НЕ_Двиг": 2600, "НЕ_i_КПП": 1, "Диам_наруж_вала": 8}})",
         "Вы не ввелили Внутренний диам трубы вала."},
        {"critical-speed",
         R"({"Form_Rashetov": {"НЕ_Двиг": 2600, "НЕ_i_КПП": 1, "Диам_наруж_вала": 8,
                               "Диам_внутр_вала": 7}})",
         "Вы не ввелили Длина для расчета смотри схему."},
        {"critical-speed",
         R"({"Form_Rashetov": {"НЕ_Двиг": 2600, "НЕ_i_КПП": -0.0, "Диам_наруж_вала": 8,
                               "Диам_внутр_вала": 7, "Длина_на_схеме": 150}})",
         "Вы не ввелили Передаточное число КПП."},
        {"z-coordinate", "{}", "Вы не ввелили Длина редуктора моста."},
        {"z-coordinate", R"({"Form_Rashetov": {"NE_L_red_m": 300, "NE_L_har_kv_m": 100,
                                               "NE_alfa_m_v": 1, "NE_alfa_m_h": 1}})",
         "Вы не ввелили Угол в шарнире кард вала в горизонтальной плоскости."},
        {"z-coordinate",
         R"({"Form_Rashetov": {"NE_L_red_m": 300, "NE_L_har_kv_m": 100, "NE_alfa_m_v": 1,
             "NE_alfa_m_h": 1, "NE_alfa_рфк_m_h": 2, "NE_L_nah_red_m": 50, "NE_L_kpp": 800,
             "NE_L_har_kv_kpp": 100, "NE_alfa_kpp_v": 1, "NE_alfa_kpp_h": 1, "NE_Z": 1}})",
         "Вы не ввелили Координата Х точки привязки силового агрегата."},
        {"specific-imbalance", "{}", "Введите дисбаланс."},
        {"specific-imbalance", R"({"Form_Rashetov": {"NE_DB_i": 50, "NE_m_i": -0}})",
         "Введите массу."},
        {"imbalance", R"({"Form_Rashetov": {"NE_DB_i": 50, "NE_m_i": 25}})",
         "Введите удельный дисбаланс."},
        {"imbalance", R"({"Form_Rashetov": {"NE_UDB_i": 20}})", "Введите массу вала."},
    };
    for (const auto& c : cases) {
        // The same stop is expected with and without --json.
        for (const char* format : {"", " --json"}) {
            const ProgramRun run = calculator(std::string(c.command) + " -" + format, c.input);
            EXPECT_EQ(run.status, 2) << c.command << " " << c.input;
            // The message alone, behind the program name, on a single line.
            EXPECT_EQ(run.err, std::string("cardan-calc: ") + c.message + "\n") << c.input;
            EXPECT_EQ(run.out, "") << "nothing printed after a stop";
        }
    }
}

// Inputs whose result is not a finite number: status 2, the field named on standard error,
// never "inf" or a JSON null on standard output.
TEST(SupplementaryProgram, AResultThatIsNotAFiniteNumberStopsWithStatus2) {
    // Inputs whose arithmetic overflows or divides by a value near zero, such as 50 / 1e-320 or
    // 1e200 × 1e200, which go past double's range.
    const struct {
        const char* command;
        std::string input;
        const char* field;
    } cases[] = {
        {"specific-imbalance", R"({"Form_Rashetov": {"NE_DB_i": 50, "NE_m_i": 1e-320}})", "NE_m_i"},
        {"imbalance", R"({"Form_Rashetov": {"NE_UDB_i": 1e200, "NE_m_i_1": 1e200}})", "NE_UDB_i"},
        {"critical-speed",
         R"({"Form_Rashetov": {"НЕ_Двиг": 2600, "НЕ_i_КПП": 1, "Диам_наруж_вала": 8,
                               "Диам_внутр_вала": 7, "Длина_на_схеме": 1e-200}})",
         "Длина_на_схеме"},
        {"z-coordinate",
         R"({"Form_Rashetov": {"NE_L_red_m": 300, "NE_L_har_kv_m": 100, "NE_alfa_m_v": 1,
             "NE_alfa_m_h": 88, "NE_alfa_рфк_m_h": 2, "NE_L_nah_red_m": 50, "NE_L_kpp": 800,
             "NE_L_har_kv_kpp": 100, "NE_alfa_kpp_v": 1, "NE_alfa_kpp_h": 1, "NE_Lx": 1e308,
             "CheckBox_plus_or_": true}})",
         "NE_Lx"},
    };
    for (const auto& c : cases) {
        for (const char* format : {"", " --json"}) {
            const ProgramRun run = calculator(std::string(c.command) + " -" + format, c.input);
            EXPECT_EQ(run.status, 2) << c.command << format << ": " << run.out;
            // rfind with position 0 is a starts-with test.
            EXPECT_EQ(run.err.rfind("cardan-calc: Результат не является конечным числом", 0), 0u)
                << run.err;
            // The field blamed appears in parentheses.
            EXPECT_NE(run.err.find(std::string("(") + c.field + ")"), std::string::npos) << run.err;
            EXPECT_EQ(run.out, "") << c.command;
        }
    }
}

TEST(SupplementaryProgram, FaultsOfTheFileAreNamedInRussian) {
    // Faults in the fields file or on the command line: keys differing only in letter case or
    // script, wrong value types, an unknown section or a non-object, bad JSON, a number out of
    // double's range, a key given twice, a missing file or a directory, and a missing, misspelled
    // or extra argument, which prints the usage text.
    const struct {
        std::string arguments;
        std::string input;
        const char* mentions;
    } cases[] = {
        {"critical-speed -", R"({"Form_Rashetov": {"НЕ_двиг": 2600}})",
         "Неизвестное поле «Form_Rashetov.НЕ_двиг»"},
        {"critical-speed -", R"({"Form_Rashetov": {"NE_Dvig": 2600}})",
         "Неизвестное поле «Form_Rashetov.NE_Dvig»"},
        {"critical-speed -", R"({"Form_Rashetov": {"НЕ_Двиг": "2600"}})",
         "«Form_Rashetov.НЕ_Двиг» должно быть числом, а в файле — строка"},
        {"critical-speed -", R"({"Form_Rashetov": {"Edit_Model": 5}})", "должно быть строкой"},
        {"z-coordinate -", R"({"Form_Rashetov": {"CheckBox_plus_or_": 1}})",
         "«Form_Rashetov.CheckBox_plus_or_» должно быть логическим значением (true или false)"},
        {"imbalance -", R"({"Form_Glavn": {}})", "Неизвестный раздел «Form_Glavn»"},
        {"imbalance -", R"({"Form_Rashetov": [1]})", "Раздел «Form_Rashetov» должен быть объектом"},
        {"imbalance -", R"([1])", "должен быть объектом JSON с разделом Form_Rashetov"},
        {"imbalance -", R"({"Form_Rashetov": {"NE_UDB_i": 1,}})", "не является правильным JSON"},
        {"imbalance -", R"({"Form_Rashetov": {"NE_UDB_i": 1e999}})", "вне допустимого диапазона"},
        {"imbalance -", R"({"Form_Rashetov": {"NE_UDB_i": 1, "NE_UDB_i": 2}})",
         "Ключ «NE_UDB_i» указан в файле полей окна дважды"},
        {"joint-angles /nonexistent/fields.json", "", "не удалось открыть файл"},
        {"joint-angles " EXAMPLES_DIR, "", "папка, а не файл полей окна"},
        {"joint-angles", "", "Использование"},
        {"joint-angle -", "{}", "Использование"},
        {"joint-angles - extra", "{}", "Использование"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = calculator(c.arguments, c.input);
        // Each fault gives status 2 and writes nothing to standard output.
        EXPECT_EQ(run.status, 2) << c.arguments << " " << c.input;
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << c.arguments;
    }
}

TEST(SupplementaryProgram, UsageNamesEverySubcommand) {
    const ProgramRun run = calculator("--help");
    EXPECT_EQ(run.status, 0);
    // Every subcommand the core lists must appear in the help, and so must "shaft".
    for (const SupplementaryCommand& command : supplementaryCommands())
        EXPECT_NE(run.out.find(std::string(command.name)), std::string::npos) << command.name;
    EXPECT_NE(run.out.find("shaft"), std::string::npos);
}

} // namespace
