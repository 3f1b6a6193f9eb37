// Text of the report as WordprocessingML: any UTF-8 the engineer typed becomes run content
// that every word processor reads (markup characters escaped, line breaks and tabs as
// their own elements, characters XML cannot carry left out).
#pragma once

#include <string>

namespace cardan::report {

// `text` as the inside of a run: <w:t> pieces, <w:br/> for a line break (LF, CR or CR LF),
// <w:tab/> for a tab. Control characters are dropped and malformed UTF-8 becomes U+FFFD.
std::string runContent(const std::string& text);

// `text` as the character data of a plain element (document properties): escaped, with
// line breaks and tabs turned into blanks and the same characters dropped as above.
std::string escapedPlainText(const std::string& text);

} // namespace cardan::report
