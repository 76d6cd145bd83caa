#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class TimeScope { Today = 0, Week = 1, AllTime = 2 };
enum class UserScope { Global = 0, FriendsOnly = 1 };

struct ScoreEntry {
    std::string leaderboardId;
    std::string userId;
    std::string userName;
    int64_t value = 0;
    int rank = 0;
    std::string formattedValue;
    std::string date;  // local date of the report, "YYYY-MM-DD HH:MM:SS"
};

struct LocalPlayer {
    std::string id;
    std::string userName;
    bool authenticated = false;
};

struct ClientConfiguration {};  // the default configuration: no option set

// A configured leaderboard query; its load completes with a success flag, after which it
// exposes the loaded entries and the local player's own entry.
class LeaderboardQuery {
public:
    virtual ~LeaderboardQuery() = default;
    std::string id;
    TimeScope timeScope = TimeScope::AllTime;
    UserScope userScope = UserScope::Global;
    int fromRank = 0;  // range applies when both are at least 1
    int count = 0;
    void SetRange(int from, int n) {
        fromRank = from;
        count = n;
    }
    virtual void LoadScores(std::function<void(bool success)> done) = 0;
    virtual const std::vector<ScoreEntry>& Scores() const = 0;
    virtual std::optional<ScoreEntry> LocalUserScore() const = 0;
};

enum class PopupGravity { Top, Bottom };

// Player sign-in and leaderboards. Completions arrive on the main thread.
class GameServices {
public:
    virtual ~GameServices() = default;
    virtual void InitializeInstance(const ClientConfiguration& config) = 0;
    virtual bool IsActiveSocialPlatform() const = 0;
    virtual void Activate() = 0;
    virtual void Authenticate(std::function<void(bool success)> done) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual std::optional<LocalPlayer> LocalUser() const = 0;
    virtual void ShowLeaderboardUI() = 0;
    // Completes with the entries, or with nothing when the load gave no array.
    virtual void LoadScores(const std::string& leaderboardId,
                            std::function<void(const std::optional<std::vector<ScoreEntry>>&)> done) = 0;
    virtual std::shared_ptr<LeaderboardQuery> CreateLeaderboard() = 0;
    virtual void ReportScore(int64_t score, const std::string& leaderboardId,
                             std::function<void(bool success)> done) = 0;
    virtual void SetGravityForPopups(PopupGravity gravity) = 0;
};

}  // namespace platform
