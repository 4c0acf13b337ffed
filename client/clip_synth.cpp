/*
 * Turns a clip name into a kind of sound, then computes that sound sample by sample from sines, a
 * square wave and pseudo-random noise. SoundKindFor picks the kind from words in the name, and
 * Synthesize switches on it for each sample. Nothing is kept between calls, so the same arguments
 * give the same samples. The alarm and the engine round their frequencies to whole cycles per
 * clip, while the chime, buzz and blip are faded at both ends.
 */
#include "client/clip_synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace carpark::client {

namespace {

constexpr double kTau = 6.283185307179586;

bool Has(const std::string& name, std::initializer_list<const char*> words) {
    // Matches inside longer words too and minds the case, so the name has to be lower case
    // already.
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return name.find(w) != std::string::npos; });
}

// Twelve semitones double the frequency: Note(15) is 440 × 2^1.25, about 1046.5 Hz.
double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

}  // namespace

SoundKind SoundKindFor(std::string_view clipName) {
    std::string name(clipName);
    // Through unsigned char, because tolower is undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    // The first group that matches wins, so "police_alarm" is an Alarm and "engine_loop" an
    // Engine.
    if (Has(name, {"buy", "chime", "coin", "reward", "success"})) return SoundKind::Chime;
    if (Has(name, {"error", "buzz", "fail", "denied"})) return SoundKind::Buzz;
    if (Has(name, {"alarm"})) return SoundKind::Alarm;
    if (Has(name, {"siren", "police"})) return SoundKind::Siren;
    if (Has(name, {"engine", "motor"})) return SoundKind::Engine;
    if (Has(name, {"music", "theme", "song", "loop"})) return SoundKind::Music;
    return SoundKind::Blip;
}

std::vector<float> Synthesize(SoundKind kind, float seconds, int sampleRate) {
    // Also turns off the end fades below, which would leave a dip at every repeat.
    bool loops = kind == SoundKind::Alarm || kind == SoundKind::Siren || kind == SoundKind::Engine ||
                 kind == SoundKind::Music;
    // Written as a negation so that NaN gets the default length too, along with zero and negative
    // values.
    if (!(seconds > 0.01f)) seconds = loops ? 2.0f : 0.3f;
    seconds = std::min(seconds, 60.0f);
    auto n = static_cast<size_t>(seconds * static_cast<float>(sampleRate));
    std::vector<float> out(n);
    // Taken back from the whole number of samples, so cycles() fits what the buffer really holds.
    double rate = sampleRate, length = static_cast<double>(n) / rate;
    // A fixed seed makes the noise repeatable; it must not be zero, since these shifts and xors
    // would then give zero forever.
    uint32_t noise = 0x12345678;
    auto random = [&] {
        noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
        return static_cast<double>(noise) / 2147483648.0 - 1.0;
    };
    // Whole cycles per clip, so a looping sound joins without a click.
    auto cycles = [&](double hz) { return std::max(1.0, std::round(hz * length)) / length; };
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate, s = 0;
        switch (kind) {
            case SoundKind::Chime: {
                // Three rising notes, each ringing out.
                const std::array<int, 3> notes{15, 19, 22};  // C6 E6 G6
                for (size_t k = 0; k < notes.size(); ++k) {
                    // The notes start at 0, 0.09 and 0.18 s; a clip shorter than that lacks the
                    // later ones.
                    double start = static_cast<double>(k) * 0.09;
                    if (t < start) continue;
                    double u = t - start, f = Note(notes[k]);
                    s += 0.3 * std::exp(-u * 6) * (std::sin(kTau * f * u) + 0.3 * std::sin(kTau * 2 * f * u));
                }
                break;
            }
            case SoundKind::Buzz: {
                double f = 130, square = std::sin(kTau * f * t) > 0 ? 1 : -1;
                // Silence in the middle tenth splits the sound in two: a 0.3 s clip is quiet from
                // 0.135 to 0.165 s.
                double gate = t < length * 0.45 || t > length * 0.55 ? 1 : 0;
                s = 0.25 * square * gate * std::exp(-t * 2);
                break;
            }
            case SoundKind::Alarm: {
                // Stays at 4 Hz in a 2 s clip; in 0.3 s, 1.2 cycles round to 1, giving about 3.3
                // Hz.
                double beat = cycles(4);
                bool high = std::fmod(t * beat, 1.0) < 0.5;
                double f = cycles(high ? 880 : 660);
                // tanh flattens the sine's peaks for a harsher tone and keeps it within ±0.25.
                s = 0.25 * std::tanh(3 * std::sin(kTau * f * t));
                break;
            }
            case SoundKind::Siren: {
                // Wails up and down; the phase integrates the sweeping frequency.
                double sweep = cycles(0.5), mid = 900, depth = 300;
                // The slope of this phase is mid + depth × sin(kTau × sweep × t), so the pitch
                // moves between 600 and 1200 Hz.
                double phase = mid * t - depth / (kTau * sweep) * std::cos(kTau * sweep * t);
                s = 0.3 * std::sin(kTau * phase);
                break;
            }
            case SoundKind::Engine: {
                double f = cycles(55);
                // Overtones are whole multiples of f, so they too complete whole cycles in the
                // clip.
                for (int h = 1; h <= 6; ++h) s += std::sin(kTau * f * h * t) / h;
                s = 0.22 * s * (0.85 + 0.15 * std::sin(kTau * cycles(9) * t)) + 0.03 * random();
                break;
            }
            case SoundKind::Music: {
                // A bass and a melody of eight notes a bar, four bars to the clip.
                const std::array<int, 8> melody{3, 7, 10, 15, 12, 10, 7, 5};
                const std::array<int, 4> bass{-21, -16, -18, -14};
                // u restarts at each of the 32 steps, striking the melody note afresh. Step 9
                // plays melody[1] over bass[1].
                double step = length / 32, u = std::fmod(t, step);
                auto index = static_cast<size_t>(t / step);
                double f = Note(melody[index % melody.size()]), b = Note(bass[(index / 8) % bass.size()]);
                s = 0.18 * std::exp(-u * 8) * std::sin(kTau * f * u) +
                    0.14 * std::sin(kTau * b * t) * (0.7 + 0.3 * std::exp(-u * 4));
                break;
            }
            case SoundKind::Blip: s = 0.25 * std::exp(-t * 18) * std::sin(kTau * 660 * t); break;
        }
        // Short fades against clicks at the ends of one-off sounds.
        if (!loops) s *= std::min(1.0, std::min(t, length - t) * 200);
        out[i] = static_cast<float>(std::clamp(s, -1.0, 1.0));
    }
    return out;
}

}  // namespace carpark::client
