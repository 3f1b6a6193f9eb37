// The supplementary window's calculate and reset buttons without the window: the worked
// examples, every check in its order with nothing changed after a stop, −0 refused and
// negative inputs passing, and each reset touching only its own fields.
#include "layout/shaft.h"
#include "record_compare.h"
#include "supplementary/records.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <string>

using namespace cardan;
using fixtures::firstDifference;

namespace {

// What a numeric field shows: the held value with `decimals` decimals and a decimal comma.
std::string shown(double value, int decimals = 1) {
    // Formats with "%.*f", so shown(5598.5434) gives "5598.5" and then "5598,5" once the dot is
    // replaced.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text(buffer);
    for (char& c : text)
        if (c == '.')
            c = ',';
    return text;
}

// Rounds to three decimals so results can be compared exactly with EXPECT_EQ, e.g. 161.7994 × 1000
// → 161799 → 161.799.
double rounded3(double value) {
    return std::round(value * 1000) / 1000;
}

// Every numeric field of the window set to a distinct value, so that a change shows.
RashetovValues everyFieldSet() {
    // Numbers get 1.25, 2.25, 3.25 … in table order. All are non-zero, so every zero check passes,
    // and all are distinct, so a changed or swapped field shows in firstDifference.
    RashetovValues v;
    double next = 1;
    for (const auto& [name, member] : fieldTable<RashetovValues>().numbers)
        v.*member = next++ + 0.25;
    // Text and flag are set away from their defaults, so a reset that touched them would be seen.
    v.Edit_Model = "ЛиАЗ-5292";
    v.StaticText39 = "об/мин; это 12,3 % от  n кр вала.";
    v.CheckBox_plus_or_ = true;
    return v;
}

// ---------------------------------------------------------------------------------------
// Field tables

TEST(RashetovFields, InitialValuesAsTheWindowStarts) {
    // A default-constructed record: every number is 0, the model is empty, the caption has its
    // starting text and the box is unchecked.
    const RashetovValues v;
    for (const auto& [name, member] : fieldTable<RashetovValues>().numbers)
        EXPECT_EQ(v.*member, 0) << name;
    EXPECT_EQ(v.Edit_Model, "");
    EXPECT_EQ(v.StaticText39, "об/мин это 0% от n крит вала");
    EXPECT_FALSE(v.CheckBox_plus_or_);
}

TEST(RashetovFields, EachFieldOnceAndOnItsTab) {
    // Gathers the names from numbers, texts and flags into one set. No table may have choices.
    const auto names = [](const FieldTable<RashetovValues>& t) {
        std::set<std::string> all;
        for (const auto& f : t.numbers)
            all.insert(std::string(f.first));
        for (const auto& f : t.texts)
            all.insert(std::string(f.first));
        for (const auto& f : t.flags)
            all.insert(std::string(f.first));
        EXPECT_TRUE(t.choices.empty());
        return all;
    };
    EXPECT_EQ(names(tabFieldTable(RashetovTab::Koordin_tohki)),
              (std::set<std::string>{"NE_L_red_m", "NE_L_har_kv_m", "NE_alfa_m_v", "NE_alfa_m_h",
                                     "NE_alfa_рфк_m_h", "NE_L_nah_red_m", "NE_L_kpp",
                                     "NE_L_har_kv_kpp", "NE_alfa_kpp_v", "NE_alfa_kpp_h", "NE_Lx",
                                     "NE_Z", "CheckBox_plus_or_"}));
    EXPECT_EQ(
        names(tabFieldTable(RashetovTab::Disbalans)),
        (std::set<std::string>{"NE_DB_i", "NE_m_i", "NE_UDB", "NE_UDB_i", "NE_m_i_1", "NE_UDB_1"}));
    EXPECT_EQ(names(tabFieldTable(RashetovTab::Kritih_hastoty)),
              (std::set<std::string>{"Edit_Model", "НЕ_Двиг", "НЕ_i_КПП", "Диам_наруж_вала",
                                     "Диам_внутр_вала", "Длина_на_схеме", "НЕ_кард_вала",
                                     "НЕ_критич_вала", "StaticText39"}));
    EXPECT_EQ(names(tabFieldTable(RashetovTab::Result_ugly)),
              (std::set<std::string>{"bv_1", "bv_2", "bh_1", "bh_2", "brez1", "brez2", "be"}));

    const FieldTable<RashetovValues>& all = fieldTable<RashetovValues>();
    // 32 numeric fields in all: 12, 6, 7 and 7 per tab.
    EXPECT_EQ(all.numbers.size(), 12u + 6u + 7u + 7u);
    // 35 names in all: the first tab adds the check box to its 12 numbers, and the critical-speed
    // tab adds the model and the caption to its 7.
    EXPECT_EQ(names(all).size(), 13u + 6u + 9u + 7u);
    EXPECT_EQ(tabSheetName(RashetovTab::Koordin_tohki), "TabSheet_Koordin_tohki");
    EXPECT_EQ(tabSheetName(RashetovTab::Disbalans), "TabSheet_Disbalans");
    EXPECT_EQ(tabSheetName(RashetovTab::Kritih_hastoty), "TabSheet_Kritih_hastoty");
    EXPECT_EQ(tabSheetName(RashetovTab::Result_ugly), "TabSheet_Result_ugly");
}

// ---------------------------------------------------------------------------------------
// Checks: the texts as the window shows them, in their order

struct ButtonChecks {
    // messages holds the text expected from each check, index by index with checks.
    const char* button;
    std::function<Outcome(RashetovValues&)> calculate;
    const std::vector<ZeroCheck>& checks;
    std::vector<const char*> messages;
};

// Four buttons have zero checks. The joint-angles button has none, so it is not in this list.
std::vector<ButtonChecks> everyButtonWithChecks() {
    return {
        {"Rash_Kritih_chastotu",
         calculateCriticalSpeed,
         criticalSpeedChecks(),
         {"Вы не ввелили Частота двигателя.", "Вы не ввелили Передаточное число КПП.",
          "Вы не ввелили Наружный диам трубы вала.", "Вы не ввелили Внутренний диам трубы вала.",
          "Вы не ввелили Длина для расчета смотри схему."}},
        {"SpeedButton4",
         calculateZCoordinate,
         zCoordinateChecks(),
         {"Вы не ввелили Длина редуктора моста.",
          "Вы не ввелили Длина шарнира карданного вала моста.",
          "Вы не ввелили Угол наклона моста в вертикальной плоскости.",
          "Вы не ввелили Угол наклона моста в горизонтальной плоскости.",
          "Вы не ввелили Угол в шарнире кард вала в горизонтальной плоскости.",
          "Вы не ввелили Длина Z начала редуктора моста.", "Вы не ввелили Длина КПП.",
          "Вы не ввелили Длина шарнира карданного вала КПП.",
          "Вы не ввелили Угол наклона КПП в вертикальной плоскости.",
          "Вы не ввелили Угол наклона КПП в горизонтальной плоскости.",
          "Вы не ввелили Координата Х точки привязки силового агрегата."}},
        {"SpeedButton_UDB",
         calculateSpecificImbalance,
         specificImbalanceChecks(),
         {"Введите дисбаланс.", "Введите массу."}},
        {"SpeedButton_DB",
         calculateImbalance,
         imbalanceChecks(),
         {"Введите удельный дисбаланс.", "Введите массу вала."}},
    };
}

TEST(RashetovChecks, NamedFieldsInTheWindowsOrder) {
    // Rows in the same order as everyButtonWithChecks. Each row lists the checked fields in the
    // order the checks run.
    const std::vector<std::vector<const char*>> fields = {
        {"НЕ_Двиг", "НЕ_i_КПП", "Диам_наруж_вала", "Диам_внутр_вала", "Длина_на_схеме"},
        {"NE_L_red_m", "NE_L_har_kv_m", "NE_alfa_m_v", "NE_alfa_m_h", "NE_alfa_рфк_m_h",
         "NE_L_nah_red_m", "NE_L_kpp", "NE_L_har_kv_kpp", "NE_alfa_kpp_v", "NE_alfa_kpp_h",
         "NE_Lx"},
        {"NE_DB_i", "NE_m_i"},
        {"NE_UDB_i", "NE_m_i_1"},
    };
    const auto buttons = everyButtonWithChecks();
    for (size_t b = 0; b < buttons.size(); ++b) {
        // A count mismatch stops the test before the index loops could read past either vector.
        ASSERT_EQ(buttons[b].checks.size(), fields[b].size()) << buttons[b].button;
        for (size_t i = 0; i < fields[b].size(); ++i) {
            EXPECT_EQ(buttons[b].checks[i].field, fields[b][i]);
            EXPECT_EQ(buttons[b].checks[i].message, buttons[b].messages[i]);
        }
    }
}

// Starting with every input at 0, each click shows the next check's message and changes
// nothing; filling that input (with a negative value, which passes) moves to the next.
TEST(RashetovChecks, EachCheckInOrderWithNothingChangedAfterAStop) {
    for (const ButtonChecks& b : everyButtonWithChecks()) {
        // All inputs start non-zero; only the fields this button checks are then zeroed.
        RashetovValues v = everyFieldSet();
        for (const ZeroCheck& check : b.checks)
            v.*check.member = 0;
        for (size_t i = 0; i < b.checks.size(); ++i) {
            const RashetovValues before = v;
            // Each run must stop at check i, since checks 0…i−1 already hold non-zero values.
            const Outcome outcome = b.calculate(v);
            EXPECT_EQ(outcome.kind, Outcome::Kind::Stopped) << b.button << " check " << i;
            EXPECT_EQ(outcome.message, b.messages[i]) << b.button;
            EXPECT_EQ(firstDifference(before, v), "") << b.button << " check " << i;
            // Fills the field that just stopped with a negative value, −2.5 for the first and −3.5
            // for the second, to show a negative value passes the check.
            v.*b.checks[i].member = -(i + 2.5);
        }
        // With every checked field negative and non-zero, the calculation runs to the end.
        EXPECT_TRUE(b.calculate(v).isDone()) << b.button;
    }
}

TEST(RashetovChecks, NegativeZeroIsRefusedAsZero) {
    for (const ButtonChecks& b : everyButtonWithChecks()) {
        for (size_t i = 0; i < b.checks.size(); ++i) {
            RashetovValues v = everyFieldSet();
            // Negative zero equals 0 under ==, so the check refuses it like plain zero. Every
            // other field keeps its non-zero value, so check i is the one that stops.
            v.*b.checks[i].member = -0.0;
            const RashetovValues before = v;
            const Outcome outcome = b.calculate(v);
            EXPECT_EQ(outcome.kind, Outcome::Kind::Stopped) << b.button << " check " << i;
            EXPECT_EQ(outcome.message, b.messages[i]);
            EXPECT_EQ(firstDifference(before, v), "");
        }
    }
}

// A tiny value is not the zero the check refuses; where it takes the result out of the
// numbers (a tiny length of the shaft), the stop names that field instead.
TEST(RashetovChecks, OnlyExactZeroStops) {
    for (const ButtonChecks& b : everyButtonWithChecks()) {
        for (size_t i = 0; i < b.checks.size(); ++i) {
            RashetovValues v = everyFieldSet();
            // 1e-300 passes the zero check, but some formulas cannot turn it into a finite result.
            v.*b.checks[i].member = 1e-300;
            const Outcome outcome = b.calculate(v);
            if (outcome.isDone())
                continue;
            // A stop here must not be the zero message. It must name the mutated field in
            // parentheses, as the non-finite message does.
            EXPECT_NE(outcome.message, b.messages[i]) << b.button << " check " << i;
            EXPECT_NE(outcome.message.find("(" + std::string(b.checks[i].field) + ")"),
                      std::string::npos)
                << b.button << " check " << i << ": " << outcome.message;
        }
    }
}

TEST(RashetovChecks, AnglesHaveNoChecks) {
    RashetovValues v;
    // All inputs are zero and there are no checks, so the run is done with zero results.
    EXPECT_TRUE(calculateJointAngles(v).isDone());
    EXPECT_EQ(v.brez1, 0);
    EXPECT_EQ(v.brez2, 0);
    EXPECT_EQ(v.be, 0);
}

// ---------------------------------------------------------------------------------------
// Critical speed

TEST(CriticalSpeed, WorkedExample) {
    RashetovValues v;
    v.Edit_Model = "ЛиАЗ";
    v.НЕ_Двиг = 2600;
    v.НЕ_i_КПП = 1;
    v.Диам_наруж_вала = 8;
    v.Диам_внутр_вала = 7;
    v.Длина_на_схеме = 150;
    ASSERT_TRUE(calculateCriticalSpeed(v).isDone());
    // The shaft speed is the engine speed divided by the gear ratio: 2600 / 1.
    EXPECT_EQ(v.НЕ_кард_вала, 2600);
    // Traced as √(8² + 7²) × 11850000 / 150², so 113 = 64 + 49 and 22500 = 150².
    EXPECT_NEAR(v.НЕ_критич_вала, std::sqrt(113.0) * 11850000 / 22500, 1e-9);
    EXPECT_NEAR(v.НЕ_критич_вала, 5598.5434, 1e-4);
    EXPECT_EQ(shown(v.НЕ_кард_вала), "2600,0");
    EXPECT_EQ(shown(v.НЕ_критич_вала), "5598,5");
    // 2600 / 5598.54 ≈ 0.464, shown as 46,4 % in the caption.
    EXPECT_EQ(v.StaticText39, "об/мин; это 46,4 % от  n кр вала.");
    // Calculating leaves the model text as typed.
    EXPECT_EQ(v.Edit_Model, "ЛиАЗ");
}

TEST(CriticalSpeed, RatioAndPercentageInScientificNotation) {
    RashetovValues v;
    v.НЕ_Двиг = 3000;
    v.НЕ_i_КПП = 0.5;
    v.Диам_наруж_вала = 1;
    v.Диам_внутр_вала = 1;
    v.Длина_на_схеме = 300;
    ASSERT_TRUE(calculateCriticalSpeed(v).isDone());
    // 3000 / 0.5 = 6000.
    EXPECT_EQ(v.НЕ_кард_вала, 6000);
    // n_kr = √2 × 1.185e7 / 90000 = 186.2…, so the shaft runs at 3222 % of it.
    EXPECT_NEAR(v.НЕ_критич_вала, std::sqrt(2.0) * 11850000 / 90000, 1e-9);
    EXPECT_EQ(v.StaticText39, "об/мин; это 3,22E3 % от  n кр вала.");
}

TEST(CriticalSpeed, NegativeInputsPassAndGiveANegativePercentage) {
    RashetovValues v;
    v.НЕ_Двиг = 2600;
    v.НЕ_i_КПП = -1;
    v.Диам_наруж_вала = -8;
    v.Диам_внутр_вала = 7;
    v.Длина_на_схеме = -150;
    ASSERT_TRUE(calculateCriticalSpeed(v).isDone());
    // 2600 / −1 gives −2600. The diameters and the length enter only squared, so the critical
    // speed stays 5598.5 and only the percentage turns negative.
    EXPECT_EQ(v.НЕ_кард_вала, -2600);
    EXPECT_NEAR(v.НЕ_критич_вала, 5598.5434, 1e-4);
    EXPECT_EQ(v.StaticText39, "об/мин; это -46,4 % от  n кр вала.");
}

TEST(CriticalSpeed, SolidShaftIsRefused) {
    RashetovValues v;
    v.НЕ_Двиг = 2600;
    v.НЕ_i_КПП = 1;
    v.Диам_наруж_вала = 8;
    v.Длина_на_схеме = 150;
    const Outcome outcome = calculateCriticalSpeed(v);
    EXPECT_EQ(outcome.message, "Вы не ввелили Внутренний диам трубы вала.");
    // A stop leaves the caption at its starting text.
    EXPECT_EQ(v.StaticText39, "об/мин это 0% от n крит вала");
}

TEST(CriticalSpeed, AllZeroShowsOnlyTheEngineSpeedMessage) {
    RashetovValues v;
    // With everything zero, only the first check's message comes back.
    EXPECT_EQ(calculateCriticalSpeed(v).message, "Вы не ввелили Частота двигателя.");
}

// ---------------------------------------------------------------------------------------
// Z of the attachment point

RashetovValues zExample(bool boxChecked) {
    RashetovValues v;
    // The first tab's worked example; the box decides the sign of the angle used in the middle
    // term.
    v.NE_L_red_m = 300;
    v.NE_L_har_kv_m = 100;
    v.NE_alfa_m_v = 1;
    v.NE_alfa_m_h = 1;
    v.NE_alfa_рфк_m_h = 2;
    v.NE_L_nah_red_m = 50;
    v.NE_L_kpp = 800;
    v.NE_L_har_kv_kpp = 100;
    v.NE_alfa_kpp_v = 1;
    v.NE_alfa_kpp_h = 1;
    v.NE_Lx = 3000;
    v.CheckBox_plus_or_ = boxChecked;
    return v;
}

TEST(ZCoordinate, WorkedExampleWithTheBoxChecked) {
    RashetovValues v = zExample(true);
    ASSERT_TRUE(calculateZCoordinate(v).isDone());
    // Same as rounding 161.7994 in rounded3 above.
    EXPECT_EQ(rounded3(v.NE_Z), 161.799);
    EXPECT_EQ(shown(v.NE_Z), "161,8");
    EXPECT_TRUE(v.CheckBox_plus_or_);
}

TEST(ZCoordinate, WorkedExampleWithTheBoxUnchecked) {
    RashetovValues v = zExample(false);
    ASSERT_TRUE(calculateZCoordinate(v).isDone());
    // The sum from TheTermsOfTheSum with −1° in place of 3°, that is 1 − 2 instead of 1 + 2: 50 +
    // tan 1° × (399.878 − 1700.396 + 899.726) ≈ 43.004.
    EXPECT_EQ(rounded3(v.NE_Z), 43.004);
}

TEST(ZCoordinate, TheTermsOfTheSum) {
    // A_m = cos 1° × 400 × cos 1° and A_k = cos 1° × 900 × cos 1°; the three offsets.
    const double deg = 3.1415926535897932385 / 180;
    // 400 = 300 + 100 (the axle's lengths) and 900 = 800 + 100 (the gearbox's), as set in
    // zExample.
    const double am = std::cos(deg) * 400 * std::cos(deg);
    const double ak = std::cos(deg) * 900 * std::cos(deg);
    EXPECT_NEAR(am, 399.878, 1e-3);
    EXPECT_NEAR(ak, 899.726, 1e-3);
    RashetovValues v = zExample(true);
    ASSERT_TRUE(calculateZCoordinate(v).isDone());
    // With the box checked, the middle term's 3° is the example's 1° plus its 2°.
    EXPECT_NEAR(v.NE_Z,
                50 + std::tan(deg) * am + std::tan(3 * deg) * (3000 - am - ak) + std::tan(deg) * ak,
                1e-9);
}

TEST(ZCoordinate, RunsAgainWithTheSameInputsToTheSameResult) {
    RashetovValues v = zExample(true);
    ASSERT_TRUE(calculateZCoordinate(v).isDone());
    // A run does not change its own inputs, so a second run gives the same Z.
    const double first = v.NE_Z;
    ASSERT_TRUE(calculateZCoordinate(v).isDone());
    EXPECT_EQ(v.NE_Z, first);
}

// ---------------------------------------------------------------------------------------
// Imbalance both ways

TEST(Imbalance, ImbalanceToSpecificImbalance) {
    RashetovValues v;
    v.NE_DB_i = 50;
    v.NE_m_i = 25;
    ASSERT_TRUE(calculateSpecificImbalance(v).isDone());
    // The result is ten times the plain quotient: 50 / 25 = 2, shown as 20.
    EXPECT_EQ(v.NE_UDB, 20);
    EXPECT_EQ(shown(v.NE_UDB), "20,0");
    EXPECT_EQ(v.NE_UDB_1, 0) << "the lower block is not touched";
}

TEST(Imbalance, SpecificImbalanceToImbalance) {
    RashetovValues v;
    v.NE_UDB_i = 20;
    v.NE_m_i_1 = 25;
    ASSERT_TRUE(calculateImbalance(v).isDone());
    // The reverse way, 20 × 25 / 10 = 50.
    EXPECT_EQ(v.NE_UDB_1, 50);
    EXPECT_EQ(v.NE_UDB, 0) << "the upper block is not touched";
}

TEST(Imbalance, MessagesOfTheTwoBlocks) {
    RashetovValues v;
    v.NE_DB_i = 50;
    // Only the imbalance is set, so the second check, the mass, stops. A record of zeros stops
    // each block at its first check.
    EXPECT_EQ(calculateSpecificImbalance(v).message, "Введите массу.");
    v.NE_UDB_i = 50;
    EXPECT_EQ(calculateImbalance(v).message, "Введите массу вала.");
    RashetovValues zero;
    EXPECT_EQ(calculateSpecificImbalance(zero).message, "Введите дисбаланс.");
    EXPECT_EQ(calculateImbalance(zero).message, "Введите удельный дисбаланс.");
}

TEST(Imbalance, NegativeValuesPass) {
    RashetovValues v;
    v.NE_DB_i = -50;
    v.NE_m_i = 25;
    v.NE_UDB_i = 20;
    v.NE_m_i_1 = -25;
    ASSERT_TRUE(calculateSpecificImbalance(v).isDone());
    ASSERT_TRUE(calculateImbalance(v).isDone());
    // The signs carry through: −50 / 25 × 10 = −20, and 20 × −25 / 10 = −50.
    EXPECT_EQ(v.NE_UDB, -20);
    EXPECT_EQ(v.NE_UDB_1, -50);
}

// ---------------------------------------------------------------------------------------
// Resultant and equivalent angles

TEST(JointAngles, ThreeAndFour) {
    RashetovValues v;
    v.bv_1 = 3;
    v.bh_1 = 4;
    ASSERT_TRUE(calculateJointAngles(v).isDone());
    // 3 and 4 give 4.994, not the plane 5, and that shows as "5,0". With the second joint zero, be
    // = √|brez1² − 0| = brez1.
    EXPECT_EQ(rounded3(v.brez1), 4.994);
    EXPECT_EQ(v.brez2, 0);
    EXPECT_EQ(v.be, v.brez1);
    EXPECT_EQ(shown(v.brez1), "5,0");
}

TEST(JointAngles, TheResultantAsTheLayoutComputesIt) {
    RashetovValues v;
    v.bv_1 = 3;
    v.bh_1 = 4;
    v.bv_2 = 2;
    v.bh_2 = 1.5;
    ASSERT_TRUE(calculateJointAngles(v).isDone());
    // The results must equal, bit for bit, what resultantAngleDeg from the layout gives for the
    // same pair.
    EXPECT_EQ(v.brez1, resultantAngleDeg(3, 4));
    EXPECT_EQ(v.brez2, resultantAngleDeg(2, 1.5));
    EXPECT_EQ(v.be, std::sqrt(std::fabs(v.brez1 * v.brez1 - v.brez2 * v.brez2)));
    // Joint 2 larger than joint 1: the difference of squares is taken by magnitude.
    std::swap(v.bv_1, v.bv_2);
    std::swap(v.bh_1, v.bh_2);
    const double be = v.be;
    ASSERT_TRUE(calculateJointAngles(v).isDone());
    // fabs makes be the same whichever joint has the larger resultant.
    EXPECT_EQ(v.be, be);
}

TEST(JointAngles, EqualResultantsGiveZero) {
    RashetovValues v;
    v.bv_1 = 3;
    v.bh_1 = 4;
    v.bv_2 = 4;
    v.bh_2 = 3;
    ASSERT_TRUE(calculateJointAngles(v).isDone());
    // 3, 4 and 4, 3 give the same resultant, so the difference of squares is 0.
    EXPECT_EQ(v.brez1, v.brez2);
    EXPECT_EQ(v.be, 0);
}

TEST(JointAngles, NegativeAnglesGiveTheSameResultants) {
    RashetovValues positive, negative;
    positive.bv_1 = 3;
    positive.bh_1 = 4;
    positive.bv_2 = 1;
    positive.bh_2 = 2;
    negative.bv_1 = -3;
    negative.bh_1 = -4;
    negative.bv_2 = 1;
    negative.bh_2 = -2;
    ASSERT_TRUE(calculateJointAngles(positive).isDone());
    ASSERT_TRUE(calculateJointAngles(negative).isDone());
    // Flipping the signs of angles leaves both resultants and be unchanged in these cases.
    EXPECT_EQ(negative.brez1, positive.brez1);
    EXPECT_EQ(negative.brez2, positive.brez2);
    EXPECT_EQ(negative.be, positive.be);
}

// ---------------------------------------------------------------------------------------
// Results that are not finite numbers: never written, the field to look at named

// The worked examples of the four tabs in one record.
RashetovValues workedExamples() {
    // All four tabs' worked examples in one record, so any button on its own runs to a done result
    // before a field is mutated.
    RashetovValues v;
    v.НЕ_Двиг = 2600;
    v.НЕ_i_КПП = 1;
    v.Диам_наруж_вала = 8;
    v.Диам_внутр_вала = 7;
    v.Длина_на_схеме = 150;
    v.NE_L_red_m = 300;
    v.NE_L_har_kv_m = 100;
    v.NE_alfa_m_v = 1;
    v.NE_alfa_m_h = 1;
    v.NE_alfa_рфк_m_h = 2;
    v.NE_L_nah_red_m = 50;
    v.NE_L_kpp = 800;
    v.NE_L_har_kv_kpp = 100;
    v.NE_alfa_kpp_v = 1;
    v.NE_alfa_kpp_h = 1;
    v.NE_Lx = 3000;
    v.CheckBox_plus_or_ = true;
    v.NE_DB_i = 50;
    v.NE_m_i = 25;
    v.NE_UDB_i = 20;
    v.NE_m_i_1 = 25;
    v.bv_1 = 3;
    v.bh_1 = 4;
    v.bv_2 = 2;
    v.bh_2 = 1.5;
    return v;
}

struct Button {
    const char* name;
    Outcome (*calculate)(RashetovValues&);
    RashetovTab tab;
};

// The five buttons, each with the tab whose numbers the random test mutates. Both imbalance
// buttons share the Disbalans tab.
const Button kButtons[] = {
    {"Rash_Kritih_chastotu", calculateCriticalSpeed, RashetovTab::Kritih_hastoty},
    {"SpeedButton4", calculateZCoordinate, RashetovTab::Koordin_tohki},
    {"SpeedButton_UDB", calculateSpecificImbalance, RashetovTab::Disbalans},
    {"SpeedButton_DB", calculateImbalance, RashetovTab::Disbalans},
    {"SpeedButton6", calculateJointAngles, RashetovTab::Result_ugly},
};

TEST(NonFiniteResults, StopNamingTheFieldWithNothingChanged) {
    constexpr double kHuge = std::numeric_limits<double>::max();
    struct Case {
        const char* name;
        Outcome (*calculate)(RashetovValues&);
        std::function<void(RashetovValues&)> set;
        const char* field;
        const char* caption;
    };
    // Each case pushes one formula outside the doubles, e.g. 50 / 1e-320 overflows, and 1e200 ×
    // 1e200 overflows. A huge length makes the critical speed vanish, so the percentage divides by
    // zero. tan 88° × 1e308 overflows, and NaN spreads through.
    const Case cases[] = {
        {"specific imbalance, a tiny mass", calculateSpecificImbalance,
         [](RashetovValues& v) { v.NE_m_i = 1e-320; }, "NE_m_i", "Масса кард вала"},
        {"specific imbalance, a huge imbalance", calculateSpecificImbalance,
         [](RashetovValues& v) { v.NE_DB_i = 1e308; }, "NE_DB_i", "Дисбаланс"},
        {"imbalance, a huge specific imbalance", calculateImbalance,
         [](RashetovValues& v) { v.NE_UDB_i = 1e308; }, "NE_UDB_i", "Удельный дисбаланс"},
        {"imbalance, a huge mass", calculateImbalance,
         [](RashetovValues& v) { v.NE_m_i_1 = -1e308; }, "NE_m_i_1", "Масса кард вала"},
        {"imbalance, both huge", calculateImbalance,
         [](RashetovValues& v) { v.NE_UDB_i = v.NE_m_i_1 = 1e200; }, "NE_UDB_i",
         "Удельный дисбаланс"},
        {"critical speed, a tiny length", calculateCriticalSpeed,
         [](RashetovValues& v) { v.Длина_на_схеме = 1e-200; }, "Длина_на_схеме",
         "Длина для расчета смотри схему"},
        {"critical speed, a huge length: the percentage", calculateCriticalSpeed,
         [](RashetovValues& v) { v.Длина_на_схеме = 1e200; }, "Длина_на_схеме",
         "Длина для расчета смотри схему"},
        {"critical speed, a tiny ratio", calculateCriticalSpeed,
         [](RashetovValues& v) { v.НЕ_i_КПП = 1e-310; }, "НЕ_i_КПП", "Передаточное число КПП"},
        {"critical speed, a huge engine speed", calculateCriticalSpeed,
         [](RashetovValues& v) { v.НЕ_Двиг = 1e307; }, "НЕ_Двиг", "Частота двигателя"},
        {"critical speed, a huge diameter", calculateCriticalSpeed,
         [](RashetovValues& v) { v.Диам_внутр_вала = kHuge; }, "Диам_внутр_вала",
         "Внутренний диам трубы вала"},
        {"z coordinate, a huge X at a steep angle", calculateZCoordinate,
         [](RashetovValues& v) {
             v.NE_Lx = 1e308;
             v.NE_alfa_m_h = 88;
         },
         "NE_Lx", "Координата Х точки привязки силового агрегата"},
        {"z coordinate, two huge axle lengths", calculateZCoordinate,
         [](RashetovValues& v) { v.NE_L_red_m = v.NE_L_har_kv_m = kHuge; }, "NE_L_red_m",
         "Длина редуктора моста"},
        {"z coordinate, a huge start", calculateZCoordinate,
         [](RashetovValues& v) {
             v.NE_L_nah_red_m = kHuge;
             v.NE_Lx = -kHuge;
             v.CheckBox_plus_or_ = false;
             v.NE_alfa_рфк_m_h = 45;
         },
         "NE_L_nah_red_m", "Длина Z начала редуктора моста"},
        {"joint angles, not a number", calculateJointAngles,
         [](RashetovValues& v) { v.bh_2 = std::nan(""); }, "bh_2",
         "Горизонтальный угол во 2 шарнире"},
    };
    for (const Case& c : cases) {
        RashetovValues v = workedExamples();
        c.set(v);
        // Copied after the mutation, so "nothing changed" means the mutated inputs are kept as
        // they were and no result is written.
        const RashetovValues before = v;
        const Outcome outcome = c.calculate(v);
        EXPECT_EQ(outcome.kind, Outcome::Kind::Stopped) << c.name;
        // The message holds the field's caption in «» and its name in parentheses.
        EXPECT_EQ(outcome.message, "Результат не является конечным числом: проверьте поле «" +
                                       std::string(c.caption) + "» (" + c.field +
                                       ") — его значение слишком велико или слишком мало.")
            << c.name;
        EXPECT_EQ(firstDifference(before, v), "") << c.name;
    }
}

// Every numeric field of a tab, as the tab shows it: finite after a run that is done.
bool tabShowsOnlyNumbers(const RashetovValues& v, RashetovTab tab, std::string& bad) {
    // Stops at the first field that is not finite and hands back its name through `bad`.
    for (const auto& [name, member] : tabFieldTable(tab).numbers)
        if (!std::isfinite(v.*member)) {
            bad = std::string(name);
            return false;
        }
    // The caption is text, so its number is checked for "INF" or "NAN", the uppercase forms a
    // formatted non-finite value takes.
    if (tab == RashetovTab::Kritih_hastoty && (v.StaticText39.find("INF") != std::string::npos ||
                                               v.StaticText39.find("NAN") != std::string::npos)) {
        bad = v.StaticText39;
        return false;
    }
    return true;
}

// The worked examples with one to three inputs of a tab mutated to extreme values: each run
// ends either with numbers only on its tab, or stopped with nothing changed; a stop for a
// result out of the numbers names one of the tab's fields.
TEST(NonFiniteResults, MutatedInputsNeverShowAResultThatIsNotANumber) {
    constexpr double kHuge = std::numeric_limits<double>::max();
    // Zero, subnormals down to 5e-324, tiny and huge powers of ten, the largest double, angles of
    // 90 and 180, and the examples' own 2600 and 150.
    const double extremes[] = {0,     1e-320, 5e-324, 1e-300, 1e-200, 1e-160, 1e-30,
                               1e-8,  0.5,    90,     180,    1e8,    1e30,   1e160,
                               1e200, 1e300,  1e307,  1e308,  kHuge,  2600,   150};
    // A fixed seed, so every run draws the same 20000 cases.
    std::mt19937 random(20240611);
    int runs = 0, done = 0, stoppedNonFinite = 0, stoppedZero = 0;
    for (int i = 0; i < 20000; ++i) {
        const Button& button = kButtons[random() % std::size(kButtons)];
        const auto& numbers = tabFieldTable(button.tab).numbers;
        RashetovValues v = workedExamples();
        // One to three mutations per run, each with a random sign. The same field can be drawn
        // twice, and then the last value wins.
        const int mutations = 1 + int(random() % 3);
        for (int m = 0; m < mutations; ++m) {
            const double value = extremes[random() % std::size(extremes)];
            v.*numbers[random() % numbers.size()].second = random() % 2 ? -value : value;
        }
        const RashetovValues before = v;
        const Outcome outcome = button.calculate(v);
        ++runs;
        std::string bad;
        if (outcome.isDone()) {
            ++done;
            EXPECT_TRUE(tabShowsOnlyNumbers(v, button.tab, bad)) << button.name << ": " << bad;
            continue;
        }
        // Any stop, zero or non-finite, must leave the record exactly as it was before the click.
        EXPECT_EQ(firstDifference(before, v), "") << button.name;
        // rfind at position 0 is a prefix test. Any other stop is counted as a zero-check stop;
        // drawn zeros cause those.
        if (outcome.message.rfind("Результат не является конечным числом", 0) != 0) {
            ++stoppedZero;
            continue;
        }
        ++stoppedNonFinite;
        bool named = false;
        // The field named in parentheses must belong to the mutated tab.
        for (const auto& [name, member] : numbers)
            named =
                named || outcome.message.find("(" + std::string(name) + ")") != std::string::npos;
        EXPECT_TRUE(named) << outcome.message;
    }
    std::printf("mutated runs: %d, done: %d, stopped for a result out of the numbers: %d, "
                "other stops: %d\n",
                runs, done, stoppedNonFinite, stoppedZero);
    // At least one non-finite stop must occur, so the checks above are not passed trivially.
    EXPECT_GT(stoppedNonFinite, 0);
}

// ---------------------------------------------------------------------------------------
// Resets: each only its listed fields

void expectOnlyReset(const std::function<void(RashetovValues&)>& reset,
                     const std::set<std::string>& zeroed, const char* button) {
    // The listed fields must be 0 after the reset, and every other number, the model, the caption
    // and the box must keep the value from everyFieldSet.
    const RashetovValues before = everyFieldSet();
    RashetovValues v = before;
    reset(v);
    for (const auto& [name, member] : fieldTable<RashetovValues>().numbers) {
        if (zeroed.count(std::string(name)))
            EXPECT_EQ(v.*member, 0) << button << " " << name;
        else
            EXPECT_EQ(v.*member, before.*member) << button << " " << name;
    }
    EXPECT_EQ(v.Edit_Model, before.Edit_Model) << button;
    EXPECT_EQ(v.StaticText39, before.StaticText39) << button;
    EXPECT_EQ(v.CheckBox_plus_or_, before.CheckBox_plus_or_) << button;
}

TEST(Resets, FirstTabKeepsTheResultAndTheBox) {
    // The first tab's reset clears its eleven inputs but keeps NE_Z and the check box.
    expectOnlyReset(resetZCoordinateTab,
                    {"NE_L_red_m", "NE_L_har_kv_m", "NE_alfa_m_v", "NE_alfa_m_h", "NE_alfa_рфк_m_h",
                     "NE_L_nah_red_m", "NE_L_kpp", "NE_L_har_kv_kpp", "NE_alfa_kpp_v",
                     "NE_alfa_kpp_h", "NE_Lx"},
                    "SpeedButton1");
}

TEST(Resets, SecondTabClearsAllSix) {
    // This reset clears both blocks, results included.
    expectOnlyReset(resetImbalanceTab,
                    {"NE_DB_i", "NE_m_i", "NE_UDB", "NE_UDB_i", "NE_m_i_1", "NE_UDB_1"},
                    "SpeedButton_Obnulit");
}

TEST(Resets, ThirdTabKeepsTheModelAndTheLastPercentage) {
    // Zeroes the inputs and both results, but keeps the model and the caption.
    expectOnlyReset(resetCriticalSpeedTab,
                    {"НЕ_Двиг", "НЕ_i_КПП", "Диам_наруж_вала", "Диам_внутр_вала", "Длина_на_схеме",
                     "НЕ_кард_вала", "НЕ_критич_вала"},
                    "SpeedButton3");
}

TEST(Resets, AfterACalculation) {
    RashetovValues v = zExample(true);
    ASSERT_TRUE(calculateZCoordinate(v).isDone());
    const double z = v.NE_Z;
    resetZCoordinateTab(v);
    // The Z result survives the reset. The next click stops at the first check because the inputs
    // are now zero.
    EXPECT_EQ(v.NE_Z, z);
    EXPECT_EQ(calculateZCoordinate(v).message, "Вы не ввелили Длина редуктора моста.");

    v.НЕ_Двиг = 2600;
    v.НЕ_i_КПП = 1;
    v.Диам_наруж_вала = 8;
    v.Диам_внутр_вала = 7;
    v.Длина_на_схеме = 150;
    ASSERT_TRUE(calculateCriticalSpeed(v).isDone());
    resetCriticalSpeedTab(v);
    EXPECT_EQ(v.НЕ_критич_вала, 0);
    // After the critical-speed reset the result is 0, while the caption still shows the last
    // percentage.
    EXPECT_EQ(v.StaticText39, "об/мин; это 46,4 % от  n кр вала.");
}

} // namespace
