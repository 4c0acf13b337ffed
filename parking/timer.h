#pragma once
// The course clock: time spent on the course as minutes, seconds and hundredths on a label. It
// holds at zero while the start overlay shows, and stops for good when the course is won or
// failed.
#include <cstdint>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace carpark {

class SceneObject;
class TextLabel;

class Timer : public Behaviour {
public:
    Ref<TextLabel> timerLabel;
    Ref<SceneObject> startOverlay;  // optional: the clock starts when it is gone

    float starttime = 0;  // scaled seconds since the game began, when the clock started
    float timecount = 0;  // elapsed seconds at the last update
    int32_t minutes = 0;
    int32_t seconds = 0;   // 0..59
    int32_t fraction = 0;  // hundredths, 0..99

    // Brings the clock up to this moment and freezes it there. Later calls change nothing.
    void Stop();
    bool stopped() const { return stopped_; }

    // "MM : SS : FF", each at least two digits.
    static std::string Format(int32_t minutes, int32_t seconds, int32_t fraction);
    // The fields for so many elapsed seconds, in single precision, floored towards minus infinity.
    struct Fields {
        int32_t minutes, seconds, fraction;
    };
    static Fields Split(float elapsed);
    // What the label shows now, and the same time as seconds with two decimals: "65.50".
    std::string Text() const { return Format(minutes, seconds, fraction); }
    std::string SecondsText() const;

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    void Update();
    // Writes the fields on the label, in place where it already reads as a clock.
    void Show(TextLabel& label) const;

    bool stopped_ = false;
};

}  // namespace carpark
