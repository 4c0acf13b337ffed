#pragma once
// Outside text (saved keys and strings, file paths, library messages) put into one line of output.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/utf8.h"

namespace carpark {

enum class QuoteStyle {
    Text,  // bytes that are not UTF-8 become \xHH, so two different texts never print alike
    Json,  // a JSON string; bytes that are not UTF-8 become U+FFFD
};

// The text in double quotes with JSON's escapes: \" \\ \n \r \t \b \f, \u00XX for the other
// control characters and \u2028/\u2029 for the Unicode line separators. Other UTF-8 passes as it is.
std::string QuoteText(std::string_view text, QuoteStyle style = QuoteStyle::Text);

// Reads the text in double quotes at the front of *s as QuoteText writes it (either style) and
// takes it off *s. None, with why in *error, when the quotes are not closed or an escape is not
// one QuoteText writes.
std::optional<std::string> UnquoteText(std::string_view* s, std::string* error);

// A name as one word of a line of words (a play script's): as it is when it is not empty and has
// no blank, double quote, '#' or control character, else in QuoteText's quotes.
std::string QuoteWord(std::string_view name);

// A message from elsewhere (a library's error text) as one line: every run of spaces, line breaks,
// tabs and other control characters becomes one space, and text past maxBytes is cut with "...".
std::string OneLine(std::string_view text, size_t maxBytes = 300);

}  // namespace carpark
