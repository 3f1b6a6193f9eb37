// The parse of the calculator's input files: JSON with every key of an object given once,
// and the Russian names of the value types for the fault messages.
#include "json_input.h"

#include <set>
#include <vector>

namespace cardan {

using nlohmann::json;

namespace {

// nlohmann keeps the last of two equal keys; an input file must not lose a value silently,
// so the parse watches the keys of every open object.
struct RepeatedKeyWatch {
    std::vector<std::set<std::string>> keysOfOpenObjects;
    std::optional<std::string> first;

    bool operator()(int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start)
            keysOfOpenObjects.emplace_back();
        else if (event == json::parse_event_t::object_end && !keysOfOpenObjects.empty())
            keysOfOpenObjects.pop_back();
        else if (event == json::parse_event_t::key && !keysOfOpenObjects.empty() &&
                 !keysOfOpenObjects.back().insert(parsed.get<std::string>()).second && !first)
            first = parsed.get<std::string>();
        return true;
    }
};

} // namespace

Outcome parseInputJson(std::string_view text, const FileWords& words, json& root) {
    try {
        RepeatedKeyWatch watch;
        root = json::parse(text, [&watch](int depth, json::parse_event_t event, json& parsed) {
            return watch(depth, event, parsed);
        });
        if (watch.first)
            return Outcome::failed("Ключ «" + *watch.first + "» указан в " +
                                   std::string(words.prepositional) + " дважды.");
    } catch (const json::parse_error& e) {
        return Outcome::failed(std::string(words.nominative) +
                               " не является правильным JSON (ошибка около байта " +
                               std::to_string(e.byte) + ").");
    } catch (const json::out_of_range&) {
        return Outcome::failed(std::string(words.nominative) +
                               " содержит число вне допустимого диапазона.");
    }
    return Outcome::done();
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

} // namespace cardan
