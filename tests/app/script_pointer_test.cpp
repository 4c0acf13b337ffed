// The play-script commands that look at the interface as a player's finger would: `reach`, which
// says whether a widget could be clicked and why not; `drag`, a press and drag through the pointer
// the window's mouse works; the dump's widget kinds; and the window size a run lays out for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/core/behaviour.h"
#include "platform/packages/joystick.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/pointer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "tests/app/carpark_binary.h"
#include "tests/support/game_play.h"

namespace carpark {
namespace {

// A pad that writes down what the pointer and touch 0 do to it, as a colour area would follow them.
class PadProbe : public Behaviour {
public:
    std::vector<std::string> events;

protected:
    void OnPointerPressed(const PointerEvent& e) override { events.push_back("press " + Point(e.position)); }
    void OnPointerDragged(const PointerEvent& e) override { events.push_back("drag " + Point(e.position)); }
    void OnPointerReleased(const PointerEvent& e) override { events.push_back("release " + Point(e.position)); }
    void OnPointerClicked(const PointerEvent&) override { events.push_back("click"); }
    void OnFrame() override {
        for (const Touch& t : engine().input.Touches())
            events.push_back("touch " + std::to_string(static_cast<int>(t.phase)) + " " + Point(t.position));
    }

private:
    static std::string Point(Vector2 p) {
        return std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y));
    }
};

SceneObject& Place(SceneBuilder& scene, const char* name, SceneObject& canvas, Vector2 offset, Vector2 size) {
    auto& o = scene.Object(name, canvas);
    LayOut(o, anchor::TopLeft, offset, size);
    return o;
}

// Widgets of every kind, one under a card, one off the window, one that does not react.
void BuildProbe(SceneBuilder& scene) {
    auto& canvas = scene.Object("Canvas");
    canvas.Add<Canvas>();
    FillParent(canvas);
    Place(scene, "Open", canvas, {20, -20}, {200, 60}).Add<Button>();
    Place(scene, "Hidden", canvas, {20, -100}, {200, 60}).Add<Button>();
    Place(scene, "Card", canvas, {0, -80}, {300, 100}).Add<Image>();
    Place(scene, "Away", canvas, {1300, -20}, {200, 60}).Add<Button>();
    Place(scene, "Off", canvas, {20, -200}, {200, 60}).Add<Button>().interactable = false;
    Place(scene, "Gone", canvas, {20, -280}, {200, 60}).Add<Button>();
    scene.engine().Find("Gone")->SetActive(false);
    auto& level = Place(scene, "Level", canvas, {400, -20}, {400, 40}).Add<Slider>();
    level.maxValue = 10;
    Place(scene, "Switch", canvas, {400, -100}, {200, 40}).Add<Toggle>();
    Place(scene, "Field", canvas, {400, -160}, {200, 40}).Add<InputField>();
    Place(scene, "Stick", canvas, {400, -220}, {200, 200}).Add<Joystick>();
    auto& pad = Place(scene, "Pad", canvas, {800, -300}, {200, 100});  // window (800,300)-(1000,400)
    pad.Add<Image>();
    pad.Add<PadProbe>();
}

struct ScriptPointer : ::testing::Test {
    GamePlay Play(const std::string& script) {
        PlayOptions o;
        o.scene = "Probe";
        o.before = [](Engine& e) { e.scenes().Register("Probe", BuildProbe); };
        return GamePlay(script, o);
    }
};

TEST_F(ScriptPointer, ReachSaysWhyAWidgetCannotBeClickedAndClicksNothing) {
    GamePlay play = Play("reach Open\nreach Hidden\nreach Away\nreach Off\nreach Gone\nreach Level\nreach Nowhere\n");
    EXPECT_NE(play.out.find("0.017 runner reach Open clickable\n"
                            "0.017 runner reach Hidden covered by Card\n"
                            "0.017 runner reach Away off screen\n"
                            "0.017 runner reach Off not interactable\n"
                            "0.017 runner reach Gone not shown\n"
                            "0.017 runner reach Level clickable\n"
                            "0.017 runner no object named \"Nowhere\"\n"),
              std::string::npos)
        << play.out;
}

TEST_F(ScriptPointer, DragMovesASliderAsTheMouseDoesAndATapSetsIt) {
    const struct {
        const char* script;
        float value;
    } cases[] = {
        {"drag Level 0.1 0.5 0.75 0.5\n", 7.5f},
        {"drag Level 0.25 0.5\n", 2.5f},
        {"drag Level 0.5 0.5 2 0.5\n", 10},  // past its end: held at the maximum
    };
    for (const auto& c : cases) {
        GamePlay play = Play(c.script);
        EXPECT_FLOAT_EQ(play.engine.Find("Level")->Get<Slider>()->value(), c.value) << c.script;
    }
}

TEST_F(ScriptPointer, DragPressesDragsAndReleasesTheWidgetAndIsTouchZeroMeanwhile) {
    // From the pad's bottom-left corner to its top right: window (800,400) to (1000,300).
    GamePlay play = Play("drag Pad 0 0 1 1\n");
    const std::vector<std::string> want = {
        "press 800,400",    "touch 0 800,320",  // began, touch positions from the bottom left
        "drag 840,380",     "touch 1 840,340", "drag 880,360",     "touch 1 880,360", "drag 920,340",
        "touch 1 920,380",  "drag 960,320",    "touch 1 960,400",  "drag 1000,300",   "touch 1 1000,420",
        "release 1000,300", "click",           "touch 3 1000,420",  // ended on the pad it began on, as a click does
    };
    // Every event of a frame reaches the pad before its frame hook runs.
    EXPECT_EQ(play.engine.Find("Pad")->Get<PadProbe>()->events, want);

    // A tap: a press let go at once.
    GamePlay tap = Play("drag Pad 0.5 0.5\n");
    const std::vector<std::string> tapped = {"press 900,350", "touch 0 900,370", "release 900,350", "click",
                                             "touch 3 900,370"};
    EXPECT_EQ(tap.engine.Find("Pad")->Get<PadProbe>()->events, tapped);
}

TEST_F(ScriptPointer, DumpNamesEachControlsKindAndWhetherItReacts) {
    GamePlay play = Play("dump\n");
    for (const char* part :
         {"Open tag=Untagged active pos=(0.00,0.00,0.00) widget=button interactable=1 rect=(20,20,200,60)",
          "Off tag=Untagged active pos=(0.00,0.00,0.00) widget=button interactable=0 ",
          "Level tag=Untagged active pos=(0.00,0.00,0.00) widget=slider interactable=1 ",
          "Switch tag=Untagged active pos=(0.00,0.00,0.00) widget=toggle interactable=1 ",
          "Field tag=Untagged active pos=(0.00,0.00,0.00) widget=input interactable=1 ",
          "Stick tag=Untagged active pos=(0.00,0.00,0.00) widget=joystick interactable=1 ",
          "Card tag=Untagged active pos=(0.00,0.00,0.00) rect="})
        EXPECT_NE(play.out.find(part), std::string::npos) << part << "\n" << play.out;
}

TEST(ScriptWindowSize, RunLaysTheInterfaceOutForTheWindowGiven) {
    auto script = std::filesystem::temp_directory_path() / ("carpark-size-" + std::to_string(getpid()) + ".txt");
    std::ofstream(script) << "frames 1\nreach Select\ndump\n";
    auto prefs = script;
    prefs.replace_extension(".db");
    std::string out;
    ASSERT_EQ(RunCarpark("run --scene Garage --width 1920 --height 1080 --prefs " + prefs.string() + " --script " +
                             script.string(),
                         &out),
              0)
        << out;
    EXPECT_NE(out.find(" Canvas tag=Untagged active pos=(0.00,0.00,0.00) rect=(0,0,1920,1080)\n"), std::string::npos)
        << out;
    EXPECT_NE(
        out.find(
            " Select tag=Untagged active pos=(0.00,0.00,0.00) widget=button interactable=1 rect=(780,954,360,96)\n"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("runner reach Select clickable"), std::string::npos);
    for (const char* bad : {"--width 10", "--height 20000", "--width wide"}) {
        EXPECT_EQ(RunCarpark(std::string("run --scene Garage ") + bad, &out), 2) << bad;
        EXPECT_NE(out.find("takes a whole number of pixels from 64 to 16384"), std::string::npos) << out;
    }
    std::filesystem::remove(script);
    for (const char* end : {"", "-wal", "-shm", ".lock"}) std::filesystem::remove(prefs.string() + end);
}

}  // namespace
}  // namespace carpark
