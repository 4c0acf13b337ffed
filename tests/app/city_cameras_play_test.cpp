// The city's cameras played through the runner: the camera menu, the fly and free cameras on
// their on-screen controls, the follow camera's lock, the free-look target key.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cameras/free_camera_controller.h"
#include "platform/packages/car_controller.h"
#include "platform/ui/slider.h"
#include "platform/core/engine.h"
#include "tests/support/game_play.h"
#include "tests/support/near.h"

namespace carpark {
namespace {

// Tests count this line: once when the fly camera starts, and once more after the reset button is
// clicked.
constexpr const char* kReset = "Sliders have been reset to the center.";

PlayOptions City() {
    PlayOptions o;
    o.scene = "Scene_Morning";
    return o;
}

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

// Where the object stands at the end of the script.
Pose FinalPose(const std::string& script, const std::string& object) {
    // Each call plays a new game from the start, so poses from two scripts can be compared. The
    // pose is returned by value because the game ends with this function.
    GamePlay play(script, City());
    SceneObject* o = play.engine.Find(object);
    EXPECT_NE(o, nullptr) << object;
    // An ASSERT macro cannot be used in a function that returns a value, so a missing object is
    // reported above and yields a default pose.
    if (!o) return {};
    return {o->transform().Position(), o->transform().Rotation()};
}

// Common opening of the fly camera scripts. Poses taken after it differ only by the control that a
// test appends.
constexpr const char* kFlyStarted = "wait 1\nclick OpenCameras\nframes 1\nclick FlyCamera\nwait 0.5\n";

TEST(CityCamerasPlay, TheFlyCameraStartsCentredAndFollowsItsControls) {
    // Before the fly camera is shown its controls are hidden, so a script cannot hold them.
    GamePlay start("joystick LeftJoystick 0 1\n" + std::string(kFlyStarted) + "wait 1\n", City());
    EXPECT_NE(start.out.find("runner no active joystick named \"LeftJoystick\""), std::string::npos) << start.out;
    EXPECT_EQ(start.engine.log.Count(kReset), 1);
    // The joystick is hidden until the fly camera is shown, yet the camera must find it without
    // logging this error.
    EXPECT_EQ(start.engine.log.Count(LogLevel::Error, "Left joystick 'LeftJoystick' not found in the scene!"), 0);
    const Pose before = FinalPose(kFlyStarted, "FlyCam");
    const Vector3 forward = before.rotation * Vector3::Forward();

    // One second at full deflection should carry the camera 10 units along its starting forward
    // direction. The stick is let go at the end.
    Pose moved = FinalPose(std::string(kFlyStarted) + "joystick LeftJoystick 0 1\nwait 1\njoystick LeftJoystick 0 0\n",
                           "FlyCam");
    EXPECT_TRUE(Near(moved.position, before.position + forward * 10, 1e-3f));

    Pose turned = FinalPose(
        std::string(kFlyStarted) + "joystick RightJoystick 1 0\nwait 1\njoystick RightJoystick 0 0\n", "FlyCam");
    // One second at full deflection gives 100 degrees. The plain subtraction works only while the
    // yaw does not wrap past 360 between the two poses.
    EXPECT_NEAR(EulerAngles(turned.rotation).y - EulerAngles(before.rotation).y, 100, 1e-2f);
    EXPECT_EQ(turned.position, before.position);

    // The first second climbs 5 units with the slider at its end. After the reset a further second
    // passes, so a total still at 5 shows that the centred slider, at 0.5, gives no climb.
    const std::string climb = std::string(kFlyStarted) +
                              "slider VerticalSlider 1\nwait 1\nclick ResetSlidersButton\nwait 1\n";
    GamePlay climbed(climb, City());
    EXPECT_TRUE(Near(climbed.engine.Find("FlyCam")->transform().Position(), before.position + Vector3{0, 5, 0}, 1e-3f));
    EXPECT_EQ(climbed.engine.log.Count(kReset), 2);
    EXPECT_EQ(climbed.engine.Find("VerticalSlider")->Get<Slider>()->value(), 0.5f);
}

TEST(CityCamerasPlay, TheFreeCameraStopsLookingUpAtEightyAndShortOfAWall) {
    GamePlay look(
        "wait 1\nclick OpenCameras\nframes 1\nclick FreeCamera\nwait 0.1\njoystick LookJoystick 0 1\nwait 2\n", City());
    // Looking up makes the pitch negative, and two seconds of full deflection are enough to reach
    // the limit.
    EXPECT_EQ(look.engine.Find("FreeCam")->Get<FreeCameraController>()->pitch, -80);
    EXPECT_EQ(look.engine.input.cursorLock, CursorLockMode::Locked);
    EXPECT_FALSE(look.engine.input.cursorVisible);
    // Goes into the free camera and back out, to check that leaving it releases the cursor it had
    // locked and hidden.
    GamePlay back(
        "wait 1\nclick OpenCameras\nframes 1\nclick FreeCamera\nwait 0.1\nclick OpenCameras\nframes 1\nclick "
        "FollowCamera\nwait 0.1\n",
        City());
    EXPECT_EQ(back.engine.input.cursorLock, CursorLockMode::None);
    EXPECT_TRUE(back.engine.input.cursorVisible);

    // Straight ahead of the free camera stands a building whose face is at z = 36.
    GamePlay walk("wait 1\nclick OpenCameras\nframes 1\nclick FreeCamera\naxis Vertical 1\nwait 6\n", City());
    Vector3 at = walk.engine.Find("FreeCam")->transform().Position();
    EXPECT_LT(at.z, 36);
    EXPECT_GE(at.z, 35.5f - 1e-3f);
    // Seven more frames sample the camera at another moment of pushing against the wall, since one
    // reading could miss a step that enters it.
    Pose held = FinalPose("wait 1\nclick OpenCameras\nframes 1\nclick FreeCamera\naxis Vertical 1\nwait 6\nframes 7\n",
                          "FreeCam");
    EXPECT_LT(held.position.z, 36);  // every step into the face is set back 0.5 short of it
}

TEST(CityCamerasPlay, UnderTheFreeAndFlyCamerasTheAxesMoveTheCameraOnlyNotTheCar) {
    // The car where it stood when the view switched, with the axes left at rest.
    for (const char* view : {"FreeCamera", "FlyCamera"}) {
        const std::string switched = "wait 1\nclick OpenCameras\nframes 1\nclick " + std::string(view) + "\n";
        // Waits as long as the held run below, so movement the car makes without input appears in
        // both positions and cancels out.
        const Pose still = FinalPose(switched + "wait 3\n", "Hatchback");
        GamePlay held(switched + "axis Vertical 1\naxis Horizontal 1\nwait 3\n", City());
        SceneObject* car = held.engine.FindWithTag("Player");
        ASSERT_NE(car, nullptr) << view;
        EXPECT_LT(Distance(car->transform().Position(), still.position), 0.01f) << view;
        // The inputs are checked as well as the position, so a car that is driven but hardly moves
        // would still fail.
        EXPECT_EQ(car->Get<CarController>()->throttleInput(), 0) << view;
        EXPECT_EQ(car->Get<CarController>()->steerInput(), 0) << view;
        // Back on the follow camera, the held axes drive it again.
        GamePlay back(switched + "axis Vertical 1\nwait 1\nclick OpenCameras\nframes 1\nclick FollowCamera\nwait 3\n",
                      City());
        EXPECT_GT(Distance(back.engine.FindWithTag("Player")->transform().Position(), still.position), 3.0f) << view;
    }
    // The free camera itself walks on the same axes.
    const Pose start = FinalPose("wait 1\nclick OpenCameras\nframes 1\nclick FreeCamera\nwait 1\n", "FreeCam");
    // Same length as the run above, so the distance between the two comes from the held axis.
    const Pose walked = FinalPose("wait 1\nclick OpenCameras\nframes 1\nclick FreeCamera\naxis Vertical 1\nwait 1\n",
                                  "FreeCam");
    EXPECT_GT(Distance(walked.position, start.position), 4.0f);
}

TEST(CityCamerasPlay, LockingTheFollowCameraOntoTheCarAndUnlocking) {
    // The long wait gives the camera time to reach its locked place before the close comparison
    // below.
    GamePlay play("wait 2\nclick OpenCameras\nframes 1\nclick LockTarget\nwait 8\n", City());
    SceneObject* car = play.engine.FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(play.engine.log.Contains("Target Locked: " + car->name()));
    const Transform& camera = play.engine.Find("PlayerCamera")->transform();
    // The offset is added in world axes, 2 up and 5 back along z, and is not turned with the car.
    EXPECT_TRUE(Near(camera.Position(), car->transform().Position() + Vector3{0, 2, -5}, 0.02f));
    // A dot product above 0.9999 means the view direction is within about 0.8 degrees of the line
    // to the car.
    EXPECT_GT(Dot(camera.Forward(), Normalized(car->transform().Position() - camera.Position())), 0.9999f);

    GamePlay unlocked(
        "wait 2\nclick OpenCameras\nframes 1\nclick LockTarget\nwait 1\nclick OpenCameras\nframes 1\nclick "
        "Unlock\nwait 0.5\n",
        City());
    EXPECT_TRUE(unlocked.engine.log.Contains("Target Unlocked"));
}

TEST(CityCamerasPlay, KeyLPointsTheFreeLookRigAtTheStatueAndFreesIt) {
    // The same key switches both ways, so two presses must log one enabling and one disabling
    // line.
    GamePlay play("wait 1\nkey L\nwait 0.5\nkey L\nwait 0.5\n", City());
    EXPECT_EQ(play.engine.log.Count("LookAt enabled. Camera is now looking at: Statue"), 1);
    EXPECT_EQ(play.engine.log.Count("LookAt disabled. FreeLook camera is now free."), 1);
}

// The pointer axes have blanks in their names: in double quotes a script holds them as the mouse does.
TEST(CityCamerasPlay, TheFreeLookRigTurnsWithTheMouseAxes) {
    constexpr const char* kShown = "wait 1\nclick OpenCameras\nframes 1\nclick FreeLookCamera\nwait 0.5\n";
    // Returns the rig's angles around the car in degrees: x is the heading from rig to car, y the
    // height angle above it. A rig at (0, 2, -5) from the car gives 0 and about 21.8.
    auto bearing = [](const std::string& script) {
        GamePlay play(script, City());
        SceneObject* rig = play.engine.Find("FreeLookCameraRig");
        SceneObject* car = play.engine.FindWithTag("Player");
        EXPECT_TRUE(rig && car);
        if (!rig || !car) return Vector2{};
        const Vector3 away = rig->transform().Position() - car->transform().Position();
        return Vector2{std::atan2(-away.x, -away.z) * kRad2Deg,
                       std::atan2(away.y, std::hypot(away.x, away.z)) * kRad2Deg};
    };
    const Vector2 before = bearing(kShown);
    // Half a second at 0.5 turns it by 22.5 degrees (90 a second a unit), and "Mouse Y" lowers it.
    const Vector2 turned = bearing(std::string(kShown) +
                                   "axis \"Mouse X\" 0.5\nwait 0.5\naxis \"Mouse X\" 0 # let go\n");
    // The remainder brings the difference into -180 to 180, so crossing the wrap does no harm:
    // from 170 to -167.5 is -337.5, which becomes 22.5.
    EXPECT_NEAR(std::remainder(turned.x - before.x, 360.0f), 22.5f, 0.2f);
    const Vector2 tilted = bearing(std::string(kShown) + "axis \"Mouse Y\" 0.2\nwait 0.5\naxis \"Mouse Y\" 0\n");
    // Only the direction and a drop of more than one degree are required, not an exact angle.
    EXPECT_LT(tilted.y, before.y - 1) << before.y;
}

TEST(CityCamerasPlay, EachSwitchOfTheMainCameraIsLoggedOnce) {
    GamePlay play(
        "wait 1\nclick OpenCameras\nframes 1\nclick FlyCamera\nwait 0.5\nclick OpenCameras\nframes 1\nclick "
        "FreeCamera\nwait 0.5\nclick OpenCameras\nframes 1\nclick FreeLookCamera\nwait 0.5\n"
        "click OpenCameras\nframes 1\nclick FollowCamera\nwait 0.5\n",
        City());
    // Two, because the follow camera is active at the start and again after the last click; the
    // other three are each visited once.
    EXPECT_EQ(play.engine.log.Count("Updated to new active camera: PlayerCamera"), 2);
    for (const char* camera : {"FlyCam", "FreeCam", "FreeLookCameraRig"})
        EXPECT_EQ(play.engine.log.Count("Updated to new active camera: " + std::string(camera)), 1) << camera;
    EXPECT_EQ(play.engine.log.Count(LogLevel::Warning, "No active camera found!"), 0);
}

}  // namespace
}  // namespace carpark

namespace carpark {
namespace {

TEST(MenuCameraPlay, TheShowcaseCameraBobsAboutItsStartHeight) {
    PlayOptions o;
    o.scene = "MenuScene";
    GamePlay start("frames 1\n", o);
    // Compared with the height after a single frame, one second must raise the camera by more than
    // 0.3 but no more than 0.5, with a small allowance for rounding.
    GamePlay later("wait 1\n", o);
    float y0 = start.engine.Find("Main Camera")->transform().Position().y;
    float y1 = later.engine.Find("Main Camera")->transform().Position().y;
    EXPECT_GT(y1 - y0, 0.3f);
    EXPECT_LE(y1 - y0, 0.5f + 1e-4f);
}

}  // namespace
}  // namespace carpark
