#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "leaderboard/LoadScoreRequest.h"
#include "platform/Services.h"

namespace quillory {

// The wrapper over the game-services SDK: sign-in, the leaderboard screen, score loads through a
// queue that runs one request at a time, and score reports. Its state is static; the component
// only registers itself (and, being the scene's, gives the static side its SDK).
class PlayServicesScript : public engine::Component {
public:
    // An event without arguments; handlers are removed by the token Subscribe returned.
    class Event {
    public:
        int Subscribe(std::function<void()> handler) {
            handlers_.emplace_back(++lastToken_, std::move(handler));
            return lastToken_;
        }
        void Unsubscribe(int token) {
            for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
                if (it->first == token) {
                    handlers_.erase(it);
                    return;
                }
        }
        bool HasSubscribers() const { return !handlers_.empty(); }
        size_t SubscriberCount() const { return handlers_.size(); }
        // A handler may subscribe or unsubscribe while it runs: raise over a copy.
        void Raise() const {
            const auto copy = handlers_;
            for (const auto& h : copy)
                if (h.second) h.second();
        }
        void Clear() { handlers_.clear(); }

    private:
        std::vector<std::pair<int, std::function<void()>>> handlers_;
        int lastToken_ = 0;
    };

    using LocalUserScoreCallback =
        std::function<void(const std::string& leaderboardName, const std::optional<platform::ScoreEntry>& score)>;

    const char* TypeName() const override { return "PlayServicesScript"; }
    void Awake() override;
    void OnDestroy() override;

    static PlayServicesScript* Instance() { return instance_; }

    static void Init();
    static bool IsInitialized();
    static std::optional<platform::LocalPlayer> LocalUser();
    static void ShowLeaderboardUI();
    static void LoadLocalUserScore(const std::string& leaderboardName, LocalUserScoreCallback callback);
    // Queues a load of any shape (plain by id, a range, a scope); LoadLocalUserScore is one of them.
    static void EnqueueLoadScoreRequest(LoadScoreRequest request);
    static void ReportScore(int64_t score, const std::optional<std::string>& leaderboardName,
                            std::function<void(bool)> callback);

    static Event UserLoginSucceeded;
    static Event UserLoginFailed;

    // For dumps and tests.
    static size_t QueueLength() { return loadScoreRequests.size(); }
    static bool IsLoadingScore() { return isLoadingScore; }

private:
    static void ProcessAuthentication(bool success);
    static void DoNextLoadScoreRequest();
    static void DoReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> callback);
    static platform::GameServices* Sdk();
    static void Debug(const std::string& message);
    static void ResetLaunchState();

    static PlayServicesScript* instance_;
    static platform::Services* services_;
    static bool isLoadingScore;
    static std::deque<LoadScoreRequest> loadScoreRequests;
    // Bumped at every launch, so a completion left over from an earlier scene is ignored.
    static uint64_t launch_;
};

}  // namespace quillory
