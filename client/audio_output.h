#pragma once
// Plays the scene's audio sources through SDL audio: each frame the voices follow the sources
// (clip, playing, paused, volume, pitch, loop, one-shots), and the player's car hums with its
// speed. Without an audio device the game runs silently.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ref.h"

namespace carpark {
class Engine;
class AudioSource;
struct AudioClip;
}

namespace carpark::client {

class AudioOutput {
public:
    // Opens the default device; `problem()` says why when there is none.
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool open() const { return device_ != 0; }
    const std::string& problem() const { return problem_; }
    // Once per frame, after the engine's frame.
    void Sync(const Engine& engine);

private:
    struct Samples;
    struct Voice {
        std::shared_ptr<const Samples> samples;
        double position = 0;  // in samples
        float volume = 1, pitch = 1;
        bool loop = false, playing = true;
    };
    struct Tracked {
        Ref<AudioSource> source;
        size_t voice;  // index in voices_, SIZE_MAX when silent
        size_t oneShotsSeen = 0;
        const AudioClip* clip = nullptr;
    };
    static void Callback(void* self, unsigned char* stream, int length);
    void Mix(float* out, int frames);
    std::shared_ptr<const Samples> SamplesFor(const AudioClip& clip);
    std::shared_ptr<const Samples> EngineHum();

    unsigned device_ = 0;
    int rate_ = 48000;
    std::string problem_;
    std::map<std::pair<std::string, float>, std::weak_ptr<const Samples>> clipCache_;
    std::shared_ptr<const Samples> engineHum_;
    // Shared with the audio thread under the device lock.
    std::vector<Voice> voices_;
    std::map<const AudioSource*, Tracked> tracked_;
    size_t engineVoice_ = SIZE_MAX;
};

}  // namespace carpark::client
