// Writing text byte by byte where Qt is not at hand: a code point appended as UTF-8 (the
// size lists' files, the report's document text), and a number with three decimals and
// the decimal comma, as an engineer reads a drawing (the summaries of the layout and of
// the supplementary calculations, the calculator's tables, the sample catalogue's masses).
#pragma once

#include <cstdio>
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

} // namespace cardan
