#pragma once
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "platform/Random.h"

namespace quillory {

// Picks the seed of a deal, builds the unshuffled deck values with their jokers and shuffles
// them with the app's seeded generator.
class RandomnessScript : public engine::Component {
public:
    static constexpr int kJoker = 52;

    const char* TypeName() const override { return "RandomnessScript"; }

    std::vector<int> GetShuffledDeckValues();
    int32_t GetNormalGameSeed(int isReplay);
    int32_t GetDailyChallengeSeed(int isReplay);
    std::vector<int> GetUnshuffledDeckValues() const;

    // The unshuffled entries of a deck composition (0, 1 or 2; anything else reads as 0).
    static std::vector<int> CompositionValues(int32_t currGame);
    // Seeds `random`, appends the composition's entries and the jokers and shuffles: the whole deal
    // of a seed, so that tools deal exactly as the game does.
    static std::vector<int> ShuffledDeckValues(platform::Random& random, int32_t seed, int32_t currGame);
};

}  // namespace quillory
