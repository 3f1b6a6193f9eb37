// Model files installed under the program directory that the layout loads by name, and the
// reference lengths of the shaft half models that the calculation scales by.
#pragma once

#include <filesystem>
#include <string_view>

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

inline std::filesystem::path under(const std::filesystem::path& programDir,
                                   std::string_view relative) {
    return programDir / std::filesystem::path(relative);
}

} // namespace cardan::model_files
