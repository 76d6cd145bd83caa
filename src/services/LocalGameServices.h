#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Ui.h"
#include "platform/AppSettings.h"
#include "platform/Application.h"
#include "platform/DebugLog.h"
#include "platform/GameServices.h"
#include "services/LeaderboardStore.h"
#include "services/ServiceTicker.h"

struct sqlite3;

namespace services {

// The game services of the desktop game: sign-in as a local player profile (named by
// settings.playerName, else the operating system's user name), leaderboards in their own table
// of the preferences' SQLite file, and a leaderboard screen in the services layer listing rank,
// player and score, best (lowest) first, with the player's own entry. A sign-in fails when
// settings.signInSucceeds is false. Completions are posted to the scene.
//
// Construct it with the store's connection (platform::SqlitePreferences::Handle(); null keeps
// the leaderboards in memory), the settings, the application (local time) and the debug log,
// before the scene; keep it alive longer than any scene; after each scene is built, call
// AttachScene(scene, ctx.servicesLayer). The toast's timer is a routine of a ServiceTicker it
// adds there, so the scene's next wake-up includes it.
class LocalGameServices : public platform::GameServices {
public:
    LocalGameServices(sqlite3* db, const platform::AppSettings& settings, const platform::Application& clock,
                      platform::DebugLog& log);
    ~LocalGameServices() override;
    LocalGameServices(const LocalGameServices&) = delete;
    LocalGameServices& operator=(const LocalGameServices&) = delete;

    void AttachScene(engine::Scene* scene, engine::SceneObject* servicesLayer);

    void InitializeInstance(const platform::ClientConfiguration& config) override;
    bool IsActiveSocialPlatform() const override { return active_; }
    void Activate() override { active_ = true; }
    void Authenticate(std::function<void(bool success)> done) override;
    bool IsAuthenticated() const override { return authenticated_; }
    std::optional<platform::LocalPlayer> LocalUser() const override;
    void ShowLeaderboardUI() override;
    void LoadScores(const std::string& leaderboardId,
                    std::function<void(const std::optional<std::vector<platform::ScoreEntry>>&)> done) override;
    std::shared_ptr<platform::LeaderboardQuery> CreateLeaderboard() override;
    void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool success)> done) override;
    void SetGravityForPopups(platform::PopupGravity gravity) override;

    const std::string& PlayerName() const { return playerName_; }
    const std::string& PlayerId() const { return playerId_; }
    LeaderboardStore& Store() { return *store_; }

    // The back key, as the phone's leaderboard activity takes it: closes the leaderboard screen
    // and returns true; false when it is not up, and the key is the game's.
    bool HandleBack();

    // The leaderboard screen, for the back end and tests.
    bool IsLeaderboardShowing() const;
    engine::SceneObject* LeaderboardScreen() const { return screen_.get(); }
    // Rows as shown: "rank|player|score", then the player's own row last.
    std::vector<std::string> LeaderboardRows() const;
    void SetScreenScope(platform::TimeScope scope);
    // The daily course's leaderboard, today's scores.
    void ShowDailyBoard();
    bool IsToastShowing() const;

    // The operating system's name for the user running the game ("" when it has none).
    static std::string OsUserName();

    // Used by the queries.
    LeaderboardStore::Result RunQuery(const std::string& id, platform::TimeScope timeScope,
                                      platform::UserScope userScope, int fromRank, int count);
    void Deliver(std::function<void()> fn);

private:
    static constexpr int kScreenRows = 8;
    static constexpr double kToastSeconds = 2.5;
    void BuildScreen(engine::SceneObject* layer);
    void RefreshScreen();
    void ShowToast(const std::string& text);
    void PlaceToast();
    void StartToastTimer(ServiceTicker& ticker);

    sqlite3* ownDb_ = nullptr;  // in-memory tables when no store connection was given
    std::unique_ptr<LeaderboardStore> store_;
    const platform::Application& _clock;
    platform::DebugLog& _log;
    std::string courseLeaderboardId_;
    std::string dailyLeaderboardId_;
    bool screenDaily_ = false;  // the screen lists the daily leaderboard
    bool signInSucceeds_;
    std::string playerName_, playerId_;
    bool active_ = false;
    bool authenticated_ = false;
    platform::PopupGravity gravity_ = platform::PopupGravity::Top;
    platform::TimeScope screenScope_ = platform::TimeScope::AllTime;

    engine::Scene* scene_ = nullptr;
    engine::Ref<ServiceTicker> ticker_;
    engine::Ref<engine::SceneObject> screen_, toast_;
    engine::Ref<engine::Text> toastText_, ownRow_, emptyText_, subtitle_;
    std::vector<engine::Ref<engine::Text>> rankTexts_, nameTexts_, scoreTexts_;
    std::vector<engine::Ref<engine::Image>> tabImages_;
    double toastUntil_ = 0;  // scene time at which the sign-in toast goes
};

}  // namespace services
