/*
 * Pins down how colours turn into hex text and back, along with blending, log text, hue conversion
 * and the light or dark decision. Most tests compare exactly, since saved text must give back the
 * same bytes; the hue round trip goes through float arithmetic and so gets a small tolerance.
 * Several parsing checks write the parsed colour out again, so they rely on the formatter that the
 * first test covers.
 */
#include "platform/math/color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace carpark {
namespace {

TEST(Color, HexTextRoundsHalvesToEvenAndClamps) {
    struct Case {
        Color c;
        const char* text;
    } cases[] = {
        {Color::White(), "FFFFFFFF"},
        {Color::Clear(), "00000000"},
        {Color::Red(), "FF0000FF"},
        {{0.5f, 0.5f, 0.5f, 1}, "808080FF"},  // 127.5 → 128
        // 0.5 → 0, 1.5 → 2, 2.5 → 2 once scaled by 255.
        {{static_cast<float>(0.5 / 255), static_cast<float>(1.5 / 255), static_cast<float>(2.5 / 255), 1}, "000202FF"},
        {{-0.5f, 1.7f, 2.0f, -1.0f}, "00FFFF00"},
        {{NAN, 0.2f, 0.4f, 0.6f}, "00336699"},
    };
    // Out-of-range channels stop at 00 or FF, and NaN becomes 00. The last case's 0.2 gives 0.2 *
    // 255 = 51, which is 33 in hex.
    for (const Case& c : cases) EXPECT_EQ(ColorToHexRGBA(c.c), c.text);
}

TEST(Color, ParseAcceptsTheSavedForms) {
    Color c;
    ASSERT_TRUE(ParseHexColor("#FF000080", c));
    EXPECT_EQ(c, (Color{1, 0, 0, 128.0f / 255.0f}));
    ASSERT_TRUE(ParseHexColor("00ff00", c));
    EXPECT_EQ(c, Color::Green());
    ASSERT_TRUE(ParseHexColor("#0000FF", c));
    EXPECT_EQ(c, Color::Blue());
    // Short forms double each digit: f80 reads as FF, 88, 00, and the absent alpha becomes FF.
    ASSERT_TRUE(ParseHexColor("#f80", c));
    EXPECT_EQ(ColorToHexRGBA(c), "FF8800FF");
    ASSERT_TRUE(ParseHexColor("#0F08", c));
    EXPECT_EQ(ColorToHexRGBA(c), "00FF0088");
    ASSERT_TRUE(ParseHexColor("a1B2c3D4", c));
    EXPECT_EQ(ColorToHexRGBA(c), "A1B2C3D4");
}

TEST(Color, ParseRejectsAnythingElseAndKeepsTheColour) {
    // Digit counts other than 3, 4, 6 and 8 fail, as do a second # and a bad character in the very
    // last place.
    const char* bad[] = {"",           "#",        "#F",      "#FF",    "#FF000",    "#FF00000",
                         "#FF0000FF0", "##FF0000", "#GG0000", "FF 000", "#FF0000F-", "red"};
    for (const char* text : bad) {
        // Starting from a colour that is neither black nor the default makes a partial write by a
        // failed parse show up.
        Color c = Color::Yellow();
        EXPECT_FALSE(ParseHexColor(text, c)) << text;
        EXPECT_EQ(c, Color::Yellow()) << text;
    }
}

TEST(Color, EveryByteSurvivesTheRoundTrip) {
    for (int v = 0; v < 256; ++v) {
        char text[9];
        // The channels get different values so that swapped ones are noticed: v = 1 gives
        // 01FE0007.
        std::snprintf(text, sizeof text, "%02X%02X%02X%02X", v, 255 - v, v / 2, (v * 7) % 256);
        Color c;
        ASSERT_TRUE(ParseHexColor(std::string("#") + text, c));
        ASSERT_EQ(ColorToHexRGBA(c), text);
    }
}

TEST(Color, LerpClampsAndTextForLogs) {
    EXPECT_EQ(Lerp(Color::Black(), Color::White(), 2.0f), Color::White());
    EXPECT_EQ(Lerp(Color::Black(), Color::White(), -1.0f), Color::Black());
    EXPECT_EQ(Lerp(Color::Clear(), Color::White(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(ColorToString({1, 0.5f, 0, 1}), "RGBA(1.000, 0.500, 0.000, 1.000)");
}

TEST(Color, HsvRoundTrip) {
    Hsv hsv = RGBToHSV({1, 0.5f, 0, 1});
    // Red is the largest channel and blue the smallest, so the hue is (0.5 - 0) / 1 of a sixth of
    // the circle, 30 degrees, stored as a fraction of a full turn.
    EXPECT_NEAR(hsv.h, 30.0f / 360.0f, 1e-6f);
    EXPECT_NEAR(hsv.s, 1, 1e-6f);
    EXPECT_NEAR(hsv.v, 1, 1e-6f);
    const Color samples[] = {Color::Red(), Color::Grey(), {0.2f, 0.7f, 0.4f, 1}, {0.9f, 0.1f, 0.6f, 1}};
    for (const Color& c : samples) {
        Hsv h = RGBToHSV(c);
        Color back = HSVToRGB(h.h, h.s, h.v);
        EXPECT_NEAR(back.r, c.r, 1e-5f);
        EXPECT_NEAR(back.g, c.g, 1e-5f);
        EXPECT_NEAR(back.b, c.b, 1e-5f);
    }
}

// Green weighs most and blue least; mid grey is light, so light text stands on it.
TEST(Color, DarkByLuminance) {
    struct Case {
        Color c;
        bool dark;
    } cases[] = {{Color::Black(), true}, {Color::Grey(), false},      {Color::Green(), false},
                 {Color::Red(), true},   {{0.6f, 0.6f, 1, 1}, false}, {{0.45f, 0.45f, 0.45f, 1}, true},
                 {Color::Clear(), true}};
    // The two plain greys put the cut-off between 0.45, still dark, and mid grey, already light.
    for (const Case& c : cases) EXPECT_EQ(IsDark(c.c), c.dark) << ColorToString(c.c);
    EXPECT_FLOAT_EQ(Luminance(Color::White()), 1);
}

}  // namespace
}  // namespace carpark
