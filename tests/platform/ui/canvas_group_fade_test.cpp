/*
 * Steps a CanvasGroup fade one engine frame at a time and checks its alpha, the number of running
 * sequences and whether the panel ends up deactivated. Start only arms a callback, and the next
 * Frame runs it and begins the sequence. The sequence belongs to a Starter on an object of its
 * own, so it keeps running when the panel is deactivated or destroyed.
 */
#include "platform/ui/canvas_group_fade.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/canvas_group.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

// Starts what it is given from its frame hook, so a fade begins inside a frame as in the game.
struct Starter : Behaviour {
    std::function<void(Starter&)> once;
    void OnFrame() override {
        // The exchange empties the member before the call, so later frames don't start the fade
        // again.
        if (auto fn = std::exchange(once, nullptr)) fn(*this);
    }
};

struct FadeTest : ::testing::Test {
    Engine engine;
    SceneObject& panel = engine.CreateObject("Panel");
    CanvasGroup& group = panel.Add<CanvasGroup>();
    Starter& starter = engine.CreateObject("Starter").Add<Starter>();

    void Start(float from, float to, float duration, bool deactivate) {
        // The arguments are captured by value because the callback runs in a later frame, after
        // Start has returned.
        starter.once = [=, this](Starter& s) {
            s.StartSequence(FadeCanvasGroup(group, from, to, duration, deactivate));
        };
    }
    // Alpha after each of `frames` frames.
    std::vector<float> Alphas(int frames, float dt) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            engine.Frame(dt);
            out.push_back(group.alpha);
        }
        return out;
    }
};

TEST_F(FadeTest, FadeInCountsTheStartFrameAndEndsOnTheFinalAlpha) {
    group.alpha = 0;
    Start(0, 1, 0.5f, true);
    // 0.2 s of 0.5 s is 0.4, then 0.8; the third frame reaches 0.6 s and is held at 1.
    auto alphas = Alphas(3, 0.2f);
    EXPECT_FLOAT_EQ(alphas[0], 0.4f);
    EXPECT_FLOAT_EQ(alphas[1], 0.8f);
    EXPECT_FLOAT_EQ(alphas[2], 1.0f);
    EXPECT_EQ(starter.RunningSequences(), 1);  // the final step comes one frame later
    engine.Frame(0.2f);
    EXPECT_EQ(group.alpha, 1.0f);
    EXPECT_EQ(starter.RunningSequences(), 0);
    EXPECT_TRUE(panel.activeSelf());  // only a fade out deactivates
}

TEST_F(FadeTest, FadeOutDeactivatesAfterTheFinalAlphaOnlyWhenAsked) {
    Start(1, 0, 0.5f, true);
    auto alphas = Alphas(3, 0.2f);
    EXPECT_FLOAT_EQ(alphas[0], 0.6f);
    EXPECT_FLOAT_EQ(alphas[1], 0.2f);
    EXPECT_FLOAT_EQ(alphas[2], 0.0f);
    EXPECT_TRUE(panel.activeSelf());
    engine.Frame(0.2f);
    EXPECT_FALSE(panel.activeSelf());

    panel.SetActive(true);
    Start(1, 0, 0.5f, false);
    Alphas(4, 0.2f);
    EXPECT_EQ(group.alpha, 0);
    EXPECT_TRUE(panel.activeSelf());
}

TEST_F(FadeTest, ZeroDurationSetsTheFinalAlphaInTheStartingFrame) {
    Start(1, 0, 0, true);
    engine.Frame(0.2f);
    EXPECT_EQ(group.alpha, 0);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(starter.RunningSequences(), 0);
}

TEST_F(FadeTest, HalfASecondAtSixtyFramesASecondEndsThirtyFramesAfterItsStart) {
    Start(1, 0, 0.5f, true);
    // Thirty frames make up the half second, but the deactivation waits for the final step one
    // frame later.
    Alphas(30, kDt);
    EXPECT_TRUE(panel.activeSelf());
    engine.Frame(kDt);
    EXPECT_FALSE(panel.activeSelf());
}

TEST_F(FadeTest, TimeScaleZeroHoldsTheFade) {
    group.alpha = 0;
    Start(0, 1, 0.5f, false);
    engine.Frame(0.1f);
    EXPECT_FLOAT_EQ(group.alpha, 0.2f);
    engine.time.timeScale = 0;
    EXPECT_FLOAT_EQ(Alphas(30, 0.1f).back(), 0.2f);
    engine.time.timeScale = 1;
    engine.Frame(0.1f);
    EXPECT_FLOAT_EQ(group.alpha, 0.4f);
}

TEST_F(FadeTest, ADestroyedGroupEndsTheFade) {
    Start(1, 0, 0.5f, true);
    engine.Frame(0.1f);
    engine.Destroy(panel);
    // The count of 0 shows that the sequence ended by itself, since its owner is still alive.
    engine.RunFrames(10, 0.1f);  // must not touch the freed group
    EXPECT_EQ(starter.RunningSequences(), 0);
}

}  // namespace
}  // namespace carpark
