#include "parking/timer.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/math/numbers.h"
#include "platform/math/scalar.h"
#include "platform/ui/text_label.h"

namespace carpark {

namespace {

constexpr std::string_view kClockOfTwoDigits = "00 : 00 : 00";

bool TwoDigits(int32_t v) { return v >= 0 && v < 100; }

// Over a clock of two-digit fields: only the digits differ from one time to the next.
void PutFields(std::string& text, int32_t m, int32_t s, int32_t f) {
    auto put = [&text](size_t at, int32_t v) {
        text[at] = static_cast<char>('0' + v / 10);
        text[at + 1] = static_cast<char>('0' + v % 10);
    };
    put(0, m);
    put(5, s);
    put(10, f);
}

bool ReadsAsClock(const std::string& text) {
    return text.size() == kClockOfTwoDigits.size() && text.compare(2, 3, " : ") == 0 && text.compare(7, 3, " : ") == 0;
}

}  // namespace

std::string Timer::Format(int32_t m, int32_t s, int32_t f) {
    // The label is written every frame: fields of two digits are set by hand, into a string short
    // enough to need no allocation; anything else goes through printf's rules.
    if (TwoDigits(m) && TwoDigits(s) && TwoDigits(f)) {
        std::string text(kClockOfTwoDigits);
        PutFields(text, m, s, f);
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
    if (stopped_) {
        StopHook(FrameHook::Frame);  // stopped for good: nothing more to do a frame
        return;
    }
    Update();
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
    Fields fields = Split(elapsed);
    minutes = fields.minutes;
    seconds = fields.seconds;
    fraction = fields.fraction;
    if (TextLabel* label = timerLabel.get()) Show(*label);
}

Timer::Fields Timer::Split(float elapsed) {
    // From zero up the floor of a remainder by a whole number is the remainder of the floor
    // (x = q y + r gives floor(x) = q y + floor(r)), and a floor is the whole part a conversion
    // gives: the seconds and hundredths come out of integers, with no remainder in double.
    const float hundredths = elapsed * 100.0f;
    if (elapsed >= 0 && hundredths < 2e9f)
        return {static_cast<int32_t>(elapsed / 60.0f), static_cast<int32_t>(static_cast<uint32_t>(elapsed) % 60),
                static_cast<int32_t>(static_cast<uint32_t>(hundredths) % 100)};
    // Below zero (and far out) the floors go towards minus infinity.
    auto floorOf = [](float v) {
        return v >= 0 && v < 2e9f ? static_cast<int32_t>(v) : static_cast<int32_t>(std::floor(v));
    };
    return {floorOf(elapsed / 60.0f), floorOf(WholeRemainder(elapsed, 60.0f)),
            floorOf(WholeRemainder(hundredths, 100.0f))};
}

void Timer::Show(TextLabel& label) const {
    // Written every frame: the digits in place, with no new string.
    if (TwoDigits(minutes) && TwoDigits(seconds) && TwoDigits(fraction) && ReadsAsClock(label.text))
        PutFields(label.text, minutes, seconds, fraction);
    else
        label.text = Text();
}

}  // namespace carpark
