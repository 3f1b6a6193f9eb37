// Text rules the catalogue shares with its windows: comparison without regard to letter
// case (Cyrillic as well as Latin), the general number format with the decimal comma, and
// reading a number the user typed with a comma or a point.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cardan::catalogue {

// Unicode case folding of UTF-8 text, so that "мк-15" and "МК-15" compare equal.
std::string foldCase(std::string_view utf8);

// Whether `utf8` begins with `foldedPrefix`, letter case ignored: the text is folded as
// foldCase does, but character by character and only as far as the prefix reaches, so a
// long value costs no more than the prefix. `foldedPrefix` is already folded.
bool foldedBeginsWith(std::string_view utf8, std::string_view foldedPrefix);

// Number of characters (code points) in UTF-8 text, as a text column's limit counts them.
int characterCount(std::string_view utf8);

// General format: up to `digits` significant digits, trailing zeros dropped, decimal comma;
// scientific ("1,5E20", "1E-6") when the integer part has more digits than that or the
// magnitude is below 0,00001. 250.5 gives "250,5", 7 gives "7", -900 gives "-900".
std::string formatGeneral(double value, int digits = 15);

// A number typed with a decimal comma or point, blanks around allowed; nullopt when the
// text is not a whole number (for example "12a" or "").
std::optional<double> parseNumber(std::string_view text);

} // namespace cardan::catalogue
