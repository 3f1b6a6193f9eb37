// Case folding, character counting and number formatting for catalogue values.
#include "catalogue/text.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>

namespace cardan::catalogue {

std::string foldCase(std::string_view utf8) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size()));
    return text.toCaseFolded().toStdString();
}

int characterCount(std::string_view utf8) {
    int count = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

std::string formatGeneral(double value, int digits) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    if (value == 0)
        return "0";

    // Round to the significant digits first; the exponent of the rounded value decides
    // between fixed and scientific notation.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
    std::string scientific = buffer;
    const std::size_t e = scientific.find('e');
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    std::string mantissa = scientific.substr(0, e);

    auto dropTrailingZeros = [](std::string& s) {
        const std::size_t point = s.find('.');
        if (point == std::string::npos)
            return;
        std::size_t end = s.find_last_not_of('0');
        if (end == point)
            --end;
        s.erase(end + 1);
    };

    std::string result;
    if (exponent >= digits || std::fabs(value) < 0.00001) {
        dropTrailingZeros(mantissa);
        result = mantissa + "E" + std::to_string(exponent);
    } else {
        const int decimals = std::max(0, digits - 1 - exponent);
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        result = buffer;
        dropTrailingZeros(result);
    }
    for (char& c : result)
        if (c == '.')
            c = ',';
    if (result == "-0")
        result = "0";
    return result;
}

std::optional<double> parseNumber(std::string_view text) {
    std::string s(text);
    const std::size_t begin = s.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return std::nullopt;
    s = s.substr(begin, s.find_last_not_of(" \t") - begin + 1);
    for (char& c : s)
        if (c == ',')
            c = '.';
    // The classic locale reads the point whatever the user's locale says.
    std::istringstream in(s);
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    if (in.fail() || !in.eof())
        return std::nullopt;
    return value;
}

} // namespace cardan::catalogue
