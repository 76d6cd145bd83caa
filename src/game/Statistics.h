#pragma once
#include <cstdint>
#include <optional>

namespace platform {
class Preferences;
}

namespace quillory {

// The statistics players ask for, kept in the store's statistics table (Preferences::GetStat):
// holes played and won, the current and the longest run of holes won, the best course of each
// length, and the courses finished, daily ones among them. A hole counts once, at its end, in the
// group that stores its score; a course counts once, when it ends. Replays count nowhere.
namespace stats {

inline constexpr const char* kHolesPlayed = "HolesPlayed";
inline constexpr const char* kHolesWon = "HolesWon";
inline constexpr const char* kCurrentRun = "CurrentWinRun";  // holes won in a row, up to the last one
inline constexpr const char* kLongestRun = "LongestWinRun";
inline constexpr const char* kBest9 = "Best9HoleCourse";  // courses chosen by length only
inline constexpr const char* kBest18 = "Best18HoleCourse";
inline constexpr const char* kCoursesFinished = "CoursesFinished";  // every course, daily ones too
inline constexpr const char* kDailyCoursesFinished = "DailyCoursesFinished";
// Set when the course in play has been counted, cleared when a course starts: the end of a course
// can be reached again (the finish screen, a second showing of the game panel) without counting twice.
inline constexpr const char* kCourseCounted = "CourseCounted";

// A counter as stored; a negative one (from a damaged file) reads as 0.
int32_t Count(platform::Preferences& prefs, const char* name);
// The best course score of 9 or 18 holes, nothing before the first finished course of that length.
std::optional<int32_t> BestCourse(platform::Preferences& prefs, int holes);
// Holes won out of holes played, as a whole percentage; nothing before the first hole.
std::optional<int32_t> WinRate(platform::Preferences& prefs);

// At the end of a counted hole, inside the group that stores its score.
void CountHole(platform::Preferences& prefs, bool won);
// At the end of a course of `holes` holes scoring `score` (a daily course when `daily`); once per
// course, until CourseStarted.
void CountCourse(platform::Preferences& prefs, int holes, bool daily, int32_t score);
void CourseStarted(platform::Preferences& prefs);

}  // namespace stats
}  // namespace quillory
