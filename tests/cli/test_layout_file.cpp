// The layout file: what the program writes reads back to the same layout and the same
// results bit for bit; the hand-written format 1 still reads; a newer format, a damaged or
// foreign file is refused with its fault named, the layout untouched.
#include "layout/placement.h"
#include "layout/shaft.h"
#include "layout_examples.h"
#include "layout_json.h"
#include "record_compare.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>

using namespace cardan;
using fixtures::firstDifference;

namespace {

// As the opening of a file and the calculator do: place, copy, restore, run. With
// `asShown` the main window is the file's whole, as the screen showed it when saved.
Layout computed(const LayoutFile& file, bool asShown = false) {
    // A copy, so the caller's file stays as read while placement and the run change this one.
    Layout layout = file.layout;
    Scene scene;
    // The order matters. Placing the unit and copying the axle window both write into the main
    // window, so the file's own main-window values can only survive if they are put back after
    // these two calls and before the run.
    placePowerUnit(layout, scene);
    copyAxleToMainWindow(layout);
    // With asShown, the whole main window is replaced by the file's copy. Otherwise
    // restoreMainWindowInputs decides field by field, and fields a hand-written file leaves out
    // keep the applies' copies.
    if (asShown)
        layout.inputs = file.layout.inputs;
    else
        restoreMainWindowInputs(file, layout);
    const Outcome outcome = runShaftCalculation(layout, scene, {});
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void. A failed run is reported and the layout is still returned.
    EXPECT_TRUE(outcome.isDone()) << outcome.message;
    return layout;
}

// A write-then-read round trip. A failure in either step is only reported, so a caller may get a
// default LayoutFile back.
LayoutFile throughText(const LayoutFile& file) {
    std::string text;
    EXPECT_TRUE(writeLayoutFile(file, text).isDone());
    LayoutFile read;
    EXPECT_TRUE(readLayoutFile(text, read).isDone());
    return read;
}

// A file as the program saves it: the main window as the applies and the run left it,
// then whatever the engineer typed there.
LayoutFile saved(Layout layout, const std::function<void(LayoutFile&)>& edit = {}) {
    LayoutFile file;
    file.layout = layout;
    // The main window is first brought to what the applies and the run left on screen, because
    // that is what the program saves.
    file.layout = computed(file, true);
    // Results are cleared so the file carries inputs only. An edit below may still set a result
    // field on purpose.
    file.layout.results = {};
    // Taken from the layout before the run, because the run moves the fork flanges.
    file.layout.forkFlanges =
        layout.forkFlanges; // the fork-flange positions are the run's, not inputs
    if (edit)
        edit(file);
    return file;
}

// A saved file with a label for SCOPED_TRACE.
struct Case {
    const char* name;
    LayoutFile file;
};

// The tests below pick cases by position: [0] for the write faults, [1] for the refusals and [2]
// for the retyped main window. Reordering this list changes what those tests check.
std::vector<Case> savedLayouts() {
    return {
        {"parallel", saved(fixtures::parallelLayout())},
        {"offsets with the rows and notes",
         saved(fixtures::offsetLayout(),
               [](LayoutFile& f) {
                   // Quotes, a backslash, a newline and a tab, which the writer must escape,
                   // together with Cyrillic text.
                   f.adapter = "ПАС-01 \"кольцо\"";
                   f.inductor = "ИНД-2\\3";
                   f.notes = "Проверить зазор\nс рамой;\tвторая строка";
                   f.layout.inputs.Edit_Model = "ЛиАЗ-5292";
                   f.layout.inputs.Edit1 = "Иванов И.И.";
                   f.layout.axle.ComboBox_most = "RABA 118";
                   f.layout.axle.ComboBox_most_selected = true;
                   f.layout.results.RadioGroup_shema = kSchemeZZ;
                   f.kinematics = {true, 96.25, 2150.5};
               })},
        // The main window retyped after the applies: other travels, and the reference
        // point taken from the coordinate catalogue rather than the placed unit.
        {"main window retyped", saved(fixtures::offsetLayout(),
                                      [](LayoutFile& f) {
                                          f.layout.inputs.NE__proboy = 40;
                                          f.layout.inputs.NE__otboy = 120.25;
                                          f.layout.inputs.NE_X = 2012.5;
                                          // 0.1 + 0.2 is not exactly 0.3 in binary, so the writer
                                          // must emit enough digits for the bits to come back
                                          // unchanged.
                                          f.layout.inputs.NE_Y = 0.1 + 0.2;
                                      })},
        {"transferred shaft, awkward numbers",
         saved(fixtures::parallelLayout(),
               [](LayoutFile& f) {
                   f.layout.transferredShaft = {true, "КВ-1250.01", 1180, 1340};
                   // Extreme values: a number near the bottom of double's normal range, a negative
                   // zero and a repeating fraction, all of which must survive the text unchanged.
                   f.layout.powerUnit.NE_SAE = 1e-300;
                   f.layout.powerUnit.NE_al_g = -0.0;
                   f.layout.axle.NE_Lz_reduk = 1.0 / 3.0;
                   // Runs of spaces and punctuation in a text field must come back exactly as
                   // typed.
                   f.layout.inputs.Edit_Kardan = "КВ-1250.01   (L= 1180...1340 мм, см. ЛиАЗ ).";
                   f.kinematics = {true, -1.0 / 3.0, 1e-3};
               })},
    };
}

TEST(LayoutFile, WhatIsWrittenReadsBackWithTheSameResultsBitForBit) {
    for (const Case& c : savedLayouts()) {
        SCOPED_TRACE(c.name);
        std::string text;
        ASSERT_TRUE(writeLayoutFile(c.file, text).isDone());
        LayoutFile read;
        const Outcome fault = readLayoutFile(text, read);
        ASSERT_TRUE(fault.isDone()) << fault.message;
        // The writer stamps the current format version whatever version the file held.
        EXPECT_EQ(read.version, kLayoutFormatVersion);
        EXPECT_EQ(firstDifference(read.layout, c.file.layout), "");
        EXPECT_EQ(read.adapter, c.file.adapter);
        EXPECT_EQ(read.inductor, c.file.inductor);
        EXPECT_EQ(read.notes, c.file.notes);
        EXPECT_TRUE(read.kinematics == c.file.kinematics)
            << read.kinematics.phaseTyped << " " << read.kinematics.phaseDeg << " "
            << read.kinematics.rpm;
        // Read back and computed the way an opened file is, the result must match the original as
        // it was on screen. This is what proves the restore step rebuilds the main window exactly.
        EXPECT_EQ(firstDifference(computed(read), computed(c.file, true)), "");
        // Checked separately because -0.0 == 0.0 holds, so an equality comparison cannot see a
        // lost sign.
        EXPECT_TRUE(std::signbit(read.layout.powerUnit.NE_al_g) ==
                    std::signbit(c.file.layout.powerUnit.NE_al_g));
    }
}

TEST(LayoutFile, TheMainWindowsInputsOutliveTheApplies) {
    // Case [2], through text and the normal restore path.
    const Layout layout = computed(throughText(savedLayouts()[2].file));
    // The applies copy the axle window's travel into the main window, but the retyped 40 must
    // still win.
    EXPECT_EQ(layout.inputs.NE__proboy, 40);
    EXPECT_EQ(layout.inputs.NE__otboy, 120.25);
    EXPECT_EQ(layout.inputs.NE_X, 2012.5);
    EXPECT_EQ(layout.axle.NE_proboy, 65) << "the axle window keeps its own";
}

TEST(LayoutFile, FormatOneReadsAsTheCalculatorAlwaysDid) {
    // A format 1 example written by hand.
    std::ifstream in(EXAMPLES_DIR "/offsets.json");
    // istreambuf_iterator reads the whole file unchanged, newlines included.
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    LayoutFile file;
    ASSERT_TRUE(readLayoutFile(text, file).isDone());
    EXPECT_EQ(file.version, 1);
    Layout before;
    // The reference is the older path: the plain layout reader, then place, copy and run, with no
    // restore of the main window.
    ASSERT_TRUE(readLayoutJson(text, before).isDone());
    Layout copied = before;
    Scene scene;
    placePowerUnit(copied, scene);
    copyAxleToMainWindow(copied);
    ASSERT_TRUE(runShaftCalculation(copied, scene, {}).isDone());
    EXPECT_EQ(firstDifference(computed(file), copied), "")
        << "format 1 leaves the main window to the applies";
}

// A hand-written file of format 2 gives some of the main window's fields: those win, the
// rest are the applies' copies, as in format 1.
TEST(LayoutFile, MainWindowFieldsNotGivenKeepTheAppliesCopies) {
    std::ifstream in(EXAMPLES_DIR "/city_bus.json");
    LayoutFile file;
    ASSERT_TRUE(
        readLayoutFile(std::string((std::istreambuf_iterator<char>(in)), {}), file).isDone());
    EXPECT_EQ(file.version, 2);
    // With no kinematics section, the default KinematicsStudy is expected.
    EXPECT_TRUE(file.kinematics == KinematicsStudy{}) << "before the kinematics window: 3000 "
                                                         "rpm, the offset following the optimum";
    EXPECT_EQ(file.adapter, "ПП-SAE1-SAE1-60");
    EXPECT_TRUE(file.layout.transferredShaft.transferred);
    // The given fields (Edit1, Edit_Most) hold, while the travel and the reference point come from
    // the applies and the placement.
    const Layout layout = computed(file);
    EXPECT_EQ(layout.inputs.Edit1, "Иванов И.И.");
    EXPECT_EQ(layout.inputs.NE__proboy, 70) << "copied from the axle window";
    EXPECT_NEAR(layout.inputs.NE_X, 3350 - 60, 0.5) << "the placed unit, behind its adapter";
    EXPECT_EQ(layout.inputs.Edit_Most, "МВП-10-01");
}

TEST(LayoutFile, RefusesNewerDamagedAndForeignFilesNamingTheFault) {
    std::string good;
    ASSERT_TRUE(writeLayoutFile(savedLayouts()[1].file, good).isDone());
    // Versions above 3 are refused with the version named. Form_Kinematika is refused as an
    // unknown section in format 2 but read in format 3, where its values are checked for range and
    // type. The version must be a positive whole number, so a string, 0 and 1.5 are all refused.
    // Truncated, empty, binary or badly encoded text is refused as not JSON. A file without a
    // version is read as format 1, so later sections and fields are unknown there. A key given
    // twice is refused.
    const struct {
        std::string text;
        const char* mentions;
    } cases[] = {
        {R"({"format_version": 4, "Form_KPP": {}})", "более новой версией программы (формат 4)"},
        {R"({"format_version": 999999, "Future": {}})", "читает форматы с 1 по 3"},
        {R"({"format_version": 2, "Form_Kinematika": {"NE_n_vala": 2000}})",
         "Неизвестный раздел «Form_Kinematika»"},
        {R"({"format_version": 3, "Form_Kinematika": {"NE_n_vala": 0}})",
         "«Form_Kinematika»: Частота вращения вала должна быть больше 0"},
        {R"({"format_version": 3, "Form_Kinematika": {"NE_n_vala": 200000}})",
         "не больше 100000 об/мин"},
        {R"({"format_version": 3, "Form_Kinematika": {"NE_fi_issled": "5"}})",
         "«Form_Kinematika.NE_fi_issled» должно быть числом"},
        {R"({"format_version": 3, "Form_Kinematika": {"NE_fi": 5}})",
         "Неизвестное поле «Form_Kinematika.NE_fi»"},
        {R"({"format_version": "2"})", "целым положительным номером формата"},
        {R"({"format_version": 0})", "целым положительным номером формата"},
        {R"({"format_version": 1.5})", "целым положительным номером формата"},
        {good.substr(0, good.size() / 2), "не является правильным JSON"},
        {good.substr(0, good.size() - 3), "не является правильным JSON"},
        {"", "не является правильным JSON"},
        {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "не является правильным JSON"},
        {"{\"format_version\": 2, \"Form_Glavn\": {\"Edit1\": \"\xff\xfe\"}}",
         "не является правильным JSON"},
        {R"({"type": "FeatureCollection", "features": []})", "Неизвестный раздел «features»"},
        {R"({"format_version": 2, "Form_KPP": {"ComboBox_Induc": "И"}})",
         "Неизвестное поле «Form_KPP.ComboBox_Induc»"},
        {R"({"format_version": 2, "Form_Glavn": {"Memo_Primech": 5}})", "должно быть строкой"},
        {R"({"format_version": 2, "Form_Most": {"ComboBox_most_selected": 1}})",
         "логическим значением"},
        {R"({"format_version": 2, "Form_Search_Kard_val": {"Lmin": "1180"}})",
         "«Form_Search_Kard_val.Lmin» должно быть числом"},
        {R"({"Form_Search_Kard_val": {"Lmin": 1180}})",
         "Неизвестный раздел «Form_Search_Kard_val»"},
        {R"({"Form_KPP": {"ComboBox_PerehSAE": "П"}})",
         "Неизвестное поле «Form_KPP.ComboBox_PerehSAE»"},
        {R"({"format_version": 2, "format_version": 2})", "указан в файле расклада дважды"},
    };
    // Each case starts from a fresh copy of case [1], so any field a failed read changed would
    // show up as a difference from before.
    for (const auto& c : cases) {
        LayoutFile file = savedLayouts()[1].file;
        const LayoutFile before = file;
        const Outcome fault = readLayoutFile(c.text, file);
        // ASSERT, so a text that is wrongly accepted stops the loop at that case.
        ASSERT_TRUE(fault.isFailed()) << c.text;
        EXPECT_NE(fault.message.find(c.mentions), std::string::npos) << fault.message;
        // Layout and notes are compared to show that a read is all or nothing.
        EXPECT_EQ(firstDifference(file.layout, before.layout), "") << "nothing read on a fault";
        EXPECT_EQ(file.notes, before.notes);
    }
}

// Numbers JSON cannot hold (NaN, ±infinity), a bad byte sequence in a text and a zero speed must
// each stop the write.
TEST(LayoutFile, ANumberJsonCannotHoldIsNotWritten) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each case spoils one value of case [0]. The expected message names its place, mostly as
    // «section.field».
    const struct {
        std::function<void(LayoutFile&)> spoil;
        const char* mentions;
    } cases[] = {
        {[nan](LayoutFile& f) { f.layout.powerUnit.NE_X = nan; }, "«Form_KPP.NE_X»"},
        {[](LayoutFile& f) { f.layout.inputs.NE__otboy = INFINITY; }, "«Form_Glavn.NE__otboy»"},
        {[](LayoutFile& f) { f.layout.axle.NE_Ly_reduk = -INFINITY; }, "«Form_Most.NE_Ly_reduk»"},
        {[nan](LayoutFile& f) {
             f.layout.transferredShaft = {true, "К", nan, 10};
         },
         "переданного вала"},
        {[](LayoutFile& f) { f.notes = "\xc3"; }, "UTF-8"},
        {[nan](LayoutFile& f) {
             f.kinematics = {true, nan, 3000};
         },
         "Окно кинематики"},
        {[](LayoutFile& f) { f.kinematics.rpm = 0; }, "Частота вращения вала"},
    };
    for (const auto& c : cases) {
        LayoutFile file = savedLayouts()[0].file;
        c.spoil(file);
        // A sentinel, so the test can see that a failed write leaves the output string untouched.
        std::string text = "as it was";
        const Outcome fault = writeLayoutFile(file, text);
        ASSERT_TRUE(fault.isFailed()) << c.mentions;
        EXPECT_NE(fault.message.find(c.mentions), std::string::npos) << fault.message;
        // Besides the fault itself, the message must say that the file was not written.
        EXPECT_NE(fault.message.find("не записана"), std::string::npos) << fault.message;
        EXPECT_EQ(text, "as it was");
    }
}

} // namespace
