// One run of the shaft calculation: joint centres, fork-flange and shaft half placement,
// lengths between joints and flanges (nominal, bump, rebound), joint angles, resultant
// and equivalent angles with the verdict, and the fork phase angles.
#pragma once

#include "outcome.h"
#include "records.h"
#include "scene.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace cardan {

inline constexpr std::string_view kMsgKppForkLengthZero =
    "Длина L вилки фланца КПП не может быть =0.";
inline constexpr std::string_view kMsgMostForkLengthZero =
    "Длина L вилки фланца моста не может быть =0.";
inline constexpr std::string_view kMsgKppForkSizeMissing =
    "Вы не выбрали размерность вилки-фланца КПП.";
inline constexpr std::string_view kMsgMostForkSizeMissing =
    "Вы не выбрали размерность вилки-фланца моста.";
// Joint centres at the same X leave the shaft without a direction: every slope divides by
// zero. The run is refused instead of filling the panel with infinities.
inline constexpr std::string_view kMsgJointsSameX =
    "Центры шарниров КПП и моста имеют одинаковую координату X: "
    "длину и углы карданного вала рассчитать нельзя. Проверьте координаты КПП и моста.";

// Coordinates beyond what a single holds would turn into infinities in the scene.
inline constexpr std::string_view kMsgJointsOutOfRange =
    "Центры шарниров выходят за пределы допустимых координат: "
    "проверьте координаты и длины КПП, моста и вилок-фланцев.";

// Limits of the verdict: a joint's resultant angle is in the norm up to and including 6
// degrees; an equivalent angle of 3 degrees or more exceeds the norm.
inline constexpr double kResultantAngleLimitDeg = 6.0;
inline constexpr double kEquivalentAngleLimitDeg = 3.0;

// Reads the main window's reference point and fork-flange copies, the power-unit, axle and
// fork-flange windows' working values; writes Rezult_rash, the fork-flange copies of
// Ishod_dannye, the fork-flange positions and the shaft's scene objects. A validation stop
// changes nothing. A model that fails to load ends the run at that load (Failed).
Outcome runShaftCalculation(Layout& layout, Scene& scene, const std::filesystem::path& programDir);

// Everything of the layout a run reads, as the run reads it: two layouts with equal run
// inputs give the same results. The results panel belongs to the inputs its run read.
struct ShaftRunInputs {
    double NE_X = 0, NE_Y = 0, NE_Z = 0;  // main window's reference point
    double NE__proboy = 0, NE__otboy = 0; // main window's travels: the bump and rebound angles
    double NE_al_v = 0, NE_al_g = 0, NE_LL = 0, NE_induk = 0; // power-unit window
    double NE_Lx_reduk = 0, NE_Ly_reduk = 0, NE_Lz_reduk = 0, NE_al_v_reduk = 0,
           NE_al_g_reduk = 0;           // axle window
    double NE_proboy = 0, NE_otboy = 0; // axle window's travels: the bump and rebound lengths
    double NE_vybor_L_vil_flan_KPP = 0, NE_vybor_L_vil_flan_most = 0;
    std::string Edit_vybor_T_vil_flan_KPP, Edit_vybor_T_vil_most;
    int RadioGroup_shema = kSchemeZW;
};
ShaftRunInputs shaftRunInputs(const Layout& layout);
// Equal when every value is the same; undefined numbers count as equal to each other.
bool sameRunInputs(const ShaftRunInputs& a, const ShaftRunInputs& b);

// The resultant of a joint with vertical angle a and horizontal angle b, degrees.
double resultantAngleDeg(double verticalDeg, double horizontalDeg);

// The equivalent angle of the shaft from its two joints' resultant angles, degrees.
double equivalentAngleDeg(double resultantAxleDeg, double resultantPowerUnitDeg);

// The shaft with the axle raised by `travelMm` from its nominal position (bump positive,
// rebound negative), from the joint centres the last run left in Rezult_rash, the
// placement angles of the power-unit and axle windows and the fork-flange lengths: the
// run's own formulas, so at the run's travels the values are its result fields bit for bit.
struct ShaftAtTravel {
    double travelMm;
    double lengthFlangesMm;       // Lф
    double resultantAxleDeg;      // brezМ
    double resultantPowerUnitDeg; // brezК
    double equivalentDeg;         // be
};
ShaftAtTravel shaftAtTravel(const Layout& layout, double travelMm);

// Green up to and including the limit; red above it, and for an undefined value.
FontColour resultantAngleColour(double angleDeg);

// The equivalent angle exceeds the norm from the limit on, and when it is undefined.
bool equivalentAngleExceeds(double angleDeg);

// Fork phase angle of a joint for the Z-W scheme, |atan(tan bh / tan bv)|: 90 for a purely
// horizontal joint angle, and 0 for a joint with no angle at all.
double forkPhaseAngleDeg(double horizontalDeg, double verticalDeg);

} // namespace cardan
