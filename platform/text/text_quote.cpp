/*
 * Turns arbitrary bytes into one-line text for messages and files, and reads the quoted form back.
 * Quoting walks the input one UTF-8 character at a time and escapes what would end the quotes,
 * break the line or be invalid. Unquoting undoes those escapes and consumes its input only on
 * success. The word form reuses the quoted form to decide whether quotes are needed, while the
 * one-line form escapes nothing and instead squeezes blanks and cuts the length.
 */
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
        // Zero means no valid character starts here. Only one byte is consumed, so a valid
        // character right after a bad byte still comes through whole. The Json style replaces the
        // byte and loses its value, while \xHH keeps it for UnquoteText.
        if (n == 0) {
            if (style == QuoteStyle::Json)
                out += "\\ufffd";
            else
                AppendHex(out, "\\x%02X", c);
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
                    if (c < 0x20 || c == 0x7F)
                        AppendHex(out, "\\u%04X", c);
                    else
                        out += static_cast<char>(c);
            }
        } else {
            std::string_view seq = text.substr(i, n);
            // C1 controls (U+0080..U+009F) and the two Unicode line separators break lines in
            // some viewers.
            const auto second = static_cast<uint8_t>(seq[1]);
            // After the lead byte 0xC2 the second byte equals the code point: C2 85 is U+0085, so
            // it can be printed directly.
            if (c == 0xC2 && second < 0xA0)
                AppendHex(out, "\\u%04X", second);
            else if (seq == "\xE2\x80\xA8")
                out += "\\u2028";
            else if (seq == "\xE2\x80\xA9")
                out += "\\u2029";
            else
                out += seq;
        }
        i += n;
    }
    out += '"';
    return out;
}

namespace {

// The value of `digits` hexadecimal digits at the front of s; none when they are not all there.
std::optional<unsigned> ReadHex(std::string_view s, size_t digits) {
    if (s.size() < digits) return std::nullopt;
    unsigned value = 0;
    for (char ch : s.substr(0, digits)) {
        const int d = ch >= '0' && ch <= '9'   ? ch - '0'
                      : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                      : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                               : -1;
        if (d < 0) return std::nullopt;
        value = value * 16 + static_cast<unsigned>(d);
    }
    return value;
}

}  // namespace

// On success *s is left just after the closing quote, so the caller can go on parsing there. On
// failure *s is unchanged and *error is set.
std::optional<std::string> UnquoteText(std::string_view* s, std::string* error) {
    std::string_view in = *s;
    if (in.empty() || in[0] != '"') {
        *error = "no opening double quote";
        return std::nullopt;
    }
    std::string out;
    for (size_t i = 1; i < in.size();) {
        const char c = in[i];
        if (c == '"') {
            s->remove_prefix(i + 1);
            return out;
        }
        if (c != '\\') {
            out += c;
            ++i;
            continue;
        }
        // A lone backslash at the end leaves the loop and is reported as unclosed quotes, not as a
        // bad escape.
        if (i + 1 == in.size()) break;
        const char e = in[i + 1];
        i += 2;
        // Inside this switch, continue resumes the outer loop after a good escape, while break
        // falls through to the error below it.
        switch (e) {
            case '"': out += '"'; continue;
            case '\\': out += '\\'; continue;
            case 'n': out += '\n'; continue;
            case 'r': out += '\r'; continue;
            case 't': out += '\t'; continue;
            case 'b': out += '\b'; continue;
            case 'f': out += '\f'; continue;
            case 'x':
                if (auto byte = ReadHex(in.substr(i), 2)) {
                    out += static_cast<char>(*byte);
                    i += 2;
                    continue;
                }
                break;
            case 'u':
                // QuoteText writes only characters of the first plane this way, never a surrogate.
                if (auto code = ReadHex(in.substr(i), 4); code && (*code < 0xD800 || *code > 0xDFFF)) {
                    AppendUtf8(out, static_cast<char32_t>(*code));
                    i += 4;
                    continue;
                }
                break;
            default: break;
        }
        // The character after the backslash as it reads, or as \xHH when it is not plain text.
        char shown[8] = {e, 0};
        if (static_cast<uint8_t>(e) <= 0x20 || static_cast<uint8_t>(e) >= 0x7F)
            std::snprintf(shown, sizeof shown, "\\x%02X", static_cast<uint8_t>(e));
        *error = "\\" + std::string(shown) + " is not an escape (\\\" \\\\ \\n \\r \\t \\b \\f \\xHH \\uHHHH are)";
        return std::nullopt;
    }
    *error = "the double quotes are not closed";
    return std::nullopt;
}

std::string QuoteWord(std::string_view name) {
    // QuoteText escapes every byte that could end or split a word but the space.
    std::string quoted = QuoteText(name);
    // Every escape is longer than what it replaces, so a length of exactly two more than the name
    // means nothing was escaped. An empty name, a space or a # also forces the quotes.
    const bool plain = !name.empty() && quoted.size() == name.size() + 2 &&
                       name.find_first_of(" #") == std::string_view::npos;
    return plain ? std::string(name) : quoted;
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
        // A gap is written only before a later visible byte, so leading and trailing blanks
        // vanish: "  a \n b " becomes "a b".
        if (gap && !out.empty()) out += ' ';
        gap = false;
        out += ch;
    }
    if (out.size() > maxBytes) {
        out.resize(Utf8CutBefore(out, maxBytes));  // whole characters
        // The dots are added after the cut and are not counted in maxBytes.
        out += "...";
    }
    return out;
}

}  // namespace carpark
