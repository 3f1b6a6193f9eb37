// The transfer of the chosen shaft: the 12 mm reserve checks at the short end first, their
// warnings with the reserve in the general number format, the text for Edit_Kardan, and no
// transfer without a current shaft; the copy of a record into a new one.
#include "shaft_fixture.h"
#include "shaft_search/filters.h"
#include "shaft_search/transfer.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace cardan;
using namespace cardan::shaft_search;
using catalogue::DatasetId;

namespace {

// Builds a record with designation "X" and applicability "Y", giving both lengths as numbers and
// as their decimal text, so shaft(788, 912) reads "788...912" in the transferred text.
ShaftRecord shaft(std::int64_t lmin, std::int64_t lmax) {
    return {"X", lmin, lmax, std::to_string(lmin), std::to_string(lmax), "Y"};
}

// One row of the reserve table: the lengths held by the search window, the shaft if there is one,
// the expected message and the expected Edit_Kardan text.
struct ReserveCase {
    const char* name;
    double lminHeld, lmaxHeld;
    std::optional<ShaftRecord> shaft;
    const char* message;    // "" when transferred
    const char* editKardan; // nullptr when nothing is written
};

// What shaft(788, 912) yields: the designation, three spaces, the length range in millimetres and
// the applicability.
const char* const kTransferred = "X   (L= 788...912 мм, см. Y ).";

TEST(Transfer, ReserveChecksAndText) {
    // The min reserve is the held Lmin less the shaft's Lmin, and the max reserve is the shaft's
    // Lmax less the held Lmax; each must reach 12. For 800/900 against 790..800 the min reserve is
    // 10 and the max reserve -100, and only the min one is told. Without a shaft both lengths
    // count as 0, so 800 - 0 passes and 0 - 900 fails. With a held Lmax of -20 the max reserve is
    // 20, both pass, and the no-shaft message follows. A NaN difference fails the comparison and
    // prints as NAN.
    const ReserveCase cases[] = {
        {"both reserves exactly 12", 800, 900, shaft(788, 912), "", kTransferred},
        {"short end 10", 800, 900, shaft(790, 912),
         "Внимание!\nЗапас по min меньше 12 а именно 10.", nullptr},
        {"only the short end is told", 800, 900, shaft(790, 800),
         "Внимание!\nЗапас по min меньше 12 а именно 10.", nullptr},
        {"long end 11", 800, 900, shaft(788, 911), "Внимание!\nЗапас по max меньше 12 а именно 11.",
         nullptr},
        {"a fraction with a comma", 799.5, 900, shaft(788, 912),
         "Внимание!\nЗапас по min меньше 12 а именно 11,5.", nullptr},
        {"after a reset", 0, 0, shaft(700, 900), "Внимание!\nЗапас по min меньше 12 а именно -700.",
         nullptr},
        {"no shaft: ranges count as 0", 800, 900, std::nullopt,
         "Внимание!\nЗапас по max меньше 12 а именно -900.", nullptr},
        {"no shaft and both reserves pass", 800, -20, std::nullopt,
         "Не выбран вал: вносить в главную форму нечего.", nullptr},
        {"an undefined length never passes", std::nan(""), 900, shaft(788, 912),
         "Внимание!\nЗапас по min меньше 12 а именно NAN.", nullptr},
        {"an undefined upper length never passes", 800, std::nan(""), shaft(788, 912),
         "Внимание!\nЗапас по max меньше 12 а именно NAN.", nullptr},
    };
    for (const ReserveCase& c : cases) {
        // transferShaft takes the optional shaft and both held lengths. Its outcome holds a
        // message, empty on success, and the text to write, if any.
        const TransferOutcome outcome = transferShaft(c.shaft, c.lminHeld, c.lmaxHeld);
        // The case name is streamed so that a failure names its row.
        EXPECT_EQ(outcome.message, c.message) << c.name;
        if (c.editKardan == nullptr)
            EXPECT_EQ(outcome.editKardan, std::nullopt) << c.name;
        else
            EXPECT_EQ(outcome.editKardan, std::optional<std::string>(c.editKardan)) << c.name;
    }
}

// Each test gets a catalogue built in a fresh program directory, filled with the fixture rows and
// reset to the unfiltered list.
class FromCatalogue : public ::testing::Test {
  protected:
    // The catalogue file must exist before connecting, and the rows are added before the reset so
    // that the reset list includes them; any failing step stops the test.
    void SetUp() override {
        fixtures::makeCatalogue(dir);
        fixtures::require(catalogue.connect(), "connect");
        fixtures::addShafts(kard(), fixtures::shaftRows());
        fixtures::require(resetFilter(kard()), "reset");
    }
    catalogue::Dataset& kard() { return catalogue[DatasetId::Query_Kard]; }

    // dir is declared before catalogue, so it is built first and catalogue can take its path;
    // destruction runs the other way.
    fixtures::ProgramDir dir;
    catalogue::Catalogue catalogue{dir.path()};
};

TEST_F(FromCatalogue, TheCurrentRecordGivesTheText) {
    // locate moves the dataset to the found record, which currentShaft then reads.
    ASSERT_TRUE(kard().locate("Nomer", "4310-2201010").found);
    const std::optional<ShaftRecord> current = currentShaft(kard());
    ASSERT_TRUE(current);
    EXPECT_EQ(editKardanText(*current), "4310-2201010   (L= 780...920 мм, см. ЛиАЗ-5292 ).");
    // A shaft without lengths counts them as 0 and writes them as the empty field reads.
    ASSERT_TRUE(kard().locate("Nomer", "500-вал").found);
    const std::optional<ShaftRecord> noLengths = currentShaft(kard());
    ASSERT_TRUE(noLengths);
    EXPECT_EQ(noLengths->lminMm, 0);
    EXPECT_EQ(noLengths->lmaxMm, 0);
    EXPECT_EQ(editKardanText(*noLengths), "500-вал   (L= ... мм, см. ЛиАЗ-5292 ).");
}

// A designation that no shaft has leaves the list empty. There is then no current shaft and the
// transfer gives no text, and a closed dataset has no current shaft either.
TEST_F(FromCatalogue, AnEmptyResultHasNoShaftAndTransfersNothing) {
    FilterInputs in;
    in.designation = "нет такого";
    ASSERT_TRUE(runFilter(kard(), Filter::Designation, in).reopened);
    EXPECT_EQ(currentShaft(kard()), std::nullopt);
    EXPECT_EQ(transferShaft(currentShaft(kard()), 800, 900).editKardan, std::nullopt);
    kard().close();
    EXPECT_EQ(currentShaft(kard()), std::nullopt);
}

// After an ordinary length filter every listed shaft has at least 20 mm at both ends.
TEST_F(FromCatalogue, EveryShaftOfALengthFilterTransfers) {
    // The length filter takes the held numbers and their shown text separately. With its 20 mm
    // margin, every listed shaft clears the 12 mm reserve checks against the same 800/900.
    FilterInputs in;
    in.lminHeld = 800;
    in.lmaxHeld = 900;
    in.lminShown = "800";
    in.lmaxShown = "900";
    ASSERT_TRUE(runFilter(kard(), Filter::Length, in).reopened);
    ASSERT_GT(kard().recordCount(), 0);
    // goTo counts records from 1.
    for (int record = 1; record <= kard().recordCount(); ++record) {
        ASSERT_TRUE(kard().goTo(record).ok());
        const TransferOutcome outcome = transferShaft(currentShaft(kard()), 800, 900);
        // The designation names the failing record.
        EXPECT_EQ(outcome.message, "") << kard().readText("Nomer");
        EXPECT_TRUE(outcome.editKardan.has_value());
    }
}

TEST_F(FromCatalogue, ACopyRepeatsTheRecordButItsDesignationAndMass) {
    ASSERT_TRUE(kard().locate("Nomer", "4310-2201011").found);
    // The source values are read before the copy, because afterwards the current record is the
    // copy.
    const int before = kard().recordCount();
    const std::vector<const char*> repeated{"Lmin",          "Lmax",         "L_vilki",
                                            "Primeniaemost", "Flanec_vxod",  "Flanec_vyxod",
                                            "Sharnir",       "Proizvoditel", "Mmax"};
    std::vector<std::string> source;
    for (const char* field : repeated)
        source.push_back(kard().readText(field));

    // The copy is posted at once: the count grows by one, the dataset is back in Browse, and Nomer
    // and Massa hold their own field names.
    ASSERT_TRUE(copyCurrentShaft(kard()).ok());
    EXPECT_EQ(kard().recordCount(), before + 1);
    EXPECT_EQ(kard().state(), catalogue::DatasetState::Browse);
    EXPECT_EQ(kard().readText("Nomer"), "Nomer");
    EXPECT_EQ(kard().readText("Massa"), "Massa");
    for (std::size_t i = 0; i < repeated.size(); ++i)
        EXPECT_EQ(kard().readText(repeated[i]), source[i]) << repeated[i];
    EXPECT_TRUE(kard().isMissing("V"));

    // An empty field stays empty in the copy; the copy is in the file.
    ASSERT_TRUE(kard().locate("Nomer", "500-вал").found);
    // A source with empty lengths gives a copy whose Lmin is missing, not 0.
    ASSERT_TRUE(copyCurrentShaft(kard()).ok());
    EXPECT_TRUE(kard().isMissing("Lmin"));
    EXPECT_EQ(kard().readText("Sharnir"), "Импорт");
    // refresh reads the file anew, so finding two records named "Nomer", one per copy, shows that
    // both copies were written.
    ASSERT_TRUE(kard().refresh().ok());
    int copies = 0;
    for (const std::string& nomer : fixtures::nomers(kard()))
        copies += nomer == "Nomer";
    EXPECT_EQ(copies, 2);
}

// With no current record the copy fails with a message and adds nothing.
TEST_F(FromCatalogue, NothingToCopyFromAnEmptyList) {
    FilterInputs in;
    in.designation = "нет такого";
    ASSERT_TRUE(runFilter(kard(), Filter::Designation, in).reopened);
    const catalogue::Status status = copyCurrentShaft(kard());
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.message(), "Нет текущей записи: копировать нечего.");
    EXPECT_EQ(kard().recordCount(), 0);
}

} // namespace
