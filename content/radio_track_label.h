#pragma once
// Shows the title of the radio's current track; the text changes only when the track does.
#include <string>
#include <vector>

#include "flow/museic_player.h"
#include "platform/core/engine.h"
#include "platform/ui/text_label.h"

namespace carpark {

class RadioTrackLabel : public Behaviour {
public:
    Ref<MuseicPlayer> player;
    Ref<TextLabel> label;
    std::vector<std::string> titles;  // one a track, in the playlist's order

protected:
    void OnFrame() override;

private:
    int shown_ = -1;
};

}  // namespace carpark
