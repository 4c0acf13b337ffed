#include "parking/timer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/core/engine.h"
#include "platform/ui/text_label.h"

namespace carpark {
namespace {

// What one frame of the clock writes for an elapsed time, without running the engine that long.
std::string ClockText(float elapsed) {
    Engine engine;
    auto& label = engine.CreateObject("Label").Add<TextLabel>();
    auto& timer = engine.CreateObject("Timer").Add<Timer>();
    timer.timerLabel = label;
    engine.Frame(0);  // started at time 0
    engine.time.time = elapsed;
    engine.time.timeScale = 0;  // the next frame adds nothing
    engine.Frame(0);
    return label.text;
}

// The fields against the single-precision formula with the library's remainder, bit for bit in
// what they give: whole minutes, their edges from either side, hundredths, negatives and far times.
TEST(TimerTest, FieldsMatchTheFloorsOfTheLibraryRemainder) {
    auto check = [](float e) {
        Timer::Fields f = Timer::Split(e);
        ASSERT_EQ(f.minutes, static_cast<int32_t>(std::floor(e / 60.0f))) << e;
        ASSERT_EQ(f.seconds, static_cast<int32_t>(std::floor(std::fmod(e, 60.0f)))) << e;
        ASSERT_EQ(f.fraction, static_cast<int32_t>(std::floor(std::fmod(e * 100.0f, 100.0f)))) << e;
    };
    for (float e : {0.0f, -0.0f, 1e-30f, -1e-30f, 59.999f, 60.0f, -60.0f, 3600.0f, 6125.25f, 1e7f, -1e7f, 3e8f})
        check(e);
    // Where the hundredths leave the integers' range (2e9 of them), from either side.
    float far = std::nextafter(2e7f, 0.0f);
    for (int step = 0; step < 8; ++step, far = std::nextafter(far, 1e30f)) check(far);
    check(std::numeric_limits<float>::denorm_min());
    // A spread of every binade up to there, by a stride through the bit patterns.
    for (uint32_t bits = 0; bits < std::bit_cast<uint32_t>(2.1e7f); bits += 1009) check(std::bit_cast<float>(bits));
    for (int k = -100; k <= 20000; ++k) {
        float edge = static_cast<float>(k) * 0.6f;  // near whole minutes and whole hundredths alike
        float below = edge, above = edge;
        for (int step = 0; step < 4; ++step) {
            check(below);
            check(above);
            below = std::nextafter(below, -1e30f);
            above = std::nextafter(above, 1e30f);
        }
        check(static_cast<float>(k) * 60.0f);
    }
    for (float e = 0; e < 4000; e += 1.0f / 60) check(e);  // a game's frames, summed in float
}

TEST(TimerTest, ShowsMinutesSecondsAndHundredths) {
    struct Case {
        float elapsed;
        const char* text;
    };
    for (Case c : {Case{0, "00 : 00 : 00"}, Case{65.5f, "01 : 05 : 50"}, Case{59.999f, "00 : 59 : 99"},
                   Case{3600, "60 : 00 : 00"}, Case{6000, "100 : 00 : 00"}, Case{6125.25f, "102 : 05 : 25"}}) {
        SCOPED_TRACE(c.elapsed);
        EXPECT_EQ(ClockText(c.elapsed), c.text);
    }
}

// One label through all of them, whatever it read before: the fields written in place must
// leave what a fresh label would show.
TEST(TimerTest, TheSameLabelReadsAsAFreshOneAfterEveryChange) {
    Engine engine;
    auto& label = engine.CreateObject("Label").Add<TextLabel>();
    auto& timer = engine.CreateObject("Timer").Add<Timer>();
    timer.timerLabel = label;
    engine.Frame(0);
    engine.time.timeScale = 0;
    struct Case {
        const char* before;  // what someone else wrote on the label
        float elapsed;
        const char* text;
    };
    for (Case c : {Case{"", 65.5f, "01 : 05 : 50"}, Case{nullptr, 6000, "100 : 00 : 00"},
                   Case{nullptr, 59.999f, "00 : 59 : 99"}, Case{"Paused", 1.25f, "00 : 01 : 25"},
                   Case{"12 - 34 - 56", 2.5f, "00 : 02 : 50"}, Case{"12 :  4 : 56", 3, "00 : 03 : 00"}}) {
        SCOPED_TRACE(c.elapsed);
        if (c.before) label.text = c.before;
        engine.time.time = c.elapsed;
        engine.Frame(0);
        EXPECT_EQ(label.text, c.text);
    }
}

// The label's text is set by hand for the common fields: it must read as printf's would.
TEST(TimerTest, FormatReadsAsPrintfForEveryField) {
    const int values[] = {-12, -1, 0, 7, 10, 59, 99, 100, 123456};
    for (int m : values)
        for (int s : values)
            for (int f : values) {
                char expected[64];
                std::snprintf(expected, sizeof expected, "%02d : %02d : %02d", m, s, f);
                ASSERT_EQ(Timer::Format(m, s, f), expected) << m << " " << s << " " << f;
            }
}

TEST(TimerTest, CountsScaledTimeFromItsOwnStart) {
    Engine engine;
    auto& label = engine.CreateObject("Label").Add<TextLabel>();
    engine.RunFrames(8, 0.25f);  // two seconds before the clock starts
    auto& timer = engine.CreateObject("Timer").Add<Timer>();
    timer.timerLabel = label;
    engine.Frame(0.25f);
    EXPECT_EQ(timer.starttime, 2.25f);
    EXPECT_EQ(label.text, "00 : 00 : 00");
    engine.RunFrames(6, 0.25f);
    EXPECT_EQ(label.text, "00 : 01 : 50");
    EXPECT_EQ(timer.timecount, 1.5f);
    engine.time.timeScale = 0;
    engine.RunFrames(20, 0.25f);
    EXPECT_EQ(label.text, "00 : 01 : 50");
    EXPECT_EQ(timer.seconds, 1);
    EXPECT_EQ(timer.fraction, 50);
}

TEST(TimerTest, HoldsAtZeroWhileTheStartOverlayShowsThenCountsFromItsEndAndStopsForGood) {
    Engine engine;
    auto& label = engine.CreateObject("Label").Add<TextLabel>();
    auto& overlay = engine.CreateObject("GetReady");
    auto& timer = engine.CreateObject("Timer").Add<Timer>();
    timer.timerLabel = label;
    timer.startOverlay = overlay;
    engine.RunFrames(12, 0.25f);  // three seconds of "Get ready"
    EXPECT_EQ(label.text, "00 : 00 : 00");
    EXPECT_EQ(timer.timecount, 0);
    overlay.SetActive(false);  // as the overlay's own sequence does, after this frame's hooks
    engine.RunFrames(6, 0.25f);
    EXPECT_EQ(label.text, "00 : 01 : 50");
    EXPECT_EQ(timer.SecondsText(), "1.50");

    engine.Frame(0.25f);
    timer.Stop();
    EXPECT_TRUE(timer.stopped());
    EXPECT_EQ(label.text, "00 : 01 : 75");
    engine.RunFrames(8, 0.25f);
    timer.Stop();
    overlay.SetActive(true);
    engine.RunFrames(8, 0.25f);
    EXPECT_EQ(label.text, "00 : 01 : 75");
    EXPECT_EQ(timer.timecount, 1.75f);
}

TEST(TimerTest, TheSecondsTextAgreesWithTheLabelToTheLastDigit) {
    struct Case {
        int32_t minutes, seconds, fraction;
        const char* text;
    };
    for (Case c :
         {Case{0, 0, 0, "0.00"}, Case{0, 9, 5, "9.05"}, Case{1, 5, 50, "65.50"}, Case{100, 0, 99, "6000.99"}}) {
        Timer t;
        t.minutes = c.minutes;
        t.seconds = c.seconds;
        t.fraction = c.fraction;
        EXPECT_EQ(t.SecondsText(), c.text);
    }
}

}  // namespace
}  // namespace carpark
