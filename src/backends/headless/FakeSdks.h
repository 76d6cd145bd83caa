#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/Recorder.h"
#include "engine/Scene.h"
#include "platform/AdMediation.h"
#include "platform/GameServices.h"

namespace headless {

// Records every call and answers as the script says. Callbacks are posted to the scene, so they
// arrive at the start of the next frame like those of a real SDK.
class FakeAdMediation : public platform::AdMediation {
public:
    explicit FakeAdMediation(Recorder& rec) : rec_(rec) {}
    void AttachScene(engine::Scene* scene) { scene_ = scene; }

    void SetMetaData(const std::string& key, const std::string& value) override;
    void ValidateIntegration() override;
    std::string EngineVersion() const override { return "headless-1.0"; }
    void Init(const std::string& appKey) override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitialReady; }
    void ShowInterstitial(const std::string& placementOrId) override;
    void SkipNextInterstitial() override;
    void LoadBanner(platform::BannerSize size, platform::BannerPosition position) override;
    void DestroyBanner() override;
    bool IsRewardedVideoAvailable() const override { return rewardedAvailable; }
    void ShowRewardedVideo() override;
    void LaunchTestSuite() override;
    void OnApplicationPause(bool paused) override;
    platform::AdMediationEvents& Events() override { return events_; }

    // Delivers a callback at the start of the next frame (at once when no scene is attached).
    void Post(std::function<void(platform::AdMediationEvents&)> deliver);

    bool interstitialReady = false;
    bool rewardedAvailable = false;
    bool initialized = false;
    bool bannerLoaded = false;
    bool testSuiteOpen = false;
    int loadRequests = 0;
    std::string lastShownId;
    std::map<std::string, std::string> metaData;
    std::string appKeyHash;  // never the key itself: only whether one was given and its length

private:
    Recorder& rec_;
    engine::Scene* scene_ = nullptr;
    platform::AdMediationEvents events_;
};

class FakeLeaderboardQuery;

// Sign-in, leaderboards and reports, answered as scripted. By default a sign-in succeeds and
// loads complete on the next frame; both can be held back to test the paths that never finish.
class FakeGameServices : public platform::GameServices {
public:
    enum class Answer { Succeed, Fail, Never };
    explicit FakeGameServices(Recorder& rec) : rec_(rec) {}
    void AttachScene(engine::Scene* scene) { scene_ = scene; }

    void InitializeInstance(const platform::ClientConfiguration& config) override;
    bool IsActiveSocialPlatform() const override { return active_; }
    void Activate() override;
    void Authenticate(std::function<void(bool)> done) override;
    bool IsAuthenticated() const override { return authenticated_; }
    std::optional<platform::LocalPlayer> LocalUser() const override;
    void ShowLeaderboardUI() override;
    void LoadScores(const std::string& leaderboardId,
                    std::function<void(const std::optional<std::vector<platform::ScoreEntry>>&)> done) override;
    std::shared_ptr<platform::LeaderboardQuery> CreateLeaderboard() override;
    void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) override;
    void SetGravityForPopups(platform::PopupGravity gravity) override;

    // Script controls.
    Answer signInAnswer = Answer::Succeed;
    Answer loadAnswer = Answer::Succeed;
    std::string playerName = "Player";
    std::vector<platform::ScoreEntry> scores;  // what loads return
    int leaderboardShown = 0;
    // Completes the oldest held sign-in or load (those answered Never); false when none waits.
    bool CompleteHeldSignIn(bool success);
    bool CompleteHeldLoad(bool success);
    size_t HeldLoads() const { return heldLoads_.size(); }
    void SignOut() { authenticated_ = false; }

private:
    friend class FakeLeaderboardQuery;
    void Deliver(std::function<void()> fn);
    Recorder& rec_;
    engine::Scene* scene_ = nullptr;
    bool active_ = false;
    bool authenticated_ = false;
    std::deque<std::function<void(bool)>> heldSignIns_;
    std::deque<std::function<void(bool)>> heldLoads_;
};

}  // namespace headless
