/*
 * Checks how text is quoted for one-line output and read back. QuoteText escapes in two styles,
 * which differ in the cases here only for bytes that are not UTF-8; UnquoteText reverses the
 * default style and moves the caller's view past what it read. QuoteWord adds quotes only where a
 * word needs them, and OneLine flattens and shortens without quoting.
 */
#include "platform/text/text_quote.h"

#include <gtest/gtest.h>

namespace carpark {
namespace {

TEST(QuoteText, EveryTextIsOneLineAndDifferentTextsStayDifferent) {
    struct Case {
        std::string in, text, json;
    };
    const Case cases[] = {
        {"", R"("")", R"("")"},
        {"plain words", R"("plain words")", R"("plain words")"},
        {"say \"hi\" \\ bye", R"("say \"hi\" \\ bye")", R"("say \"hi\" \\ bye")"},
        {"a\nb\r\tc\b\f", R"("a\nb\r\tc\b\f")", R"("a\nb\r\tc\b\f")"},
        {std::string("nul\0bell\a\x7f", 10), R"("nul\u0000bell\u0007\u007F")", R"("nul\u0000bell\u0007\u007F")"},
        {"caf\xC3\xA9 \xE2\x9C\x85 \xF0\x9F\x9A\x97", "\"caf\xC3\xA9 \xE2\x9C\x85 \xF0\x9F\x9A\x97\"",
         "\"caf\xC3\xA9 \xE2\x9C\x85 \xF0\x9F\x9A\x97\""},
        {"next\xC2\x85line\xE2\x80\xA8para\xE2\x80\xA9", R"("next\u0085line\u2028para\u2029")",
         R"("next\u0085line\u2028para\u2029")"},
        // Not UTF-8: a stray continuation, an overlong slash, a surrogate, a cut sequence.
        {"\x80 \xC0\xAF \xED\xA0\x80 \xE2\x9C", R"("\x80 \xC0\xAF \xED\xA0\x80 \xE2\x9C")",
         R"("\ufffd \ufffd\ufffd \ufffd\ufffd\ufffd \ufffd\ufffd")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuoteText(c.in), c.text);
        EXPECT_EQ(QuoteText(c.in, QuoteStyle::Json), c.json);
    }
    // The first text is four characters, the second a single byte. Doubling the backslash keeps
    // them apart: \\x80 inside the quotes against \x80.
    EXPECT_NE(QuoteText("\\x80"), QuoteText("\x80"));
}

TEST(UnquoteText, ReadsBackWhatQuoteTextWroteAndTakesOnlyTheQuotes) {
    const std::string texts[] = {
        "",
        "  blanks at both ends ",
        "WELCOME#1",
        "say \"hi\" \\ # bye",
        std::string("a\nb\r\tc\b\f\0\x7f", 10),
        "caf\xC3\xA9 \xE2\x9C\x85 \xF0\x9F\x9A\x97",
        "next\xC2\x85line\xE2\x80\xA8para\xE2\x80\xA9",
        "\x80 \xC0\xAF \xED\xA0\x80 \xE2\x9C",  // not UTF-8: each byte comes back
    };
    for (const std::string& text : texts) {
        // The tail shows that reading stops at the closing quote and leaves the rest, leading
        // space included.
        const std::string line = QuoteText(text) + " after";
        std::string_view rest = line;
        std::string error;
        EXPECT_EQ(UnquoteText(&rest, &error), text) << line << ": " << error;
        EXPECT_EQ(rest, " after");
    }
    struct Bad {
        std::string text, error;
    };
    for (const Bad& bad : {
             Bad{"\"open", "the double quotes are not closed"},
             Bad{"\"ends in \\\"", "the double quotes are not closed"},
             Bad{"\"trailing \\", "the double quotes are not closed"},
             Bad{"\"\\q\"", "\\q is not an escape"},
             Bad{"\"\\x4\"", "\\x is not an escape"},
             Bad{"\"\\uD800\"", "\\u is not an escape"},     // a lone surrogate is no character
             Bad{"\"\\\x01\"", "\\\\x01 is not an escape"},  // what follows the backslash, shown as text
             Bad{"plain", "no opening double quote"},
         }) {
        std::string_view rest = bad.text;
        std::string error;
        EXPECT_FALSE(UnquoteText(&rest, &error)) << bad.text;
        // Only the start of the message is compared, so more may follow it.
        EXPECT_EQ(error.rfind(bad.error, 0), 0u) << bad.text << ": " << error;
        EXPECT_EQ(rest, bad.text) << "nothing is taken";
    }
}

TEST(QuoteWord, QuotesOnlyWhatWouldNotStayOneWord) {
    const std::pair<std::string, std::string> cases[] = {
        {"Vertical", "Vertical"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"Mouse X", "\"Mouse X\""},
        {"", "\"\""},
        {"No#1", "\"No#1\""},
        {"say\"hi", "\"say\\\"hi\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"tab\there", "\"tab\\there\""},
        {"\x80", "\"\\x80\""},
    };
    for (const auto& [name, word] : cases) EXPECT_EQ(QuoteWord(name), word) << name;
}

TEST(OneLine, BreaksBecomeSpacesAndLongTextIsCut) {
    EXPECT_EQ(OneLine("*** in database main ***\nPage 3: btreeInitPage() returns error code 11\n"),
              "*** in database main *** Page 3: btreeInitPage() returns error code 11");
    // The run of space, newline, tab and space becomes one space.
    EXPECT_EQ(OneLine("a \n\t b"), "a b");
    // The default limit is 300 bytes and the dots come on top, so the result has 303.
    EXPECT_EQ(OneLine(std::string(400, 'x')), std::string(300, 'x') + "...");
    // Each character here takes two bytes, so cutting at 3 would split the second; the cut moves
    // back to 2.
    EXPECT_EQ(OneLine("\xC3\xA9\xC3\xA9", 3), "\xC3\xA9...");  // never half a character
}

}  // namespace
}  // namespace carpark
