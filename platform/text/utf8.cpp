/*
 * Measures, decodes, appends and cuts UTF-8 through ICU's macros, which move an int32_t index
 * along the bytes. The functions keep no state and do not call one another; the reading ones share
 * the byte view, and those that scan or step back from the end also share the capped length.
 * Results are byte counts or offsets into the caller's text, ready for substr or resize.
 */
#include "platform/text/utf8.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace carpark {

namespace {

const uint8_t* Bytes(std::string_view s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// ICU's macros index with int32_t; text past that is not a case the game meets.
int32_t Length(std::string_view s) { return static_cast<int32_t>(std::min<size_t>(s.size(), INT32_MAX)); }

}  // namespace

size_t Utf8Length(std::string_view s) {
    // U8_NEXT reads the first byte without a bounds check, so empty text has to leave here.
    if (s.empty()) return 0;
    // Four bytes are enough for one character.
    const auto length = static_cast<int32_t>(std::min<size_t>(s.size(), 4));
    int32_t next = 0;
    UChar32 c;
    U8_NEXT(Bytes(s), next, length, c);
    return c < 0 ? 0 : static_cast<size_t>(next);
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // A character takes at least one byte, so the byte count is an upper bound and out never
    // reallocates.
    out.reserve(text.size());
    const int32_t length = Length(text);
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT_OR_FFFD(Bytes(text), i, length, c);
        out.push_back(static_cast<char32_t>(c));
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    auto value = static_cast<UChar32>(c);
    // U8_APPEND_UNSAFE checks nothing, so bad values are replaced first. A char32_t above
    // 0x7FFFFFFF turns negative in the cast, hence the test below zero.
    if (value < 0 || value > 0x10FFFF || U_IS_SURROGATE(value)) value = 0xFFFD;
    uint8_t buf[U8_MAX_LENGTH];
    int32_t n = 0;
    U8_APPEND_UNSAFE(buf, n, value);
    out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
}

size_t Utf8PrefixBytes(std::string_view text, size_t count) {
    const int32_t length = Length(text);
    int32_t i = 0;
    for (size_t k = 0; k < count && i < length; ++k) U8_FWD_1(Bytes(text), i, length);
    return static_cast<size_t>(i);
}

size_t Utf8CutBefore(std::string_view text, size_t maxBytes) {
    // The macro below reads the byte at cut, so cut must lie inside the text. For "aé" (3 bytes)
    // and maxBytes 2, cut lands on the second byte of "é" and moves back to 1.
    if (maxBytes >= text.size()) return text.size();
    auto cut = static_cast<int32_t>(maxBytes);
    U8_SET_CP_START(Bytes(text), 0, cut);
    return static_cast<size_t>(cut);
}

size_t Utf8LastCharStart(std::string_view text) {
    auto i = Length(text);
    if (i > 0) U8_BACK_1(Bytes(text), 0, i);
    return static_cast<size_t>(i);
}

}  // namespace carpark
