/*
 * Tests how a driving scene gets its player car and how the camera is then bound to it. Start
 * registers and loads the scene and runs its first frame; the spawner places the saved car one
 * frame later, and the camera binding looks for the object tagged Player after a second of scaled
 * time. Tests change flags, preferences or the vehicle list before Start, or interfere between the
 * spawn and the binding. The outcome is read from the log, the car package and the camera.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/packages/car_package.h"
#include "platform/packages/demo_manager.h"
#include "platform/packages/player_camera.h"
#include "platform/store/settings_store.h"
#include "state/saved_keys.h"
#include "tests/platform/packages/test_cars.h"
#include "vehicle/auto_assign_player_cam.h"
#include "vehicle/auto_spawn_car_from_templates.h"
#include "vehicle/control_mode_setter.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

constexpr char kOutOfRange[] = "CarID out of range. Resetting to 0.";
constexpr char kAssigned[] = "Camera assigned to player car.";
constexpr char kNoPlayer[] = "AutoAssignPlayerCam: no object with the tag 'Player' was found.";

// A driving scene as the game builds it: spawn point, demo manager, player camera with its binding.
struct PlayerSpawnTest : ::testing::Test {
    Engine engine;
    CarPackage& cars = engine.System<CarPackage>();
    // Both flags are read while the scene is being built, so they must be set before Start.
    bool withManager = true;
    bool withCamera = true;
    AutoSpawnCarFromTemplates* spawner = nullptr;
    PlayerCamera* camera = nullptr;

    // Three cars, so the valid saved indexes are 0, 1 and 2.
    void SetUp() override { cars.SetVehicleList(test_cars::MakeTestVehicleList(3)); }

    // May be called repeatedly in one test: a new load builds the scene again and refreshes the
    // spawner pointer. When it returns, frame 1 has run and the car does not exist yet.
    void Start() {
        engine.scenes().Register("Drive", [this](SceneBuilder& s) {
            test_cars::AddGround(s);
            if (withManager) s.Object("DemoManager").Add<DemoManager>();
            spawner = &s.Object("SpawnPoint").At({2, 0.1f, -5}, {0, 30, 0}).Add<AutoSpawnCarFromTemplates>();
            auto& cam = s.Object("PlayerCamera");
            if (withCamera) camera = &cam.Add<PlayerCamera>();
            // Added even when the camera itself is left out, so that the binding can report the
            // missing camera.
            cam.Add<AutoAssignPlayerCam>();
        });
        engine.LoadScene("Drive");
        engine.Frame(kDt);  // the scene starts
    }

    SceneObject* Car() const { return engine.FindWithTag("Player"); }
};

TEST_F(PlayerSpawnTest, SpawnsTheSavedCarOnTheNextFrameAndBindsTheCameraOneSecondLater) {
    engine.prefs().SetInt(kCarID, 1);
    Start();
    EXPECT_EQ(Car(), nullptr);
    engine.Frame(kDt);
    SceneObject* car = Car();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name(), "Car1");
    // The spawner also passes the index to the demo manager, not only to its own spawn.
    EXPECT_EQ(DemoManager::Find(engine)->selectedVehicleIndex, 1);
    // Position and heading both come from the spawn point, which stands at this place turned by 30
    // degrees.
    EXPECT_LT(Distance(car->transform().Position(), {2, 0.1f, -5}), 1e-4f);
    EXPECT_NEAR(car->transform().EulerAngles().y, 30, 1e-3f);
    CarController* controller = CarPackage::FindCarController(*car);
    EXPECT_EQ(cars.activePlayerVehicle(), controller);
    EXPECT_TRUE(controller->canControl());
    // The player has control straight away, but the engine is still off after the spawn.
    EXPECT_FALSE(controller->engineRunning());

    // The binding waits one second of scaled time from the scene's start (frame 1).
    engine.RunFrames(58, kDt);  // through frame 60
    EXPECT_FALSE(engine.log.Contains(kAssigned));
    engine.Frame(kDt);
    EXPECT_EQ(engine.log.Count(LogLevel::Info, kAssigned), 1);
    EXPECT_EQ(camera->playerCar(), controller);
}

TEST_F(PlayerSpawnTest, SavedIndexOutsideTheListSpawnsCarZeroAndKeepsTheKey) {
    struct Case {
        bool set;
        int carId;
        bool warned;
    };
    // With three cars, 3 is the first index past the end, -1 lies below the range and 2 is the
    // last valid one. A missing key means car 0 without a warning.
    for (Case c : {Case{false, 0, false}, Case{true, 3, true}, Case{true, -1, true}, Case{true, 2, false}}) {
        SCOPED_TRACE(c.carId);
        // The engine is shared by the cases, so old lines would spoil the counts below.
        engine.log.Clear();
        if (c.set)
            engine.prefs().SetInt(kCarID, c.carId);
        else
            engine.prefs().DeleteKey(kCarID);
        Start();
        engine.Frame(kDt);
        ASSERT_NE(Car(), nullptr);
        EXPECT_EQ(Car()->name(), c.warned || !c.set ? "Car0" : "Car" + std::to_string(c.carId));
        EXPECT_EQ(engine.log.Count(LogLevel::Warning, kOutOfRange), c.warned ? 1 : 0);
        // Only the index used for the spawn falls back to 0. A saved 3 or -1 stays stored, and a
        // missing key is not created.
        EXPECT_EQ(engine.prefs().HasKey(kCarID), c.set);
        if (c.set) {
            EXPECT_EQ(engine.prefs().GetInt(kCarID), c.carId);
        }
    }
}

TEST_F(PlayerSpawnTest, EmptyOrMissingVehicleListSpawnsNothingAndTheBindingFindsNoCar) {
    // A null list and a list with no cars have to end in the same error.
    for (bool missing : {false, true}) {
        SCOPED_TRACE(missing);
        engine.log.Clear();
        if (missing)
            cars.SetVehicleList(nullptr);
        else
            cars.SetVehicleList(std::make_shared<VehicleList>());
        engine.prefs().SetInt(kCarID, 2);
        Start();
        engine.Frame(kDt);
        EXPECT_EQ(engine.log.Count(LogLevel::Error,
                                   "AutoSpawnCarFromTemplates: the demo vehicle list is not assigned or empty."),
                  1);
        EXPECT_EQ(DemoManager::Find(engine)->selectedVehicleIndex, 2);  // written before the test
        EXPECT_EQ(Car(), nullptr);
        // Carries on past the moment when the binding looks for a player. It finds none and warns
        // once instead of binding.
        engine.RunSeconds(1.0, kDt);
        EXPECT_EQ(engine.log.Count(LogLevel::Warning, kNoPlayer), 1);
        EXPECT_FALSE(engine.log.Contains(kAssigned));
    }
}

TEST_F(PlayerSpawnTest, WithoutADemoManagerNothingIsSpawned) {
    withManager = false;
    Start();
    // Several frames with one error show that the spawner does not try again on each frame.
    engine.RunFrames(3, kDt);
    EXPECT_EQ(engine.log.Count(LogLevel::Error, "AutoSpawnCarFromTemplates: the DemoManager reference is missing."), 1);
    EXPECT_EQ(Car(), nullptr);
}

TEST_F(PlayerSpawnTest, BindingEnablesADisabledController) {
    Start();
    engine.Frame(kDt);
    CarController* controller = CarPackage::FindCarController(*Car());
    // Switched off after the spawn and before the binding. The frame above is needed, since there
    // is no car to disable before it.
    controller->SetEnabled(false);
    engine.RunSeconds(1.0, kDt);
    EXPECT_TRUE(controller->enabled());
    EXPECT_EQ(camera->playerCar(), controller);
    EXPECT_EQ(engine.log.Count(LogLevel::Info, kAssigned), 1);
}

TEST_F(PlayerSpawnTest, BindingReportsAMissingCameraOrCarController) {
    withCamera = false;
    Start();
    // A little more than the one second wait, so the binding has certainly run.
    engine.RunSeconds(1.1, kDt);
    EXPECT_EQ(engine.log.Count(LogLevel::Warning, "AutoAssignPlayerCam: the player camera was not found."), 1);

    // A tagged object that is not a car, and no car spawned.
    withCamera = true;
    cars.SetVehicleList(nullptr);
    engine.log.Clear();
    Start();
    // Added after the scene has started but before the wait is over. The binding searches only at
    // the end of the wait, so it still meets this object.
    engine.CreateObject("Wreck").Tagged("Player");
    engine.RunSeconds(1.1, kDt);
    EXPECT_EQ(engine.log.Count(LogLevel::Warning,
                               "AutoAssignPlayerCam: no car controller on the player object or its children."),
              1);
    EXPECT_EQ(camera->playerCar(), nullptr);
    EXPECT_FALSE(engine.log.Contains(kAssigned));
}

TEST_F(PlayerSpawnTest, PausedFromTheStartTheSpawnStillHappensButTheBindingWaitsForTime) {
    engine.time.timeScale = 0;
    Start();
    // The spawn waits for a frame and not for time, so a time scale of 0 does not hold it back.
    engine.Frame(kDt);
    ASSERT_NE(Car(), nullptr);
    // Three seconds of frames while paused add nothing to the scaled time the binding waits for.
    engine.RunSeconds(3.0, kDt);
    EXPECT_FALSE(engine.log.Contains(kAssigned));
    engine.time.timeScale = 1;
    // After the pause 0.9 s is still too short, and the further 0.15 s makes 1.05 s. The whole
    // second has to pass in unpaused time.
    engine.RunSeconds(0.9, kDt);
    EXPECT_FALSE(engine.log.Contains(kAssigned));
    engine.RunSeconds(0.15, kDt);
    EXPECT_TRUE(engine.log.Contains(kAssigned));
}

TEST_F(PlayerSpawnTest, ControlModeSetterSwitchesToTouchWhenCreated) {
    EXPECT_EQ(cars.controlMode(), ControlMode::Keyboard);
    auto& setter = engine.CreateObject("ControlMode").Add<ControlModeSetter>();
    // No frame has run, so the switch to touch must happen while the component is being added and
    // not in its start.
    EXPECT_FALSE(setter.HasStarted());
    EXPECT_EQ(cars.controlMode(), ControlMode::Mobile);
    EXPECT_EQ(engine.log.Count(LogLevel::Info, "Control mode set to Mobile for this platform."), 1);
}

}  // namespace
}  // namespace carpark
