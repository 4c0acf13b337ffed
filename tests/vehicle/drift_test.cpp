/*
 * Tests drift handling at two levels: the sideways friction curves and drag of one car, and the
 * behaviour preset of the whole car package. DriftCar sets up a car on a plane with a DriftToggle
 * on it, and the tests read the wheels and body directly after each toggle. One test goes further
 * and drives two cars through the same turn to see that the curves really make the rear slide
 * more. DriftToggleControl is tested as a remote caller that looks up the player's toggle when it
 * starts, and DriftModeButton as a press that changes the preset and the label.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/packages/car_package.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "tests/platform/packages/test_cars.h"
#include "vehicle/drift_mode_button.h"
#include "vehicle/drift_toggle.h"
#include "vehicle/drift_toggle_control.h"

namespace carpark {
namespace {

// Fifty frames of this length make one second, which the turn below relies on.
constexpr float kDt = 0.02f;

// Compares field by field, so a failure shows which number is off; the label says which wheel or
// state was being checked.
void ExpectCurve(const WheelFrictionCurve& c, WheelFrictionCurve want, const char* which) {
    EXPECT_FLOAT_EQ(c.extremumSlip, want.extremumSlip) << which;
    EXPECT_FLOAT_EQ(c.extremumValue, want.extremumValue) << which;
    EXPECT_FLOAT_EQ(c.asymptoteSlip, want.asymptoteSlip) << which;
    EXPECT_FLOAT_EQ(c.asymptoteValue, want.asymptoteValue) << which;
    EXPECT_FLOAT_EQ(c.stiffness, want.stiffness) << which;
}

// The test's own copy of the curves the toggle has to apply. Changing them in the toggle means
// changing them here as well.
constexpr WheelFrictionCurve kNormal{0.22f, 1.6f, 0.75f, 0.85f, 2.0f};
constexpr WheelFrictionCurve kDriftFront{0.35f, 1.2f, 0.65f, 0.8f, 1.5f};
constexpr WheelFrictionCurve kDriftRear{0.5f, 1.0f, 0.7f, 0.7f, 0.8f};

// A test car (no controller: the test drives its wheels) carrying a drift toggle.
struct DriftCar {
    Engine engine;
    SceneObject* car = nullptr;
    WheelCollider* wheels[4] = {};
    DriftToggle* drift = nullptr;

    // Without rear wheels the toggle's rear list stays empty, though the car still has all four.
    // The closing frame starts the toggle, which puts the normal curves on the wheels it was
    // given.
    explicit DriftCar(bool withRear = true) {
        engine.CreateObject("Ground").Add<PlaneCollider>();
        car = &engine.Instantiate(*test_cars::MakeTestCar("Car", false), {0, 0.1f, 0}, {});
        // Front pair first, then rear. The rest of the tests depend on this order: 0 and 1 are
        // steered, 2 and 3 are driven and measured.
        const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
        for (int i = 0; i < 4; ++i) wheels[i] = car->transform().Find(names[i])->object().Get<WheelCollider>();
        drift = &car->Add<DriftToggle>();
        drift->frontWheels = {wheels[0], wheels[1]};
        if (withRear) drift->rearWheels = {wheels[2], wheels[3]};
        engine.Frame(kDt);
    }
    Rigidbody& body() const { return *car->Get<Rigidbody>(); }

    // How far the rear slides sideways for each metre it rolls (the rear wheels' sideways slip),
    // on average over the first second of a turn taken at 12 m/s under power.
    float RearSlideInATurn() {
        // The car is created slightly above the ground, so it gets one second to settle on its
        // wheels before speed, power and steering are applied.
        engine.RunFrames(50, kDt);
        body().SetVelocity(car->transform().Forward() * 12);
        for (int i = 2; i < 4; ++i) wheels[i]->motorTorque = 600;
        for (int i = 0; i < 2; ++i) wheels[i]->steerAngle = 20;
        float slip = 0;
        for (int i = 0; i < 50; ++i) {
            engine.Frame(kDt);
            for (int w = 2; w < 4; ++w) {
                WheelHit hit;
                // The divisor is 50 frames times 2 rear wheels. A wheel off the ground adds
                // nothing but still counts in the average, so lost contact lowers the result.
                if (wheels[w]->GetGroundHit(hit)) slip += std::fabs(hit.sidewaysSlip) / 100;
            }
        }
        return slip;
    }
};

TEST(DriftToggleTest, StartsOnNormalCurvesAndTogglesCurvesAndDrag) {
    DriftCar c;
    for (auto* w : c.wheels) ExpectCurve(w->sidewaysFriction, kNormal, "at start");
    EXPECT_FLOAT_EQ(c.body().drag, 0.1f);  // the car's own values until the first toggle
    // The fixture never assigns the body, so the toggle must have found it on the car itself.
    EXPECT_EQ(c.drift->carBody.get(), &c.body());
    // A copy taken before the toggle, to compare with the wheel's curve afterwards.
    WheelFrictionCurve forward = c.wheels[0]->forwardFriction;

    c.drift->ToggleDrift(true);
    ExpectCurve(c.wheels[0]->sidewaysFriction, kDriftFront, "front");
    ExpectCurve(c.wheels[1]->sidewaysFriction, kDriftFront, "front");
    ExpectCurve(c.wheels[2]->sidewaysFriction, kDriftRear, "rear");
    ExpectCurve(c.wheels[3]->sidewaysFriction, kDriftRear, "rear");
    EXPECT_FLOAT_EQ(c.body().drag, 1.2f);
    EXPECT_FLOAT_EQ(c.body().angularDrag, 1.5f);
    ExpectCurve(c.wheels[0]->forwardFriction, forward, "forward friction is never touched");

    c.drift->ToggleDrift(false);
    for (auto* w : c.wheels) ExpectCurve(w->sidewaysFriction, kNormal, "normal");
    // Switching off brings the drag back to the value the car had before the first toggle, so the
    // 1.2 does not linger.
    EXPECT_FLOAT_EQ(c.body().drag, 0.1f);
    EXPECT_FLOAT_EQ(c.body().angularDrag, 0.05f);
}

TEST(DriftToggleTest, WithoutRearWheelsOnlyTheFrontChanges) {
    DriftCar c(false);
    // Read from the car rather than taken from the constants, because an unassigned wheel keeps
    // whatever curve it was built with.
    WheelFrictionCurve rear = c.wheels[2]->sidewaysFriction;
    c.drift->ToggleDrift(true);
    ExpectCurve(c.wheels[0]->sidewaysFriction, kDriftFront, "front");
    ExpectCurve(c.wheels[2]->sidewaysFriction, rear, "rear untouched");
}

TEST(DriftToggleTest, ADriftingCarSlidesFurtherInTheSameTurn) {
    DriftCar grip;
    // A separate engine for each car keeps the two runs apart, and the same steps run in both, so
    // the toggle is the only difference.
    DriftCar drift;
    drift.drift->ToggleDrift(true);
    float normal = grip.RearSlideInATurn();
    float drifting = drift.RearSlideInATurn();
    // Asks for at least half as much slide again, so a tiny numerical difference between the runs
    // cannot pass.
    EXPECT_GT(drifting, normal * 1.5f) << normal << " " << drifting;
    EXPECT_TRUE(IsFinite(drift.car->transform().Position()));
}

TEST(DriftToggleControlTest, FindsThePlayersToggleOrWarnsOnce) {
    {
        DriftCar c;
        auto& control = c.engine.CreateObject("DriftControl").Add<DriftToggleControl>();
        // The lookup happens in this frame, and the car must exist before it.
        c.engine.Frame(kDt);
        EXPECT_EQ(control.driftToggle(), c.drift);
        control.EnableDrift();
        ExpectCurve(c.wheels[3]->sidewaysFriction, kDriftRear, "enabled");
        control.DisableDrift();
        ExpectCurve(c.wheels[3]->sidewaysFriction, kNormal, "disabled");
        // A successful lookup is silent; only the two failures below log a warning.
        EXPECT_TRUE(c.engine.log.Lines().empty());
    }
    {
        Engine engine;
        auto& control = engine.CreateObject("DriftControl").Add<DriftToggleControl>();
        engine.Frame(kDt);
        EXPECT_EQ(engine.log.Count(LogLevel::Warning, "Player with tag 'Player' not found in scene."), 1);
        control.EnableDrift();  // does nothing
    }
    {
        Engine engine;
        // The tag is found this time but nothing on the object carries a toggle, which leads to
        // the second warning instead of the first.
        engine.CreateObject("Car").Tagged("Player");
        auto& control = engine.CreateObject("DriftControl").Add<DriftToggleControl>();
        engine.Frame(kDt);
        EXPECT_EQ(engine.log.Count(LogLevel::Warning, "DriftToggle script not found on player or its children."), 1);
        control.DisableDrift();
        // The total is still one line, so a call after a failed lookup adds no further message.
        EXPECT_EQ(engine.log.Lines().size(), 1u);
    }
}

TEST(DriftModeButtonTest, EachPressSwitchesThePresetAndTheLabelNamesTheNextAction) {
    Engine engine;
    CarPackage& cars = engine.System<CarPackage>();
    auto& o = engine.CreateObject("DriftMode");
    auto& button = o.Add<Button>();
    auto& label = engine.CreateObject("Text", &o).Add<TextLabel>();
    auto& mode = o.Add<DriftModeButton>();
    mode.toggleButton = button;
    mode.buttonLabel = label;
    engine.Frame(kDt);
    // The label offers what the next press will do, so it reads onDrift while the mode is off.
    EXPECT_EQ(label.text, "onDrift");

    button.Click();
    engine.Frame(kDt);
    EXPECT_EQ(cars.behaviourPresetIndex(), kDriftPreset);
    EXPECT_EQ(label.text, "offDrift");
    button.Click();
    engine.Frame(kDt);
    EXPECT_EQ(cars.behaviourPresetIndex(), kSimulationPreset);
    EXPECT_EQ(label.text, "onDrift");
    // One line per press and none for the starting state.
    ASSERT_EQ(engine.log.Lines().size(), 2u);
    EXPECT_EQ(engine.log.Lines()[0].message, "Drift Mode Activated");
    EXPECT_EQ(engine.log.Lines()[1].message, "Simulation Mode Activated");
}

TEST(DriftModeButtonTest, WithoutButtonOrLabelTheModeStillToggles) {
    Engine engine;
    CarPackage& cars = engine.System<CarPackage>();
    cars.SetBehaviourPreset(kDriftPreset);  // the button starts in simulation whatever the package holds
    auto& mode = engine.CreateObject("DriftMode").Add<DriftModeButton>();
    engine.Frame(kDt);
    // The mode is the button's own flag and is not read from the preset. The first toggle
    // therefore goes to drift, even though the package is already there.
    EXPECT_FALSE(mode.isDriftMode());
    mode.ToggleDriftMode();
    EXPECT_TRUE(mode.isDriftMode());
    EXPECT_EQ(cars.behaviourPresetIndex(), kDriftPreset);
    EXPECT_EQ(engine.log.Count(LogLevel::Info, "Drift Mode Activated"), 1);
}

}  // namespace
}  // namespace carpark
