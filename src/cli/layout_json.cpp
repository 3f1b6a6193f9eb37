// Reading the calculator's layout file (sections by window, fields by their window names,
// every fault named in Russian) and writing its results as JSON or as a readable summary
// grouped like the main window's result panel.
#include "layout_json.h"

#include "json_input.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

namespace cardan {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// For example, section Form_KPP and field NE_X give «Form_KPP.NE_X» in the message.
std::string quoted(std::string_view section, std::string_view field) {
    return "«" + std::string(section) + "." + std::string(field) + "»";
}

// The scene holds singles: a larger magnitude could only become an infinite coordinate.
constexpr double kLargestNumber = std::numeric_limits<float>::max();

// NotHere lets the next reader of the section try the key. Failed stops the whole read with its
// message.
enum class FieldRead { NotHere, Done, Failed };

// Reads one field of the file into `record` when the record has a field of that name among
// `inputs` (every field of the record when `inputs` is empty).
template <class Record>
FieldRead readField(Record& record, const std::vector<std::string_view>& inputs,
                    const std::string& key, const json& value, const std::string& where,
                    std::string& error) {
    // A key left out of `inputs` is NotHere even if the record has such a field. Fields outside
    // the list, the computed ones among them, therefore end as "unknown field" errors.
    if (!inputs.empty() && std::find(inputs.begin(), inputs.end(), key) == inputs.end())
        return FieldRead::NotHere;
    auto fail = [&error](std::string text) {
        error = std::move(text);
        return FieldRead::Failed;
    };
    auto wrongType = [&](const char* expected) {
        return fail("Поле " + where + " должно быть " + expected + ", а в файле — " +
                    typeInRussian(value) + ".");
    };
    // Numbers, texts and choices are searched in that order, and the first name that matches
    // decides the field's type.
    const FieldTable<Record>& table = fieldTable<Record>();
    for (const auto& [name, member] : table.numbers) {
        if (name != key)
            continue;
        if (!value.is_number())
            return wrongType("числом");
        // get<double> also accepts a JSON integer. For example, 5 is stored as 5.0.
        const double number = value.get<double>();
        if (!(std::fabs(number) <= kLargestNumber))
            return fail("Поле " + where + " вне допустимого диапазона чисел.");
        record.*member = number;
        return FieldRead::Done;
    }
    for (const auto& [name, member] : table.texts) {
        if (name != key)
            continue;
        if (!value.is_string())
            return wrongType("строкой");
        record.*member = value.get<std::string>();
        return FieldRead::Done;
    }
    for (const auto& [name, member] : table.choices) {
        if (name != key)
            continue;
        // The range is tested on a long long before get<int>, so a large integer cannot wrap into
        // 0 or 1. A value such as 1.0 is not an integer and is refused.
        if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > 1)
            return fail("Поле " + where + " должно быть номером пункта: 0 или 1.");
        record.*member = value.get<int>();
        return FieldRead::Done;
    }
    return FieldRead::NotHere;
}

// The records a section of the file fills, each with the fields it takes from the file.
using FieldReader = std::function<FieldRead(const std::string& key, const json& value,
                                            const std::string& where, std::string& error)>;

template <class Record>
FieldReader fieldsOf(Record& record, std::vector<std::string_view> inputs = {}) {
    return [&record, inputs](const std::string& key, const json& value, const std::string& where,
                             std::string& error) {
        return readField(record, inputs, key, value, where, error);
    };
}

std::optional<std::string> readSection(const json& section, const std::string& sectionName,
                                       const std::vector<FieldReader>& readers) {
    // Each key goes to the readers in order until one does not answer NotHere. The first failing
    // field ends the read. Fields absent from the file keep the values the record already held.
    if (!section.is_object())
        return "Раздел «" + sectionName + "» должен быть объектом JSON, а не " +
               typeInRussian(section) + ".";
    for (const auto& item : section.items()) {
        const std::string where = quoted(sectionName, item.key());
        std::string error;
        FieldRead result = FieldRead::NotHere;
        for (const FieldReader& read : readers) {
            result = read(item.key(), item.value(), where, error);
            if (result != FieldRead::NotHere)
                break;
        }
        if (result == FieldRead::Failed)
            return error;
        if (result == FieldRead::NotHere)
            return "Неизвестное поле " + where + " в файле расклада.";
    }
    return std::nullopt;
}

// The fields come out in table order: numbers, then texts, then choices. ordered_json keeps that
// order in the output.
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

// The parser's own error, if any, is returned unchanged. Sections may appear in any order and any
// may be missing; only unknown names and bad fields are refused.
std::optional<std::string> readLayoutJson(std::string_view text, Layout& layout) {
    json root;
    if (auto error = parseInputJson(text, kLayoutFileWords, root))
        return error;
    if (!root.is_object())
        return std::string("Файл расклада должен быть объектом JSON с разделами Form_KPP, "
                           "Form_Most, Form_vilki_flancy и Form_Glavn.");

    // What each section of the file may set; the computed fields are never read.
    const std::pair<const char*, std::vector<FieldReader>> sections[] = {
        {"Form_KPP", {fieldsOf(layout.kpp)}},
        {"Form_Most", {fieldsOf(layout.most)}},
        {"Form_vilki_flancy",
         {fieldsOf(layout.vilki, {"NE_vybor_L_vil_flan_KPP", "Edit_vybor_T_vil_flan_KPP",
                                  "NE_vybor_L_vil_flan_most", "Edit_vybor_T_vil_most"})}},
        // The texts sit on the input panel, the scheme choice on the result panel.
        {"Form_Glavn",
         {fieldsOf(layout.ishod, {"Edit_Model", "Edit_Dvig", "Edit_Kardan", "Edit1"}),
          fieldsOf(layout.rezult, {"RadioGroup_shema"})}},
    };
    for (const auto& [name, section] : root.items()) {
        // Each section of the file is matched by name against the table above. The matching
        // entry's readers are the only ones that may set fields from it.
        const auto known = std::find_if(std::begin(sections), std::end(sections),
                                        [&name = name](const auto& s) { return name == s.first; });
        if (known == std::end(sections))
            return "Неизвестный раздел «" + name +
                   "» в файле расклада; ожидаются Form_KPP, Form_Most, "
                   "Form_vilki_flancy и Form_Glavn.";
        if (auto error = readSection(section, name, known->second))
            return error;
    }
    return std::nullopt;
}

// Three records are written, followed by the colours of the three judged angles, each as hexOf's
// text.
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
    // printf's "%.3f" is followed by replacing the point with a comma. For example, 1234.5 becomes
    // "1234,500" and -0.0004 becomes "-0,000".
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    std::string text(buffer);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

const char* colourWord(FontColour colour) {
    // Colours other than green and red add nothing to the line.
    return colour == FontColour::Green ? " (зелёный)" : colour == FontColour::Red ? " (красный)" : "";
}

} // namespace

std::string readableSummary(const Layout& layout) {
    const Ishod_dannye& i = layout.ishod;
    const Rezult_rash& r = layout.rezult;
    std::string s;
    // Every line, the last included, ends with a newline, so the summary prints as it stands.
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
    // The judged text of the result panel follows the equivalent angle on the same line.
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
    // Any value other than kSchemeZZ is printed as the Z-W scheme.
    line(std::string("  Выбор схемы установки: ") +
         (r.RadioGroup_shema == kSchemeZZ ? "схема Z-Z" : "схема Z-W"));
    line("  Суммарный: fi= " + num(r.NE_fi_summar));
    return s;
}

} // namespace cardan
