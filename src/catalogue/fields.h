// The names of the catalogue's fields, one namespace per table. Every read and write of a
// field names it through these, so a misspelt name does not compile; the schema builds its
// tables from the same names (schema.cpp), and each table's list below is checked against
// the schema's table. A field the constants spell alike but another table holds is a
// programming error the dataset stops at (Dataset::readText and the other reads).
#pragma once

#include <array>
#include <string_view>

namespace cardan::catalogue::fields {

using Name = std::string_view;

// Power units.
namespace Tab_KPP {
inline constexpr Name Obozn = "Obozn";
inline constexpr Name L = "L";
inline constexpr Name Flanec = "Flanec";
inline constexpr Name SAE = "SAE";
inline constexpr Name Opisanie = "Opisanie";
inline constexpr Name Model3D = "3D";
inline constexpr Name Rashirenie = "Rashirenie";
inline constexpr std::array kAll{Obozn, L, Flanec, SAE, Opisanie, Model3D, Rashirenie};
} // namespace Tab_KPP

// Inductors.
namespace Tab_Induk {
inline constexpr Name Obozn_induk = "Obozn_induk";
inline constexpr Name L_induk = "L_induk";
inline constexpr Name Model3D_induk = "3D_induk";
inline constexpr std::array kAll{Obozn_induk, L_induk, Model3D_induk};
} // namespace Tab_Induk

// SAE adapters.
namespace Tab_PerehSAE {
inline constexpr Name Obozn_pereh = "Obozn_pereh";
inline constexpr Name L_pereh = "L_pereh";
inline constexpr Name Model3D_pereh = "3D_pereh";
inline constexpr std::array kAll{Obozn_pereh, L_pereh, Model3D_pereh};
} // namespace Tab_PerehSAE

// Driving axles.
namespace Tab_Most {
inline constexpr Name Obozn_most = "Obozn_most";
inline constexpr Name Lx_reduk = "Lx_reduk";
inline constexpr Name Ly_reduk = "Ly_reduk";
inline constexpr Name Lz_reduk = "Lz_reduk";
inline constexpr Name al_v_reduk = "al_v_reduk";
inline constexpr Name al_g_reduk = "al_g_reduk";
inline constexpr std::array kAll{Obozn_most, Lx_reduk, Ly_reduk, Lz_reduk, al_v_reduk, al_g_reduk};
} // namespace Tab_Most

// Fork-flanges.
namespace Tab_Vil_Flan {
inline constexpr Name Identifikator = "Identifikator";
inline constexpr Name L_vil_flan = "L_vil_flan";
inline constexpr Name T_vil_flan = "T_vil_flan";
inline constexpr std::array kAll{Identifikator, L_vil_flan, T_vil_flan};
} // namespace Tab_Vil_Flan

// Coordinate sets of the power unit's attachment point.
namespace Tab_Koordin {
inline constexpr Name Obozn_koordin = "Obozn_koordin";
inline constexpr Name X = "X";
inline constexpr Name Y = "Y";
inline constexpr Name Z = "Z";
inline constexpr Name al_v = "al_v";
inline constexpr Name al_g = "al_g";
inline constexpr std::array kAll{Obozn_koordin, X, Y, Z, al_v, al_g};
} // namespace Tab_Koordin

// Suspension information by vehicle model.
namespace Tab_model {
inline constexpr Name Model = "Model";
inline constexpr Name Info = "Info";
inline constexpr std::array kAll{Model, Info};
} // namespace Tab_model

// Cardan shafts of the search.
namespace Tab_Search_Kardan {
inline constexpr Name V = "V";
inline constexpr Name Nomer = "Nomer";
inline constexpr Name Lmin = "Lmin";
inline constexpr Name Lmax = "Lmax";
inline constexpr Name L_vilki = "L_vilki";
inline constexpr Name Primeniaemost = "Primeniaemost";
inline constexpr Name Flanec_vxod = "Flanec_vxod";
inline constexpr Name Flanec_vyxod = "Flanec_vyxod";
inline constexpr Name Massa = "Massa";
inline constexpr Name Sharnir = "Sharnir";
inline constexpr Name Proizvoditel = "Proizvoditel";
inline constexpr Name Mmax = "Mmax";
inline constexpr std::array kAll{V,       Nomer,         Lmin,         Lmax,
                                 L_vilki, Primeniaemost, Flanec_vxod,  Flanec_vyxod,
                                 Massa,   Sharnir,       Proizvoditel, Mmax};
} // namespace Tab_Search_Kardan

} // namespace cardan::catalogue::fields
