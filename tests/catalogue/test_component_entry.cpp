// Choosing a component by the selector's text (an exact match before a longer designation
// that begins with it), the checks of the entry tabs in their order, and the entry of a new
// row that is added whole or not at all.
#include "catalogue/catalogue.h"
#include "catalogue/component_entry.h"
#include "catalogue_fixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace cardan::catalogue;
using cardan::fixtures::ProgramDir;

namespace {

class ComponentEntryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        cardan::fixtures::makeCatalogue(dir);
        ASSERT_TRUE(catalogue.connect().ok());
    }
    Dataset& kpp() { return catalogue[DatasetId::Query_KPP]; }
    Dataset& coordinates() { return catalogue[DatasetId::Query_Koordin]; }

    ProgramDir dir;
    Catalogue catalogue{dir.path()};
};

TEST_F(ComponentEntryTest, LocatesTheExactDesignationBeforeALongerOne) {
    cardan::fixtures::addRows(kpp(), "Obozn", {"A12", "A1", "МК-15Б", "МК-15", "B7", ""});
    struct Case {
        const char* typed;
        bool found;
        const char* current; // the designation current afterwards
    };
    const Case cases[] = {
        {"A1", true, "A1"},       // A12 comes first but A1 is the one named
        {"a1", true, "A1"},       // letter case ignored
        {"A", true, "A12"},       // a beginning only: the first row that begins with it
        {"мк-15", true, "МК-15"}, // Cyrillic case ignored as well
        {"мк-15б", true, "МК-15Б"}, {"мк", true, "МК-15Б"},
        {"A1 ", false, "B7"}, // nothing matches: the row stays where it was
        {"Т", false, "B7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(kpp().locate("Obozn", "B7").found);
        const Dataset::LocateResult result = locateDesignation(kpp(), "Obozn", c.typed);
        EXPECT_TRUE(result.status.ok());
        EXPECT_EQ(result.found, c.found);
        EXPECT_EQ(kpp().readText("Obozn"), c.current);
    }
}

TEST_F(ComponentEntryTest, LocateRefusesOnAClosedDatasetOrAMissingField) {
    cardan::fixtures::addRows(kpp(), "Obozn", {"A1"});
    EXPECT_FALSE(locateDesignation(kpp(), "NoSuchField", "A1").status.ok());
    kpp().close();
    const Dataset::LocateResult closed = locateDesignation(kpp(), "Obozn", "A1");
    EXPECT_FALSE(closed.status.ok());
    EXPECT_FALSE(closed.found);
}

TEST(EntryChecks, PowerUnitChecksInTheirOrder) {
    const PowerUnitInput complete{"КП-6", 780, "T-180", "SAE 1", "", std::string("stl")};
    struct Case {
        const char* what;
        PowerUnitInput input;
        std::vector<std::string_view> notices;
        std::optional<std::string_view> stop;
    };
    auto with = [&](auto change) {
        PowerUnitInput input = complete;
        change(input);
        return input;
    };
    const Case cases[] = {
        {"complete", complete, {}, std::nullopt},
        {"no designation, nothing else either",
         with([](PowerUnitInput& i) {
             i.designation.clear();
             i.lengthMm = 0;
             i.flange.clear();
         }),
         {},
         kMsgNoDesignation},
        {"length 0 is only questioned",
         with([](PowerUnitInput& i) { i.lengthMm = 0; }),
         {kMsgLengthZeroSure},
         std::nullopt},
        {"length 0 and no flange",
         with([](PowerUnitInput& i) {
             i.lengthMm = 0;
             i.flange.clear();
         }),
         {kMsgLengthZeroSure},
         kMsgNoFlange},
        {"no flange before no housing",
         with([](PowerUnitInput& i) {
             i.flange.clear();
             i.housing.clear();
         }),
         {},
         kMsgNoFlange},
        {"no housing", with([](PowerUnitInput& i) { i.housing.clear(); }), {}, kMsgNoHousingSize},
        {"no format",
         with([](PowerUnitInput& i) { i.modelFormat.reset(); }),
         {},
         kMsgNoModelFormat},
        {"negative length and blank designation pass",
         with([](PowerUnitInput& i) {
             i.lengthMm = -5;
             i.designation = "  ";
         }),
         {},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EntryCheck check = checkPowerUnitInput(c.input);
        EXPECT_EQ(check.notices, c.notices);
        EXPECT_EQ(check.stop, c.stop);
    }
}

TEST(EntryChecks, InductorAdapterAndCoordinateChecks) {
    EXPECT_EQ(checkLengthInput("", 40).stop, kMsgNoDesignation);
    EXPECT_EQ(checkLengthInput("", 0).stop, kMsgNoDesignation);
    EXPECT_EQ(checkLengthInput("ИНД", 0).stop, kMsgLengthZero);
    EXPECT_EQ(checkLengthInput("ИНД", -0.0).stop, kMsgLengthZero);
    EXPECT_FALSE(checkLengthInput("ИНД", -40).stop);
    EXPECT_FALSE(checkLengthInput("ИНД", 1e-9).stop);
    EXPECT_EQ(checkCoordinateInput("").stop, kMsgNoCoordinateName);
    EXPECT_FALSE(checkCoordinateInput(" ").stop);
    EXPECT_EQ(std::string(kMsgLengthZero), "Длина не может быть =0.");
}

TEST(EntryChecks, AxleChecksQuestionEachZeroLengthInOrder) {
    struct Case {
        const char* designation;
        double lx, ly, lz;
        std::vector<std::string_view> notices;
        std::optional<std::string_view> stop;
    };
    const Case cases[] = {
        {"", 0, 0, 0, {}, kMsgNoAxleDesignation},
        {"М-1", 200, 100, 5, {}, std::nullopt},
        {"М-1", 0, 100, 5, {kMsgLxZeroSure}, std::nullopt},
        {"М-1", 0, 0, 0, {kMsgLxZeroSure, kMsgLyZeroSure, kMsgLzZeroSure}, std::nullopt},
        {"М-1", 200, -100, 0, {kMsgLzZeroSure}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lx) + " " + std::to_string(c.ly) + " " +
                     std::to_string(c.lz));
        const EntryCheck check = checkAxleInput(c.designation, c.lx, c.ly, c.lz);
        EXPECT_EQ(check.notices, c.notices);
        EXPECT_EQ(check.stop, c.stop);
    }
}

TEST(EntryChecks, ForkFlangeChecksInOrder) {
    EXPECT_EQ(checkForkFlangeInput(false, 0, false).stop, kMsgNoForkSide);
    EXPECT_EQ(checkForkFlangeInput(true, 0, false).stop, kMsgForkLengthZero);
    EXPECT_EQ(checkForkFlangeInput(true, 100, false).stop, kMsgNoForkSize);
    EXPECT_FALSE(checkForkFlangeInput(true, -100, true).stop);
    EXPECT_TRUE(checkForkFlangeInput(true, 100, true).notices.empty());
    EXPECT_EQ(std::string(kMsgForkLengthZero), "Длина вилки-фланца не может быть =0?");
}

TEST_F(ComponentEntryTest, EntersAWholeRowThatBecomesCurrent) {
    cardan::fixtures::addRows(kpp(), "Obozn", {"P1", "P2"});
    ASSERT_TRUE(kpp().first().ok());
    const Bytes model{'s', 'o', 'l', 'i', 'd', 0, 1, 2};
    ASSERT_TRUE(enterRow(kpp(), {{"Obozn", std::string("P3")},
                                 {"3D", model},
                                 {"L", 780.5},
                                 {"Flanec", std::string("T-180")},
                                 {"Rashirenie", std::string("wrl")}})
                    .ok());
    EXPECT_EQ(kpp().state(), DatasetState::Browse);
    EXPECT_EQ(kpp().recordCount(), 3);
    EXPECT_EQ(kpp().readText("Obozn"), "P3");
    EXPECT_EQ(kpp().readModel("3D"), model);
    EXPECT_EQ(kpp().readNumber("L"), 780.5);
    EXPECT_NE(kpp().key(), 0);

    // What was posted is in the file: a fresh connection reads it back.
    Catalogue again(dir.path());
    ASSERT_TRUE(again.connect().ok());
    ASSERT_TRUE(again[DatasetId::Query_KPP].locate("Obozn", "P3").found);
    EXPECT_EQ(again[DatasetId::Query_KPP].readText("Rashirenie"), "wrl");
}

// A failed entry leaves no half-written row behind: the table and the current row are as
// they were, nothing stays pending, and the message says why.
TEST_F(ComponentEntryTest, AFailedEntryLeavesNothingBehind) {
    cardan::fixtures::addRows(coordinates(), "Obozn_koordin", {"A", "B"});
    ASSERT_TRUE(coordinates().first().ok());
    const std::string tooLong(256, 'x');
    std::string cyrillicAtLimit; // 255 characters in 510 bytes: allowed
    for (int i = 0; i < 255; ++i)
        cyrillicAtLimit += "Ж";
    struct Case {
        const char* what;
        std::vector<EntryValue> values;
        const char* messagePart;
    };
    const Case cases[] = {
        {"a name longer than its column",
         {{"Obozn_koordin", tooLong}, {"X", 1.0}},
         "слишком длинный: длина 256, допускается не больше 255"},
        {"a field that does not exist", {{"Obozn_koordin", std::string("C")}, {"W", 1.0}}, "W"},
    };
    int inserts = 0;
    coordinates().setCurrentRowChangedHandler([&] { ++inserts; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Status status = enterRow(coordinates(), c.values);
        ASSERT_FALSE(status.ok());
        EXPECT_NE(status.message().find(c.messagePart), std::string::npos) << status.message();
        EXPECT_EQ(coordinates().state(), DatasetState::Browse);
        EXPECT_EQ(coordinates().recordCount(), 2);
        EXPECT_EQ(coordinates().readText("Obozn_koordin"), "A");
    }
    // The text too long was refused before any row was opened.
    EXPECT_EQ(inserts, 2); // the second case: insert and its cancel
    Catalogue again(dir.path());
    ASSERT_TRUE(again.connect().ok());
    EXPECT_EQ(again[DatasetId::Query_Koordin].recordCount(), 2);

    ASSERT_TRUE(enterRow(coordinates(), {{"Obozn_koordin", cyrillicAtLimit}}).ok());
    EXPECT_EQ(coordinates().recordCount(), 3);
}

TEST_F(ComponentEntryTest, AnEntryOnAClosedDatasetFails) {
    coordinates().close();
    EXPECT_FALSE(enterRow(coordinates(), {{"Obozn_koordin", std::string("C")}}).ok());
}

// A row posted from a grid passes its entry tab's stop: a blank new row of any component
// the windows enter is refused and stays pending; a row filled as the tab asks is posted.
TEST_F(ComponentEntryTest, AGridPostPassesTheEntryTabsStop) {
    struct Case {
        DatasetId dataset;
        std::vector<std::pair<const char*, Value>> filled; // in the order the stops ask
        std::vector<std::string_view> stops;               // before each value is written
    };
    const Case cases[] = {
        {DatasetId::Query_KPP,
         {{"Obozn", std::string("КП-5")},
          {"Flanec", std::string("T-150")},
          {"SAE", std::string("SAE 1")},
          {"Rashirenie", std::string("stl")}},
         {kMsgNoDesignation, kMsgNoFlange, kMsgNoHousingSize, kMsgNoModelFormat}},
        {DatasetId::Query_Induk,
         {{"Obozn_induk", std::string("И")}, {"L_induk", 40.0}},
         {kMsgNoDesignation, kMsgLengthZero}},
        {DatasetId::Query_PerehSAE,
         {{"Obozn_pereh", std::string("П")}, {"L_pereh", -20.0}},
         {kMsgNoDesignation, kMsgLengthZero}},
        {DatasetId::Query_Most, {{"Obozn_most", std::string("М")}}, {kMsgNoAxleDesignation}},
        {DatasetId::Query_Koordin, {{"Obozn_koordin", std::string("К")}}, {kMsgNoCoordinateName}},
        {DatasetId::Query_Vil_Flan,
         {{"Identifikator", std::string("КПП")},
          {"L_vil_flan", 100.0},
          {"T_vil_flan", std::string("T-150")}},
         {kMsgNoForkSide, kMsgForkLengthZero, kMsgNoForkSize}},
    };
    for (const Case& c : cases) {
        Dataset& dataset = catalogue[c.dataset];
        SCOPED_TRACE(dataset.name());
        // Without the checks a blank row posts, as a tool writing rows may need.
        ASSERT_TRUE(dataset.append().ok());
        ASSERT_TRUE(dataset.post().ok());
        ASSERT_TRUE(dataset.remove().ok());

        requireEntryChecks(dataset);
        ASSERT_TRUE(dataset.append().ok());
        for (std::size_t i = 0; i < c.filled.size(); ++i) {
            const Status refused = dataset.post();
            EXPECT_EQ(refused.message(), c.stops[i]);
            EXPECT_EQ(dataset.state(), DatasetState::Insert);
            const auto& [field, value] = c.filled[i];
            if (const auto* text = std::get_if<std::string>(&value))
                ASSERT_TRUE(dataset.writeText(field, *text).ok());
            else
                ASSERT_TRUE(dataset.writeNumber(field, std::get<double>(value)).ok());
        }
        ASSERT_TRUE(dataset.post().ok());
        EXPECT_EQ(dataset.recordCount(), 1);
        // A change that empties a required field is refused as well; the row keeps its value.
        ASSERT_TRUE(dataset.writeText(c.filled[0].first, "").ok());
        EXPECT_EQ(dataset.post().message(), c.stops[0]);
        dataset.cancel();
        ASSERT_TRUE(dataset.refresh().ok());
        EXPECT_EQ(dataset.recordCount(), 1);
    }
    // A table no entry tab fills is left alone.
    EXPECT_TRUE(checkGridRow(catalogue[DatasetId::Query_Inf_Podveska]).ok());
}

// The model chosen for a new row: read whole once the check has read it in the row's
// format; a refusal carries the check's words and no bytes, a file that cannot be read is
// not handed to the check.
TEST_F(ComponentEntryTest, AChosenModelIsReadOnlyWhenTheCheckDrawsIt) {
    const std::filesystem::path model = dir.path() / "модель.stl";
    {
        std::ofstream out(model, std::ios::binary);
        out << "solid x\nendsolid x\n";
    }
    std::vector<std::string> asked;
    const auto check = [&asked](bool draws) -> ModelFileCheck {
        return [&asked, draws](const std::filesystem::path& file, std::string_view extension) {
            asked.push_back(file.filename().u8string() + " " + std::string(extension));
            return draws ? cardan::Outcome::done()
                         : cardan::Outcome::failed("Не удалось загрузить модель: файл пуст.");
        };
    };

    const ChosenModel drawn = readChosenModel(model, ".stl", check(true));
    EXPECT_TRUE(drawn.status.ok());
    EXPECT_FALSE(drawn.unusable);
    EXPECT_EQ(std::string(drawn.bytes.begin(), drawn.bytes.end()), "solid x\nendsolid x\n");

    const ChosenModel refused = readChosenModel(model, ".wrl", check(false));
    EXPECT_TRUE(refused.unusable);
    EXPECT_EQ(refused.status.message(), "Не удалось загрузить модель: файл пуст.");
    EXPECT_TRUE(refused.bytes.empty());

    const ChosenModel missing = readChosenModel(dir.path() / "нет.stl", ".stl", check(true));
    EXPECT_FALSE(missing.status.ok());
    EXPECT_FALSE(missing.unusable);
    EXPECT_EQ(asked, (std::vector<std::string>{"модель.stl .stl", "модель.stl .wrl"}));
}

} // namespace
