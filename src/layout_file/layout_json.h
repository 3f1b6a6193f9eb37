// The layout file and the calculator's outputs. The layout file has the shape of the
// windows: sections Form_KPP, Form_Most, Form_vilki_flancy, Form_Glavn (and from format 2
// Form_Search_Kard_val) holding fields by their window names; a missing field keeps its
// initial value. Format 1 (no "format_version") is what engineers write by hand for the
// calculator: the windows' inputs, the main window filled by the applies. Format 2 is what
// the program saves: besides, the main window's inputs as they stood, the power unit's
// adapter and inductor rows, the notes and the transferred catalogue shaft. Format 3 adds
// the kinematics window's study (Form_Kinematika): the shaft speed, and the fork offset when
// the engineer typed one rather than following the layout's optimal offset.
#pragma once

#include "layout/kinematics.h"
#include "layout/outcome.h"
#include "layout/records.h"
#include "layout/scene.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cardan {

inline constexpr int kLayoutFormatVersion = 3;
inline constexpr std::string_view kLayoutVersionKey = "format_version";

// One layout file: the windows' records and what the windows hold beside them.
struct LayoutFile {
    int version = kLayoutFormatVersion;
    Layout layout;              // Rezult_rash is never read: a run computes it
    std::string adapter;        // Form_KPP.ComboBox_PerehSAE, the SAE adapter row chosen
    std::string inductor;       // Form_KPP.ComboBox_Induk, the inductor row chosen
    std::string notes;          // Form_Glavn.Memo_Primech
    KinematicsStudy kinematics; // Form_Kinematika.NE_n_vala, NE_fi_issled
    // The main window's input fields the file gives (Form_Glavn), by window name.
    std::vector<std::string> mainWindowFields;
};

// Reads a layout file of any format up to kLayoutFormatVersion. Fails with a Russian message
// naming the fault (not JSON, a newer format, unknown section or field, wrong type); `file`
// is then unusable.
Outcome readLayoutFile(std::string_view text, LayoutFile& file);

// readLayoutFile for the working values alone.
Outcome readLayoutJson(std::string_view text, Layout& layout);

// The file of format kLayoutFormatVersion: every input of the windows, numbers as the
// doubles held (they read back to the same double). A number that is not finite cannot be
// written: the failure names its field and nothing is produced.
Outcome writeLayoutFile(const LayoutFile& file, std::string& text);

// After the applies have placed the units and copied into the main window (as the apply
// buttons do), puts back the main window's inputs the file gives, so the run starts from
// what the screen showed when the layout was saved; the others keep the applies' copies.
void restoreMainWindowInputs(const LayoutFile& file, Layout& layout);

// The layout of a file computed as the calculator does it: the power unit placed, the axle
// copied into the main window, the main window's inputs put back, one shaft run into
// `layout` and `scene` (no models read). The run's outcome: a validation stop with its
// message leaves no results.
Outcome computeLayoutFile(const LayoutFile& file, Layout& layout, Scene& scene);

// {"Ishod_dannye": {...}, "Rezult_rash": {...}, "Form_vilki_flancy": {...}, "Colours": {...},
//  "Form_Search_Kard_val": {"NE_Lmin_kard": ..., "NE_Lmax_kard": ...}}: the last the length
// bounds the main window fills into the search window (`layout/search_bounds.h`).
nlohmann::ordered_json resultsJson(const Layout& layout);

// The results as the main window's panel groups them, in Russian with a decimal comma.
std::string readableSummary(const Layout& layout);

} // namespace cardan
