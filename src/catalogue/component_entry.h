// Choosing and entering catalogue components as the catalogue windows do it: finding the
// row a selector's text names, the checks of each entry tab in their order, and adding a
// new row whole or not at all.
#pragma once

#include "catalogue/dataset.h"
#include "catalogue/status.h"
#include "layout/outcome.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cardan::catalogue {

inline constexpr std::string_view kMsgEntered = "Введено.";
inline constexpr std::string_view kMsgDeleted = "Удалено.";
inline constexpr std::string_view kMsgNoDesignation = "Вы не ввели обозначение.";
inline constexpr std::string_view kMsgLengthZeroSure = "Точно длина =0?";
inline constexpr std::string_view kMsgNoFlange = "Вы не ввели фланец.";
inline constexpr std::string_view kMsgNoHousingSize = "Вы не ввели размерность картера.";
inline constexpr std::string_view kMsgNoModelFormat = "Вы не выбрали расширение 3D файла.";
inline constexpr std::string_view kMsgLengthZero = "Длина не может быть =0.";
inline constexpr std::string_view kMsgNoCoordinateName = "Вы не ввели обозначение координат.";
inline constexpr std::string_view kMsgNoAxleDesignation = "Вы не ввели обозначение моста.";
inline constexpr std::string_view kMsgLxZeroSure = "Точно Lx =0?";
inline constexpr std::string_view kMsgLyZeroSure = "Точно Ly =0?";
inline constexpr std::string_view kMsgLzZeroSure = "Точно Lz =0?";
inline constexpr std::string_view kMsgNoForkSide = "Вы не выбрали идентификатор.";
inline constexpr std::string_view kMsgForkLengthZero = "Длина вилки-фланца не может быть =0?";
inline constexpr std::string_view kMsgNoForkSize = "Вы не выбрали размерность.";

// Makes current the row a selector's text names: the first row whose field equals the text
// without regard to letter case, else the first whose field begins with it, so that "A1"
// finds A1 even where A12 comes first. Not found: the current row stays.
Dataset::LocateResult locateDesignation(Dataset& dataset, std::string_view field,
                                        std::string_view text);

// The checks of an entry tab, in their order: notices to show and go on, then at most one
// stop that ends the entry with nothing entered.
struct EntryCheck {
    std::vector<std::string_view> notices;
    std::optional<std::string_view> stop;
};

struct PowerUnitInput {
    std::string designation;                // Obozn
    double lengthMm = 0;                    // L
    std::string flange;                     // Flanec
    std::string housing;                    // SAE
    std::string description;                // Opisanie
    std::optional<std::string> modelFormat; // Rashirenie: "stl" or "wrl", none when not chosen
};

// A length of exactly 0 is only questioned; the unit is still entered.
EntryCheck checkPowerUnitInput(const PowerUnitInput& input);
// Inductors and adapters: a designation and a length other than 0.
EntryCheck checkLengthInput(std::string_view designation, double lengthMm);
// Coordinate sets: only the name is checked; zeros and negative values are entered as typed.
EntryCheck checkCoordinateInput(std::string_view name);

// Axles: a designation; lengths Lx, Ly, Lz of exactly 0 are only questioned, in that order.
EntryCheck checkAxleInput(std::string_view designation, double lxMm, double lyMm, double lzMm);
// Fork-flanges: the side chosen, a length other than 0, the size chosen.
EntryCheck checkForkFlangeInput(bool sideChosen, double lengthMm, bool sizeChosen);

// One field of a new row.
struct EntryValue {
    std::string_view field;
    Value value; // a number, a text or the bytes of a model
};

// Texts longer than their columns allow, found before anything is written: the message
// names the field, its length and the limit.
Status checkEntryTexts(const Dataset& dataset, const std::vector<EntryValue>& values);

// Whether a model file can be drawn, read as `extension` (".stl" or ".wrl") says: the 3D
// view's readers, which the window hands in so that the catalogue stays free of the view.
// Failed with the reader's message, naming the file.
using ModelFileCheck =
    std::function<Outcome(const std::filesystem::path& file, std::string_view extension)>;

// A model file chosen for a new row, read whole once the check has read it as the model
// the row will write out. `unusable`: the file was read but the check refused it, and the
// status carries the check's message; a file that could not be read is not checked.
struct ChosenModel {
    Status status = Status::done();
    bool unusable = false;
    Bytes bytes;
};
ChosenModel readChosenModel(const std::filesystem::path& file, std::string_view extension,
                            const ModelFileCheck& check);

// The entry tab's stop for a row typed into a grid and posted there: the same required
// fields as the tab asks for (the notices, such as "Точно длина =0?", are the tab's alone).
// For the power units, inductors, adapters, axles, coordinate sets and fork-flanges; any
// other table passes.
Status checkGridRow(const Dataset& dataset);

// From now on every post into the dataset, from a grid or its navigator too, passes
// checkGridRow first.
void requireEntryChecks(Dataset& dataset);

// Adds a new row at the current position with these values, in this order, and posts it:
// the new row is current afterwards. Nothing half-written stays behind: the texts are
// checked first, and when a write or the post fails the new row is cancelled (the row
// current before becomes current again) and the message says why.
Status enterRow(Dataset& dataset, std::vector<EntryValue> values);

} // namespace cardan::catalogue
