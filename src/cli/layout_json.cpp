// Reading the calculator's layout file and writing its results.
#include "layout_json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace cardan {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

std::string quoted(std::string_view section, std::string_view field) {
    return "«" + std::string(section) + "." + std::string(field) + "»";
}

const char* typeInRussian(const json& value) {
    switch (value.type()) {
    case json::value_t::string:
        return "строка";
    case json::value_t::boolean:
        return "логическое значение";
    case json::value_t::null:
        return "null";
    case json::value_t::object:
        return "объект";
    case json::value_t::array:
        return "массив";
    default:
        return "число";
    }
}

// Reads the fields of one section that the calculator takes as input.
template <class Record>
std::optional<std::string> readSection(const json& section, std::string_view sectionName,
                                       std::initializer_list<std::string_view> inputs,
                                       Record& record) {
    if (!section.is_object())
        return "Раздел «" + std::string(sectionName) + "» должен быть объектом JSON, а не " +
               typeInRussian(section) + ".";
    const FieldTable<Record>& table = fieldTable<Record>();
    for (const auto& item : section.items()) {
        const std::string& key = item.key();
        const json& value = item.value();
        const std::string where = quoted(sectionName, key);
        if (std::find(inputs.begin(), inputs.end(), key) == inputs.end())
            return "Неизвестное поле " + where + " в файле расклада.";
        auto wrongType = [&](const char* expected) {
            return "Поле " + where + " должно быть " + expected + ", а в файле — " +
                   typeInRussian(value) + ".";
        };
        bool known = false;
        for (const auto& [name, member] : table.numbers) {
            if (name != key)
                continue;
            if (!value.is_number())
                return wrongType("числом");
            const double number = value.get<double>();
            if (!std::isfinite(number))
                return "Поле " + where + " вне допустимого диапазона чисел.";
            record.*member = number;
            known = true;
        }
        for (const auto& [name, member] : table.texts) {
            if (name != key)
                continue;
            if (!value.is_string())
                return wrongType("строкой");
            record.*member = value.get<std::string>();
            known = true;
        }
        for (const auto& [name, member] : table.choices) {
            if (name != key)
                continue;
            if (!value.is_number_integer() || value.get<long long>() < 0 ||
                value.get<long long>() > 1)
                return "Поле " + where + " должно быть номером пункта: 0 или 1.";
            record.*member = value.get<int>();
            known = true;
        }
        if (!known)
            return "Неизвестное поле " + where + " в файле расклада.";
    }
    return std::nullopt;
}

template <class Record> ordered_json recordJson(const Record& record) {
    const FieldTable<Record>& table = fieldTable<Record>();
    ordered_json out = ordered_json::object();
    for (const auto& [name, member] : table.numbers)
        out[std::string(name)] = record.*member;
    for (const auto& [name, member] : table.texts)
        out[std::string(name)] = record.*member;
    for (const auto& [name, member] : table.choices)
        out[std::string(name)] = record.*member;
    return out;
}

} // namespace

std::optional<std::string> readLayoutJson(std::string_view text, Layout& layout) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        return "Файл расклада не является правильным JSON (ошибка около байта " +
               std::to_string(e.byte) + ").";
    } catch (const json::out_of_range&) {
        return std::string("Файл расклада содержит число вне допустимого диапазона.");
    }
    if (!root.is_object())
        return std::string("Файл расклада должен быть объектом JSON с разделами Form_KPP, "
                           "Form_Most, Form_vilki_flancy и Form_Glavn.");
    for (const auto& [name, section] : root.items()) {
        std::optional<std::string> error;
        if (name == "Form_KPP")
            error = readSection(section, name,
                                {"NE_X", "NE_Y", "NE_Z", "NE_al_v", "NE_al_g", "NE_LL", "NE_SAE",
                                 "NE_induk", "ComboBox_KPP"},
                                layout.kpp);
        else if (name == "Form_Most")
            error = readSection(section, name,
                                {"NE_Lx_reduk", "NE_Ly_reduk", "NE_Lz_reduk", "NE_al_v_reduk",
                                 "NE_al_g_reduk", "NE_proboy", "NE_otboy", "ComboBox_most",
                                 "RadioGroup_Flanec"},
                                layout.most);
        else if (name == "Form_vilki_flancy")
            error = readSection(section, name,
                                {"NE_vybor_L_vil_flan_KPP", "Edit_vybor_T_vil_flan_KPP",
                                 "NE_vybor_L_vil_flan_most", "Edit_vybor_T_vil_most"},
                                layout.vilki);
        else if (name == "Form_Glavn" && section.is_object()) {
            // The scheme choice sits on the result panel, the texts on the input panel.
            json texts = section;
            json scheme = json::object();
            if (texts.contains("RadioGroup_shema")) {
                scheme["RadioGroup_shema"] = texts["RadioGroup_shema"];
                texts.erase("RadioGroup_shema");
            }
            error = readSection(texts, name, {"Edit_Model", "Edit_Dvig", "Edit_Kardan", "Edit1"},
                                layout.ishod);
            if (!error)
                error = readSection(scheme, name, {"RadioGroup_shema"}, layout.rezult);
        } else if (name == "Form_Glavn")
            error = readSection(section, name, {}, layout.ishod);
        else
            error = "Неизвестный раздел «" + name +
                    "» в файле расклада; ожидаются Form_KPP, Form_Most, "
                    "Form_vilki_flancy и Form_Glavn.";
        if (error)
            return error;
    }
    return std::nullopt;
}

ordered_json resultsJson(const Layout& layout) {
    ordered_json out;
    out["Ishod_dannye"] = recordJson(layout.ishod);
    out["Rezult_rash"] = recordJson(layout.rezult);
    out["Form_vilki_flancy"] = recordJson(layout.vilki);
    out["Colours"] = {{"NE_brez_most", hexOf(layout.rezult.brezMostColour)},
                      {"NE_brez_KPP", hexOf(layout.rezult.brezKppColour)},
                      {"NE_be", hexOf(layout.rezult.beColour)}};
    return out;
}

namespace {

// Three decimals with the decimal comma, as an engineer reads a drawing.
std::string num(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    std::string text(buffer);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

const char* colourWord(FontColour colour) {
    return colour == FontColour::Green ? " (зелёный)" : colour == FontColour::Red ? " (красный)" : "";
}

} // namespace

std::string readableSummary(const Layout& layout) {
    const Ishod_dannye& i = layout.ishod;
    const Rezult_rash& r = layout.rezult;
    std::string s;
    auto line = [&s](const std::string& text) { s += text + "\n"; };

    line("Исходные данные:");
    line("  Координаты (*) привязки КПП(АКПП), эл.двиг.:  X: " + num(i.NE_X) + "  Y: " +
         num(i.NE_Y) + "  Z: " + num(i.NE_Z) + "  al_V: " + num(i.NE_al_v) +
         "  al_G: " + num(i.NE_al_g));
    line("  Координаты моста:  Lx: " + num(i.NE_X_most) + "  Ly: " + num(i.NE_Y_most) +
         "  Lz: " + num(i.NE_Z_most) + "  al_V: " + num(i.NE_al_v_most) +
         "  al_G: " + num(i.NE_al_g_most));
    line("  Фланцы-вилки:  Lкпп: " + num(i.NE_flan_vil_KPP) + " (" + i.Edit_flan_vil_KPP +
         ")  Lмост: " + num(i.NE_flan_vil_most) + " (" + i.Edit_flan_vil_most + ")");
    line("  Подвеска моста:  Величина пробоя: " + num(i.NE__proboy) +
         "  Величина отбоя: " + num(i.NE__otboy));
    line("");
    line("Результаты расчёта:");
    line("Координаты центров шарниров:");
    line("  Моста:        X= " + num(r.NE_koordin_harnir_most_x) + "  Y= " +
         num(r.NE_koordin_harnir_most_y) + "  Z= " + num(r.NE_koordin_harnir_most_z));
    line("  МКПП(АКПП):   X= " + num(r.NE_koordin_harnir_KPP_x) + "  Y= " +
         num(r.NE_koordin_harnir_KPP_y) + "  Z= " + num(r.NE_koordin_harnir_KPP_z));
    line("Длина кард вала по шарнирам и фланцам:");
    line("  В номинальном положении:  Lш= " + num(r.NE_Lkard_harnir) +
         "  Lф= " + num(r.NE_Lkard_flan));
    line("  В крайних положениях:  Пробоя: Lфп= " + num(r.NE_Lkard_flan_proboy) +
         "  Отбоя: Lфо= " + num(r.NE_Lkard_flan_otboy));
    line("Углы в шарнирах (градусы):");
    line("  Моста номиналь.:        bv= " + num(r.NE_bv_most) + "  bh= " + num(r.NE_bh_most));
    line("  МКПП(АКПП) номиналь.:   bv= " + num(r.NE_bv_KPP) + "  bh= " + num(r.NE_bh_KPP));
    line("  Результирующие:  brezМ= " + num(r.NE_brez_most) + colourWord(r.brezMostColour) +
         "  brezК= " + num(r.NE_brez_KPP) + colourWord(r.brezKppColour));
    line("  Эквивалентный угол:  be= " + num(r.NE_be) + colourWord(r.beColour) + "  " +
         r.StaticText_v_norme);
    line("  Результирующие при пробое:  Моста: " + num(r.NEУголПробояРезультМоста) +
         "  МКПП(АКПП): " + num(r.NEУголПробояРезультКПП));
    line("  Результирующие при отбое:   Моста: " + num(r.NEУголОтбояРезультМоста) +
         "  МКПП(АКПП): " + num(r.NEУголОтбояРезультКПП));
    line("Углы к основным плоскостям:");
    line("  Вертикальный: bv= " + num(r.NE_v_osnovn_pl) +
         "  Горизонтальный: bh= " + num(r.NE_h_osnovn_pl));
    line("Разварот вилок при схеме Z-W:");
    line("  Моста: fi= " + num(r.NE_fi_most) + "  КПП(АКПП): fi= " + num(r.NE_fi_KPP));
    line(std::string("  Выбор схемы установки: ") +
         (r.RadioGroup_shema == kSchemeZZ ? "схема Z-Z" : "схема Z-W"));
    line("  Суммарный: fi= " + num(r.NE_fi_summar));
    return s;
}

} // namespace cardan
