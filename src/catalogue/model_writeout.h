// The model write-out: the bytes of a model kept in the current catalogue row are written to
// a file named after the row's designation under the program directory ("Temp/", or "Data/"
// for the inductor preview) and handed to the mesh loader, which picks its reader by the
// extension. The file never lands outside its folder.
#pragma once

#include "catalogue/dataset.h"
#include "layout/outcome.h"
#include "layout/program_directory.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cardan::catalogue {

using program_directory::kDataFolder;
using program_directory::kTempFolder;

// What the power-unit window shows when a write-out or a load fails.
inline constexpr std::string_view kPowerUnitLoadFailed =
    "Загрузить не удалось.\nВозможно запорчен файл stl или wrl";
inline constexpr std::string_view kStlLoadFailed =
    "Загрузить не удалось.\nВозможно запорчен файл stl";

// Loads a mesh from a file; fails with the reader's error text. The main scene's loader is
// cardan::Scene::loadMesh bound to its object.
using MeshLoad = std::function<Outcome(const std::filesystem::path&)>;

// The power unit's `Rashirenie` decides the extension: "stl" gives ".stl", "wrl" gives
// ".wrl", exactly so in lower case; anything else (also a missing value) has no file name.
std::optional<std::string> extensionForFormat(std::string_view rashirenie);

// A designation is written out only when it is a plain file name here: not empty, not "."
// or "..", no path separator and no control character.
bool isPlainFileName(std::string_view designation);

struct WriteOut {
    enum class Result {
        NoModel, // 0 bytes: nothing written or loaded, the mesh keeps what it showed
        Loaded,  // written and loaded
        Failed,  // not written, or the loader refused it; `error` says why
    };
    Result result = Result::NoModel;
    std::filesystem::path file; // where the model was written (also when the load failed)
    std::string error;
};

struct ModelSource {
    std::string_view blobField;        // "3D", "3D_induk", "3D_pereh"
    std::string_view designationField; // "Obozn", "Obozn_induk", "Obozn_pereh"
    std::string_view folder;           // kTempFolder or kDataFolder
    std::string_view extension;        // ".stl" or ".wrl"
};

// The path a write-out of `designation` uses, or nothing when it is not a plain file name.
std::optional<std::filesystem::path> modelFilePath(const std::filesystem::path& programDir,
                                                   std::string_view folder,
                                                   std::string_view designation,
                                                   std::string_view extension);

// Writes the current row's model out (creating the folder on need, replacing a file of the
// same name) and loads it. The file stays; remove it with removeModelFile as each use says.
WriteOut writeOutModel(const Dataset& dataset, const ModelSource& source,
                       const std::filesystem::path& programDir, const MeshLoad& load);

// The power unit's write-out into "Temp/": the extension comes from its `Rashirenie`; a row
// with a model but no recognised format fails, a row without a model loads nothing.
WriteOut writeOutPowerUnitModel(const Dataset& kpp, const std::filesystem::path& programDir,
                                const MeshLoad& load);

// Removes a written-out model file; a missing file is no error.
Status removeModelFile(const std::filesystem::path& programDir, std::string_view folder,
                       std::string_view designation, std::string_view extension);

// Reads a whole model file chosen by the user, for storeModel.
Status readModelFile(const std::filesystem::path& file, Bytes& bytes);

} // namespace cardan::catalogue
