#pragma once
#include <optional>
#include <string>

#include "engine/Component.h"
#include "platform/GameServices.h"

namespace quillory {

// Ties the game to the game-services wrapper: the leaderboard button, the sign-in events while
// active, and the entry point the game calls after storing a new best course score.
class GPGSScript : public engine::Component {
public:
    explicit GPGSScript(std::string courseLeaderboardId, std::string dailyLeaderboardId = "")
        : courseLeaderboardId_(std::move(courseLeaderboardId)), dailyLeaderboardId_(std::move(dailyLeaderboardId)) {}
    const char* TypeName() const override { return "GPGSScript"; }

    void OnEnable() override;
    void OnDisable() override;

    void ShowLeaderboard();
    // Signed in: reports the stored "HighScore" to the course leaderboard; otherwise nothing.
    void SendScoreToLeaderBoard();

    // Signed in: reports the score of a finished daily course to the daily leaderboard, whose
    // today scope lists the day's best of every player; otherwise nothing.
    void SendDailyScoreToLeaderBoard(int64_t score);

    const std::string& CourseLeaderboardId() const { return courseLeaderboardId_; }
    const std::string& DailyLeaderboardId() const { return dailyLeaderboardId_; }

private:
    void OnUserLoginSucceeded();
    void OnUserLoginFailed();
    void OnLocalUserScoreLoaded(const std::string& leaderboardName, const std::optional<platform::ScoreEntry>& score);

    std::string courseLeaderboardId_;
    std::string dailyLeaderboardId_;
    int succeededToken_ = 0;
    int failedToken_ = 0;
};

}  // namespace quillory
