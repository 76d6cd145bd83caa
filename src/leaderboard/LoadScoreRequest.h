#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/GameServices.h"

namespace quillory {

// Entries as a score load delivers them. A slot may be empty: the local player's own entry when
// the player has none on that leaderboard.
using ScoreEntries = std::vector<std::optional<platform::ScoreEntry>>;
using LoadScoreCallback =
    std::function<void(const std::string& leaderboardName, const std::optional<ScoreEntries>& entries)>;

// One queued leaderboard score load.
struct LoadScoreRequest {
    bool useLeaderboardDefault = false;  // plain load by id; fields 2 and 5 to 8 are ignored
    bool loadLocalUserScore = false;     // deliver only the signed-in player's entry
    std::string leaderboardName;         // handed back to the callback
    std::string leaderboardId;           // the leaderboard queried
    int fromRank = -1;                   // the range applies only when this and scoreCount are >= 1
    int scoreCount = -1;
    platform::TimeScope timeScope = platform::TimeScope::AllTime;
    platform::UserScope userScope = platform::UserScope::Global;
    LoadScoreCallback callback;
};

}  // namespace quillory
