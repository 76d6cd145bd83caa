#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "content/GameContent.h"

namespace platform {
class Preferences;
}

namespace quillory {

// What a stored number stands for; screens format a value by it.
enum class KeyKind { Count, Score, Seconds, Flag, Choice, Seed, Date };

// One key of the preferences store: its name exactly as stored files hold it, what it means, the
// default a read of a missing key gives, and the values the game itself ever writes under it.
// Values outside that range come only from a damaged or edited store.
struct StoredKey {
    const char* name;
    KeyKind kind;
    int32_t defaultValue;
    int32_t min;
    int32_t max;
    bool endsOnly = false;  // min or max, nothing between (a course of 9 or 18 holes)

    constexpr bool Holds(int32_t v) const { return endsOnly ? (v == min || v == max) : (v >= min && v <= max); }

    // The stored value as stored, or the default when the key is missing.
    int32_t Read(platform::Preferences& prefs) const;
    // The stored value when the game could have written it; the default otherwise (missing or bad).
    int32_t ReadChecked(platform::Preferences& prefs) const;
    // What a read gives (the stored value, or the default for a missing key) when the game could
    // have written it; nothing otherwise. Screens show nothing as kAbsentText.
    std::optional<int32_t> ReadValid(platform::Preferences& prefs) const;
    void Write(platform::Preferences& prefs, int32_t value) const;
    bool IsStored(platform::Preferences& prefs) const;
};

// How a screen shows a stored value that is missing where it must exist, or one the game
// could not have written.
inline constexpr const char* kAbsentText = "--";
// A value in decimal, or kAbsentText.
std::string NumberText(std::optional<int32_t> value);

namespace keys {

inline constexpr int32_t kMaxHoles = 18;         // the longer course; hole-score keys 0 to 17
inline constexpr int32_t kUnplayedHole = -1000;  // a hole score not yet played, shown as "-"
inline constexpr int32_t kBestHoleScore = -16;   // a won hole with the whole stock left
inline constexpr int32_t kWorstHoleScore = 35;   // a lost hole with every column card left
// The move counter and the clock stop at these, so every course the game records stays below the
// "no best yet" default of the bests.
inline constexpr int32_t kMaxMoves = 999999;
inline constexpr int32_t kMaxSeconds = 999999;  // 277 hours of play
inline constexpr int32_t kNoBest = 1000000;     // a best not yet set compares as this
inline constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
inline constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

// Course progress.
inline constexpr StoredKey TotalHoles{"TotalHoles", KeyKind::Count, 9, 9, kMaxHoles, true};
inline constexpr StoredKey CurrHoles{"CurrHoles", KeyKind::Count, 0, 0, kMaxHoles};
inline constexpr StoredKey CurrScore{"CurrScore", KeyKind::Score, 0, kMaxHoles* kBestHoleScore,
                                     kMaxHoles* kWorstHoleScore};
inline constexpr StoredKey CurrMoves{"CurrMoves", KeyKind::Count, 0, 0, kMaxMoves};
inline constexpr StoredKey CurrTime{"CurrTime", KeyKind::Seconds, 0, 0, kMaxSeconds};
inline constexpr StoredKey IsNewGame{"IsNewGame", KeyKind::Flag, 0, 0, 1};
inline constexpr StoredKey GameState{"GameState", KeyKind::Flag, 0, 0, 1};
// Hole scores, by hole index; kUnplayedHole (the default) marks a hole not played.
inline constexpr StoredKey kHoleScores[kMaxHoles] = {
    {"ScoreHole0", KeyKind::Score, kUnplayedHole, kBestHoleScore, kWorstHoleScore},
    {"ScoreHole1", KeyKind::Score, kUnplayedHole, kBestHoleScore, kWorstHoleScore},
    {"ScoreHole2", KeyKind::Score, kUnplayedHole, kBestHoleScore, kWorstHoleScore},
    {"ScoreHole3", KeyKind::Score, kUnplayedHole, kBestHoleScore, kWorstHoleScore},
    {"ScoreHole4", KeyKind::Score, kUnplayedHole, kBestHoleScore, kWorstHoleScore},
    {"ScoreHole5", KeyKind::Score, kUnplayedHole, kBestHoleScore, kWorstHoleScore},
    {"ScoreHole6", KeyKind::Score, kUnplayedHole, kBestHoleScore, kWorstHoleScore},
    {"ScoreHole7", KeyKind::Score, kUnplayedHole, kBestHoleScore, kWorstHoleScore},
    {"ScoreHole8", KeyKind::Score, kUnplayedHole, kBestHoleScore, kWorstHoleScore},
    {"ScoreHole9", KeyKind::Score, kUnplayedHole, kBestHoleScore, kWorstHoleScore},
    {"ScoreHole10", KeyKind::Score, kUnplayedHole, kBestHoleScore, kWorstHoleScore},
    {"ScoreHole11", KeyKind::Score, kUnplayedHole, kBestHoleScore, kWorstHoleScore},
    {"ScoreHole12", KeyKind::Score, kUnplayedHole, kBestHoleScore, kWorstHoleScore},
    {"ScoreHole13", KeyKind::Score, kUnplayedHole, kBestHoleScore, kWorstHoleScore},
    {"ScoreHole14", KeyKind::Score, kUnplayedHole, kBestHoleScore, kWorstHoleScore},
    {"ScoreHole15", KeyKind::Score, kUnplayedHole, kBestHoleScore, kWorstHoleScore},
    {"ScoreHole16", KeyKind::Score, kUnplayedHole, kBestHoleScore, kWorstHoleScore},
    {"ScoreHole17", KeyKind::Score, kUnplayedHole, kBestHoleScore, kWorstHoleScore},
};
// The hole-score key of a hole, or nullptr for an index past the longest course.
inline const StoredKey* HoleScore(int64_t hole) { return hole >= 0 && hole < kMaxHoles ? &kHoleScores[hole] : nullptr; }

// The par of each hole of the course in play, written when the hole's score is stored (or later,
// once the solver has proven it); kUnknownPar while unknown.
inline constexpr int32_t kUnknownPar = -1000;
inline constexpr StoredKey kHolePars[kMaxHoles] = {
    {"ParHole0", KeyKind::Score, kUnknownPar, kBestHoleScore, kWorstHoleScore},
    {"ParHole1", KeyKind::Score, kUnknownPar, kBestHoleScore, kWorstHoleScore},
    {"ParHole2", KeyKind::Score, kUnknownPar, kBestHoleScore, kWorstHoleScore},
    {"ParHole3", KeyKind::Score, kUnknownPar, kBestHoleScore, kWorstHoleScore},
    {"ParHole4", KeyKind::Score, kUnknownPar, kBestHoleScore, kWorstHoleScore},
    {"ParHole5", KeyKind::Score, kUnknownPar, kBestHoleScore, kWorstHoleScore},
    {"ParHole6", KeyKind::Score, kUnknownPar, kBestHoleScore, kWorstHoleScore},
    {"ParHole7", KeyKind::Score, kUnknownPar, kBestHoleScore, kWorstHoleScore},
    {"ParHole8", KeyKind::Score, kUnknownPar, kBestHoleScore, kWorstHoleScore},
    {"ParHole9", KeyKind::Score, kUnknownPar, kBestHoleScore, kWorstHoleScore},
    {"ParHole10", KeyKind::Score, kUnknownPar, kBestHoleScore, kWorstHoleScore},
    {"ParHole11", KeyKind::Score, kUnknownPar, kBestHoleScore, kWorstHoleScore},
    {"ParHole12", KeyKind::Score, kUnknownPar, kBestHoleScore, kWorstHoleScore},
    {"ParHole13", KeyKind::Score, kUnknownPar, kBestHoleScore, kWorstHoleScore},
    {"ParHole14", KeyKind::Score, kUnknownPar, kBestHoleScore, kWorstHoleScore},
    {"ParHole15", KeyKind::Score, kUnknownPar, kBestHoleScore, kWorstHoleScore},
    {"ParHole16", KeyKind::Score, kUnknownPar, kBestHoleScore, kWorstHoleScore},
    {"ParHole17", KeyKind::Score, kUnknownPar, kBestHoleScore, kWorstHoleScore},
};
inline const StoredKey* HolePar(int64_t hole) { return hole >= 0 && hole < kMaxHoles ? &kHolePars[hole] : nullptr; }
// Holes ever finished at or under their par, over every course.
inline constexpr StoredKey HolesAtOrUnderPar{"HolesAtOrUnderPar", KeyKind::Count, 0, 0, kInt32Max};

// Course bests, each the lowest over finished courses; "HighScore" is written with the other
// two at the first finished course, so its presence stands for all three.
inline constexpr StoredKey HighScore{"HighScore", KeyKind::Score, kNoBest, kMaxHoles* kBestHoleScore,
                                     kMaxHoles* kWorstHoleScore};
inline constexpr StoredKey MinMoves{"MinMoves", KeyKind::Count, kNoBest, 0, kMaxMoves};
inline constexpr StoredKey bTime{"bTime", KeyKind::Seconds, kNoBest, 0, kMaxSeconds};

// Deal and seed. Seeds count on and wrap in 32 bits, so every value is one the game can reach.
inline constexpr StoredKey currentSeedValue{"currentSeedValue", KeyKind::Seed, 0, kInt32Min, kInt32Max};
inline constexpr StoredKey IsReplay{"IsReplay", KeyKind::Flag, 0, 0, 1};
inline constexpr StoredKey LastMode{"LastMode", KeyKind::Choice, 1, 1, 2};  // 1 normal, 2 daily
inline constexpr StoredKey DailySeed{"DailySeed", KeyKind::Seed, 0, kInt32Min, kInt32Max};
inline constexpr StoredKey currGame{"currGame", KeyKind::Choice, 0, 0, 2};  // deck composition
// The daily course: the local date it began as YYYYMMDD (its deals come from that date alone), and
// its own best, the lowest score of a finished daily course.
inline constexpr int32_t kFirstDate = 19700101;
inline constexpr int32_t kLastDate = 99991231;
inline constexpr StoredKey DailyDate{"DailyDate", KeyKind::Date, 0, kFirstDate, kLastDate};
inline constexpr StoredKey DailyHighScore{"DailyHighScore", KeyKind::Score, kNoBest, 9 * kBestHoleScore,
                                          9 * kWorstHoleScore};

// Settings: on only when exactly 1.
inline constexpr StoredKey Sound{"Sound", KeyKind::Flag, 1, 0, 1};
inline constexpr StoredKey Music{"Music", KeyKind::Flag, 0, 0, 1};
inline constexpr StoredKey Vib{"Vib", KeyKind::Flag, 1, 0, 1};
inline constexpr StoredKey Notif{"Notif", KeyKind::Flag, 1, 0, 1};
inline constexpr StoredKey Par{"Par", KeyKind::Flag, 1, 0, 1};  // the hole's par and the winnable mark
// "Show ads": 0 stops the interstitials and the banner (read at each request), until set to 1.
inline constexpr StoredKey ShowAds{"ShowAds", KeyKind::Flag, 1, 0, 1};

// Appearance. "Card Back" is read only when stored; without it the theme chooses the back.
inline constexpr StoredKey ThemeSelected{"ThemeSelected", KeyKind::Choice, 0, 0, content::kThemeCount - 1};
inline constexpr StoredKey CardFace{"Card Face", KeyKind::Choice, 0, 0, content::kFaceSetCount - 1};
inline constexpr StoredKey CardBack{"Card Back", KeyKind::Choice, 0, 0, content::kBackCount - 1};
inline constexpr StoredKey RedThemeShowed{"RedThemeShowed", KeyKind::Flag, 1, 0, 1};

// Services.
inline constexpr StoredKey IsFirstTimeGPGS{"IsFirstTimeGPGS", KeyKind::Flag, 0, 0, 1};
inline constexpr StoredKey ADSRemove{"ADSRemove", KeyKind::Flag, 0, 0, 1};  // written, never read

// Every key, hole scores included, in the order above.
inline constexpr const StoredKey* kAll[] = {
    &TotalHoles,
    &CurrHoles,
    &CurrScore,
    &CurrMoves,
    &CurrTime,
    &IsNewGame,
    &GameState,
    &kHoleScores[0],
    &kHoleScores[1],
    &kHoleScores[2],
    &kHoleScores[3],
    &kHoleScores[4],
    &kHoleScores[5],
    &kHoleScores[6],
    &kHoleScores[7],
    &kHoleScores[8],
    &kHoleScores[9],
    &kHoleScores[10],
    &kHoleScores[11],
    &kHoleScores[12],
    &kHoleScores[13],
    &kHoleScores[14],
    &kHoleScores[15],
    &kHoleScores[16],
    &kHoleScores[17],
    &HighScore,
    &MinMoves,
    &bTime,
    &currentSeedValue,
    &IsReplay,
    &LastMode,
    &DailySeed,
    &currGame,
    &Sound,
    &Music,
    &Vib,
    &Notif,
    &Par,
    &ShowAds,
    &ThemeSelected,
    &CardFace,
    &CardBack,
    &RedThemeShowed,
    &IsFirstTimeGPGS,
    &ADSRemove,
    &kHolePars[0],
    &kHolePars[1],
    &kHolePars[2],
    &kHolePars[3],
    &kHolePars[4],
    &kHolePars[5],
    &kHolePars[6],
    &kHolePars[7],
    &kHolePars[8],
    &kHolePars[9],
    &kHolePars[10],
    &kHolePars[11],
    &kHolePars[12],
    &kHolePars[13],
    &kHolePars[14],
    &kHolePars[15],
    &kHolePars[16],
    &kHolePars[17],
    &HolesAtOrUnderPar,
    &DailyDate,
    &DailyHighScore,
};

}  // namespace keys
}  // namespace quillory
