// Text of the report as WordprocessingML. XML 1.0 carries no C0 control character but tab,
// line feed and carriage return, and no U+FFFE or U+FFFF; a word processor refuses a
// document holding one. Breaks and tabs inside <w:t> would be folded into blanks, so they
// become <w:br/> and <w:tab/>.
#include "supplementary/report/wordml_text.h"

#include "layout/text_writing.h"

#include <cstdint>

namespace cardan::report {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `pos` and moves past it; a malformed sequence (overlong,
// surrogate, beyond U+10FFFF, cut short) gives U+FFFD and moves past its first byte only.
char32_t nextCodePoint(const std::string& s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    if (pos + length > s.size()) {
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        const std::uint8_t next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += length;
    return cp;
}

// Characters with no place in the document: the C0 controls but tab and the line ends,
// DEL and the C1 controls (legal in XML but taken by some readers as damage), and the two
// non-characters XML excludes.
bool isDropped(char32_t cp) {
    if (cp == U'\t' || cp == U'\n' || cp == U'\r')
        return false;
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0xFFFE || cp == 0xFFFF;
}

void appendEscaped(std::string& out, char32_t cp) {
    switch (cp) {
    case U'&':
        out += "&amp;";
        break;
    case U'<':
        out += "&lt;";
        break;
    case U'>':
        out += "&gt;";
        break;
    case U'"':
        out += "&quot;";
        break;
    default:
        appendUtf8(out, cp);
    }
}

// Walks `text` and hands each kept character, each line break (CR LF counted once) and
// each tab to the callbacks.
template <typename Char, typename Break, typename Tab>
void walk(const std::string& text, Char onChar, Break onBreak, Tab onTab) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t cp = nextCodePoint(text, pos);
        if (cp == U'\r') {
            if (pos < text.size() && text[pos] == '\n')
                ++pos;
            onBreak();
        } else if (cp == U'\n') {
            onBreak();
        } else if (cp == U'\t') {
            onTab();
        } else if (!isDropped(cp)) {
            onChar(cp);
        }
    }
}

} // namespace

std::string runContent(const std::string& text) {
    std::string out;
    std::string pending;
    const auto flush = [&] {
        if (!pending.empty())
            out += "<w:t xml:space=\"preserve\">" + pending + "</w:t>";
        pending.clear();
    };
    walk(
        text, [&](char32_t cp) { appendEscaped(pending, cp); },
        [&] {
            flush();
            out += "<w:br/>";
        },
        [&] {
            flush();
            out += "<w:tab/>";
        });
    flush();
    return out;
}

std::string escapedPlainText(const std::string& text) {
    std::string out;
    walk(
        text, [&](char32_t cp) { appendEscaped(out, cp); }, [&] { out += ' '; },
        [&] { out += ' '; });
    return out;
}

} // namespace cardan::report
