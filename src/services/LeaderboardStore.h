#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/DebugLog.h"
#include "platform/GameServices.h"

struct sqlite3;

namespace services {

// Leaderboard scores in their own table of the preferences' SQLite file: one row per report.
// A leaderboard lists each player's best (lowest) score within the time scope, best first;
// ties go to the earlier report. Every value is bound, never spliced into SQL.
class LeaderboardStore {
public:
    static constexpr int kDefaultCount = 25;  // entries a query without a range returns

    struct Result {
        bool ok = false;
        std::vector<platform::ScoreEntry> entries;  // the requested range of the ranked list
        std::optional<platform::ScoreEntry> local;  // the local player's own entry, wherever it ranks
        int total = 0;                              // players in the ranked list
    };

    // `db` belongs to the caller and outlives the store; null makes every call fail quietly.
    LeaderboardStore(sqlite3* db, platform::DebugLog& log);

    bool Report(const std::string& leaderboardId, const std::string& playerId, const std::string& playerName,
                int64_t score, const platform::LocalDateTime& when);
    // fromRank and count apply when both are at least 1; otherwise the first kDefaultCount.
    // With FriendsOnly the list holds the local player alone: a local profile has no friends.
    Result Query(const std::string& leaderboardId, platform::TimeScope timeScope, platform::UserScope userScope,
                 int fromRank, int count, const std::string& localPlayerId, const platform::LocalDateTime& now);
    bool IsUsable() const { return usable_; }

    static std::string DateText(const platform::LocalDateTime& t);
    // The earliest report time a scope includes: today's midnight, seven days ago, or "".
    static std::string ScopeStart(platform::TimeScope scope, const platform::LocalDateTime& now);

private:
    void Fail(const std::string& what);
    sqlite3* db_;
    platform::DebugLog& _log;
    bool usable_ = false;
    bool failureLogged_ = false;
};

}  // namespace services
