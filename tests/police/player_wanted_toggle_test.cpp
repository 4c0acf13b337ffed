/*
 * Checks that the P key, a static setter and the button's method all change one shared wanted
 * flag. The fixture registers two scenes with the same component, loads the first and runs one
 * frame. The tests then count log lines, which tells a real change from a repeat.
 */
#include "police/player_wanted_toggle.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "police/player_wanted_alert.h"

namespace carpark {
namespace {

constexpr char kWanted[] = "🚨 Player is now WANTED! Police and Helicopter will chase.";
constexpr char kSafe[] = "✅ Player is now SAFE! Police and Helicopter stand down.";

struct WantedToggleTest : ::testing::Test {
    Engine engine;
    WantedToggleTest() {
        PlayerWantedAlert::isPlayerWanted = false;
        engine.scenes().Register("City", [](SceneBuilder& s) { s.Object("Wanted").Add<PlayerWantedToggle>(); });
        // Has a toggle of its own, so a component that reset the flag or logged on starting would
        // show after the scene change.
        engine.scenes().Register("Other", [](SceneBuilder& s) { s.Object("Wanted").Add<PlayerWantedToggle>(); });
        engine.LoadScene("City");
        engine.Frame(0.02f);
    }
    ~WantedToggleTest() override { PlayerWantedAlert::isPlayerWanted = false; }
};

TEST_F(WantedToggleTest, EachPressFlipsTheFlagAndSaysSo) {
    engine.input.PressKey(Key::P);
    engine.Frame(0.02f);
    EXPECT_TRUE(PlayerWantedAlert::isPlayerWanted);
    engine.input.PressKey(Key::P);
    engine.Frame(0.02f);
    EXPECT_FALSE(PlayerWantedAlert::isPlayerWanted);
    // Exactly two lines, so neither loading the scene nor its first frame logged anything.
    ASSERT_EQ(engine.log.Lines().size(), 2u);
    EXPECT_EQ(engine.log.Lines()[0].message, kWanted);
    EXPECT_EQ(engine.log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(engine.log.Lines()[1].message, kSafe);
}

TEST_F(WantedToggleTest, SettingTheFlagSaysSoOnlyWhenItChanges) {
    PlayerWantedToggle::SetWanted(engine, false);
    EXPECT_TRUE(engine.log.Lines().empty());
    PlayerWantedToggle::SetWanted(engine, true);
    // The repeat changes nothing, which keeps the count below at 1.
    PlayerWantedToggle::SetWanted(engine, true);
    EXPECT_TRUE(PlayerWantedAlert::isPlayerWanted);
    EXPECT_EQ(engine.log.Count(kWanted), 1);
    engine.FindFirst<PlayerWantedToggle>()->Toggle();  // the interface's button
    EXPECT_FALSE(PlayerWantedAlert::isPlayerWanted);
    EXPECT_EQ(engine.log.Count(kSafe), 1);
}

TEST_F(WantedToggleTest, AHeldKeyFlipsOnceAndTheFlagOutlivesTheScene) {
    engine.input.HoldKey(Key::P, true);
    engine.RunFrames(10, 0.02f);
    EXPECT_TRUE(PlayerWantedAlert::isPlayerWanted);
    EXPECT_EQ(engine.log.Count(kWanted), 1);
    // Released before the scene changes, so P cannot count as a new press there.
    engine.input.HoldKey(Key::P, false);
    engine.input.PressKey(Key::O);  // another key does nothing
    engine.LoadScene("Other");
    engine.RunFrames(3, 0.02f);
    EXPECT_TRUE(PlayerWantedAlert::isPlayerWanted);
    EXPECT_EQ(engine.log.Lines().size(), 1u);
}

}  // namespace
}  // namespace carpark
