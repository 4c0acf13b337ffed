#pragma once
// UTF-8 read, written and cut in one place, on ICU's macros. Bytes that are not UTF-8 follow
// Unicode's rule for replacement: each maximal ill-formed part (a stray byte, or the start of a
// sequence that breaks off) reads as one U+FFFD.
#include <cstddef>
#include <string>
#include <string_view>

namespace carpark {

// The length (1 to 4) of the well-formed UTF-8 character at the front of s, or 0 when its bytes
// are not one (a stray or missing continuation byte, an overlong form, a UTF-16 surrogate, a code
// point past U+10FFFF) or s is empty.
size_t Utf8Length(std::string_view s);

// The characters of text, with U+FFFD for each ill-formed part.
std::u32string DecodeUtf8(std::string_view text);

// c as UTF-8 at the end of out; a value that is not a character (a surrogate, past U+10FFFF)
// is written as U+FFFD.
void AppendUtf8(std::string& out, char32_t c);

// How many bytes the first `count` characters of text take (all of it when it has fewer).
size_t Utf8PrefixBytes(std::string_view text, size_t count);

// The largest length up to maxBytes that does not split a character of text.
size_t Utf8CutBefore(std::string_view text, size_t maxBytes);

// Where the last character of text begins (0 for empty text).
size_t Utf8LastCharStart(std::string_view text);

}  // namespace carpark
