// Field-by-field comparison of layout records, for "nothing changed" checks.
#pragma once

#include "layout/records.h"

#include <cstring>
#include <string>

namespace cardan::fixtures {

// Names the first field that differs (bit for bit for numbers), or "" when all agree.
template <class Record> std::string firstDifference(const Record& a, const Record& b) {
    // Fields are compared in the table's order (numbers, then texts, choices, flags), and the
    // first mismatch ends the search. Numbers are compared with memcmp over sizeof(double), not
    // ==, so 0.0 and -0.0 count as different, while two NaNs with the same bits count as equal.
    const FieldTable<Record>& table = fieldTable<Record>();
    for (const auto& [name, member] : table.numbers)
        if (std::memcmp(&(a.*member), &(b.*member), sizeof(double)) != 0)
            return std::string(name);
    for (const auto& [name, member] : table.texts)
        if (a.*member != b.*member)
            return std::string(name);
    for (const auto& [name, member] : table.choices)
        if (a.*member != b.*member)
            return std::string(name);
    for (const auto& [name, member] : table.flags)
        if (a.*member != b.*member)
            return std::string(name);
    return {};
}

// Checks the five record groups in the order listed, and the first non-empty name from any of them
// wins. Only when all five agree are the colour fields and the transferred-shaft fields compared.
inline std::string firstDifference(const Layout& a, const Layout& b) {
    for (std::string d :
         {firstDifference(a.inputs, b.inputs), firstDifference(a.results, b.results),
          firstDifference(a.powerUnit, b.powerUnit), firstDifference(a.axle, b.axle),
          firstDifference(a.forkFlanges, b.forkFlanges)})
        if (!d.empty())
            return d;
    if (a.results.brezMostColour != b.results.brezMostColour ||
        a.results.brezKppColour != b.results.brezKppColour ||
        a.results.beColour != b.results.beColour)
        return "colours";
    // The two lengths are compared bit for bit, like the table's numbers. A difference in any of
    // these four fields is reported under the single name "kardan".
    if (a.transferredShaft.transferred != b.transferredShaft.transferred ||
        a.transferredShaft.nomer != b.transferredShaft.nomer ||
        std::memcmp(&a.transferredShaft.lminMm, &b.transferredShaft.lminMm, sizeof(double)) != 0 ||
        std::memcmp(&a.transferredShaft.lmaxMm, &b.transferredShaft.lmaxMm, sizeof(double)) != 0)
        return "kardan";
    return {};
}

} // namespace cardan::fixtures
