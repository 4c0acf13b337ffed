// The garage's paint tools, photo mode and codes, played through the runner as a player would.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include <functional>

#include "garage/color_loader.h"
#include "platform/math/numbers.h"
#include "platform/math/scalar.h"
#include "platform/packages/car_controller.h"
#include "platform/packages/color_area.h"
#include "platform/packages/color_picker.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/layout.h"
#include "platform/ui/selectable.h"
#include "state/car_selection_screen.h"
#include "tests/support/game_play.h"

namespace carpark {
namespace {

// Car 1 owned and on show.
PlayOptions CarOneOnShow() {
    PlayOptions o;
    o.scene = "Garage";
    // The hook writes the prefs that put car 1 on show, which is why the tests below look for keys
    // such as CarColor_1. It presets no money, so the wallet figures they expect come from what
    // the script itself earns.
    o.before = [](Engine& e) {
        e.prefs().SetInt("Car1", 3);
        e.prefs().SetInt("CarID", 1);
    };
    return o;
}

// The main camera's bearing about the car at the origin, seen from above (0 behind the car on
// -z, growing clockwise), from the n-th dump.
float CameraBearing(const std::string& out, size_t n) {
    // The two groups capture x and z and the height between them is skipped. The regex is static,
    // so it is built once and not for each call.
    static const std::regex pos(R"(Main Camera .* pos=\(([-0-9.]+),[-0-9.]+,([-0-9.]+)\))");
    for (const std::string& line : Block(out, " dump Garage", n)) {
        std::smatch m;
        // Negating both coordinates puts zero behind the car: a camera at (0, -5) gives atan2(0,
        // 5) = 0, and one at (-5, 0) gives atan2(5, 0) = 90. One at (5, 0) gives -90, which Repeat
        // wraps to 270.
        if (std::regex_search(line, m, pos))
            return Repeat(std::atan2(-std::stof(m[1]), -std::stof(m[2])) * kRad2Deg, 360.0f);
    }
    // A helper that returns a float cannot use ASSERT, so a missing camera is recorded as a
    // failure and the test goes on with a bearing of 0.
    ADD_FAILURE() << "no camera in dump " << n;
    return 0;
}

TEST(GaragePlay, TheGarageSaysOwnedRemindsToBuyFirstAndCountsDownAnAd) {
    PlayOptions o;
    o.scene = "Garage";
    // The waits are chosen around the timers: 2.1 s outlasts the reminder, and 3 s plus 2.5 s
    // passes the five seconds of the ad. Changing one wait means working out again what the later
    // dumps should show.
    GamePlay play(R"(
frames 2
dump            # 0: the starter car, owned
click Next
frames 1
click Select
frames 1
dump            # 1: a locked car, and a reminder
wait 2.1
click WatchAd
frames 2
dump            # 2: the reminder gone, the ad counting down
wait 3
dump            # 3
wait 2.5
dump            # 4: paid, the panel gone
)",
                  o);
    const std::string& out = play.out;
    SCOPED_TRACE(out);
    // The spaces around "active" matter, because "inactive" contains the same letters and would
    // otherwise count as shown.
    auto shown = [&](size_t n, const std::string& name) {
        return ObjectLine(Block(out, " dump Garage", n), name).find(" active ") != std::string::npos;
    };
    // Searches the dump for the text without tying it to a named object.
    auto text = [&](size_t n, const std::string& line) { return Has(Block(out, " dump Garage", n), line); };
    EXPECT_TRUE(shown(0, "Owned"));
    EXPECT_FALSE(shown(0, "Lock"));
    EXPECT_FALSE(shown(1, "Owned"));
    EXPECT_TRUE(shown(1, "BuyFirstNotice"));
    // Read from the engine once the script has finished, so it covers everything after the refused
    // Select as well as the press itself.
    EXPECT_EQ(play.engine.ActiveSceneName(), "Garage");  // nothing was loaded
    EXPECT_FALSE(shown(2, "BuyFirstNotice"));
    EXPECT_TRUE(shown(2, "AdPanel"));
    EXPECT_TRUE(text(2, "text=\"Reward in 5 s\""));
    EXPECT_TRUE(text(3, "text=\"Reward in 2 s\""));
    EXPECT_FALSE(shown(4, "AdPanel"));
    EXPECT_TRUE(text(4, "text=\"2,000 $\""));
}

TEST(GaragePlay, PaintAppliedInTheGarageRidesOnTheDrive) {
    // Follows one colour through three places: the material on show, the saved pref, and the car
    // in the next scene. Select comes after the paint shop is closed, and the wait of 3 s leaves
    // time for the drive to load and its car to appear before the dump.
    GamePlay play(R"(
frames 2
click Customize
frames 1
color ColorPicker 1 0 0 1
frames 1
dump                  # 0: painted live, not saved
prefs                 # 0
click SelectColor
frames 1
prefs                 # 1: saved
click CustomizeBack
frames 1
click Select
wait 3
dump                  # the drive
)",
                  CarOneOnShow());
    const std::string& out = play.out;
    SCOPED_TRACE(out);
    EXPECT_TRUE(Has(Block(out, " dump Garage", 0), {"Body ", "color=#FF0000FF"}));
    // The pref must still be absent here, although the body is already red. It is SelectColor, not
    // the picker, that writes it.
    EXPECT_FALSE(Has(Block(out, " prefs", 0), {"CarColor_1"}));
    EXPECT_NE(out.find("info Color selected: RGBA(1.000, 0.000, 0.000, 1.000)"), std::string::npos);
    EXPECT_TRUE(Has(Block(out, " prefs", 1), {"\"CarColor_1\" string \"#FF0000FF\""}));
    // Dumps are counted per scene name, so the first one of the drive is number 0 again.
    EXPECT_TRUE(Has(Block(out, " dump Day_Scene", 0), {"Body ", "color=#FF0000FF"}));
}

TEST(GaragePlay, FinishAndReflectionSliders) {
    GamePlay play(R"(
frames 2
click Customize
frames 1
slider MetallicSlider 0.75
slider ReflectionSlider 1.5
frames 1
prefs                 # 0: saved in the frame it moved
click ReflectionReset
frames 1
prefs                 # 1
dump
)",
                  CarOneOnShow());
    const std::string& out = play.out;
    SCOPED_TRACE(out);
    EXPECT_NE(out.find("info Active Car Material Found: Sedan Paint"), std::string::npos);
    EXPECT_NE(out.find("info Metallic Updated: 0.75"), std::string::npos);
    // The first prefs block comes one frame after the slider moved, with no button pressed in
    // between. The second follows the reset and holds 0.3, the value the label then shows as 0.30.
    EXPECT_TRUE(Has(Block(out, " prefs", 0), {"\"ReflectionIntensity\" float 1.5"}));
    EXPECT_TRUE(Has(Block(out, " prefs", 1), {"\"ReflectionIntensity\" float 0.3"}));
    EXPECT_TRUE(Has(Block(out, " dump Garage", 0), {"ReflectionText ", "text=\"Reflection: 0.30\""}));

    // The engine is still alive after the script, so the test can look at the material itself,
    // which the log and the dump describe only in part. The assertions stop the test before a null
    // pointer is followed.
    auto* screen = play.engine.FindFirst<CarSelectionScreen>();
    ASSERT_TRUE(screen && screen->CurrentVehicle());
    auto* paint = screen->CurrentVehicle()->object().GetInChildren<ColorLoader>();
    ASSERT_TRUE(paint);
    EXPECT_EQ(paint->CarID, "1");
    // 0.75 is exact in binary floating point, so plain equality is enough.
    EXPECT_EQ(paint->mat->GetFloat("_Metallic"), 0.75f);
}

TEST(GaragePlay, TheToolsFollowTheCarOnShow) {
    // Starting at car 1, Next shows car 2 and two presses of Previous lead to car 0. Opening the
    // paint shop on car 1 first matters: a tool that held on to that car would write its colour or
    // finish there.
    GamePlay play(R"(
frames 2
click Customize
frames 1
click CustomizeBack
frames 1
click Next            # car 2, not owned: the paint tools follow it all the same
frames 1
click Previous
click Previous        # car 0
frames 1
click Customize
frames 1
color ColorPicker 0 0 1 1
click SelectColor
slider MetallicSlider 0.5
frames 1
prefs
)",
                  CarOneOnShow());
    const std::string& out = play.out;
    SCOPED_TRACE(out);
    auto prefs = Block(out, " prefs", 0);
    EXPECT_TRUE(Has(prefs, {"\"CarColor_0\" string \"#0000FFFF\""}));
    // The colour went to CarColor_0, so a CarColor_1 key here would mean the tools had stayed with
    // the first car.
    EXPECT_FALSE(Has(prefs, {"CarColor_1"}));
    EXPECT_NE(out.find("info Active Car Material Found: Hatchback Paint"), std::string::npos);
    auto* screen = play.engine.FindFirst<CarSelectionScreen>();
    ASSERT_TRUE(screen && screen->CurrentVehicle());
    EXPECT_EQ(screen->CurrentVehicle()->object().GetInChildren<ColorLoader>()->mat->GetFloat("_Metallic"), 0.5f);
}

TEST(GaragePlay, PhotoModeHidesTheGarageAndCirclesTheCar) {
    GamePlay play(R"(
frames 2
click PhotoMode
frames 1
dump                  # 0: photo mode
wait 1
dump                  # 1: 50 degrees on
touch 0 began 600 300
frames 1
touch 0 moved 630 300
frames 1
dump                  # 2: 30 pixels × 50 × 1/60 s = 25 degrees more
touch 0 ended 630 300
frames 1
click PhotoMode
frames 1
dump                  # 3: the normal view
)",
                  CarOneOnShow());
    const std::string& out = play.out;
    SCOPED_TRACE(out);
    auto photo = Block(out, " dump Garage", 0);
    // The leading spaces and the one after the name keep out objects whose longer names merely
    // contain "Canvas".
    EXPECT_TRUE(Has(photo, {"  Canvas ", " inactive "}));
    EXPECT_TRUE(Has(photo, {"TouchPad ", " active "}));
    EXPECT_TRUE(Has(photo, {"PhotoMode ", " active "}));
    const float start = CameraBearing(out, 0);
    // The difference is wrapped because the bearing may pass 360 on the way: from 340 to 30 is
    // -310, which Repeat turns into 50.
    EXPECT_NEAR(Repeat(CameraBearing(out, 1) - start, 360.0f), 50, 0.5f);
    // This also shows that the camera does not circle by itself under a finger. At 50 degrees a
    // second, one frame of its own motion would add 0.83 degrees, more than the tolerance of 0.5.
    EXPECT_NEAR(Repeat(CameraBearing(out, 2) - CameraBearing(out, 1), 360.0f), 25, 0.5f);
    auto normal = Block(out, " dump Garage", 3);
    EXPECT_TRUE(Has(normal, {"  Canvas ", " active "}));
    EXPECT_TRUE(Has(normal, {"TouchPad ", " inactive "}));
}

TEST(GaragePlay, OnlyAFingerThatCameDownOnTheShowroomTurnsItsCamera) {
    // Where a finger came down decides what it controls, not where it is now. Finger 0 starts on
    // the slider and ends far over the showroom, while finger 1 starts there after the panel has
    // closed. Touch heights count from the bottom of the window.
    GamePlay play(R"(
frames 2
click Customize
frames 1
dump                  # 0
touch 0 began 280 262
frames 1
touch 0 moved 340 262
frames 1
touch 0 moved 900 262
frames 1
dump                  # 1: a finger from the metallic slider, dragged over the showroom
touch 0 ended 900 262
click CustomizeBack
frames 1
touch 1 began 900 360
frames 1
touch 1 moved 960 360
frames 1
dump                  # 2: the paint shop closed, a finger on the showroom itself
)",
                  CarOneOnShow());
    const std::string& out = play.out;
    SCOPED_TRACE(out);
    EXPECT_NEAR(Repeat(CameraBearing(out, 1) - CameraBearing(out, 0), 360.0f), 0, 1e-3f);
    // Adding 180 before the wrap and taking it off after gives the turn as a signed angle, so
    // either direction counts. A difference of 340 becomes 520, then 160, then -20: a turn of 20
    // degrees.
    EXPECT_GT(std::abs(Repeat(CameraBearing(out, 2) - CameraBearing(out, 1) + 180, 360.0f) - 180), 5);
}

TEST(GaragePlay, ThePhotoCameraStopsAtTheFloor) {
    // The whole drag arrives in one frame, so the larger value checks that a single big step
    // cannot carry the camera past the floor.
    for (int dy : {-30, -200}) {
        GamePlay play("frames 2\nclick PhotoMode\nframes 1\ntouch 0 began 600 300\nframes 1\ntouch 0 moved 600 " +
                          std::to_string(300 + dy) + "\nframes 1\n",
                      CarOneOnShow());
        // Taken from the transform, since dumped positions are rounded to two decimals. The small
        // margin allows for float rounding.
        EXPECT_GE(play.engine.Find("Main Camera")->transform().Position().y, -1e-3f) << dy;
    }
}

TEST(GaragePlay, CodesPayOnceUntilTheHotkeyForgetsThem) {
    // The three spellings must count as one code: spaces are trimmed and case is ignored, with
    // WELCOME as the stored form. So the second try is refused, and the third pays because R has
    // cleared the list in between.
    GamePlay play(R"(
frames 2
click Codes
frames 1
type CodeInput "  welcome "
click Redeem
frames 1
dump                  # 0
prefs                 # 0
type CodeInput WELCOME
click Redeem
frames 1
dump                  # 1
key R
frames 1
type CodeInput Welcome
click Redeem
frames 1
prefs                 # 1
)",
                  CarOneOnShow());
    const std::string& out = play.out;
    SCOPED_TRACE(out);
    EXPECT_TRUE(Has(Block(out, " dump Garage", 0), {"CodeMessage ", "text=\"✅ Redeemed: +5,000 $\""}));
    EXPECT_TRUE(Has(Block(out, " dump Garage", 0), {"MoneyText ", "text=\"5,000 $\""}));
    EXPECT_TRUE(Has(Block(out, " prefs", 0), {"\"TotalMoney\" int 5000"}));
    EXPECT_TRUE(Has(Block(out, " prefs", 0), {"\"UsedRedeemCodes\" string \"WELCOME\""}));
    EXPECT_TRUE(Has(Block(out, " dump Garage", 1), {"CodeMessage ", "text=\"❌ Code already used!\""}));
    EXPECT_NE(out.find("info All used redeem codes cleared."), std::string::npos);
    // Two payments of 5,000. The refused try in the middle added nothing.
    EXPECT_TRUE(Has(Block(out, " prefs", 1), {"\"TotalMoney\" int 10000"}));
}

TEST(GaragePlay, TouchAndColorCommandsReadTheirArguments) {
    // Each pair is a script line and the message it must give. Coordinates come as a pair or, for
    // the phases that allow it, not at all, so "ended 1" is refused just as "began 1" is.
    const std::pair<const char*, const char*> bad[] = {
        {"touch 0 pressed 1 2", "touch takes began, moved, stationary, ended or cancelled, not 'pressed'"},
        {"touch -1 began 1 2", "touch takes a finger id >= 0, not '-1'"},
        {"touch 0 began 1", "usage: touch ID began|moved X Y, or ID stationary|ended|cancelled [X Y]"},
        {"touch 0 moved", "usage: touch ID began|moved X Y, or ID stationary|ended|cancelled [X Y]"},
        {"touch 0 ended 1", "usage: touch ID began|moved X Y, or ID stationary|ended|cancelled [X Y]"},
        {"color ColorPicker 1 0 0", "usage: color NAME R G B A"},
        {"color ColorPicker 1 0 nan 1", "color takes a finite 32-bit number, not 'nan'"},
    };
    for (auto [line, message] : bad) {
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(ParseScript(line, &commands, &error)) << line;
        EXPECT_EQ(error, std::string("line 1: ") + message) << line;
    }
    // An unknown picker name is no syntax error: the script parses, and the runner reports the
    // name when it reaches the line.
    GamePlay play("frames 1\ncolor Nobody 1 0 0 1\nframes 1\n", CarOneOnShow());
    EXPECT_NE(play.out.find("runner no active colour picker named \"Nobody\""), std::string::npos) << play.out;
}

}  // namespace
}  // namespace carpark

namespace carpark {
namespace {

// Reads the colour from the material of the car on show, or Clear when there is none. The
// selection screen must exist in the scene.
Color PaintOnShow(Engine& e) {
    CarController* car = e.FindFirst<CarSelectionScreen>()->CurrentVehicle();
    return car ? car->object().GetInChildren<ColorLoader>()->mat->color : Color::Clear();
}

TEST(GaragePlay, AFingerPaintsOnTheColourAreaAndTheHueBarTurnsTheHue) {
    // The area is window (32,74)-(268,238): a quarter across and three quarters up is (91,115),
    // three quarters across and a quarter up (209,197); touches count from the bottom.
    GamePlay play(R"(
frames 2
click Customize
frames 1
touch 0 began 91 605
frames 1
prefs
touch 0 moved 209 523
frames 1
touch 0 ended 209 523
frames 1
slider HueBar 0.5
frames 1
)",
                  CarOneOnShow());
    SCOPED_TRACE(play.out);
    // WindowRect measures from the top and touches from the bottom, so the script's heights are
    // 720 - 115 = 605 and 720 - 197 = 523.
    Rect area = WindowRect(*play.engine.Find("ColorArea"), {1280, 720}).value();
    EXPECT_EQ((Vector2{area.x, area.y}), (Vector2{32, 74}));
    EXPECT_EQ((Vector2{area.width, area.height}), (Vector2{236, 164}));
    // Saturation grows to the right and value upwards, so letting go three quarters across and a
    // quarter up gives 0.75 and 0.25. The hue of 0.5 comes from the slider, which must leave the
    // other two as they were.
    const Color want = HSVToRGB(0.5f, 0.75f, 0.25f);
    auto* picker = play.engine.FindFirst<ColorPicker>();
    EXPECT_NEAR(picker->color().r, want.r, 1e-4f);
    EXPECT_NEAR(picker->color().g, want.g, 1e-4f);
    EXPECT_NEAR(picker->color().b, want.b, 1e-4f);
    EXPECT_EQ(PaintOnShow(play.engine), picker->color());  // the car follows live
    // The cursor sits where the finger let go, the marker at the hue.
    auto cursor = WindowRect(*play.engine.Find("Cursor"), {1280, 720}).value();
    EXPECT_NEAR(cursor.center().x, 209, 0.01f);
    EXPECT_NEAR(cursor.center().y, 197, 0.01f);
    auto marker = WindowRect(*play.engine.Find("Marker"), {1280, 720}).value();
    EXPECT_NEAR(marker.center().y, 74 + 164 * 0.5f, 0.01f);
    // These prefs were printed while the finger was still down on its first point.
    EXPECT_FALSE(Has(Block(play.out, " prefs", 0), {"CarColor_1"}));  // nothing saved before Apply
}

TEST(GaragePlay, DragOnTheColourAreaAndTheHueBarPaintsAsAFingerDoes) {
    // Straight after one drag lets go, the next goes down elsewhere: the area stops where the
    // first was let go.
    GamePlay play(
        "frames 2\nclick Customize\nframes 1\ndrag ColorArea 0.25 0.75 0.75 0.25\n"
        "drag HueBar 0.5 0.1 0.5 0.5\nframes 1\n",
        CarOneOnShow());
    // The runner logs a line with its name when it cannot carry out a command, so none at all
    // means both drags found their targets.
    EXPECT_EQ(play.out.find("runner"), std::string::npos) << play.out;
    // Drag takes its points as fractions with the height counted upwards, so the first drag ends
    // at saturation 0.75 and value 0.25, and the second at hue 0.5.
    const Hsv got = RGBToHSV(play.engine.FindFirst<ColorPicker>()->color());
    EXPECT_NEAR(got.h, 0.5f, 1e-3f);
    EXPECT_NEAR(got.s, 0.75f, 1e-3f);
    EXPECT_NEAR(got.v, 0.25f, 1e-3f);
}

// The paint screen a player sees at the window sizes phones and monitors have: every control of
// it inside the window and nothing over it, where a finger would press it, and clear of the
// wallet and the photo button.
TEST(GaragePlay, ThePaintScreenFitsEveryWindowUncovered) {
    GamePlay play("frames 2\nclick Customize\nframes 2\n", CarOneOnShow());
    Engine& e = play.engine;
    SceneObject* menu = e.Find("CustomizeMenu");
    ASSERT_TRUE(menu);
    std::vector<SceneObject*> controls;
    // A std::function, because the lambda has to call itself to go down the tree. The colour area
    // is asked for by its own type beside Selectable, so that it is collected too.
    std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
        if (o.Get<Selectable>() || o.Get<ColorArea>()) controls.push_back(&o);
        for (Transform* c : o.transform().children()) collect(c->object());
    };
    collect(*menu);
    // Without this, an empty list would let the loops below pass with nothing checked.
    ASSERT_GE(controls.size(), 12u);  // area, hue, four channels, hex, apply, three finish sliders, reset, back
    // The layout is worked out for each size from the one run, as WindowRect and WidgetAt take the
    // window as an argument. The shapes go from 4:3 to 20:9.
    for (Vector2 window : {Vector2{1280, 720}, Vector2{1920, 1080}, Vector2{2400, 1080}, Vector2{1024, 768}}) {
        SCOPED_TRACE(FormatFloat(window.x) + "x" + FormatFloat(window.y));
        const Rect screen{0, 0, window.x, window.y};
        Rect panel = WindowRect(*menu, window).value();
        EXPECT_TRUE(panel.Within(screen));
        for (const char* other : {"PhotoMode", "MoneyText", "Owned"})
            EXPECT_FALSE(panel.Overlaps(WindowRect(*e.Find(other), window).value())) << other;
        // The panel was found to be inside the window, so a control inside the panel is inside the
        // window too. Nine points, at 20, 50 and 80 percent each way, must then hit the control
        // itself, which shows up a neighbour that covers just one side of it.
        for (SceneObject* c : controls) {
            Rect r = WindowRect(*c, window).value();
            EXPECT_TRUE(r.Within(panel)) << c->name();
            for (float fy : {0.2f, 0.5f, 0.8f})
                for (float fx : {0.2f, 0.5f, 0.8f})
                    EXPECT_EQ(WidgetAt(e, {r.x + fx * r.width, r.y + fy * r.height}, window), c)
                        << c->name() << " at " << fx << "," << fy;
        }
    }
}

}  // namespace
}  // namespace carpark
