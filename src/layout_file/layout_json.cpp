// Reading the calculator's layout file (sections by window, fields by their window names,
// every fault named in Russian) and writing its results as JSON or as a readable summary
// grouped like the main window's result panel.
#include "layout_json.h"

#include "json_input.h"
#include "layout/placement.h"
#include "layout/search_bounds.h"
#include "layout/shaft.h"
#include "layout/text_writing.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

namespace cardan {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Names a field for the messages: quoted("Form_KPP", "NE_X") gives «Form_KPP.NE_X».
std::string quoted(std::string_view section, std::string_view field) {
    return "«" + std::string(section) + "." + std::string(field) + "»";
}

// The scene holds singles: a larger magnitude could only become an infinite coordinate.
constexpr double kLargestNumber = std::numeric_limits<float>::max();

// Reads one field of the file into `record` when the record has a field of that name among
// `inputs` (every field of the record when `inputs` is empty).
template <class Record>
FieldRead readField(Record& record, const std::vector<std::string_view>& inputs,
                    const std::string& key, const json& value, const std::string& where,
                    std::string& error) {
    // A key that the record has but the list leaves out reads as NotHere, so readSection refuses
    // it as unknown. This keeps the computed fields out of the file.
    if (!inputs.empty() && std::find(inputs.begin(), inputs.end(), key) == inputs.end())
        return FieldRead::NotHere;
    return readRecordField(record, key, value, where, kLargestNumber, error);
}

// The records a section of the file fills, each with the fields it takes from the file.
using FieldReader = std::function<FieldRead(const std::string& key, const json& value,
                                            const std::string& where, std::string& error)>;

// The record is held by reference and the list is copied. A reader must therefore be called only
// while its record lives; readLayoutFile uses its readers before its local record goes.
template <class Record>
FieldReader fieldsOf(Record& record, std::vector<std::string_view> inputs = {}) {
    return [&record, inputs](const std::string& key, const json& value, const std::string& where,
                             std::string& error) {
        return readField(record, inputs, key, value, where, error);
    };
}

Outcome readSection(const json& section, const std::string& sectionName,
                    const std::vector<FieldReader>& readers) {
    // An array or a number in place of a section is refused before any of its fields is looked at.
    if (!section.is_object())
        return Outcome::failed("Раздел «" + sectionName + "» должен быть объектом JSON, а не " +
                               typeInRussian(section) + ".");
    for (const auto& item : section.items()) {
        const std::string where = quoted(sectionName, item.key());
        std::string error;
        FieldRead result = FieldRead::NotHere;
        // The readers are tried in their order, and the first that recognises the key decides. A
        // name known to two readers goes to the earlier one.
        for (const FieldReader& read : readers) {
            result = read(item.key(), item.value(), where, error);
            if (result != FieldRead::NotHere)
                break;
        }
        // The first faulty field ends the read; later fields are not looked at.
        if (result == FieldRead::Failed)
            return Outcome::failed(error);
        // A key that no reader knows fails the whole read instead of being skipped, so a misspelt
        // field does not pass unnoticed.
        if (result == FieldRead::NotHere)
            return Outcome::failed("Неизвестное поле " + where + " в файле компоновки.");
    }
    return Outcome::done();
}

// Fields come out in table order: numbers, texts, choices, then flags. ordered_json keeps that
// order in the written text.
template <class Record> ordered_json recordJson(const Record& record) {
    const FieldTable<Record>& table = fieldTable<Record>();
    ordered_json out = ordered_json::object();
    for (const auto& [name, member] : table.numbers)
        out[std::string(name)] = record.*member;
    for (const auto& [name, member] : table.texts)
        out[std::string(name)] = record.*member;
    for (const auto& [name, member] : table.choices)
        out[std::string(name)] = record.*member;
    for (const auto& [name, member] : table.flags)
        out[std::string(name)] = record.*member;
    return out;
}

// A field of the file outside the records: a text or a number held elsewhere.
FieldReader textField(std::string_view name, std::string& target) {
    return [name, &target](const std::string& key, const json& value, const std::string& where,
                           std::string& error) {
        // Only the exact key counts; any other key goes on to the next reader.
        if (key != name)
            return FieldRead::NotHere;
        if (!value.is_string()) {
            error =
                "Поле " + where + " должно быть строкой, а в файле — " + typeInRussian(value) + ".";
            return FieldRead::Failed;
        }
        target = value.get<std::string>();
        return FieldRead::Done;
    };
}

FieldReader numberField(std::string_view name, double& target) {
    return [name, &target](const std::string& key, const json& value, const std::string& where,
                           std::string& error) {
        if (key != name)
            return FieldRead::NotHere;
        if (!value.is_number()) {
            error =
                "Поле " + where + " должно быть числом, а в файле — " + typeInRussian(value) + ".";
            return FieldRead::Failed;
        }
        // This uses the same bound and the same message as readRecordField uses for record
        // numbers, so both kinds of field fail alike.
        if (!(std::fabs(value.get<double>()) <= kLargestNumber)) {
            error = "Поле " + where + " вне допустимого диапазона чисел.";
            return FieldRead::Failed;
        }
        target = value.get<double>();
        return FieldRead::Done;
    };
}

// Only number and text fields count. These are the two kinds restoreMainWindowInputs copies back,
// so choices and flags are never listed.
template <class Record> bool isFieldOf(std::string_view key) {
    const FieldTable<Record>& table = fieldTable<Record>();
    const auto named = [key](const auto& field) { return field.first == key; };
    return std::any_of(table.numbers.begin(), table.numbers.end(), named) ||
           std::any_of(table.texts.begin(), table.texts.end(), named);
}

// The version of the file: absent for format 1, else a whole number the program knows.
Outcome readVersion(const json& root, int& version) {
    const auto found = root.find(std::string(kLayoutVersionKey));
    // A file with no version key is read as format 1.
    if (found == root.end()) {
        version = 1;
        return Outcome::done();
    }
    // 2.0 is parsed as a floating number and refused, as are 0 and −1. Only a whole number of at
    // least 1 passes.
    if (!found->is_number_integer() || found->get<long long>() < 1)
        return Outcome::failed("Поле «" + std::string(kLayoutVersionKey) +
                               "» должно быть целым положительным номером формата.");
    // A format newer than kLayoutFormatVersion is refused outright rather than read in part.
    if (found->get<long long>() > kLayoutFormatVersion)
        return Outcome::failed("Файл компоновки записан более новой версией программы (формат " +
                               std::to_string(found->get<long long>()) +
                               "); эта версия читает форматы с 1 по " +
                               std::to_string(kLayoutFormatVersion) + ". Обновите программу.");
    // The value lies within 1..kLayoutFormatVersion here, so narrowing it to int keeps it.
    version = found->get<int>();
    return Outcome::done();
}

// The first field of a record holding a number that JSON cannot carry.
template <class Record> Outcome unwritableNumber(const Record& record, std::string_view section) {
    for (const auto& [name, member] : fieldTable<Record>().numbers)
        if (!std::isfinite(record.*member))
            return Outcome::failed("Поле " + quoted(section, name) +
                                   " не является конечным числом; компоновка не записана.");
    return Outcome::done();
}

} // namespace

Outcome readLayoutFile(std::string_view text, LayoutFile& file) {
    json root;
    if (Outcome error = parseInputJson(text, kLayoutFileWords, root); !error.isDone())
        return error;
    if (!root.is_object())
        return Outcome::failed("Файл компоновки должен быть объектом JSON с разделами Form_KPP, "
                               "Form_Most, Form_vilki_flancy и Form_Glavn.");
    int version = 1;
    if (Outcome error = readVersion(root, version); !error.isDone())
        return error;

    // Everything is read into this local record, and `file` is replaced only at the end. A failed
    // read therefore leaves the caller's file as it was.
    LayoutFile read;
    read.version = version;
    Layout& layout = read.layout;
    // These four selections are the only fork flange fields the file sets, and writeLayoutFile
    // writes the same four.
    const std::vector<std::string_view> forkFlangeInputs{
        "NE_vybor_L_vil_flan_KPP", "Edit_vybor_T_vil_flan_KPP", "NE_vybor_L_vil_flan_most",
        "Edit_vybor_T_vil_most"};
    // What each section of the file may set; the computed fields are never read. Format 1
    // takes the main window's texts only: its other inputs come from the applies.
    std::vector<std::pair<const char*, std::vector<FieldReader>>> sections{
        {"Form_KPP", {fieldsOf(layout.powerUnit)}},
        {"Form_Most", {fieldsOf(layout.axle)}},
        {"Form_vilki_flancy", {fieldsOf(layout.forkFlanges, forkFlangeInputs)}},
        // The texts sit on the input panel, the scheme choice on the result panel.
        {"Form_Glavn",
         {fieldsOf(layout.inputs, {"Edit_Model", "Edit_Dvig", "Edit_Kardan", "Edit1"}),
          fieldsOf(layout.results, {"RadioGroup_shema"})}},
    };
    // The indices follow the order of the list above: 0 is Form_KPP and 3 is Form_Glavn.
    // Reordering that list would hand these readers to other sections. From format 2 on, the main
    // window takes all its inputs and the notes.
    if (version >= 2) {
        sections[0].second.push_back(textField("ComboBox_PerehSAE", read.adapter));
        sections[0].second.push_back(textField("ComboBox_Induk", read.inductor));
        sections[3].second = {fieldsOf(layout.inputs),
                              fieldsOf(layout.results, {"RadioGroup_shema"}),
                              textField("Memo_Primech", read.notes)};
        // This section is only listed from format 2, so a version-1 file that holds it is refused
        // below as an unknown section.
        sections.push_back({"Form_Search_Kard_val",
                            {textField("Nomer", layout.transferredShaft.nomer),
                             numberField("Lmin", layout.transferredShaft.lminMm),
                             numberField("Lmax", layout.transferredShaft.lmaxMm)}});
    }
    // The wrapped reader sets this flag when NE_fi_issled is read. An absent phase therefore stays
    // untyped, and writeLayoutFile leaves it out again.
    bool phaseTyped = false;
    if (version >= 3)
        sections.push_back(
            {"Form_Kinematika",
             {numberField("NE_n_vala", read.kinematics.rpm),
              [&phaseTyped, reader = numberField("NE_fi_issled", read.kinematics.phaseDeg)](
                  const std::string& key, const json& value, const std::string& where,
                  std::string& error) {
                  const FieldRead result = reader(key, value, where, error);
                  phaseTyped = phaseTyped || result == FieldRead::Done;
                  return result;
              }}});
    // Sections may come in any order. Each is read once, because the parse refuses a repeated key.
    for (const auto& [name, section] : root.items()) {
        if (name == kLayoutVersionKey)
            continue;
        // The binding is captured through a reference init-capture, because a C++17 lambda cannot
        // capture a structured binding directly.
        const auto known = std::find_if(sections.begin(), sections.end(),
                                        [&name = name](const auto& s) { return name == s.first; });
        // The list of expected sections in the message grows with the format. Version 3 also names
        // the search and kinematics sections.
        if (known == sections.end())
            return Outcome::failed(
                "Неизвестный раздел «" + name +
                "» в файле компоновки; ожидаются Form_KPP, Form_Most, "
                "Form_vilki_flancy и Form_Glavn" +
                (version >= 3 ? std::string(", а также Form_Search_Kard_val и Form_Kinematika.")
                 : version >= 2 ? std::string(", а также Form_Search_Kard_val.")
                                : "."));
        if (Outcome error = readSection(section, name, known->second); !error.isDone())
            return error;
    }
    // The section's presence alone marks the shaft as transferred, even with no fields in it; an
    // absent section leaves it false.
    layout.transferredShaft.transferred = root.contains("Form_Search_Kard_val");
    read.kinematics.phaseTyped = phaseTyped;
    // The kinematics study is checked only after every section is read, so the speed and the phase
    // are judged together. The fault gets the section name in front.
    if (Outcome fault = kinematicsStudyFault(read.kinematics); !fault.isDone())
        return Outcome::failed("Раздел «Form_Kinematika»: " + fault.message);
    // The main window's own fields the file gives win over the applies' copies.
    if (const auto glavn = root.find("Form_Glavn"); glavn != root.end())
        for (const auto& item : glavn->items())
            if (isFieldOf<Ishod_dannye>(item.key()))
                read.mainWindowFields.push_back(item.key());
    file = std::move(read);
    return Outcome::done();
}

// Only the layout is kept: the version, adapter, inductor, notes, kinematics and the list of main
// window fields are dropped. On failure `layout` is left untouched.
Outcome readLayoutJson(std::string_view text, Layout& layout) {
    LayoutFile file;
    if (Outcome error = readLayoutFile(text, file); !error.isDone())
        return error;
    layout = std::move(file.layout);
    return Outcome::done();
}

// Every check runs before any text is built, so a refused layout leaves `text` as it was. Of the
// records, the first faulty one in the order KPP, axle, fork flanges, main window is the one
// named.
Outcome writeLayoutFile(const LayoutFile& file, std::string& text) {
    const Layout& l = file.layout;
    if (Outcome fault = unwritableNumber(l.powerUnit, "Form_KPP"); !fault.isDone())
        return fault;
    if (Outcome fault = unwritableNumber(l.axle, "Form_Most"); !fault.isDone())
        return fault;
    if (Outcome fault = unwritableNumber(l.forkFlanges, "Form_vilki_flancy"); !fault.isDone())
        return fault;
    if (Outcome fault = unwritableNumber(l.inputs, "Form_Glavn"); !fault.isDone())
        return fault;
    // The lengths are checked only for a transferred shaft, which is the only case in which they
    // are written.
    if (l.transferredShaft.transferred &&
        (!std::isfinite(l.transferredShaft.lminMm) || !std::isfinite(l.transferredShaft.lmaxMm)))
        return Outcome::failed("Длины переданного вала не являются конечными числами; "
                               "компоновка не записана.");
    // This is the same study check that readLayoutFile applies after reading.
    if (Outcome fault = kinematicsStudyFault(file.kinematics); !fault.isDone())
        return Outcome::failed("Окно кинематики: " + fault.message + " Компоновка не записана.");

    ordered_json out;
    // It is inserted first, so the version key leads the written file.
    out[std::string(kLayoutVersionKey)] = kLayoutFormatVersion;
    ordered_json kpp = recordJson(l.powerUnit);
    kpp["ComboBox_PerehSAE"] = file.adapter;
    kpp["ComboBox_Induk"] = file.inductor;
    out["Form_KPP"] = std::move(kpp);
    out["Form_Most"] = recordJson(l.axle);
    // Written field by field: only the four selections that readLayoutFile accepts go out, and the
    // computed fork flange fields stay out.
    out["Form_vilki_flancy"] = {
        {"NE_vybor_L_vil_flan_KPP", l.forkFlanges.NE_vybor_L_vil_flan_KPP},
        {"Edit_vybor_T_vil_flan_KPP", l.forkFlanges.Edit_vybor_T_vil_flan_KPP},
        {"NE_vybor_L_vil_flan_most", l.forkFlanges.NE_vybor_L_vil_flan_most},
        {"Edit_vybor_T_vil_most", l.forkFlanges.Edit_vybor_T_vil_most}};
    ordered_json glavn = recordJson(l.inputs);
    glavn["RadioGroup_shema"] = l.results.RadioGroup_shema;
    glavn["Memo_Primech"] = file.notes;
    out["Form_Glavn"] = std::move(glavn);
    if (l.transferredShaft.transferred)
        out["Form_Search_Kard_val"] = {{"Nomer", l.transferredShaft.nomer},
                                       {"Lmin", l.transferredShaft.lminMm},
                                       {"Lmax", l.transferredShaft.lmaxMm}};
    // The speed is always written. The phase is written only when typed, so reading the file back
    // gives the same phaseTyped.
    ordered_json kinematics = {{"NE_n_vala", file.kinematics.rpm}};
    if (file.kinematics.phaseTyped)
        kinematics["NE_fi_issled"] = file.kinematics.phaseDeg;
    out["Form_Kinematika"] = std::move(kinematics);
    try {
        // The text is indented by two spaces and ends with a newline. nlohmann throws type_error
        // when a string is not valid UTF-8, and `text` is then left as it was.
        text = out.dump(2) + "\n";
    } catch (const nlohmann::json::type_error&) {
        return Outcome::failed("Текст компоновки содержит символы не в кодировке UTF-8; "
                               "компоновка не записана.");
    }
    return Outcome::done();
}

Outcome computeLayoutFile(const LayoutFile& file, Layout& layout, Scene& scene) {
    // As the applies and the opening of a saved layout do: place, copy, then the main
    // window's own inputs when the file holds them.
    layout = file.layout;
    placePowerUnit(layout, scene);
    // The order matters. The main window is filled from the axle first, then
    // restoreMainWindowInputs puts back the values the file gave, so the file's own values win.
    // The calculation then sees the final inputs.
    copyAxleToMainWindow(layout);
    restoreMainWindowInputs(file, layout);
    return runShaftCalculation(layout, scene, {});
}

void restoreMainWindowInputs(const LayoutFile& file, Layout& layout) {
    // This is a linear search over the listed names; a name listed twice is copied twice with the
    // same value.
    const auto given = [&file](std::string_view name) {
        return std::find(file.mainWindowFields.begin(), file.mainWindowFields.end(), name) !=
               file.mainWindowFields.end();
    };
    const FieldTable<Ishod_dannye>& table = fieldTable<Ishod_dannye>();
    // Only the names the file actually held are copied. Every other input keeps what the copy from
    // the axle set.
    for (const auto& [name, member] : table.numbers)
        if (given(name))
            layout.inputs.*member = file.layout.inputs.*member;
    for (const auto& [name, member] : table.texts)
        if (given(name))
            layout.inputs.*member = file.layout.inputs.*member;
}

// Unlike the layout file, this writes every field of the three records, computed ones included,
// plus the colours and the search bounds.
ordered_json resultsJson(const Layout& layout) {
    ordered_json out;
    out["Ishod_dannye"] = recordJson(layout.inputs);
    out["Rezult_rash"] = recordJson(layout.results);
    out["Form_vilki_flancy"] = recordJson(layout.forkFlanges);
    // The colours are written as their hex text through hexOf.
    out["Colours"] = {{"NE_brez_most", hexOf(layout.results.brezMostColour)},
                      {"NE_brez_KPP", hexOf(layout.results.brezKppColour)},
                      {"NE_be", hexOf(layout.results.beColour)}};
    // The bounds the main window fills into the search window, from the same results.
    const SearchLengthBounds bounds =
        searchLengthBounds(layout.results.NE_Lkard_flan, layout.results.NE_Lkard_flan_proboy,
                           layout.results.NE_Lkard_flan_otboy);
    out["Form_Search_Kard_val"] = {{"NE_Lmin_kard", bounds.lminMm},
                                   {"NE_Lmax_kard", bounds.lmaxMm}};
    return out;
}

namespace {

// Three decimals with the decimal comma, as an engineer reads a drawing.
std::string num(double value) {
    // 12.5 gives "12,500", with no padding because the width is zero.
    return decimalComma(value);
}

// Green and Red add their name in Russian; any other colour adds nothing.
const char* colourWord(FontColour colour) {
    return colour == FontColour::Green ? " (зелёный)"
           : colour == FontColour::Red ? " (красный)"
                                       : "";
}

} // namespace

std::string readableSummary(const Layout& layout) {
    const Ishod_dannye& i = layout.inputs;
    const Rezult_rash& r = layout.results;
    std::string s;
    // Each line ends with a newline, the empty one included, so the groups are separated by a
    // blank line.
    auto line = [&s](const std::string& text) { s += text + "\n"; };

    line("Исходные данные:");
    line("  Координаты (*) привязки КПП(АКПП), эл.двиг.:  X: " + num(i.NE_X) +
         "  Y: " + num(i.NE_Y) + "  Z: " + num(i.NE_Z) + "  al_V: " + num(i.NE_al_v) +
         "  al_G: " + num(i.NE_al_g));
    line("  Координаты моста:  Lx: " + num(i.NE_X_most) + "  Ly: " + num(i.NE_Y_most) + "  Lz: " +
         num(i.NE_Z_most) + "  al_V: " + num(i.NE_al_v_most) + "  al_G: " + num(i.NE_al_g_most));
    // The flange designations are inserted as typed, in brackets after their lengths.
    line("  Фланцы-вилки:  Lкпп: " + num(i.NE_flan_vil_KPP) + " (" + i.Edit_flan_vil_KPP +
         ")  Lмост: " + num(i.NE_flan_vil_most) + " (" + i.Edit_flan_vil_most + ")");
    line("  Подвеска моста:  Величина пробоя: " + num(i.NE__proboy) +
         "  Величина отбоя: " + num(i.NE__otboy));
    line("");
    line("Результаты расчёта:");
    line("Координаты центров шарниров:");
    line("  Моста:        X= " + num(r.NE_koordin_harnir_most_x) +
         "  Y= " + num(r.NE_koordin_harnir_most_y) + "  Z= " + num(r.NE_koordin_harnir_most_z));
    line("  МКПП(АКПП):   X= " + num(r.NE_koordin_harnir_KPP_x) +
         "  Y= " + num(r.NE_koordin_harnir_KPP_y) + "  Z= " + num(r.NE_koordin_harnir_KPP_z));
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
    // StaticText_v_norme is appended verbatim after the equivalent angle.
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
    // Any value other than kSchemeZZ is shown as Z-W.
    line(std::string("  Выбор схемы установки: ") +
         (r.RadioGroup_shema == kSchemeZZ ? "схема Z-Z" : "схема Z-W"));
    line("  Суммарный: fi= " + num(r.NE_fi_summar));
    // The text ends with a newline after its last line.
    return s;
}

} // namespace cardan
