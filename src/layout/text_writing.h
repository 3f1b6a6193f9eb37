// Writing text byte by byte where Qt is not at hand: a code point appended as UTF-8 (the
// size lists' files, the report's document text), and a number with three decimals and
// the decimal comma, as an engineer reads a drawing (the summaries of the layout and of
// the supplementary calculations, the calculator's tables, the sample catalogue's masses);
// and a number as the windows' numeric fields show it (the fields themselves, the layout
// report).
#pragma once

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace cardan {

// Appends `codePoint` (at most U+10FFFF) to `out` in UTF-8.
inline void appendUtf8(std::string& out, char32_t codePoint) {
    const char32_t cp = codePoint;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// `value` rounded to `decimals` places with a decimal comma ("12,500"), right-aligned with
// blanks in `width` characters when it is shorter.
inline std::string decimalComma(double value, int decimals = 3, int width = 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
    std::string text(buffer);
    for (char& c : text)
        if (c == '.')
            c = ',';
    return text;
}

// `value` as a numeric field shows it: `decimals` places (at most 20) with a decimal
// comma, an exact half rounded away from zero ("0,3" for 0.25), no sign on a value that
// rounds to zero, and "NAN", "INF", "-INF" for what is not a number.
inline std::string fieldNumber(double value, int decimals = 1) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    double magnitude = std::fabs(value);
    // printf rounds an exact half to even. Twenty-five digits more show whether the value
    // is such a half: a double near one lies far further than 1e-25 of its decimal places
    // from it unless it is it.
    char probe[400];
    std::snprintf(probe, sizeof probe, "%.*f", decimals + 25, magnitude);
    const char* tail = std::strchr(probe, '.') + 1 + decimals;
    if (tail[0] == '5' && std::strspn(tail + 1, "0") == std::strlen(tail + 1))
        magnitude = std::nextafter(magnitude, INFINITY);
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, magnitude);
    std::string text(buffer);
    if (std::signbit(value) && text.find_first_of("123456789") != std::string::npos)
        text.insert(0, 1, '-');
    for (char& c : text)
        if (c == '.')
            c = ',';
    return text;
}

} // namespace cardan
