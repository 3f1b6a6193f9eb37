// The supplementary window Form_Rashetov as a plain record, and its calculations: the
// critical speed of the cardan drive by GOST 1686-2006, the Z coordinate of the power
// unit's attachment point, the resultant and equivalent joint angles, the imbalance
// recalculation both ways, and the three reset buttons.
// Standard C++ only: the window's handlers call these functions and show their outcome.
#pragma once

#include "layout/outcome.h"
#include "layout/records.h"

#include <string>
#include <string_view>
#include <vector>

namespace cardan {

// The caption of StaticText39 before the first critical speed calculation.
inline constexpr std::string_view kStaticText39Initial = "об/мин это 0% от n крит вала";

// Every field of Form_Rashetov under its control's name, with the value the window starts
// with. Numeric fields hold the double the window holds (one decimal shown, two for
// Диам_наруж_вала); a value a calculation writes keeps its full precision.
struct RashetovValues {
    // TabSheet_Koordin_tohki: Z of the power unit's attachment point (lengths in one unit,
    // mm; angles in degrees).
    double NE_L_red_m = 0;          // L_rm, length of the axle's final drive
    double NE_L_har_kv_m = 0;       // L_jm, length of the axle's joint
    double NE_alfa_m_v = 0;         // α_mv, axle angle in the vertical plane
    double NE_alfa_m_h = 0;         // α_mh, axle angle in the horizontal plane
    double NE_alfa_рфк_m_h = 0;     // α_j, joint angle in the horizontal plane (sign: check box)
    double NE_L_nah_red_m = 0;      // Z_0, Z of the start of the axle's final drive
    double NE_L_kpp = 0;            // L_k, length of the power unit
    double NE_L_har_kv_kpp = 0;     // L_jk, length of the power unit's joint
    double NE_alfa_kpp_v = 0;       // α_kv, power unit angle in the vertical plane
    double NE_alfa_kpp_h = 0;       // α_kh, power unit angle in the horizontal plane
    double NE_Lx = 0;               // L_x, X of the attachment point
    double NE_Z = 0;                // result Z
    bool CheckBox_plus_or_ = false; // "+ или -": checked adds the joint angle, else subtracts

    // TabSheet_Disbalans: imbalance recalculation.
    double NE_DB_i = 0;  // upper block input: imbalance U, g·cm
    double NE_m_i = 0;   // upper block input: shaft mass m, kg
    double NE_UDB = 0;   // upper block result: specific imbalance e, g·mm/kg
    double NE_UDB_i = 0; // lower block input: specific imbalance e, g·mm/kg
    double NE_m_i_1 = 0; // lower block input: shaft mass m, kg
    double NE_UDB_1 = 0; // lower block result: imbalance U, g·cm

    // TabSheet_Kritih_hastoty: critical speed by GOST 1686-2006.
    std::string Edit_Model;     // vehicle model, for the report only
    double НЕ_Двиг = 0;         // n_dv, maximum engine speed, rpm
    double НЕ_i_КПП = 0;        // i, gearbox ratio
    double Диам_наруж_вала = 0; // D, outside tube diameter, cm (two decimals shown)
    double Диам_внутр_вала = 0; // d, inside tube diameter, cm
    double Длина_на_схеме = 0;  // L, shaft length as the scheme defines it, cm
    double НЕ_кард_вала = 0;    // result n_kpp, shaft speed, rpm
    double НЕ_критич_вала = 0;  // result n_kr, critical speed, rpm
    std::string StaticText39{kStaticText39Initial}; // caption with the percentage

    // TabSheet_Result_ugly: resultant and equivalent angles, degrees.
    double bv_1 = 0, bv_2 = 0;   // vertical angles in joints 1 and 2
    double bh_1 = 0, bh_2 = 0;   // horizontal angles in joints 1 and 2
    double brez1 = 0, brez2 = 0; // results: resultant angles of joints 1 and 2
    double be = 0;               // result: equivalent angle
};

// fieldTable<RashetovValues>() (declared in layout/records.h) lists every field above:
// numbers, the texts Edit_Model and StaticText39, the flag CheckBox_plus_or_.

// The window's tabs in their order on the page control.
enum class RashetovTab { Koordin_tohki, Disbalans, Kritih_hastoty, Result_ugly };

// "TabSheet_Koordin_tohki", "TabSheet_Disbalans", "TabSheet_Kritih_hastoty",
// "TabSheet_Result_ugly".
std::string_view tabSheetName(RashetovTab tab);

// The fields that lie on one tab, in the order the tab shows them.
const FieldTable<RashetovValues>& tabFieldTable(RashetovTab tab);

// One input check of a calculate button: a held value of exactly 0 (negative zero too)
// stops with `message`; negative values pass.
struct ZeroCheck {
    std::string_view field;
    double RashetovValues::*member;
    std::string_view message;
};

// The checks of each calculate button, in the order they run.
const std::vector<ZeroCheck>& criticalSpeedChecks();     // Rash_Kritih_chastotu
const std::vector<ZeroCheck>& zCoordinateChecks();       // SpeedButton4
const std::vector<ZeroCheck>& specificImbalanceChecks(); // SpeedButton_UDB
const std::vector<ZeroCheck>& imbalanceChecks();         // SpeedButton_DB

// Calculate buttons. Each returns Outcome::stopped with the first failing check's message
// (nothing changed), or Outcome::done after writing its results. A result that would not be
// a finite number (a tiny mass or length, huge inputs) is never written either: the button
// stops with a message naming the field to look at, by its caption and window name.

// Rash_Kritih_chastotuClick: НЕ_кард_вала = n_dv / i, НЕ_критич_вала = √(D² + d²) ×
// 1.185e7 / L², and StaticText39 = "об/мин; это " + formatGeneral3(P) + " % от  n кр вала."
// with P = n_kpp × 100 / n_kr.
Outcome calculateCriticalSpeed(RashetovValues& values);

// SpeedButton4Click: NE_Z from the axle's and power unit's lengths and angles and NE_Lx,
// with the joint angle added when CheckBox_plus_or_ is checked and subtracted when not.
Outcome calculateZCoordinate(RashetovValues& values);

// SpeedButton_UDBClick: NE_UDB = NE_DB_i × 10 / NE_m_i.
Outcome calculateSpecificImbalance(RashetovValues& values);

// SpeedButton_DBClick: NE_UDB_1 = NE_UDB_i × NE_m_i_1 / 10.
Outcome calculateImbalance(RashetovValues& values);

// SpeedButton6Click: brez1, brez2 by the layout core's resultantAngleDeg, be = √|brez1² −
// brez2²|. No zero checks.
Outcome calculateJointAngles(RashetovValues& values);

// Reset buttons " Обнулить": each sets only its tab's listed fields to 0.
void resetZCoordinateTab(RashetovValues& values); // SpeedButton1: all but NE_Z and the box
void resetImbalanceTab(RashetovValues& values);   // SpeedButton_Obnulit: all six fields
void resetCriticalSpeedTab(
    RashetovValues& values); // SpeedButton3: all but Edit_Model, StaticText39

// The general number format with 3 significant digits and the decimal comma: fixed
// notation without trailing zeros unless the rounded magnitude has more than 3 integer
// digits or is below 0,00001, then scientific with the shortest exponent ("46,4", "100",
// "1,23E3", "1E3", "0,0000123", "1,23E-6", "-46,4"; "0", "NAN", "INF", "-INF").
std::string formatGeneral3(double value);

} // namespace cardan
