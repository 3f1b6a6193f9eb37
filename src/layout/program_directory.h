// The map of the program directory: every folder and file the program and its installation
// tools find there by name, relative to the program directory, spelled here and nowhere
// else. Standard C++ only, so that every part of the program can reach it.
//
//   Data/       the catalogue file, its settings, the program's own settings, the
//               inductor's preview model
//   Modeli/     the installed models of the axle, the fork-flanges and the shaft halves
//   Settings/   the 3D view's settings and the search window's size lists
//   Images/     the installation scheme pictures
//   Temp/       models written out of the catalogue, the installation's staging folder
#pragma once

#include <filesystem>
#include <string_view>

namespace cardan::program_directory {

// --- Folders ------------------------------------------------------------------------------
inline constexpr std::string_view kDataFolder = "Data";
inline constexpr std::string_view kSettingsFolder = "Settings";
inline constexpr std::string_view kImagesFolder = "Images";
inline constexpr std::string_view kTempFolder = "Temp";
inline constexpr std::string_view kAxleModelsFolder = "Modeli/Most";
inline constexpr std::string_view kForkFlangeModelsFolder = "Modeli/Vil_Fl";
inline constexpr std::string_view kShaftModelsFolder = "Modeli/Kardan";

// --- Data/ --------------------------------------------------------------------------------
inline constexpr std::string_view kDatabaseFile = "Data/DB_Cal_KardVal.db";
// The catalogue's settings (engine, server, password); its name alone, as the copy tool
// finds it beside any catalogue file.
inline constexpr std::string_view kDatabaseSettingsFileName = "database.ini";
inline constexpr std::string_view kDatabaseSettingsFile = "Data/database.ini";
// The main window's own settings (the folder of the last layout file).
inline constexpr std::string_view kProgramSettingsFile = "Data/cardan-shaft.ini";

// --- Settings/ ----------------------------------------------------------------------------
inline constexpr std::string_view kViewSettingsFile = "Settings/view3d.ini";
// The search window's size lists, by name within Settings/.
inline constexpr std::string_view kFlangeListFileName = "ComboBox_T_vil_flan.dat";
inline constexpr std::string_view kJointListFileName = "ComboBox_Harnir.dat";

// --- Images/ ------------------------------------------------------------------------------
inline constexpr std::string_view kSideViewScheme = "Images/Shema_ustanovki_sboku.bmp";
inline constexpr std::string_view kTopViewScheme = "Images/Shema_ustanovki_sverhu.bmp";

// --- Temp/ --------------------------------------------------------------------------------
inline constexpr std::string_view kInstallStaging = "Temp/install-staging";

// A name of this map under the program directory.
inline std::filesystem::path under(const std::filesystem::path& programDir,
                                   std::string_view relative) {
    return programDir / std::filesystem::path(relative);
}

} // namespace cardan::program_directory

// --- Modeli/ ------------------------------------------------------------------------------
// Model files that the layout loads by name, and the reference lengths of the shaft half
// models that the calculation scales by.
namespace cardan::model_files {

inline constexpr std::string_view kAxleHousing = "Modeli/Most/Most.stl";
inline constexpr std::string_view kLeftHub = "Modeli/Most/StupLeftMosta.stl";
inline constexpr std::string_view kRightHub = "Modeli/Most/StupRightMosta.stl";
inline constexpr std::string_view kFinalDriveHousing = "Modeli/Most/bangomosta.wrl";
inline constexpr std::string_view kAxleFlange150 = "Modeli/Most/FlanecMosta150.stl";
inline constexpr std::string_view kAxleFlange180 = "Modeli/Most/FlanecMosta180.stl";

inline constexpr std::string_view kForkFlangeT150Kpp = "Modeli/Vil_Fl/Flan-VilkaT150(Kpp).STL";
inline constexpr std::string_view kForkFlangeT180Kpp = "Modeli/Vil_Fl/Flan-VilkaT180(Kpp).STL";
inline constexpr std::string_view kForkFlangeMotor = "Modeli/Vil_Fl/Flan-Vilka(ElecDv).STL";
inline constexpr std::string_view kForkFlangeT150Most = "Modeli/Vil_Fl/Flan-VilkaT150(Most).STL";
inline constexpr std::string_view kForkFlangeT180Most = "Modeli/Vil_Fl/Flan-VilkaT180(Most).STL";

// Shaft halves: KV_KPP is 600 long along its X axis, KV_Most 550 long along its Y axis,
// each starting at its own origin (the joint centre); the calculation scales them to Lш.
inline constexpr std::string_view kShaftHalfKpp = "Modeli/Kardan/KV_KPP.STL";
inline constexpr std::string_view kShaftHalfMost = "Modeli/Kardan/KV_Most.STL";
inline constexpr double kShaftHalfKppLength = 600;
inline constexpr double kShaftHalfMostLength = 550;

using program_directory::under;

} // namespace cardan::model_files
