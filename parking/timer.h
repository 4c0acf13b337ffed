#pragma once
// The course clock: time spent in the scene as minutes, seconds and hundredths on a label.
#include <cstdint>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace carpark {

class TextLabel;

class Timer : public Behaviour {
public:
    Ref<TextLabel> timerLabel;

    float starttime = 0;  // scaled seconds since the game began, at the start
    float timecount = 0;  // elapsed seconds at the last frame
    int32_t minutes = 0;
    int32_t seconds = 0;   // 0..59
    int32_t fraction = 0;  // hundredths, 0..99

    // "MM : SS : FF", each at least two digits.
    static std::string Format(int32_t minutes, int32_t seconds, int32_t fraction);

protected:
    void OnStarted() override;
    void OnFrame() override;
};

}  // namespace carpark
