/*
 * Checks how a course's best stars and best time are judged, stored and shown. Hits become stars
 * and stars a three-character text, while a win is merged into the stored record, which is read
 * back as two optionals that can be empty independently of each other. Values are also planted
 * straight under their keys, so that reading is tested apart from writing. Each test that needs a
 * store opens its own in memory, so nothing carries over between tests.
 */
#include "parking/course_records.h"

#include <gtest/gtest.h>

#include <limits>

#include "parking/course_button_stars.h"
#include "platform/store/settings_store.h"

namespace carpark {
namespace {

TEST(CourseRecords, StarsComeFromTheHitsAndShowFilledThenEmpty) {
    struct Case {
        int hits, stars;
        const char* text;
    };
    for (Case c : {Case{0, 3, "★★★"}, Case{1, 2, "★★☆"}, Case{2, 2, "★★☆"}, Case{3, 1, "★☆☆"}, Case{4, 0, "☆☆☆"}}) {
        SCOPED_TRACE(c.hits);
        EXPECT_EQ(StarsForHits(c.hits), c.stars);
        EXPECT_EQ(StarText(c.stars), c.text);
    }
}

// Each stored value as the course's stars and best time read it.
TEST(CourseRecords, AStoredValueOfTheWrongTypeNegativeTooManyStarsOrNotFiniteReadsAsNone) {
    // constexpr lets the lambdas below use it without a capture, and only a captureless lambda
    // converts to the plain function pointer in Case.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        void (*store)(SettingsStore&);
        std::optional<int> stars;
        std::optional<float> seconds;
    };
    // The edges row holds accepted limits: 3 stars and 0 seconds read as values, while 4 stars or
    // -0.5 seconds read as none.
    const Case cases[] = {
        {"absent", [](SettingsStore&) {}, {}, {}},
        {"good", [](SettingsStore& s) { s.SetInt("CourseStars1", 2), s.SetFloat("CourseBestTime1", 41.5f); }, 2, 41.5f},
        {"edges", [](SettingsStore& s) { s.SetInt("CourseStars1", 3), s.SetFloat("CourseBestTime1", 0); }, 3, 0.0f},
        {"stars as float, time as int",
         [](SettingsStore& s) { s.SetFloat("CourseStars1", 2), s.SetInt("CourseBestTime1", 40); },
         {},
         {}},
        {"both as strings",
         [](SettingsStore& s) { s.SetString("CourseStars1", "3"), s.SetString("CourseBestTime1", "12.5"); },
         {},
         {}},
        {"negative",
         [](SettingsStore& s) { s.SetInt("CourseStars1", -1), s.SetFloat("CourseBestTime1", -0.5f); },
         {},
         {}},
        {"four stars, NaN",
         [](SettingsStore& s) { s.SetInt("CourseStars1", 4), s.SetFloat("CourseBestTime1", kNaN); },
         {},
         {}},
        {"infinite time", [](SettingsStore& s) { s.SetFloat("CourseBestTime1", kInf); }, {}, {}},
        {"minus infinity", [](SettingsStore& s) { s.SetFloat("CourseBestTime1", -kInf); }, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto store = SettingsStore::OpenInMemory();
        c.store(*store);
        CourseRecord record = ReadCourseRecord(*store, 1);
        EXPECT_EQ(record.stars, c.stars);
        EXPECT_EQ(record.bestSeconds, c.seconds);
        // Another course's keys are its own.
        EXPECT_FALSE(ReadCourseRecord(*store, 0).stars);
    }
}

TEST(CourseRecords, AWinKeepsTheMostStarsAndTheLeastTimeEachOnItsOwn) {
    auto store = SettingsStore::OpenInMemory();
    CourseRecord r = RecordWin(*store, 2, 1, 50.0f);
    EXPECT_EQ(r.stars, 1);
    EXPECT_EQ(r.bestSeconds, 50.0f);
    r = RecordWin(*store, 2, 3, 62.25f);  // more stars, slower
    EXPECT_EQ(r.stars, 3);
    EXPECT_EQ(r.bestSeconds, 50.0f);
    // After this win the record is one that no single run made: 3 stars from the second win and 31
    // seconds from the third.
    r = RecordWin(*store, 2, 2, 31.0f);  // fewer stars, faster
    EXPECT_EQ(store->GetInt("CourseStars2", 0), 3);
    EXPECT_EQ(store->GetFloat("CourseBestTime2", 0), 31.0f);
    EXPECT_EQ(r.stars, 3);
    EXPECT_EQ(r.bestSeconds, 31.0f);
}

TEST(CourseRecords, ADamagedRecordGivesWayToTheFirstRealWin) {
    auto store = SettingsStore::OpenInMemory();
    store->SetString("CourseBestTime0", "fast");  // the wrong type
    store->SetInt("CourseStars0", 9);
    // A plain maximum over the stored 9 would keep it. Being above three stars it reads as none,
    // so the win's single star replaces it.
    CourseRecord r = RecordWin(*store, 0, 1, 75.5f);
    EXPECT_EQ(r.stars, 1);
    EXPECT_EQ(r.bestSeconds, 75.5f);
    EXPECT_EQ(store->GetInt("CourseStars0", 0), 1);
    EXPECT_EQ(store->GetFloat("CourseBestTime0", 0), 75.5f);
}

TEST(CourseRecords, TheCourseButtonsShowEachCoursesBestStarsAndNothingForAnUnbeatenOne) {
    auto store = SettingsStore::OpenInMemory();
    store->SetInt("CourseStars0", 2);
    store->SetInt("CourseStars1", 0);
    store->SetString("CourseStars2", "3");
    // The caption counts from one, so index 0 is Course 1. A stored 0 still draws three empty
    // stars, while a missing key or one of the wrong type leaves the bare name.
    EXPECT_EQ(CourseButtonStars::Caption(0, *store), "Course 1 ★★☆");
    EXPECT_EQ(CourseButtonStars::Caption(1, *store), "Course 2 ☆☆☆");
    EXPECT_EQ(CourseButtonStars::Caption(2, *store), "Course 3");
    EXPECT_EQ(CourseButtonStars::Caption(3, *store), "Course 4");
}

}  // namespace
}  // namespace carpark
