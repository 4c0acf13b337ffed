/*
 * Tests a light controller with three styles: static, flicker and fade. A toggle, by button or by
 * direct call, flips the on state and then acts in the style chosen at that moment; SetLightMode
 * alone changes nothing that can be seen. Flicker and fade carry on as sequences over later
 * frames, so the tests count frames and check when a sequence ends. Several tests change the style
 * while a blink is active or between toggles, because the on state is shared by all styles.
 */
#include "vehicle/universal_light_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/render/light.h"
#include "platform/ui/button.h"

namespace carpark {
namespace {

// Ten frames make 0.2 s, one flicker period, and fifty make the second a full fade takes.
constexpr float kDt = 0.02f;

struct LightControllerTest : ::testing::Test {
    Engine engine;
    SceneObject& car = engine.CreateObject("Car");
    Light& a = engine.CreateObject("HeadlampLeft", &car).Add<Light>();
    Light& b = engine.CreateObject("HeadlampRight", &car).Add<Light>();
    Button& button = engine.CreateObject("Lights").Add<Button>();
    UniversalLightController& lights = car.Add<UniversalLightController>();

    LightControllerTest() {
        // Both lamps begin dark, matching a controller that starts in the off state, so the first
        // toggle means on.
        a.SetEnabled(false);
        b.SetEnabled(false);
        lights.carLights = {a, b};
        lights.toggleButton = button;
        // The controller starts in this frame, with its lights and button already assigned, and
        // from then on answers the clicks made by Press.
        engine.Frame(kDt);
    }
    void Press() {
        button.Click();
        engine.Frame(kDt);
    }
};

TEST_F(LightControllerTest, StaticSwitchesEveryLightAtOnce) {
    Press();
    EXPECT_TRUE(lights.lightsOn());
    EXPECT_TRUE(a.enabled());
    EXPECT_TRUE(b.enabled());
    Press();
    EXPECT_FALSE(a.enabled());
    EXPECT_FALSE(b.enabled());
    // The lights are off here, so the next press has to switch them on under the unknown style.
    lights.SetLightMode(7);  // an unknown style acts as static
    Press();
    EXPECT_TRUE(a.enabled());
}

TEST_F(LightControllerTest, FlickerBlinksEveryFlickerSpeedAndStopsWithTheLampsAsTheyAre) {
    a.SetEnabled(true);  // on while b is off: they blink in opposite phase
    lights.SetLightMode(1);
    // This flip comes before any frame has run: a goes dark and b lights up, and the period of 0.2
    // s is counted from here.
    lights.ToggleLights();  // flips at once
    EXPECT_TRUE(lights.isFlickering());
    EXPECT_FALSE(a.enabled());
    EXPECT_TRUE(b.enabled());
    std::vector<int> flips;
    bool last = a.enabled();
    for (int i = 1; i <= 50; ++i) {
        engine.Frame(kDt);
        // Each lamp is inverted on its own and not set to a common value, so the difference
        // between the two lasts through the blinking.
        EXPECT_NE(a.enabled(), b.enabled());
        if (a.enabled() != last) flips.push_back(i);
        last = a.enabled();
    }
    EXPECT_EQ(flips, (std::vector<int>{10, 20, 30, 40, 50}));  // every 0.2 s

    // Stops halfway between two flips, so the frozen state cannot be confused with a flip due in
    // the same frame.
    engine.RunFrames(5, kDt);
    bool frozen = a.enabled();
    lights.ToggleLights();
    EXPECT_FALSE(lights.isFlickering());
    // Long enough for three more flips, had the blinking gone on.
    engine.RunFrames(30, kDt);
    EXPECT_EQ(a.enabled(), frozen);
    EXPECT_NE(b.enabled(), frozen);

    lights.ToggleLights();
    EXPECT_TRUE(lights.isFlickering());
    // Starting again flips at once, just as the first start did.
    EXPECT_EQ(a.enabled(), !frozen);
}

TEST_F(LightControllerTest, FlickerEndsAtItsNextStepAfterAToggleOffInAnotherStyle) {
    lights.SetLightMode(1);
    lights.ToggleLights();
    lights.SetLightMode(0);
    lights.ToggleLights();  // static off: both off now
    EXPECT_FALSE(a.enabled());
    // The static toggle does not end the sequence itself. It stays counted as flickering until its
    // next step, ten frames after the start, finds the lights off and ends it.
    EXPECT_TRUE(lights.isFlickering());
    engine.RunFrames(10, kDt);
    EXPECT_FALSE(lights.isFlickering());
    EXPECT_FALSE(a.enabled());  // it ended without flipping again
    EXPECT_EQ(lights.RunningSequences(), 0);
}

TEST_F(LightControllerTest, ABlinkEndedBySwitchingTheObjectOffCanStartAgain) {
    lights.SetLightMode(1);
    lights.ToggleLights();
    car.SetActive(false);  // ends every sequence of the controller
    // The flicker flag has to be cleared along with the sequence, although the sequence did not
    // reach its own end.
    EXPECT_FALSE(lights.isFlickering());
    car.SetActive(true);
    lights.SetLightMode(0);
    // The on state outlived the deactivation, so this toggle means off. Only the following one is
    // an on toggle that can start a new blink.
    lights.ToggleLights();  // off, at once
    lights.SetLightMode(1);
    lights.ToggleLights();  // on again: blinking
    EXPECT_TRUE(lights.isFlickering());
    bool before = a.enabled();
    // One flicker period, so exactly one flip separates the two readings.
    engine.RunFrames(10, kDt);
    EXPECT_NE(a.enabled(), before);
}

TEST_F(LightControllerTest, FadeMovesIntensityByAFixedStepAndNeverEnablesALight) {
    a.intensity = b.intensity = 0;
    // Only one lamp is enabled, to show that the fade changes the brightness of both and the
    // enabled flag of neither.
    a.SetEnabled(true);
    lights.SetLightMode(2);
    lights.ToggleLights();
    EXPECT_FLOAT_EQ(a.intensity, 0.02f);  // the first step runs at once
    int frames = 0;
    // The limit of 100 frames makes a fade that never ends fail the test instead of hanging it.
    while (lights.RunningSequences() > 0 && frames < 100) {
        engine.Frame(kDt);
        ++frames;
    }
    EXPECT_NEAR(a.intensity, 1, 0.01f);
    EXPECT_NEAR(b.intensity, 1, 0.01f);
    EXPECT_EQ(frames, 50);  // within 0.01 after the 50th step, ended the frame after
    EXPECT_TRUE(a.enabled());
    EXPECT_FALSE(b.enabled());

    // The step is fixed by the frame in which the fade began.
    lights.ToggleLights();
    // A frame half as long still moves the full 0.02. Two steps from 1, one at the toggle and one
    // here, give 0.96; a step taken from this frame's length would give 0.97.
    engine.Frame(kDt / 2);
    EXPECT_NEAR(a.intensity, 1 - 2 * 0.02f, 1e-6f);
}

TEST_F(LightControllerTest, ANewStyleWaitsForTheNextToggle) {
    Press();  // static on
    a.intensity = b.intensity = 1;
    lights.SetLightMode(2);
    engine.RunFrames(5, kDt);
    EXPECT_TRUE(a.enabled());
    // Still exactly 1 after five frames: choosing the fade style starts no fade.
    EXPECT_EQ(a.intensity, 1);
    // The lights are on, so this toggle means off and the fade runs down to 0. Sixty frames leave
    // room beyond the fifty steps it needs.
    Press();
    engine.RunFrames(60, kDt);
    EXPECT_NEAR(a.intensity, 0, 0.01f);
    EXPECT_TRUE(a.enabled());  // fading never switches a light off
}

TEST(LightControllerEmpty, TogglesOnlyFlipTheState) {
    Engine engine;
    // No lights and no button are assigned, so the styles have nothing to work on and must cope
    // with an empty list.
    auto& lights = engine.CreateObject("Lights").Add<UniversalLightController>();
    engine.Frame(kDt);
    for (int mode : {0, 1, 2}) {
        lights.SetLightMode(mode);
        lights.ToggleLights();
        engine.RunFrames(3, kDt);
        lights.ToggleLights();
        engine.RunFrames(3, kDt);
    }
    // Two toggles in each of three styles make six flips, an even number, so the state ends where
    // it began.
    EXPECT_FALSE(lights.lightsOn());
}

}  // namespace
}  // namespace carpark
