// Driving by the on-screen pedals and steering through play scripts, and where the controls hide.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/game_play.h"

namespace carpark {
namespace {

// Screen points (from the bottom left, y up) inside the controls.
const std::string kGas = "1195 115", kBrake = "1045 95", kLeft = "90 90", kRight = "250 90";

PlayOptions In(const char* scene) {
    PlayOptions o;
    o.scene = scene;
    return o;
}

// The first dump line tagged Player gives the position. When there is none, z is NaN, and since
// every comparison with NaN is false, the checks on z below fail rather than pass on a made-up
// zero.
Vector3 CarIn(const std::string& dump) {
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);)
        if (line.find(" tag=Player ") != std::string::npos) return DumpedPosition(line);
    return {0, 0, std::numeric_limits<float>::quiet_NaN()};
}

// An object that does not exist counts as not shown, and so does one that is itself active under
// an inactive parent.
bool Shown(const GamePlay& run, const char* name) {
    SceneObject* o = run.engine.Find(name, true);
    return o && o->activeInHierarchy();
}

TEST(TouchDriving, HoldingTheGasDrivesForwardAndTheBrakeStopsAndThenReverses) {
    GamePlay run(
        "wait 1.5\ndump\n"
        "touch 1 began " +
            kGas +
            "\nwait 2\ndump\n"
            "touch 1 ended\nwait 1\ndump\n"  // let go: the car coasts on
            "touch 2 began " +
            kBrake + "\nwait 5\ndump\ntouch 2 ended\n",
        In("Day_Scene"));
    // The four dumps are the car at rest, after two seconds of gas, one second after the finger
    // lifts, and after five seconds of brake. The count is asserted first because the lines below
    // index into the list.
    auto dumps = DumpTexts(run.out, "Day_Scene");
    ASSERT_EQ(dumps.size(), 4u) << run.out;
    Vector3 rest = CarIn(dumps[0]), driven = CarIn(dumps[1]), coasted = CarIn(dumps[2]), braked = CarIn(dumps[3]);
    EXPECT_GT(driven.z - rest.z, 2.0f) << run.out;
    EXPECT_NEAR(driven.x, rest.x, 0.2f);
    EXPECT_GT(coasted.z, driven.z);
    // Measured from where the coasting ended, so a car that merely stopped would still be at or
    // beyond that z and fail; it has to come back by more than one unit.
    EXPECT_LT(braked.z, coasted.z - 1.0f) << "held at a standstill, the brake reverses";
    EXPECT_EQ(run.out.find(" warning "), std::string::npos) << run.out;
}

TEST(TouchDriving, TwoFingersGiveGasAndSteeringAtOnce) {
    // The sign folds both sides into one check: steering left, an x change of -0.8 times -1 is
    // 0.8, which passes the same 0.5 limit as a move to the right.
    const std::pair<std::string, float> sides[] = {{kRight, 1}, {kLeft, -1}};
    for (const auto& [steer, sign] : sides) {
        // Neither finger is lifted before the second dump, so gas and steering are held together
        // under separate finger numbers for the whole 1.2 seconds.
        GamePlay run("wait 1.5\ndump\ntouch 1 began " + kGas + "\ntouch 2 began " + steer + "\nwait 1.2\ndump\n",
                     In("Day_Scene"));
        auto dumps = DumpTexts(run.out, "Day_Scene");
        ASSERT_EQ(dumps.size(), 2u) << run.out;
        Vector3 rest = CarIn(dumps[0]), driven = CarIn(dumps[1]);
        // Short of the half circle a car at full lock drives in: still ahead, and off to the side.
        EXPECT_GT(driven.z - rest.z, 1.0f) << steer;
        EXPECT_GT((driven.x - rest.x) * sign, 0.5f) << steer;
    }
}

TEST(TouchDriving, TheControlsHideUnderThePauseMenuAndTheFailurePanel) {
    // One bump sets the car on Cone1 for half a second, then puts it down elsewhere and waits
    // three seconds. The last step plays it four times in a row to bring up the failure panel.
    std::string bump = "place tag:Player at Cone1\nwait 0.5\nplace tag:Player 0 0.1 -24 0\nwait 3\n";
    struct Step {
        std::string script;
        bool shown;
    };
    const Step steps[] = {
        {"wait 4\n", true},
        {"wait 4\nclick Pause\nframes 1\n", false},
        {"wait 4\nclick Pause\nframes 1\nclick Resume\nframes 1\n", true},
        {"wait 1\n" + bump + bump + bump + bump, false},
    };
    for (const Step& s : steps) {
        GamePlay run(s.script, In("Day_Scene"));
        EXPECT_EQ(Shown(run, "TouchControls"), s.shown) << s.script;
        // Only the step that names Cone1 may show the failure panel. The pause step hides the
        // controls too, but there the panel has to stay hidden, so the two reasons for hiding are
        // told apart.
        EXPECT_EQ(Shown(run, "FailPanel"), !s.shown && s.script.find("Cone1") != std::string::npos);
    }
}

TEST(TouchDriving, TheCitysControlsHideWithTheHudAndWhileTheFlyCameraHasTheCorners) {
    struct Step {
        const char* script;
        bool shown;
    };
    // Hiding the HUD and choosing the fly camera are each tried twice, once stopping while the
    // controls are hidden and once going on to undo it, so controls that never came back would be
    // caught. A frame runs after each click before the next command.
    const Step steps[] = {
        {"wait 1\n", true},
        {"wait 1\nclick HideHUD\nframes 1\n", false},
        {"wait 1\nclick HideHUD\nframes 1\nclick ShowHUD\nframes 1\n", true},
        {"wait 1\nclick OpenCameras\nframes 1\nclick FlyCamera\nframes 1\n", false},
        {"wait 1\nclick OpenCameras\nframes 1\nclick FlyCamera\nframes 1\nclick OpenCameras\nframes 1\nclick "
         "FollowCamera\nframes 1\n",
         true},
        {"wait 4\nclick Pause\nframes 1\n", false},
    };
    for (const Step& s : steps) {
        GamePlay run(s.script, In("Scene_Morning"));
        EXPECT_EQ(Shown(run, "TouchControls"), s.shown) << s.script;
    }
}

TEST(TouchDriving, TheCitysCarDrivesByTouchWhileTheKeysStillDrive) {
    // The finger lifts before the second dump, so in the last stretch the Vertical axis is the
    // only input held. Each stretch has to add more than one unit of z by itself.
    GamePlay run("wait 1.5\ndump\ntouch 4 began " + kGas +
                     "\nwait 1.5\ntouch 4 ended\ndump\naxis Vertical 1\nwait 1.5\naxis Vertical 0\ndump\n",
                 In("Scene_Morning"));
    auto dumps = DumpTexts(run.out, "Scene_Morning");
    ASSERT_EQ(dumps.size(), 3u) << run.out;
    EXPECT_GT(CarIn(dumps[1]).z - CarIn(dumps[0]).z, 1.0f) << run.out;
    EXPECT_GT(CarIn(dumps[2]).z - CarIn(dumps[1]).z, 1.0f);
}

TEST(TouchDriving, UnderTheFreeCameraTheGasMovesTheCameraAndNotTheCar) {
    // The first dump comes half a second after FreeCamera is chosen and before the finger goes
    // down, so the movement compared below is what happens while the gas is held.
    GamePlay run("wait 1.5\nclick OpenCameras\nframes 1\nclick FreeCamera\nwait 0.5\ndump\ntouch 1 began " + kGas +
                     "\nwait 1\ndump\n",
                 In("Scene_Morning"));
    auto dumps = DumpTexts(run.out, "Scene_Morning");
    ASSERT_EQ(dumps.size(), 2u) << run.out;
    auto camera = [](const std::string& dump) { return DumpedPosition(ObjectLine(OutputLines(dump), "FreeCam")); };
    EXPECT_GT(camera(dumps[1]).z - camera(dumps[0]).z, 1.0f) << run.out;
    // The same pedal press that has to carry the camera over one unit may leave the car's z at
    // most 0.01 away from where it was.
    EXPECT_NEAR(CarIn(dumps[1]).z, CarIn(dumps[0]).z, 0.01f);
}

TEST(TouchDriving, AFingerThatIsNotDownCannotEndWhereItIs) {
    // This "ended" gives no point, so it relies on where the finger already is. Finger 3 never
    // began, and the run has to report that.
    GamePlay run("touch 3 ended\nframes 1\n", In("Day_Scene"));
    EXPECT_NE(run.out.find("runner no finger 3 is down"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace carpark
