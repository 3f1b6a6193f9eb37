// The six filters of the shaft catalogue search over Query_Kard: each one's input checks in
// their order, the condition it selects by, and the count and empty-result messages shown
// after the dataset is reopened. What the user typed only ever reaches the statement as a
// bound value; prefix conditions use the connection's cardan_begins function, so letter
// case is ignored (Cyrillic and Latin alike) and "%" or "_" are ordinary characters.
#pragma once

#include "catalogue/dataset.h"
#include "catalogue/status.h"
#include "layout/outcome.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cardan::shaft_search {

// The items of RadioGroup_filtr_kard, by index.
enum class Filter {
    Length = 0,         // "по длине min ... max"
    Designation = 1,    // "по обозначению"
    FlangeSize = 2,     // "по размерности фланца"
    JointSize = 3,      // "по размерности шарнира"
    Torque = 4,         // "по моменту ... Nm"
    FlangeAndJoint = 5, // "по фланцу и шарниру вместе"
};

// The radio group's item index as a filter; nullopt when no item (or no such item) is chosen.
std::optional<Filter> filterFromIndex(int itemIndex);

// The statement of Query_Kard at start and after a reset.
inline constexpr std::string_view kBaseStatement = "Select * From Tab_Search_Kardan order by Lmin";

// What the search window holds when a filter runs. The numeric fields give both their held
// value (for the zero tests) and their shown text (read as a whole number); a drop-down
// gives whether an entry is selected (for the check) and its current text (for the
// condition).
struct FilterInputs {
    double lminHeld = 0;   // NE_Lmin_kard
    std::string lminShown; //   its shown text, for example "800"
    double lmaxHeld = 0;   // NE_Lmax_kard
    std::string lmaxShown;
    std::string designation;     // Edit_Obozn
    bool flangeSelected = false; // ComboBox_T_vil_flan
    std::string flangeText;
    bool jointSelected = false; // ComboBox_Harnir
    std::string jointText;
    double torqueHeld = 0;   // NE_M_kard
    std::string torqueShown; //   its shown text, whose digits begin the torque's digits
};

// The length range a listed shaft must cover: 20 mm beyond the typed lengths at both ends,
// taken as absolute values and put in order. Computed in 64 bits, so no typed 32-bit
// value overflows: 800 and 900 give 780 and 920, 10 gives 10 (not -10), 1000 and 900
// give 920 and 980.
struct LengthBounds {
    std::int64_t lower = 0;
    std::int64_t upper = 0;
};
LengthBounds lengthBounds(std::int64_t lminTyped, std::int64_t lmaxTyped);

// A whole number as a numeric field shows it ("800", "-5", blanks around allowed);
// nullopt for anything else, including a number beyond 32 bits.
std::optional<std::int32_t> parseShownWhole(std::string_view shown);

// The statement that reopens Query_Kard, with placeholders ?1, ?2 ... and their values,
// for Dataset::reopen.
struct FilterStatement {
    std::string text;
    std::vector<catalogue::Value> parameters;
};

// The checks of a filter, in order: stopped with the first failed check's message (the
// dataset must then stay untouched); otherwise `statement` is what to reopen with.
struct [[nodiscard]] FilterPlan : Outcome {
    FilterStatement statement;
    bool stopped() const { return !isDone(); }
};
FilterPlan planFilter(Filter filter, const FilterInputs& inputs);

// The messages after the reopen: the count message with N, and the empty-result message
// (shown second, only when N is 0).
std::string countMessage(Filter filter, int count);
std::string emptyMessage(Filter filter);

// The caption of StaticText_Vsego on showing the window: "Всего: N записей.".
std::string totalCaption(int count);

// A whole filter click: checks, reopen, messages. Stopped with a check's message; failed
// when the database refused the statement (the dataset is then closed, as it was closed to
// replace the statement). After a reopen, `messages` are the texts to show through
// Message_Kard in order: the count message and, for nothing found, the empty-result message.
struct [[nodiscard]] FilterOutcome : Outcome {
    std::vector<std::string> messages;
    bool reopened = false; // the dataset was reopened with the filter's statement
};
FilterOutcome runFilter(catalogue::Dataset& kard, Filter filter, const FilterInputs& inputs);

// The reset button: the base statement again; no message.
catalogue::Status resetFilter(catalogue::Dataset& kard);

} // namespace cardan::shaft_search
