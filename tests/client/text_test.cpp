#include "client/text.h"

#include <gtest/gtest.h>

#include "content/game.h"
#include "platform/core/engine.h"
#include "platform/packages/styled_label.h"
#include "platform/ui/text_label.h"
#include "tests/support/frame_time.h"

namespace carpark::client {
namespace {

using carpark::Engine;
using carpark::StyledLabel;
using carpark::TextLabel;

// Every caption and symbol of the driving scenes is in the client's fonts: none draws as a box.
TEST(Fonts, EveryTextOfTheDrivingScenesIsInTheClientsFonts) {
    TextRenderer text;
    if (!text.problem().empty()) GTEST_SKIP() << text.problem();
    EXPECT_FALSE(text.Draws("\U000E0001"));  // a tag character neither font has
    for (const char* scene : {"Scene_Morning", "Day_Scene"}) {
        Engine engine;
        carpark::RegisterGame(engine);
        engine.LoadScene(scene);
        engine.RunFrames(2, carpark::kDt);
        int labels = 0;
        for (TextLabel* label : engine.FindAll<TextLabel>(true)) {
            ++labels;
            EXPECT_TRUE(text.Draws(label->text))
                << scene << ": " << label->object().name() << " \"" << label->text << '"';
        }
        for (StyledLabel* label : engine.FindAll<StyledLabel>(true))
            EXPECT_TRUE(text.Draws(label->text))
                << scene << ": " << label->object().name() << " \"" << label->text << '"';
        EXPECT_GT(labels, 10) << scene;
    }
}

}  // namespace
}  // namespace carpark::client
