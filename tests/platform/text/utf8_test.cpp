#include "platform/text/utf8.h"

#include <gtest/gtest.h>

namespace carpark {
namespace {

// Ill-formed bytes follow Unicode's rule of one U+FFFD for each maximal ill-formed part: the
// start of a sequence that breaks off is one replacement, a byte that can start nothing is one.
TEST(Utf8, DecodesTextAndTurnsBadBytesIntoReplacements) {
    const struct {
        std::string text;
        std::u32string chars;
    } cases[] = {
        {"Buy", U"Buy"},
        {"2,000 $", U"2,000 $"},
        {"\xE2\x9C\x85 ok", U"\u2705 ok"},    // three bytes
        {"\xF0\x9F\x9A\xA8", U"\U0001F6A8"},  // four bytes
        {"a\xFF"
         "b",
         U"a\uFFFD"
         "b"},                    // not a lead byte
        {"\xE2\x9C", U"\uFFFD"},  // cut short at the end: one part
        {"\xE2\x9C"
         "a",
         U"\uFFFD"
         "a"},                                              // cut short before a character
        {"\xF0\x9F\x9A", U"\uFFFD"},                        // four bytes cut short
        {"\x80\x80", U"\uFFFD\uFFFD"},                      // two stray continuation bytes
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // an overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past Unicode
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.chars) << c.text;
}

TEST(Utf8, EncodesWhatItDecodesAndReplacesWhatIsNoCharacter) {
    std::string text = "Ü \u2705 \U0001F3B5 $";
    std::string back;
    for (char32_t c : DecodeUtf8(text)) AppendUtf8(back, c);
    EXPECT_EQ(back, text);

    std::string bad;
    AppendUtf8(bad, 0xD800);
    AppendUtf8(bad, 0x110000);
    EXPECT_EQ(bad, "\uFFFD\uFFFD");
}

TEST(Utf8, CutsOnlyBetweenCharacters) {
    const std::string text = "a\u00DC\u2705\U0001F3B5";  // 1 + 2 + 3 + 4 bytes
    const struct { size_t count, prefixBytes; } prefixes[] = {{0, 0}, {1, 1}, {2, 3}, {3, 6}, {4, 10}, {9, 10}};
    for (const auto& p : prefixes) EXPECT_EQ(Utf8PrefixBytes(text, p.count), p.prefixBytes) << p.count;

    const struct {
        size_t maxBytes, cut;
    } cuts[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {5, 3}, {6, 6}, {9, 6}, {10, 10}, {50, 10}};
    for (const auto& c : cuts) EXPECT_EQ(Utf8CutBefore(text, c.maxBytes), c.cut) << c.maxBytes;

    EXPECT_EQ(Utf8LastCharStart(text), 6u);
    EXPECT_EQ(Utf8LastCharStart("ab"), 1u);
    EXPECT_EQ(Utf8LastCharStart(""), 0u);
    EXPECT_EQ(Utf8LastCharStart("a\x80\x80"), 2u);  // stray bytes go one at a time
}

}  // namespace
}  // namespace carpark
