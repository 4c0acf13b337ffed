/*
 * Follows a VideoPlayer from preparation through playback to its end, a loop or a stop, by
 * counting its events and reading its clock after whole engine frames. Play on an unprepared clip
 * starts the preparation and is remembered until it completes. Reaching the end keeps the
 * preparation, whereas Stop discards it along with the texture. The last test looks at the
 * Resources lookup by path instead and needs no playback.
 */
#include "platform/media/video_player.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/media/resources.h"
#include "platform/ui/raw_image.h"

namespace carpark {
namespace {

constexpr float kDt = 0.1f;

// The engine is declared first because the player reference is made from it. The two counters are
// raised by the listeners that Use adds.
struct VideoPlayerTest : ::testing::Test {
    Engine engine;
    VideoPlayer& player = engine.CreateObject("Video").Add<VideoPlayer>();
    int prepared = 0;
    int loops = 0;

    // A clip of `length` seconds that prepares in `prepareFrames` frames of kDt.
    void Use(double length, int prepareFrames, bool looping) {
        // Call this once per test, before touching player.clip: it replaces the clip, and each
        // call adds both listeners again, which would count events twice.
        player.clip = MakeVideoClip("clip", length);
        player.clip->prepareTime = prepareFrames * kDt;
        player.isLooping = looping;
        player.prepareCompleted.AddListener([this](VideoPlayer& p) {
            EXPECT_EQ(&p, &player);
            ++prepared;
        });
        player.loopPointReached.AddListener([this](VideoPlayer&) { ++loops; });
    }
};

TEST_F(VideoPlayerTest, PreparesAfterItsTimeOnceAndPlaysWhenPlayWasAskedFirst) {
    Use(2.0, 3, false);
    player.Play();  // before preparation: begins once prepared
    player.Prepare();
    // Two of the three preparation frames: Play has been asked for, but nothing is reported as
    // playing and no texture exists yet.
    engine.RunFrames(2, kDt);
    EXPECT_FALSE(player.isPrepared());
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.texture(), nullptr);

    engine.Frame(kDt);
    EXPECT_EQ(prepared, 1);
    EXPECT_TRUE(player.isPrepared());
    EXPECT_TRUE(player.isPlaying());
    ASSERT_NE(player.texture(), nullptr);
    EXPECT_EQ(player.texture()->name, "clip");
    // The frame that completes preparation does not advance the clip, so the five frames that
    // follow give exactly 0.5.
    EXPECT_EQ(player.time(), 0);

    player.Prepare();  // already prepared: no second event
    engine.RunFrames(5, kDt);
    EXPECT_EQ(prepared, 1);
    EXPECT_NEAR(player.time(), 0.5, 1e-6);
}

TEST_F(VideoPlayerTest, LoopingClipStartsAgainAndKeepsPlaying) {
    Use(1.0, 1, true);
    player.Play();
    engine.Frame(kDt);  // prepared
    engine.RunFrames(10, kDt);
    EXPECT_EQ(loops, 1);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_NEAR(player.time(), 0, 1e-6);
    // Together 35 frames of playback, 3.5 s of a 1 s clip: three loop points and 0.5 left over.
    engine.RunFrames(25, kDt);
    EXPECT_EQ(loops, 3);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_NEAR(player.time(), 0.5, 1e-5);
}

TEST_F(VideoPlayerTest, NonLoopingClipStopsAtItsEndAndPlayStartsItOver) {
    Use(1.0, 1, false);
    player.Play();
    engine.Frame(kDt);
    engine.RunFrames(9, kDt);
    EXPECT_TRUE(player.isPlaying());
    engine.Frame(kDt);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(loops, 1);
    // The end is reported once; further frames on a stopped player must not raise the event again.
    engine.RunFrames(10, kDt);
    EXPECT_EQ(loops, 1);
    EXPECT_TRUE(player.isPrepared());  // the end keeps the preparation

    player.Play();
    // No preparation frame is spent this time, so a single frame already shows 0.1.
    engine.Frame(kDt);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_NEAR(player.time(), 0.1, 1e-6);
}

TEST_F(VideoPlayerTest, ClipThatNeverPreparesNeverPlays) {
    Use(1.0, 1, false);
    // Has to come after Use, which makes the clip. A hundred frames far exceed its 0.1 s prepare
    // time, so only this flag holds it back.
    player.clip->neverPrepares = true;
    player.Play();
    engine.RunFrames(100, kDt);
    EXPECT_EQ(prepared, 0);
    EXPECT_FALSE(player.isPrepared());
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.texture(), nullptr);
}

TEST_F(VideoPlayerTest, StopBeforePreparedCancelsThePreparationAndThePlay) {
    Use(1.0, 3, true);
    player.Play();
    // One of three preparation frames has passed; the ten after Stop would finish the rest if the
    // countdown were still alive.
    engine.Frame(kDt);
    player.Stop();
    engine.RunFrames(10, kDt);
    EXPECT_EQ(prepared, 0);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.texture(), nullptr);
}

TEST_F(VideoPlayerTest, StopAfterPreparedDropsTheTextureAnImageShows) {
    auto& image = engine.CreateObject("Image").Add<RawImage>();
    Use(1.0, 1, true);
    // The texture is null until preparation completes, so the image takes it from the event.
    player.prepareCompleted.AddListener([&](VideoPlayer& p) { image.texture = p.texture(); });
    player.Play();
    engine.RunFrames(3, kDt);
    EXPECT_TRUE(image.texture);
    EXPECT_EQ(image.texture, player.texture());

    player.Stop();
    EXPECT_FALSE(player.isPrepared());
    EXPECT_EQ(player.time(), 0);
    // Nothing here clears the image's own field: Stop drops the texture, and the handle notices.
    EXPECT_FALSE(image.texture);  // the handle reads empty, never dangles
}

TEST_F(VideoPlayerTest, PlaysOnTheUnscaledClockWhileTheGameIsPaused) {
    Use(1.0, 1, false);
    engine.time.timeScale = 0;
    player.Play();
    // One frame prepares and five play, giving 0.5, so both preparation and playback ignore the
    // zero time scale.
    engine.RunFrames(6, kDt);
    EXPECT_NEAR(player.time(), 0.5, 1e-6);
}

TEST_F(VideoPlayerTest, ResourcesFindClipsByExactPath) {
    auto& resources = engine.System<Resources>();
    auto clip = MakeVideoClip("loading1", 8);
    resources.AddVideoClip("Videos/loading1", clip);
    EXPECT_EQ(resources.LoadVideoClip("Videos/loading1"), clip);
    // The lookup is case-sensitive and needs the full path as registered; a miss returns null.
    EXPECT_EQ(resources.LoadVideoClip("Videos/Loading1"), nullptr);
    EXPECT_EQ(resources.LoadVideoClip("loading1"), nullptr);
}

}  // namespace
}  // namespace carpark
