// The garage's paint screen in the window: the mouse presses and drags the colour area and the
// hue bar as a finger would, and a metallic paint shows what it mirrors.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/play_script.h"
#include "client/client.h"
#include "client/mat4.h"
#include "content/game.h"
#include "garage/color_loader.h"
#include "platform/core/engine.h"
#include "platform/packages/car_controller.h"
#include "platform/packages/color_picker.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/layout.h"
#include "platform/ui/pointer.h"
#include "platform/ui/slider.h"
#include "tests/client/game_window.h"
#include "tests/client/pixels.h"
#include "tests/client/xvfb.h"

namespace carpark::client {
namespace {

struct PaintShop : GameWindow {
    PaintShop() : GameWindow("Garage") {
        Frames(30);
        if (SceneObject* customize = engine.Find("Customize")) ClickObject(*customize);
        Frames(3);
    }
    void Mouse(Uint32 type, Vector2 at, Vector2 from = {}) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(at.x);
            e.motion.y = static_cast<int>(at.y);
            e.motion.xrel = static_cast<int>(at.x - from.x);
            e.motion.yrel = static_cast<int>(at.y - from.y);
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(at.x);
            e.button.y = static_cast<int>(at.y);
        }
        Push(e);
    }
    // A press at fractions `from` of the widget's rectangle (from its bottom left), dragged to `to`.
    void Drag(const char* name, Vector2 from, Vector2 to) {
        Rect r = WindowRect(*engine.Find(name), {1280, 720}).value();
        auto at = [&r](Vector2 f) { return Vector2{r.x + f.x * r.width, r.y + (1 - f.y) * r.height}; };
        Mouse(SDL_MOUSEMOTION, at(from), at(from));
        Mouse(SDL_MOUSEBUTTONDOWN, at(from));
        Frames(2);
        for (int i = 1; i <= 4; ++i) {
            Mouse(SDL_MOUSEMOTION, at(from + (to - from) * (i / 4.0f)), at(from + (to - from) * ((i - 1) / 4.0f)));
            Frames(1);
        }
        Mouse(SDL_MOUSEBUTTONUP, at(to));
        Frames(2);
    }
    // Where the middle of the painted body's face towards the camera (its back) is drawn.
    Vector2 BodyOnScreen() {
        CarController* car = engine.FindFirst<CarController>();
        const Transform* body = car->transform().Find("Body");
        const MeshRenderer* shape = body ? body->object().Get<MeshRenderer>() : nullptr;
        EXPECT_TRUE(shape);
        if (!shape) return {};
        return OnScreen(engine, body->Position() - car->transform().Forward() * (shape->size.z / 2 + 0.01f));
    }
};

float Brightest(Color c) { return std::max({c.r, c.g, c.b}); }

TEST(PaintWindow, TheMouseDragsTheColourAreaAndTheHueBar) {
    REQUIRE_XVFB();
    PaintShop g;
    ASSERT_TRUE(g.client) << g.error;
    ColorPicker& picker = *g.engine.FindFirst<ColorPicker>();
    const float hue = RGBToHSV(picker.color()).h;  // the car's own paint to begin with

    g.Drag("ColorArea", {0.25f, 0.75f}, {0.75f, 0.25f});
    Hsv picked = RGBToHSV(picker.color());
    EXPECT_NEAR(picked.h, hue, 1e-3f);
    EXPECT_NEAR(picked.s, 0.75f, 0.01f);
    EXPECT_NEAR(picked.v, 0.25f, 0.01f);

    g.Drag("HueBar", {0.5f, 0.1f}, {0.5f, 0.5f});  // bottom to top: halfway round is cyan
    EXPECT_NEAR(g.engine.Find("HueBar")->Get<Slider>()->value(), 0.5f, 0.01f);
    Hsv turned = RGBToHSV(picker.color());
    EXPECT_NEAR(turned.h, 0.5f, 0.01f);
    EXPECT_NEAR(turned.s, 0.75f, 0.01f);  // the place on the area is kept

    // The swatch of the colour now shows it, and the car wears it.
    Pixels p{1280, 720, g.client->Capture()};
    if (const char* keep = std::getenv("CARPARK_KEEP_SHOTS")) p.Save(std::string(keep) + "/paint.png");
    Rect swatch = WindowRect(*g.engine.Find("CurrentSwatch"), {1280, 720}).value();
    EXPECT_GT(p.CountNear(swatch, picker.color(), 0.03f), static_cast<int>(swatch.width * swatch.height / 2))
        << p.Describe(swatch.center().x, swatch.center().y);
    CarController* car = g.engine.FindFirst<CarController>();
    EXPECT_EQ(car->object().GetInChildren<ColorLoader>()->mat->color, picker.color());
}

TEST(PaintWindow, AScriptsDragWorksTheColourAreaThroughTheWindowsPointer) {
    REQUIRE_XVFB();
    PaintShop g;
    ASSERT_TRUE(g.client) << g.error;
    std::vector<ScriptCommand> script;
    std::string error;
    ASSERT_TRUE(ParseScript("drag ColorArea 0.25 0.75 0.75 0.25\ndrag HueBar 0.5 0.1 0.5 0.5\n", &script, &error))
        << error;
    std::ostringstream out;
    ScriptPlayer player(g.engine, script, out);
    player.UsePointer(g.client->pointer());
    g.client->beforeFrame = [&player] { player.RunDue(); };
    g.Frames(20);
    g.client->beforeFrame = nullptr;
    EXPECT_TRUE(player.Finished());
    EXPECT_EQ(out.str(), "");
    const Hsv got = RGBToHSV(g.engine.FindFirst<ColorPicker>()->color());
    EXPECT_NEAR(got.h, 0.5f, 0.01f);
    EXPECT_NEAR(got.s, 0.75f, 0.01f);
    EXPECT_NEAR(got.v, 0.25f, 0.01f);
}

TEST(PaintWindow, AMetallicPaintMirrorsTheSkyInsteadOfGoingBlack) {
    REQUIRE_XVFB();
    PaintShop g;
    ASSERT_TRUE(g.client) << g.error;
    Vector2 body = g.BodyOnScreen();
    Pixels painted{1280, 720, g.client->Capture()};
    const Color plain = painted.At(body.x, body.y);

    g.engine.Find("MetallicSlider")->Get<Slider>()->SetValue(1);
    g.engine.Find("SmoothnessSlider")->Get<Slider>()->SetValue(0.5f);
    g.Frames(2);
    Pixels metal{1280, 720, g.client->Capture()};
    const Color dark = metal.At(body.x, body.y);
    EXPECT_GT(Brightest(dark), 0.5f * Brightest(plain))
        << metal.Describe(body.x, body.y) << " painted " << ColorToString(plain);

    // Under a bright sky the same paint is brighter: it mirrors the sky.
    Camera::Main(g.engine)->clearColor = {0.9f, 0.9f, 0.9f, 1};
    g.Frames(2);
    Pixels bright{1280, 720, g.client->Capture()};
    EXPECT_GT(Brightest(bright.At(body.x, body.y)), Brightest(dark) + 0.05f) << bright.Describe(body.x, body.y);
}

}  // namespace
}  // namespace carpark
