// The values a catalogue row holds, shared by the datasets and both catalogue engines.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace cardan::catalogue {

using Bytes = std::vector<std::uint8_t>;
// One field of one row: missing, an integer (keys, integer and yes/no columns), a double,
// a text or the bytes of a model.
using Value = std::variant<std::monostate, std::int64_t, double, std::string, Bytes>;
// The fields of one row in the order of its table's fields.
using Row = std::vector<Value>;

} // namespace cardan::catalogue
