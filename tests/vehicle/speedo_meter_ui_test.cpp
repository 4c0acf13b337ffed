/*
 * Tests a speed display that reads the rigid body of the tagged car and writes whole kilometres
 * per hour to a label. The fixture sets a velocity and runs one frame, after which text and colour
 * are compared. The remaining tests cover a body that disappears while the display is running, a
 * missing car, and a car without a body of its own.
 */
#include "vehicle/speedo_meter_ui.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text_label.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

struct SpeedoTest : ::testing::Test {
    Engine engine;
    SceneObject& car = engine.CreateObject("Car").Tagged("Player");
    Rigidbody& body = car.Add<Rigidbody>();
    TextLabel& label = engine.CreateObject("SpeedText").Add<TextLabel>();
    SpeedoMeterUI& speedo = label.object().Add<SpeedoMeterUI>();

    SpeedoTest() {
        // Gravity and drag would change the velocity during the frame, and the cases near the
        // colour limit and the rounding halves need exactly the speed that was set.
        body.useGravity = false;
        body.drag = 0;
        speedo.speedText = label;
    }
    // What the label shows for a body moving at this velocity.
    void Show(Vector3 velocity) {
        // The velocity goes in before the frame, so the display reads it in that same frame.
        body.SetVelocity(velocity);
        engine.Frame(kDt);
    }
};

TEST_F(SpeedoTest, ShowsWholeKilometresPerHourAndTurnsRedFromTheWarningSpeed) {
    const Color white{1, 1, 1, 1}, red{1, 0, 0, 1};
    struct Case {
        Vector3 velocity;
        const char* text;
        Color color;
    };
    // Speeds are metres per second times 3.6, so 10 gives 36. The velocity (6, 0, 8) has length 10
    // and reads the same. White lasts through 59 and red begins at 60 itself. For the halves, 72.5
    // goes down to 72 while 73.5 goes up to 74.
    const Case cases[] = {
        {{0, 0, 10}, "36km/h", white},
        {{0, 0, 0}, "0km/h", white},
        {{0, 0, -10}, "36km/h", white},  // reversing reads positive
        {{6, 0, 8}, "36km/h", white},    // the length of the velocity
        {{0, 0, 59.0f / 3.6f}, "59km/h", white},
        {{0, 0, 60.0f / 3.6f}, "60km/h", red},
        {{0, 0, 72.5f / 3.6f}, "72km/h", red},  // halves to the even neighbour
        {{0, 0, 73.5f / 3.6f}, "74km/h", red},
    };
    for (const Case& c : cases) {
        Show(c.velocity);
        EXPECT_EQ(label.text, c.text) << c.velocity.z;
        EXPECT_EQ(label.color.r, c.color.r) << c.text;
        // Green separates the two colours: it is 1 in white and 0 in red, while red is 1 in both.
        EXPECT_EQ(label.color.g, c.color.g) << c.text;
    }
    speedo.unit = " mph";  // the unit is only a suffix
    // The number stays 36 with the new text: the unit does not change the conversion.
    Show({0, 0, 10});
    EXPECT_EQ(label.text, "36 mph");
}

TEST_F(SpeedoTest, ADestroyedBodyLeavesTheLastText) {
    Show({0, 0, 10});
    engine.Destroy(body);
    // Two frames, so the display also updates once more after the first frame without the body.
    engine.Frame(kDt);
    engine.Frame(kDt);
    EXPECT_EQ(label.text, "36km/h");
}

TEST(SpeedoMissingCar, WarnsOnceWithoutATaggedCarAndStaysSilentWithoutABody) {
    Engine engine;
    auto& label = engine.CreateObject("SpeedText").Add<TextLabel>();
    // A visible placeholder, so that even writing an empty text or a zero would be noticed.
    label.text = "--";
    auto& speedo = label.object().Add<SpeedoMeterUI>();
    speedo.speedText = label;
    speedo.playerTag = "Racer";
    engine.RunFrames(3, kDt);
    EXPECT_EQ(engine.log.Count(LogLevel::Warning, "Player with tag 'Racer' not found!"), 1);
    EXPECT_EQ(label.text, "--");

    // A fresh engine, so the warning above cannot hide a message from this half.
    Engine other;
    auto& car = other.CreateObject("Car").Tagged("Player");
    other.CreateObject("Body", &car).Add<Rigidbody>();  // on a child only: not measured
    auto& label2 = other.CreateObject("SpeedText").Add<TextLabel>();
    label2.object().Add<SpeedoMeterUI>().speedText = label2;
    other.RunFrames(3, kDt);
    EXPECT_TRUE(other.log.Lines().empty());
    EXPECT_EQ(label2.text, "");
}

}  // namespace
}  // namespace carpark
