// The city's driving interface as a player meets it: a few buttons, drawers that open one at a
// time, a HUD switch that clears the whole screen, fly controls that cover nothing, a pause menu
// whose settings take its place, at every window size the game is played at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/game.h"
#include "content/layout_table.h"
#include "platform/core/engine.h"
#include "platform/packages/joystick.h"
#include "platform/packages/styled_label.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text_label.h"
#include "police/player_wanted_alert.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

const Vector2 kWindows[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {1024, 768}};
const char* const kDrawers[][2] = {{"OpenCameras", "CameraMenu"},
                                   {"OpenLights", "LightsMenu"},
                                   {"OpenDrift", "DriftMenu"},
                                   {"OpenTools", "ToolsMenu"}};
// Driving controls beside the interface's own: the thumbs' pedals and steering.
const char* const kDrivingControls[] = {"SteerLeft", "SteerRight", "GasPedal", "BrakePedal"};

std::string Size(Vector2 w) {
    return std::to_string(static_cast<int>(w.x)) + "x" + std::to_string(static_cast<int>(w.y));
}

bool IsControl(const SceneObject& o) { return o.Get<Selectable>() || o.Get<Joystick>(); }

struct CityHud : ::testing::Test {
    Engine engine;
    CityHud() {
        PlayerWantedAlert::isPlayerWanted = false;
        RegisterGame(engine);
        engine.LoadScene("Scene_Morning");
        engine.RunSeconds(3.5, kDt);  // the start notice has gone
    }
    ~CityHud() override { PlayerWantedAlert::isPlayerWanted = false; }

    SceneObject& Get(const char* name) {
        SceneObject* o = engine.Find(name, true);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    bool Open(const char* name) { return Get(name).activeSelf(); }
    // A player's tap on the button's centre, in the 1280x720 window.
    void Click(const char* name) {
        SceneObject& o = Get(name);
        ASSERT_TRUE(PlayerCanClick(engine, o)) << name << " cannot be clicked";
        o.Get<Button>()->onClick.Invoke();
        engine.Frame(kDt);
    }
    // The controls shown to the player: active, not faded out by a group, besides the driving ones.
    std::vector<SceneObject*> ShownControls() {
        std::vector<SceneObject*> shown;
        for (SceneObject* o : InterfaceDrawOrder(engine)) {
            if (!IsControl(*o) || GroupAlpha(*o) <= 0) continue;
            bool driving = false;
            for (const char* d : kDrivingControls) driving = driving || o->name() == d;
            if (!driving) shown.push_back(o);
        }
        return shown;
    }
    // Every control shown that takes a tap lies inside the window and nothing covers its centre
    // (the light-mode row shows the modes not chosen greyed out, taking no tap).
    void ExpectAllClickable(const std::string& where) {
        for (Vector2 window : kWindows)
            for (SceneObject* o : ShownControls())
                if (const Selectable* s = o->Get<Selectable>(); !s || s->IsInteractable()) {
                    EXPECT_TRUE(PlayerCanClick(engine, *o, window))
                        << where << ": " << o->name() << " at " << Size(window);
                }
    }
    // No two shown controls share a pixel.
    void ExpectApart(const std::string& where) {
        auto shown = ShownControls();
        for (Vector2 window : kWindows)
            for (size_t i = 0; i < shown.size(); ++i)
                for (size_t j = i + 1; j < shown.size(); ++j)
                    EXPECT_FALSE(WindowRect(*shown[i], window)->Overlaps(*WindowRect(*shown[j], window)))
                        << where << ": " << shown[i]->name() << " and " << shown[j]->name() << " at " << Size(window);
    }
};

TEST_F(CityHud, AtMostEightControlsShowWithTheDrawersClosedAndEachDrawerOpensClearOfTheRest) {
    std::vector<std::string> names;
    for (SceneObject* o : ShownControls()) names.push_back(o->name());
    EXPECT_LE(names.size(), 8u) << ::testing::PrintToString(names);
    for (const char* hidden : {"FollowCamera", "FlyCamera", "LightsStatic", "NextLightMode", "SpawnCones", "TrafficOff",
                               "DriftOn", "ShowHUD"})
        EXPECT_FALSE(Get(hidden).activeInHierarchy()) << hidden;
    ExpectAllClickable("closed");
    ExpectApart("closed");
    for (auto [button, drawer] : kDrawers) {
        Click(button);
        EXPECT_TRUE(Open(drawer)) << drawer;
        ExpectAllClickable(drawer);
        ExpectApart(drawer);
        Click(button);
        EXPECT_FALSE(Open(drawer)) << drawer;
    }
}

TEST_F(CityHud, DrawersOpenOneAtATimeAndACameraChoiceClosesItsDrawer) {
    // The button of the drawer open is lit, the others are not.
    auto lit = [&](const char* button) {
        Color c = Get(button).Get<Image>()->color;
        return c.r == ui_color::Primary.r && c.g == ui_color::Primary.g && c.b == ui_color::Primary.b;
    };
    Click("OpenCameras");
    EXPECT_TRUE(lit("OpenCameras"));
    Click("OpenLights");
    EXPECT_FALSE(Open("CameraMenu"));
    EXPECT_TRUE(Open("LightsMenu"));
    EXPECT_FALSE(lit("OpenCameras"));
    EXPECT_TRUE(lit("OpenLights"));
    Click("NextLightMode");  // a light mode leaves its drawer open for the next
    EXPECT_TRUE(Open("LightsMenu"));
    Click("OpenTools");
    EXPECT_FALSE(Open("LightsMenu"));
    EXPECT_TRUE(Open("ToolsMenu"));
    Click("OpenCameras");
    EXPECT_FALSE(Open("ToolsMenu"));
    Click("FlyCamera");
    EXPECT_FALSE(Open("CameraMenu"));
    EXPECT_FALSE(lit("OpenCameras"));
    EXPECT_TRUE(Get("FlyControls").activeSelf());
}

TEST_F(CityHud, TheFlyAndFreeViewsControlsCoverNoOtherControlAtAnySize) {
    for (const char* view : {"FlyCamera", "FreeCamera"}) {
        SCOPED_TRACE(view);
        Click("OpenCameras");
        Click(view);
        auto shown = ShownControls();
        for (const char* stick : {"LeftJoystick", "RightJoystick", "VerticalSlider", "HorizontalSlider",
                                  "ResetSlidersButton", "LookJoystick"}) {
            SceneObject& o = Get(stick);
            EXPECT_EQ(o.activeInHierarchy(), std::string(view) == "FlyCamera" ? stick != std::string("LookJoystick")
                                                                              : stick == std::string("LookJoystick"))
                << stick;
        }
        ExpectAllClickable(view);
        ExpectApart(view);
        Click("OpenCameras");  // its drawer over the view's controls covers none of them
        ExpectAllClickable(std::string(view) + " with the camera drawer");
        ExpectApart(std::string(view) + " with the camera drawer");
        Click("OpenCameras");
    }
}

TEST_F(CityHud, HideHudHidesEveryElementButShowHudAndShowHudBringsItAllBack) {
    // With the chase on, its badge and the balance are up too.
    Click("WantedButton");
    engine.RunFrames(2, kDt);
    ASSERT_TRUE(Get("WantedBadge").activeInHierarchy());
    Click("OpenLights");
    Click("HideHUD");
    const SceneObject& show = Get("ShowHUD");
    int seen = 0;
    for (SceneObject* o : InterfaceDrawOrder(engine)) {
        if (o->transform().IsChildOf(show.transform()) ||
            !(o->Get<Image>() || o->Get<TextLabel>() || o->Get<StyledLabel>()))
            continue;
        ++seen;
        EXPECT_EQ(GroupAlpha(*o), 0) << o->name() << " still shows";
        if (IsControl(*o)) {
            EXPECT_FALSE(PlayerCanClick(engine, *o)) << o->name() << " still takes a tap";
        }
    }
    EXPECT_GT(seen, 20);
    for (const char* name : {"WantedBadge", "WantedButton", "MoneyText", "SpeedText", "Location", "Pause", "HideHUD"})
        EXPECT_FALSE(Get(name).activeInHierarchy() && GroupAlpha(Get(name)) > 0) << name;
    ExpectAllClickable("hidden");
    EXPECT_EQ(ShownControls().size(), 1u);

    Click("ShowHUD");
    EXPECT_FALSE(Get("ShowHUD").activeSelf());
    EXPECT_EQ(GroupAlpha(Get("SpeedText")), 1);
    EXPECT_EQ(Get("Location").Get<StyledLabel>()->color.a, 1);
    EXPECT_EQ(Get("SpeedText").Get<Image>()->color.a, ui_color::Shade.a);
    EXPECT_TRUE(Open("LightsMenu"));  // as it was left
    ExpectAllClickable("shown again");
    Click("HideHUD");  // and again
    EXPECT_TRUE(Get("ShowHUD").activeSelf());
}

TEST_F(CityHud, ThePauseMenusButtonsGiveWayToItsSettingsAndComeBack) {
    Click("Pause");
    engine.Frame(kDt);
    for (const char* b : {"Resume", "Retry", "OpenSettings", "Exit"}) EXPECT_TRUE(PlayerCanClick(engine, Get(b))) << b;
    Click("OpenSettings");
    for (const char* b : {"Resume", "Retry", "OpenSettings", "Exit"})
        EXPECT_FALSE(Get(b).activeInHierarchy()) << b << " shows through the settings";
    for (Vector2 window : kWindows)
        for (const char* t : {"ParticlesToggle", "SmokeToggle", "SSAOToggle", "StreetLampsToggle", "CloseSettings"})
            EXPECT_TRUE(PlayerCanClick(engine, Get(t), window)) << t << " at " << Size(window);
    Click("CloseSettings");
    for (const char* b : {"Resume", "Retry", "OpenSettings", "Exit"}) EXPECT_TRUE(PlayerCanClick(engine, Get(b))) << b;
    // Escape while the settings are open keeps them the one panel.
    Click("OpenSettings");
    engine.input.PressKey(Key::Escape);
    engine.Frame(kDt);
    EXPECT_TRUE(Get("SettingsPanel").activeSelf());
    EXPECT_FALSE(Get("Resume").activeInHierarchy());
}

}  // namespace
}  // namespace carpark
