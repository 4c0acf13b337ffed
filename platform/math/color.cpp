/*
 * Converts colours between float channels, hex digits, log text and hue, saturation and value. Hex
 * output rounds each channel to a byte, and ParseHexColor divides by 255 to get back, so a round
 * trip is exact only to the nearest byte. The HSV pair carries no alpha: a colour sent through
 * both comes back opaque.
 */
#include "platform/math/color.h"

#include <cmath>

#include "platform/math/numbers.h"
#include "platform/math/scalar.h"

namespace carpark {

namespace {

int ChannelByte(float v) {
    // Single-precision product, as the channel is stored: 0.5 gives exactly 127.5, hence 128.
    double scaled = RoundHalfEven(static_cast<double>(v * 255.0f));
    if (!(scaled > 0.0)) return 0;  // also NaN
    // Clamping comes before the cast because converting a double that does not fit an int is
    // undefined.
    if (scaled > 255.0) return 255;
    return static_cast<int>(scaled);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

Color Lerp(const Color& from, const Color& to, float t) {
    t = Clamp01(t);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

std::string ColorToHexRGBA(const Color& c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(8);
    for (float v : {c.r, c.g, c.b, c.a}) {
        int byte = ChannelByte(v);
        out += kDigits[byte >> 4];
        out += kDigits[byte & 15];
    }
    return out;
}

bool ParseHexColor(std::string_view text, Color& out) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    // One digit a channel ("#F80") stands for the digit twice ("#FF8800").
    const size_t digits = text.size() == 3 || text.size() == 4 ? 1 : text.size() == 6 || text.size() == 8 ? 2 : 0;
    if (digits == 0) return false;
    // Alpha starts at 1 and keeps that value when the text has only three channels.
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < text.size(); i += digits) {
        // With one digit a channel both indexes name the same character, so F80 reads as FF, 88,
        // 00.
        int hi = HexValue(text[i]), lo = HexValue(text[i + digits - 1]);
        if (hi < 0 || lo < 0) return false;
        channels[i / digits] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

std::string ColorToString(const Color& c) {
    return "RGBA(" + FormatFixed(c.r, 3) + ", " + FormatFixed(c.g, 3) + ", " + FormatFixed(c.b, 3) + ", " +
           FormatFixed(c.a, 3) + ")";
}

Hsv RGBToHSV(const Color& c) {
    float max = std::fmax(c.r, std::fmax(c.g, c.b));
    float min = std::fmin(c.r, std::fmin(c.g, c.b));
    float delta = max - min;
    Hsv out{0, 0, max};
    // Greys and black have no hue; leaving here also avoids dividing by zero below.
    if (max <= 0.0f || delta <= 0.0f) return out;
    out.s = delta / max;
    float h;
    // Hue is counted in sixths of the circle, and the largest channel picks the base: red 0, green
    // 2, blue 4.
    if (c.r == max)
        h = (c.g - c.b) / delta;
    else if (c.g == max)
        h = 2.0f + (c.b - c.r) / delta;
    else
        h = 4.0f + (c.r - c.g) / delta;
    h /= 6.0f;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5 / 6, which wraps to about
    // 0.917.
    if (h < 0.0f) h += 1.0f;
    out.h = h;
    return out;
}

Color HSVToRGB(float h, float s, float v) {
    if (s <= 0.0f) return {v, v, v, 1};
    float hh = Repeat(h, 1.0f) * 6.0f;
    int sector = static_cast<int>(std::floor(hh));
    float f = hh - static_cast<float>(sector);
    // Hue 0.25 at full s and v gives hh 1.5, sector 1 and f 0.5, so q is 0.5 and the colour (0.5,
    // 1, 0).
    float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
    // The remainder folds a sector of 6 back onto red, where hue 1 meets hue 0.
    switch (sector % 6) {
        case 0: return {v, t, p, 1};
        case 1: return {q, v, p, 1};
        case 2: return {p, v, t, 1};
        case 3: return {p, q, v, 1};
        case 4: return {t, p, v, 1};
        default: return {v, p, q, 1};
    }
}

}  // namespace carpark
