// The layout as the windows hold it: the main window's input record Ishod_dannye and
// result record Rezult_rash, and the working values of the power-unit, axle and
// fork-flange windows. Lengths in mm, angles in degrees; vehicle X along, Y up, Z across,
// origin at the driving axle. The layout file (layout_file/) writes and reads them.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cardan {

// Font colour of a result field that the verdict paints.
enum class FontColour { Default, Green, Red };

// "#008000", "#FF0000", or "#000000" for the window's default text colour.
std::string_view hexOf(FontColour colour);

inline constexpr std::string_view kVerdictBeforeFirstRun = "НЕ в норме";
inline constexpr std::string_view kVerdictWithinNorm = "В норме!";
inline constexpr std::string_view kVerdictExceeds = "Превышает!";

// Installation schemes of RadioGroup_shema, by item index.
enum Scheme : int { kSchemeZZ = 0, kSchemeZW = 1 };

// Main window, panel "Исходные данные:".
struct Ishod_dannye {
    std::string Edit_Model, Edit_Dvig, Edit_KPP, Edit_Most, Edit_Kardan;
    double NE__proboy = 0, NE__otboy = 0;
    // Power unit reference point: the model position after the apply, or the raw
    // attachment point after the coordinate catalogue was scrolled.
    double NE_X = 0, NE_Y = 0, NE_Z = 0, NE_al_v = 0, NE_al_g = 0;
    double NE_L_KPP = 0, NE_L_perehSAE = 0;
    double NE_X_most = 0, NE_Y_most = 0, NE_Z_most = 0, NE_al_v_most = 0, NE_al_g_most = 0;
    double NE_flan_vil_KPP = 0;
    std::string Edit_flan_vil_KPP;
    double NE_flan_vil_most = 0;
    std::string Edit_flan_vil_most;
    std::string Edit1;
};

// Main window, panel "Результаты расчёта:". Every shaft calculation run overwrites all.
struct Rezult_rash {
    // Joint centres, single precision read back from the scene.
    double NE_koordin_harnir_most_x = 0, NE_koordin_harnir_most_y = 0, NE_koordin_harnir_most_z = 0;
    double NE_koordin_harnir_KPP_x = 0, NE_koordin_harnir_KPP_y = 0, NE_koordin_harnir_KPP_z = 0;
    double NE_Lkard_harnir = 0, NE_Lkard_flan = 0, NE_Lkard_flan_proboy = 0,
           NE_Lkard_flan_otboy = 0;
    double NE_bv_most = 0, NE_bh_most = 0, NE_bv_KPP = 0, NE_bh_KPP = 0;
    double NE_brez_most = 0, NE_brez_KPP = 0, NE_be = 0;
    FontColour brezMostColour = FontColour::Default;
    FontColour brezKppColour = FontColour::Default;
    FontColour beColour = FontColour::Default;
    std::string StaticText_v_norme{kVerdictBeforeFirstRun};
    double NEУголПробояРезультМоста = 0, NEУголОтбояРезультМоста = 0;
    double NEУголПробояРезультКПП = 0, NEУголОтбояРезультКПП = 0;
    // Shaft angles to the main planes, single precision held by the shaft half KardKPP.
    double NE_v_osnovn_pl = 0, NE_h_osnovn_pl = 0;
    double NE_fi_most = 0, NE_fi_KPP = 0;
    int RadioGroup_shema = kSchemeZW;
    double NE_fi_summar = 0;
};

// Working values of the power-unit window Form_KPP.
struct PowerUnitValues {
    double NE_X = 0, NE_Y = 0, NE_Z = 0; // attachment point (flywheel housing face)
    double NE_al_v = 0, NE_al_g = 0;
    double NE_LL = 0;    // housing face to output flange face
    double NE_SAE = 0;   // SAE adapter ring
    double NE_induk = 0; // inductor between output flange and fork-flange
    std::string ComboBox_KPP;
};

// Working values of the axle window Form_Most.
struct AxleValues {
    double NE_Lx_reduk = 0, NE_Ly_reduk = 0, NE_Lz_reduk = 0;
    double NE_al_v_reduk = 0, NE_al_g_reduk = 0;
    double NE_proboy = 65, NE_otboy = 85; // suspension bump and rebound travel
    int RadioGroup_Flanec = 0;            // 0 "Т-150", 1 "Т-180" (Cyrillic Te)
    std::string ComboBox_most;
    bool ComboBox_most_selected = false; // an item of the list is chosen, not only typed
};

// Working values of the fork-flange window Form_vilki_flancy.
struct ForkFlangeValues {
    double NE_vybor_L_vil_flan_KPP = 0;
    std::string Edit_vybor_T_vil_flan_KPP;
    double NE_vybor_L_vil_flan_most = 0;
    std::string Edit_vybor_T_vil_most;
    // Fork-flange model positions, single precision read back from the scene.
    double NE_koordin_VF_most_x = 0, NE_koordin_VF_most_y = 0, NE_koordin_VF_most_z = 0;
    double NE_koordin_VF_KPP_x = 0, NE_koordin_VF_KPP_y = 0, NE_koordin_VF_KPP_z = 0;
};

// The catalogue shaft the search window transferred to the main window: its number and
// the length range it covers between the flanges.
struct TransferredShaft {
    bool transferred = false;
    std::string nomer;
    double lminMm = 0, lmaxMm = 0;
};

// Everything of one layout that lives in the windows' fields.
struct Layout {
    Ishod_dannye inputs;
    Rezult_rash results;
    PowerUnitValues powerUnit;
    AxleValues axle;
    ForkFlangeValues forkFlanges;
    TransferredShaft transferredShaft;
};

// The fields of a record by their window names, for binding controls and for the
// calculator's JSON. Numbers are doubles, choices are item indexes or flags.
template <class Record> struct FieldTable {
    std::vector<std::pair<std::string_view, double Record::*>> numbers;
    std::vector<std::pair<std::string_view, std::string Record::*>> texts;
    std::vector<std::pair<std::string_view, int Record::*>> choices;
    std::vector<std::pair<std::string_view, bool Record::*>> flags;
};

template <class Record> const FieldTable<Record>& fieldTable();

} // namespace cardan
