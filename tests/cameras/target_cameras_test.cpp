// The small target cameras: lock-on, the free-look target switch, billboards, the drone, the
// floating showcase camera, the main-camera watcher and the sky follower.
#include <gtest/gtest.h>

#include <cmath>

#include "cameras/auto_camera.h"
#include "cameras/auto_follow_player.h"
#include "cameras/camera_lock_controller.h"
#include "cameras/floatin_rotating_camera.h"
#include "cameras/free_look_target_controller.h"
#include "cameras/look_at_camera.h"
#include "cameras/scs.h"
#include "platform/core/engine.h"
#include "platform/packages/free_look_cam.h"
#include "platform/render/camera.h"
#include "tests/support/frame_time.h"
#include "tests/support/near.h"

namespace carpark {
namespace {

struct TargetCamerasTest : ::testing::Test {
    Engine engine;
    SceneObject& car = engine.CreateObject("Car_1");
    TargetCamerasTest() {
        car.SetTag("Player");
        car.transform().SetPosition({10, 0, 20});
    }
};

// The resting place is the car's position plus (0, 2, -5), so (10, 0, 20) gives (10, 2, 15). From
// there the way to the car is (0, -2, 5), the direction the rotation is compared with.
TEST_F(TargetCamerasTest, CameraLockConvergesOnTheOffsetFacingTheTarget) {
    auto& camera = engine.CreateObject("Camera");
    auto& lock = camera.Add<CameraLockController>();
    engine.Frame(kDt);
    lock.ToggleLock();
    EXPECT_TRUE(engine.log.Contains("Target Locked: Car_1"));
    engine.Frame(kDt);
    EXPECT_TRUE(Near(camera.transform().Position(), Vector3{10, 2, 15} / 12, 1e-3f));  // a twelfth of the way
    engine.RunFrames(600, kDt);
    EXPECT_TRUE(Near(camera.transform().Position(), {10, 2, 15}, 1e-3f));
    EXPECT_LT(Angle(camera.transform().Rotation(), Quaternion::LookRotation({0, -2, 5})), 0.01f);
    lock.ToggleLock();
    EXPECT_TRUE(engine.log.Contains("Target Unlocked"));
    // A camera still following would now head for (0, 2, -5) and leave its old place well within
    // ten frames.
    car.transform().SetPosition({0, 0, 0});
    engine.RunFrames(10, kDt);
    EXPECT_TRUE(Near(camera.transform().Position(), {10, 2, 15}, 1e-3f));  // stays where it is
}

// The first call uses the default tag and locks on to the car. The second finds nothing for its
// tag and must leave both the lock flag and the earlier target as they were.
TEST_F(TargetCamerasTest, LockingAMissingTagWarnsAndKeepsTheLock) {
    auto& lock = engine.CreateObject("Camera").Add<CameraLockController>();
    lock.LockTargetByTag();
    lock.targetTag = "Nothing";
    lock.LockTargetByTag();
    EXPECT_TRUE(engine.log.Contains("Target with tag [Nothing] not found!"));
    EXPECT_TRUE(lock.isLocked);
    EXPECT_EQ(lock.target.get(), &car);
    // A destroyed target stops the following without unlocking; the next toggle unlocks.
    engine.Destroy(car);
    // Frames run before the toggle so that the following meets the missing target. The flag stays
    // set, and the toggle goes by that flag, so it unlocks instead of locking afresh.
    engine.RunFrames(2, kDt);
    EXPECT_TRUE(lock.isLocked);
    lock.ToggleLock();
    EXPECT_FALSE(lock.isLocked);
}

// The controller is handed neither rig nor target and has to find both in the scene. The tag is
// set in the constructor because the first frame a test runs does the lookup.
struct FreeLookTest : ::testing::Test {
    Engine engine;
    SceneObject& target = engine.CreateObject("Statue");
    FreeLookCam* rig = &engine.CreateObject("FreeLookCameraRig").Add<FreeLookCam>();
    FreeLookTargetController* controller = &engine.CreateObject("LookSwitch").Add<FreeLookTargetController>();
    FreeLookTest() { target.SetTag("Target"); }
};

TEST_F(FreeLookTest, KeyLSwitchesTheRigsTargetOnAndOff) {
    engine.Frame(kDt);
    EXPECT_TRUE(engine.log.Contains("Target found: Statue"));
    engine.input.PressKey(Key::L);
    engine.Frame(kDt);
    EXPECT_TRUE(engine.log.Contains("LookAt enabled. Camera is now looking at: Statue"));
    EXPECT_EQ(rig->lookAtTarget(), &target);
    engine.input.PressKey(Key::L);
    engine.Frame(kDt);
    EXPECT_TRUE(engine.log.Contains("LookAt disabled. FreeLook camera is now free."));
    EXPECT_EQ(rig->lookAtTarget(), nullptr);
}

// The touch spans six frames: it lands in the first, stays for four and ends in the last. Only the
// landing may switch; a second switch in a later frame would log the disabled line.
TEST_F(FreeLookTest, ATapSwitchesOnceWhenTheFingerLands) {
    engine.Frame(kDt);
    engine.input.PutTouch(0, TouchPhase::Began, {100, 100});
    engine.RunFrames(5, kDt);  // held: stationary, no more switches
    engine.input.PutTouch(0, TouchPhase::Ended, {100, 100});
    engine.Frame(kDt);
    EXPECT_EQ(engine.log.Count("LookAt enabled. Camera is now looking at: Statue"), 1);
    EXPECT_FALSE(engine.log.Contains("LookAt disabled. FreeLook camera is now free."));
    // The key and a new touch in one frame switch twice.
    engine.input.PressKey(Key::L);
    engine.input.PutTouch(0, TouchPhase::Began, {100, 100});
    engine.Frame(kDt);
    // Look-at was on, so one of the two inputs turns it off and the other turns it on again. That
    // logs the second enabled line and leaves the rig on the statue.
    EXPECT_EQ(engine.log.Count("LookAt enabled. Camera is now looking at: Statue"), 2);
    EXPECT_EQ(rig->lookAtTarget(), &target);
}

TEST_F(FreeLookTest, WithoutATargetEachPressWarns) {
    target.SetTag("Untagged");
    engine.Frame(kDt);
    EXPECT_TRUE(engine.log.Contains("No object found with tag 'Target'. Please assign the correct tag."));
    engine.input.PressKey(Key::L);
    engine.Frame(kDt);
    engine.input.PressKey(Key::L);
    engine.Frame(kDt);
    EXPECT_EQ(engine.log.Count(LogLevel::Warning, "Target object not found. Cannot toggle LookAt."), 2);
}

TEST(FreeLookRigTest, NoRigIsAnErrorAndNoTargetIsLookedUp) {
    Engine engine;
    engine.CreateObject("Statue").SetTag("Target");
    engine.CreateObject("LookSwitch").Add<FreeLookTargetController>();
    engine.Frame(kDt);
    // The scene has a tagged statue, so a target lookup would log a line of its own. A single
    // line, the error, shows that the controller stopped before it.
    ASSERT_EQ(engine.log.Lines().size(), 1u);
    EXPECT_EQ(engine.log.Lines()[0].level, LogLevel::Error);
}

TEST(FreeLookRigTest, TheRigOrbitsItsFollowTargetAndTurnsToWhatItLooksAt) {
    Engine engine;
    auto& car = engine.CreateObject("Car");
    car.SetTag("Player");
    auto& statue = engine.CreateObject("Statue");
    statue.transform().SetPosition({30, 0, 0});
    auto& rigObject = engine.CreateObject("Rig");
    auto& rig = rigObject.Add<FreeLookCam>();
    engine.RunFrames(120, kDt);
    EXPECT_NEAR(Distance(rigObject.transform().Position(), car.transform().Position() + Vector3{0, rig.height, 0}),
                rig.distance, 1e-3f);
    // The car is at the origin, so the negated position points from the rig to it. A dot product
    // of 0.99 allows about 8 degrees, and the 0.999 further down about 2.6.
    EXPECT_GT(Dot(rigObject.transform().Forward(), Normalized(-rigObject.transform().Position())), 0.99f);
    rig.SetLookAtTarget(&statue);
    engine.RunFrames(240, kDt);
    Vector3 towards = Normalized(statue.transform().Position() - rigObject.transform().Position());
    EXPECT_GT(Dot(rigObject.transform().Forward(), towards), 0.999f);
}

// Both signs stand at the origin. When the camera moves from -z to +x after the first frame, the
// sign that looks once still faces (0, 0, -1), while the other turns to (1, 0, 0).
TEST_F(TargetCamerasTest, BillboardsFaceTheMainCameraOnceOrEveryFrame) {
    auto& camera = engine.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.Add<Camera>();
    camera.transform().SetPosition({0, 0, -10});
    auto& once = engine.CreateObject("Sign1").Add<LookAtCamera>();
    once.lookOnlyOnAwake = true;
    auto& always = engine.CreateObject("Sign2").Add<LookAtCamera>();
    engine.Frame(kDt);
    camera.transform().SetPosition({10, 0, 0});
    engine.Frame(kDt);
    EXPECT_NEAR(Dot(once.transform().Forward(), {0, 0, -1}), 1, 1e-4f);
    EXPECT_NEAR(Dot(always.transform().Forward(), {1, 0, 0}), 1, 1e-4f);
    // No camera at all: nothing to face, nothing breaks.
    Engine bare;
    auto& sign = bare.CreateObject("Sign").Add<LookAtCamera>();
    bare.RunFrames(2, kDt);
    EXPECT_EQ(sign.transform().Rotation(), Quaternion::Identity());
}

TEST_F(TargetCamerasTest, TheDroneClosesInAndStopsWithinTwoUnits) {
    car.transform().SetPosition({10, 0, 0});
    auto& drone = engine.CreateObject("Drone").Add<AutoFollowPlayer>();
    double arrived = -1;
    // Three hundred frames are five seconds, longer than the flight takes, so the distance check
    // after the loop also shows that the drone does not creep nearer once it has arrived.
    for (int i = 0; i < 300; ++i) {
        engine.Frame(kDt);
        if (arrived < 0 && Distance(drone.transform().Position(), car.transform().Position()) <= 2)
            arrived = engine.time.time;
    }
    // The gap is 10 units and the drone stops at 2, so it flies 8 units at 3 a second and arrives
    // after about 2.67 seconds.
    EXPECT_NEAR(arrived, 8.0 / 3, 2 * kDt);
    EXPECT_GT(Distance(drone.transform().Position(), car.transform().Position()), 1.9f);
    // Never past the player: with a step longer than the gap it lands on the player.
    drone.followSpeed = 1000;
    drone.stoppingDistance = 0;
    // A speed of 1000 makes a step of about 16.7 units against a gap of about 2, so a step without
    // a limit would overshoot.
    engine.Frame(kDt);
    EXPECT_EQ(drone.transform().Position(), car.transform().Position());
}

TEST(AutoFollowPlayerTest, NoPlayerWarnsAndNeverMoves) {
    Engine engine;
    auto& drone = engine.CreateObject("Drone").Add<AutoFollowPlayer>();
    engine.Frame(kDt);
    engine.CreateObject("Car").SetTag("Player");  // spawned later: never found
    engine.RunFrames(10, kDt);
    EXPECT_EQ(engine.log.Count(LogLevel::Warning, "No player found with the 'Player' tag."), 1);
    EXPECT_EQ(drone.transform().Position(), Vector3{});
}

TEST(FloatinRotatingCameraTest, BobsAboutItsStartHeightAndTurnsWithThePointer) {
    Engine engine;
    auto& camera = engine.CreateObject("ShowcaseCamera");
    camera.transform().SetPosition({1, 3, 2});
    auto& floating = camera.Add<FloatinRotatingCamera>();
    engine.Frame(kDt);
    EXPECT_EQ(floating.startPos, (Vector3{1, 3, 2}));
    engine.RunFrames(59, kDt);  // one second
    // The bob is a sine of height 0.5 and 1.5 radians a second, so after one second y is 3 + 0.5 *
    // 0.9975, about 3.5.
    EXPECT_TRUE(Near(camera.transform().Position(), {1, 3 + 0.5f * std::sin(1.5f), 2}, 1e-3f));
    engine.input.SetAxis("Mouse X", 1);
    engine.RunFrames(6, kDt);  // 10 degrees about the world up
    EXPECT_NEAR(camera.transform().EulerAngles().y, 10, 1e-2f);
    engine.input.SetAxis("Mouse X", 0);
    engine.input.SetAxis("Mouse Y", 1);
    engine.RunFrames(6, kDt);  // pointer up tilts the view up
    // Tilting up is a negative turn about x, and 10 degrees up reads as 350 because the angle
    // comes back as a positive one.
    EXPECT_NEAR(camera.transform().EulerAngles().x, 350, 1e-2f);
    engine.time.timeScale = 0;
    Vector3 at = camera.transform().Position();
    engine.RunFrames(10, kDt);
    EXPECT_EQ(camera.transform().Position(), at);  // paused: no bobbing
}

// Both cameras carry the MainCamera tag, so the enabled one is the main camera. Each phase lasts
// three frames, and a count of one shows that a message comes with the change and not with every
// frame.
TEST(AutoCameraTest, EachSwitchOfTheMainCameraIsLoggedOnce) {
    Engine engine;
    auto make = [&](const char* name) -> Camera& {
        auto& o = engine.CreateObject(name);
        o.SetTag("MainCamera");
        return o.Add<Camera>();
    };
    Camera& follow = make("FollowCamera");
    Camera& fly = make("FlyCamera");
    fly.SetEnabled(false);
    engine.CreateObject("CameraWatch").Add<AutoCamera>();
    engine.RunFrames(3, kDt);
    follow.SetEnabled(false);
    fly.SetEnabled(true);
    engine.RunFrames(3, kDt);
    fly.SetEnabled(false);
    engine.RunFrames(3, kDt);
    EXPECT_EQ(engine.log.Count("Updated to new active camera: FollowCamera"), 1);
    EXPECT_EQ(engine.log.Count("Updated to new active camera: FlyCamera"), 1);
    EXPECT_EQ(engine.log.Count(LogLevel::Warning, "No active camera found!"), 1);
}

TEST_F(TargetCamerasTest, TheSkyFollowsThePlayerAndSpinsOnlyWithASpeed) {
    auto& sky = engine.CreateObject("SkyDome").Add<SCS>();
    sky.Player = car;
    engine.RunFrames(60, kDt);
    EXPECT_EQ(sky.transform().Position(), car.transform().Position());
    // At the default speed the dome keeps its rotation exactly. A speed of 2 over the next 60
    // frames, one second, turns it by 2 degrees about y.
    EXPECT_EQ(sky.transform().Rotation(), Quaternion::Identity());
    sky.CloudsSpeed = 2;
    engine.RunFrames(60, kDt);
    EXPECT_NEAR(sky.transform().EulerAngles().y, 2, 1e-3f);
}

}  // namespace
}  // namespace carpark
