// Reading the supplementary window's fields for the calculator (by their window names,
// every fault named in Russian) and writing one tab back as JSON or as a readable summary
// with the tab's captions.
#include "supplementary_json.h"

#include "json_input.h"
#include "layout/text_writing.h"

#include <cmath>
#include <limits>

namespace cardan {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// The file's name in two grammatical forms, handed to parseInputJson so that its messages name
// this file rather than a layout file.
constexpr FileWords kFieldsFileWords{"Файл полей окна", "файле полей окна"};

// readRecordField decides whether the key is a field of the window; NotHere leaves the switch, so
// any key it does not know ends in the unknown-field failure, with `where` quoting it as
// «Form_Rashetov.key».
Outcome readField(RashetovValues& values, const std::string& key, const json& value) {
    const std::string where = "«" + std::string(kRashetovSection) + "." + key + "»";
    std::string error;
    switch (readRecordField(values, key, value, where, std::numeric_limits<double>::infinity(),
                            error)) {
    case FieldRead::Done:
        return Outcome::done();
    case FieldRead::Failed:
        return Outcome::failed(error);
    case FieldRead::NotHere:
        break;
    }
    return Outcome::failed("Неизвестное поле " + where + " в файле полей окна.");
}

// Three decimals with the decimal comma, as the layout summary writes them.
std::string num(double value) {
    return decimalComma(value);
}

// Lines follow the critical-speed tab top to bottom; the text StaticText39 is printed right after
// the shaft speed it describes, and the 80% line is fixed text.
std::string criticalSpeedSummary(const RashetovValues& v) {
    std::string s;
    s += "Критической частоты карданной передачи по ГОСТ 1686-2006\n";
    s += "Частота вращения кард вала\n";
    s += "  Модель: " + v.Edit_Model + "\n";
    s += "  n  max дв= " + num(v.НЕ_Двиг) + " об/мин\n";
    s += "  i max КПП= " + num(v.НЕ_i_КПП) + "\n";
    s += "  D тр вал= " + num(v.Диам_наруж_вала) + " см\n";
    s += "  d тр вал= " + num(v.Диам_внутр_вала) + " см\n";
    s += "  L шар вал= " + num(v.Длина_на_схеме) + " см\n";
    s += "  n  кпп= " + num(v.НЕ_кард_вала) + " " + v.StaticText39 + "\n";
    s += "  (допустимо не более 80%)\n";
    s += "  n  кр вала= " + num(v.НЕ_критич_вала) + " об/мин\n";
    return s;
}

std::string zCoordinateSummary(const RashetovValues& v) {
    std::string s;
    s += "Координаты Z точки привязки силового агрегата:\n";
    s += "  Lред м= " + num(v.NE_L_red_m) + "\n";
    s += "  Lшар кв м= " + num(v.NE_L_har_kv_m) + "\n";
    s += "  Alfa м v= " + num(v.NE_alfa_m_v) + "\n";
    s += "  Alfa м h= " + num(v.NE_alfa_m_h) + "\n";
    s += "  Alfa шар м h= " + num(v.NE_alfa_рфк_m_h) + "  + или -: " +
         (v.CheckBox_plus_or_ ? "отмечен (угол прибавляется)" : "не отмечен (угол вычитается)") +
         "\n";
    s += "  Lнач ред м= " + num(v.NE_L_nah_red_m) + "\n";
    s += "  Lкпп= " + num(v.NE_L_kpp) + "\n";
    s += "  Lшар кв кпп= " + num(v.NE_L_har_kv_kpp) + "\n";
    s += "  Alfa кпп v= " + num(v.NE_alfa_kpp_v) + "\n";
    s += "  Alfa кпп h= " + num(v.NE_alfa_kpp_h) + "\n";
    s += "  Lx= " + num(v.NE_Lx) + "\n";
    s += "Координата Z= " + num(v.NE_Z) + "\n";
    return s;
}

// This tab's first direction only: from the imbalance and mass to the specific imbalance, so the
// imbalance command's fields are left out.
std::string specificImbalanceSummary(const RashetovValues& v) {
    std::string s;
    s += "Пересчёт удельного дисбаланса и дисбаланса:\n";
    s += "Знаем дисбаланс находим удельный:\n";
    s += "  ДБ= " + num(v.NE_DB_i) + " г*см\n";
    s += "  m= " + num(v.NE_m_i) + " кг\n";
    s += "  УДБ= " + num(v.NE_UDB) + " (г*мм)/кг\n";
    return s;
}

// The reverse direction on the same tab, using the second set of fields (NE_UDB_i, NE_m_i_1,
// NE_UDB_1), so the two summaries never print each other's values.
std::string imbalanceSummary(const RashetovValues& v) {
    std::string s;
    s += "Пересчёт удельного дисбаланса и дисбаланса:\n";
    s += "Знаем удельный находим дисбаланс:\n";
    s += "  УДБ= " + num(v.NE_UDB_i) + " (г*мм)/кг\n";
    s += "  m= " + num(v.NE_m_i_1) + " кг\n";
    s += "  ДБ= " + num(v.NE_UDB_1) + " г*см\n";
    return s;
}

// Each joint's vertical, horizontal and resulting angle share one line, and the equivalent angle
// follows on its own line.
std::string jointAnglesSummary(const RashetovValues& v) {
    std::string s;
    s += "Результирующих углов в шарнирах карданной передачи (градусы):\n";
    s += "  1 шарнир:  βv1= " + num(v.bv_1) + "  βh1= " + num(v.bh_1) + "  βрез1= " + num(v.brez1) +
         "\n";
    s += "  2 шарнир:  βv2= " + num(v.bv_2) + "  βh2= " + num(v.bh_2) + "  βрез2= " + num(v.brez2) +
         "\n";
    s += "  Эквивалентный угол:  βэ= " + num(v.be) + "\n";
    return s;
}

// The fields of a tab as the engineer reads them there, top to bottom: the result caption
// StaticText39 after the shaft speed it follows, the sign box after the joint angle.
const std::vector<std::string_view>& fieldsInTabOrder(RashetovTab tab) {
    // Built once on the first call. These names must match the names in tabFieldTable, because
    // rashetovTabJson writes no key for a name found in none of its tables.
    static const std::vector<std::string_view> koordinTohki{
        "NE_L_red_m",        "NE_L_har_kv_m",  "NE_alfa_m_v", "NE_alfa_m_h",     "NE_alfa_рфк_m_h",
        "CheckBox_plus_or_", "NE_L_nah_red_m", "NE_L_kpp",    "NE_L_har_kv_kpp", "NE_alfa_kpp_v",
        "NE_alfa_kpp_h",     "NE_Lx",          "NE_Z"};
    static const std::vector<std::string_view> disbalans{"NE_DB_i",  "NE_m_i",   "NE_UDB",
                                                         "NE_UDB_i", "NE_m_i_1", "NE_UDB_1"};
    static const std::vector<std::string_view> kritihHastoty{
        "Edit_Model",     "НЕ_Двиг",      "НЕ_i_КПП",     "Диам_наруж_вала", "Диам_внутр_вала",
        "Длина_на_схеме", "НЕ_кард_вала", "StaticText39", "НЕ_критич_вала"};
    static const std::vector<std::string_view> resultUgly{"bv_1",  "bh_1",  "bv_2", "bh_2",
                                                          "brez1", "brez2", "be"};
    // Result_ugly breaks out to the final return, so any value not listed here also gets the
    // joint-angle fields.
    switch (tab) {
    case RashetovTab::Koordin_tohki:
        return koordinTohki;
    case RashetovTab::Disbalans:
        return disbalans;
    case RashetovTab::Kritih_hastoty:
        return kritihHastoty;
    case RashetovTab::Result_ugly:
        break;
    }
    return resultUgly;
}

// A linear search that returns the member pointer paired with the first entry named `name`, or
// nullopt if no entry has it.
template <class Member>
std::optional<Member> memberNamed(const std::vector<std::pair<std::string_view, Member>>& fields,
                                  std::string_view name) {
    for (const auto& [fieldName, member] : fields)
        if (fieldName == name)
            return member;
    return std::nullopt;
}

} // namespace

// The disbalance tab serves two commands, one for each direction of the recalculation, so the tab
// alone does not identify a command.
const std::vector<SupplementaryCommand>& supplementaryCommands() {
    static const std::vector<SupplementaryCommand> commands{
        {"critical-speed", RashetovTab::Kritih_hastoty, calculateCriticalSpeed,
         criticalSpeedSummary},
        {"z-coordinate", RashetovTab::Koordin_tohki, calculateZCoordinate, zCoordinateSummary},
        {"specific-imbalance", RashetovTab::Disbalans, calculateSpecificImbalance,
         specificImbalanceSummary},
        {"imbalance", RashetovTab::Disbalans, calculateImbalance, imbalanceSummary},
        {"joint-angles", RashetovTab::Result_ugly, calculateJointAngles, jointAnglesSummary},
    };
    return commands;
}

// An exact match on the name, searched in table order; an unknown name gives nullptr, which the
// caller must check before use.
const SupplementaryCommand* findSupplementaryCommand(std::string_view name) {
    for (const SupplementaryCommand& command : supplementaryCommands())
        if (command.name == name)
            return &command;
    return nullptr;
}

// An empty object passes and leaves every value as it started. Fields are written one by one, so a
// failure on a later field leaves the earlier ones already changed.
Outcome readRashetovJson(std::string_view text, RashetovValues& values) {
    json root;
    if (Outcome error = parseInputJson(text, kFieldsFileWords, root); !error.isDone())
        return error;
    if (!root.is_object())
        return Outcome::failed(
            "Файл полей окна должен быть объектом JSON с разделом Form_Rashetov.");
    // Any top-level key other than Form_Rashetov stops the read, even when the file also holds
    // Form_Rashetov.
    for (const auto& [name, section] : root.items()) {
        if (name != kRashetovSection)
            return Outcome::failed("Неизвестный раздел «" + name +
                                   "» в файле полей окна; ожидается Form_Rashetov.");
        if (!section.is_object())
            return Outcome::failed("Раздел «Form_Rashetov» должен быть объектом JSON, а не " +
                                   std::string(typeInRussian(section)) + ".");
        for (const auto& item : section.items())
            if (Outcome error = readField(values, item.key(), item.value()); !error.isDone())
                return error;
    }
    return Outcome::done();
}

// Looks up each name first among the numbers, then the texts, then the flags. `*number` is the
// pointer to member, and `values.*` applies it. For the Disbalans tab this gives {"Form_Rashetov":
// {"NE_DB_i": …, …, "NE_UDB_1": …}}, six keys kept in tab order by ordered_json.
ordered_json rashetovTabJson(const RashetovValues& values, RashetovTab tab) {
    const FieldTable<RashetovValues>& table = tabFieldTable(tab);
    ordered_json fields = ordered_json::object();
    for (std::string_view name : fieldsInTabOrder(tab)) {
        const std::string key(name);
        if (auto number = memberNamed(table.numbers, name))
            fields[key] = values.**number;
        else if (auto text = memberNamed(table.texts, name))
            fields[key] = values.**text;
        else if (auto flag = memberNamed(table.flags, name))
            fields[key] = values.**flag;
    }
    ordered_json out;
    out[std::string(kRashetovSection)] = std::move(fields);
    return out;
}

} // namespace cardan
