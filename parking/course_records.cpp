/*
 * Turns hits into stars and keeps each course's best stars and time in the settings store.
 * RecordWin reads the old record through ReadCourseRecord's checks, so an out-of-range stored
 * value counts as missing and a valid result replaces it.
 */
#include "parking/course_records.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/store/settings_store.h"
#include "state/saved_keys.h"

namespace carpark {

int StarsForHits(int hits) {
    if (hits <= 0) return 3;
    if (hits <= 2) return 2;
    if (hits == 3) return 1;
    return 0;
}

std::string StarText(int stars) {
    int filled = std::clamp(stars, 0, kMaxStars);
    std::string text;
    for (int i = 0; i < kMaxStars; ++i) text += i < filled ? "\u2605" : "\u2606";
    return text;
}

CourseRecord ReadCourseRecord(const SettingsStore& store, int course) {
    CourseRecord record;
    // A key of another type reads as the fallback, which is itself out of range.
    int stars = store.GetInt(CourseStarsKey(course), -1);
    if (stars >= 0 && stars <= kMaxStars) record.stars = stars;
    // NaN fails the finite check below, so a missing time stays empty instead of reading as a best
    // of 0 seconds.
    float seconds = store.GetFloat(CourseBestTimeKey(course), std::numeric_limits<float>::quiet_NaN());
    if (std::isfinite(seconds) && seconds >= 0) record.bestSeconds = seconds;
    return record;
}

CourseRecord RecordWin(SettingsStore& store, int course, int stars, float seconds) {
    CourseRecord record = ReadCourseRecord(store, course);
    if (!record.stars || stars > *record.stars) {
        record.stars = stars;
        store.SetInt(CourseStarsKey(course), stars);
    }
    // Judged apart from the stars: with 2 stars and 40 s saved, a win with 3 stars in 50 s leaves
    // 3 stars and 40 s.
    if (std::isfinite(seconds) && seconds >= 0 && (!record.bestSeconds || seconds < *record.bestSeconds)) {
        record.bestSeconds = seconds;
        store.SetFloat(CourseBestTimeKey(course), seconds);
    }
    return record;
}

}  // namespace carpark
