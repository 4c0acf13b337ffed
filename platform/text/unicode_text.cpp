#include "platform/text/unicode_text.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <climits>

namespace carpark {

namespace {
bool IsBlank(UChar32 c) { return c >= 0 && IsUnicodeWhiteSpace(static_cast<char32_t>(c)); }
}  // namespace

// One pass forward: the text runs from the first code point that is not white space to the end of
// the last one (a byte that is not UTF-8 counts as text).
std::string TrimUnicode(std::string_view utf8) {
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(std::min(utf8.size(), static_cast<size_t>(INT32_MAX)));
    int32_t begin = -1, end = 0;
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (IsBlank(c)) continue;
        if (begin < 0) begin = start;
        end = i;
    }
    if (begin < 0) return {};
    return std::string(utf8.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin)));
}

}  // namespace carpark
