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

namespace {

// The code point starting at `at`, advancing past it; -1 for a malformed sequence (an
// overlong form, a surrogate, beyond U+10FFFF or cut short), which Qt would replace.
long nextCodePoint(std::string_view utf8, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    int length = lead < 0x80                   ? 1
                 : lead >= 0xC2 && lead < 0xE0 ? 2
                 : lead >= 0xE0 && lead < 0xF0 ? 3
                 : lead >= 0xF0 && lead < 0xF5 ? 4
                                               : 0;
    if (length == 0 || at + static_cast<std::size_t>(length) > utf8.size())
        return -1;
    long point = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(utf8[at + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80)
            return -1;
        point = point << 6 | (next & 0x3F);
    }
    static constexpr long kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < kLeast[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return -1;
    at += static_cast<std::size_t>(length);
    return point;
}

void appendUtf8(long point, std::string& out) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | point >> 6);
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | point >> 12);
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | point >> 18);
        out += static_cast<char>(0x80 | (point >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

} // namespace

bool foldedBeginsWith(std::string_view utf8, std::string_view foldedPrefix) {
    std::size_t at = 0, matched = 0;
    std::string folded; // one character's folding, reused
    while (matched < foldedPrefix.size()) {
        if (at == utf8.size())
            return false;
        const auto byte = static_cast<unsigned char>(utf8[at]);
        if (byte < 0x80) { // Latin letters, digits and signs: most sizes are only these
            const auto lower = static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + 32 : byte);
            if (foldedPrefix[matched] != lower)
                return false;
            ++at;
            ++matched;
            continue;
        }
        const long point = nextCodePoint(utf8, at);
        // What Qt replaces or drops (a malformed sequence, a leading byte order mark) is
        // compared as the whole text folds.
        if (point < 0 || (point == 0xFEFF && at == 3))
            return foldCase(utf8).compare(0, foldedPrefix.size(), foldedPrefix) == 0;
        folded.clear();
        // Cyrillic folds one letter to one letter; the few letters elsewhere that fold to
        // several (the German sharp s, ligatures) go through the whole rule.
        if (point >= 0x400 && point < 0x530) {
            appendUtf8(static_cast<long>(QChar::toCaseFolded(static_cast<uint>(point))), folded);
        } else {
            const uint ucs4 = static_cast<uint>(point);
            folded = QString::fromUcs4(&ucs4, 1).toCaseFolded().toStdString();
        }
        const std::size_t left = foldedPrefix.size() - matched;
        if (folded.size() >= left) // the prefix ends within this character's folding
            return folded.compare(0, left, foldedPrefix.substr(matched)) == 0;
        if (foldedPrefix.compare(matched, folded.size(), folded) != 0)
            return false;
        matched += folded.size();
    }
    return true;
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
