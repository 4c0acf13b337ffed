/*
 * Fixes the exact results of rounding, number formatting and number parsing. Ties go to the even
 * neighbour in the rounding functions and in the formatters that cut decimals, so a displayed
 * number agrees with a rounded one. Conversions to int saturate instead of overflowing, while
 * parsing gives no value when the text doesn't fit the type. The tables hold an input beside its
 * exact text, and the edge cases sit at ties, type limits, negative zero and non-finite values.
 */
#include "platform/math/numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <optional>

namespace carpark {
namespace {

TEST(Numbers, RoundHalfEven) {
    struct Case {
        double in, out;
    } cases[] = {{0.5, 0},
                 {1.5, 2},
                 {2.5, 2},
                 {3.5, 4},
                 {-0.5, 0},
                 {-1.5, -2},
                 {-2.5, -2},
                 {72.5, 72},
                 {73.5, 74},
                 {0.49, 0},
                 {2.51, 3},
                 {-2.51, -3},
                 {4503599627370497.0, 4503599627370497.0}};
    // The last case is 2^52 + 1, where doubles are already whole numbers; adding 0.5 to it would
    // itself round, so such a value has to come back unchanged. Comparing with == treats -0.0 and
    // 0 as equal, so the sign of a zero result isn't checked here.
    for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
    EXPECT_TRUE(std::isnan(RoundHalfEven(NAN)));
}

TEST(Numbers, RoundToIntSaturates) {
    EXPECT_EQ(RoundToInt(72.5f), 72);
    EXPECT_EQ(RoundToInt(73.5f), 74);
    EXPECT_EQ(RoundToInt(-0.5f), 0);
    // 3e9 is above INT_MAX, 2147483647, and a plain cast of such a float to int is undefined
    // behaviour, so the limit must be applied before converting.
    EXPECT_EQ(RoundToInt(3e9f), INT_MAX);
    EXPECT_EQ(RoundToInt(-3e9f), INT_MIN);
    EXPECT_EQ(RoundToInt(std::numeric_limits<float>::infinity()), INT_MAX);
    EXPECT_EQ(RoundToInt(NAN), 0);
    EXPECT_EQ(FloorToInt(-0.5f), -1);
    EXPECT_EQ(FloorToInt(65.5f), 65);
    EXPECT_EQ(CeilToInt(0.1f), 1);
    EXPECT_EQ(FloorToInt(1e20f), INT_MAX);
}

TEST(Numbers, N0GroupsAndRoundsHalvesToEven) {
    struct Case {
        double in;
        const char* out;
    } cases[] = {{0, "0"},
                 {50, "50"},
                 {999, "999"},
                 {1000, "1,000"},
                 {5000, "5,000"},
                 {1234567, "1,234,567"},
                 {-1234, "-1,234"},
                 {-0.4, "0"},
                 {2.5, "2"},
                 {3.5, "4"},
                 {999999.5, "1,000,000"},
                 {1e15, "1,000,000,000,000,000"},
                 {2147483647, "2,147,483,647"},
                 {-2147483648.0, "-2,147,483,648"}};
    // The sign is decided after rounding: -0.4 becomes 0 with no minus. Grouping also follows
    // rounding: 999999.5 ties up to the even 1000000 and gains a second comma.
    for (const Case& c : cases) EXPECT_EQ(FormatN0(c.in), c.out) << c.in;
    EXPECT_EQ(FormatN0(NAN), "NaN");
    EXPECT_EQ(FormatN0(-INFINITY), "-Infinity");
}

TEST(Numbers, FixedDecimals) {
    struct Case {
        double in;
        int decimals;
        const char* out;
    } cases[] = {{0.3f, 2, "0.30"},   {2.0, 2, "2.00"},   {3.14159, 2, "3.14"}, {1234.5, 2, "1234.50"},
                 {0.125, 2, "0.12"},  {0.375, 2, "0.38"}, {2.5, 0, "2"},        {-1.005, 1, "-1.0"},
                 {-0.001, 2, "0.00"}, {-0.0, 2, "0.00"},  {1.5, -3, "2"},       {65.5, 3, "65.500"}};
    // 0.125 and 0.375 are exact in binary, so they are true ties: 12.5 goes to 12 and 37.5 to 38.
    // A negative count of decimals acts as 0, so 1.5 with -3 gives 2.
    for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.in, c.decimals), c.out) << c.in << " F" << c.decimals;
    // 1e300 has 301 digits before the point, then come the point and 99 decimals. Text this long
    // must not be cut off by a fixed buffer.
    EXPECT_EQ(FormatFixed(1e300, 99).size(), 301u + 1 + 99);
    EXPECT_EQ(FormatFixed(INFINITY, 2), "Infinity");
}

TEST(Numbers, IntegersGroupedPaddedPlain) {
    EXPECT_EQ(FormatGrouped(0), "0");
    EXPECT_EQ(FormatGrouped(100), "100");
    EXPECT_EQ(FormatGrouped(1000), "1,000");
    EXPECT_EQ(FormatGrouped(-123456), "-123,456");
    // LLONG_MIN has no positive counterpart in its type, so negating it before taking the digits
    // would overflow. INT_MIN below is the same trap.
    EXPECT_EQ(FormatGrouped(LLONG_MIN), "-9,223,372,036,854,775,808");
    EXPECT_EQ(FormatTwoDigits(5), "05");
    EXPECT_EQ(FormatTwoDigits(0), "00");
    EXPECT_EQ(FormatTwoDigits(59), "59");
    EXPECT_EQ(FormatTwoDigits(123), "123");
    // Padding counts digits only; the minus comes on top.
    EXPECT_EQ(FormatTwoDigits(-5), "-05");
    EXPECT_EQ(FormatTwoDigits(INT_MIN), "-2147483648");
    EXPECT_EQ(FormatInt(1500), "1500");
    EXPECT_EQ(FormatInt(-3), "-3");
}

TEST(Numbers, FloatDefaultTextIsShortestRoundTrip) {
    struct Case {
        float in;
        const char* out;
    } cases[] = {
        {0.3f, "0.3"},
        {1.0f, "1"},
        {-2.5f, "-2.5"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.0f / 3.0f, "0.33333334"},
        {60.0f, "60"},
        {1e7f, "10000000"},
        {123456789.0f, "123456790"},
        {1e9f, "1E+09"},
        {1.5e10f, "1.5E+10"},
        {0.0001f, "0.0001"},
        {1e-5f, "1E-05"},
        {-1.25e-7f, "-1.25E-07"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
    };
    // The text has just enough digits to read back as the same float. 123456789 is stored as
    // 123456792, and the eight digits 12345679 already identify it, so a zero fills the last
    // place. Exponents have at least two digits and start at 1E-05 on the small side.
    for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.in), c.out);
    EXPECT_EQ(FormatFloat(NAN), "NaN");
    EXPECT_EQ(FormatFloat(INFINITY), "Infinity");
    EXPECT_EQ(FormatFloat(-INFINITY), "-Infinity");

    EXPECT_EQ(FormatDouble(0.1), "0.1");
    EXPECT_EQ(FormatDouble(10), "10");
    EXPECT_EQ(FormatDouble(1e14), "100000000000000");
    // Doubles stay plain up to 1e14 here and switch to an exponent at 1e15, later than floats,
    // which have switched by 1e9.
    EXPECT_EQ(FormatDouble(1e15), "1E+15");
    EXPECT_EQ(FormatDouble(0.1 + 0.2), "0.30000000000000004");
}

TEST(Numbers, CustomPatterns) {
    struct Case {
        const char* pattern;
        double in;
        const char* out;
    } cases[] = {
        {"###,###,###,###", 2000, "2,000"},
        {"###,###,###,###", 51, "51"},
        {"###,###,###,###", 1234567890, "1,234,567,890"},
        {"###,###,###,###", 0, ""},
        {"#,0", 0, "0"},
        {"#,0", 1234, "1,234"},
        {"#,##0", 1234.5, "1,234"},
        {"#,##0", -9876543, "-9,876,543"},
        {"0.00", 3.14159, "3.14"},
        {"0.00", -0.001, "0.00"},
        {"#,0.0", 1234.56, "1,234.6"},
        {"0.0#", 1.5, "1.5"},
        {"0.0#", 1.25, "1.25"},
        {"#.##", 0.5, ".5"},
        {"000", 7, "007"},
        {"0", 2.5, "2"},
        {"#,0 $", -2000, "-2,000 $"},
        {"Cost: #,0", 1500, "Cost: 1,500"},
        {"'#'0", 5, "#5"},
        {"\\#0", 5, "#5"},
        {"0,", 1234567, "1235"},
        {"#,0,", 1234567890, "1,234,568"},
    };
    // A # prints nothing for a missing digit, so 0 gives empty text under a pattern of # alone,
    // while 0 forces a digit. A comma after the last digit place divides by 1000: 1234567 under
    // "0," is 1234.567, shown as 1235. Quotes or a backslash make the # literal.
    for (const Case& c : cases) EXPECT_EQ(FormatCustom(c.in, c.pattern), c.out) << c.pattern << " " << c.in;
}

TEST(Numbers, ParseNumberReadsOnlyWholeFiniteInRangeText) {
    // Text, then what each type reads (nothing where empty).
    struct Case {
        const char* text;
        std::optional<double> asDouble;
        std::optional<float> asFloat;
        std::optional<int> asInt;
        std::optional<unsigned> asUnsigned;
    } cases[] = {
        {"12", 12, 12, 12, 12u},
        {"-0.5", -0.5, -0.5f, {}, {}},
        {"1e3", 1000, 1000, {}, {}},
        {"-1", -1, -1, -1, {}},
        {"1e300", 1e300, {}, {}, {}},
        {"1e39", 1e39, {}, {}, {}},
        {"3.4e38", 3.4e38, 3.4e38f, {}, {}},
        {"2147483648", 2147483648.0, 2147483648.0f, {}, 2147483648u},
        {"4294967296", 4294967296.0, 4294967296.0f, {}, {}},
        {"nan", {}, {}, {}, {}},
        {"-nan", {}, {}, {}, {}},
        {"inf", {}, {}, {}, {}},
        {"-Infinity", {}, {}, {}, {}},
        {"1e999", {}, {}, {}, {}},
        {"", {}, {}, {}, {}},
        {" 1", {}, {}, {}, {}},
        {"1 ", {}, {}, {}, {}},
        {"+1", {}, {}, {}, {}},
        {"0x10", {}, {}, {}, {}},
        {"1,5", {}, {}, {}, {}},
    };
    // Integer types refuse a point or exponent even when the value is whole, as in 1e3. Range is
    // judged per type: 1e39 fits a double but is above the largest float, about 3.4e38, and
    // 4294967296 is one more than a 32-bit unsigned can hold.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseNumber<double>(c.text), c.asDouble);
        EXPECT_EQ(ParseNumber<float>(c.text), c.asFloat);
        EXPECT_EQ(ParseNumber<int>(c.text), c.asInt);
        EXPECT_EQ(ParseNumber<unsigned>(c.text), c.asUnsigned);
    }
    // The largest long long is read exactly, which going through a double would not manage; one
    // more gives no value.
    EXPECT_EQ(ParseNumber<long long>("9223372036854775807"), 9223372036854775807LL);
    EXPECT_EQ(ParseNumber<long long>("9223372036854775808"), std::nullopt);
}

}  // namespace
}  // namespace carpark
