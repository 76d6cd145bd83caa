#include "game/RandomnessScript.h"

#include <utility>

#include "engine/Scene.h"
#include "game/StoredKeys.h"
#include "platform/Services.h"

namespace quillory {

namespace {
// Seeds count on in 64 bits and wrap into the 32-bit range, so a stored extreme never overflows.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
}  // namespace

int32_t RandomnessScript::GetNormalGameSeed(int isReplay) {
    platform::Preferences& prefs = *Services().prefs;
    platform::WriteGroup seedTaken(prefs);  // a consumed replay and its seed go together
    int64_t v = keys::currentSeedValue.Read(prefs);
    if (isReplay == 1) {
        keys::IsReplay.Write(prefs, 0);
        v -= 1;
    }
    const int32_t seed = Wrap(v + 1);
    keys::currentSeedValue.Write(prefs, seed);
    return seed;
}

int32_t RandomnessScript::GetDailyChallengeSeed(int) { return keys::DailySeed.Read(*Services().prefs); }

std::vector<int> RandomnessScript::GetUnshuffledDeckValues() const {
    std::vector<int> values;
    values.reserve(52);
    for (int v = 0; v < 52; ++v) values.push_back(v);
    return values;
}

std::vector<int> RandomnessScript::CompositionValues(int32_t currGame) {
    std::vector<int> values;
    values.reserve(110);
    if (currGame == 1) {
        for (int rep = 0; rep < 4; ++rep)
            for (int v = 13; v <= 38; ++v) values.push_back(v);
    } else if (currGame == 2) {
        for (int rep = 0; rep < 2; ++rep)
            for (int v = 0; v < 52; ++v) values.push_back(v);
    } else {
        // Composition 0, and any stored value the game does not know: a deal needs a full deck.
        for (int v = 0; v < 52; ++v) values.push_back(v);
    }
    return values;
}

std::vector<int> RandomnessScript::GetShuffledDeckValues() {
    platform::Preferences& prefs = *Services().prefs;
    platform::Random& random = *Services().random;
    const int32_t isReplay = keys::IsReplay.Read(prefs);
    const int32_t lastMode = keys::LastMode.Read(prefs);
    int32_t seed = 0;
    if (lastMode == 1)
        seed = GetNormalGameSeed(isReplay);
    else if (lastMode == 2)
        seed = GetDailyChallengeSeed(isReplay);
    return ShuffledDeckValues(random, seed, keys::currGame.Read(prefs));
}

std::vector<int> RandomnessScript::ShuffledDeckValues(platform::Random& random, int32_t seed, int32_t currGame) {
    random.InitState(seed);
    std::vector<int> values = CompositionValues(currGame);
    const int jokers = random.Range(3, 6);
    for (int j = 0; j < jokers; ++j) values.push_back(kJoker);

    const int n = static_cast<int>(values.size());
    for (int i = 0; i < n; ++i) {
        const int j = random.Range(i, n);
        std::swap(values[static_cast<size_t>(i)], values[static_cast<size_t>(j)]);
    }
    return values;
}

}  // namespace quillory
