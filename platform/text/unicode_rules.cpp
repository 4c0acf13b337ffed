// The Unicode rules of unicode_text.h by ICU.
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <climits>

#include "platform/text/unicode_text.h"

namespace carpark {

// The result is built in a UTF-16 copy, so upper case may be longer than the input.
std::string ToUpperUnicode(std::string_view utf8) {
    // ICU takes the length as int32_t; without this cut the cast below could turn it negative.
    if (utf8.size() > static_cast<size_t>(INT32_MAX)) utf8 = utf8.substr(0, INT32_MAX);
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    std::string out;
    // The root locale keeps the result independent of the system language: "i" gives "I" even
    // under a Turkish one.
    text.toUpper(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

bool IsUnicodeWhiteSpace(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)) != 0; }

}  // namespace carpark
