#include "client/text.h"

#include <gtest/gtest.h>

#include "content/game.h"
#include "platform/core/engine.h"
#include "platform/packages/styled_label.h"
#include "platform/ui/text_label.h"

namespace carpark::client {
namespace {

using carpark::Engine;
using carpark::StyledLabel;
using carpark::TextLabel;

TEST(Utf8, DecodesTextAndTurnsBadBytesIntoReplacements) {
    const struct {
        std::string text;
        std::u32string chars;
    } cases[] = {
        {"Buy", U"Buy"},
        {"2,000 $", U"2,000 $"},
        {"\xE2\x9C\x85 ok", U"\u2705 ok"},            // three bytes
        {"\xF0\x9F\x9A\xA8", U"\U0001F6A8"},          // four bytes
        {"a\xFF" "b", U"a\uFFFD" "b"},                // not a lead byte
        {"\xE2\x9C", U"\uFFFD\uFFFD"},                // cut short at the end
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                // an overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},      // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past Unicode
    };
    for (const auto& c : cases) {
        std::vector<char32_t> got = DecodeUtf8(c.text);
        EXPECT_EQ(std::u32string(got.begin(), got.end()), c.chars) << c.text;
    }
}

TEST(Utf8, EncodesWhatItDecodes) {
    std::string text = "Ü \u2705 \U0001F3B5 $";
    std::string back;
    for (char32_t c : DecodeUtf8(text)) AppendUtf8(back, c);
    EXPECT_EQ(back, text);
}

// Every caption and symbol of the driving scenes is in the client's fonts: none draws as a box.
TEST(Fonts, EveryTextOfTheDrivingScenesIsInTheClientsFonts) {
    TextRenderer text;
    if (!text.problem().empty()) GTEST_SKIP() << text.problem();
    EXPECT_FALSE(text.Draws("\U000E0001"));  // a tag character neither font has
    for (const char* scene : {"Scene_Morning", "Day_Scene"}) {
        Engine engine;
        carpark::RegisterGame(engine);
        engine.LoadScene(scene);
        engine.RunFrames(2, 1.0f / 60);
        int labels = 0;
        for (TextLabel* label : engine.FindAll<TextLabel>(true)) {
            ++labels;
            EXPECT_TRUE(text.Draws(label->text)) << scene << ": " << label->object().name() << " \"" << label->text << '"';
        }
        for (StyledLabel* label : engine.FindAll<StyledLabel>(true))
            EXPECT_TRUE(text.Draws(label->text)) << scene << ": " << label->object().name() << " \"" << label->text << '"';
        EXPECT_GT(labels, 10) << scene;
    }
}

}  // namespace
}  // namespace carpark::client
