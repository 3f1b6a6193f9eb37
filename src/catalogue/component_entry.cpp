// Component choice by designation, the entry checks and the whole-or-nothing entry of a row.
#include "catalogue/component_entry.h"

#include "catalogue/text.h"

namespace cardan::catalogue {

Dataset::LocateResult locateDesignation(Dataset& dataset, std::string_view field,
                                        std::string_view text) {
    const int column = dataset.fieldIndex(field);
    if (column >= 0 && !text.empty()) {
        const std::string wanted = foldCase(text);
        for (int row = 0; row < dataset.recordCount(); ++row) {
            if (foldCase(dataset.text(row, column)) != wanted)
                continue;
            Dataset::LocateResult result;
            result.status = dataset.moveToRow(row);
            result.found = result.status.ok();
            return result;
        }
    }
    // The usual locate also settles a pending row and reports a closed dataset.
    return dataset.locate(field, text);
}

EntryCheck checkPowerUnitInput(const PowerUnitInput& input) {
    EntryCheck check;
    if (input.designation.empty()) {
        check.stop = kMsgNoDesignation;
        return check;
    }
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
    if (lxMm == 0)
        check.notices.push_back(kMsgLxZeroSure);
    if (lyMm == 0)
        check.notices.push_back(kMsgLyZeroSure);
    if (lzMm == 0)
        check.notices.push_back(kMsgLzZeroSure);
    return check;
}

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
        if (!text || column < 0)
            continue;
        const FieldDef& def = dataset.fields()[column];
        if (def.kind != ColumnKind::Text)
            continue;
        const int length = characterCount(*text);
        if (length > def.textLimit)
            return Status::failed("Текст поля «" + std::string(def.label) + "» (" +
                                  std::string(def.name) + ") слишком длинный: длина " +
                                  std::to_string(length) + ", допускается не больше " +
                                  std::to_string(def.textLimit) + ". Сократите его.");
    }
    return Status::done();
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

Status enterRow(Dataset& dataset, std::vector<EntryValue> values) {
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
    if (!status.ok())
        dataset.cancel();
    return status;
}

} // namespace cardan::catalogue
