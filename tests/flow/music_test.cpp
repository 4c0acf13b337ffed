/*
 * Tests the two music components against audio sources whose time advances with the engine's
 * frames. Musiconoff pauses or resumes a source it is given and keeps its state in the saved
 * settings under BGM_Music. MuseicPlayer runs a list of clips through a source on its own object,
 * moving on when a clip ends or when told to. Both must keep a pause distinct from a stop, which
 * the play count and the position reveal.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "flow/museic_player.h"
#include "flow/musiconoff.h"
#include "platform/store/settings_store.h"

namespace carpark {
namespace {

// An eighth is exact in binary, so positions add up without rounding and can be compared for
// equality.
constexpr float kDt = 0.125f;

// A menu's switch on its button, over a looping background source.
struct MusicSwitchScene {
    Engine engine;
    AudioSource& bgm = engine.CreateObject("BackgroundMusic").Add<AudioSource>();
    SceneObject& button = engine.CreateObject("Music");
    Button& musicButton = button.Add<Button>();
    TextLabel& label = engine.CreateObject("Text", &button).Add<TextLabel>();
    Musiconoff* music = nullptr;

    MusicSwitchScene() {
        bgm.clip = MakeAudioClip("menu_theme", 60);
        bgm.loop = true;
    }
    // Separate from the constructor, so that a test can save a setting before the switch reads it.
    void Begin() {
        music = &button.Add<Musiconoff>();
        music->bgmAudioSource = bgm;
        music->musicButton = musicButton;
        music->buttonText = label;
        engine.Frame(kDt);
    }
};
struct MusicSwitchTest : ::testing::Test, MusicSwitchScene {};

TEST(MusicSwitch, TheSavedSwitchIsAppliedAtStartAndOnlyOneIsOn) {
    // Nothing saved counts as on, but of the saved numbers only 1 does: 5 starts off, and the
    // press then saves 1.
    struct Case {
        std::optional<int> saved;
        bool on;
    } cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.value_or(-99));
        MusicSwitchScene t;
        if (c.saved) t.engine.prefs().SetInt("BGM_Music", *c.saved);
        t.Begin();
        EXPECT_EQ(t.bgm.isPlaying(), c.on);
        EXPECT_EQ(t.label.text, c.on ? "🎵 Music ON" : "🔇 Music OFF");

        // One press turns it over and saves 1 or 0.
        t.musicButton.Click();
        // The fallback of -1 would show that the press saved nothing.
        EXPECT_EQ(t.engine.prefs().GetInt("BGM_Music", -1), c.on ? 0 : 1);
        EXPECT_EQ(t.bgm.isPlaying(), !c.on);
        EXPECT_EQ(t.label.text, c.on ? "🔇 Music OFF" : "🎵 Music ON");
    }
}

TEST_F(MusicSwitchTest, OffPausesAndOnResumesWhereTheMusicWas) {
    Begin();
    engine.RunFrames(8, kDt);
    float at = bgm.time();
    EXPECT_GT(at, 0);
    music->ToggleMusic();
    engine.RunFrames(8, kDt);
    EXPECT_TRUE(bgm.isPaused());
    EXPECT_EQ(bgm.time(), at);
    music->ToggleMusic();
    EXPECT_TRUE(bgm.isPlaying());
    EXPECT_EQ(bgm.time(), at);
    // Resuming is not a new start, so the count stays at the one play from the beginning.
    EXPECT_EQ(bgm.playCount(), 1);
}

TEST(MusicSwitch, WithoutSourceButtonOrLabelTheSavedStateStillChanges) {
    Engine engine;
    auto& music = engine.CreateObject("M").Add<Musiconoff>();
    engine.Frame(kDt);
    music.ToggleMusic();
    // With nothing saved the state starts on, so a single toggle saves 0.
    EXPECT_EQ(engine.prefs().GetInt("BGM_Music", -1), 0);
    EXPECT_FALSE(music.musicOn());
    EXPECT_TRUE(engine.log.Lines().empty());
}

struct PlaylistTest : ::testing::Test {
    Engine engine;
    MuseicPlayer* player = nullptr;

    // Makes one clip per length in seconds, named track0, track1 and so on. The frame run here
    // already starts the first clip.
    void Begin(std::vector<float> lengths) {
        player = &engine.CreateObject("MusicPlayer").Add<MuseicPlayer>();
        for (size_t i = 0; i < lengths.size(); ++i)
            player->musicTracks.push_back(MakeAudioClip("track" + std::to_string(i), lengths[i]));
        engine.Frame(kDt);
    }
    // The track playing and its position, frame by frame.
    std::vector<int> TrackPerFrame(int frames) {
        std::vector<int> out;
        for (int i = 0; i < frames; ++i) {
            engine.Frame(kDt);
            // -1 marks a frame in which nothing plays, so a gap between two tracks would show.
            out.push_back(player->source()->isPlaying() ? player->trackIndex() : -1);
        }
        return out;
    }
};

TEST_F(PlaylistTest, PlaysTheTracksInOrderWrappingRound) {
    // The lengths are 2, 4 and 1 frames. Track 0 starts in this frame, so the list below sees it
    // once more, then track 1 four times, track 2 once, track 0 twice and track 1 again. That
    // makes five starts.
    Begin({0.25f, 0.5f, 0.125f});
    AudioSource* source = player->source();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->object().name(), "MusicPlayer");
    EXPECT_FALSE(source->loop);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(player->trackIndex(), 0);
    // Each track for its length, the next in the frame its predecessor ends.
    EXPECT_EQ(TrackPerFrame(9), (std::vector<int>{0, 1, 1, 1, 1, 2, 0, 0, 1}));
    EXPECT_EQ(source->playCount(), 5);
}

TEST_F(PlaylistTest, PreviousFromTheFirstPlaysTheLastAndNextWraps) {
    // Ten seconds each, so no clip ends by itself and only the calls move the index.
    Begin({10, 10, 10});
    player->PreviousTrack();
    EXPECT_EQ(player->trackIndex(), 2);
    player->NextTrack();
    EXPECT_EQ(player->trackIndex(), 0);
    player->NextTrack();
    player->PreviousTrack();
    EXPECT_EQ(player->trackIndex(), 0);
    EXPECT_EQ(player->source()->clip->name, "track0");
}

TEST_F(PlaylistTest, APauseIsNotTheEndOfAClipAndNextStartsTheOtherFromItsBeginning) {
    Begin({1, 1});
    engine.RunFrames(3, kDt);
    player->PlayPauseToggle();
    // Five seconds, far longer than the clip: if the pause passed for its end, the index would
    // have moved to 1.
    engine.RunFrames(40, kDt);
    EXPECT_EQ(player->trackIndex(), 0);
    EXPECT_TRUE(player->source()->isPaused());
    player->PlayPauseToggle();
    EXPECT_TRUE(player->source()->isPlaying());
    // The three frames before the pause, 3 × 0.125 s, and nothing from the 40 during it.
    EXPECT_EQ(player->source()->time(), 0.375f);

    player->PlayPauseToggle();
    player->NextTrack();
    EXPECT_TRUE(player->source()->isPlaying());
    EXPECT_EQ(player->source()->time(), 0);
    EXPECT_EQ(player->trackIndex(), 1);
}

TEST_F(PlaylistTest, ASingleClipRestartsFromItsBeginningAlsoWhenPaused) {
    Begin({0.25f});
    // The index cannot show a restart with one track, but the play count can: the clip lasts two
    // frames, so it starts in Begin and again in the second and fourth frames here.
    EXPECT_EQ(TrackPerFrame(4), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(player->source()->playCount(), 3);
    // Moves the position off the beginning, so that the 0 below proves a restart.
    engine.Frame(kDt);
    player->PlayPauseToggle();
    player->NextTrack();
    EXPECT_TRUE(player->source()->isPlaying());
    EXPECT_EQ(player->source()->time(), 0);
}

// With no tracks there is no length to wrap the index by, so each command must leave it at 0. The
// source exists all the same and never plays.
TEST_F(PlaylistTest, AnEmptyListDoesNothing) {
    Begin({});
    engine.RunFrames(10, kDt);
    player->NextTrack();
    player->PreviousTrack();
    player->PlayPauseToggle();
    EXPECT_EQ(player->trackIndex(), 0);
    EXPECT_FALSE(player->source()->isPlaying());
    EXPECT_EQ(player->source()->playCount(), 0);
}

}  // namespace
}  // namespace carpark
