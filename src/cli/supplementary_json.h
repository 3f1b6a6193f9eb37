// The calculator's subcommands of the supplementary window: each runs one calculate button
// of Form_Rashetov on a file holding the window's fields under their names, in the section
// Form_Rashetov; a missing field keeps the value the window starts with.
#pragma once

#include "supplementary/records.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cardan {

// One subcommand: its name, the tab whose button it runs, the button's handler, and the
// readable summary of that tab after the run.
struct SupplementaryCommand {
    std::string_view name; // "critical-speed", "z-coordinate", ...
    RashetovTab tab;
    Outcome (*calculate)(RashetovValues&);
    std::string (*summary)(const RashetovValues&);
};

// critical-speed, z-coordinate, specific-imbalance, imbalance, joint-angles.
const std::vector<SupplementaryCommand>& supplementaryCommands();
const SupplementaryCommand* findSupplementaryCommand(std::string_view name);

inline constexpr std::string_view kRashetovSection = "Form_Rashetov";

// Fills the window's fields from the file's text: {"Form_Rashetov": {field: value, ...}}.
// Any field of the window is taken (numbers, the texts Edit_Model and StaticText39, the
// flag CheckBox_plus_or_ as true or false). Returns a Russian message naming the fault
// (not JSON, unknown section or field, wrong type); the values are then unusable.
Outcome readRashetovJson(std::string_view text, RashetovValues& values);

// {"Form_Rashetov": {...}} with every field of `tab`, numbers as the doubles held.
nlohmann::ordered_json rashetovTabJson(const RashetovValues& values, RashetovTab tab);

} // namespace cardan
