#pragma once
#include <optional>
#include <vector>

#include "platform/GameServices.h"

namespace services {

class LocalGameServices;

// A leaderboard query answered from the local leaderboard table; its load completes at the start
// of the next frame, like an SDK's.
class LocalLeaderboardQuery : public platform::LeaderboardQuery {
public:
    explicit LocalLeaderboardQuery(LocalGameServices& owner) : owner_(owner) {}
    void LoadScores(std::function<void(bool success)> done) override;
    const std::vector<platform::ScoreEntry>& Scores() const override { return scores_; }
    std::optional<platform::ScoreEntry> LocalUserScore() const override { return local_; }

private:
    LocalGameServices& owner_;
    std::vector<platform::ScoreEntry> scores_;
    std::optional<platform::ScoreEntry> local_;
};

}  // namespace services
