#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Ui.h"
#include "platform/AdMediation.h"
#include "platform/AppSettings.h"
#include "platform/DebugLog.h"
#include "services/ServiceTicker.h"

namespace services {

// The ad-mediation SDK of the desktop game: house ads of our own, no network. Loads complete
// after settings.adLoadDelaySeconds on the scene's clock; an interstitial or rewarded video is a
// full-screen creative in the services layer with a close button that closes it at once; a
// banner sits at the bottom (or top). A closed interstitial or rewarded video is followed by
// the next one loading on its own. Callbacks arrive as a mediation SDK gives them (ready,
// opened, show succeeded, impression data, closed; reward earned before closed), posted to the
// scene so they run on the main thread at the start of a frame.
//
// While an interstitial or rewarded video is up the app is paused under it (Scene::PauseForOverlay
// with our layer as the overlay): the game hears OnApplicationPause and stands still until the
// last full-screen creative closes.
//
// The house interstitial rotates through creatives that promote what the game has: the other
// table theme, a face set and a card back the player does not use (read from the store at each
// show), the daily course and the statistics. A tap on the creative is its call to action: the
// click is reported, the ad closes, and then the scene operation it names runs (a creative whose
// operation the scene lacks is left out of the rotation).
//
// Interstitials are paced as mediation networks pace them: the first request of a session finds
// none ready (settings.interstitialAtSessionStart), and one shows only after
// settings.interstitialIntervalSeconds of play since the session started and since the last one
// closed. Play is scene time in the foreground with no full-screen ad up; a session is one launch.
// A held request is answered as a capped placement: not ready, a load or show fails with 524.
// SkipNextInterstitial holds the request made in the same frame the same way (the player goes
// back to a course), whatever the play clock says.
//
// Construct it once, before the scene, and keep it alive longer than any scene; after each
// scene is built, call AttachScene(scene, ctx.servicesLayer). Its loads are routines of a
// ServiceTicker it adds there, so the scene's next wake-up includes a pending load.
class LocalAdMediation : public platform::AdMediation {
public:
    static constexpr const char* kNetwork = "house";
    static constexpr size_t kRememberedCallbacks = 8;  // as many as the test-suite panel has room for

    LocalAdMediation(const platform::AppSettings& settings, platform::DebugLog& log);
    void AttachScene(engine::Scene* scene, engine::SceneObject* servicesLayer);

    void SetMetaData(const std::string& key, const std::string& value) override;
    void ValidateIntegration() override;
    std::string EngineVersion() const override { return "quillory-house-1.0"; }
    void Init(const std::string& appKey) override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitial_.ready && !PacingHolds(); }
    void ShowInterstitial(const std::string& placementOrId) override;
    void SkipNextInterstitial() override;
    void LoadBanner(platform::BannerSize size, platform::BannerPosition position) override;
    void DestroyBanner() override;
    bool IsRewardedVideoAvailable() const override { return rewarded_.ready; }
    void ShowRewardedVideo() override;
    void LaunchTestSuite() override;
    void OnApplicationPause(bool paused) override;
    platform::AdMediationEvents& Events() override { return events_; }

    // The back key, as a phone's ad activity takes it: closes the topmost screen of ours (the
    // test suite, a rewarded video, an interstitial) and returns true; false when none is up,
    // and the key is the game's. The back end asks before the game sees the key.
    bool HandleBack();

    // What is on screen, for the back end and tests.
    bool IsInterstitialShowing() const;
    bool IsRewardedShowing() const;
    bool IsBannerShowing() const;
    bool IsTestSuiteShowing() const;
    engine::SceneObject* InterstitialView() const { return interstitialView_.get(); }
    // One house creative: its sprite and the scene operation its tap runs, with the operation's
    // argument, and the one it falls back to when the scene lacks the first.
    struct Creative {
        std::string sprite;
        std::string component, operation;
        int arg = 0;
        std::string fallbackComponent, fallbackOperation;
        int fallbackArg = 0;
    };
    // The creatives that may show now, in rotation order, and the one the open interstitial
    // shows (or the next one will, as picked when it loaded).
    std::vector<Creative> Creatives() const;
    const Creative& ShownCreative() const { return shownCreative_; }
    engine::SceneObject* RewardedView() const { return rewardedView_.get(); }
    engine::SceneObject* BannerView() const { return bannerView_.get(); }
    engine::SceneObject* TestSuiteView() const { return suiteView_.get(); }
    // Names of the last callbacks delivered, oldest first, with the scene time of delivery.
    const std::deque<std::string>& LastCallbacks() const { return lastCallbacks_; }
    // Seconds of play counted towards the next interstitial.
    double PlaySeconds() const;
    // Whether pacing holds back an interstitial now, loaded or not.
    bool PacingHolds() const;
    // The lines the test-suite panel shows.
    std::vector<std::string> TestSuiteLines() const;

private:
    struct Slot {
        const char* timer;  // the name of its load's routine
        bool ready = false;
        bool loading = false;
        double due = 0;
        int served = 0;  // impressions so far, for auction ids
    };
    double Now() const;
    void Schedule(Slot& slot);
    void StartTimer(Slot& slot);
    void Loaded(Slot& slot);
    void Changed();
    void UpdatePlayClock();
    bool SkipHolds() const;
    bool NoteRequest();
    void DeliverCapped(bool show);
    void Deliver(const std::string& name, std::function<void(platform::AdMediationEvents&)> call);
    platform::AdInfo Info(const std::string& unit, const Slot& slot) const;
    platform::ImpressionData Impression(const platform::AdInfo& info, const std::string& placement) const;
    void ShowCreative(engine::SceneObject* view);
    void PauseApp();
    void ResumeAppIfNoAdIsUp();
    void CloseInterstitial();
    void PickCreative();
    void RunCreativeAction(const Creative& c);
    void CloseRewarded();
    void PlaceBanner();
    void RefreshTestSuite();
    void BuildViews(engine::SceneObject* layer);

    platform::DebugLog& _log;
    double loadDelay_;
    double interval_;
    bool atSessionStart_;
    bool sessionHold_ = false;  // the session's first request is still to come
    bool skipPending_ = false;  // SkipNextInterstitial was called in frame skipFrame_
    uint64_t skipFrame_ = 0;
    bool lastHeldBySkip_ = false;  // why the last held request was held, for its failure text
    double playBanked_ = 0;        // play counted before playFrom_
    double playFrom_ = 0;          // scene time the running stretch of play began
    bool playCounting_ = false;
    engine::Scene* scene_ = nullptr;
    platform::AdMediationEvents events_;
    std::map<std::string, std::string> metaData_;
    bool initialized_ = false;
    bool appKeyGiven_ = false;
    bool paused_ = false;
    Slot interstitial_{"HouseInterstitialLoad"}, rewarded_{"HouseRewardedVideoLoad"}, banner_{"HouseBannerLoad"};
    bool bannerWanted_ = false;
    platform::BannerSize bannerSize_ = platform::BannerSize::Banner;
    platform::BannerPosition bannerPosition_ = platform::BannerPosition::Bottom;
    std::string interstitialPlacement_;
    platform::AdInfo shownInterstitial_, shownRewarded_;  // what the open creative reports on click and close
    std::deque<std::string> lastCallbacks_;
    Creative shownCreative_;
    int creativeTurn_ = 0;  // interstitials shown so far: the rotation's position

    engine::Ref<ServiceTicker> ticker_;
    engine::Ref<engine::SceneObject> interstitialView_, rewardedView_, bannerView_, suiteView_;
    engine::Ref<engine::Image> interstitialArt_;
    std::vector<engine::Ref<engine::Text>> suiteLines_;
};

}  // namespace services
