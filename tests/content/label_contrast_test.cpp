// Every caption of the game can be read where it stands: light text on the scene or on a dark
// panel, dark text on a light face.
#include <gtest/gtest.h>

#include <string>

#include "content/game.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

template <class F>
void ForTree(SceneObject& o, const Image* face, F&& fn) {
    if (const Image* own = o.Get<Image>()) face = own;
    fn(o, face);
    for (Transform* c : o.transform().children()) ForTree(c->object(), face, fn);
}

struct LabelContrast : ::testing::TestWithParam<const char*> {};

TEST_P(LabelContrast, TextStandsOutFromWhatItStandsOn) {
    Engine engine;
    RegisterGame(engine);
    engine.LoadScene(GetParam());
    engine.RunFrames(2, kDt);
    for (Canvas* canvas : engine.FindAll<Canvas>(true))
        ForTree(canvas->object(), nullptr, [](SceneObject& o, const Image* face) {
            const TextLabel* label = o.Get<TextLabel>();
            if (!label) return;
            // Without a face the text stands on the scene, which may be bright sky or dark floor:
            // light text, whose shadow the window client draws, reads on both.
            float under = face ? Luminance(face->color) : 0.2f;
            EXPECT_GT(std::abs(Luminance(label->color) - under), 0.4f) << o.name() << " \"" << label->text << '"';
        });
}

INSTANTIATE_TEST_SUITE_P(AllScenes, LabelContrast,
                         ::testing::Values("Boot", "Intro", "MenuScene", "MainMenu", "Garage", "Shop", "Day_Scene"));

}  // namespace
}  // namespace carpark
