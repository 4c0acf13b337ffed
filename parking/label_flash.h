#pragma once
// On a text label: Flash() turns the text another colour for a moment, then back to its own. A
// flash during a flash starts the moment again.
#include "platform/core/behaviour.h"
#include "platform/math/color.h"

namespace carpark {

class LabelFlash : public Behaviour {
public:
    Color flashColor{1.0f, 0.3f, 0.25f, 1};  // alarm red, readable on the scene
    float duration = 0.5f;                   // seconds of scaled time

    void Flash();
    bool flashing() const { return flashing_; }

private:
    Sequence Restore();

    bool flashing_ = false;
    Color restColor_;
    SequenceId restore_{};
};

}  // namespace carpark
