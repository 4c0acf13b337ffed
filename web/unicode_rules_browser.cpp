// The Unicode rules of platform/core/unicode_text.h through the browser's own Unicode: the same
// results as ICU's, without shipping ICU's data to every phone.
#include <emscripten.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/text/unicode_text.h"

// JavaScript's toUpperCase is the locale-independent full mapping, as ICU's root locale's is; the
// decoder turns bytes that are not UTF-8 into U+FFFD, as ICU does.
EM_JS(char*, BrowserToUpper, (const char* utf8, int length, int* outLength), {
    const text = new TextDecoder("utf-8").decode(HEAPU8.subarray(utf8, utf8 + length));
    const bytes = new TextEncoder().encode(text.toUpperCase());
    const out = _malloc(Math.max(bytes.length, 1));
    HEAPU8.set(bytes, out);
    HEAP32[outLength >> 2] = bytes.length;
    return out;
});

// Unicode's White_Space property, as ICU's u_isUWhiteSpace reads it (not JavaScript's trim(),
// which also takes U+FEFF and leaves U+0085).
EM_JS(int, BrowserIsWhiteSpace, (int codePoint), {
    const backslash = String.fromCharCode(92);  // EM_JS's body cannot hold one
    return new RegExp("^" + backslash + "p{White_Space}$", "u").test(String.fromCodePoint(codePoint)) ? 1 : 0;
});

namespace carpark {

std::string ToUpperUnicode(std::string_view utf8) {
    int length = 0;
    char* upper = BrowserToUpper(utf8.data(), static_cast<int>(std::min(utf8.size(), static_cast<size_t>(INT32_MAX))),
                                 &length);
    std::string out(upper, static_cast<size_t>(length));
    std::free(upper);
    return out;
}

bool IsUnicodeWhiteSpace(char32_t c) { return BrowserIsWhiteSpace(static_cast<int>(c)) != 0; }

}  // namespace carpark
