#pragma once
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "platform/Application.h"
#include "platform/Random.h"

namespace platform {
class Preferences;
}

namespace quillory {

// Picks the seed of a deal, builds the unshuffled deck values with their jokers and shuffles
// them with the app's seeded generator.
class RandomnessScript : public engine::Component {
public:
    static constexpr int kJoker = 52;

    const char* TypeName() const override { return "RandomnessScript"; }

    std::vector<int> GetShuffledDeckValues();
    // What the last GetShuffledDeckValues dealt from: its seed, the mode and the composition.
    int32_t dealtSeed = 0;
    int32_t dealtMode = 1;
    int32_t dealtComposition = 0;
    int32_t GetNormalGameSeed(int isReplay);
    int32_t GetDailyChallengeSeed(int isReplay);
    std::vector<int> GetUnshuffledDeckValues() const;

    // The unshuffled entries of a deck composition (0, 1 or 2; anything else reads as 0).
    static std::vector<int> CompositionValues(int32_t currGame);
    // Seeds `random`, appends the composition's entries and the jokers and shuffles: the whole deal
    // of a seed, so that tools deal exactly as the game does.
    static std::vector<int> ShuffledDeckValues(platform::Random& random, int32_t seed, int32_t currGame);

    // The daily course: a local date as the number YYYYMMDD, and the seed of one of its holes
    // (0-based): -(days x 100 + hole + 1), days counted from 1970-01-01 to the date. Daily seeds
    // are negative, so they never meet the normal seed counter, which counts up from 1.
    static int32_t DateNumber(const platform::LocalDateTime& t);
    static int32_t DailyHoleSeed(int32_t date, int hole);
    // Days from 1970-01-01 to the date YYYYMMDD (proleptic Gregorian calendar).
    static int64_t DaysSinceEpoch(int32_t date);
    // Stores "DailySeed" for that hole of the daily course under way; nothing when no daily date is
    // stored, so a "DailySeed" stored by hand still deals.
    static void StoreDailySeed(platform::Preferences& prefs, int hole);
};

}  // namespace quillory
