// Component choice by designation, the entry checks and the whole-or-nothing entry of a row.
#include "catalogue/component_entry.h"

#include "catalogue/fields.h"
#include "catalogue/model_writeout.h"
#include "catalogue/text.h"

namespace cardan::catalogue {

// Finds a component by its designation regardless of letter case, runs the entry checks of each
// form, and enters a new row as a whole or not at all. Each check fills an EntryCheck with at most
// one stop and any number of notices; checkGridRow picks the check by the dataset's table name, so
// that requireEntryChecks makes rows edited in a grid meet the same stops, though their notices
// are dropped there. enterRow checks text lengths before inserting, writes every value, then
// posts, cancelling the pending row on the first failure. readChosenModel reads a model file and
// lets an optional check reject it.
Dataset::LocateResult locateDesignation(Dataset& dataset, std::string_view field,
                                        std::string_view text) {
    // A negative index means the dataset has no such field; then, as for empty text, the search
    // falls through to the usual locate.
    const int column = dataset.fieldIndex(field);
    if (column >= 0 && !text.empty()) {
        // Both sides pass through foldCase, and the first row whose folded text matches wins, so a
        // later duplicate designation is never reached.
        const std::string wanted = foldCase(text);
        for (int row = 0; row < dataset.recordCount(); ++row) {
            if (foldCase(dataset.text(row, column)) != wanted)
                continue;
            Dataset::LocateResult result;
            // Found only when moving to the row succeeded; a failed move returns its status with
            // found false.
            result.status = dataset.moveToRow(row);
            result.found = result.status.ok();
            return result;
        }
    }
    // The usual locate also settles a pending row and reports a closed dataset.
    return dataset.locate(field, text);
}

// A missing designation stops at once, so no notices come with it; the other stops are tried
// flange, housing, format, and only the first missing one is reported.
EntryCheck checkPowerUnitInput(const PowerUnitInput& input) {
    EntryCheck check;
    if (input.designation.empty()) {
        check.stop = kMsgNoDesignation;
        return check;
    }
    // A zero length is only a notice here, unlike checkLengthInput, where it stops the entry.
    if (input.lengthMm == 0)
        check.notices.push_back(kMsgLengthZeroSure);
    if (input.flange.empty())
        check.stop = kMsgNoFlange;
    else if (input.housing.empty())
        check.stop = kMsgNoHousingSize;
    else if (!input.modelFormat)
        check.stop = kMsgNoModelFormat;
    return check;
}

EntryCheck checkLengthInput(std::string_view designation, double lengthMm) {
    EntryCheck check;
    if (designation.empty())
        check.stop = kMsgNoDesignation;
    else if (lengthMm == 0)
        check.stop = kMsgLengthZero;
    return check;
}

EntryCheck checkCoordinateInput(std::string_view name) {
    EntryCheck check;
    if (name.empty())
        check.stop = kMsgNoCoordinateName;
    return check;
}

EntryCheck checkAxleInput(std::string_view designation, double lxMm, double lyMm, double lzMm) {
    EntryCheck check;
    if (designation.empty()) {
        check.stop = kMsgNoAxleDesignation;
        return check;
    }
    // Each zero offset adds its own notice: lx 0, ly 12, lz 0 gives two notices and no stop.
    if (lxMm == 0)
        check.notices.push_back(kMsgLxZeroSure);
    if (lyMm == 0)
        check.notices.push_back(kMsgLyZeroSure);
    if (lzMm == 0)
        check.notices.push_back(kMsgLzZeroSure);
    return check;
}

// Tried in order side, length, size; with no side chosen the length is not looked at.
EntryCheck checkForkFlangeInput(bool sideChosen, double lengthMm, bool sizeChosen) {
    EntryCheck check;
    if (!sideChosen)
        check.stop = kMsgNoForkSide;
    else if (lengthMm == 0)
        check.stop = kMsgForkLengthZero;
    else if (!sizeChosen)
        check.stop = kMsgNoForkSize;
    return check;
}

Status checkEntryTexts(const Dataset& dataset, const std::vector<EntryValue>& values) {
    for (const EntryValue& entry : values) {
        const auto* text = std::get_if<std::string>(&entry.value);
        const int column = dataset.fieldIndex(entry.field);
        // Only text values for fields the dataset knows are measured; numbers, models and unknown
        // fields pass.
        if (!text || column < 0)
            continue;
        const FieldDef& def = dataset.fields()[column];
        if (def.kind != ColumnKind::Text)
            continue;
        // Counted in characters, not bytes: with a limit of 20, a text of 21 characters fails even
        // if another of fewer characters has more bytes.
        const int length = characterCount(*text);
        if (length > def.textLimit)
            return Status::failed("Текст поля «" + std::string(def.label) + "» (" +
                                  std::string(def.name) + ") слишком длинный: длина " +
                                  std::to_string(length) + ", допускается не больше " +
                                  std::to_string(def.textLimit) + ". Сократите его.");
    }
    return Status::done();
}

ChosenModel readChosenModel(const std::filesystem::path& file, std::string_view extension,
                            const ModelFileCheck& check) {
    ChosenModel chosen;
    chosen.status = readModelFile(file, chosen.bytes);
    // A read failure is returned as it is, with unusable left false; without a check the bytes are
    // taken unexamined.
    if (!chosen.status.ok() || !check)
        return chosen;
    // A rejected model keeps no bytes, so nothing of it can be stored by mistake.
    if (const Outcome usable = check(file, extension); !usable.isDone()) {
        chosen.status = Status::failed(usable.message);
        chosen.unusable = true;
        chosen.bytes.clear();
    }
    return chosen;
}

Status checkGridRow(const Dataset& dataset) {
    namespace f = fields;
    const std::string_view table = dataset.table().name;
    const auto text = [&dataset](std::string_view field) { return dataset.readText(field); };
    const auto number = [&dataset](std::string_view field) { return dataset.readNumber(field); };
    EntryCheck check;
    // Tables not named here leave the check empty, so their rows always pass.
    if (table == "Tab_KPP") {
        PowerUnitInput input;
        input.designation = text(f::Tab_KPP::Obozn);
        input.lengthMm = number(f::Tab_KPP::L);
        input.flange = text(f::Tab_KPP::Flanec);
        input.housing = text(f::Tab_KPP::SAE);
        // An empty extension leaves the format unset, which makes checkPowerUnitInput stop with
        // kMsgNoModelFormat.
        if (std::string format = text(f::Tab_KPP::Rashirenie); !format.empty())
            input.modelFormat = std::move(format);
        check = checkPowerUnitInput(input);
    } else if (table == "Tab_Induk") {
        check = checkLengthInput(text(f::Tab_Induk::Obozn_induk), number(f::Tab_Induk::L_induk));
    } else if (table == "Tab_PerehSAE") {
        check =
            checkLengthInput(text(f::Tab_PerehSAE::Obozn_pereh), number(f::Tab_PerehSAE::L_pereh));
    } else if (table == "Tab_Most") {
        check = checkAxleInput(text(f::Tab_Most::Obozn_most), number(f::Tab_Most::Lx_reduk),
                               number(f::Tab_Most::Ly_reduk), number(f::Tab_Most::Lz_reduk));
    } else if (table == "Tab_Koordin") {
        check = checkCoordinateInput(text(f::Tab_Koordin::Obozn_koordin));
    } else if (table == "Tab_Vil_Flan") {
        check = checkForkFlangeInput(!text(f::Tab_Vil_Flan::Identifikator).empty(),
                                     number(f::Tab_Vil_Flan::L_vil_flan),
                                     !text(f::Tab_Vil_Flan::T_vil_flan).empty());
    }
    return check.stop ? Status::failed(std::string(*check.stop)) : Status::done();
}

void requireEntryChecks(Dataset& dataset) {
    dataset.setRowCheck(&checkGridRow);
}

namespace {

// A model's bytes move into the row rather than being copied: a model may be large.
Status writeEntry(Dataset& dataset, EntryValue& entry) {
    if (const auto* text = std::get_if<std::string>(&entry.value))
        return dataset.writeText(entry.field, *text);
    if (const auto* number = std::get_if<double>(&entry.value))
        return dataset.writeNumber(entry.field, *number);
    if (const auto* integer = std::get_if<std::int64_t>(&entry.value))
        return dataset.writeNumber(entry.field, static_cast<double>(*integer));
    if (auto* bytes = std::get_if<Bytes>(&entry.value))
        return dataset.storeModel(entry.field, std::move(*bytes));
    return dataset.writeMissing(entry.field);
}

} // namespace

// The values are taken by value because writeEntry moves model bytes out of them.
Status enterRow(Dataset& dataset, std::vector<EntryValue> values) {
    // Text lengths are checked before insert, so a too long text leaves the dataset without a
    // pending row.
    Status status = checkEntryTexts(dataset, values);
    if (!status.ok())
        return status;
    status = dataset.insert();
    if (!status.ok())
        return status;
    for (EntryValue& entry : values) {
        status = writeEntry(dataset, entry);
        if (!status.ok())
            break;
    }
    if (status.ok())
        status = dataset.post();
    // A failed write or post cancels the inserted row, so no partly filled row remains.
    if (!status.ok())
        dataset.cancel();
    return status;
}

} // namespace cardan::catalogue
