/*
 * Drives an AudioSource through engine frames and checks its playback clock, its play count and
 * its warnings. Playback advances inside the frame loop, so a test sets the state, runs frames of
 * kDt, then reads the result. Pause followed by Play resumes, while Play on a sounding source
 * starts over. One-shots are kept in a separate record that does not touch the main playback.
 */
#include "platform/media/audio_source.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/media/media_system.h"
#include "platform/media/audio_listener.h"

namespace carpark {
namespace {

constexpr float kDt = 0.1f;

// Members initialise in declaration order, and the references point into objects made through the
// engine, so the engine has to stay first.
struct AudioSourceTest : ::testing::Test {
    Engine engine;
    SceneObject& speaker = engine.CreateObject("Speaker");
    AudioSource& source = speaker.Add<AudioSource>();
    std::shared_ptr<AudioClip> song = MakeAudioClip("song", 1.0f);
};

TEST_F(AudioSourceTest, PauseKeepsThePositionAndTheEndRewindsToZero) {
    source.clip = song;
    source.Play();
    engine.RunFrames(4, kDt);
    EXPECT_NEAR(source.time(), 0.4f, 1e-5);

    source.Pause();
    // Twenty frames are 2 s, twice the clip's length, so a clock that kept running during the
    // pause would show up here.
    engine.RunFrames(20, kDt);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.4f, 1e-5);  // a pause is not taken for the end

    source.Play();  // resumes
    EXPECT_EQ(source.playCount(), 1);
    // From 0.4 five frames reach 0.9, still inside the 1 s clip; the sixth reaches the end, which
    // stops the source and rewinds it.
    engine.RunFrames(5, kDt);
    EXPECT_TRUE(source.isPlaying());
    engine.Frame(kDt);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0);
}

TEST_F(AudioSourceTest, PlayRestartsFromTheStartAndLoopingWraps) {
    source.clip = song;
    source.loop = true;
    source.Play();
    // Thirteen frames are 1.3 s, which wraps once to 0.3.
    engine.RunFrames(13, kDt);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.3f, 1e-5);
    source.Play();
    EXPECT_EQ(source.time(), 0);
    EXPECT_EQ(source.playCount(), 2);

    source.clip = MakeAudioClip("other", 1.0f);  // a new clip stops the old one
    engine.Frame(kDt);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, RunsWhileTheGameIsPausedAndStopsWithItsObject) {
    source.clip = song;
    // Playback does not follow the scaled game time: at scale 0 the three frames still add 0.3 s.
    engine.time.timeScale = 0;
    source.Play();
    engine.RunFrames(3, kDt);
    EXPECT_NEAR(source.time(), 0.3f, 1e-5);

    speaker.SetActive(false);
    engine.Frame(kDt);
    EXPECT_FALSE(source.isPlaying());
    // Play on a source whose object is inactive is refused with a warning and leaves it stopped.
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(engine.log.Count(LogLevel::Warning, "Can not play a disabled audio source"), 1);
}

TEST_F(AudioSourceTest, OneShotsAreRecordedAndLeaveThePlaybackAlone) {
    auto beep = MakeAudioClip("beep", 0.2f);
    source.PlayOneShot(beep, 0.5f);
    // A null clip is only warned about and adds no record, so the count below stays at one.
    source.PlayOneShot(nullptr);
    ASSERT_EQ(source.oneShots().size(), 1u);
    EXPECT_EQ(source.oneShots()[0].clip, beep);
    EXPECT_EQ(source.oneShots()[0].volumeScale, 0.5f);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(engine.log.Count(LogLevel::Warning, "PlayOneShot was called with a null AudioClip."), 1);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheObjectIsCreatedActiveOrLaterActivated) {
    engine.scenes().Register("S", [&](SceneBuilder& s) {
        s.Object("Now").Add<AudioSource>().clip = song;
        s.Object("Later").Inactive().Add<AudioSource>().clip = song;
        s.Object("Ear").Add<AudioListener>();
    });
    engine.LoadScene("S");
    engine.Frame(kDt);
    AudioSource* now = engine.Find("Now")->Get<AudioSource>();
    EXPECT_TRUE(now->isPlaying());
    // Passing true brings in inactive objects too; back() relies on "Later" being listed after
    // "Now".
    AudioSource* later = engine.FindAll<AudioSource>(true).back();
    EXPECT_FALSE(later->isPlaying());
    later->object().SetActive(true);
    engine.Frame(kDt);
    EXPECT_TRUE(later->isPlaying());

    auto& media = engine.System<MediaSystem>();
    EXPECT_TRUE(media.Audible());
    // Audible follows the listener's enabled state at once, with no frame in between.
    engine.Find("Ear")->Get<AudioListener>()->SetEnabled(false);
    EXPECT_FALSE(media.Audible());
}

}  // namespace
}  // namespace carpark
