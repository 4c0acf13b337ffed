/*
 * Trims Unicode white space by decoding forward from the start and backward from the end, then
 * copies what lies between unchanged.
 */
#include "platform/core/unicode_text.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <climits>

namespace carpark {

namespace {
// Malformed bytes decode to a negative value and count as not blank, so trimming stops at them.
bool IsBlank(UChar32 c) { return c >= 0 && IsUnicodeWhiteSpace(static_cast<char32_t>(c)); }
}  // namespace

std::string TrimUnicode(std::string_view utf8) {
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(std::min(utf8.size(), static_cast<size_t>(INT32_MAX)));
    int32_t begin = 0;
    while (begin < length) {
        int32_t next = begin;
        UChar32 c;
        U8_NEXT(s, next, length, c);
        if (!IsBlank(c)) break;
        begin = next;
    }
    int32_t end = length;
    // All-blank text has already brought begin to length, so this loop is skipped and the result
    // is empty.
    while (end > begin) {
        int32_t previous = end;
        UChar32 c;
        U8_PREV(s, begin, previous, c);
        if (!IsBlank(c)) break;
        end = previous;
    }
    return std::string(utf8.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin)));
}

}  // namespace carpark
