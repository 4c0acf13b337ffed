#pragma once
// Letter case and white space by Unicode's rules (ICU), for text the player types.
#include <string>
#include <string_view>

namespace carpark {

// Upper case with the root locale's full mapping ("café" → "CAFÉ", "straße" → "STRASSE").
// Bytes that are not UTF-8 become U+FFFD.
std::string ToUpperUnicode(std::string_view utf8);

// Without leading and trailing Unicode white space (spaces, tabs, line ends, no-break and
// ideographic spaces). Bytes that are not UTF-8 are kept as they are.
std::string TrimUnicode(std::string_view utf8);

}  // namespace carpark
