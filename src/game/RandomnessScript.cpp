#include "game/RandomnessScript.h"

#include <algorithm>
#include <optional>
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

int32_t RandomnessScript::GetDailyChallengeSeed(int isReplay) {
    platform::Preferences& prefs = *Services().prefs;
    // The daily seed is the same for a replay; the request is used up all the same, or the next
    // normal deal would take it for its own.
    if (isReplay == 1) keys::IsReplay.Write(prefs, 0);
    return keys::DailySeed.Read(prefs);
}

int32_t RandomnessScript::DateNumber(const platform::LocalDateTime& t) {
    return static_cast<int32_t>(std::clamp(t.year, 0, 9999) * 10000 + std::clamp(t.month, 1, 12) * 100 +
                                std::clamp(t.day, 1, 31));
}

int64_t RandomnessScript::DaysSinceEpoch(int32_t date) {
    // The civil-calendar day count: years start in March, so the leap day ends a year.
    int64_t y = date / 10000;
    const int64_t m = (date / 100) % 100;
    const int64_t d = date % 100;
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int32_t RandomnessScript::DailyHoleSeed(int32_t date, int hole) {
    // Dates run from 1970 to 9999 and holes to 99: the seed stays well inside 32 bits.
    const int64_t days = DaysSinceEpoch(std::clamp(date, keys::kFirstDate, keys::kLastDate));
    const int64_t h = std::clamp<int64_t>(hole, 0, 98);
    return static_cast<int32_t>(-(days * 100 + h + 1));
}

void RandomnessScript::StoreDailySeed(platform::Preferences& prefs, int hole) {
    const std::optional<int32_t> date = keys::DailyDate.ReadValid(prefs);
    if (!date || !keys::DailyDate.IsStored(prefs)) return;
    keys::DailySeed.Write(prefs, DailyHoleSeed(*date, hole));
}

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
    dealtSeed = seed;
    // A stored value out of range deals as its default does.
    dealtMode = keys::LastMode.ReadChecked(prefs);
    dealtComposition = keys::currGame.ReadChecked(prefs);
    return ShuffledDeckValues(random, seed, dealtComposition);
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
