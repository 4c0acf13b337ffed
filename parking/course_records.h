#pragma once
// A course's score and what is kept of it: stars from the hits a win took, and the best stars and
// best time of every beaten course, saved under "CourseStars<N>" and "CourseBestTime<N>".
#include <optional>
#include <string>

namespace carpark {

class SettingsStore;

inline constexpr int kMaxStars = 3;

// 3 with no hit, 2 with one or two, 1 with three; 0 from four on (a failed course).
int StarsForHits(int hits);

// Filled then empty stars, three in all: "★★☆". Outside 0..3 the count is clamped.
std::string StarText(int stars);

struct CourseRecord {
    std::optional<int> stars;          // best stars, 0..3
    std::optional<float> bestSeconds;  // best time, finite and not negative
};

// What is saved for `course`. A stored value of the wrong type, negative, above three stars or
// not finite reads as none, so a damaged record never blocks a real one.
CourseRecord ReadCourseRecord(const SettingsStore& store, int course);

// Keeps the better of the saved record and this win (more stars, less time, each on its own) and
// returns the record as it now stands. Writes only what changed; saving is the caller's.
CourseRecord RecordWin(SettingsStore& store, int course, int stars, float seconds);

}  // namespace carpark
