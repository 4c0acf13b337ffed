/*
 * Copies the current title to the label when the track index changes; an index without a title
 * blanks it.
 */
#include "content/radio_track_label.h"

namespace carpark {

void RadioTrackLabel::OnFrame() {
    if (!player || !label) return;
    int index = player->trackIndex();
    if (index == shown_) return;
    shown_ = index;
    label->text = index >= 0 && static_cast<size_t>(index) < titles.size() ? titles[index] : std::string();
}

}  // namespace carpark
