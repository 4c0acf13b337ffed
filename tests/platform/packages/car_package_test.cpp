/*
 * Runs whole cars on a ground plane with real physics steps and checks how the car package spawns,
 * registers, drives and films them. The fixture loads a scene with the ground and a player camera;
 * a test then spawns cars from a template, sets the input axes and runs frames. Axes, preset and
 * control mode belong to the engine or the package and not to one car, so tests that run several
 * cars take control away from each before the next. Driving checks use wide limits, while restored
 * tyres and the camera's easing are compared exactly.
 */
#include "platform/packages/car_package.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/packages/car_controller.h"
#include "platform/packages/demo_manager.h"
#include "platform/packages/driver_input_camera.h"
#include "platform/packages/package_camera.h"
#include "platform/packages/player_camera.h"
#include "platform/packages/showroom_orbit.h"
#include "platform/render/camera.h"
#include "platform/store/settings_store.h"
#include "tests/platform/packages/test_cars.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

using test_cars::AddGround;
using test_cars::MakeTestCar;
using test_cars::MakeTestVehicleList;

struct CarPackageTest : ::testing::Test {
    Engine engine;
    CarPackage& cars = engine.System<CarPackage>();
    TemplateRef carTemplate = MakeTestCar();
    // Set by the scene's builder, so it is null until the scene has been loaded, and is set anew
    // when the scene loads again.
    PlayerCamera* camera = nullptr;

    void SetUp() override {
        engine.scenes().Register("Road", [this](SceneBuilder& s) {
            AddGround(s);
            camera = &s.Object("Camera").Add<PlayerCamera>();
        });
        engine.LoadScene("Road");
        engine.Frame(kDt);
    }

    // Registers the car as the player's, gives it control and starts its engine, so the axes drive
    // it at once. It starts slightly above the ground and drops onto its springs. Yaw 0 faces +z
    // and yaw 90 faces +x.
    CarController& SpawnDriveable(Vector3 at = {0, 0.1f, 0}, float yaw = 0) {
        CarController* c = cars.Spawn(*carTemplate, at, Quaternion::Euler(0, yaw, 0), true, true, true);
        EXPECT_NE(c, nullptr);
        return *c;
    }
};

TEST_F(CarPackageTest, SpawnPlacesTheTemplateAndAppliesTheThreeFlags) {
    struct Case {
        bool registerAsPlayer, controllable, engineRunning;
    };
    // The registered case comes first so that the other two have a player car to leave in place:
    // for them both the package and the camera must still hold the first car.
    for (Case c : {Case{true, true, false}, Case{false, false, false}, Case{false, true, true}}) {
        SCOPED_TRACE(::testing::Message() << c.registerAsPlayer << c.controllable << c.engineRunning);
        CarController* before = cars.activePlayerVehicle();
        CarController* car = cars.Spawn(*carTemplate, {3, 1, 4}, Quaternion::Euler(0, 90, 0), c.registerAsPlayer,
                                        c.controllable, c.engineRunning);
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->object().parent(), nullptr);
        EXPECT_TRUE(car->object().CompareTag("Player"));
        EXPECT_EQ(car->transform().Position(), (Vector3{3, 1, 4}));
        EXPECT_FLOAT_EQ(car->transform().EulerAngles().y, 90);
        EXPECT_EQ(car->canControl(), c.controllable);
        EXPECT_EQ(car->engineRunning(), c.engineRunning);
        EXPECT_EQ(cars.activePlayerVehicle(), c.registerAsPlayer ? car : before);
        EXPECT_EQ(camera->playerCar(), c.registerAsPlayer ? car : before);  // cameras attach on registration
    }
}

TEST_F(CarPackageTest, TemplateWithoutControllerIsRefusedAndRemoved) {
    TemplateRef bare = MakeTestCar("Shell", false);
    EXPECT_EQ(cars.Spawn(*bare, {}, {}, true, true, true), nullptr);
    EXPECT_EQ(engine.log.Count(LogLevel::Error, "Vehicle 'Shell' has no car controller; it was not spawned."), 1);
    // The copy that was placed has to be gone too, or a car without a controller would stay in the
    // scene and be found as the player.
    EXPECT_EQ(engine.FindWithTag("Player"), nullptr);
    EXPECT_EQ(cars.activePlayerVehicle(), nullptr);
}

TEST_F(CarPackageTest, CarControllerIsFoundOnTheCarOrItsActiveChildren) {
    auto& root = engine.CreateObject("Car");
    auto& child = engine.CreateObject("Chassis", &root);
    EXPECT_EQ(CarPackage::FindCarController(root), nullptr);
    auto& controller = child.Add<CarController>();
    EXPECT_EQ(CarPackage::FindCarController(root), &controller);
    child.SetActive(false);
    // A controller on a hidden child does not count, so the search comes back empty and does not
    // return a car that cannot run.
    EXPECT_EQ(CarPackage::FindCarController(root), nullptr);
    auto& own = root.Add<CarController>();
    child.SetActive(true);
    EXPECT_EQ(CarPackage::FindCarController(root), &own);  // the car itself first
}

TEST_F(CarPackageTest, DemoManagerSpawnsTheSelectedCarRegisteredControllableWithTheEngineStopped) {
    // Three vehicles, Car0 to Car2, so the valid indexes are 0 to 2. The bad ones tried below, -1
    // and 3, lie just outside either end.
    cars.SetVehicleList(MakeTestVehicleList(3));
    auto& manager = engine.CreateObject("Demo").Add<DemoManager>();
    EXPECT_EQ(DemoManager::Find(engine), &manager);
    manager.selectedVehicleIndex = 2;
    CarController* car = manager.Spawn({0, 0.1f, 5}, Quaternion::Identity());
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->object().name(), "Car2");
    EXPECT_EQ(cars.activePlayerVehicle(), car);
    EXPECT_TRUE(car->canControl());
    EXPECT_FALSE(car->engineRunning());

    for (int bad : {-1, 3}) {
        manager.selectedVehicleIndex = bad;
        EXPECT_EQ(manager.Spawn({}, {}), nullptr);
        EXPECT_EQ(engine.log.Count(LogLevel::Error,
                                   "DemoManager: no vehicle at index " + std::to_string(bad) + " of the vehicle list."),
                  1);
    }
    // Without a list even index 0 is refused with null.
    cars.SetVehicleList(nullptr);
    manager.selectedVehicleIndex = 0;
    EXPECT_EQ(manager.Spawn({}, {}), nullptr);
}

TEST_F(CarPackageTest, SelectedVehicleKeyIsHandedToTheNextScenesDemoManager) {
    // The choice goes through the stored preferences, which is how it gets from one scene to the
    // next. The default of -1 in the read below tells a missing key from a stored one.
    cars.SaveSelectedVehicle(4);
    EXPECT_EQ(engine.prefs().GetInt(kSelectedVehicleKey, -1), 4);
    EXPECT_EQ(cars.SelectedVehicle(), 4);
    auto& manager = engine.CreateObject("Demo").Add<DemoManager>();
    // No frame has run since the manager was added, so it must take up the stored index as it is
    // added and not at a later start.
    EXPECT_EQ(manager.selectedVehicleIndex, 4);
}

TEST_F(CarPackageTest, ThrottleDrivesForwardBackReversesAndSteeringTurnsRight) {
    CarController& car = SpawnDriveable();
    engine.RunSeconds(1.0, kDt);  // settle on the springs
    Vector3 start = car.transform().Position();

    engine.input.SetAxis("Vertical", 1);
    engine.RunSeconds(2.0, kDt);
    Vector3 ahead = car.transform().Position();
    EXPECT_GT(ahead.z - start.z, 3.0f);
    EXPECT_NEAR(ahead.x, start.x, 0.1f);
    EXPECT_GT(car.forwardSpeed(), 2.0f);

    // Back brakes first, then reverses.
    engine.input.SetAxis("Vertical", -1);
    // After 0.1 s the car still rolls forward, so the back axis must act as the brake. Over the
    // next 5 s it stops, and the same axis then becomes negative throttle.
    engine.RunSeconds(0.1, kDt);
    EXPECT_GT(car.brakeInput(), 0);
    engine.RunSeconds(5.0, kDt);
    EXPECT_LT(car.forwardSpeed(), -0.5f);
    EXPECT_LT(car.throttleInput(), 0);

    engine.input.SetAxis("Vertical", 1);
    engine.input.SetAxis("Horizontal", 1);
    engine.RunSeconds(4.0, kDt);
    float yaw = car.transform().EulerAngles().y;
    EXPECT_GT(yaw, 20);  // positive yaw: turned clockwise seen from above, to the right
    // The upper limit matters when yaw is read from 0 to 360: a left turn of 30 degrees would read
    // 330 and pass the first check alone.
    EXPECT_LT(yaw, 180);
}

TEST_F(CarPackageTest, InputReachesOnlyAControllableCarAndThrottleStartsAStoppedEngine) {
    CarController& car = SpawnDriveable();
    car.SetCanControl(false);
    // Lets the car settle first, so that its drop onto the springs is not taken for driving when
    // the distance is measured.
    engine.RunSeconds(1.0, kDt);
    Vector3 start = car.transform().Position();
    engine.input.SetAxis("Vertical", 1);
    engine.RunSeconds(2.0, kDt);
    EXPECT_LT(Distance(car.transform().Position(), start), 0.05f);
    EXPECT_EQ(car.throttleInput(), 0);

    car.SetCanControl(true);
    car.KillEngine();
    // With automatic starting off, the axis is still held at 1 but must not wake the engine.
    // Turning it on again below is the one change needed for the car to pull away.
    car.autoStartEngine = false;
    engine.RunSeconds(1.0, kDt);
    EXPECT_FALSE(car.engineRunning());
    EXPECT_LT(Distance(car.transform().Position(), start), 0.05f);

    car.autoStartEngine = true;
    engine.RunSeconds(2.0, kDt);
    EXPECT_TRUE(car.engineRunning());
    EXPECT_GT(car.transform().Position().z - start.z, 2.0f);
}

TEST_F(CarPackageTest, NoDriverInputReachesTheCarWhileACameraThatTakesItIsTheMainOne) {
    CarController& car = SpawnDriveable();
    // Made before the free camera, so it is the main one whenever its Camera is enabled. Swapping
    // the two would change what the cases below expect.
    auto& follow = engine.CreateObject("FollowCam");
    follow.SetTag("MainCamera");
    follow.Add<Camera>();
    auto& free = engine.CreateObject("FreeCam");
    free.SetTag("MainCamera");
    free.Add<Camera>();
    DriverInputCamera& takesInput = free.Add<DriverInputCamera>();
    engine.RunSeconds(1.0, kDt);
    Vector3 start = car.transform().Position();
    // The first enabled camera is the main one.
    struct Case {
        const char* what;
        bool followOn, freeActive, freeEnabled;
        bool held;
    } cases[] = {
        {"the follow camera is the main one", true, true, true, false},
        {"the free camera is", false, true, true, true},
        {"the free camera is, its behaviour off", false, true, false, false},
        {"the free camera's object is hidden", false, false, true, false},
    };
    for (const Case& c : cases) {
        follow.Get<Camera>()->SetEnabled(c.followOn);
        free.SetActive(c.freeActive);
        takesInput.SetEnabled(c.freeEnabled);
        // Read straight after the changes with no frame between, so the answer may not lag behind
        // them.
        EXPECT_EQ(cars.DriverInputHeld(), c.held) << c.what;
    }

    // Held: the axes reach no car, and a stopped engine is not started.
    follow.Get<Camera>()->SetEnabled(false);
    free.SetActive(true);
    takesInput.SetEnabled(true);
    // A stopped engine shows more than a running one would: throttle that got through would start
    // it again.
    car.KillEngine();
    engine.input.SetAxis("Vertical", 1);
    engine.input.SetAxis("Horizontal", 1);
    engine.RunSeconds(2.0, kDt);
    EXPECT_EQ(car.throttleInput(), 0);
    EXPECT_EQ(car.steerInput(), 0);
    EXPECT_FALSE(car.engineRunning());
    EXPECT_LT(Distance(car.transform().Position(), start), 0.05f);
    // Back to the follow camera: the same axes drive it.
    free.SetActive(false);
    // The axes have been at 1 all along. Hiding the free camera is enough to let them through, and
    // the throttle then starts the stopped engine.
    engine.RunSeconds(2.0, kDt);
    EXPECT_TRUE(car.engineRunning());
    EXPECT_GT(Distance(car.transform().Position(), start), 2.0f);
}

// The answer is kept between changes of the scene: each change below must reach it at once.
TEST_F(CarPackageTest, WhetherACameraHoldsTheInputFollowsCamerasMadeRetaggedAndDestroyed) {
    EXPECT_FALSE(cars.DriverInputHeld());  // the road's camera is not tagged as the main one
    auto& free = engine.CreateObject("FreeCam");
    free.Add<Camera>();
    free.Add<DriverInputCamera>();
    EXPECT_FALSE(cars.DriverInputHeld()) << "not tagged yet";
    free.SetTag("MainCamera");
    EXPECT_TRUE(cars.DriverInputHeld()) << "tagged";
    auto& follow = engine.CreateObject("FollowCam");
    follow.SetTag("MainCamera");
    follow.Add<Camera>();
    EXPECT_TRUE(cars.DriverInputHeld()) << "a later camera is not the first";
    // Destroying the behaviour has to count at once, before the next frame. The camera itself
    // stays the main one but no longer takes the input.
    engine.Destroy(*free.Get<DriverInputCamera>());
    EXPECT_FALSE(cars.DriverInputHeld()) << "its behaviour destroyed";
    engine.Frame(kDt);
    free.Add<DriverInputCamera>();
    EXPECT_TRUE(cars.DriverInputHeld()) << "another added";
    free.SetName("Renamed");
    free.transform().SetParent(&follow.transform());
    EXPECT_TRUE(cars.DriverInputHeld()) << "renamed and re-parented, still the first";
    // The free camera is now a child of this object, so hiding the parent hides both cameras and
    // no one holds the input.
    follow.SetActive(false);
    EXPECT_FALSE(cars.DriverInputHeld()) << "its parent hidden";
    follow.SetActive(true);
    engine.Destroy(free);
    EXPECT_FALSE(cars.DriverInputHeld()) << "destroyed: the follow camera is the main one";
}

TEST_F(CarPackageTest, PresetsRetuneEveryCarAndChangeHowItSlides) {
    EXPECT_EQ(cars.behaviourPresetIndex(), kSimulationPreset);
    ASSERT_EQ(cars.presets().size(), 3u);
    EXPECT_EQ(cars.presets()[kDriftPreset].name, "Drift");

    // A full-lock turn at speed under one preset; returns how far the car slid sideways in all.
    auto slide = [&](int preset) {
        cars.SetBehaviourPreset(preset);
        // Each preset gets its own car in its own lane, 40 apart for each index, so the one parked
        // by the last run is not in the way.
        CarController& car = SpawnDriveable({preset * 40.0f, 0.1f, 0});
        engine.input.SetAxis("Vertical", 1);
        engine.input.SetAxis("Horizontal", 0);
        engine.RunSeconds(4.0, kDt);
        engine.input.SetAxis("Horizontal", 1);
        float slid = 0;
        for (int i = 0; i < 120; ++i) {
            engine.Frame(kDt);
            // Sideways speed times the frame's length is the distance slid in that frame: 3 m/s
            // adds 0.05 m. The absolute value keeps slides to the left and to the right from
            // cancelling out.
            slid += std::fabs(Dot(car.body()->velocity(), car.transform().Right())) * kDt;
        }
        engine.input.SetAxis("Vertical", 0);
        engine.input.SetAxis("Horizontal", 0);
        // The axes are shared, so without this the first car would drive on while the second is
        // measured.
        car.SetCanControl(false);
        return slid;
    };
    float grip = slide(kSimulationPreset);
    float drift = slide(kDriftPreset);
    EXPECT_GT(drift, grip * 1.3f);

    // Cars already in the scene follow the preset too, and an unknown index is refused.
    for (CarController* car : engine.FindAll<CarController>())
        for (WheelCollider* w : car->RearWheels())
            EXPECT_EQ(w->sidewaysFriction.stiffness, cars.presets()[kDriftPreset].rearSidewaysFriction.stiffness);
    // With three presets, 3 is the first index that does not exist. The drift preset must stay,
    // both in the index and in the name the warning gives.
    cars.SetBehaviourPreset(3);
    EXPECT_EQ(cars.behaviourPresetIndex(), kDriftPreset);
    EXPECT_EQ(engine.log.Count(LogLevel::Warning, "Behaviour preset 3 does not exist; the preset stays Drift."), 1);
    // Simulation gives every car back its own tyres: the test car keeps the wheels' defaults.
    cars.SetBehaviourPreset(kSimulationPreset);
    // A fresh wheel serves as the reference for the defaults, so the expected numbers are not
    // repeated here.
    const WheelFrictionCurve own = engine.CreateObject("SpareWheel").Add<WheelCollider>().sidewaysFriction;
    for (CarController* car : engine.FindAll<CarController>())
        for (WheelCollider* w : car->AllWheels()) {
            EXPECT_EQ(w->sidewaysFriction.stiffness, own.stiffness);
            EXPECT_EQ(w->sidewaysFriction.extremumSlip, own.extremumSlip);
        }
}

// Changes a car's own tyres and drag when it starts, as a car's own set-up (a drift toggle) does.
struct OwnTuning : Behaviour {
    void OnStarted() override {
        for (WheelCollider* w : object().Get<CarController>()->AllWheels())
            w->sidewaysFriction = {0.3f, 1.4f, 0.6f, 0.9f, 1.7f};
        object().Get<Rigidbody>()->drag = 0.3f;
    }
};

TEST_F(CarPackageTest, LeavingAPresetGivesEveryCarBackExactlyItsOwnSetUp) {
    // Lists the five values of both friction curves of each wheel, then the two drags: 42 numbers
    // for a car with four wheels. The lists are compared with ==, so a set-up that comes back
    // rounded or scaled fails.
    auto tuning = [](CarController& car) {
        std::vector<float> t;
        for (WheelCollider* w : car.AllWheels())
            for (const WheelFrictionCurve& c : {w->forwardFriction, w->sidewaysFriction})
                t.insert(t.end(), {c.extremumSlip, c.extremumValue, c.asymptoteSlip, c.asymptoteValue, c.stiffness});
        t.push_back(car.body()->drag);
        t.push_back(car.body()->angularDrag);
        return t;
    };
    const BehaviourPreset& drift = cars.presets()[kDriftPreset];
    // One car there before the preset, one kept inactive until after it and one spawned under
    // it; each sets itself up when it starts.
    CarController& before = SpawnDriveable();
    engine.Frame(kDt);
    before.object().Add<OwnTuning>();
    // Hidden before its OwnTuning has started, so its set-up first runs when it is shown again,
    // with the drift preset already on.
    CarController& kept = SpawnDriveable({-20, 0.1f, 0});
    kept.object().SetActive(false);
    kept.object().Add<OwnTuning>();
    engine.Frame(kDt);
    // Taken from the first car alone but expected of all three, which holds because they share a
    // template and the same OwnTuning.
    std::vector<float> own = tuning(before);
    cars.SetBehaviourPreset(kDriftPreset);
    CarController& later = SpawnDriveable({20, 0.1f, 0});
    later.object().Add<OwnTuning>();
    kept.object().SetActive(true);
    engine.Frame(kDt);
    for (CarController* car : {&before, &kept, &later}) {
        // Two of the cars wrote their own tyres after the preset was set. The preset must still
        // win on the wheels, and what those cars wrote must be kept for later and not lost.
        EXPECT_EQ(car->RearWheels()[0]->sidewaysFriction.stiffness, drift.rearSidewaysFriction.stiffness);
        EXPECT_EQ(car->FrontWheels()[0]->sidewaysFriction.extremumSlip, drift.frontSidewaysFriction.extremumSlip);
        EXPECT_EQ(car->body()->drag, drift.linearDrag);
        EXPECT_EQ(car->body()->angularDrag, drift.angularDrag);
    }
    cars.SetBehaviourPreset(kArcadePreset);  // from one preset to another keeps the own set-up aside
    cars.SetBehaviourPreset(kSimulationPreset);
    EXPECT_EQ(tuning(before), own);
    EXPECT_EQ(tuning(kept), own);
    EXPECT_EQ(tuning(later), own);
}

TEST_F(CarPackageTest, TheEnginesPowerAndTheAirSetTheTopSpeed) {
    // Flat out, power P against the air's ½ ρ CdA v² levels off where P = ½ ρ CdA v³.
    for (float kw : {30.0f, 60.0f}) {
        SCOPED_TRACE(kw);
        CarController& car = SpawnDriveable({kw * 2, 0.1f, 0});
        car.maxPower = kw * 1000;
        car.dragArea = 0.8f;
        // Set above the top speeds expected below, about 39 m/s for 30 kW and 50 m/s for 60 kW, so
        // that the air and not this limit ends the pull. Twice the power gives only about 1.26
        // times the speed.
        car.maxSpeed = 200;
        car.maxMotorTorque = 3000;
        engine.input.SetAxis("Vertical", 1);
        auto spin = [&] {  // the driven wheels' mean, radians a second
            float sum = 0;
            for (WheelCollider* w : car.RearWheels()) sum += std::fabs(w->rpm()) * 2 * kPi / 60 / 2;
            return sum;
        };
        for (int i = 0; i < 500; ++i) {
            // Read before the step, since the step's torque is judged against the speed the wheels
            // had when it began.
            float before = spin();
            engine.Frame(0.02f);  // one physics step
            float torque = 0;
            for (WheelCollider* w : car.RearWheels()) torque += w->motorTorque;
            // Torque times turning speed is power: at 60 radians a second, 30 kW allows 500 Nm
            // over both wheels together. The extra 0.1 % is for rounding.
            EXPECT_LE(torque * before, car.maxPower * 1.001f) << i;
        }
        // The car gains speed ever more slowly near the top, so it needs a long run to get close.
        engine.RunSeconds(150, kDt);
        float top = std::cbrt(2 * car.maxPower / (1.225f * car.dragArea));
        // The formula counts the air alone; the 3 % leaves room for other losses.
        EXPECT_NEAR(car.forwardSpeed(), top, top * 0.03f);
        engine.input.SetAxis("Vertical", 0);
        car.SetCanControl(false);
    }
}

TEST_F(CarPackageTest, TractionControlKeepsTheDrivenWheelsAtTheirGrip) {
    CarController& car = SpawnDriveable();
    car.maxMotorTorque = 8000;  // four times what the rear tyres hold
    // Half a second for the springs to settle, since a tyre's grip depends on the load it carries.
    engine.RunFrames(30, kDt);
    engine.input.SetAxis("Vertical", 1);
    float worst = 0;
    for (int i = 0; i < 150; ++i) {
        std::vector<float> most;  // what each tyre held in the step before
        // Force times radius is the torque a tyre can pass on: 2000 N at 0.3 m is 600 Nm. It is
        // read before the frame because the torque set in a step is held to the grip of the step
        // before.
        for (WheelCollider* w : car.RearWheels()) most.push_back(w->peakForwardForce() * w->radius);
        engine.Frame(0.02f);  // one physics step
        for (size_t k = 0; k < most.size(); ++k) {
            WheelCollider* w = car.RearWheels()[k];
            WheelHit hit;
            ASSERT_TRUE(w->GetGroundHit(hit));
            // Leaves out the first eleven steps, while the car is getting away from rest.
            if (i > 10) worst = std::max(worst, std::fabs(hit.forwardSlip));
            EXPECT_LE(w->motorTorque, most[k] * 1.0001f);
        }
    }
    // The slip at the curve's peak. Past it a tyre holds less, so staying below it means the
    // wheels never spun away their grip.
    EXPECT_LT(worst, car.RearWheels()[0]->forwardFriction.extremumSlip);
    // Half the car on its driven wheels at about the tyres' peak of 1: close to half a g for 3 s.
    EXPECT_GT(car.forwardSpeed(), 0.4f * 9.81f * 3);
}

TEST_F(CarPackageTest, AntiRollBarsKeepTheBodyFlatterInATurn) {
    float roll[2] = {};
    // The first run has bars of stiffness 0 and the second of 20000, each with a new car 60
    // further along.
    for (int bars = 0; bars < 2; ++bars) {
        CarController& car = SpawnDriveable({bars * 60.0f, 0.1f, 0});
        car.antiRollFront = car.antiRollRear = bars * 20000.0f;
        engine.input.SetAxis("Vertical", 1);
        engine.input.SetAxis("Horizontal", 0);
        engine.RunSeconds(3.0, kDt);
        engine.input.SetAxis("Horizontal", 1);
        for (int i = 0; i < 120; ++i) {
            engine.Frame(kDt);
            // The height of the body's right-hand direction is the sine of its lean: 0 when level,
            // 0.02 at about 1.1 degrees. The largest value of the two-second turn is kept,
            // whichever side it leans to.
            roll[bars] = std::max(roll[bars], std::fabs(car.transform().Right().y));
        }
        engine.input.SetAxis("Vertical", 0);
        engine.input.SetAxis("Horizontal", 0);
        car.SetCanControl(false);
    }
    EXPECT_GT(roll[0], 0.02f);  // it does lean without bars
    EXPECT_LT(roll[1], roll[0] * 0.7f) << roll[0] << " " << roll[1];
}

TEST_F(CarPackageTest, CounterSteerTurnsTheFrontWheelsIntoASlide) {
    for (float share : {0.0f, 1.0f}) {
        SCOPED_TRACE(share);
        CarController& car = SpawnDriveable({share * 40, 0.1f, 0});
        car.counterSteer = share;
        // One frame for the new car before its velocity is forced, so that the frame after it
        // steers by the slide.
        engine.Frame(kDt);
        car.body()->SetVelocity({2, 0, 10});  // ahead, and sliding to its right
        engine.Frame(kDt);
        float slide = std::atan2(2.0f, 10.0f) * kRad2Deg;
        // The slide is atan2(2, 10), about 11.3 degrees to the right. A share of 1 must turn the
        // wheels that far with no steering input, and a share of 0 must leave them near straight.
        EXPECT_NEAR(car.FrontWheels()[0]->steerAngle, share * slide, 1.5f);
        car.SetCanControl(false);
    }
}

TEST_F(CarPackageTest, PlayerCameraFollowsItsCarFromBehind) {
    CarController& car = SpawnDriveable({0, 0.1f, 0}, 90);  // facing +x
    EXPECT_EQ(camera->playerCar(), &car);
    // No frame has run since the spawn, so the camera must jump to its place when the car is
    // registered and not ease towards it. The car faces +x, which makes behind it -x.
    Vector3 offset = camera->transform().Position() - car.transform().Position();
    EXPECT_NEAR(offset.x, -camera->distance, 0.01f);
    EXPECT_NEAR(offset.y, camera->height, 0.01f);

    engine.input.SetAxis("Vertical", 1);
    engine.RunSeconds(3.0, kDt);
    EXPECT_GT(car.transform().Position().x, 3.0f);
    float behind = car.transform().Position().x - camera->transform().Position().x;
    EXPECT_GT(behind, camera->distance * 0.8f);
    // The camera eases, so it falls back while the car gains speed. The limits allow that lag but
    // not a camera that is left behind.
    EXPECT_LT(behind, camera->distance * 1.6f);
}

// Frame by frame, as the step and the sharpness change and come back, the camera closes on its
// place behind the car by SmoothingFactor of that frame, bit for bit: the easing it keeps is never
// one of an earlier frame's.
TEST_F(CarPackageTest, PlayerCameraEasesByEachFramesOwnFactor) {
    CarController& car = SpawnDriveable({0, 0.1f, 0}, 30);
    struct Frame {
        float sharpness, dt;
    };
    // Equal frames in a row are followed by a change of the step, then of the sharpness, then each
    // goes back. A factor kept from an earlier frame would show up at one of these changes.
    const Frame frames[] = {{6, kDt}, {6, kDt}, {6, 2 * kDt}, {2, 2 * kDt}, {2, kDt}, {6, kDt}, {6, kDt}};
    Transform& self = camera->transform();
    using Bits = std::array<uint32_t, 3>;
    for (size_t i = 0; i < std::size(frames); ++i) {
        // Taken before the frame, while the car's place is read after it: the camera must ease
        // from its old place towards where the car has just moved.
        const Vector3 from = self.Position();
        camera->followSharpness = frames[i].sharpness;
        engine.Frame(frames[i].dt);
        const Transform& target = car.transform();
        // The forward direction is flattened first, so a car pitching on its springs does not
        // swing the camera up or down.
        const Vector3 back = Normalized(ProjectOnPlane(target.Forward(), Vector3::Up())) * -camera->distance;
        const Vector3 wanted = target.Position() + back + Vector3::Up() * camera->height;
        const Vector3 expected = Lerp(from, wanted, SmoothingFactor(frames[i].sharpness, frames[i].dt));
        // Comparing bits allows no rounding at all, so the camera's sum has to be worked out in
        // this same order; an equal formula with its terms regrouped could fail.
        EXPECT_EQ(std::bit_cast<Bits>(self.Position()), std::bit_cast<Bits>(expected)) << i;
    }
}

TEST_F(CarPackageTest, ShowroomOrbitCirclesTheCarOnShowWhileOn) {
    // Spawned without being registered, with no control and its engine off, as a car on show; it
    // is made the player's car in a separate call.
    CarController* shown = cars.Spawn(*carTemplate, {0, 0.1f, 0}, {}, false, false, false);
    cars.SetActivePlayerVehicle(*shown);
    auto& cameraObject = engine.CreateObject("ShowroomCamera");
    auto& packageCamera = cameraObject.Add<PackageCamera>();
    EXPECT_EQ(PackageCamera::Find(engine), &packageCamera);
    // Returns false when there is no orbit to switch. Once one has been added, the same call finds
    // it and returns true.
    EXPECT_FALSE(packageCamera.SetShowroomOrbit(true));  // carries none yet
    auto& orbit = cameraObject.Add<ShowroomOrbit>();
    EXPECT_EQ(packageCamera.showroomOrbit(), &orbit);

    engine.RunSeconds(1.0, kDt);
    Vector3 center = shown->transform().Position();
    Vector3 a = cameraObject.transform().Position();
    engine.RunSeconds(2.0, kDt);
    Vector3 b = cameraObject.transform().Position();
    // Both heights are set to 0, so this measures the radius of the circle on the ground and not
    // the slanted distance to the car.
    EXPECT_NEAR(Distance(Vector3{a.x, 0, a.z}, Vector3{center.x, 0, center.z}), orbit.distance, 0.05f);
    // One second and then two more have run, so the angle is that of 3 s. The orbit was turning
    // from the moment it was added.
    EXPECT_NEAR(orbit.angle(), 3 * orbit.degreesPerSecond, 0.5f);
    EXPECT_GT(Distance(a, b), 1.0f);

    EXPECT_TRUE(packageCamera.SetShowroomOrbit(false));
    engine.RunSeconds(1.0, kDt);
    // Switched off, the orbit must leave the camera exactly where it stood, so the places are
    // compared without a tolerance.
    EXPECT_EQ(cameraObject.transform().Position(), b);
}

TEST_F(CarPackageTest, ControlModeIsGlobalAndOutlivesTheScene) {
    EXPECT_EQ(cars.controlMode(), ControlMode::Keyboard);
    cars.SetControlMode(ControlMode::Mobile);
    engine.LoadScene("Road");
    engine.Frame(kDt);
    // The package is asked for again after the scene has been loaded a second time: the mode has
    // to live in the engine's system and not in an object of the scene.
    EXPECT_EQ(engine.System<CarPackage>().controlMode(), ControlMode::Mobile);
}

}  // namespace
}  // namespace carpark
