// Sample catalogue contents. The shafts are made series by series (one flange and joint
// size, one maker, one use) with lengths spread over what buses and trucks need, by a
// fixed arithmetic sequence, so every installation gets the same catalogue.
#include "sample_catalogue/sample_rows.h"

#include "layout/text_writing.h"
#include "mesh/stl.h"
#include "models/catalogue_models.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace cardan::sample {

const std::vector<PowerUnitRow>& powerUnits() {
    using K = PowerUnitKind;
    static const std::vector<PowerUnitRow> rows{
        {"КП-6С-160", 780, "T-180", "SAE 1", "Механическая КПП, 6 ступеней, для автобуса 12 м",
         "stl", K::ManualGearbox, 180},
        {"КП-5С-120", 690, "T-150", "SAE 2", "Механическая КПП, 5 ступеней, для автобуса 10 м",
         "stl", K::ManualGearbox, 150},
        {"КП-9С-220", 880, "T-180", "SAE 1", "Механическая КПП, 9 ступеней, для грузовика", "stl",
         K::ManualGearbox, 180},
        {"АКП-6Г-200", 940, "T-180", "SAE 1",
         "Автоматическая КПП, 6 ступеней, с ретардером (модель VRML)", "wrl", K::AutomaticGearbox,
         180},
        {"АКП-5Г-150", 860, "T-180", "SAE 2", "Автоматическая КПП, 5 ступеней", "stl",
         K::AutomaticGearbox, 180},
        {"ТЭД-180", 720, "Гладкий", "нет", "Тяговый электродвигатель 180 кВт, гладкий вал", "stl",
         K::ElectricMotor, 0},
        {"ТЭД-240", 800, "T-180", "нет", "Тяговый электродвигатель 240 кВт, фланец T-180", "stl",
         K::ElectricMotor, 180},
        {"ТЭД-110", 610, "T-150", "нет", "Тяговый электродвигатель 110 кВт, фланец T-150", "stl",
         K::ElectricMotor, 150},
    };
    return rows;
}

const std::vector<InductorRow>& inductors() {
    static const std::vector<InductorRow> rows{
        {"ИНД-180-40", 40, "ТЭД-180"},
        {"ИНД-240-50", 50, "ТЭД-240"},
        {"ИНД-110-40", 40, "ТЭД-110"},
    };
    return rows;
}

const std::vector<AdapterRow>& adapters() {
    static const std::vector<AdapterRow> rows{
        {"ПП-SAE1-SAE2-20", 20, 270},
        {"ПП-SAE2-SAE3-45", 45, 235},
        {"ПП-SAE1-SAE1-60", 60, 270},
    };
    return rows;
}

const std::vector<AxleRow>& axles() {
    // Lx: input flange face along the input axis; Ly, Lz: where that axis starts; the
    // input axis rises a few degrees toward the power unit.
    static const std::vector<AxleRow> rows{
        {"МВ-11-01", 210, 40, 0, 4, 0},   {"МВ-11-02", 230, 0, 0, 5, 0},
        {"МВ-13-01", 245, -35, 0, 3, 0},  {"МВП-10-01", 200, 120, -80, 6, 1.5},
        {"МВ-18-01", 260, 50, 0, 4.5, 0},
    };
    return rows;
}

const std::vector<ForkFlangeRow>& forkFlanges() {
    // "T-120" to "T-180" begin with a Latin T, "Т-200" with a Cyrillic Te. The sizes that
    // have installed models (T-150, T-180, "Гладкий") are 100 long, as those are drawn,
    // so the joint spheres of the scene sit in the crosses of the models.
    static const std::vector<ForkFlangeRow> rows{
        {"КПП", 85, "T-120"},   {"КПП", 100, "T-150"},   {"КПП", 100, "T-180"},
        {"КПП", 130, "Т-200"},  {"КПП", 100, "Гладкий"}, {"Мост", 85, "T-120"},
        {"Мост", 100, "T-150"}, {"Мост", 100, "T-180"},  {"Мост", 130, "Т-200"},
    };
    return rows;
}

const std::vector<CoordinateRow>& coordinateSets() {
    static const std::vector<CoordinateRow> rows{
        {"Автобус 12 м, КП-6С", 3200, 420, 0, 3, 0},
        {"Автобус 12 м, АКП", 3350, 400, 60, 2.5, 1},
        {"Автобус 10 м, КП-5С", 2750, 380, 0, 3.5, 0},
        {"Троллейбус 12 м, ТЭД", 2400, 350, 120, 0, 1.5},
        {"Электробус 12 м, ТЭД", 2200, 330, -40, 1, 0.5},
        {"Грузовик 6х4, КП-9С", 3900, 520, 0, 4, 0},
    };
    return rows;
}

const std::vector<VehicleRow>& vehicles() {
    static const std::vector<VehicleRow> rows{
        {"Автобус 12 м", "Пневмоподвеска заднего моста. Ход сжатия 65 мм, ход отбоя 85 мм. "
                         "Пример для знакомства с программой."},
        {"Автобус 10 м", "Пневмоподвеска. Ход сжатия 60 мм, ход отбоя 80 мм."},
        {"Автобус 18 м", "Сочленённый, ведущий мост в задней секции. Пневмоподвеска, ход "
                         "сжатия 70 мм, ход отбоя 90 мм."},
        {"Троллейбус 12 м", "Пневмоподвеска. Ход сжатия 65 мм, ход отбоя 85 мм. Тяговый "
                            "электродвигатель с индуктором на выходном валу."},
        {"Электробус 12 м", "Пневмоподвеска. Ход сжатия 65 мм, ход отбоя 80 мм."},
        {"Грузовик 6х4", "Рессорная подвеска. Ход сжатия 90 мм, ход отбоя 110 мм."},
    };
    return rows;
}

namespace {

struct ShaftSeries {
    const char* prefix;
    const char* flangeIn;
    const char* flangeOut;
    const char* joint; // begins with a joint size of the search window's list
    int torqueNm;
    double massKg;         // at zero length: the two yokes and the slip joint
    double massPerMetreKg; // the tube
    const char* forks;     // fork lengths, power unit side / axle side
    const char* use;
    const char* maker;
};

// The joint sizes follow the flange sizes: the bigger the flange, the bigger the cross
// and the torque. Makers are fictitious.
const ShaftSeries kSeries[] = {
    {"КВ-120.У", "T-120", "T-120", "УАЗ", 2500, 8.5, 6.0, "85/85", "Микроавтобус", "Пример-Вал"},
    {"КВ-120.В", "T-120", "T-120", "ВАЗ", 1600, 6.0, 4.5, "80/80", "Лёгкий фургон", "Пример-Вал"},
    {"КВ-150.З", "T-150", "T-150", "ЗИЛ", 4500, 14.0, 8.0, "100/100", "Автобус 10 м",
     "Пример-Кардан"},
    {"КВ-150.К", "T-150", "T-150", "КамАЗ", 6000, 16.0, 9.0, "100/100", "Автобус 12 м",
     "Пример-Кардан"},
    {"КВ-150.И", "T-180", "T-150", "Импорт", 7000, 17.5, 9.5, "115/100", "Троллейбус 12 м",
     "Пример-Привод"},
    {"КВ-180.К", "T-180", "T-180", "КамАЗ", 8000, 20.0, 10.5, "115/110", "Автобус 12 м",
     "Пример-Кардан"},
    {"КВ-180.И", "T-180", "T-180", "Импорт", 9000, 21.0, 11.0, "115/120", "Автобус 18 м",
     "Пример-Привод"},
    {"КВ-180.Кр", "T-180", "T-180", "КрАЗ", 11000, 26.0, 12.5, "115/120", "Грузовик 6х4",
     "Пример-Вал"},
    {"КВ-200.Б", "Т-200", "Т-200", "БелАЗ", 16000, 38.0, 16.0, "130/130", "Самосвал",
     "Пример-Привод"},
    {"КВ-200.Кр", "Т-200", "Т-200", "КрАЗ", 13000, 33.0, 14.5, "130/130", "Тягач", "Пример-Вал"},
    {"КВ-Г150.И", "Гладкий", "T-150", "Импорт", 5500, 15.0, 8.5, "110/100", "Троллейбус 12 м",
     "Пример-Привод"},
    {"КВ-Г180.К", "Гладкий", "T-180", "КамАЗ", 7500, 19.0, 10.0, "110/110", "Электробус 12 м",
     "Пример-Кардан"},
};

constexpr int kShaftsPerSeries = 20;

} // namespace

const std::vector<ShaftRow>& shafts() {
    static const std::vector<ShaftRow> rows = [] {
        std::vector<ShaftRow> out;
        // A fixed congruential sequence spreads the lengths and strokes a little, the same
        // on every machine.
        std::uint32_t state = 20240601;
        auto next = [&state](int range) {
            state = state * 1664525u + 1013904223u;
            return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
        };
        for (const ShaftSeries& s : kSeries) {
            int lmin = 380 + next(60);
            for (int i = 0; i < kShaftsPerSeries; ++i) {
                const int stroke = 60 + 10 * next(9); // slip joint travel 60..140
                const int lmax = lmin + stroke;
                ShaftRow row;
                char number[64];
                std::snprintf(number, sizeof number, "%s-%04d", s.prefix, lmin);
                row.Nomer = number;
                row.Lmin = lmin;
                row.Lmax = lmax;
                row.L_vilki = s.forks;
                row.Primeniaemost = s.use;
                row.Flanec_vxod = s.flangeIn;
                row.Flanec_vyxod = s.flangeOut;
                // Masses are text in the catalogue, written the Russian way: "34,5".
                row.Massa = decimalComma(s.massKg + s.massPerMetreKg * lmax / 1000.0, 1);
                row.Sharnir = s.joint;
                row.Proizvoditel = s.maker;
                row.Mmax = s.torqueNm + 100 * (next(5) - 2);
                out.push_back(std::move(row));
                lmin += 55 + next(40); // the next length of the series
            }
        }
        return out;
    }();
    return rows;
}

std::string powerUnitModel(const PowerUnitRow& row) {
    using namespace models;
    switch (row.kind) {
    case PowerUnitKind::ManualGearbox:
        return mesh::toBinaryStl(manualGearbox(row.L, row.flangeNominalMm), row.Obozn);
    case PowerUnitKind::AutomaticGearbox:
        return row.Rashirenie == "wrl"
                   ? automaticGearboxVrml(row.L, row.flangeNominalMm, row.Obozn)
                   : mesh::toBinaryStl(automaticGearbox(row.L, row.flangeNominalMm), row.Obozn);
    case PowerUnitKind::ElectricMotor:
        return mesh::toBinaryStl(electricMotor(row.L, row.flangeNominalMm), row.Obozn);
    }
    return {};
}

std::string inductorModel(const InductorRow& row) {
    for (const PowerUnitRow& unit : powerUnits())
        if (unit.Obozn == row.forPowerUnit) {
            const int flange = unit.flangeNominalMm > 0 ? unit.flangeNominalMm : 150;
            return mesh::toBinaryStl(models::inductor(unit.L, row.L_induk, flange),
                                     row.Obozn_induk);
        }
    throw std::logic_error("sample inductor drawn for an unknown power unit");
}

std::string adapterModel(const AdapterRow& row) {
    return mesh::toBinaryStl(models::saeAdapter(row.L_pereh, row.outerRadiusMm), row.Obozn_pereh);
}

} // namespace cardan::sample
