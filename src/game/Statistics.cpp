/*
 * Keeps the play counters and best course scores straight in the preferences store, with no copy
 * in memory. Counters go up through Add, which reads them through Count, so a negative stored
 * value counts on from 0. CourseStarted has to run before the next course ends, or CountCourse
 * takes that course for one already counted.
 */
#include "game/Statistics.h"

#include <algorithm>

#include "game/StoredKeys.h"
#include "platform/Preferences.h"

namespace quillory::stats {

namespace {
// Counters stop at the top of their range rather than wrap.
void Add(platform::Preferences& prefs, const char* name, int32_t by) {
    // Summed in 64 bits, because a counter already at the 32-bit maximum would overflow before the
    // cap applies.
    const int64_t v = static_cast<int64_t>(Count(prefs, name)) + by;
    prefs.SetStat(name, static_cast<int32_t>(std::min<int64_t>(v, keys::kInt32Max)));
}

const char* BestName(int holes) { return holes == 18 ? kBest18 : holes == 9 ? kBest9 : nullptr; }
}  // namespace

int32_t Count(platform::Preferences& prefs, const char* name) { return std::max(prefs.GetStat(name, 0), 0); }

// Lengths other than 9 and 18 have no stored best. For 9 holes the accepted range is -144 to 315.
std::optional<int32_t> BestCourse(platform::Preferences& prefs, int holes) {
    const char* name = BestName(holes);
    if (!name || !prefs.HasStat(name)) return std::nullopt;
    const int32_t best = prefs.GetStat(name, 0);
    // A best no course of that length can score is none.
    if (best < holes * keys::kBestHoleScore || best > holes * keys::kWorstHoleScore) return std::nullopt;
    return best;
}

std::optional<int32_t> WinRate(platform::Preferences& prefs) {
    const int64_t played = Count(prefs, kHolesPlayed);
    if (played == 0) return std::nullopt;
    // Wins are capped at holes played, so the rate cannot pass 100.
    const int64_t won = std::min<int64_t>(Count(prefs, kHolesWon), played);
    // Half the divisor rounds to nearest: 2 won of 3 gives (200 + 1) / 3 = 67.
    return static_cast<int32_t>((won * 100 + played / 2) / played);
}

void CountHole(platform::Preferences& prefs, bool won) {
    Add(prefs, kHolesPlayed, 1);
    if (!won) {
        prefs.SetStat(kCurrentRun, 0);
        return;
    }
    Add(prefs, kHolesWon, 1);
    Add(prefs, kCurrentRun, 1);
    if (Count(prefs, kCurrentRun) > Count(prefs, kLongestRun)) prefs.SetStat(kLongestRun, Count(prefs, kCurrentRun));
}

void CountCourse(platform::Preferences& prefs, int holes, bool daily, int32_t score) {
    if (prefs.GetStat(kCourseCounted, 0) == 1) return;
    prefs.SetStat(kCourseCounted, 1);
    Add(prefs, kCoursesFinished, 1);
    if (daily) {
        Add(prefs, kDailyCoursesFinished, 1);
        return;
    }
    const char* name = BestName(holes);
    if (!name) return;
    const std::optional<int32_t> best = BestCourse(prefs, holes);
    // Lower is better, and an out-of-range stored best reads as none, so the new score replaces
    // it.
    if (!best || score < *best) prefs.SetStat(name, score);
}

void CourseStarted(platform::Preferences& prefs) { prefs.SetStat(kCourseCounted, 0); }

}  // namespace quillory::stats
