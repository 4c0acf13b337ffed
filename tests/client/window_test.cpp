// The window client draws and hears a scene of its own, under Xvfb with Mesa's software renderer.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "client/client.h"
#include "client/gpu_mesh.h"
#include "platform/core/engine.h"
#include "platform/media/audio_listener.h"
#include "platform/media/audio_source.h"
#include "platform/render/ambient_occlusion.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/toggle.h"
#include "tests/client/pixels.h"
#include "tests/client/xvfb.h"
#include "tests/support/frame_time.h"

namespace carpark::client {
namespace {

// Most tests follow one path: a Session registers a scene, opens a Client on its engine and loads
// the scene, SDL events are pushed into SDL's queue, and Frames lets the client act on them. The
// outcome is read from Capture's pixels, from the draw counter or from the engine's widgets and
// input. Pushed events have no effect until a later frame, while a capture shows the state as it
// stands. REQUIRE_XVFB has to come before the Session, because it sets the display that the window
// opens on, or skips the test.
const Color kSky{0.45f, 0.65f, 0.9f, 1};
const Color kButton{0.9f, 0.35f, 0.1f, 1};

// The position is local, so with a parent it counts from that object; without one the shape stands
// at the root. The renderer is returned so that the caller can still turn it or adjust its
// material.
MeshRenderer& Shape(SceneBuilder& s, const char* name, PrimitiveShape shape, Vector3 at, Vector3 size, Color c,
                    SceneObject* parent = nullptr) {
    auto& o = s.Object(name, parent);
    o.transform().SetLocalPosition(at);
    auto& r = o.Add<MeshRenderer>();
    r.shape = shape;
    r.size = size;
    r.material = MakeMaterial(name, c);
    return r;
}

// A lit street with a red car, a lamp, smoke and a line, and an interface of each widget kind.
void BuildStreet(SceneBuilder& s) {
    auto& cam = s.Object("Main Camera").Tagged("MainCamera");
    cam.transform().SetPosition({0, 3, -8});
    cam.transform().LookAt({0, 0.5f, 0});
    cam.Add<Camera>().clearColor = kSky;
    cam.Add<AudioListener>();
    auto& sun = s.Object("Sun");
    sun.transform().SetRotation(Quaternion::Euler(50, -30, 0));
    auto& light = sun.Add<Light>();
    light.type = LightType::Directional;
    light.intensity = 1.0f;
    auto& lamp = s.Object("Lamp");
    lamp.transform().SetPosition({2, 2, 1});
    lamp.Add<Light>().color = {1, 0.8f, 0.5f, 1};

    Shape(s, "Ground", PrimitiveShape::Plane, {}, {40, 1, 40}, {0.35f, 0.36f, 0.38f, 1});
    auto& car = s.Object("Car");
    car.transform().SetPosition({0, 0, 0});
    // The box is 0.6 high around y 0.55, so it spans 0.25 to 0.85. The cabin, 0.5 high around 1.1,
    // starts exactly at 0.85, which gives the crease that the ambient occlusion test relies on.
    auto& body = Shape(s, "Body", PrimitiveShape::Box, {0, 0.55f, 0}, {1.8f, 0.6f, 4}, {0.8f, 0.05f, 0.05f, 1}, &car);
    body.material->SetFloat("_Metallic", 0.6f);
    body.material->SetFloat("_Glossiness", 0.8f);
    Shape(s, "Cabin", PrimitiveShape::Box, {0, 1.1f, -0.2f}, {1.5f, 0.5f, 2}, {0.2f, 0.25f, 0.3f, 1}, &car);
    // Half the body's width is 0.9, so the wheels are centred on its sides. With a diameter of 0.7
    // and their centres at 0.35 they just touch the ground.
    for (float x : {-0.9f, 0.9f})
        for (float z : {-1.3f, 1.3f}) {
            auto& wheel = Shape(s, "Wheel", PrimitiveShape::Cylinder, {x, 0.35f, z}, {0.7f, 0.3f, 0.7f},
                                {0.05f, 0.05f, 0.05f, 1}, &car);
            // The quarter turn about z lays the cylinder's upright axis across the car.
            wheel.rotation = Quaternion::Euler(0, 0, 90);
        }
    Shape(s, "Cone", PrimitiveShape::Capsule, {-3, 0.5f, 2}, {0.5f, 1, 0.5f}, {1, 0.5f, 0, 1});
    Shape(s, "Ball", PrimitiveShape::Sphere, {3, 0.5f, 3}, {1, 1, 1}, {0.2f, 0.6f, 0.2f, 1});
    auto& smoke = s.Object("Smoke");
    smoke.transform().SetPosition({0, 0.4f, -2.2f});
    // A pitch of +90 looks straight down, as the lamp row's camera does, so -90 sends the smoke
    // up, just behind the body's rear end at z -2.
    smoke.transform().SetRotation(Quaternion::Euler(-90, 0, 0));
    smoke.Add<ParticleSystem>().startColor = {0.8f, 0.8f, 0.8f, 0.6f};
    auto& line = s.Object("Guide").Add<LineRenderer>();
    line.positions = {{-2, 0.05f, -3}, {-2, 0.05f, 3}, {2, 0.05f, 5}};
    line.color = {0.2f, 0.9f, 0.3f, 1};
    auto& beep = s.Object("Beep").Add<AudioSource>();
    beep.clip = MakeAudioClip("buy", 0.5f);
    beep.loop = true;

    auto& canvas = s.Object("Canvas");
    canvas.Add<Canvas>();
    auto& next = s.Object("Next", canvas);
    // Layout offsets count y upwards, so -40, 40 moves the button inwards from the bottom right
    // corner. Rectangles from RectOf and pixels count y downwards from the top.
    LayOut(next, anchor::BottomRight, {-40, 40}, {200, 80});
    next.Add<Image>().color = kButton;
    next.Add<Button>();
    auto& caption = s.Object("Text", next);
    FillParent(caption);
    auto& label = caption.Add<TextLabel>();
    label.text = "Next ✅ 🚨 \xff \uE000";  // symbols, a bad byte, a character no font has
    label.fontSize = 28;
    label.color = Color::White();
    auto& money = s.Object("Money", canvas);
    LayOut(money, anchor::TopRight, {-20, -20}, {260, 56});
    auto& moneyText = money.Add<TextLabel>();
    moneyText.text = "2,000 $";
    moneyText.fontSize = 36;
    moneyText.color = Color::White();
    auto& slider = s.Object("Metallic", canvas);
    LayOut(slider, anchor::TopLeft, {40, -40}, {300, 30});
    // The start value differs from the 0.75 that the slider test sets, so that test cannot pass
    // without its click having arrived.
    slider.Add<Slider>().SetValue(0.3f);
    auto& toggle = s.Object("Drift", canvas);
    LayOut(toggle, anchor::TopLeft, {40, -100}, {200, 40});
    toggle.Add<Toggle>();
    auto& field = s.Object("Code", canvas);
    LayOut(field, anchor::TopLeft, {40, -160}, {300, 50});
    field.Add<Image>().color = Color::White();
    field.Add<InputField>();
}

// The engine is declared before the client and so outlives it, since members are destroyed in
// reverse order. When the client fails to open it is null and `error` says why, so each test
// asserts it before use.
struct Session {
    Engine engine;
    std::unique_ptr<Client> client;
    std::string error;

    explicit Session(std::function<void(SceneBuilder&)> build, ClientOptions options = {}) {
        engine.scenes().Register("Street", std::move(build));
        // A fixed step, used unless the test chose its own, keeps game time independent of how
        // fast the machine draws.
        if (!options.fixedDelta) options.fixedDelta = 1.0f / 60;
        client = Client::Open(engine, options, &error);
        engine.LoadScene("Street");
        // Tests look up objects and their rectangles right after construction, before any client
        // frame, so the scene has to be up by the end of this constructor.
        engine.Frame(kDt);
    }
    // A failed ASSERT returns only from this helper: the test is marked as failed but carries on
    // after the call.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(client->Frame());
    }
    // Pushes an SDL event as the window would receive it.
    void Click(Vector2 at) {
        // Press and release are both queued before any frame runs, so the caller must run Frames
        // for the click to act. SDL copies each event into its queue, so the local one may go out
        // of scope.
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<int>(at.x);
            e.button.y = static_cast<int>(at.y);
            e.button.windowID = SDL_GetWindowID(client->window().sdl());
            SDL_PushEvent(&e);
        }
    }
    // Both the lookup and the rectangle are dereferenced unchecked: the name must belong to a
    // widget in the loaded scene. The size matches that of the captured pictures, so the result
    // can index their pixels.
    Rect RectOf(const char* name) { return *WindowRect(*engine.Find(name), {1280, 720}); }
};

TEST(Window, DrawsTheSceneAndTheInterface) {
    REQUIRE_XVFB();
    Session s(BuildStreet);
    ASSERT_TRUE(s.client) << s.error;
    s.Frames(10);
    Pixels p{1280, 720, s.client->Capture()};
    // With CARPARK_KEEP_SHOTS set to a directory the picture is kept there for viewing; the checks
    // are the same either way.
    if (const char* keep = std::getenv("CARPARK_KEEP_SHOTS")) p.Save(std::string(keep) + "/street.png");

    // Overhead the sky is the camera's clear colour, paling towards the horizon.
    EXPECT_TRUE(p.Near(p.At(640, 5), kSky, 0.1f)) << p.Describe(640, 5);
    Rect next = s.RectOf("Next");
    // The button's face above its caption.
    Vector2 face{next.center().x, next.y + 8};
    EXPECT_TRUE(p.Near(p.At(face.x, face.y), kButton, 0.12f)) << p.Describe(face.x, face.y);
    EXPECT_GT(p.CountNear(next, Color::White(), 0.1f), 100) << "the caption is drawn";
    // The car stands in the middle of the picture, red and lit.
    Color carColor = p.At(640, 400);
    // Comparing channels rather than an exact colour leaves room for the lighting. The grey
    // ground, 0.35 red against 0.36 green, would fail this.
    EXPECT_GT(carColor.r, carColor.g + 0.2f) << p.Describe(640, 400);
}

// Ambient occlusion only darkens, and only in creases: where the car meets the ground and its cabin
// its body; the same frame drawn without it is nowhere darker, and the sky and the interface are
// the same in both.
TEST(Window, AmbientOcclusionDarkensTheCreasesAndNothingElse) {
    REQUIRE_XVFB();
    Session s(BuildStreet);
    ASSERT_TRUE(s.client) << s.error;
    s.engine.Find("Main Camera")->Add<AmbientOcclusion>().intensity = 2;
    s.Frames(10);
    Pixels with{1280, 720, s.client->Capture()};
    // No frame runs between the two captures, so smoke and car stay put and any difference comes
    // from the occlusion alone.
    s.engine.Find("Main Camera")->Get<AmbientOcclusion>()->SetEnabled(false);
    Pixels without{1280, 720, s.client->Capture()};  // the same frame
    int darker = 0, brighter = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            Color a = with.At(x, y), b = without.At(x, y);
            // The change is summed over three channels. Darker means a drop of more than 0.03,
            // about 8 steps of 255 in all; a rise of up to 3 steps, one per channel, passes as
            // rounding.
            float change = (a.r + a.g + a.b) - (b.r + b.g + b.b);
            darker += change < -0.03f;
            brighter += change > 3 / 255.0f;
        }
    EXPECT_GT(darker, 300) << "the creases darken";
    // A tenth of the picture is 92,160 pixels; more than that would mean whole surfaces darken,
    // not just creases.
    EXPECT_LT(darker, 1280 * 720 / 10) << "and only they";
    EXPECT_EQ(brighter, 0);
    EXPECT_TRUE(Pixels::Near(with.At(640, 5), without.At(640, 5), 1 / 255.0f)) << "the sky";
    Rect next = s.RectOf("Next");
    EXPECT_EQ(with.CountNear(next, kButton, 0.12f), without.CountNear(next, kButton, 0.12f)) << "the interface";
}

TEST(Window, ButtonsShowHoverPressAndDisabledTints) {
    REQUIRE_XVFB();
    Session s(BuildStreet);
    ASSERT_TRUE(s.client) << s.error;
    Rect next = s.RectOf("Next");
    Vector2 face{next.center().x, next.y + 8};
    // Reads the button's strongest channel from a fresh capture, without advancing the game.
    auto shade = [&] {
        Pixels p{1280, 720, s.client->Capture()};
        return p.At(face.x, face.y).r;
    };
    auto push = [&](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so one helper can fill the position for motion and button events
        // alike; the type decides how it is read.
        e.motion.x = e.button.x = static_cast<int>(face.x);
        e.motion.y = e.button.y = static_cast<int>(face.y);
        e.button.button = SDL_BUTTON_LEFT;
        SDL_PushEvent(&e);
        s.Frames(1);
    };
    s.Frames(1);
    float normal = shade();
    push(SDL_MOUSEMOTION);
    float hovered = shade();
    push(SDL_MOUSEBUTTONDOWN);
    float pressed = shade();
    push(SDL_MOUSEBUTTONUP);
    // The pointer still rests on the button, so the last reading also shows that the disabled tint
    // wins over the hover tint.
    s.engine.Find("Next")->Get<Button>()->interactable = false;
    s.Frames(1);
    float disabled = shade();
    EXPECT_GT(hovered, normal);
    EXPECT_LT(pressed, normal);
    EXPECT_LT(disabled, normal);
}

TEST(Window, AClickOnAButtonGoesThroughTheEventQueue) {
    REQUIRE_XVFB();
    Session s(BuildStreet);
    ASSERT_TRUE(s.client) << s.error;
    int clicks = 0;
    s.engine.Find("Next")->Get<Button>()->onClick.AddListener([&] { ++clicks; });
    s.Frames(2);
    s.Click(s.RectOf("Next").center());
    s.Frames(2);
    EXPECT_EQ(clicks, 1);
    s.Click({5, 700});  // on the scene, no widget
    s.Frames(2);
    EXPECT_EQ(clicks, 1);
}

TEST(Window, AKeyTappedBetweenFramesGoesDownOnceAndComesUp) {
    REQUIRE_XVFB();
    Session s(BuildStreet);
    ASSERT_TRUE(s.client) << s.error;
    // Both events are queued before a single frame runs, as in a tap shorter than a frame. The
    // press must still be seen for one frame, with the release taking effect after it.
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = SDLK_ESCAPE;
        e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        SDL_PushEvent(&e);
    }
    s.Frames(1);
    EXPECT_TRUE(s.engine.input.GetKeyDown(Key::Escape));
    s.Frames(2);
    EXPECT_FALSE(s.engine.input.GetKey(Key::Escape)) << "the key does not stick";
}

TEST(Window, AnAxisAScriptHoldsStaysHeldUntilThePlayerMovesIt) {
    REQUIRE_XVFB();
    Session s(BuildStreet);
    ASSERT_TRUE(s.client) << s.error;
    s.client->beforeFrame = [&] {
        // The axis is set in one frame only. That it still reads 1 after five frames shows that an
        // idle keyboard does not write zero over it.
        if (s.engine.frame() == 2) s.engine.input.SetAxis("Vertical", 1);  // as `axis Vertical 1` does
    };
    s.Frames(5);
    EXPECT_EQ(s.engine.input.GetAxis("Vertical"), 1);
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = SDLK_s;
        e.key.keysym.scancode = SDL_SCANCODE_S;
        SDL_PushEvent(&e);
        s.Frames(1);
        // Pressing S takes the axis over with -1, and letting go leaves 0 rather than the script's
        // 1.
        EXPECT_EQ(s.engine.input.GetAxis("Vertical"), type == SDL_KEYDOWN ? -1 : 0);
    }
}

TEST(Window, DraggedSlidersAndTypedTextReachTheirWidgets) {
    REQUIRE_XVFB();
    Session s(BuildStreet);
    ASSERT_TRUE(s.client) << s.error;
    s.Frames(1);
    Rect slider = s.RectOf("Metallic");
    // A press at three quarters of the width is enough to set the value; no motion event is
    // needed. The tolerance of 0.01 below covers the cut to whole pixels.
    s.Click({slider.x + slider.width * 0.75f, slider.center().y});
    Rect field = s.RectOf("Code");
    s.Click(field.center());
    // The field has to take the focus from the click before the text arrives.
    s.Frames(1);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "NEW");
    SDL_PushEvent(&text);
    SDL_Event enter{};
    enter.type = SDL_KEYDOWN;
    enter.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&enter);
    std::string ended;
    // Adding the listener after pushing the events is early enough, because they wait in the queue
    // until the next frame.
    s.engine.Find("Code")->Get<InputField>()->onEndEdit.AddListener([&](const std::string& t) { ended = t; });
    s.Frames(2);
    EXPECT_NEAR(s.engine.Find("Metallic")->Get<Slider>()->value(), 0.75f, 0.01f);
    EXPECT_EQ(ended, "NEW");
}

// Boxes in the night seen from above: a row of boxes along x, `lamps` of them with a small lamp just
// above, and `far` much brighter lamps far off that reach none of them.
void BuildLampRow(SceneBuilder& s, int boxes, int far) {
    auto& cam = s.Object("Main Camera").Tagged("MainCamera");
    cam.transform().SetPosition({0, 30, 0});
    cam.transform().SetRotation(Quaternion::Euler(90, 0, 0));
    cam.Add<Camera>().clearColor = Color::Black();
    for (int i = 0; i < boxes; ++i) {
        // Centres the row on x 0 with 3 m between boxes: twelve boxes run from -16.5 to 16.5.
        float x = (static_cast<float>(i) - static_cast<float>(boxes - 1) / 2) * 3;
        std::string name = "Box" + std::to_string(i);
        Shape(s, name.c_str(), PrimitiveShape::Box, {x, 0, 0}, {1.5f, 1, 1.5f}, {0.6f, 0.6f, 0.6f, 1});
        auto& lamp = s.Object(name + "Lamp");
        lamp.transform().SetLocalPosition({x, 1.5f, 0});
        auto& light = lamp.Add<Light>();
        light.type = LightType::Point;
        light.intensity = 1.5f;
        // The lamp hangs 1 m above the box's top, within its range. The next lamp is about 3.2 m
        // from that point, the root of 3² + 1², so the middle of each top is lit by its own lamp
        // alone.
        light.range = 2.5f;
    }
    for (int i = 0; i < far; ++i) {
        auto& lamp = s.Object("FarLamp" + std::to_string(i));
        // These lamps are 200 m from the row with a range of 5, yet far more intense. Choosing
        // lamps by brightness alone would pick them and leave boxes dark.
        lamp.transform().SetLocalPosition({static_cast<float>(i) * 10, 0, 200});
        auto& light = lamp.Add<Light>();
        light.type = LightType::Point;
        light.intensity = 8;
        light.range = 5;
    }
}

TEST(Window, EachMeshIsLitByTheLampsNearItHoweverManyBrighterOnesTheSceneHas) {
    REQUIRE_XVFB();
    const int kBoxes = 12;
    Session s([](SceneBuilder& b) { BuildLampRow(b, kBoxes, 10); });
    ASSERT_TRUE(s.client) << s.error;
    s.Frames(2);
    Pixels p{1280, 720, s.client->Capture()};
    if (const char* keep = std::getenv("CARPARK_KEEP_SHOTS")) p.Save(std::string(keep) + "/lamp_row.png");
    // Seen from 30 m up with a 60° view, a metre is 720 / (2 · 30 · tan 30°) pixels.
    const float pixelsPerMetre = 720 / (60 * std::tan(kPi / 6));
    for (int i = 0; i < kBoxes; ++i) {
        // A metre is about 20.8 pixels, so neighbouring boxes are some 62 apart and box 0 is near
        // x 297.
        float x = 640 + (static_cast<float>(i) - (kBoxes - 1) / 2.0f) * 3 * pixelsPerMetre;
        Color top = p.At(x, 360);
        EXPECT_GT(top.r + top.g + top.b, 0.6f) << "box " << i << ": " << p.Describe(x, 360);
    }
    // With an even number of boxes the middle of the picture falls in a gap: the nearest two are
    // centred at -1.5 and 1.5 m and reach only 0.75 m inwards.
    EXPECT_LT(p.At(640, 360).r, 0.05f) << "between the boxes the night shows";
}

TEST(Window, OnlyTheMeshesInViewAreDrawnAndCopiesOfOneShapeTogether) {
    REQUIRE_XVFB();
    // Three boxes under the camera and 200 far behind it.
    Session s([](SceneBuilder& b) {
        BuildLampRow(b, 3, 0);
        // At ground level the view reaches about 17 m along z, which is 30 · tan 30°, while these
        // boxes start at 300.
        for (int i = 0; i < 200; ++i)
            Shape(b, ("Behind" + std::to_string(i)).c_str(), PrimitiveShape::Box,
                  {static_cast<float>(i % 20), 0, 300.0f + i}, {1, 1, 1}, Color::White());
    });
    ASSERT_TRUE(s.client) << s.error;
    s.Frames(1);
    // Discards what the frame before has counted, so that the next reading covers the capture
    // alone.
    TakeDrawn();
    s.client->Capture();
    DrawCount drawn = TakeDrawn();
    EXPECT_EQ(drawn.calls, 3) << "the sky, and for the three boxes one call for their depths and one lit";
    // The sky is one triangle, and three boxes of 12 triangles are drawn in two passes: 1 + 72 =
    // 73. One drawn box from behind would add to this even if it shared a call.
    EXPECT_EQ(drawn.triangles, 1 + 2 * 3 * 12);
}

TEST(Window, ScreenshotIsWrittenAfterItsGameTime) {
    REQUIRE_XVFB();
    // The process id keeps test runs going on at the same time from writing to one file.
    auto path = std::filesystem::temp_directory_path() / ("carpark_shot_" + std::to_string(getpid()) + ".png");
    ClientOptions options;
    options.screenshot = path.string();
    options.at = 0.5;
    Session s(BuildStreet, options);
    ASSERT_TRUE(s.client) << s.error;
    int frames = 0;
    while (s.client->Frame()) ++frames;
    // Frame returns false both when the client is done and when it fails, so the error text tells
    // the two apart.
    EXPECT_TRUE(s.client->error().empty()) << s.client->error();
    // The run ends about one frame past the requested time, near 0.517 s; the tolerance is
    // slightly more than one frame of 1/60 s.
    EXPECT_NEAR(s.engine.time.unscaledTime, 0.5 + 1.0 / 60, 0.02);
    Pixels shot = Pixels::Load(path.string());
    EXPECT_EQ(shot.width, 1280);
    EXPECT_EQ(shot.height, 720);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace carpark::client
