// What the calculator's input files share: the parse that refuses a key given twice, and
// the Russian names of JSON value types for the messages that name a fault.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace cardan {

// How the messages name the file: "Файл расклада" and "в файле расклада".
struct FileWords {
    std::string_view nominative;    // "Файл расклада"
    std::string_view prepositional; // "файле расклада"
};

inline constexpr FileWords kLayoutFileWords{"Файл расклада", "файле расклада"};

// Parses `text` into `root`. Returns a Russian message for text that is not JSON, for a key
// given twice in one object (nlohmann would keep the last silently) and for a number out of
// the range of a double.
std::optional<std::string> parseInputJson(std::string_view text, const FileWords& words,
                                          nlohmann::json& root);

// "строка", "число", "логическое значение", "null", "объект", "массив".
const char* typeInRussian(const nlohmann::json& value);

} // namespace cardan
