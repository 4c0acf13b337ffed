#pragma once
// The music switch: one button turns the background music on and off; the choice is saved and
// reapplied whenever a scene with the switch starts, and the button's label shows it.
#include "platform/core/engine.h"
#include "platform/media/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "state/saved_keys.h"

namespace carpark {

class Musiconoff : public Behaviour {
public:
    Ref<AudioSource> bgmAudioSource;
    Ref<Button> musicButton;
    Ref<TextLabel> buttonText;

    static constexpr const char* MusicPrefKey = kBGMMusic;
    static constexpr const char* kOnText = "🎵 Music ON";
    static constexpr const char* kOffText = "🔇 Music OFF";

    void ToggleMusic();
    void UpdateMusicState();

    bool musicOn() const { return isMusicOn; }

protected:
    void OnStarted() override;

private:
    bool isMusicOn = true;
};

}  // namespace carpark
