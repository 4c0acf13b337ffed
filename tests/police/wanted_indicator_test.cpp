// The wanted badge: shown only while the player is wanted, blinking between its two colours.
#include "police/wanted_indicator.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "police/player_wanted_alert.h"

namespace carpark {
namespace {

constexpr float kDt = 0.05f;  // six frames a 0.3 s colour

struct WantedIndicatorTest : ::testing::Test {
    Engine engine;
    WantedIndicator* indicator = nullptr;
    SceneObject* badge = nullptr;
    Image* face = nullptr;

    WantedIndicatorTest() {
        PlayerWantedAlert::isPlayerWanted = false;
        engine.scenes().Register("Hud", [this](SceneBuilder& s) {
            auto& b = s.Object("WantedBadge");
            face = &b.Add<Image>();
            indicator = &s.Object("Indicator").Add<WantedIndicator>();
            indicator->badge = b;
            indicator->face = *face;
            badge = &b;
        });
        engine.LoadScene("Hud");
        engine.Frame(kDt);
    }
    ~WantedIndicatorTest() override { PlayerWantedAlert::isPlayerWanted = false; }

    // The colour of each of the next frames: 'A' the first, 'B' the second, '-' hidden.
    std::string Frames(int n) {
        std::string seen;
        for (int i = 0; i < n; ++i) {
            engine.Frame(kDt);
            seen += !badge->activeSelf()                    ? '-'
                    : face->color == indicator->firstColor  ? 'A'
                    : face->color == indicator->secondColor ? 'B'
                                                            : '?';
        }
        return seen;
    }
};

TEST_F(WantedIndicatorTest, ShownWhileWantedAndBlinkingFromTheFirstColourEachTime) {
    EXPECT_EQ(Frames(3), "---");
    PlayerWantedAlert::isPlayerWanted = true;
    EXPECT_EQ(Frames(24), "AAAAAABBBBBBAAAAAABBBBBB");
    EXPECT_EQ(Frames(9), "AAAAAABBB");
    // Blinking stands still while paused.
    engine.time.timeScale = 0;
    EXPECT_EQ(Frames(20), std::string(20, 'B'));
    engine.time.timeScale = 1;
    EXPECT_EQ(Frames(4), "BBBA");
    PlayerWantedAlert::isPlayerWanted = false;
    EXPECT_EQ(Frames(2), "--");
    PlayerWantedAlert::isPlayerWanted = true;
    EXPECT_EQ(Frames(7), "AAAAAAB");
}

}  // namespace
}  // namespace carpark
