/*
 * Keeps one flag, read from the settings at start with music on as the default, and
 * UpdateMusicState carries it to the source and the label.
 */
#include "flow/musiconoff.h"

#include "platform/store/settings_store.h"

namespace carpark {

void Musiconoff::OnStarted() {
    isMusicOn = ReadSwitch(engine().prefs(), MusicPrefKey, true);
    UpdateMusicState();
    if (musicButton) {
        Ref<Musiconoff> self(this);
        musicButton->onClick.AddListener([self] {
            if (self) self->ToggleMusic();
        });
    }
}

// Pauses rather than stops, so switching the music back on continues from where it was.
void Musiconoff::UpdateMusicState() {
    if (bgmAudioSource) {
        if (isMusicOn)
            bgmAudioSource->Play();
        else
            bgmAudioSource->Pause();
    }
    if (buttonText) buttonText->text = isMusicOn ? kOnText : kOffText;
}

void Musiconoff::ToggleMusic() {
    isMusicOn = !isMusicOn;
    SettingsStore& prefs = engine().prefs();
    WriteSwitch(prefs, MusicPrefKey, isMusicOn);
    prefs.Save();
    UpdateMusicState();
}

}  // namespace carpark
