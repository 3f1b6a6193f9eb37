// The transfer of the chosen catalogue shaft to the main window: the shaft must leave at
// least 12 mm of length reserve at both ends of the range the layout needs; then its one-line
// description goes into Edit_Kardan. Also the copy of a record into a new one.
#pragma once

#include "catalogue/dataset.h"
#include "catalogue/status.h"
#include "layout/outcome.h"

#include <cstdint>
#include <optional>
#include <string>

namespace cardan::shaft_search {

// The smallest reserve accepted at each end, mm; exactly 12 passes.
inline constexpr double kReserveLimitMm = 12.0;

// The current record of Query_Kard as the transfer needs it.
struct ShaftRecord {
    std::string nomer;
    std::int64_t lminMm = 0; // an empty field counts as 0
    std::int64_t lmaxMm = 0;
    std::string lminText; // as the field reads ("" when empty)
    std::string lmaxText;
    std::string primeniaemost;
};

// The current record, or nullopt when the dataset has none (empty or closed).
std::optional<ShaftRecord> currentShaft(const catalogue::Dataset& kard);

// The outcome of the transfer button: stopped with the warning for Message_Kard (nothing
// transferred), or done with the new whole text of Edit_Kardan. Without a current shaft
// nothing is ever written: the reserves count the ranges as 0, and when those pass the
// transfer stops with a message saying there is no shaft to transfer.
struct [[nodiscard]] TransferOutcome : Outcome {
    std::optional<std::string> editKardan; // the text for Form_Glavn's Edit_Kardan
};

// `lminHeld` and `lmaxHeld` are the held values of NE_Lmin_kard and NE_Lmax_kard. A reserve
// that is not a number (an undefined field value) never passes.
TransferOutcome transferShaft(const std::optional<ShaftRecord>& shaft, double lminHeld,
                              double lmaxHeld);

// The line written into Edit_Kardan: "X   (L= 750...820 мм, см. Y ).".
std::string editKardanText(const ShaftRecord& shaft);

// The copy button: a new record at the current position repeating the current one except
// Nomer ("Nomer") and Massa ("Massa"), posted at once. Fails without a current record.
catalogue::Status copyCurrentShaft(catalogue::Dataset& kard);

} // namespace cardan::shaft_search
