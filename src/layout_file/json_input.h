// What the calculator's input files share: the parse that refuses a key given twice, and
// the Russian names of JSON value types for the messages that name a fault.
#pragma once

#include "layout/outcome.h"
#include "layout/records.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace cardan {

// How the messages name the file: "Файл компоновки" and "в файле компоновки".
struct FileWords {
    std::string_view nominative;    // "Файл компоновки"
    std::string_view prepositional; // "файле компоновки"
};

inline constexpr FileWords kLayoutFileWords{"Файл компоновки", "файле компоновки"};

// Parses `text` into `root`. Fails with a Russian message for text that is not JSON, for a
// key given twice in one object (nlohmann would keep the last silently) and for a number out
// of the range of a double.
Outcome parseInputJson(std::string_view text, const FileWords& words, nlohmann::json& root);

// "строка", "число", "логическое значение", "null", "объект", "массив".
const char* typeInRussian(const nlohmann::json& value);

enum class FieldRead { NotHere, Done, Failed };

// Reads the file's field `key` (named `where` in the messages) into the member of `record`
// of that name by the record's field table: a number of magnitude up to `largest`, a text,
// a choice of item 0 or 1, or a flag, each refused in Russian for a value of another kind.
// NotHere when the record has no field of that name.
template <class Record>
FieldRead readRecordField(Record& record, const std::string& key, const nlohmann::json& value,
                          const std::string& where, double largest, std::string& error) {
    auto fail = [&error](std::string text) {
        error = std::move(text);
        return FieldRead::Failed;
    };
    auto wrongType = [&](const char* expected) {
        return fail("Поле " + where + " должно быть " + expected + ", а в файле — " +
                    typeInRussian(value) + ".");
    };
    const FieldTable<Record>& table = fieldTable<Record>();
    for (const auto& [name, member] : table.numbers) {
        if (name != key)
            continue;
        if (!value.is_number())
            return wrongType("числом");
        const double number = value.get<double>();
        if (!(std::fabs(number) <= largest))
            return fail("Поле " + where + " вне допустимого диапазона чисел.");
        record.*member = number;
        return FieldRead::Done;
    }
    for (const auto& [name, member] : table.texts) {
        if (name != key)
            continue;
        if (!value.is_string())
            return wrongType("строкой");
        record.*member = value.template get<std::string>();
        return FieldRead::Done;
    }
    for (const auto& [name, member] : table.choices) {
        if (name != key)
            continue;
        if (!value.is_number_integer() || value.template get<long long>() < 0 ||
            value.template get<long long>() > 1)
            return fail("Поле " + where + " должно быть номером пункта: 0 или 1.");
        record.*member = value.template get<int>();
        return FieldRead::Done;
    }
    for (const auto& [name, member] : table.flags) {
        if (name != key)
            continue;
        if (!value.is_boolean())
            return wrongType("логическим значением (true или false)");
        record.*member = value.template get<bool>();
        return FieldRead::Done;
    }
    return FieldRead::NotHere;
}

} // namespace cardan
