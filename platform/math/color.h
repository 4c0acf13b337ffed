#pragma once

// Linear RGBA colour with 0..1 channels, and its saved text form "RRGGBBAA".

#include <string>
#include <string_view>

namespace carpark {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    // The engine's yellow is slightly warm: (255, 235, 4) in bytes.
    static constexpr Color Yellow() { return {1, 235.0f / 255.0f, 4.0f / 255.0f, 1}; }
    static constexpr Color Grey() { return {0.5f, 0.5f, 0.5f, 1}; }
};

constexpr bool operator==(const Color& x, const Color& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(const Color& x, const Color& y) { return !(x == y); }

// Brightness as the eye sees it, with the Rec. 709 weights of the channels; alpha plays no part.
constexpr float Luminance(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Dark colours want light text on them; a colour that is not dark is light.
constexpr bool IsDark(const Color& c) { return Luminance(c) < 0.5f; }

// Channel-wise interpolation with t clamped to 0..1.
Color Lerp(const Color& from, const Color& to, float t);

// Eight uppercase hex digits RRGGBBAA; each channel is value × 255 rounded to nearest (halves
// to even) and clamped to 0..255. No leading '#': callers add it where the text needs one.
std::string ColorToHexRGBA(const Color& c);

// Accepts "#RRGGBBAA", "#RRGGBB" (alpha 1), "#RGBA" and "#RGB" (each digit doubled), and the same
// without '#', hex digits of either case.
// Anything else returns false and leaves `out` unchanged.
bool ParseHexColor(std::string_view text, Color& out);

// Text form for logs: "RGBA(1.000, 0.500, 0.000, 1.000)", three decimals per channel.
std::string ColorToString(const Color& c);

// Hue, saturation and value, each 0..1 (hue 0 = red, 1/3 = green, 2/3 = blue).
struct Hsv {
    float h = 0, s = 0, v = 0;
};
Hsv RGBToHSV(const Color& c);
// Alpha of the result is 1.
Color HSVToRGB(float h, float s, float v);

}  // namespace carpark
