#pragma once
// How much room a text takes in the window client, estimated without its fonts (the headless
// build has no SDL_ttf). The client draws DejaVu Sans at a whole pixel size, wrapped at its
// rectangle's width, with Symbola for the symbols DejaVu lacks (then on one line). The estimate
// is an upper bound: each character takes its DejaVu advance rounded up to a whole pixel (hinting
// rounds advances, kerning only narrows), a character outside ASCII the widest advance of either
// font, a line a tenth of the size and a pixel more for the glyphs that reach past their advance at its ends
// ("J", "f", "_"), and a line's height the taller of the two fonts' when a symbol is in it.
// tests/client/text_measure_test.cpp checks the bound against the client's own drawing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/utf8.h>

namespace carpark {

struct TextExtent {
    float width = 0;   // the widest line
    float height = 0;  // every line
    float widestWord = 0;
};

namespace text_measure {

// DejaVu Sans advances of ' ' to '~', in thousandths of the pixel size.
inline constexpr int kAsciiAdvance[95] = {
    318, 401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361,  318, 337, 636, 636, 636,
    636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531, 1000, 684, 686, 698, 770, 632,
    575, 775, 752, 295, 295, 656, 557, 863, 748, 787, 603, 787, 695, 635,  611, 732, 684, 989, 685,
    611, 685, 390, 337, 390, 838, 500, 500, 613, 635, 550, 635, 615, 352,  635, 634, 278, 278, 579,
    278, 974, 634, 612, 635, 635, 411, 521, 392, 634, 592, 818, 592, 592,  525, 636, 337, 636, 838};
inline constexpr int kOtherAdvance = 1300;      // Symbola's widest among the game's symbols is 1285
inline constexpr int kOverhang = 100;           // "J" reaches 0.07 of the size before its advance
inline constexpr int kLineHeight = 1200;        // DejaVu Sans's 1.165, and "|" reaching below it
inline constexpr int kSymbolLineHeight = 1300;  // DejaVu's ascent over Symbola's descent, 1.27

// The code points of UTF-8 text; a bad sequence reads as U+FFFD.
inline std::vector<char32_t> CodePoints(std::string_view s) {
    std::vector<char32_t> out;
    const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
    const auto length = static_cast<int32_t>(s.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        out.push_back(c < 0 ? char32_t{0xFFFD} : static_cast<char32_t>(c));
    }
    return out;
}

// Whether the client draws the character from Symbola: DejaVu Sans has the arrows and the
// geometric shapes (▲ ◀) but not the technical symbols (⏸), and of the symbols and dingbats only
// some, so those are all taken as Symbola's.
inline bool SecondFont(char32_t c) { return (c >= 0x2300 && c < 0x2400) || c >= 0x2600; }

// Marks that select emoji or text presentation draw nothing.
inline bool Invisible(char32_t c) { return (c >= 0xFE00 && c <= 0xFE0F) || c == 0x200D; }

inline float Advance(char32_t c, int size) {
    int a = c >= 32 && c < 127 ? kAsciiAdvance[c - 32] : kOtherAdvance;
    return std::ceil(static_cast<float>(a * size) / 1000.0f);
}

}  // namespace text_measure

// The room `text` takes at `pixelSize` (rounded as the client rounds it), wrapped at `wrapWidth`.
inline TextExtent MeasureText(std::string_view text, float pixelSize, float wrapWidth) {
    using namespace text_measure;
    const int size = static_cast<int>(std::lround(pixelSize));
    TextExtent e;
    if (size <= 0 || text.empty()) return e;
    std::vector<char32_t> cps = CodePoints(text);
    // A symbol from the second font puts the whole text on one line.
    const bool symbols = std::any_of(cps.begin(), cps.end(), [](char32_t c) { return SecondFont(c) && !Invisible(c); });
    const float line = std::ceil(static_cast<float>((symbols ? kSymbolLineHeight : kLineHeight) * size) / 1000.0f);
    const float overhang = std::ceil(static_cast<float>(kOverhang * size) / 1000.0f) + 1;
    int lines = 1;
    float lineWidth = 0, word = 0, spaceBefore = 0;
    auto endWord = [&] {
        // The word goes on this line if it fits with the blank before it, else it starts the next.
        if (word > 0 && !symbols && lineWidth > 0 && lineWidth + spaceBefore + word + overhang > wrapWidth) {
            e.width = std::max(e.width, lineWidth + overhang);
            ++lines;
            lineWidth = word;
        } else if (word > 0) {
            lineWidth += spaceBefore + word;
        } else {
            lineWidth += spaceBefore;
        }
        if (word > 0) e.widestWord = std::max(e.widestWord, word + overhang);
        word = spaceBefore = 0;
    };
    for (char32_t c : cps) {
        if (Invisible(c)) continue;
        if (c == '\n') {
            endWord();
            e.width = std::max(e.width, lineWidth + overhang);
            lineWidth = 0;
            ++lines;
        } else if (c == ' ') {
            if (word > 0) endWord();
            spaceBefore += Advance(c, size);
        } else {
            word += Advance(c, size);
        }
    }
    endWord();
    e.width = std::max(e.width, lineWidth + overhang);
    e.height = static_cast<float>(lines) * line;
    return e;
}

}  // namespace carpark
