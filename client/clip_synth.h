#pragma once
// The game's sounds, made from tones and noise since no sound files ship: a clip's name picks
// the sound (a buy chime, an error buzz, an alarm, a siren, an engine hum, music of a few notes,
// a soft blip for anything else) and its length sets the duration.
#include <string_view>
#include <vector>

namespace carpark::client {

enum class SoundKind { Chime, Buzz, Alarm, Siren, Engine, Music, Blip };

SoundKind SoundKindFor(std::string_view clipName);
// Mono samples in -1..1; loopable kinds (alarm, siren, engine, music) join seamlessly end to start.
std::vector<float> Synthesize(SoundKind kind, float seconds, int sampleRate);

}  // namespace carpark::client
