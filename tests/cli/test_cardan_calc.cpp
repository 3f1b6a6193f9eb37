// The calculator: reading layout files (initial values, every kind of fault), the JSON of
// the results read back exactly, and the program's exit statuses and messages.
#include "layout/kinematics.h"
#include "layout/placement.h"
#include "layout/sweep.h"
#include "layout_examples.h"
#include "layout_json.h"
#include "temp_dir.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <sstream>

using namespace cardan;
using nlohmann::json;

namespace {

// A file may leave out fields, and a section may even be empty. Anything absent keeps the Layout's
// initial value, such as the axle's NE_proboy 65 and NE_otboy 85 and the ZW scheme.
TEST(LayoutFile, MissingFieldsKeepTheirInitialValues) {
    Layout layout;
    ASSERT_TRUE(
        readLayoutJson(R"({"Form_KPP": {"NE_X": 2000}, "Form_Most": {}})", layout).isDone());
    EXPECT_EQ(layout.powerUnit.NE_X, 2000);
    EXPECT_EQ(layout.powerUnit.NE_LL, 0);
    EXPECT_EQ(layout.axle.NE_proboy, 65);
    EXPECT_EQ(layout.axle.NE_otboy, 85);
    EXPECT_EQ(layout.results.RadioGroup_shema, kSchemeZW);
}

// Texts are taken as UTF-8 strings and choices as small integers.
TEST(LayoutFile, ReadsTextsAndChoices) {
    Layout layout;
    ASSERT_TRUE(readLayoutJson(R"({"Form_vilki_flancy": {"Edit_vybor_T_vil_most": "Гладкий"},
                                    "Form_Most": {"RadioGroup_Flanec": 1, "ComboBox_most": "МАЗ"},
                                    "Form_Glavn": {"RadioGroup_shema": 0, "Edit1": "Иванов"}})",
                               layout)
                    .isDone());
    EXPECT_EQ(layout.forkFlanges.Edit_vybor_T_vil_most, "Гладкий");
    EXPECT_EQ(layout.axle.RadioGroup_Flanec, 1);
    EXPECT_EQ(layout.axle.ComboBox_most, "МАЗ");
    // RadioGroup_shema 0 selects the ZZ scheme. With the field absent the scheme stays ZW, and
    // resultsJson writes ZW back as 1.
    EXPECT_EQ(layout.results.RadioGroup_shema, kSchemeZZ);
    EXPECT_EQ(layout.inputs.Edit1, "Иванов");
}

// Each case is one malformed file and a fragment its message must contain. The cases are: a
// trailing comma, a root that is not an object, a string where a number goes, a number where a
// text goes, a field unknown to its section or belonging to another, a section name differing only
// in case, a section that is not an object, a choice of 2 or 0.5, numbers beyond double or float
// range, and a key repeated at section or at field level.
TEST(LayoutFile, FaultsAreNamedInRussian) {
    const struct {
        const char* text;
        const char* mentions;
    } cases[] = {
        {R"({"Form_KPP": {"NE_X": 2000,}})", "не является правильным JSON"},
        {R"([1, 2])", "должен быть объектом JSON"},
        {R"({"Form_KPP": {"NE_X": "2000"}})",
         "«Form_KPP.NE_X» должно быть числом, а в файле — строка"},
        {R"({"Form_vilki_flancy": {"Edit_vybor_T_vil_most": 150}})", "должно быть строкой"},
        {R"({"Form_KPP": {"NE_XX": 1}})", "Неизвестное поле «Form_KPP.NE_XX»"},
        {R"({"Form_Glavn": {"NE_X": 1}})", "Неизвестное поле «Form_Glavn.NE_X»"},
        {R"({"Form_Kpp": {}})", "Неизвестный раздел «Form_Kpp»"},
        {R"({"Form_KPP": [1]})", "Раздел «Form_KPP» должен быть объектом JSON"},
        {R"({"Form_Glavn": {"RadioGroup_shema": 2}})", "0 или 1"},
        {R"({"Form_Most": {"RadioGroup_Flanec": 0.5}})", "0 или 1"},
        {R"({"Form_KPP": {"NE_X": 1e999}})", "вне допустимого диапазона"},
        {R"({"Form_KPP": {"NE_X": 1e39}})", "«Form_KPP.NE_X» вне допустимого диапазона"},
        {R"({"Form_KPP": {"NE_X": 2000}, "Form_KPP": {"NE_Y": 5}})", "Ключ «Form_KPP» указан"},
        {R"({"Form_Most": {"NE_proboy": 60, "NE_proboy": 70}})",
         "«NE_proboy» указан в файле расклада дважды"},
    };
    // A fresh Layout is used per case, so one case's partial reading cannot affect the next; the
    // failing text or message is printed with the assertion.
    for (const auto& c : cases) {
        Layout layout;
        const Outcome error = readLayoutJson(c.text, layout);
        ASSERT_TRUE(error.isFailed()) << c.text;
        EXPECT_NE(error.message.find(c.mentions), std::string::npos) << error.message;
    }
}

TEST(ResultsJson, NamesEveryFieldAsTheWindowsDoAndReadsBackExactly) {
    Layout layout;
    layout.results.NE_Lkard_harnir = 1118.033988749895;
    // The value is rounded through float first, so the exact comparison after dumping shows that a
    // float-derived number keeps every bit of its double.
    layout.results.NE_v_osnovn_pl = double(10.3048468f);
    layout.results.NEУголПробояРезультМоста = 6.99712345678901;
    layout.results.brezMostColour = FontColour::Red;
    layout.results.beColour = FontColour::Green;
    // Dumping to text and parsing back means the equalities below hold only if the printed digits
    // round-trip exactly.
    const json out = json::parse(resultsJson(layout).dump());
    EXPECT_EQ(out["Rezult_rash"]["NE_Lkard_harnir"].get<double>(), 1118.033988749895);
    EXPECT_EQ(out["Rezult_rash"]["NE_v_osnovn_pl"].get<double>(), double(10.3048468f));
    EXPECT_EQ(out["Rezult_rash"]["NEУголПробояРезультМоста"].get<double>(), 6.99712345678901);
    EXPECT_EQ(out["Rezult_rash"]["StaticText_v_norme"], "НЕ в норме");
    EXPECT_EQ(out["Rezult_rash"]["RadioGroup_shema"], 1);
    // Fields are grouped under the window that shows them. The hinge coordinate is absent from
    // Ishod_dannye, which does carry the main window's NE__proboy, while the fork flange
    // coordinates sit under Form_vilki_flancy.
    EXPECT_TRUE(out["Ishod_dannye"].contains("NE_koordin_harnir_KPP_x") == false);
    EXPECT_TRUE(out["Ishod_dannye"].contains("NE__proboy"));
    EXPECT_TRUE(out["Form_vilki_flancy"].contains("NE_koordin_VF_KPP_z"));
    // Colours are written as #RRGGBB, red as #FF0000 and green as #008000.
    EXPECT_EQ(out["Colours"]["NE_brez_most"], "#FF0000");
    EXPECT_EQ(out["Colours"]["NE_be"], "#008000");
}

// status is the program's exit code, or -1 when it did not exit normally; out holds stdout and
// stderr together.
struct CalcRun {
    int status;
    std::string out;
};

// Runs the calculator through the shell; stderr is folded into the captured output.
CalcRun calculator(const std::string& arguments, const std::string& input = "") {
    // The arguments go to the shell unquoted, so the shell splits them at spaces into separate
    // words.
    std::string command = std::string(CARDAN_CALC) + " " + arguments + " 2>&1";
    // The temporary directory lives until the function returns, which is after pclose, so the
    // redirected file exists for the whole run.
    fixtures::TempDir dir;
    // Without input no redirection is added, and the program inherits the test process's standard
    // input.
    if (!input.empty()) {
        const std::string file = (dir.path() / "layout.json").string();
        std::ofstream(file) << input;
        // The file path is single-quoted so the shell takes it as one word.
        command = std::string(CARDAN_CALC) + " " + arguments + " < '" + file + "' 2>&1";
    }
    CalcRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    // Reading stops when fread returns 0, which happens only once the child has closed its output.
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    // A run ended by a signal gives -1, which matches neither the 0 nor the 2 the checks expect.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(CalculatorProgram, WorkedExamplesAsJson) {
    // --json is accepted after the file here and before the command in the second run.
    const CalcRun parallel = calculator("shaft " EXAMPLES_DIR "/parallel.json --json");
    ASSERT_EQ(parallel.status, 0) << parallel.out;
    const json p = json::parse(parallel.out);
    EXPECT_EQ(p["Rezult_rash"]["NE_Lkard_harnir"].get<double>(), 1118.033988749895);
    EXPECT_NEAR(p["Rezult_rash"]["NE_Lkard_flan_otboy"].get<double>(), 1336.321, 5e-4);
    EXPECT_EQ(p["Rezult_rash"]["RadioGroup_shema"], 0);
    EXPECT_EQ(p["Ishod_dannye"]["NE__proboy"], 65.0);
    EXPECT_EQ(p["Colours"]["NE_brez_KPP"], "#FF0000");

    const CalcRun offsets = calculator("--json shaft " EXAMPLES_DIR "/offsets.json");
    ASSERT_EQ(offsets.status, 0) << offsets.out;
    const json o = json::parse(offsets.out);
    // Compared with a float-rounded value, so this result is expected to have passed through float
    // precision.
    EXPECT_EQ(o["Rezult_rash"]["NE_koordin_harnir_KPP_x"].get<double>(), double(1351.2863f));
    EXPECT_NEAR(o["Rezult_rash"]["NE_be"].get<double>(), 3.3688, 5e-5);
    EXPECT_EQ(o["Rezult_rash"]["StaticText_v_norme"], "Превышает!");
    EXPECT_EQ(o["Form_vilki_flancy"]["Edit_vybor_T_vil_flan_KPP"], "T-180");
}

TEST(CalculatorProgram, TheAdapterMovesTheReferencePointTheShaftStartsFrom) {
    // "-" makes the calculator read the layout from standard input, which calculator() redirects
    // from a file holding this text.
    const CalcRun run = calculator("shaft - --json", R"({
        "Form_KPP": {"NE_X": 3000, "NE_Y": 400, "NE_Z": 20, "NE_LL": 500, "NE_SAE": 20},
        "Form_Most": {"NE_Lx_reduk": 200, "NE_Ly_reduk": 100},
        "Form_vilki_flancy": {"NE_vybor_L_vil_flan_KPP": 100, "Edit_vybor_T_vil_flan_KPP": "T-150",
                              "NE_vybor_L_vil_flan_most": 100, "Edit_vybor_T_vil_most": "T-150"}})");
    ASSERT_EQ(run.status, 0) << run.out;
    const json out = json::parse(run.out);
    // The expected numbers fit NE_SAE being taken off the reference point: 3000 − 20 = 2980, then
    // 2980 − 500 (NE_LL) = 2480 for the fork flange, and 2480 − 100 (the fork flange length) =
    // 2380 for the hinge. Z stays at 20.
    EXPECT_EQ(out["Ishod_dannye"]["NE_X"], 2980.0);
    EXPECT_EQ(out["Ishod_dannye"]["NE_L_perehSAE"], 20.0);
    EXPECT_EQ(out["Rezult_rash"]["NE_koordin_harnir_KPP_x"], 2380.0);
    EXPECT_EQ(out["Rezult_rash"]["NE_koordin_harnir_KPP_z"], 20.0);
    EXPECT_EQ(out["Form_vilki_flancy"]["NE_koordin_VF_KPP_x"], 2480.0);
}

TEST(CalculatorProgram, ReadableSummaryFromStandardInput) {
    std::ifstream in(EXAMPLES_DIR "/parallel.json");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const CalcRun run = calculator("shaft -", text);
    ASSERT_EQ(run.status, 0) << run.out;
    // The summary prints numbers with a decimal comma and three decimals.
    EXPECT_NE(run.out.find("Lш= 1118,034"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("В норме!"), std::string::npos);
    EXPECT_NE(run.out.find("схема Z-Z"), std::string::npos);
}

// Each case must end with status 2 and its message. The cases are: a zero fork flange length on
// the power unit side, a wrong type, text that is not JSON, a missing file, a folder, no file
// argument, and an unknown command.
TEST(CalculatorProgram, StopsWithStatus2AndARussianMessage) {
    const struct {
        std::string arguments;
        std::string input;
        const char* mentions;
    } cases[] = {
        {"shaft -", R"({"Form_vilki_flancy": {"NE_vybor_L_vil_flan_most": 100}})",
         "Длина L вилки фланца КПП не может быть =0."},
        {"shaft -", R"({"Form_KPP": {"NE_X": "2000"}})", "должно быть числом"},
        {"shaft -", "not json", "не является правильным JSON"},
        {"shaft /nonexistent/layout.json", "", "не удалось открыть файл"},
        {"shaft " EXAMPLES_DIR, "", "папка, а не файл расклада"},
        {"shaft", "", "Использование"},
        {"bend " EXAMPLES_DIR "/parallel.json", "", "Использование"},
    };
    for (const auto& c : cases) {
        const CalcRun run = calculator(c.arguments, c.input);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_NE(run.out.find(c.mentions), std::string::npos) << run.out;
        // The absence of "Lш=" shows that no partial result was printed before the stop.
        EXPECT_EQ(run.out.find("Lш="), std::string::npos) << "no result printed";
    }
}

// The layout a file gives, computed in this process as the calculator does.
Layout computedFrom(const std::string& text) {
    LayoutFile file;
    EXPECT_TRUE(readLayoutFile(text, file).isDone());
    Layout layout = file.layout;
    Scene scene;
    placePowerUnit(layout, scene);
    copyAxleToMainWindow(layout);
    restoreMainWindowInputs(file, layout);
    EXPECT_TRUE(runShaftCalculation(layout, scene, {}).isDone());
    return layout;
}

// A file as the program saves it, the main window's travels retyped after the applies.
std::string savedWithRetypedTravels() {
    LayoutFile file;
    file.layout = fixtures::offsetLayout();
    Scene scene;
    placePowerUnit(file.layout, scene);
    copyAxleToMainWindow(file.layout);
    file.layout.inputs.NE__proboy = 40;
    file.layout.inputs.NE__otboy = 120;
    file.notes = "от программы";
    std::string text;
    EXPECT_TRUE(writeLayoutFile(file, text).isDone());
    return text;
}

// Returns the whole file as a string; an unreadable path gives an empty string.
std::string slurp(const char* path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(CalculatorProgram, SweepPrintsTheCoresRowsReadingBackExactly) {
    // Rows include 0. Three steps of 50 mm from −85 give −85, −35, 15 and 65, plus 0, for five
    // rows. Four steps of 40 mm from −120 give −120, −80, −40, 0 and 40, where 0 already falls,
    // also five.
    const struct {
        const char* name;
        std::string text;
        std::string options;
        std::size_t rows;
        double first, last;
    } cases[] = {
        // 20 steps of 7.5 mm from -85 to 65 miss 0: it is added.
        {"offsets, default steps", slurp(EXAMPLES_DIR "/offsets.json"), "", 22, -85, 65},
        {"parallel, 3 steps", slurp(EXAMPLES_DIR "/parallel.json"), "--steps 3", 5, -85, 65},
        {"saved by the program", savedWithRetypedTravels(), "--steps 4", 5, -120, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // substr(8) skips "--steps ", so "--steps 3" yields 3; with no options the default of 20
        // steps applies.
        const int steps = c.options.empty() ? 20 : std::stoi(c.options.substr(8));
        // Both expected sequences are computed in this process from the same text, so the printed
        // rows must equal them bit for bit.
        const std::vector<ShaftAtTravel> expected = suspensionSweep(computedFrom(c.text), steps);
        const std::vector<KinematicsAtTravel> exact = kinematicsSweep(computedFrom(c.text), steps);
        const CalcRun run = calculator("sweep - --json " + c.options, c.text);
        ASSERT_EQ(run.status, 0) << run.out;
        const json rows = json::parse(run.out).at("rows");
        ASSERT_EQ(rows.size(), c.rows);
        ASSERT_EQ(expected.size(), c.rows);
        EXPECT_EQ(rows.front()["travel_mm"].get<double>(), c.first);
        EXPECT_EQ(rows.back()["travel_mm"].get<double>(), c.last);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i]["travel_mm"].get<double>(), expected[i].travelMm);
            EXPECT_EQ(rows[i]["length_flanges_mm"].get<double>(), expected[i].lengthFlangesMm);
            EXPECT_EQ(rows[i]["resultant_axle_deg"].get<double>(), expected[i].resultantAxleDeg);
            EXPECT_EQ(rows[i]["resultant_power_unit_deg"].get<double>(),
                      expected[i].resultantPowerUnitDeg);
            EXPECT_EQ(rows[i]["equivalent_deg"].get<double>(), expected[i].equivalentDeg);
            EXPECT_EQ(rows[i]["exact_equivalent_deg"].get<double>(), exact[i].exactEquivalentDeg);
            EXPECT_EQ(rows[i]["output_acceleration_peak_rad_s2"].get<double>(),
                      exact[i].outputAccelerationPeakRadS2);
            // Exactly seven keys per row, so a new column would have to be listed here too.
            EXPECT_EQ(rows[i].size(), 7u);
        }

        // The CSV carries the same numbers, one row per line after the header.
        const CalcRun csv = calculator("sweep - --csv " + c.options, c.text);
        ASSERT_EQ(csv.status, 0) << csv.out;
        std::istringstream lines(csv.out);
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(line, "travel_mm,length_flanges_mm,resultant_axle_deg,"
                        "resultant_power_unit_deg,equivalent_deg,exact_equivalent_deg,"
                        "output_acceleration_peak_rad_s2");
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const ShaftAtTravel& row = expected[i];
            ASSERT_TRUE(std::getline(lines, line));
            double values[7];
            // %lf must read each printed number back to the same double, so the CSV has to print
            // enough digits; a line that does not give all seven values fails.
            ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%lf,%lf,%lf,%lf,%lf", &values[0],
                                  &values[1], &values[2], &values[3], &values[4], &values[5],
                                  &values[6]),
                      7)
                << line;
            EXPECT_EQ(values[0], row.travelMm);
            EXPECT_EQ(values[1], row.lengthFlangesMm);
            EXPECT_EQ(values[4], row.equivalentDeg);
            EXPECT_EQ(values[5], exact[i].exactEquivalentDeg);
            EXPECT_EQ(values[6], exact[i].outputAccelerationPeakRadS2);
        }
        // Nothing may follow the last row.
        EXPECT_FALSE(std::getline(lines, line));
    }
}

// --rpm scales the sweep's accelerations only: every other column stays as it was.
TEST(CalculatorProgram, SweepTakesTheShaftSpeed) {
    const std::string text = slurp(EXAMPLES_DIR "/offsets.json");
    const CalcRun standard = calculator("sweep - --json --steps 3", text);
    const CalcRun slower = calculator("sweep - --json --steps 3 --rpm 1500", text);
    ASSERT_EQ(standard.status, 0) << standard.out;
    ASSERT_EQ(slower.status, 0) << slower.out;
    const json a = json::parse(standard.out).at("rows"), b = json::parse(slower.out).at("rows");
    // The expected accelerations come from the core at 1500 rpm.
    const std::vector<KinematicsAtTravel> exact = kinematicsSweep(computedFrom(text), 3, 1500);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (const char* key :
             {"travel_mm", "length_flanges_mm", "resultant_axle_deg", "resultant_power_unit_deg",
              "equivalent_deg", "exact_equivalent_deg"})
            EXPECT_EQ(a[i][key], b[i][key]) << key;
        EXPECT_EQ(b[i]["output_acceleration_peak_rad_s2"].get<double>(),
                  exact[i].outputAccelerationPeakRadS2);
        // Every other column must be exactly equal, while the peak changes by a factor of four,
        // the square of the ratio between the two runs' speeds.
        EXPECT_NEAR(b[i]["output_acceleration_peak_rad_s2"].get<double>() * 4,
                    a[i]["output_acceleration_peak_rad_s2"].get<double>(), 1e-6);
    }
}

TEST(CalculatorProgram, AFileSavedByTheProgramRunsAsTheProgramComputesIt) {
    const std::string text = savedWithRetypedTravels();
    const Layout expected = computedFrom(text);
    const CalcRun run = calculator("shaft - --json", text);
    ASSERT_EQ(run.status, 0) << run.out;
    const json out = json::parse(run.out);
    // The table pairs each result's JSON name with its member pointer, so every numeric result it
    // lists is compared.
    for (const auto& [name, member] : fieldTable<Rezult_rash>().numbers)
        EXPECT_EQ(out["Rezult_rash"][std::string(name)].get<double>(), expected.results.*member)
            << name;
    EXPECT_EQ(out["Ishod_dannye"]["NE__proboy"], 40.0) << "the main window's travel kept";
    const CalcRun summary = calculator("shaft -", text);
    // The summary shows the kept travel of 40 as "40,000".
    EXPECT_NE(summary.out.find("Величина пробоя: 40,000"), std::string::npos) << summary.out;
}

TEST(CalculatorProgram, SweepRefusesBadOptionsAndNewerFiles) {
    const std::string layout = slurp(EXAMPLES_DIR "/parallel.json");
    // The parallel example with a negative bump travel, which reads as valid JSON but is refused.
    json negativeBump = json::parse(layout);
    negativeBump["Form_Most"]["NE_proboy"] = -5;
    // The step count must be a whole number from 1 to 100000 and given once, even a repeat of the
    // same value being refused. --csv and --json exclude each other, sweep options are refused on
    // shaft, format_version 4 counts as newer, and the bump travel may not be negative.
    const struct {
        std::string arguments;
        std::string input;
        const char* mentions;
    } cases[] = {
        {"sweep - --steps 0", layout, "от 1 до 100000"},
        {"sweep - --steps 100001", layout, "от 1 до 100000"},
        {"sweep - --steps 2x", layout, "целое число шагов"},
        {"sweep - --steps", layout, "целое число шагов"},
        {"sweep - --steps 4 --steps 8", layout, "ключ --steps указан дважды"},
        {"sweep - --steps 4 --steps 4", layout, "ключ --steps указан дважды"},
        {"sweep - --csv --json", layout, "нельзя указывать вместе"},
        {"shaft - --csv", layout, "только к команде sweep"},
        {"shaft - --steps 4", layout, "только к команде sweep"},
        {"sweep -", R"({"format_version": 4})", "более новой версией программы"},
        {"sweep -", negativeBump.dump(), "Величина пробоя должна быть неотрицательным"},
    };
    for (const auto& c : cases) {
        const CalcRun run = calculator(c.arguments, c.input);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_NE(run.out.find(c.mentions), std::string::npos) << c.arguments << ": " << run.out;
        // "travel" begins both the CSV header and the JSON keys, so its absence shows that no
        // table was begun.
        EXPECT_EQ(run.out.find("travel"), std::string::npos) << "no table printed";
    }
}

// The calculator's kinematics is the core's over the layout the run leaves, to the last bit,
// in exactly the keys and order engineers' scripts read.
TEST(CalculatorProgram, KinematicsIsTheCoresReadingBackExactly) {
    const struct {
        const char* name;
        std::string text;
        std::string options;
        double rpm;
        bool chosen;
        double phase;
    } cases[] = {
        {"offsets", slurp(EXAMPLES_DIR "/offsets.json"), "", 3000, false, 0},
        {"offsets at the panel's sum", slurp(EXAMPLES_DIR "/offsets.json"),
         "--phase 96.2 --rpm 2000", 2000, true, 96.2},
        {"city bus", slurp(EXAMPLES_DIR "/city_bus.json"), "--rpm 2500.5 --phase -30", 2500.5, true,
         -30},
        {"parallel", slurp(EXAMPLES_DIR "/parallel.json"), "--phase 0", 3000, true, 0},
    };
    // Compares the four figures of one revolution block exactly.
    const auto expectBlock = [](const json& block, const RevolutionFigures& f) {
        EXPECT_EQ(block.at("speed_ratio_min").get<double>(), f.speedRatioMin);
        EXPECT_EQ(block.at("speed_ratio_max").get<double>(), f.speedRatioMax);
        EXPECT_EQ(block.at("equivalent_angle_deg").get<double>(), f.equivalentAngleDeg);
        EXPECT_EQ(block.at("output_acceleration_peak_rad_s2").get<double>(),
                  f.outputAccelerationPeakRadS2);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DrivelineAxes axes = drivelineAxes(computedFrom(c.text));
        const DrivelineKinematics expected = drivelineKinematics(axes, c.rpm);
        const CalcRun run = calculator("kinematics - --json " + c.options, c.text);
        ASSERT_EQ(run.status, 0) << run.out;
        // ordered_json keeps the keys in printed order, which the key checks need; plain json
        // would sort them.
        const nlohmann::ordered_json whole = nlohmann::ordered_json::parse(run.out);
        // The document holds nothing besides the kinematics object.
        ASSERT_EQ(whole.size(), 1u);
        const nlohmann::ordered_json& k = whole.at("kinematics");
        std::vector<std::string> keys;
        for (auto it = k.begin(); it != k.end(); ++it)
            keys.push_back(it.key());
        std::vector<std::string> expectedKeys = {"rpm",
                                                 "joint_angle_power_unit_deg",
                                                 "joint_angle_axle_deg",
                                                 "phase_optimal_deg",
                                                 "in_phase",
                                                 "optimal"};
        // "chosen" appears only when --phase is given, even as --phase 0 in the parallel case, and
        // it sits between optimal and the intermediate shaft's peak.
        if (c.chosen)
            expectedKeys.push_back("chosen");
        expectedKeys.push_back("intermediate_acceleration_peak_rad_s2");
        EXPECT_EQ(keys, expectedKeys);

        EXPECT_EQ(k["rpm"].get<double>(), c.rpm);
        EXPECT_EQ(k["joint_angle_power_unit_deg"].get<double>(), expected.jointAnglePowerUnitDeg);
        EXPECT_EQ(k["joint_angle_axle_deg"].get<double>(), expected.jointAngleAxleDeg);
        EXPECT_EQ(k["phase_optimal_deg"].get<double>(), expected.phaseOptimalDeg);
        EXPECT_EQ(k["intermediate_acceleration_peak_rad_s2"].get<double>(),
                  expected.shaftAccelerationPeakRadS2);
        // The blocks are re-parsed as plain json only to fit expectBlock's parameter type.
        expectBlock(json::parse(k["in_phase"].dump()), expected.inPhase);
        expectBlock(json::parse(k["optimal"].dump()), expected.optimal);
        const std::vector<std::string> blockKeys = {"speed_ratio_min", "speed_ratio_max",
                                                    "equivalent_angle_deg",
                                                    "output_acceleration_peak_rad_s2"};
        std::vector<std::string> optimalKeys;
        for (auto it = k["optimal"].begin(); it != k["optimal"].end(); ++it)
            optimalKeys.push_back(it.key());
        EXPECT_EQ(optimalKeys, blockKeys);
        if (c.chosen) {
            const nlohmann::ordered_json& chosen = k["chosen"];
            // phase_deg comes first in the chosen block, followed by the figures the core gives
            // for that phase and speed.
            EXPECT_EQ(chosen.begin().key(), "phase_deg");
            EXPECT_EQ(chosen["phase_deg"].get<double>(), c.phase);
            expectBlock(json::parse(chosen.dump()), revolutionFigures(axes, c.phase, c.rpm));
        }
    }
}

// Checks fragments of the text summary for a chosen phase of 96 at the default 3000 rpm.
TEST(CalculatorProgram, KinematicsSummaryGivesTheOffsetInWordsAndTheVerdicts) {
    const CalcRun run = calculator("kinematics " EXAMPLES_DIR "/offsets.json --phase 96");
    ASSERT_EQ(run.status, 0) << run.out;
    for (const char* expected :
         {"при 3000 об/мин", "КПП(АКПП): 8,037 (8,050)", "Моста: 7,297 (7,311)",
          "φ*: 5,0° — вилка со стороны моста повёрнута на 5,0° по часовой стрелке",
          "смотреть вдоль вала от силового агрегата", "схема Z-W, fi= 96,153",
          "Оптимальное     5,0", "3,379", "Выбранное      96,0", "10,838",
          "промежуточного вала: 1948,7 рад/с² — превышает", "U ≤ 0,0027"})
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
    // Without --phase, the summary has no line for a chosen phase.
    EXPECT_EQ(calculator("kinematics " EXAMPLES_DIR "/offsets.json").out.find("Выбранное"),
              std::string::npos);
    // At 2000 rpm the shaft's own swing is within its limit.
    const CalcRun slower = calculator("kinematics " EXAMPLES_DIR "/offsets.json --rpm 2000");
    EXPECT_NE(slower.out.find("866,1 рад/с² — в норме"), std::string::npos) << slower.out;
}

TEST(CalculatorProgram, KinematicsRefusesBadOptions) {
    const std::string layout = slurp(EXAMPLES_DIR "/parallel.json");
    // rpm must be above 0 and at most 100000, so 0, a negative value, 100001 and inf all get the
    // same message. Text after a number, a missing value, a degree sign and nan each get their own
    // message, as do repeated options and options belonging to other commands.
    const struct {
        std::string arguments;
        std::string input;
        const char* mentions;
    } cases[] = {
        {"kinematics - --rpm 0", layout, "больше 0 и не больше 100000 об/мин"},
        {"kinematics - --rpm -3000", layout, "больше 0 и не больше 100000 об/мин"},
        {"kinematics - --rpm 100001", layout, "больше 0 и не больше 100000 об/мин"},
        {"kinematics - --rpm inf", layout, "больше 0 и не больше 100000 об/мин"},
        {"kinematics - --rpm 3000x", layout, "частота вращения вала"},
        {"kinematics - --rpm", layout, "частота вращения вала"},
        {"kinematics - --rpm 1000 --rpm 2000", layout, "ключ --rpm указан дважды"},
        {"kinematics - --phase", layout, "смещение вилок в градусах"},
        {"kinematics - --phase 5° ", layout, "смещение вилок в градусах"},
        {"kinematics - --phase nan", layout, "должен быть числом"},
        {"kinematics - --phase 5 --phase 5", layout, "ключ --phase указан дважды"},
        {"kinematics - --csv", layout, "только к команде sweep"},
        {"kinematics - --steps 4", layout, "только к команде sweep"},
        {"shaft - --rpm 3000", layout, "только к командам kinematics и sweep"},
        {"sweep - --phase 10", layout, "только к команде kinematics"},
        {"critical-speed - --rpm 3000", "{}", "только к командам kinematics и sweep"},
        {"kinematics -", R"({"Form_vilki_flancy": {"NE_vybor_L_vil_flan_most": 100}})",
         "Длина L вилки фланца КПП не может быть =0."},
        {"kinematics -", "[]", "должен быть объектом JSON"},
        {"kinematics /nonexistent/layout.json", "", "не удалось открыть файл"},
    };
    for (const auto& c : cases) {
        const CalcRun run = calculator(c.arguments, c.input);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_NE(run.out.find(c.mentions), std::string::npos) << c.arguments << ": " << run.out;
        // Neither the JSON key nor the summary heading may appear, so nothing was printed before
        // the stop.
        EXPECT_EQ(run.out.find("kinematics\""), std::string::npos) << "nothing printed";
        EXPECT_EQ(run.out.find("Кинематика"), std::string::npos) << "nothing printed";
    }
}

} // namespace

namespace {

// Every number of a JSON document is finite: none became a null or an infinity on the way.
bool onlyFiniteNumbers(const nlohmann::ordered_json& value, std::string& where) {
    if (value.is_null())
        return false;
    if (value.is_number_float())
        return std::isfinite(value.get<double>());
    if (value.is_structured())
        for (auto it = value.begin(); it != value.end(); ++it)
            if (!onlyFiniteNumbers(*it, where)) {
                where = (value.is_object() ? it.key() : std::string("[]")) + "." + where;
                return false;
            }
    return true;
}

// Sets one numeric field, chosen at random from the record's field table, to value.
template <class Record> void mutateOne(Record& record, std::mt19937& random, double value) {
    const auto& numbers = fieldTable<Record>().numbers;
    record.*numbers[random() % numbers.size()].second = value;
}

} // namespace

// The worked layouts with inputs mutated to the extremes a layout file may hold (up to the
// largest single): the calculator's steps either stop with a message, or every result and
// every row of the sweep is a finite number, so the JSON printed reads back.
TEST(CalculatorSteps, MutatedLayoutsNeverGiveAResultThatIsNotANumber) {
    // The largest finite float, the biggest magnitude a layout file accepts, since 1e39 is refused
    // above.
    constexpr double kLargest = std::numeric_limits<float>::max();
    // The extremes range from zero and tiny magnitudes, through angles at and just below 90, to
    // sizes up to the float limit; the mutation loop gives each a random sign.
    const double extremes[] = {0,    1e-45, 1e-30, 1e-8, 0.5,  89.999, 90,      180,
                               1e10, 1e20,  1e30,  1e37, 1e38, 3e38,   kLargest};
    // A fixed seed makes every run draw the same sequence of mutated layouts, so a failing run
    // number can be reproduced.
    std::mt19937 random(7321);
    int runs = 0, stopped = 0, computed = 0;
    for (int i = 0; i < 4000; ++i) {
        // Odd runs start from the parallel layout and even runs from the offset layout.
        Layout layout = i % 2 ? fixtures::parallelLayout() : fixtures::offsetLayout();
        // One to three mutations per run, each made to a randomly chosen record.
        const int mutations = 1 + int(random() % 3);
        for (int m = 0; m < mutations; ++m) {
            const double value = extremes[random() % std::size(extremes)] * (random() % 2 ? -1 : 1);
            switch (random() % 4) {
            case 0:
                mutateOne(layout.powerUnit, random, value);
                break;
            case 1:
                mutateOne(layout.axle, random, value);
                break;
            case 2:
                mutateOne(layout.forkFlanges, random, value);
                break;
            default:
                mutateOne(layout.inputs, random, value);
                break;
            }
        }
        ++runs;
        Scene scene;
        placePowerUnit(layout, scene);
        copyAxleToMainWindow(layout);
        // A calculation that stops with a message is accepted and only counted; only completed
        // runs must give finite results.
        if (!runShaftCalculation(layout, scene, {}).isDone()) {
            ++stopped;
            continue;
        }
        ++computed;
        std::string where;
        EXPECT_TRUE(onlyFiniteNumbers(resultsJson(layout), where)) << "run " << i << ": " << where;
        // The sweep is checked only for layouts that sweepFault accepts at 4 steps.
        if (!sweepFault(layout, 4).isDone())
            continue;
        for (const ShaftAtTravel& row : suspensionSweep(layout, 4))
            EXPECT_TRUE(std::isfinite(row.travelMm) && std::isfinite(row.lengthFlangesMm) &&
                        std::isfinite(row.resultantAxleDeg) &&
                        std::isfinite(row.resultantPowerUnitDeg) &&
                        std::isfinite(row.equivalentDeg))
                << "run " << i << " at travel " << row.travelMm;
    }
    // The counts are only printed, never asserted.
    std::printf("mutated layouts: %d, computed: %d, stopped: %d\n", runs, computed, stopped);
}
