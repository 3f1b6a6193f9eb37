// Field tables of the layout records: each field under the name its window gives it, so
// that window controls and the calculator's JSON reach a field by that name alone.
#include "records.h"

namespace cardan {

// Maps a verdict colour to its hex text. Default breaks out of the switch and reaches the black
// return below. So does any value outside the three enumerators, so every path returns a string.
std::string_view hexOf(FontColour colour) {
    switch (colour) {
    case FontColour::Green:
        return "#008000";
    case FontColour::Red:
        return "#FF0000";
    case FontColour::Default:
        break;
    }
    return "#000000";
}

// Pairs the member's name, spelled by the # operator, with its pointer-to-member, so a table name
// always equals the identifier. For example, FIELD(R, NE_X) gives {"NE_X", &R::NE_X}. A field put
// in the wrong brace group does not compile, because its member pointer type does not match that
// vector's type.
#define FIELD(Record, name)                                                                        \
    { #name, &Record::name }

// Built once, on the first call, as a function-local static, so every caller gets a reference to
// the same table. The four brace groups fill numbers, texts, choices and flags in that order.
// Ishod_dannye has no int or bool member, so the last two groups stay empty.
template <> const FieldTable<Ishod_dannye>& fieldTable<Ishod_dannye>() {
    using R = Ishod_dannye;
    static const FieldTable<R> table{
        {FIELD(R, NE__proboy), FIELD(R, NE__otboy), FIELD(R, NE_X), FIELD(R, NE_Y), FIELD(R, NE_Z),
         FIELD(R, NE_al_v), FIELD(R, NE_al_g), FIELD(R, NE_L_KPP), FIELD(R, NE_L_perehSAE),
         FIELD(R, NE_X_most), FIELD(R, NE_Y_most), FIELD(R, NE_Z_most), FIELD(R, NE_al_v_most),
         FIELD(R, NE_al_g_most), FIELD(R, NE_flan_vil_KPP), FIELD(R, NE_flan_vil_most)},
        {FIELD(R, Edit_Model), FIELD(R, Edit_Dvig), FIELD(R, Edit_KPP), FIELD(R, Edit_Most),
         FIELD(R, Edit_Kardan), FIELD(R, Edit_flan_vil_KPP), FIELD(R, Edit_flan_vil_most),
         FIELD(R, Edit1)},
        {},
        {}};
    // The static outlives every call, so the returned reference stays valid for the program's
    // life.
    return table;
}

template <> const FieldTable<Rezult_rash>& fieldTable<Rezult_rash>() {
    using R = Rezult_rash;
    // Only double, string, int and bool members fit a FieldTable. The three FontColour members of
    // Rezult_rash are therefore not reachable by name. RadioGroup_shema is the one choice.
    static const FieldTable<R> table{{FIELD(R, NE_koordin_harnir_most_x),
                                      FIELD(R, NE_koordin_harnir_most_y),
                                      FIELD(R, NE_koordin_harnir_most_z),
                                      FIELD(R, NE_koordin_harnir_KPP_x),
                                      FIELD(R, NE_koordin_harnir_KPP_y),
                                      FIELD(R, NE_koordin_harnir_KPP_z),
                                      FIELD(R, NE_Lkard_harnir),
                                      FIELD(R, NE_Lkard_flan),
                                      FIELD(R, NE_Lkard_flan_proboy),
                                      FIELD(R, NE_Lkard_flan_otboy),
                                      FIELD(R, NE_bv_most),
                                      FIELD(R, NE_bh_most),
                                      FIELD(R, NE_bv_KPP),
                                      FIELD(R, NE_bh_KPP),
                                      FIELD(R, NE_brez_most),
                                      FIELD(R, NE_brez_KPP),
                                      FIELD(R, NE_be),
                                      FIELD(R, NEУголПробояРезультМоста),
                                      FIELD(R, NEУголОтбояРезультМоста),
                                      FIELD(R, NEУголПробояРезультКПП),
                                      FIELD(R, NEУголОтбояРезультКПП),
                                      FIELD(R, NE_v_osnovn_pl),
                                      FIELD(R, NE_h_osnovn_pl),
                                      FIELD(R, NE_fi_most),
                                      FIELD(R, NE_fi_KPP),
                                      FIELD(R, NE_fi_summar)},
                                     {FIELD(R, StaticText_v_norme)},
                                     {FIELD(R, RadioGroup_shema)},
                                     {}};
    return table;
}

template <> const FieldTable<PowerUnitValues>& fieldTable<PowerUnitValues>() {
    using R = PowerUnitValues;
    // Eight numbers and the one text ComboBox_KPP; PowerUnitValues has no choice or flag member.
    static const FieldTable<R> table{{FIELD(R, NE_X), FIELD(R, NE_Y), FIELD(R, NE_Z),
                                      FIELD(R, NE_al_v), FIELD(R, NE_al_g), FIELD(R, NE_LL),
                                      FIELD(R, NE_SAE), FIELD(R, NE_induk)},
                                     {FIELD(R, ComboBox_KPP)},
                                     {},
                                     {}};
    return table;
}

template <> const FieldTable<AxleValues>& fieldTable<AxleValues>() {
    using R = AxleValues;
    // The only table that fills all four groups. RadioGroup_Flanec is a choice (0 or 1).
    // ComboBox_most_selected is a flag, the one applyAxle tests before loading models.
    static const FieldTable<R> table{
        {FIELD(R, NE_Lx_reduk), FIELD(R, NE_Ly_reduk), FIELD(R, NE_Lz_reduk),
         FIELD(R, NE_al_v_reduk), FIELD(R, NE_al_g_reduk), FIELD(R, NE_proboy), FIELD(R, NE_otboy)},
        {FIELD(R, ComboBox_most)},
        {FIELD(R, RadioGroup_Flanec)},
        {FIELD(R, ComboBox_most_selected)}};
    return table;
}

template <> const FieldTable<ForkFlangeValues>& fieldTable<ForkFlangeValues>() {
    using R = ForkFlangeValues;
    // Six scene read-backs and two lengths as numbers, and the two designations as texts.
    static const FieldTable<R> table{
        {FIELD(R, NE_vybor_L_vil_flan_KPP), FIELD(R, NE_vybor_L_vil_flan_most),
         FIELD(R, NE_koordin_VF_most_x), FIELD(R, NE_koordin_VF_most_y),
         FIELD(R, NE_koordin_VF_most_z), FIELD(R, NE_koordin_VF_KPP_x),
         FIELD(R, NE_koordin_VF_KPP_y), FIELD(R, NE_koordin_VF_KPP_z)},
        {FIELD(R, Edit_vybor_T_vil_flan_KPP), FIELD(R, Edit_vybor_T_vil_most)},
        {},
        {}};
    return table;
}

#undef FIELD

} // namespace cardan
