// The six filters of the shaft search over a small catalogue: each branch's checks in order
// (a failed check leaves the dataset as it was), its condition, its count and empty-result
// messages; the bounds of the length filter; reading the shown whole numbers; the reset.
#include "shaft_fixture.h"
#include "shaft_search/filters.h"

#include <gtest/gtest.h>
#include <limits>

using namespace cardan;
using namespace cardan::shaft_search;
using catalogue::DatasetId;
using fixtures::nomers;

namespace {

using Texts = std::vector<std::string>;

// Builds length inputs whose held values and shown texts agree: each shown text is the held value
// cut to a whole number, so lengths(800, 900) holds 800 and 900 and shows "800" and "900".
FilterInputs lengths(double lmin, double lmax) {
    FilterInputs in;
    in.lminHeld = lmin;
    in.lmaxHeld = lmax;
    in.lminShown = std::to_string(static_cast<long long>(lmin));
    in.lmaxShown = std::to_string(static_cast<long long>(lmax));
    return in;
}

// Lets the shown texts differ from the held value, so the cases can show which one the length
// filter reads. "12a" is refused although 12 is held, and "5000000000" is refused although 5e9 is
// held, so only the shown text counts.
FilterInputs shownLengths(double held, const char* lminShown, const char* lmaxShown) {
    FilterInputs in;
    in.lminHeld = in.lmaxHeld = held;
    in.lminShown = lminShown;
    in.lmaxShown = lmaxShown;
    return in;
}

// Only the typed designation is set; every other input keeps its default, which the designation
// branch does not check.
FilterInputs designation(const char* text) {
    FilterInputs in;
    in.designation = text;
    return in;
}

// A drop-down's text with or without a selected entry.
FilterInputs sizes(const char* flange, bool flangeSelected, const char* joint, bool jointSelected) {
    // The selected flags decide the "not selected" checks, not the text: FlangeNotSelected has the
    // text "T-150" with no selection and still stops with kNoFlange.
    FilterInputs in;
    in.flangeText = flange;
    in.flangeSelected = flangeSelected;
    in.jointText = joint;
    in.jointSelected = jointSelected;
    return in;
}

// The torque branch matches torques whose digits begin with the shown digits. For example, "5"
// finds 5, 50, 550 and 5000 but not 15, "10" finds only 105, and the shaft without a torque never
// matches.
FilterInputs torque(double held, const char* shown) {
    FilterInputs in;
    in.torqueHeld = held;
    in.torqueShown = shown;
    return in;
}

// A marker that no filtered list can equal. A case whose listed names equal it expects no reopen,
// the base statement kept and the base order unchanged.
const Texts kUntouched{"(не тронут)"};

// What Message_Kard shows after the click, in order: the check's stop, or the count
// messages after the reopen.
Texts shown(const FilterOutcome& outcome) {
    // A stopped outcome carries the single message of the failed check. Otherwise the messages
    // come from after the reopen: the count, then the empty-result message when the count is 0.
    if (outcome.isStopped())
        return {outcome.message};
    return outcome.messages;
}

// One click of the search: which filter, what the window holds, what Message_Kard shows, and the
// designations listed afterwards in base order.
struct FilterCase {
    const char* name;
    Filter filter;
    FilterInputs inputs;
    Texts messages;
    Texts listed; // kUntouched: the base list stays with its statement
};

// Only the length branch uses this wording; the other five branches share kEmpty.
const std::string kLengthEmpty = "Нет валов удовлетворяющему Вашему запросу по длине.";
const std::string kEmpty = "Нет валов удовлетворяющему Вашему запросу.";
// The count of the length branch carries the 20 mm note because its bounds are the typed lengths
// moved by 20 mm (see LengthBounds).
std::string lengthCount(int n) {
    return "Итого отфильтровано: " + std::to_string(n) + " валов\nС УЧЁТОМ 20 ММ ПО КРАЯМ.";
}
std::string count(int n) {
    return "Итого отфильтровано: " + std::to_string(n) + " поз.";
}

const std::string kNoFlange = "Вы не выбрали размерность фланца.";
const std::string kNoJoint = "Вы не выбрали размерность шарнира.";

// Cases are grouped by the filter's index 0..5. Every expected list keeps the relative order of
// kBaseOrder, because a reopen filters the base list without sorting it again.
std::vector<FilterCase> filterCases() {
    // Worked length case: 800/900 gives bounds 780..920, and a shaft is listed when its Lmin is at
    // most 780 and its Lmax at least 920. 4310-2201010 (780..920), O'Neil-100 (700..1000) and
    // 5x_вал (500..2000) pass, while 781..920 and 900..950 fail. With "5_" the designation's "_"
    // is literal, so neither 50%_вал nor 500-вал matches; "5X_В" finds 5x_вал because case is
    // ignored for Cyrillic too.
    return {
        // --- 0: length ---------------------------------------------------------------
        {"LengthMinZero", Filter::Length, lengths(0, 900), {"Длина не может быть =0."}, kUntouched},
        {"LengthMaxZero", Filter::Length, lengths(800, 0), {"Длина не может быть =0."}, kUntouched},
        {"LengthCoversWith20mm",
         Filter::Length,
         lengths(800, 900),
         {lengthCount(3)},
         // 780..920 exactly is in, 781 is out, the shaft without lengths is out.
         {"5x_вал", "O'Neil-100", "4310-2201010"}},
        {"LengthSmallMinIsAbsolute",
         Filter::Length,
         lengths(10, 900),
         {lengthCount(0), kLengthEmpty},
         {}},
        {"LengthSwappedBounds",
         Filter::Length,
         lengths(1000, 900),
         {lengthCount(2)},
         {"5x_вал", "O'Neil-100"}},
        {"LengthNotANumber",
         Filter::Length,
         shownLengths(12, "12a", "900"),
         {"Значение \"12a\" не является целым числом."},
         kUntouched},
        {"LengthBeyond32Bits",
         Filter::Length,
         shownLengths(5e9, "800", "5000000000"),
         {"Значение \"5000000000\" не является целым числом."},
         kUntouched},
        {"LengthExtremes",
         Filter::Length,
         shownLengths(1, "-2147483648", "2147483647"),
         {lengthCount(0), kLengthEmpty},
         {}},
        // --- 1: designation ----------------------------------------------------------
        {"DesignationEmpty",
         Filter::Designation,
         designation(""),
         {"Вы не ввели обозначение."},
         kUntouched},
        {"DesignationPrefix",
         Filter::Designation,
         designation("4310"),
         {count(2)},
         {"4310-2201010", "4310-2201011"}},
        {"DesignationApostropheAnyCase",
         Filter::Designation,
         designation("o'n"),
         {count(1)},
         {"O'Neil-100"}},
        {"DesignationPerCentAsTyped",
         Filter::Designation,
         designation("50%"),
         {count(1)},
         {"50%_вал"}},
        {"DesignationUnderscoreAsTyped",
         Filter::Designation,
         designation("5_"),
         {count(0), kEmpty},
         {}},
        {"DesignationUnderscoreFound",
         Filter::Designation,
         designation("5X_В"),
         {count(1)},
         {"5x_вал"}},
        // --- 2: flange size ----------------------------------------------------------
        {"FlangeNotSelected",
         Filter::FlangeSize,
         sizes("T-150", false, "", false),
         {kNoFlange},
         kUntouched},
        {"FlangeOnEitherEnd",
         Filter::FlangeSize,
         sizes("T-180", true, "", false),
         {count(2)},
         {"500-вал", "4310-2201011"}},
        {"FlangeCyrillicT",
         Filter::FlangeSize,
         sizes("Т-200", true, "", false),
         {count(1)},
         {"O'Neil-100"}},
        {"FlangeLatinTIsNotCyrillic",
         Filter::FlangeSize,
         sizes("T-200", true, "", false),
         {count(0), kEmpty},
         {}},
        {"FlangeCaseIgnored",
         Filter::FlangeSize,
         sizes("гладкий", true, "", false),
         {count(2)},
         {"500-вал", "5x_вал"}},
        // --- 3: joint size -----------------------------------------------------------
        {"JointNotSelected",
         Filter::JointSize,
         sizes("", false, "КамАЗ", false),
         {kNoJoint},
         kUntouched},
        {"JointPrefixAnyCase",
         Filter::JointSize,
         sizes("", false, "КамАЗ", true),
         {count(3)},
         {"5x_вал", "4310-2201010", "4310-2201011"}},
        {"JointNothing", Filter::JointSize, sizes("", false, "ВАЗ", true), {count(0), kEmpty}, {}},
        // --- 4: torque ---------------------------------------------------------------
        {"TorqueZero", Filter::Torque, torque(0, "0"), {"Момент не может =0."}, kUntouched},
        {"TorqueDigitsBegin",
         Filter::Torque,
         torque(5, "5"),
         {count(4)},
         {"500-вал", "5x_вал", "O'Neil-100", "4310-2201010"}},
        {"TorqueTwoDigits", Filter::Torque, torque(10, "10"), {count(1)}, {"50%_вал"}},
        {"TorqueNothing", Filter::Torque, torque(7, "7"), {count(0), kEmpty}, {}},
        // --- 5: flange and joint -----------------------------------------------------
        {"BothNoneSelectedFlangeFirst",
         Filter::FlangeAndJoint,
         sizes("", false, "", false),
         {kNoFlange},
         kUntouched},
        {"BothJointNotSelected",
         Filter::FlangeAndJoint,
         sizes("T-150", true, "КамАЗ", false),
         {kNoJoint},
         kUntouched},
        // The T-150 shaft on ЗИЛ stays out: the flange condition is bracketed.
        {"BothFlangeEitherEndAndJoint",
         Filter::FlangeAndJoint,
         sizes("T-150", true, "КамАЗ", true),
         {count(3)},
         {"5x_вал", "4310-2201010", "4310-2201011"}},
        {"BothOtherJoint",
         Filter::FlangeAndJoint,
         sizes("T-150", true, "ЗИЛ", true),
         {count(1)},
         {"7-вал"}},
        {"BothNothing",
         Filter::FlangeAndJoint,
         sizes("Т-200", true, "КамАЗ", true),
         {count(0), kEmpty},
         {}},
    };
}

// The catalogue is built once for the whole suite and shared by every case. Each test therefore
// resets the filter first, so it does not depend on the statement left by the one before.
class Filters : public ::testing::TestWithParam<FilterCase> {
  protected:
    static void SetUpTestSuite() {
        dir_ = new fixtures::ProgramDir;
        fixtures::makeCatalogue(*dir_);
        catalogue_ = new catalogue::Catalogue(dir_->path());
        fixtures::require(catalogue_->connect(), "connect");
        fixtures::addShafts(kard(), fixtures::shaftRows());
    }
    static void TearDownTestSuite() {
        delete catalogue_;
        delete dir_;
    }
    // Every filter in this suite acts on the Query_Kard dataset, the one the fixture shafts were
    // added to.
    static catalogue::Dataset& kard() { return (*catalogue_)[DatasetId::Query_Kard]; }

    static fixtures::ProgramDir* dir_;
    static catalogue::Catalogue* catalogue_;
};
fixtures::ProgramDir* Filters::dir_ = nullptr;
catalogue::Catalogue* Filters::catalogue_ = nullptr;

// This order is not the order in which shaftRows() appends the shafts, so it comes from the base
// statement. A filtered list is checked against it.
const Texts kBaseOrder{"500-вал",      "5x_вал",       "50%_вал", "O'Neil-100",
                       "4310-2201010", "4310-2201011", "7-вал"};

// Each case starts from the reset base list, checked by its names, so an earlier case cannot leak
// its statement or rows into this one.
TEST_P(Filters, ChecksConditionAndMessages) {
    const FilterCase& c = GetParam();
    ASSERT_TRUE(resetFilter(kard()).ok());
    ASSERT_EQ(nomers(kard()), kBaseOrder);

    const FilterOutcome outcome = runFilter(kard(), c.filter, c.inputs);
    // isFailed is a dataset error, which is distinct from a check's stop. Its message is printed
    // so an unexpected failure says why.
    ASSERT_FALSE(outcome.isFailed()) << outcome.message;
    EXPECT_EQ(shown(outcome), c.messages);
    if (c.listed == kUntouched) {
        EXPECT_FALSE(outcome.reopened);
        EXPECT_EQ(kard().statement(), kBaseStatement);
        EXPECT_EQ(nomers(kard()), kBaseOrder);
    } else {
        EXPECT_TRUE(outcome.reopened);
        EXPECT_EQ(nomers(kard()), c.listed);
        // After a reopen the current row is the first row, or -1 when nothing matched.
        EXPECT_EQ(kard().currentRow(), c.listed.empty() ? -1 : 0);
    }
}

// Each instance is named by its case's name, so a failure names the filter branch and the input
// that broke.
INSTANTIATE_TEST_SUITE_P(Search, Filters, ::testing::ValuesIn(filterCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A refused statement closes the dataset, as it was closed to be replaced; the reset opens
// the base list again.
TEST_F(Filters, AFailedReopenLeavesTheDatasetClosedUntilTheReset) {
    // An unknown column makes the reopen fail. The test expects the dataset closed afterwards
    // rather than left on the old rows.
    ASSERT_TRUE(kard().reopen("SELECT * FROM Tab_Search_Kardan WHERE no_such_column = 1").ok() ==
                false);
    EXPECT_FALSE(kard().isOpen());
    ASSERT_TRUE(resetFilter(kard()).ok());
    EXPECT_EQ(kard().statement(), kBaseStatement);
    EXPECT_EQ(nomers(kard()), kBaseOrder);
}

TEST_F(Filters, TheStatementHoldsNoTypedText) {
    // planFilter builds the statement without running it. The typed text must appear in it only as
    // a bound value, so the quote and the OR clause never reach the statement text.
    const FilterPlan plan = planFilter(Filter::Designation, designation("x' OR 1=1 --"));
    ASSERT_FALSE(plan.stopped());
    EXPECT_EQ(plan.statement.text.find("x'"), std::string::npos);
    // Run for real, the same text only matches designations that begin with it, so the result is 0
    // shafts and the empty message.
    const FilterOutcome outcome =
        runFilter(kard(), Filter::Designation, designation("x' OR 1=1 --"));
    EXPECT_EQ(shown(outcome), (Texts{count(0), kEmpty}));
}

// filterFromIndex maps the drop-down indexes 0..5 onto the six filters and returns nothing for any
// other index.
TEST(Search, TotalCaptionAndFilterIndex) {
    EXPECT_EQ(totalCaption(3), "Всего: 3 записей.");
    EXPECT_EQ(filterFromIndex(-1), std::nullopt);
    EXPECT_EQ(filterFromIndex(6), std::nullopt);
    EXPECT_EQ(filterFromIndex(0), Filter::Length);
    EXPECT_EQ(filterFromIndex(5), Filter::FlangeAndJoint);
}

// Typed lengths and the expected bounds, held in 64 bits so the extreme 32-bit cases can be
// written.
struct BoundsCase {
    std::int64_t lmin, lmax, lower, upper;
};

TEST(Search, LengthBounds) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    // The bounds are the smaller and the larger of |lmin − 20| and |lmax + 20|. For example,
    // 800/900 gives 780/920; 10/900 gives 10/920; 1000/900 gives 980 and 920, ordered as 920/980;
    // and −30/5 gives 50 and 25, ordered as 25/50. For int32 min and max, |min − 20| = 2147483668
    // needs 64 bits.
    const BoundsCase cases[] = {
        {800, 900, 780, 920},
        {10, 900, 10, 920},
        {1000, 900, 920, 980},
        {20, 20, 0, 40},
        {-100, -100, 80, 120},
        {-30, 5, 25, 50},
        {kMin, kMax, kMax + 20, -(kMin - 20)}, // 32-bit values do not overflow
    };
    for (const BoundsCase& c : cases) {
        const LengthBounds bounds = lengthBounds(c.lmin, c.lmax);
        EXPECT_EQ(bounds.lower, c.lower) << c.lmin << ", " << c.lmax;
        EXPECT_EQ(bounds.upper, c.upper) << c.lmin << ", " << c.lmax;
    }
}

// A shown whole number may have surrounding spaces and one sign. Only decimal digits are accepted,
// and the value must fit in int32: "-2147483648" is accepted while "2147483648" is refused.
TEST(Search, ShownWholeNumbers) {
    EXPECT_EQ(parseShownWhole("800"), 800);
    EXPECT_EQ(parseShownWhole(" -5 "), -5);
    EXPECT_EQ(parseShownWhole("+7"), 7);
    EXPECT_EQ(parseShownWhole("-2147483648"), std::numeric_limits<std::int32_t>::min());
    for (const char* bad : {"", " ", "12a", "1,5", "2147483648", "--1", "0x10", "+-1"})
        EXPECT_EQ(parseShownWhole(bad), std::nullopt) << bad;
}

} // namespace
