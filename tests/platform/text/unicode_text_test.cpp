/*
 * Runs ToUpperUnicode and TrimUnicode over tables of input and expected text kept in a shared
 * header, and prints the input of a failing pair.
 */
#include "platform/text/unicode_text.h"

#include <gtest/gtest.h>

#include "tests/platform/core/unicode_cases.h"

namespace carpark {
namespace {

TEST(UnicodeText, UpperCaseFollowsUnicode) {
    for (auto [text, upper] : unicode_cases::kUpper) EXPECT_EQ(ToUpperUnicode(text), upper) << text;
}

TEST(UnicodeText, TrimTakesUnicodeWhiteSpaceFromBothEnds) {
    for (auto [text, trimmed] : unicode_cases::kTrim) EXPECT_EQ(TrimUnicode(text), trimmed) << text;
}

}  // namespace
}  // namespace carpark
