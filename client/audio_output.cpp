/*
 * Two threads meet here: SDL's audio thread mixes the voices into one mono stream, while Sync,
 * once per frame, rebuilds the voice list from the scene under the device lock. The sounds are
 * synthesized from a clip's name and length. Sources and the engine hum refer to their voices by
 * index, so Sync ends by dropping silent voices and correcting those indices.
 */
#include "client/audio_output.h"

#include <SDL2/SDL.h>
#ifndef __EMSCRIPTEN__
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <cmath>

#include "client/clip_synth.h"
#include "platform/core/engine.h"
#include "platform/media/audio_source.h"
#include "platform/media/media_system.h"
#include "platform/packages/car_controller.h"

namespace carpark::client {

// One sound at the device's rate, shared by the voices that play it and left unchanged once made.
struct AudioOutput::Samples {
    std::vector<float> data;
};

#ifndef __EMSCRIPTEN__
namespace {
// ALSA prints its own complaints when there is no sound card; the one info line says it all.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
}  // namespace
#endif

AudioOutput::AudioOutput() {
#ifndef __EMSCRIPTEN__  // the browser's audio needs no ALSA
    // Set before SDL starts its audio, since opening the device is what makes ALSA complain.
    snd_lib_error_set_handler(&QuietAlsa);
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem_ = std::string("no audio device (") + SDL_GetError() + "): the game runs silently";
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = rate_;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &AudioOutput::Callback;
    want.userdata = this;
    // The 0 allows no changes to the requested format: SDL converts for the hardware, so Mix can
    // count on mono floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        problem_ = std::string("no audio device (") + SDL_GetError() + "): the game runs silently";
        // Undone here because the destructor returns early when no device is open.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    rate_ = have.freq;
    // A device opens paused; starting it last means the callback first runs when the setup is
    // complete.
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    if (device_ == 0) return;
    // Closing ends the callback before the voices it reads are destroyed.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::Callback(void* self, unsigned char* stream, int length) {
    // SDL counts in bytes: 4096 bytes are 1024 mono frames.
    static_cast<AudioOutput*>(self)->Mix(reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float)));
}

// SDL holds the device lock during the callback, so the voices cannot change in the middle of a
// block.
void AudioOutput::Mix(float* out, int frames) {
    std::fill(out, out + frames, 0.0f);
    for (Voice& v : voices_) {
        if (!v.playing || !v.samples || v.samples->data.empty()) continue;
        const std::vector<float>& d = v.samples->data;
        double size = static_cast<double>(d.size());
        for (int i = 0; i < frames; ++i) {
            if (v.position >= size) {
                if (!v.loop) {
                    v.playing = false;
                    break;
                }
                // Keeps the fraction past the end so that a loop stays in time: 100.5 in a sound
                // of 100 samples becomes 0.5.
                v.position = std::fmod(v.position, size);
            }
            // Takes the sample at or below the position; at pitch 1.5 it reads 0, 1, 3, 4.
            out[i] += d[static_cast<size_t>(v.position)] * v.volume;
            v.position += v.pitch;
        }
    }
    for (int i = 0; i < frames; ++i) out[i] = std::tanh(out[i]);  // soft limit, never harsh clipping
}

std::shared_ptr<const AudioOutput::Samples> AudioOutput::SamplesFor(const AudioClip& clip) {
    // The sound depends on the clip's name and length only.
    auto& slot = clipCache_[{clip.name, clip.length}];
    // The cache holds weak references, so a sound lives only as long as something plays it and is
    // synthesized again after that.
    if (auto cached = slot.lock()) return cached;
    auto s = std::make_shared<Samples>();
    s->data = Synthesize(SoundKindFor(clip.name), clip.length, rate_);
    slot = s;
    return s;
}

std::shared_ptr<const AudioOutput::Samples> AudioOutput::EngineHum() {
    if (!engineHum_) {
        auto s = std::make_shared<Samples>();
        s->data = Synthesize(SoundKind::Engine, 2.0f, rate_);
        engineHum_ = s;
    }
    return engineHum_;
}

void AudioOutput::Sync(const Engine& engine) {
    if (device_ == 0) return;
    const auto* media = engine.FindSystem<MediaSystem>();
    bool audible = media && media->Audible();
    // Held until the end of the update, because adding voices can move the list in memory while
    // the callback would be reading it.
    SDL_LockAudioDevice(device_);
    // Finished one-shots and stopped voices leave; sources come and go with their scenes.
    for (auto it = tracked_.begin(); it != tracked_.end();) {
        if (!it->second.source) {
            if (it->second.voice != SIZE_MAX) voices_[it->second.voice].playing = false;
            it = tracked_.erase(it);
        } else {
            ++it;
        }
    }
    // Runs parallel to voices_: each voice added below must add its entry here too.
    std::vector<bool> keep(voices_.size(), false);
    for (AudioSource* source : engine.FindAll<AudioSource>(true)) {
        auto [it, added] = tracked_.try_emplace(source, Tracked{Ref<AudioSource>(source), SIZE_MAX});
        Tracked& t = it->second;
        bool sounding = source->isPlaying() && !source->isPaused() && source->clip && source->isActiveAndEnabled();
        float volume = audible && !source->mute ? std::clamp(source->volume, 0.0f, 1.0f) : 0.0f;
        // A pause drops the voice, so resuming comes through here as well and picks up at the
        // source's own time; 1.5 s at 48000 Hz is sample 72000.
        if (sounding && (t.voice == SIZE_MAX || t.clip != source->clip.get())) {
            Voice v;
            v.samples = SamplesFor(*source->clip);
            v.position = source->time() * static_cast<double>(rate_);
            t.voice = voices_.size();
            t.clip = source->clip.get();
            voices_.push_back(v);
            keep.push_back(true);
        }
        if (t.voice != SIZE_MAX) {
            Voice& v = voices_[t.voice];
            v.playing = sounding;
            v.volume = volume;
            // A negative pitch would walk the position below zero, which Mix could not use as an
            // index.
            v.pitch = std::max(source->pitch, 0.0f);
            v.loop = source->loop;
            // Keep in step with the source's own clock when they drift apart (a seek, a restart).
            double expected = source->time() * static_cast<double>(rate_);
            // At 48000 Hz the tolerance is 7200 samples; smaller gaps are left alone, as
            // correcting them each frame would be heard as jumps.
            if (std::abs(v.position - expected) > 0.15 * rate_) v.position = expected;
            keep[t.voice] = sounding;
            if (!sounding) t.voice = SIZE_MAX;
        }
        // Starts only the shots added since the last update: with 3 seen and 5 listed, those at 3
        // and 4.
        for (size_t i = t.oneShotsSeen; i < source->oneShots().size(); ++i) {
            const AudioSource::OneShot& shot = source->oneShots()[i];
            if (!shot.clip) continue;
            Voice v;
            v.samples = SamplesFor(*shot.clip);
            // Fixed when the shot starts; no index to its voice is kept, so later volume changes
            // do not reach it.
            v.volume = volume * std::clamp(shot.volumeScale, 0.0f, 1.0f);
            v.loop = false;
            voices_.push_back(v);
            keep.push_back(true);
        }
        t.oneShotsSeen = source->oneShots().size();
    }
    // The player's car hums while its engine runs, higher as it goes faster; quiet while paused.
    const SceneObject* player = engine.FindWithTag("Player");
    const CarController* car = player ? player->GetInChildren<CarController>() : nullptr;
    if (car && car->engineRunning() && audible) {
        if (engineVoice_ == SIZE_MAX || engineVoice_ >= voices_.size()) {
            Voice v;
            v.samples = EngineHum();
            v.loop = true;
            engineVoice_ = voices_.size();
            voices_.push_back(v);
            keep.push_back(true);
        }
        float speed = std::abs(car->forwardSpeed());
        Voice& v = voices_[engineVoice_];
        // At speed 20 with full throttle this gives 0.8 + 1.25 + 0.15 = 2.2; speeds above 40 raise
        // it no further.
        v.pitch = 0.8f + std::min(speed, 40.0f) / 16.0f + 0.15f * std::abs(car->throttleInput());
        v.volume = engine.time.timeScale > 0 ? 0.35f : 0.1f;
        v.playing = true;
        keep[engineVoice_] = true;
    } else {
        // The hum's voice loops and is no longer marked to keep, so the clean-up below removes it.
        engineVoice_ = SIZE_MAX;
    }
    // Drop what no longer sounds, renumbering the survivors.
    std::vector<size_t> moved(voices_.size(), SIZE_MAX);
    std::vector<Voice> live;
    // One-shots are marked only in the update that adds them; afterwards they stay until Mix
    // reaches their end. If voice 1 of 0, 1, 2 goes, voice 2 becomes 1.
    for (size_t i = 0; i < voices_.size(); ++i)
        if (keep[i] || (voices_[i].playing && !voices_[i].loop)) {
            moved[i] = live.size();
            live.push_back(voices_[i]);
        }
    voices_ = std::move(live);
    // An index left as it was would steer some other voice in the next update.
    for (auto& [s, t] : tracked_)
        if (t.voice != SIZE_MAX) t.voice = moved[t.voice];
    if (engineVoice_ != SIZE_MAX) engineVoice_ = moved[engineVoice_];
    SDL_UnlockAudioDevice(device_);
}

}  // namespace carpark::client
