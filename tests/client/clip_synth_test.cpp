/*
 * Checks that a clip's name picks its kind of sound and that synthesis gives finite, audible
 * samples of the length asked for.
 */
#include "client/clip_synth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace carpark::client {
namespace {

TEST(ClipSynth, NamesPickSounds) {
    const std::pair<const char*, SoundKind> cases[] = {
        {"buy", SoundKind::Chime},         {"error", SoundKind::Buzz},    {"alarm", SoundKind::Alarm},
        {"PoliceSiren", SoundKind::Siren}, {"engine", SoundKind::Engine}, {"menu_music", SoundKind::Music},
        {"click", SoundKind::Blip},
    };
    for (auto [name, kind] : cases) EXPECT_EQ(SoundKindFor(name), kind) << name;
}

TEST(ClipSynth, SoundsFillTheirLengthWithinRange) {
    for (SoundKind kind : {SoundKind::Chime, SoundKind::Buzz, SoundKind::Alarm, SoundKind::Siren, SoundKind::Engine,
                           SoundKind::Music, SoundKind::Blip}) {
        std::vector<float> s = Synthesize(kind, 0.5f, 8000);
        // Half a second at 8000 samples a second is 4000 samples.
        ASSERT_EQ(s.size(), 4000u);
        float peak = 0;
        for (float v : s) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::abs(v));
        }
        // The lower bound rules out silence, and the upper one keeps the samples within full
        // scale.
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 1.0f);
    }
}

// A length of zero or less must not give an empty clip.
TEST(ClipSynth, ZeroLengthClipsStillSound) {
    EXPECT_FALSE(Synthesize(SoundKind::Chime, 0, 8000).empty());
    EXPECT_FALSE(Synthesize(SoundKind::Music, -1, 8000).empty());
}

}  // namespace
}  // namespace carpark::client
