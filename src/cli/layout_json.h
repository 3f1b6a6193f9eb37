// The calculator's layout file and its outputs. The layout file has the shape of the
// windows: sections Form_KPP, Form_Most, Form_vilki_flancy and Form_Glavn holding fields
// by their window names; a missing field keeps its initial value.
#pragma once

#include "layout/records.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace cardan {

// Fills the working values from the layout file's text. Returns a Russian message naming
// the fault (not JSON, unknown section or field, wrong type); the layout is then unusable.
std::optional<std::string> readLayoutJson(std::string_view text, Layout& layout);

// {"Ishod_dannye": {...}, "Rezult_rash": {...}, "Form_vilki_flancy": {...}, "Colours": {...}}
nlohmann::ordered_json resultsJson(const Layout& layout);

// The results as the main window's panel groups them, in Russian with a decimal comma.
std::string readableSummary(const Layout& layout);

} // namespace cardan
