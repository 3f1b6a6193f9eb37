// A small shaft catalogue for the search tests: a shaft with different flanges, a Cyrillic
// "Т-200", a shaft without lengths, torques 5/15/50/105/550/5000, designations with an
// apostrophe, "%" and "_", and a T-150 shaft on another joint that shows whether the flange
// condition is bracketed before the joint condition.
#pragma once

#include "catalogue/catalogue.h"
#include "catalogue_fixture.h"

#include <optional>
#include <string>
#include <vector>

namespace cardan::fixtures {

struct ShaftRow {
    const char* nomer;
    std::optional<int> lmin, lmax;
    const char* flangeIn;
    const char* flangeOut;
    const char* joint;
    std::optional<int> torque;
    const char* primeniaemost = "ЛиАЗ-5292";
};

inline const std::vector<ShaftRow>& shaftRows() {
    static const std::vector<ShaftRow> rows{
        {"4310-2201010", 780, 920, "T-150", "T-150", "КамАЗ", 5},
        {"4310-2201011", 781, 920, "T-150", "T-180", "КамАЗ", 15}, // different flanges
        {"O'Neil-100", 700, 1000, "Т-200", "Т-200", "КрАЗ", 50},   // Cyrillic Т
        {"50%_вал", 600, 700, "T-120", "T-120", "ЗИЛ", 105},
        {"500-вал", std::nullopt, std::nullopt, "T-180", "Гладкий", "Импорт", 550},
        {"5x_вал", 500, 2000, "Гладкий", "T-150", "камаз-М", 5000},
        {"7-вал", 900, 950, "T-150", "T-120", "ЗИЛ", std::nullopt},
    };
    return rows;
}

inline void addShafts(catalogue::Dataset& kard, const std::vector<ShaftRow>& rows) {
    for (const ShaftRow& r : rows) {
        require(kard.append(), "append");
        require(kard.writeText("Nomer", r.nomer), "Nomer");
        if (r.lmin)
            require(kard.writeNumber("Lmin", *r.lmin), "Lmin");
        if (r.lmax)
            require(kard.writeNumber("Lmax", *r.lmax), "Lmax");
        require(kard.writeText("Flanec_vxod", r.flangeIn), "Flanec_vxod");
        require(kard.writeText("Flanec_vyxod", r.flangeOut), "Flanec_vyxod");
        require(kard.writeText("Sharnir", r.joint), "Sharnir");
        if (r.torque)
            require(kard.writeNumber("Mmax", *r.torque), "Mmax");
        require(kard.writeText("Primeniaemost", r.primeniaemost), "Primeniaemost");
        require(kard.writeText("Massa", "42,5"), "Massa");
        require(kard.writeText("L_vilki", "120/130"), "L_vilki");
        require(kard.writeText("Proizvoditel", "БелКард"), "Proizvoditel");
        require(kard.post(), "post");
    }
}

// The designations of the dataset's rows in dataset order.
inline std::vector<std::string> nomers(const catalogue::Dataset& kard) {
    std::vector<std::string> out;
    const int column = kard.fieldIndex("Nomer");
    for (int row = 0; row < kard.recordCount(); ++row)
        out.push_back(kard.text(row, column));
    return out;
}

} // namespace cardan::fixtures
