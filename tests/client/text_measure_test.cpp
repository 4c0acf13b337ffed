// The layout check's text measure (tests/content/text_measure.h) against the fonts the window
// client draws with: for every text of every scene at the sizes the four window sizes give it, and
// for every printable character, the estimate is never smaller than what SDL_ttf makes of it.
#include "tests/content/text_measure.h"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/game.h"
#include "platform/core/engine.h"
#include "platform/ui/text_label.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Every text label of every scene, whether it shows yet or not.
std::set<std::string> SceneTexts() {
    std::set<std::string> texts;
    Engine names;
    RegisterGame(names);
    for (const auto& [scene, entry] : names.scenes().entries()) {
        Engine engine;
        RegisterGame(engine);
        engine.LoadScene(scene);
        engine.RunFrames(2, kDt);
        for (TextLabel* l : engine.FindAll<TextLabel>(true))
            if (!l->text.empty()) texts.insert(l->text);
    }
    return texts;
}

TEST(TextMeasure, TheCharactersItTakesForDejaVuSansAreDejaVuSans) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* font = TTF_OpenFont(kDejaVu, 20);
    ASSERT_TRUE(font) << TTF_GetError();
    for (const std::string& text : SceneTexts())
        for (char32_t c : text_measure::CodePoints(text))
            if (!text_measure::SecondFont(c) && !text_measure::Invisible(c) && c != '\n') {
                EXPECT_TRUE(TTF_GlyphIsProvided32(font, c))
                    << std::hex << static_cast<uint32_t>(c) << " in \"" << text << '"';
            }
    TTF_CloseFont(font);
    TTF_Quit();
}

TEST(TextMeasure, NeverUnderstatesWhatDejaVuSansDraws) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    std::set<std::string> texts = SceneTexts();
    ASSERT_GT(texts.size(), 20u);
    for (char c = ' '; c <= '~'; ++c) texts.insert(std::string(8, c));
    // The interface's sizes: 12 to 40 reference pixels, scaled from 0.9 (1024x768) to 1.5.
    for (int size = 10; size <= 60; size += 5) {
        TTF_Font* font = TTF_OpenFont(kDejaVu, size);
        ASSERT_TRUE(font) << TTF_GetError();
        for (const std::string& text : texts) {
            bool drawable = true;
            for (char32_t c : text_measure::CodePoints(text)) drawable = drawable && TTF_GlyphIsProvided32(font, c);
            if (!drawable || text.find('\n') != std::string::npos) continue;  // another font's, or lines apart
            int w = 0, h = 0;
            ASSERT_EQ(TTF_SizeUTF8(font, text.c_str(), &w, &h), 0);
            TextExtent e = MeasureText(text, static_cast<float>(size), 1e6f);
            EXPECT_GE(e.width, w) << '"' << text << "\" at " << size;
            EXPECT_GE(e.height, h) << '"' << text << "\" at " << size;
        }
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

}  // namespace
}  // namespace carpark
