/*
 * Turns arbitrary bytes into text fit for a single line, either quoted and escaped or squeezed and
 * shortened. QuoteText advances by the length Utf8Length reports, so well-formed characters are
 * copied or escaped whole and a malformed byte is dealt with alone. OneLine needs no decoding: it
 * looks only for ASCII blanks and controls, and for continuation bytes where it cuts.
 */
#include "platform/core/text_quote.h"

#include <cstdint>
#include <cstdio>

namespace carpark {

namespace {

void AppendHex(std::string& out, const char* format, unsigned value) {
    char buf[8];
    std::snprintf(buf, sizeof buf, format, value);
    out += buf;
}

}  // namespace

size_t Utf8Length(std::string_view s) {
    if (s.empty()) return 0;
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    const uint8_t lead = byte(0);
    if (lead < 0x80) return 1;
    // Leads 0x80 to 0xC1 give 0: continuation bytes, and two leads that could only begin overlong
    // forms.
    size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (n == 0 || lead > 0xF4 || s.size() < n) return 0;
    for (size_t i = 1; i < n; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    // Overlong forms, UTF-16 surrogates and code points past U+10FFFF.
    if (lead == 0xE0 && byte(1) < 0xA0) return 0;
    if (lead == 0xED && byte(1) >= 0xA0) return 0;
    if (lead == 0xF0 && byte(1) < 0x90) return 0;
    if (lead == 0xF4 && byte(1) >= 0x90) return 0;
    return n;
}

std::string QuoteText(std::string_view text, QuoteStyle style) {
    std::string out = "\"";
    out.reserve(text.size() + 2);
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<uint8_t>(text[i]);
        const size_t n = Utf8Length(text.substr(i));
        // Skipping one byte lets decoding find its place again: E2 82 41 yields two escapes and
        // then a plain A.
        if (n == 0) {
            // JSON has no \x escape, so this style gives up the byte's value; the other keeps it.
            if (style == QuoteStyle::Json) out += "\\ufffd";
            else AppendHex(out, "\\x%02X", c);
            ++i;
            continue;
        }
        if (n == 1) {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                default:
                    if (c < 0x20 || c == 0x7F) AppendHex(out, "\\u%04X", c);
                    else out += static_cast<char>(c);
            }
        } else {
            std::string_view seq = text.substr(i, n);
            // C1 controls (U+0080..U+009F) and the two Unicode line separators break lines in
            // some viewers.
            const auto second = static_cast<uint8_t>(seq[1]);
            // After lead C2 the second byte equals the code point: C2 85 is U+0085.
            if (c == 0xC2 && second < 0xA0) AppendHex(out, "\\u%04X", second);
            else if (seq == "\xE2\x80\xA8") out += "\\u2028";
            else if (seq == "\xE2\x80\xA9") out += "\\u2029";
            else out += seq;
        }
        i += n;
    }
    out += '"';
    return out;
}

std::string OneLine(std::string_view text, size_t maxBytes) {
    std::string out;
    bool gap = false;
    for (char ch : text) {
        const auto c = static_cast<uint8_t>(ch);
        if (c <= 0x20 || c == 0x7F) {
            gap = true;
            continue;
        }
        // A gap is written only once a visible character follows, so blanks at either end vanish.
        if (gap && !out.empty()) out += ' ';
        gap = false;
        out += ch;
    }
    if (out.size() > maxBytes) {
        // out[cut] is the first byte dropped; a continuation byte there means the cut splits a
        // character. The dots come on top of maxBytes.
        size_t cut = maxBytes;
        while (cut > 0 && (static_cast<uint8_t>(out[cut]) & 0xC0) == 0x80) --cut;  // whole characters
        out.resize(cut);
        out += "...";
    }
    return out;
}

}  // namespace carpark
