#pragma once
// Letter case and white space by Unicode's rules, for text the player types. The two rules come
// from ICU (unicode_rules.cpp), or from the browser's own Unicode in the browser build.
#include <string>
#include <string_view>

namespace carpark {

// Upper case with the root locale's full mapping ("café" → "CAFÉ", "straße" → "STRASSE").
// Bytes that are not UTF-8 become U+FFFD.
std::string ToUpperUnicode(std::string_view utf8);

// Unicode's White_Space property (spaces, tabs, line ends, no-break and ideographic spaces).
bool IsUnicodeWhiteSpace(char32_t c);

// Without leading and trailing Unicode white space (spaces, tabs, line ends, no-break and
// ideographic spaces). Bytes that are not UTF-8 are kept as they are.
std::string TrimUnicode(std::string_view utf8);

}  // namespace carpark
