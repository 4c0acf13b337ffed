#include "parking/timer.h"

#include <cmath>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/math/numbers.h"
#include "platform/ui/text_label.h"

namespace carpark {

std::string Timer::Format(int32_t m, int32_t s, int32_t f) {
    // The label is written every frame: fields of two digits are set by hand, into a string short
    // enough to need no allocation; anything else goes through printf's rules.
    auto twoDigits = [](int32_t v) { return v >= 0 && v < 100; };
    if (twoDigits(m) && twoDigits(s) && twoDigits(f)) {
        std::string text = "00 : 00 : 00";
        auto put = [&text](size_t at, int32_t v) {
            text[at] = static_cast<char>('0' + v / 10);
            text[at + 1] = static_cast<char>('0' + v % 10);
        };
        put(0, m);
        put(5, s);
        put(10, f);
        return text;
    }
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d : %02d : %02d", static_cast<int>(m), static_cast<int>(s), static_cast<int>(f));
    return buf;
}

std::string Timer::SecondsText() const {
    // From the fields the label shows, so the two never disagree in the last digit.
    return FormatInt(static_cast<long long>(minutes) * 60 + seconds) + "." + FormatTwoDigits(fraction);
}

void Timer::OnStarted() { starttime = static_cast<float>(engine().time.time); }

void Timer::OnFrame() {
    if (!stopped_) Update();
}

void Timer::Stop() {
    if (stopped_) return;
    Update();
    stopped_ = true;
}

void Timer::Update() {
    float now = static_cast<float>(engine().time.time);
    // While the start overlay shows the course has not begun: the start moves with the time.
    if (SceneObject* overlay = startOverlay.get(); overlay && overlay->activeInHierarchy()) starttime = now;
    // Single precision throughout, floors towards minus infinity.
    float elapsed = now - starttime;
    timecount = elapsed;
    minutes = static_cast<int32_t>(std::floor(elapsed / 60.0f));
    seconds = static_cast<int32_t>(std::floor(std::fmod(elapsed, 60.0f)));
    fraction = static_cast<int32_t>(std::floor(std::fmod(elapsed * 100.0f, 100.0f)));
    if (TextLabel* label = timerLabel.get()) label->text = Text();
}

}  // namespace carpark
