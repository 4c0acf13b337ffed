#include "platform/text/unicode_text.h"

#include <gtest/gtest.h>

namespace carpark {
namespace {

TEST(UnicodeText, UpperCaseFollowsUnicode) {
    const std::pair<const char*, const char*> cases[] = {
        {"welcome", "WELCOME"}, {"café", "CAFÉ"}, {"straße", "STRASSE"}, {"ärger", "ÄRGER"},
        {"δρόμος", "ΔΡΌΜΟΣ"},   {"", ""},         {"MiXeD 42", "MIXED 42"},
        {"bad\xFFtail", "BAD\xEF\xBF\xBDTAIL"},  // a stray byte becomes U+FFFD
    };
    for (auto [text, upper] : cases) EXPECT_EQ(ToUpperUnicode(text), upper) << text;
}

TEST(UnicodeText, TrimTakesUnicodeWhiteSpaceFromBothEnds) {
    const std::pair<const char*, const char*> cases[] = {
        {"  WELCOME ", "WELCOME"},
        {"\t\r\nA B\n", "A B"},                        // inner spaces stay
        {"\xC2\xA0" "CODE" "\xE3\x80\x80", "CODE"},   // no-break and ideographic spaces
        {"\xE2\x80\x83" "X" "\xE2\x80\xA8", "X"},      // em space, line separator
        {"   ", ""},
        {"", ""},
        {"\xFF ", "\xFF"},                              // bytes that are not text are kept
    };
    for (auto [text, trimmed] : cases) EXPECT_EQ(TrimUnicode(text), trimmed) << text;
}

}  // namespace
}  // namespace carpark
