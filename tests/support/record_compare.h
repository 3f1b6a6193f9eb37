// Field-by-field comparison of layout records, for "nothing changed" checks.
#pragma once

#include "layout/records.h"

#include <cstring>
#include <string>

namespace cardan::fixtures {

// Names the first field that differs (bit for bit for numbers), or "" when all agree.
template <class Record> std::string firstDifference(const Record& a, const Record& b) {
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

inline std::string firstDifference(const Layout& a, const Layout& b) {
    for (std::string d : {firstDifference(a.ishod, b.ishod), firstDifference(a.rezult, b.rezult),
                          firstDifference(a.kpp, b.kpp), firstDifference(a.most, b.most),
                          firstDifference(a.vilki, b.vilki)})
        if (!d.empty())
            return d;
    if (a.rezult.brezMostColour != b.rezult.brezMostColour ||
        a.rezult.brezKppColour != b.rezult.brezKppColour || a.rezult.beColour != b.rezult.beColour)
        return "colours";
    if (a.kardan.transferred != b.kardan.transferred || a.kardan.nomer != b.kardan.nomer ||
        std::memcmp(&a.kardan.lminMm, &b.kardan.lminMm, sizeof(double)) != 0 ||
        std::memcmp(&a.kardan.lmaxMm, &b.kardan.lmaxMm, sizeof(double)) != 0)
        return "kardan";
    return {};
}

} // namespace cardan::fixtures
