#include "platform/text/text_quote.h"

#include <algorithm>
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

std::string QuoteText(std::string_view text, QuoteStyle style) {
    std::string out = "\"";
    out.reserve(text.size() + 2);
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<uint8_t>(text[i]);
        const size_t n = Utf8Length(text.substr(i));
        if (n == 0) {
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
        if (gap && !out.empty()) out += ' ';
        gap = false;
        out += ch;
    }
    if (out.size() > maxBytes) {
        out.resize(Utf8CutBefore(out, maxBytes));  // whole characters
        out += "...";
    }
    return out;
}

}  // namespace carpark
